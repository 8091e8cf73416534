// The built-in functions of the Oracle dialect, one row each: how the
// resolver checks a call (argument counts, group function), its type rule,
// and how each engine carries it out. A row is the only place that knows a
// function; the resolver, type inference, rewriter and the SQL function
// library's registration all read it. Rows are kept by family in
// BuiltinsGeneral.cpp, BuiltinsText.cpp and BuiltinsNumberDate.cpp.
#pragma once
#include <span>
#include <string_view>

#include "oracle/Ast.h"
#include "oracle/Types.h"

struct sqlite3_context;
struct sqlite3_value;

namespace korva::dbe::oracle {

class Rewriter;

// The type of a call whose arguments are typed; raises Oracle's datatype
// errors (ORA-00932) for arguments the function refuses.
using TypeRule = SqlType (*)(const Expr& call, const TypeContext& ctx);

// Turns a call (arguments already rewritten) into the tree an engine runs.
using CallRule = void (*)(Rewriter& w, ExprPtr& call);

// A run-time function of the SQL function library, registered on every
// SQLite connection under `name` for each argument count from minArgs to
// maxArgs (-1: any count).
struct SqliteFunction {
  const char* name = nullptr;
  int minArgs = 0, maxArgs = 0;
  void (*body)(sqlite3_context*, int, sqlite3_value**) = nullptr;
  bool deterministic = true;
};

// How SQLite carries out a call: `fn(args...)`, each argument converted as
// `args` says, one letter per argument with the last repeating (T text,
// N number, D date, = as it is); or, when `rule` is set, whatever that rule
// builds. `runtime` is the library code the call's printed text reaches.
struct SqliteForm {
  const char* fn = nullptr;
  const char* args = "=";
  CallRule rule = nullptr;
  SqliteFunction runtime[3] = {};
};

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
  SqliteForm sqlite;
  // How PostgreSQL carries it out: the SQLite form's tree, printed with the
  // same library names (the engine installs the library on the server),
  // except that the call is named `postgres` when this is set.
  const char* postgres = nullptr;

  bool Aggregate() const { return kind != CallKind::Scalar; }
};

// Null when `upperName` is not a built-in function.
const BuiltinFunction* FindBuiltin(std::string_view upperName);

// Every row (for registering the run-time library).
std::span<const BuiltinFunction* const> AllBuiltins();

// Pieces the families' rules share.
SqlType NumberResult(const Expr& call, const TypeContext& ctx);
// Replaces `call` by the SQLite call fn(its arguments) of the same type.
void PrintAsCall(ExprPtr& call, const char* fn);

// The families' rows.
std::span<const BuiltinFunction> GeneralBuiltins();
std::span<const BuiltinFunction> TextBuiltins();
std::span<const BuiltinFunction> NumberDateBuiltins();

}  // namespace korva::dbe::oracle
