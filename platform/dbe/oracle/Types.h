// Type inference of the Oracle dialect: the built-in functions the layer
// knows, the type of every expression from the types of its parts, and how
// Oracle types are described to clients (NUMBER -> float, DATE -> date-time,
// VARCHAR2(n) -> text of n, longer than 255 -> memo, CLOB -> memo,
// BLOB -> blob).
#pragma once
#include <string_view>

#include "oracle/Ast.h"

namespace korva::dbe::oracle {

struct BuiltinFunction {
  std::string_view name;
  int minArgs, maxArgs;
  bool aggregate;
};

// Null when `upperName` is not a built-in function.
const BuiltinFunction* FindBuiltin(std::string_view upperName);

struct TypeContext {
  int dateTextSize = 9;    // length of a date shown with the session's format
};

SqlType TypeOfColumn(const CatalogColumn& c);
SqlType TypeOfField(FieldType f, int size);
// Client description of a value type (FieldType and text size).
void DescribeType(const SqlType& t, FieldType& field, int& size);
// Length of the text a value of type `t` turns into.
int TextSize(const SqlType& t, const TypeContext& ctx);

// Sets e.type from the (already typed) children; checks argument counts
// and Oracle's datatype rules (ORA-00932, ORA-00909).
void InferType(Expr& e, const TypeContext& ctx);

// Type of the result of CASE/DECODE/NVL branches: the first non-null one.
SqlType ResultTypeOf(const std::vector<const Expr*>& branches, const TypeContext& ctx);

const char* TypeName(TypeKind k);

}  // namespace korva::dbe::oracle
