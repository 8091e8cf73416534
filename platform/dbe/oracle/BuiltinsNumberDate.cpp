// Built-in function rows (see Builtins.h): numbers, dates and the
// conversions between them and text (TO_CHAR, TO_DATE, TO_NUMBER, and the
// DATE/TIMESTAMP literals, which the parser hands over as calls of $DATE and
// $TIMESTAMP).
#include "oracle/Builtins.h"
#include "oracle/FunctionBodies.h"
#include "oracle/Rewriter.h"

namespace korva::dbe::oracle {

namespace {

using enum CallKind;
using namespace fn;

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

// ---- SQLite forms --------------------------------------------------------

// TRUNC/ROUND(date[, format]) or TRUNC/ROUND(number[, places]).
void TruncOrRound(Rewriter& w, ExprPtr& e, const char* numberFn, const char* dateFn) {
  auto& a = e->args;
  if (a[0]->type.kind == TypeKind::Date) {
    if (a.size() == 2) w.ToText(a[1]);
    return PrintAsCall(e, dateFn);
  }
  w.NoteBind(*a[0]);
  for (auto& x : a) w.ToNumber(x);
  PrintAsCall(e, numberFn);
}

void SqliteTrunc(Rewriter& w, ExprPtr& e) { TruncOrRound(w, e, "ora_trunc", "ora_trunc_date"); }
void SqliteRound(Rewriter& w, ExprPtr& e) { TruncOrRound(w, e, "ora_round", "ora_round_date"); }

// TO_CHAR(x) is x shown as text; with a format model, the function for the
// value's type (a parameter of unknown type: by its run-time value).
void SqliteToChar(Rewriter& w, ExprPtr& e) {
  auto& a = e->args;
  if (a.size() == 1) {
    ExprPtr x = std::move(a[0]);
    w.ToText(x);
    x->type = e->type;
    e = std::move(x);
    return;
  }
  for (std::size_t i = 1; i < a.size(); ++i) w.ToText(a[i]);
  const TypeKind t = a[0]->type.kind;
  if (t == TypeKind::Date) return PrintAsCall(e, "ora_char_date");
  if (t == TypeKind::Unknown) {
    w.NoteBind(*a[0]);
    return PrintAsCall(e, "ora_char_any");
  }
  w.ToNumber(a[0]);
  PrintAsCall(e, "ora_char_num");
}

// TO_NUMBER of a number is the number itself.
void SqliteToNumber(Rewriter& w, ExprPtr& e) {
  auto& a = e->args;
  if (a.size() == 1 && a[0]->type.kind == TypeKind::Number) {
    ExprPtr x = std::move(a[0]);
    e = std::move(x);
    return;
  }
  for (auto& x : a) w.ToText(x);
  PrintAsCall(e, "ora_to_number");
}

// EXTRACT(field FROM date): ora_extract('field', date).
void SqliteExtract(Rewriter& w, ExprPtr& e) {
  w.ToDate(e->args[0]);
  std::vector<ExprPtr> args;
  args.push_back(TextLiteral(e->names.size() > 1 ? e->names[1] : "YEAR", e->pos));
  args.push_back(std::move(e->args[0]));
  e = SqlCall("ora_extract", std::move(args), e->type, e->pos);
}

// DATE 'YYYY-MM-DD' and TIMESTAMP '...' literals read with their fixed format.
void SqliteDateLiteral(Rewriter&, ExprPtr& e, const char* format) {
  e->args.push_back(TextLiteral(format, e->pos));
  PrintAsCall(e, "ora_to_date");
}

void SqliteDate(Rewriter& w, ExprPtr& e) { SqliteDateLiteral(w, e, "YYYY-MM-DD"); }
void SqliteTimestamp(Rewriter& w, ExprPtr& e) { SqliteDateLiteral(w, e, "YYYY-MM-DD HH24:MI:SS.FF"); }

// ---- rows ----------------------------------------------------------------

constexpr BuiltinFunction kRows[] = {
    {"TRUNC", 1, 2, Scalar, TruncType,
     {nullptr, "=", SqliteTrunc, {{"ora_trunc", 1, 2, TruncNumFn}, {"ora_trunc_date", 1, 2, TruncDateFn}}}},
    {"ROUND", 1, 2, Scalar, TruncType,
     {nullptr, "=", SqliteRound, {{"ora_round", 1, 2, RoundNumFn}, {"ora_round_date", 1, 2, RoundDateFn}}}},
    {"TO_CHAR", 1, 3, Scalar, ToCharType,
     {nullptr, "=", SqliteToChar,
      {{"ora_char_num", 2, 3, CharNumFn}, {"ora_char_any", 2, 3, CharNumFn}, {"ora_char_date", 2, 3, CharDateFn}}}},
    {"TO_DATE", 1, 3, Scalar, DateResult, {"ora_to_date", "T", nullptr, {{"ora_to_date", 1, 3, ToDateFn}}}},
    {"TO_NUMBER", 1, 3, Scalar, NumberResult,
     {nullptr, "=", SqliteToNumber, {{"ora_to_number", 1, 3, ToNumberFn}}}},
    {"ABS", 1, 1, Scalar, NumericType, {"ora_abs", "N", nullptr, {{"ora_abs", 1, 1, AbsFn}}}},
    {"MOD", 2, 2, Scalar, NumericType, {"ora_mod", "N", nullptr, {{"ora_mod", 2, 2, ModFn}}}},
    {"CEIL", 1, 1, Scalar, NumericType, {"ora_ceil", "N", nullptr, {{"ora_ceil", 1, 1, CeilFn}}}},
    {"FLOOR", 1, 1, Scalar, NumericType, {"ora_floor", "N", nullptr, {{"ora_floor", 1, 1, FloorFn}}}},
    {"SIGN", 1, 1, Scalar, NumericType, {"ora_sign", "N", nullptr, {{"ora_sign", 1, 1, SignFn}}}},
    {"POWER", 2, 2, Scalar, NumericType, {"ora_power", "N", nullptr, {{"ora_power", 2, 2, PowerFn}}}},
    {"SQRT", 1, 1, Scalar, NumericType, {"ora_sqrt", "N", nullptr, {{"ora_sqrt", 1, 1, SqrtFn}}}},
    {"ADD_MONTHS", 2, 2, Scalar, DateOfDateType,
     {"ora_add_months", "DN", nullptr, {{"ora_add_months", 2, 2, AddMonthsFn}}}},
    {"LAST_DAY", 1, 1, Scalar, DateOfDateType, {"ora_last_day", "D", nullptr, {{"ora_last_day", 1, 1, LastDayFn}}}},
    {"MONTHS_BETWEEN", 2, 2, Scalar, NumberResult,
     {"ora_months_between", "D", nullptr, {{"ora_months_between", 2, 2, MonthsBetweenFn}}}},
    {"EXTRACT", 1, 1, Scalar, NumberResult, {nullptr, "=", SqliteExtract, {{"ora_extract", 2, 2, ExtractFn}}}},
    // ora_to_date is TO_DATE's.
    {"$DATE", 1, 1, Scalar, DateResult, {nullptr, "=", SqliteDate}},
    {"$TIMESTAMP", 1, 1, Scalar, DateResult, {nullptr, "=", SqliteTimestamp}},
};

}  // namespace

std::span<const BuiltinFunction> NumberDateBuiltins() { return kRows; }

}  // namespace korva::dbe::oracle
