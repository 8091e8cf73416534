// Syntax tree of the Oracle dialect: plain data passed from the parser to the
// resolver (which fills in names and types), the rewriter (which turns Oracle
// constructs into SQLite ones) and the printer (which writes SQLite text).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "dbe/Types.h"
#include "dbe/oracle/Translator.h"
#include "oracle/Errors.h"

namespace korva::dbe::oracle {

// Value types as Oracle sees them.
enum class TypeKind { Unknown, Null, Number, Text, Date, Clob, Blob, Bool, RowId };

struct SqlType {
  TypeKind kind = TypeKind::Unknown;
  int size = 0;  // text length in characters (Text), 0 when not known
  static SqlType Of(TypeKind k, int size = 0) { return SqlType{k, size}; }
  bool Is(TypeKind k) const { return kind == k; }
  bool IsTextual() const { return kind == TypeKind::Text || kind == TypeKind::Clob; }
};

struct Query;
struct TableRef;
struct Expr;
using ExprPtr = std::unique_ptr<Expr>;
using QueryPtr = std::unique_ptr<Query>;
using TableRefPtr = std::unique_ptr<TableRef>;

enum class ExprKind {
  Null,       // NULL, and '' (Oracle's empty text is null)
  Number,     // text = literal as written
  String,     // text = value (never empty)
  Bind,       // text = parameter name; index = 1-based SQLite parameter
  Column,     // names = dotted path as written (folded); resolved below
  Star,       // * or alias.* in a select list; names = qualifier path
  Pseudo,     // SYSDATE, SYSTIMESTAMP, USER, UID, ROWNUM; ROWID resolves as a Column
  Unary,      // text = "-" or "+"; args[0]
  Binary,     // text = "+", "-", "*", "/"; args[0], args[1]
  Concat,     // args: the operands of a chain of ||
  Compare,    // text = "=", "<>", "<", "<=", ">", ">=", "IS" (null-safe); args[0], args[1]
  And, Or, Not,
  IsNull,     // args[0]; negated = IS NOT NULL
  Like,       // args: subject, pattern[, escape]; negated
  Between,    // args: subject, low, high; negated
  InList,     // args[0] subject, args[1..] values; negated
  InQuery,    // args[0] subject; query; negated
  Exists,     // query
  Case,       // hasOperand: args[0] operand; then WHEN/THEN pairs; hasElse: last arg
  Call,       // names = function name path; args; distinct; star = COUNT(*)
  Subquery,   // scalar subquery
  Cast,       // args[0]; castType
  SqlCall,    // rewriter output: SQLite function text(args)
  Raw,        // rewriter output: text printed as is
};

struct BuiltinFunction;

// How a Case with an operand compares it with each WHEN value: DECODE's
// match also takes NULL as equal to NULL.
enum class CaseMatch { Equal, NullSafe };

struct Expr {
  ExprKind kind = ExprKind::Null;
  SrcPos pos;
  int endOffset = 0;                 // end of the expression in the statement text
  std::string text;
  std::vector<std::string> names;    // Column / Star / Call paths
  std::vector<ExprPtr> args;
  QueryPtr query;
  bool negated = false;
  bool outerJoin = false;            // column followed by (+)
  bool distinct = false;             // aggregate DISTINCT
  bool star = false;                 // COUNT(*)
  bool hasOperand = false, hasElse = false;
  CaseMatch caseMatch = CaseMatch::Equal;  // Case with an operand
  bool checkSingleRow = false;       // Subquery: fail when it gives more than one row
  SqlType castType;
  int height = 1;                    // levels of the tree below and including this node

  // Filled by the resolver.
  SqlType type;
  int index = 0;                     // Bind: SQLite parameter number
  TableRef* source = nullptr;        // Column: the FROM item that holds it
  int column = -1;                   // Column: index in source->columns; -1 = ROWID
  int depth = 0;                     // Column: query blocks between use and source
  const BuiltinFunction* builtin = nullptr;  // Call of a built-in function
  const CatalogRoutine* routine = nullptr;   // Call of a server routine
  std::string routineName;                   // "SCHEMA.PACKAGE.NAME"

  Expr() = default;
  Expr(ExprKind k, SrcPos p) : kind(k), pos(p) {}
};

ExprPtr MakeExpr(ExprKind k, SrcPos p, std::string text = {});

// A column that a FROM item offers (table column, view column, inline view
// output column).
struct SourceColumn {
  std::string name;     // Oracle name (exact)
  std::string sqlName;  // name to print in SQLite
  SqlType type;
  FieldType field = FieldType::Unknown;
  int fieldSize = 0;
  bool notNull = false;
};

struct TableRef {
  enum class Kind { Table, Dual, Derived, Join } kind = Kind::Table;
  SrcPos pos;
  std::string schema, name;   // Table (folded or exact when quoted); schema may be empty
  std::string alias;          // as written (folded unless quoted), empty when none
  QueryPtr query;             // Derived
  // Join (ANSI): left JOIN right ON on
  enum class JoinKind { Inner, Left, Right, Full, Cross } join = JoinKind::Inner;
  TableRefPtr left, right;
  ExprPtr on;

  // Filled by the resolver.
  const CatalogTable* table = nullptr;
  std::vector<SourceColumn> columns;
  std::string sqlName;        // SQLite table name
  std::string sqlAlias;       // alias printed for this item
  bool usedDummy = false;     // DUAL.DUMMY referenced
  // Filled by the outer-join rewriter: this item is LEFT JOINed with outerOn.
  ExprPtr outerOn;
};

struct SelectItem {
  ExprPtr expr;               // ExprKind::Star for * and alias.*
  std::string alias;          // empty when none
  std::string heading;        // Oracle's column name
  std::string sqlName;        // printed alias (unique within the block)
  SrcPos pos;
};

// Where an ORDER BY item puts NULLs: as the dialect does, or as written.
enum class NullsOrder { Default, First, Last };

struct OrderItem {
  ExprPtr expr;
  bool desc = false;
  NullsOrder nulls = NullsOrder::Default;
  int position = 0;           // 1-based select-list position when it names one
  SrcPos pos;
};

struct QueryBlock {
  bool distinct = false;
  std::vector<SelectItem> items;
  std::vector<TableRefPtr> from;   // comma-separated items (a Join item is a tree)
  ExprPtr where;
  std::vector<ExprPtr> groupBy;
  ExprPtr having;
  bool grouped = false;            // resolver: GROUP BY or an aggregate in the list
};

enum class SetOp { None, UnionAll, Union, Intersect, Minus };

struct OutputColumn {
  std::string name;           // Oracle name
  std::string sqlName;        // printed name
  SqlType type;
  FieldType field = FieldType::Unknown;
  int fieldSize = 0;
  bool notNull = false;
};

struct Query {
  SrcPos pos;
  std::unique_ptr<QueryBlock> block;   // a simple query ...
  SetOp op = SetOp::None;              // ... or left op right
  QueryPtr left, right;
  std::vector<OrderItem> orderBy;
  bool parenthesized = false;
  // An inline view whose rows the outer query reads in its ORDER BY's order:
  // printed so that SQLite neither merges it into the outer query nor drops
  // its ORDER BY (LateSubqueries.cpp).
  bool keepOrder = false;
  std::vector<OutputColumn> columns;   // resolver
};

struct ColumnDef {
  std::string name;
  std::string oracleType;   // NUMBER, VARCHAR2, CHAR, DATE, CLOB, BLOB, ...
  int size = 0, precision = 0, scale = -1;
  std::string typeText;     // as it will be declared in SQLite
  bool notNull = false, primaryKey = false, unique = false;
  ExprPtr defaultValue;
  SrcPos pos;
};

struct Assignment {
  std::string column;
  SrcPos pos;
  ExprPtr value;
  int targetColumn = -1;   // resolver
};

struct Statement;
using StatementPtr = std::unique_ptr<Statement>;

struct Statement {
  StatementKind kind = StatementKind::Select;
  bool procedureCall = false;        // a block step calling a procedure
  SrcPos pos;
  QueryPtr query;                    // Select, CreateView, Insert ... SELECT
  TableRefPtr target;                // Insert/Update/Delete/CreateTable/Index/View/Drop
  std::vector<std::string> columnNames;    // Insert columns, Index columns, View aliases
  std::vector<SrcPos> columnPos;
  std::vector<int> columnDesc;             // Index: 1 = DESC
  std::vector<ExprPtr> values;             // Insert VALUES
  std::vector<Assignment> sets;            // Update
  ExprPtr where;                           // Update/Delete
  std::vector<ColumnDef> columns;          // CreateTable
  std::vector<std::string> tableConstraints;  // printed as they are (PRIMARY KEY (...), ...)
  std::string indexSchema, indexName;
  bool unique = false, orReplace = false;
  std::string settingName, settingValue;  // AlterSession / SetRole
  ExprPtr call;                           // procedure call of a block
  std::vector<StatementPtr> steps;        // Block
};

}  // namespace korva::dbe::oracle
