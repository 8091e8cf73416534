// Built-in function rows (see Builtins.h): text functions. Sizes follow
// Oracle's: a function of a text keeps its argument's length, a CLOB stays
// a CLOB.
#include "oracle/Builtins.h"
#include "oracle/FunctionBodies.h"
#include "oracle/Rewriter.h"

namespace korva::dbe::oracle {

namespace {

using enum CallKind;
using namespace fn;

// A text, or a CLOB when the first argument is one.
SqlType TextLike(const Expr& e, int size) {
  return SqlType::Of(e.args[0]->type.kind == TypeKind::Clob ? TypeKind::Clob : TypeKind::Text, size);
}

// ---- type rules ----------------------------------------------------------

SqlType SubstrType(const Expr& e, const TypeContext& ctx) {
  int size = TextSize(e.args[0]->type, ctx);
  if (e.args.size() == 3) size = std::min(size > 0 ? size : kMaxTextSize, std::max(0, LiteralInt(*e.args[2], size)));
  return TextLike(e, size);
}

SqlType SameTextType(const Expr& e, const TypeContext& ctx) { return TextLike(e, TextSize(e.args[0]->type, ctx)); }

SqlType ReplaceType(const Expr& e, const TypeContext&) { return TextLike(e, kMaxTextSize); }

SqlType PadType(const Expr& e, const TypeContext&) {
  return SqlType::Of(TypeKind::Text, CapTextSize(LiteralInt(*e.args[1], kMaxTextSize)));
}

SqlType ChrType(const Expr&, const TypeContext&) { return SqlType::Of(TypeKind::Text, 1); }

SqlType ConcatType(const Expr& e, const TypeContext& ctx) {
  const long size = static_cast<long>(TextSize(e.args[0]->type, ctx)) + TextSize(e.args[1]->type, ctx);
  return SqlType::Of(TypeKind::Text, CapTextSize(size));
}

SqlType ClobType(const Expr&, const TypeContext&) { return SqlType::Of(TypeKind::Clob); }

// ---- SQLite forms --------------------------------------------------------

// TRIM([LEADING|TRAILING|BOTH] [c] FROM s): ora_trim(s, 'mode'[, c]).
void SqliteTrim(Rewriter& w, ExprPtr& e) {
  auto& a = e->args;
  for (auto& x : a) w.ToText(x);
  std::vector<ExprPtr> args;
  args.push_back(std::move(a[0]));
  args.push_back(TextLiteral(e->names.size() > 1 ? e->names[1] : "BOTH", e->pos));
  if (a.size() > 1) args.push_back(std::move(a[1]));
  e = SqlCall("ora_trim", std::move(args), e->type, e->pos);
}

// CONCAT(a, b) is a || b: dates shown with the session format, numbers as
// ora_concat shows them.
void SqliteConcat(Rewriter& w, ExprPtr& e) {
  for (auto& x : e->args)
    if (x->type.kind == TypeKind::Date) w.ToText(x);
    else w.NoteBind(*x);
  PrintAsCall(e, "ora_concat");
}

// A CLOB is stored as text: TO_CLOB only converts.
void SqliteToClob(Rewriter& w, ExprPtr& e) {
  w.ToText(e->args[0]);
  ExprPtr x = std::move(e->args[0]);
  x->type = e->type;
  e = std::move(x);
}

// ---- rows ----------------------------------------------------------------

constexpr BuiltinFunction kRows[] = {
    {"SUBSTR", 2, 3, Scalar, SubstrType, {"ora_substr", "TN", nullptr, {{"ora_substr", 2, 3, SubstrFn}}}},
    {"INSTR", 2, 4, Scalar, NumberResult, {"ora_instr", "TTN", nullptr, {{"ora_instr", 2, 4, InstrFn}}}},
    {"LENGTH", 1, 1, Scalar, NumberResult, {"ora_length", "T", nullptr, {{"ora_length", 1, 1, LengthFn}}}},
    // Registered over SQLite's own upper and lower, which know ASCII only.
    {"UPPER", 1, 1, Scalar, SameTextType, {"upper", "T", nullptr, {{"upper", 1, 1, UpperFn}}}},
    {"LOWER", 1, 1, Scalar, SameTextType, {"lower", "T", nullptr, {{"lower", 1, 1, LowerFn}}}},
    {"INITCAP", 1, 1, Scalar, SameTextType, {"ora_initcap", "T", nullptr, {{"ora_initcap", 1, 1, InitcapFn}}}},
    {"TRIM", 1, 2, Scalar, SameTextType, {nullptr, "=", SqliteTrim, {{"ora_trim", 2, 3, TrimFn}}}},
    {"LTRIM", 1, 2, Scalar, SameTextType, {"ora_ltrim", "T", nullptr, {{"ora_ltrim", 1, 2, LtrimFn}}}},
    {"RTRIM", 1, 2, Scalar, SameTextType, {"ora_rtrim", "T", nullptr, {{"ora_rtrim", 1, 2, RtrimFn}}}},
    {"LPAD", 2, 3, Scalar, PadType, {"ora_lpad", "TNT", nullptr, {{"ora_lpad", 2, 3, LpadFn}}}},
    {"RPAD", 2, 3, Scalar, PadType, {"ora_rpad", "TNT", nullptr, {{"ora_rpad", 2, 3, RpadFn}}}},
    {"REPLACE", 2, 3, Scalar, ReplaceType, {"ora_replace", "T", nullptr, {{"ora_replace", 2, 3, ReplaceFn}}}},
    {"TRANSLATE", 3, 3, Scalar, SameTextType,
     {"ora_translate", "T", nullptr, {{"ora_translate", 3, 3, TranslateFn}}}},
    {"CHR", 1, 1, Scalar, ChrType, {"ora_chr", "N", nullptr, {{"ora_chr", 1, 1, ChrFn}}}},
    {"ASCII", 1, 1, Scalar, NumberResult, {"ora_ascii", "T", nullptr, {{"ora_ascii", 1, 1, AsciiFn}}}},
    // ora_concat is the || operator's (Functions.cpp).
    {"CONCAT", 2, 2, Scalar, ConcatType, {nullptr, "=", SqliteConcat}},
    {"TO_CLOB", 1, 1, Scalar, ClobType, {nullptr, "=", SqliteToClob}},
};

}  // namespace

std::span<const BuiltinFunction> TextBuiltins() { return kRows; }

}  // namespace korva::dbe::oracle
