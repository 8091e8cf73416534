// Printer of the Oracle dialect: writes the rewritten tree as SQLite or
// PostgreSQL text. Every compound expression is parenthesised, every result
// column is aliased with its own name and every column reference is
// qualified with the alias of its FROM item, so the engine never has to
// guess. On PostgreSQL a parameter carries its type ($1::numeric), as the
// server types every expression before it runs.
#pragma once
#include <string>

#include "dbe/oracle/Translator.h"
#include "oracle/Ast.h"

namespace korva::dbe::oracle {

class Printer {
public:
  explicit Printer(Target target = Target::Sqlite) : target_(target) {}

  std::string QueryText(const Query& q);
  std::string ExprText(const Expr& e);

  void Query(const oracle::Query& q);
  void Expr(const oracle::Expr& e);

  std::string& Out() { return out_; }

  static std::string Ident(const std::string& name);
  static std::string StringLiteral(const std::string& s);
  // The table (or view, or index) `table` of `schema` as the target names it.
  static std::string TableName(const std::string& schema, const std::string& table, Target target);
  // A server routine ("SCHEMA.PACKAGE.NAME" or "SCHEMA.NAME") as the
  // PostgreSQL function that is its body: "SCHEMA"."PACKAGE.NAME".
  static std::string PgRoutineName(const std::string& qualified);
  // Column type of a table created on the target.
  static std::string ColumnType(const std::string& oracleType, const std::string& typeText, Target target);

private:
  void Block(const QueryBlock& b, const oracle::Query& q);
  void CompoundMember(const oracle::Query& q);
  void From(const QueryBlock& b);
  void PgFrom(const std::vector<const TableRef*>& items);
  void FromItem(const TableRef& r);
  void Leaf(const TableRef& r);
  void List(const std::vector<ExprPtr>& v, std::size_t from = 0);
  void Call(const oracle::Expr& e);
  bool Pg() const { return target_ == Target::Postgres; }
  // Statements (not column defaults, which may hold no subquery) lift a
  // library call that reads no column into a one-row subquery on
  // PostgreSQL: the server then runs it once per statement (an InitPlan)
  // instead of once per row, as it does for any function it cannot fold.
  bool hoist_ = false;
  bool hoisting_ = false;

  Target target_;
  std::string out_;
};

}  // namespace korva::dbe::oracle
