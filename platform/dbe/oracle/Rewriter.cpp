// Rewriter of the Oracle dialect (see Rewriter.h): conversions, calls, CASE,
// ORDER BY null placement. The outer-join part is in OuterJoin.cpp; each
// built-in function's own form is in its row (Builtins.h).
#include "oracle/Rewriter.h"

#include <algorithm>
#include <cstring>

#include "oracle/Builtins.h"
#include "oracle/Printer.h"

namespace korva::dbe::oracle {

// Makes the conversions that Oracle performs silently visible in a typed tree, changing the tree
// in place. RewriteQuery goes down to single blocks, RewriteBlock visits their clauses, and
// RewriteExpr handles arguments before the node that holds them, so a conversion is chosen from
// operands that are already final. ToText, ToNumber and ToDate replace a node by a call carrying
// the new type, which later steps read to decide whether more work is needed. NoteBind records on
// the side that the result depends on the type of a bound parameter.
ExprPtr SqlCall(std::string name, std::vector<ExprPtr> args, SqlType t, SrcPos pos) {
  auto e = MakeExpr(ExprKind::SqlCall, pos, std::move(name));
  e->args = std::move(args);
  e->type = t;
  return e;
}

ExprPtr TextLiteral(std::string s, SrcPos pos) {
  auto e = MakeExpr(ExprKind::String, pos, std::move(s));
  // The size is read from e->text because s has already been moved into the node.
  e->type = SqlType::Of(TypeKind::Text, static_cast<int>(e->text.size()));
  return e;
}

namespace {

ExprPtr Wrap(const char* fn, ExprPtr inner, SqlType t) {
  // The position is copied first, since inner is moved into the argument list before it is needed.
  const SrcPos pos = inner->pos;
  std::vector<ExprPtr> args;
  args.push_back(std::move(inner));
  return SqlCall(fn, std::move(args), t, pos);
}

bool IsNullish(const Expr& e) { return e.kind == ExprKind::Null; }

// The type two operands are compared in: a number or a date on either side
// wins over text, as Oracle converts the text side.
TypeKind ComparisonType(const std::vector<ExprPtr*>& ops) {
  // A number is preferred to a date when both occur. Operands that are neither, such as two texts,
  // give Unknown, which tells UnifyForComparison to convert nothing.
  bool number = false, date = false;
  for (ExprPtr* p : ops) {
    number = number || (*p)->type.kind == TypeKind::Number;
    date = date || (*p)->type.kind == TypeKind::Date;
  }
  if (number) return TypeKind::Number;
  if (date) return TypeKind::Date;
  return TypeKind::Unknown;
}

}  // namespace

const char* Rewriter::CallName(const BuiltinFunction& b) const {
  // A row without a PostgreSQL name falls back to its SQLite function name, so both engines then
  // call the same name.
  return target_ == Target::Postgres && b.postgres ? b.postgres : b.sqlite.fn;
}

void Rewriter::NoteBind(const Expr& e) {
  if (e.kind == ExprKind::Bind) dependsOnParamTypes_ = true;
}

// Text, Clob and Null values take the default branch and stay as they are, so converting a value
// twice adds no second call.
void Rewriter::ToText(ExprPtr& e) {
  switch (e->type.kind) {
    case TypeKind::Number: {
      // The size is computed in its own statement because e is moved into Wrap in the next one.
      const int size = TextSize(e->type, types_);
      e = Wrap("ora_ntext", std::move(e), SqlType::Of(TypeKind::Text, size));
      return;
    }
    case TypeKind::Date: {
      NoteBind(*e);
      e = Wrap("ora_dtext", std::move(e), SqlType::Of(TypeKind::Text, types_.dateTextSize));
      return;
    }
    case TypeKind::Unknown:
    case TypeKind::RowId: {
      NoteBind(*e);
      // A row id has a fixed length of 18 characters; an Unknown value passes on whatever size it
      // already has.
      const int size = e->type.kind == TypeKind::RowId ? 18 : e->type.size;
      e = Wrap("ora_text", std::move(e), SqlType::Of(TypeKind::Text, size));
      return;
    }
    default: return;
  }
}

// The new node is typed Number, so another call on it does nothing. Dates are also left alone,
// which lets date comparisons and date arithmetic keep their date side.
void Rewriter::ToNumber(ExprPtr& e) {
  const TypeKind k = e->type.kind;
  if (k == TypeKind::Text || k == TypeKind::Clob || k == TypeKind::Unknown)
    e = Wrap("ora_num", std::move(e), SqlType::Of(TypeKind::Number));
}

void Rewriter::ToDate(ExprPtr& e) {
  const TypeKind k = e->type.kind;
  if (k == TypeKind::Text || k == TypeKind::Clob || k == TypeKind::Unknown)
    e = Wrap("ora_date", std::move(e), SqlType::Of(TypeKind::Date));
}

void Rewriter::ToType(ExprPtr& e, const SqlType& t) {
  // A literal NULL needs no conversion and keeps its node kind, which FitToColumn later tests to
  // skip the column limits.
  if (IsNullish(*e)) return;
  switch (t.kind) {
    case TypeKind::Text:
    case TypeKind::Clob: ToText(e); return;
    case TypeKind::Number: ToNumber(e); return;
    case TypeKind::Date: ToDate(e); return;
    default: return;
  }
}

void Rewriter::CoerceTo(ExprPtr& e, const SqlType& target) {
  // Rewriting comes first so that the conversion wraps the finished value and is not itself
  // visited by RewriteExpr.
  RewriteExpr(e);
  if (target.kind == TypeKind::Blob) return;
  ToType(e, target);
}

// Takes pointers to the argument slots so that the nodes can be replaced in place. For a text
// column compared with 5, the column is wrapped in ora_num and the 5 stays unchanged.
void Rewriter::UnifyForComparison(std::vector<ExprPtr*> operands) {
  const TypeKind t = ComparisonType(operands);
  if (t == TypeKind::Unknown) {
    // A bound number compared with text: Oracle compares numbers, which
    // needs the parameter's type.
    for (ExprPtr* p : operands) NoteBind(**p);
    return;
  }
  for (ExprPtr* p : operands) {
    if (t == TypeKind::Number) ToNumber(*p);
    else ToDate(*p);
  }
}

// ---- queries -------------------------------------------------------------

void Rewriter::RewriteQuery(Query& q) {
  // A query without a block must have both left and right, as both are dereferenced.
  if (q.block) {
    RewriteBlock(*q.block);
  } else {
    RewriteQuery(*q.left);
    RewriteQuery(*q.right);
  }
  for (auto& o : q.orderBy) {
    if (o.position == 0) RewriteExpr(o.expr);
    // Oracle sorts NULL as the largest value.
    if (o.nulls == NullsOrder::Default) {
      // Positions count from 1, so ORDER BY 2 looks at q.columns[1]; position 0 means the key is
      // an expression. A key known to be NOT NULL keeps the default, as it has no nulls to place.
      const bool notNull = o.position > 0 ? q.columns[o.position - 1].notNull
                           : (o.expr->kind == ExprKind::Column && o.expr->source && o.expr->column >= 0 &&
                              o.expr->source->columns[o.expr->column].notNull);
      if (!notNull) o.nulls = o.desc ? NullsOrder::First : NullsOrder::Last;
    }
  }
}

void Rewriter::RewriteBlock(QueryBlock& b) {
  // This runs before the FROM items and WHERE are visited, because it moves conditions between
  // them; each condition is then rewritten where it ends up.
  RewriteOuterJoins(b);
  for (auto& f : b.from) RewriteFromItem(*f);
  for (auto& item : b.items) RewriteExpr(item.expr);
  if (b.where) RewriteExpr(b.where);
  // Works on the WHERE after its conversions are in place, so what it adds does not pass through
  // RewriteExpr here.
  if (b.where && target_ == Target::Sqlite) HintRanges(b.where);
  for (auto& g : b.groupBy) RewriteExpr(g);
  if (b.having) RewriteExpr(b.having);
}

void Rewriter::RewriteFromItem(TableRef& r) {
  if (r.kind == TableRef::Kind::Join) {
    RewriteFromItem(*r.left);
    RewriteFromItem(*r.right);
    if (r.on) RewriteExpr(r.on);
  } else if (r.kind == TableRef::Kind::Derived) {
    RewriteQuery(*r.query);
  }
  // Tested for each kind of reference, so a condition attached to a plain table is rewritten too.
  if (r.outerOn) RewriteExpr(r.outerOn);
}

// ---- expressions ---------------------------------------------------------

void Rewriter::RewriteExpr(ExprPtr& e) {
  // Calls leave early because RewriteCall visits the arguments itself; going on would convert them
  // twice.
  if (e->kind == ExprKind::Call) {
    RewriteCall(e);
    return;
  }
  for (auto& a : e->args) RewriteExpr(a);
  if (e->query) RewriteQuery(*e->query);
  auto& a = e->args;
  switch (e->kind) {
    case ExprKind::Subquery: {
      // Oracle refuses a scalar subquery that gives several rows (ORA-01427)
      // where SQLite would take the first; a group function without GROUP BY
      // gives exactly one row and needs no check.
      const Query& q = *e->query;
      // A HAVING may reject the single group and leave no row, so such a query does not count as
      // one-row. A query without a block also keeps the check.
      const bool oneRow = q.block && q.block->grouped && q.block->groupBy.empty() && !q.block->having;
      e->checkSingleRow = !oneRow;
      return;
    }
    case ExprKind::Pseudo:
      if (e->text == "USER") e = SqlCall("ora_user", {}, e->type, e->pos);
      else if (e->text == "UID") e = SqlCall("ora_uid", {}, e->type, e->pos);
      else e = SqlCall("ora_sysdate", {}, e->type, e->pos);
      return;
    case ExprKind::Unary:
      ToNumber(a[0]);
      return;
    case ExprKind::Binary: {
      // Beside a date, the other operand is a number of days: in d + '1' only the text is wrapped,
      // giving d + ora_num('1').
      const bool dateMath = a[0]->type.kind == TypeKind::Date || a[1]->type.kind == TypeKind::Date;
      if (!dateMath) {
        ToNumber(a[0]);
        ToNumber(a[1]);
      } else {
        if (a[0]->type.kind != TypeKind::Date) ToNumber(a[0]);
        if (a[1]->type.kind != TypeKind::Date) ToNumber(a[1]);
      }
      // SQLite's own operator truncates integer operands, so 1/2 would give 0 where Oracle gives
      // 0.5.
      if (e->text == "/") {
        std::vector<ExprPtr> args;
        args.push_back(std::move(a[0]));
        args.push_back(std::move(a[1]));
        e = SqlCall("ora_div", std::move(args), e->type, e->pos);
      }
      return;
    }
    case ExprKind::Concat: {
      // NULL operands vanish; dates turn into text with the session format;
      // numbers are shown by ora_concat as Oracle shows them.
      std::vector<ExprPtr> parts;
      for (auto& x : a) {
        if (IsNullish(*x)) continue;
        if (x->type.kind == TypeKind::Date) ToText(x);
        else if (x->type.kind == TypeKind::Unknown || x->type.kind == TypeKind::RowId) NoteBind(*x);
        parts.push_back(std::move(x));
      }
      // With only NULL operands there is nothing to join, so the node becomes a NULL that still
      // carries the type of the concatenation.
      if (parts.empty()) {
        const SrcPos pos = e->pos;
        const SqlType t = e->type;
        e = MakeExpr(ExprKind::Null, pos, "NULL");
        e->type = t;
        return;
      }
      e = SqlCall("ora_concat", std::move(parts), e->type, e->pos);
      return;
    }
    case ExprKind::Compare:
      UnifyForComparison({&a[0], &a[1]});
      return;
    case ExprKind::Between:
      UnifyForComparison({&a[0], &a[1], &a[2]});
      return;
    case ExprKind::InList: {
      std::vector<ExprPtr*> ops;
      for (auto& x : a) ops.push_back(&x);
      UnifyForComparison(ops);
      return;
    }
    case ExprKind::InQuery: {
      // Reading columns[0] relies on InferType having refused a subquery with any other number of
      // columns.
      const TypeKind qt = e->query->columns[0].type.kind;
      if (qt == TypeKind::Number) ToNumber(a[0]);
      else if (qt == TypeKind::Date) ToDate(a[0]);
      return;
    }
    case ExprKind::Like:
      for (auto& x : a) ToText(x);
      return;
    case ExprKind::Case:
      RewriteCase(*e);
      return;
    case ExprKind::Cast: {
      ExprPtr inner = std::move(a[0]);
      ToType(inner, e->castType);
      // The cast node disappears and its operand takes over the declared type. This must follow
      // ToType, whose wrapper sets its own size: a number cast to VARCHAR2(10) would otherwise be
      // typed with size 40.
      inner->type = e->castType;
      e = std::move(inner);
      return;
    }
    default:
      return;
  }
}

void Rewriter::RewriteCase(Expr& e) {
  auto& a = e.args;
  const std::size_t first = e.hasOperand ? 1 : 0;
  // The arguments are an optional operand, WHEN/THEN pairs and an optional ELSE. CASE x WHEN 1
  // THEN 'a' ELSE 'b' END has four, so first is 1, pairsEnd is 3 and the loop runs once.
  const std::size_t pairsEnd = a.size() - (e.hasElse ? 1 : 0);
  for (std::size_t i = first; i < pairsEnd; i += 2) {
    if (e.hasOperand) {
      // The operand is shared by every WHEN: convert the WHEN values only.
      const TypeKind t = a[0]->type.kind;
      if (t == TypeKind::Number) ToNumber(a[i]);
      else if (t == TypeKind::Date) ToDate(a[i]);
      else if (a[i]->type.kind == TypeKind::Number) ToNumber(a[0]);
    }
    ToType(a[i + 1], e.type);
  }
  if (e.hasElse) ToType(a.back(), e.type);
}

// A built-in call takes the SQLite form of its row; a server routine call
// goes through korva_call.
void Rewriter::RewriteCall(ExprPtr& e) {
  for (auto& x : e->args) RewriteExpr(x);
  // Position and type are copied because e is replaced below while the new node still needs them.
  const SrcPos pos = e->pos;
  const SqlType type = e->type;
  if (e->routine) {
    std::vector<ExprPtr> args;
    if (target_ == Target::Postgres) {
      // The routine runs inside the server as a function of its own name;
      // its arguments travel as text and the routine converts them.
      for (auto& x : e->args) args.push_back(Wrap("ora_arg", std::move(x), SqlType::Of(TypeKind::Text)));
      e = SqlCall(Printer::PgRoutineName(e->routineName), std::move(args), type, pos);
      return;
    }
    args.push_back(TextLiteral(e->routineName, pos));
    for (auto& x : e->args) args.push_back(std::move(x));
    e = SqlCall("korva_call", std::move(args), type, pos);
    return;
  }
  const SqliteForm& form = e->builtin->sqlite;
  // A rule takes over the whole node; it receives arguments that are already rewritten, and the
  // letters below are not applied.
  if (form.rule) return form.rule(*this, e);
  if (!form.fn) Unsupported(e->builtin->name, pos);
  const std::size_t letters = std::strlen(form.args);
  for (std::size_t i = 0; i < e->args.size(); ++i) {
    // The last letter serves the remaining arguments: with the letters TN and four arguments, the
    // first becomes text and the other three numbers. Without letters the arguments stay
    // unchanged.
    switch (letters ? form.args[std::min(i, letters - 1)] : '=') {
      case 'T': ToText(e->args[i]); break;
      case 'N': ToNumber(e->args[i]); break;
      case 'D': ToDate(e->args[i]); break;
      default: break;
    }
  }
  // SqlCall builds a fresh node, so the marks of COUNT(*) and COUNT(DISTINCT x) have to be carried
  // over by hand.
  const bool star = e->star, distinct = e->distinct;
  e = SqlCall(CallName(*e->builtin), std::move(e->args), type, pos);
  e->star = star;
  e->distinct = distinct;
}

}  // namespace korva::dbe::oracle
