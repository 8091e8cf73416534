// Built-in function rows (see Builtins.h): text functions. Sizes follow
// Oracle's: a function of a text keeps its argument's length, a CLOB stays
// a CLOB.
#include "oracle/Builtins.h"

namespace korva::dbe::oracle {

namespace {

using enum CallKind;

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

// ---- rows ----------------------------------------------------------------

constexpr BuiltinFunction kRows[] = {
    {"SUBSTR", 2, 3, Scalar, SubstrType},
    {"INSTR", 2, 4, Scalar, NumberResult},
    {"LENGTH", 1, 1, Scalar, NumberResult},
    {"UPPER", 1, 1, Scalar, SameTextType},
    {"LOWER", 1, 1, Scalar, SameTextType},
    {"INITCAP", 1, 1, Scalar, SameTextType},
    {"TRIM", 1, 2, Scalar, SameTextType},
    {"LTRIM", 1, 2, Scalar, SameTextType},
    {"RTRIM", 1, 2, Scalar, SameTextType},
    {"LPAD", 2, 3, Scalar, PadType},
    {"RPAD", 2, 3, Scalar, PadType},
    {"REPLACE", 2, 3, Scalar, ReplaceType},
    {"TRANSLATE", 3, 3, Scalar, SameTextType},
    {"CHR", 1, 1, Scalar, ChrType},
    {"ASCII", 1, 1, Scalar, NumberResult},
    {"CONCAT", 2, 2, Scalar, ConcatType},
    {"TO_CLOB", 1, 1, Scalar, ClobType},
};

}  // namespace

std::span<const BuiltinFunction> TextBuiltins() { return kRows; }

}  // namespace korva::dbe::oracle
