// Built-in function rows (see Builtins.h): numbers, dates and the
// conversions between them and text (TO_CHAR, TO_DATE, TO_NUMBER, and the
// DATE/TIMESTAMP literals, which the parser hands over as calls of $DATE and
// $TIMESTAMP).
#include "oracle/Builtins.h"

namespace korva::dbe::oracle {

namespace {

using enum CallKind;

// ---- type rules ----------------------------------------------------------

SqlType NumericType(const Expr& e, const TypeContext&) {
  for (const auto& x : e.args) RequireNumberLike(*x);
  return SqlType::Of(TypeKind::Number);
}

// TRUNC and ROUND of a date give a date; of a number, a number.
SqlType TruncType(const Expr& e, const TypeContext& ctx) {
  if (e.args[0]->type.kind == TypeKind::Date) return SqlType::Of(TypeKind::Date);
  return NumericType(e, ctx);
}

// The text's length: the value's, or the format model's when it is a literal.
SqlType ToCharType(const Expr& e, const TypeContext& ctx) {
  const auto& a = e.args;
  int size = TextSize(a[0]->type, ctx);
  if (a.size() >= 2 && a[1]->kind == ExprKind::String) {
    const int model = static_cast<int>(a[1]->text.size());
    size = a[0]->type.kind == TypeKind::Date ? model * 2 : model + 1;
  }
  return SqlType::Of(TypeKind::Text, CapTextSize(size));
}

SqlType DateResult(const Expr&, const TypeContext&) { return SqlType::Of(TypeKind::Date); }

// ADD_MONTHS and LAST_DAY refuse a number where the date goes.
SqlType DateOfDateType(const Expr& e, const TypeContext&) {
  if (e.args[0]->type.kind == TypeKind::Number) Inconsistent(TypeKind::Date, TypeKind::Number, e.args[0]->pos);
  return SqlType::Of(TypeKind::Date);
}

// ---- rows ----------------------------------------------------------------

constexpr BuiltinFunction kRows[] = {
    {"TRUNC", 1, 2, Scalar, TruncType},
    {"ROUND", 1, 2, Scalar, TruncType},
    {"TO_CHAR", 1, 3, Scalar, ToCharType},
    {"TO_DATE", 1, 3, Scalar, DateResult},
    {"TO_NUMBER", 1, 3, Scalar, NumberResult},
    {"ABS", 1, 1, Scalar, NumericType},
    {"MOD", 2, 2, Scalar, NumericType},
    {"CEIL", 1, 1, Scalar, NumericType},
    {"FLOOR", 1, 1, Scalar, NumericType},
    {"SIGN", 1, 1, Scalar, NumericType},
    {"POWER", 2, 2, Scalar, NumericType},
    {"SQRT", 1, 1, Scalar, NumericType},
    {"ADD_MONTHS", 2, 2, Scalar, DateOfDateType},
    {"LAST_DAY", 1, 1, Scalar, DateOfDateType},
    {"MONTHS_BETWEEN", 2, 2, Scalar, NumberResult},
    {"EXTRACT", 1, 1, Scalar, NumberResult},
    {"$DATE", 1, 1, Scalar, DateResult},
    {"$TIMESTAMP", 1, 1, Scalar, DateResult},
};

}  // namespace

std::span<const BuiltinFunction> NumberDateBuiltins() { return kRows; }

}  // namespace korva::dbe::oracle
