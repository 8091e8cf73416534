// Type inference of the Oracle dialect: the type of every expression from
// the types of its parts (a built-in call by its row's rule, Builtins.h),
// Oracle's datatype checks the rules share, and how Oracle types are
// described to clients (NUMBER -> float, DATE -> date-time,
// VARCHAR2(n) -> text of n, longer than 255 -> memo, CLOB -> memo,
// BLOB -> blob).
#pragma once
#include <vector>

#include "oracle/Ast.h"

namespace korva::dbe::oracle {

struct TypeContext {
  int dateTextSize = 9;    // length of a date shown with the session's format
};

SqlType TypeOfColumn(const CatalogColumn& c);
SqlType TypeOfField(FieldType f, int size);
// Client description of a value type (FieldType and text size).
void DescribeType(const SqlType& t, FieldType& field, int& size);
// Length of the text a value of type `t` turns into.
int TextSize(const SqlType& t, const TypeContext& ctx);

// Sets e.type from the (already typed) children; checks Oracle's datatype
// rules (ORA-00932, ORA-00913).
void InferType(Expr& e, const TypeContext& ctx);

// Type of the result of CASE/DECODE/NVL branches: the first non-null one.
SqlType ResultTypeOf(const std::vector<const Expr*>& branches, const TypeContext& ctx);

// Oracle's longest VARCHAR2; text sizes are capped there.
constexpr int kMaxTextSize = 4000;
int CapTextSize(long n);
// Value of a number literal (e.g. a length argument), else `fallback`.
int LiteralInt(const Expr& e, int fallback);

// ORA-00932 "inconsistent datatypes: expected X got Y".
[[noreturn]] void Inconsistent(TypeKind expected, TypeKind got, const SrcPos& pos);
// A and B may be compared: a number with a date, or anything with a LOB, may
// not (ORA-00932); everything else converts implicitly.
void CheckComparable(const Expr& a, const Expr& b, const SrcPos& pos);
// A is a number or converts to one (ORA-00932 for a date, LOB or condition).
void RequireNumberLike(const Expr& a);
bool IsUnknownOrNull(const SqlType& t);

const char* TypeName(TypeKind k);

}  // namespace korva::dbe::oracle
