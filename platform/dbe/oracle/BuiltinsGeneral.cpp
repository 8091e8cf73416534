// Built-in function rows (see Builtins.h): group functions, NULL handling
// (NVL, NVL2, COALESCE, NULLIF, DECODE), GREATEST and LEAST, SYS_GUID.
#include "oracle/Builtins.h"
#include "oracle/FunctionBodies.h"
#include "oracle/Rewriter.h"

namespace korva::dbe::oracle {

namespace {

using enum CallKind;
using namespace fn;

std::vector<const Expr*> Args(const Expr& e, std::size_t from = 0) {
  std::vector<const Expr*> v;
  for (std::size_t i = from; i < e.args.size(); ++i) v.push_back(e.args[i].get());
  return v;
}

// ---- type rules ----------------------------------------------------------

SqlType SumType(const Expr& e, const TypeContext&) {
  RequireNumberLike(*e.args[0]);
  return SqlType::Of(TypeKind::Number);
}

SqlType FirstArgType(const Expr& e, const TypeContext&) { return e.args[0]->type; }

SqlType AnyArgType(const Expr& e, const TypeContext& ctx) { return ResultTypeOf(Args(e), ctx); }

SqlType Nvl2Type(const Expr& e, const TypeContext& ctx) { return ResultTypeOf(Args(e, 1), ctx); }

SqlType NullifType(const Expr& e, const TypeContext&) {
  CheckComparable(*e.args[0], *e.args[1], e.args[1]->pos);
  return e.args[0]->type;
}

// DECODE(x, s1, r1, ..., default): x compares with every search value; the
// result is typed by the results and the default.
SqlType DecodeType(const Expr& e, const TypeContext& ctx) {
  const auto& a = e.args;
  const std::size_t n = a.size();
  std::vector<const Expr*> results;
  for (std::size_t i = 1; i + 1 < n; i += 2) {
    CheckComparable(*a[0], *a[i], a[i]->pos);
    results.push_back(a[i + 1].get());
  }
  if (n % 2 == 0) results.push_back(a.back().get());
  return ResultTypeOf(results, ctx);
}

// GREATEST and LEAST take the first argument's type; texts the longest size.
SqlType ExtremeType(const Expr& e, const TypeContext& ctx) {
  const auto& a = e.args;
  for (std::size_t i = 1; i < a.size(); ++i) CheckComparable(*a[0], *a[i], a[i]->pos);
  SqlType t = a[0]->type;
  if (t.kind == TypeKind::Text) {
    int size = 0;
    for (const auto& x : a) size = std::max(size, TextSize(x->type, ctx));
    t.size = size;
  }
  return t;
}

SqlType GuidType(const Expr&, const TypeContext&) { return SqlType::Of(TypeKind::Text, 32); }

// ---- SQLite forms --------------------------------------------------------

// NVL, COALESCE, GREATEST, LEAST: every argument in the result's type; one
// argument stands for itself.
void SqliteOneOrCall(Rewriter& w, ExprPtr& e) {
  for (auto& x : e->args) w.ToType(x, e->type);
  if (e->args.size() == 1) {
    ExprPtr only = std::move(e->args[0]);
    e = std::move(only);
    return;
  }
  PrintAsCall(e, w.CallName(*e->builtin));
}

// NVL2(x, a, b): CASE WHEN x IS NOT NULL THEN a ELSE b END.
void SqliteNvl2(Rewriter& w, ExprPtr& e) {
  auto& a = e->args;
  auto c = MakeExpr(ExprKind::Case, e->pos, "CASE");
  c->type = e->type;
  auto test = MakeExpr(ExprKind::IsNull, e->pos);
  test->negated = true;
  test->type = SqlType::Of(TypeKind::Bool);
  test->args.push_back(std::move(a[0]));
  w.ToType(a[1], e->type);
  w.ToType(a[2], e->type);
  c->args.push_back(std::move(test));
  c->args.push_back(std::move(a[1]));
  c->args.push_back(std::move(a[2]));
  c->hasElse = true;
  e = std::move(c);
}

void SqliteNullif(Rewriter& w, ExprPtr& e) {
  w.UnifyForComparison({&e->args[0], &e->args[1]});
  PrintAsCall(e, "nullif");
}

// DECODE: x matches a search value when both are equal or both are NULL.
// With literal search values a simple CASE says the same and evaluates x
// once; otherwise the node matches null-safely and the printer writes one
// "x IS s" test per search value.
void SqliteDecode(Rewriter& w, ExprPtr& e) {
  auto& a = e->args;
  const SqlType result = e->type;
  const std::size_t n = a.size();
  bool literalSearches = true;
  for (std::size_t i = 1; i + 1 < n; i += 2)
    literalSearches = literalSearches && (a[i]->kind == ExprKind::Number || a[i]->kind == ExprKind::String);
  std::vector<ExprPtr*> ops{&a[0]};
  for (std::size_t i = 1; i + 1 < n; i += 2)
    if (a[i]->kind != ExprKind::Null) ops.push_back(&a[i]);
  w.UnifyForComparison(ops);
  auto c = MakeExpr(ExprKind::Case, e->pos, "CASE");
  if (!literalSearches) c->caseMatch = CaseMatch::NullSafe;
  c->type = result;
  c->hasOperand = true;
  c->args.push_back(std::move(a[0]));
  for (std::size_t i = 1; i + 1 < n; i += 2) {
    c->args.push_back(std::move(a[i]));
    w.ToType(a[i + 1], result);
    c->args.push_back(std::move(a[i + 1]));
  }
  if (n % 2 == 0) {
    c->hasElse = true;
    w.ToType(a[n - 1], result);
    c->args.push_back(std::move(a[n - 1]));
  }
  e = std::move(c);
}

// ---- rows ----------------------------------------------------------------

constexpr BuiltinFunction kRows[] = {
    {"COUNT", 1, 1, GroupStar, NumberResult, {"count"}},
    {"SUM", 1, 1, Group, SumType, {"sum", "N"}},
    {"AVG", 1, 1, Group, SumType, {"avg", "N"}},
    {"MIN", 1, 1, Group, FirstArgType, {"min"}},
    {"MAX", 1, 1, Group, FirstArgType, {"max"}},
    {"NVL", 2, 2, Scalar, AnyArgType, {"coalesce", "=", SqliteOneOrCall}},
    {"COALESCE", 1, 255, Scalar, AnyArgType, {"coalesce", "=", SqliteOneOrCall}},
    {"NVL2", 3, 3, Scalar, Nvl2Type, {nullptr, "=", SqliteNvl2}},
    {"NULLIF", 2, 2, Scalar, NullifType, {nullptr, "=", SqliteNullif}},
    {"DECODE", 3, 255, Scalar, DecodeType, {nullptr, "=", SqliteDecode}},
    {"GREATEST", 1, 255, Scalar, ExtremeType, {"max", "=", SqliteOneOrCall}, "ora_greatest"},
    {"LEAST", 1, 255, Scalar, ExtremeType, {"min", "=", SqliteOneOrCall}, "ora_least"},
    {"SYS_GUID", 0, 0, Scalar, GuidType, {"ora_sys_guid", "=", nullptr, {{"ora_sys_guid", 0, 0, SysGuidFn, false}}}},
};

}  // namespace

std::span<const BuiltinFunction> GeneralBuiltins() { return kRows; }

}  // namespace korva::dbe::oracle
