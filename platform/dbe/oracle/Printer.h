// Printer of the Oracle dialect: writes the rewritten tree as SQLite text.
// Every compound expression is parenthesised, every result column is
// aliased with its own name and every column reference is qualified with
// the alias of its FROM item, so SQLite never has to guess.
#pragma once
#include <string>

#include "oracle/Ast.h"

namespace korva::dbe::oracle {

class Printer {
public:
  std::string QueryText(const Query& q);
  std::string ExprText(const Expr& e);

  void Query(const oracle::Query& q);
  void Expr(const oracle::Expr& e);

  std::string& Out() { return out_; }

  static std::string Ident(const std::string& name);
  static std::string StringLiteral(const std::string& s);

private:
  void Block(const QueryBlock& b, const oracle::Query& q);
  void CompoundMember(const oracle::Query& q);
  void From(const QueryBlock& b);
  void FromItem(const TableRef& r);
  void Leaf(const TableRef& r);
  void List(const std::vector<ExprPtr>& v, std::size_t from = 0);

  std::string out_;
};

}  // namespace korva::dbe::oracle
