// Type inference of the Oracle dialect (see Types.h).
#include "oracle/Types.h"

#include <algorithm>
#include <array>

#include "rtl/SysUtils.h"

namespace korva::dbe::oracle {

namespace {

constexpr int kNumberTextSize = 40;   // Oracle's length of a NUMBER shown as text
constexpr int kMaxText = 4000;

constexpr std::array<BuiltinFunction, 48> kBuiltins{{
    {"COUNT", 0, 1, true},      {"SUM", 1, 1, true},         {"MIN", 1, 1, true},
    {"MAX", 1, 1, true},        {"AVG", 1, 1, true},         {"NVL", 2, 2, false},
    {"NVL2", 3, 3, false},      {"DECODE", 3, 255, false},   {"COALESCE", 1, 255, false},
    {"NULLIF", 2, 2, false},    {"TRUNC", 1, 2, false},      {"ROUND", 1, 2, false},
    {"TO_CHAR", 1, 3, false},   {"TO_DATE", 1, 3, false},    {"TO_NUMBER", 1, 3, false},
    {"SUBSTR", 2, 3, false},    {"INSTR", 2, 4, false},      {"LENGTH", 1, 1, false},
    {"UPPER", 1, 1, false},     {"LOWER", 1, 1, false},      {"INITCAP", 1, 1, false},
    {"TRIM", 1, 2, false},      {"LTRIM", 1, 2, false},      {"RTRIM", 1, 2, false},
    {"LPAD", 2, 3, false},      {"RPAD", 2, 3, false},       {"REPLACE", 2, 3, false},
    {"TRANSLATE", 3, 3, false}, {"ABS", 1, 1, false},        {"MOD", 2, 2, false},
    {"CEIL", 1, 1, false},      {"FLOOR", 1, 1, false},      {"SIGN", 1, 1, false},
    {"POWER", 2, 2, false},     {"SQRT", 1, 1, false},       {"GREATEST", 1, 255, false},
    {"LEAST", 1, 255, false},   {"ADD_MONTHS", 2, 2, false}, {"LAST_DAY", 1, 1, false},
    {"MONTHS_BETWEEN", 2, 2, false}, {"CHR", 1, 1, false},   {"ASCII", 1, 1, false},
    {"CONCAT", 2, 2, false},    {"EXTRACT", 1, 1, false},    {"$DATE", 1, 1, false},
    {"$TIMESTAMP", 1, 1, false}, {"TO_CLOB", 1, 1, false},   {"SYS_GUID", 0, 0, false},
}};

int Cap(long n) { return static_cast<int>(std::min<long>(n, kMaxText)); }

[[noreturn]] void Inconsistent(TypeKind expected, TypeKind got, const SrcPos& pos) {
  Fail("ORA-00932", std::string("inconsistent datatypes: expected ") + TypeName(expected) + " got " +
                        TypeName(got),
       pos);
}

bool IsUnknownOrNull(const SqlType& t) { return t.kind == TypeKind::Unknown || t.kind == TypeKind::Null; }

// Oracle compares a number with a date, or anything with a LOB, only as an
// error; everything else converts implicitly.
void CheckComparable(const Expr& a, const Expr& b, const SrcPos& pos) {
  const TypeKind x = a.type.kind, y = b.type.kind;
  if (IsUnknownOrNull(a.type) || IsUnknownOrNull(b.type)) return;
  if ((x == TypeKind::Number && y == TypeKind::Date) || (x == TypeKind::Date && y == TypeKind::Number))
    Inconsistent(x, y, pos);
  if (x == TypeKind::Blob || y == TypeKind::Blob) Inconsistent(x == TypeKind::Blob ? y : x, TypeKind::Blob, pos);
  if (x == TypeKind::Clob || y == TypeKind::Clob)
    Inconsistent(x == TypeKind::Clob ? y : x, TypeKind::Clob, pos);
}

void RequireNumberLike(const Expr& a) {
  const TypeKind k = a.type.kind;
  if (k == TypeKind::Date || k == TypeKind::Blob || k == TypeKind::Clob || k == TypeKind::Bool)
    Inconsistent(TypeKind::Number, k, a.pos);
}

int LiteralInt(const Expr& e, int fallback) {
  if (e.kind != ExprKind::Number) return fallback;
  return static_cast<int>(std::atof(e.text.c_str()));
}

}  // namespace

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

const BuiltinFunction* FindBuiltin(std::string_view upperName) {
  for (const auto& b : kBuiltins)
    if (b.name == upperName) return &b;
  return nullptr;
}

SqlType TypeOfColumn(const CatalogColumn& c) {
  const std::string& t = c.oracleType;
  if (t == "NUMBER" || t == "INTEGER" || t == "FLOAT") return SqlType::Of(TypeKind::Number);
  if (t == "VARCHAR2" || t == "CHAR" || t == "VARCHAR" || t == "NVARCHAR2" || t == "NCHAR")
    return SqlType::Of(TypeKind::Text, c.size);
  if (t == "DATE" || t == "TIMESTAMP") return SqlType::Of(TypeKind::Date);
  if (t == "CLOB" || t == "NCLOB" || t == "LONG") return SqlType::Of(TypeKind::Clob);
  if (t == "BLOB" || t == "RAW") return SqlType::Of(TypeKind::Blob);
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
      field = t.size > 255 ? FieldType::Memo : FieldType::Text;
      return;
  }
}

int TextSize(const SqlType& t, const TypeContext& ctx) {
  switch (t.kind) {
    case TypeKind::Text: return t.size;
    case TypeKind::Number: return kNumberTextSize;
    case TypeKind::Date: return ctx.dateTextSize;
    case TypeKind::RowId: return 18;
    case TypeKind::Null: return 0;
    case TypeKind::Clob: return kMaxText;
    default: return t.size;
  }
}

SqlType ResultTypeOf(const std::vector<const Expr*>& branches, const TypeContext& ctx) {
  SqlType r = SqlType::Of(TypeKind::Null);
  for (const Expr* b : branches) {
    if (b->type.kind != TypeKind::Null) {
      r = b->type;
      break;
    }
  }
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
          if (e.text == "-") Inconsistent(TypeKind::Number, TypeKind::Date, a[1]->pos);
          RequireNumberLike(*a[0]);
          e.type = SqlType::Of(TypeKind::Date);
          return;
        }
      }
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
        size += TextSize(x->type, ctx);
      }
      e.type = clob ? SqlType::Of(TypeKind::Clob) : SqlType::Of(TypeKind::Text, Cap(size));
      return;
    }
    case ExprKind::Compare:
      CheckComparable(*a[0], *a[1], a[1]->pos);
      e.type = SqlType::Of(TypeKind::Bool);
      return;
    case ExprKind::Between:
      CheckComparable(*a[0], *a[1], a[1]->pos);
      CheckComparable(*a[0], *a[2], a[2]->pos);
      e.type = SqlType::Of(TypeKind::Bool);
      return;
    case ExprKind::InList:
      for (std::size_t i = 1; i < a.size(); ++i) CheckComparable(*a[0], *a[i], a[i]->pos);
      e.type = SqlType::Of(TypeKind::Bool);
      return;
    case ExprKind::InQuery:
      if (e.query->columns.size() != 1) Fail("ORA-00913", "too many values", e.query->pos);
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
      if (e.query->columns.size() != 1) Fail("ORA-00913", "too many values", e.query->pos);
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

  // Calls.
  if (e.routine) {
    e.type = TypeOfField(e.routine->result, 0);
    if (e.type.kind == TypeKind::Text) e.type.size = kMaxText;
    return;
  }
  const std::string_view n = e.builtin->name;
  const int argc = static_cast<int>(a.size());
  auto T = [&](int i) { return a[i]->type.kind; };
  auto argText = [&](int i) { return TextSize(a[i]->type, ctx); };
  if (n == "COUNT") {
    if (!e.star && argc != 1) Fail("ORA-00909", "invalid number of arguments", e.pos);
    e.type = SqlType::Of(TypeKind::Number);
  } else if (n == "SUM" || n == "AVG") {
    RequireNumberLike(*a[0]);
    e.type = SqlType::Of(TypeKind::Number);
  } else if (n == "MIN" || n == "MAX") {
    e.type = a[0]->type;
  } else if (n == "NVL" || n == "COALESCE") {
    std::vector<const Expr*> r;
    for (auto& x : a) r.push_back(x.get());
    e.type = ResultTypeOf(r, ctx);
  } else if (n == "NVL2") {
    e.type = ResultTypeOf({a[1].get(), a[2].get()}, ctx);
  } else if (n == "NULLIF") {
    CheckComparable(*a[0], *a[1], a[1]->pos);
    e.type = a[0]->type;
  } else if (n == "DECODE") {
    std::vector<const Expr*> results;
    for (int i = 1; i + 1 < argc; i += 2) {
      CheckComparable(*a[0], *a[i], a[i]->pos);
      results.push_back(a[i + 1].get());
    }
    if (argc % 2 == 0) results.push_back(a.back().get());
    e.type = ResultTypeOf(results, ctx);
  } else if (n == "TRUNC" || n == "ROUND") {
    if (T(0) == TypeKind::Date) {
      e.type = SqlType::Of(TypeKind::Date);
    } else {
      RequireNumberLike(*a[0]);
      if (argc == 2) RequireNumberLike(*a[1]);
      e.type = SqlType::Of(TypeKind::Number);
    }
  } else if (n == "TO_CHAR") {
    int size = argText(0);
    if (argc >= 2 && a[1]->kind == ExprKind::String) {
      size = T(0) == TypeKind::Date ? static_cast<int>(a[1]->text.size()) * 2
                                    : static_cast<int>(a[1]->text.size()) + 1;
    }
    e.type = SqlType::Of(TypeKind::Text, Cap(size));
  } else if (n == "TO_DATE" || n == "$DATE" || n == "$TIMESTAMP" || n == "ADD_MONTHS" || n == "LAST_DAY") {
    if ((n == "ADD_MONTHS" || n == "LAST_DAY") && T(0) == TypeKind::Number) Inconsistent(TypeKind::Date, TypeKind::Number, a[0]->pos);
    e.type = SqlType::Of(TypeKind::Date);
  } else if (n == "TO_NUMBER" || n == "INSTR" || n == "LENGTH" || n == "ABS" || n == "MOD" || n == "CEIL" ||
             n == "FLOOR" || n == "SIGN" || n == "POWER" || n == "SQRT" || n == "MONTHS_BETWEEN" ||
             n == "ASCII" || n == "EXTRACT") {
    if (n == "ABS" || n == "MOD" || n == "CEIL" || n == "FLOOR" || n == "SIGN" || n == "POWER" || n == "SQRT")
      for (auto& x : a) RequireNumberLike(*x);
    e.type = SqlType::Of(TypeKind::Number);
  } else if (n == "SUBSTR") {
    int size = argText(0);
    if (argc == 3) size = std::min(size > 0 ? size : kMaxText, std::max(0, LiteralInt(*a[2], size)));
    e.type = SqlType::Of(T(0) == TypeKind::Clob ? TypeKind::Clob : TypeKind::Text, size);
  } else if (n == "UPPER" || n == "LOWER" || n == "INITCAP" || n == "TRIM" || n == "LTRIM" || n == "RTRIM" ||
             n == "TRANSLATE") {
    e.type = SqlType::Of(T(0) == TypeKind::Clob ? TypeKind::Clob : TypeKind::Text, argText(0));
  } else if (n == "REPLACE") {
    e.type = SqlType::Of(T(0) == TypeKind::Clob ? TypeKind::Clob : TypeKind::Text, kMaxText);
  } else if (n == "LPAD" || n == "RPAD") {
    e.type = SqlType::Of(TypeKind::Text, Cap(LiteralInt(*a[1], kMaxText)));
  } else if (n == "GREATEST" || n == "LEAST") {
    for (int i = 1; i < argc; ++i) CheckComparable(*a[0], *a[i], a[i]->pos);
    e.type = a[0]->type;
    if (e.type.kind == TypeKind::Text) {
      int size = 0;
      for (int i = 0; i < argc; ++i) size = std::max(size, argText(i));
      e.type.size = size;
    }
  } else if (n == "CHR") {
    e.type = SqlType::Of(TypeKind::Text, 1);
  } else if (n == "CONCAT") {
    e.type = SqlType::Of(TypeKind::Text, Cap(static_cast<long>(argText(0)) + argText(1)));
  } else if (n == "TO_CLOB") {
    e.type = SqlType::Of(TypeKind::Clob);
  } else if (n == "SYS_GUID") {
    e.type = SqlType::Of(TypeKind::Text, 32);
  } else {
    e.type = SqlType::Of(TypeKind::Unknown);
  }
}

}  // namespace korva::dbe::oracle
