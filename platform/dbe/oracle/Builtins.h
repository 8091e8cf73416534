// The built-in functions of the Oracle dialect, one row each: how the
// resolver checks a call (argument counts, group function) and its type
// rule. Rows are kept by family in BuiltinsGeneral.cpp, BuiltinsText.cpp
// and BuiltinsNumberDate.cpp.
#pragma once
#include <span>
#include <string_view>

#include "oracle/Ast.h"
#include "oracle/Types.h"

namespace korva::dbe::oracle {

// The type of a call whose arguments are typed; raises Oracle's datatype
// errors (ORA-00932) for arguments the function refuses.
using TypeRule = SqlType (*)(const Expr& call, const TypeContext& ctx);

enum class CallKind {
  Scalar,
  Group,       // group function (aggregate)
  GroupStar,   // group function that also takes * (COUNT)
};

struct BuiltinFunction {
  std::string_view name;
  int minArgs, maxArgs;   // * counts as one argument
  CallKind kind;
  TypeRule type;

  bool Aggregate() const { return kind != CallKind::Scalar; }
};

// Null when `upperName` is not a built-in function.
const BuiltinFunction* FindBuiltin(std::string_view upperName);

// Pieces the families' rules share.
SqlType NumberResult(const Expr& call, const TypeContext& ctx);

// The families' rows.
std::span<const BuiltinFunction> GeneralBuiltins();
std::span<const BuiltinFunction> TextBuiltins();
std::span<const BuiltinFunction> NumberDateBuiltins();

}  // namespace korva::dbe::oracle
