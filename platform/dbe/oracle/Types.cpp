// Type inference of the Oracle dialect (see Types.h).
#include "oracle/Types.h"

#include <algorithm>

#include "oracle/Builtins.h"
#include "rtl/FloatText.h"
#include "rtl/SysUtils.h"
#include "oracle/Errors.h"

namespace korva::dbe::oracle {

namespace {

// Works out the type of an expression node from its arguments and refuses mixtures that Oracle
// would reject as inconsistent. InferType looks only one level down, so arguments and subqueries
// must have their types before the node that holds them. TypeOfColumn and TypeOfField bring
// catalog and client types into this system, and DescribeType turns results back into client
// fields. Text types carry a length, which TextSize estimates for other kinds so that
// concatenations and CASE results get a size as well.
constexpr int kNumberTextSize = 40;   // Oracle's length of a NUMBER shown as text

}  // namespace

// The limit is applied while the value is still a long, before it is narrowed to int.
int CapTextSize(long n) { return static_cast<int>(std::min<long>(n, kMaxTextSize)); }

void Inconsistent(TypeKind expected, TypeKind got, const SrcPos& pos) {
  Fail(ora::k00932, {TypeName(expected), TypeName(got)}, pos);
}

bool IsUnknownOrNull(const SqlType& t) { return t.kind == TypeKind::Unknown || t.kind == TypeKind::Null; }

void CheckComparable(const Expr& a, const Expr& b, const SrcPos& pos) {
  const TypeKind x = a.type.kind, y = b.type.kind;
  // A parameter without a type or a NULL fits anything, so the check ends here. Text against a
  // number or date also passes, because the rewriter converts the text side.
  if (IsUnknownOrNull(a.type) || IsUnknownOrNull(b.type)) return;
  if ((x == TypeKind::Number && y == TypeKind::Date) || (x == TypeKind::Date && y == TypeKind::Number))
    Inconsistent(x, y, pos);
  // Large objects cannot be compared even with their own kind. The other operand is reported as
  // the expected type, and two BLOBs give BLOB for both.
  if (x == TypeKind::Blob || y == TypeKind::Blob) Inconsistent(x == TypeKind::Blob ? y : x, TypeKind::Blob, pos);
  if (x == TypeKind::Clob || y == TypeKind::Clob)
    Inconsistent(x == TypeKind::Clob ? y : x, TypeKind::Clob, pos);
}

// Text is let through, since ToNumber wraps it later; a Date must be handled by the caller before
// this is called.
void RequireNumberLike(const Expr& a) {
  const TypeKind k = a.type.kind;
  if (k == TypeKind::Date || k == TypeKind::Blob || k == TypeKind::Clob || k == TypeKind::Bool)
    Inconsistent(TypeKind::Number, k, a.pos);
}

int LiteralInt(const Expr& e, int fallback) {
  if (e.kind != ExprKind::Number) return fallback;
  double v = 0;
  // A fraction is cut off, so 2.7 gives 2. Anything but a number literal gives the fallback, as
  // its value is not known during translation.
  return ReadFloat(e.text, v) ? static_cast<int>(v) : fallback;
}

const char* TypeName(TypeKind k) {
  switch (k) {
    case TypeKind::Number: return "NUMBER";
    case TypeKind::Text: return "CHAR";
    case TypeKind::Date: return "DATE";
    case TypeKind::Clob: return "CLOB";
    case TypeKind::Blob: return "BLOB";
    case TypeKind::RowId: return "ROWID";
    case TypeKind::Bool: return "BOOLEAN";
    default: return "-";
  }
}

SqlType TypeOfColumn(const CatalogColumn& c) {
  const std::string& t = c.oracleType;
  if (t == "NUMBER" || t == "INTEGER" || t == "FLOAT") return SqlType::Of(TypeKind::Number);
  if (t == "VARCHAR2" || t == "CHAR" || t == "VARCHAR" || t == "NVARCHAR2" || t == "NCHAR")
    return SqlType::Of(TypeKind::Text, c.size);
  if (t == "DATE" || t == "TIMESTAMP") return SqlType::Of(TypeKind::Date);
  if (t == "CLOB" || t == "NCLOB" || t == "LONG") return SqlType::Of(TypeKind::Clob);
  if (t == "BLOB" || t == "RAW") return SqlType::Of(TypeKind::Blob);
  // Names not listed above are typed by the column's client field type instead.
  return TypeOfField(c.type, c.size);
}

SqlType TypeOfField(FieldType f, int size) {
  switch (f) {
    case FieldType::Integer:
    case FieldType::Float: return SqlType::Of(TypeKind::Number);
    case FieldType::Text: return SqlType::Of(TypeKind::Text, size);
    case FieldType::DateTime: return SqlType::Of(TypeKind::Date);
    case FieldType::Memo: return SqlType::Of(TypeKind::Clob);
    case FieldType::Blob: return SqlType::Of(TypeKind::Blob);
    default: return SqlType::Of(TypeKind::Unknown);
  }
}

// Not an exact reverse of TypeOfField: integers and floats both became Number on the way in, and
// Number goes out as Float.
void DescribeType(const SqlType& t, FieldType& field, int& size) {
  size = 0;
  switch (t.kind) {
    case TypeKind::Number: field = FieldType::Float; return;
    case TypeKind::Date: field = FieldType::DateTime; return;
    case TypeKind::Clob: field = FieldType::Memo; return;
    case TypeKind::Blob: field = FieldType::Blob; return;
    case TypeKind::RowId: field = FieldType::Text; size = 18; return;
    default:
      // Long texts reach clients as memos, as the client library has always
      // described them.
      size = t.size;
      // A length of 255 is still Text and 256 becomes Memo; the size is reported in both cases.
      field = t.size > 255 ? FieldType::Memo : FieldType::Text;
      return;
  }
}

// Gives the length a value may take once shown as text. For dates it follows the session's format,
// which is why the context is needed.
int TextSize(const SqlType& t, const TypeContext& ctx) {
  switch (t.kind) {
    case TypeKind::Text: return t.size;
    case TypeKind::Number: return kNumberTextSize;
    case TypeKind::Date: return ctx.dateTextSize;
    case TypeKind::RowId: return 18;
    case TypeKind::Null: return 0;
    case TypeKind::Clob: return kMaxTextSize;
    default: return t.size;
  }
}

// The first branch that is not NULL decides the kind, as in Oracle, and text takes the longest
// size among the branches: NULL, 'ab' and 'abcd' give Text of size 4.
SqlType ResultTypeOf(const std::vector<const Expr*>& branches, const TypeContext& ctx) {
  SqlType r = SqlType::Of(TypeKind::Null);
  for (const Expr* b : branches) {
    if (b->type.kind != TypeKind::Null) {
      r = b->type;
      break;
    }
  }
  // With only NULL branches the result counts as empty text, so the caller still gets a usable
  // kind.
  if (r.kind == TypeKind::Null) return SqlType::Of(TypeKind::Text, 0);
  if (r.kind == TypeKind::Text || r.kind == TypeKind::Unknown) {
    int size = 0;
    for (const Expr* b : branches) size = std::max(size, TextSize(b->type, ctx));
    if (r.kind == TypeKind::Text) r.size = size;
  }
  return r;
}

void InferType(Expr& e, const TypeContext& ctx) {
  auto& a = e.args;
  switch (e.kind) {
    case ExprKind::Null: e.type = SqlType::Of(TypeKind::Null); return;
    case ExprKind::Number: e.type = SqlType::Of(TypeKind::Number); return;
    case ExprKind::String:
      // Length is counted in characters, not bytes, so an accented letter counts as one.
      e.type = SqlType::Of(TypeKind::Text, static_cast<int>(Utf8Length(e.text)));
      return;
    case ExprKind::Pseudo:
      if (e.text == "USER") e.type = SqlType::Of(TypeKind::Text, 30);
      else if (e.text == "UID" || e.text == "ROWNUM") e.type = SqlType::Of(TypeKind::Number);
      else e.type = SqlType::Of(TypeKind::Date);
      return;
    case ExprKind::Unary:
      RequireNumberLike(*a[0]);
      e.type = SqlType::Of(TypeKind::Number);
      return;
    case ExprKind::Binary: {
      const TypeKind x = a[0]->type.kind, y = a[1]->type.kind;
      if (e.text == "+" || e.text == "-") {
        // Date arithmetic: date +/- days is a date, date - date is days.
        if (x == TypeKind::Date && y == TypeKind::Date) {
          // Two dates can be subtracted but not added, so the second one is reported as the wrong
          // operand.
          if (e.text == "+") Inconsistent(TypeKind::Number, TypeKind::Date, a[1]->pos);
          e.type = SqlType::Of(TypeKind::Number);
          return;
        }
        if (x == TypeKind::Date) {
          RequireNumberLike(*a[1]);
          e.type = SqlType::Of(TypeKind::Date);
          return;
        }
        if (y == TypeKind::Date) {
          // The order matters when only the right side is a date: 5 + d is a date, while 5 - d is
          // refused.
          if (e.text == "-") Inconsistent(TypeKind::Number, TypeKind::Date, a[1]->pos);
          RequireNumberLike(*a[0]);
          e.type = SqlType::Of(TypeKind::Date);
          return;
        }
      }
      // Dates multiplied or divided also arrive here and are refused by these checks.
      RequireNumberLike(*a[0]);
      RequireNumberLike(*a[1]);
      e.type = SqlType::Of(TypeKind::Number);
      return;
    }
    case ExprKind::Concat: {
      long size = 0;
      bool clob = false;
      for (auto& x : a) {
        if (x->type.kind == TypeKind::Blob) Inconsistent(TypeKind::Text, TypeKind::Blob, x->pos);
        clob = clob || x->type.kind == TypeKind::Clob;
        // Each part adds its length as text, so 'ab' || 5 gives 2 + 40 = 42, and a NULL adds
        // nothing. The sum is capped only at the end.
        size += TextSize(x->type, ctx);
      }
      e.type = clob ? SqlType::Of(TypeKind::Clob) : SqlType::Of(TypeKind::Text, CapTextSize(size));
      return;
    }
    case ExprKind::Compare:
      CheckComparable(*a[0], *a[1], a[1]->pos);
      e.type = SqlType::Of(TypeKind::Bool);
      return;
    case ExprKind::Between:
      // Both bounds are checked against the tested value but not against each other.
      CheckComparable(*a[0], *a[1], a[1]->pos);
      CheckComparable(*a[0], *a[2], a[2]->pos);
      e.type = SqlType::Of(TypeKind::Bool);
      return;
    case ExprKind::InList:
      for (std::size_t i = 1; i < a.size(); ++i) CheckComparable(*a[0], *a[i], a[i]->pos);
      e.type = SqlType::Of(TypeKind::Bool);
      return;
    case ExprKind::InQuery:
      // Exactly one column is required, and the rewriter later reads columns[0] without testing
      // again.
      if (e.query->columns.size() != 1) Fail(ora::k00913, e.query->pos);
      e.type = SqlType::Of(TypeKind::Bool);
      return;
    case ExprKind::Like:
      for (auto& x : a)
        if (x->type.kind == TypeKind::Blob) Inconsistent(TypeKind::Text, TypeKind::Blob, x->pos);
      e.type = SqlType::Of(TypeKind::Bool);
      return;
    case ExprKind::And:
    case ExprKind::Or:
    case ExprKind::Not:
    case ExprKind::IsNull:
    case ExprKind::Exists:
      e.type = SqlType::Of(TypeKind::Bool);
      return;
    case ExprKind::Subquery:
      if (e.query->columns.size() != 1) Fail(ora::k00913, e.query->pos);
      e.type = e.query->columns[0].type;
      return;
    case ExprKind::Cast: e.type = e.castType; return;
    case ExprKind::Case: {
      std::vector<const Expr*> results;
      const std::size_t first = e.hasOperand ? 1 : 0;
      const std::size_t pairsEnd = a.size() - (e.hasElse ? 1 : 0);
      for (std::size_t i = first; i + 1 < pairsEnd + 1 && i < pairsEnd; i += 2) {
        if (e.hasOperand) CheckComparable(*a[0], *a[i], a[i]->pos);
        results.push_back(a[i + 1].get());
      }
      if (e.hasElse) results.push_back(a.back().get());
      e.type = ResultTypeOf(results, ctx);
      // Unlike DECODE, CASE converts nothing: its results share one type.
      for (const Expr* r : results) {
        const TypeKind k = r->type.kind;
        if (IsUnknownOrNull(r->type) || IsUnknownOrNull(e.type)) continue;
        const bool sameGroup = k == e.type.kind || (r->type.IsTextual() && e.type.IsTextual());
        if (!sameGroup) Inconsistent(e.type.kind, k, r->pos);
      }
      return;
    }
    case ExprKind::Call: break;
    default: return;  // Column/Bind/Star: typed by the resolver
  }

  // Calls: a server routine by its declared result, a built-in by its row.
  if (e.routine) {
    e.type = TypeOfField(e.routine->result, 0);
    // A declared result has no length, so text is given the largest one rather than 0.
    if (e.type.kind == TypeKind::Text) e.type.size = kMaxTextSize;
    return;
  }
  // The row's own function reads the argument types, so they must be set before the call is typed.
  e.type = e.builtin->type(e, ctx);
}

}  // namespace korva::dbe::oracle
