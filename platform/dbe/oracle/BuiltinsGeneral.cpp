// Built-in function rows (see Builtins.h): group functions, NULL handling
// (NVL, NVL2, COALESCE, NULLIF, DECODE), GREATEST and LEAST, SYS_GUID.
#include "oracle/Builtins.h"

namespace korva::dbe::oracle {

namespace {

using enum CallKind;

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

// ---- rows ----------------------------------------------------------------

constexpr BuiltinFunction kRows[] = {
    {"COUNT", 1, 1, GroupStar, NumberResult},
    {"SUM", 1, 1, Group, SumType},
    {"AVG", 1, 1, Group, SumType},
    {"MIN", 1, 1, Group, FirstArgType},
    {"MAX", 1, 1, Group, FirstArgType},
    {"NVL", 2, 2, Scalar, AnyArgType},
    {"COALESCE", 1, 255, Scalar, AnyArgType},
    {"NVL2", 3, 3, Scalar, Nvl2Type},
    {"NULLIF", 2, 2, Scalar, NullifType},
    {"DECODE", 3, 255, Scalar, DecodeType},
    {"GREATEST", 1, 255, Scalar, ExtremeType},
    {"LEAST", 1, 255, Scalar, ExtremeType},
    {"SYS_GUID", 0, 0, Scalar, GuidType},
};

}  // namespace

std::span<const BuiltinFunction> GeneralBuiltins() { return kRows; }

}  // namespace korva::dbe::oracle
