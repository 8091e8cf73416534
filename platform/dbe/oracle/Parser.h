// Parser of the Oracle dialect: recursive descent over the lexer's tokens,
// building the syntax tree of Ast.h. It knows only syntax; names, types and
// Oracle's outer-join rules are checked later by the resolver and rewriter.
// Statement forms are in Parser.cpp, expressions and queries in ParserExpr.cpp.
#pragma once
#include <string_view>
#include <vector>

#include "oracle/Ast.h"
#include "oracle/Lexer.h"

namespace korva::dbe::oracle {

// Parses one statement (a trailing ";" is accepted).
StatementPtr ParseStatement(std::string_view sql);

class Parser {
public:
  Parser(std::string_view sql, std::vector<Token> tokens) : sql_(sql), t_(std::move(tokens)) {}

  StatementPtr Statement();

  // Queries and expressions (ParserExpr.cpp).
  QueryPtr QueryExpr();
  ExprPtr Expression();

private:
  // Token access.
  const Token& Peek(int ahead = 0) const;
  const Token& Take();
  bool IsWord(std::string_view upper, int ahead = 0) const;
  bool IsKind(Tok k, int ahead = 0) const { return Peek(ahead).kind == k; }
  bool AcceptWord(std::string_view upper);
  bool Accept(Tok k);
  void ExpectWord(std::string_view upper);
  void Expect(Tok k);
  [[noreturn]] void Unexpected() const;
  // An identifier (unquoted word that is not reserved, or quoted), folded.
  bool IsIdentifier(int ahead = 0) const;
  std::string Identifier(SrcPos* pos = nullptr);
  // Dotted object name: [schema.]name.
  TableRefPtr ObjectName();
  std::string TextBetween(std::size_t fromTok, std::size_t toTok) const;

  // Statements (Parser.cpp).
  StatementPtr Insert();
  StatementPtr Update();
  StatementPtr Delete();
  StatementPtr Create();
  StatementPtr CreateTable(StatementPtr st);
  StatementPtr Drop();
  StatementPtr AlterSession();
  StatementPtr SetRole();
  StatementPtr Block();
  StatementPtr BlockStep();
  void OptionalAlias(TableRef& ref);
  void ColumnType(ColumnDef& c);

  // Queries (ParserExpr.cpp).
  QueryPtr QueryTerm();
  std::unique_ptr<QueryBlock> SelectBlock();
  void OrderBy(std::vector<OrderItem>& out);
  TableRefPtr FromItem();
  TableRefPtr FromPrimary();
  ExprPtr Or();
  ExprPtr And();
  ExprPtr Not();
  ExprPtr Predicate();
  ExprPtr Additive();
  ExprPtr Multiplicative();
  ExprPtr Unary();
  ExprPtr Primary();
  ExprPtr NameOrCall();
  ExprPtr CaseExpr();
  ExprPtr SpecialCall(const std::string& fname, SrcPos pos);
  void Finish(Expr& e) const;

  // Counts open parentheses and subqueries while they are parsed.
  struct Nest {
    Nest(Parser& p, const SrcPos& pos);
    ~Nest();
    Parser& p_;
  };

  std::string_view sql_;
  std::vector<Token> t_;
  std::size_t p_ = 0;
  int nesting_ = 0;
};

bool IsReservedWord(std::string_view upper);

}  // namespace korva::dbe::oracle
