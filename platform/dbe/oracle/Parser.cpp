// Parser, first half: token helpers and the statement forms (SELECT, DML,
// CREATE/DROP, ALTER SESSION, SET ROLE, anonymous blocks, COMMIT/ROLLBACK).
#include "oracle/Parser.h"
#include "oracle/Errors.h"

#include <algorithm>
#include <array>

namespace korva::dbe::oracle {

namespace {

// Words that can never be an alias or a column name without quotes.
constexpr std::array<std::string_view, 52> kReserved{
    "ALL",     "ALTER",  "AND",    "ANY",     "AS",      "ASC",      "BETWEEN",   "BY",
    "CHECK",   "CONNECT", "CREATE", "DEFAULT", "DELETE",  "DESC",     "DISTINCT",  "DROP",
    "ELSE",    "EXISTS", "FOR",    "FROM",    "GROUP",   "HAVING",   "IN",        "INSERT",
    "INTERSECT", "INTO", "IS",     "LIKE",    "MINUS",   "NOT",      "NULL",      "OF",
    "ON",      "OR",     "ORDER",  "PRIOR",   "SELECT",  "SET",      "START",     "TABLE",
    "THEN",    "UNION",  "UNIQUE", "UPDATE",  "VALUES",  "WHERE",    "WITH",      "JOIN",
    "LEFT",    "RIGHT",  "FULL",   "INNER"};

}  // namespace

// Expects a word already folded to upper case; "select" would not be found. IsIdentifier, and
// through it OptionalAlias, relies on this list to stop before clause words such as WHERE, ON or
// LEFT, so a keyword missing here would be swallowed as an alias. ROWID counts as reserved too,
// yet NameOrCall lets it through as a column.
bool IsReservedWord(std::string_view upper) {
  if (upper == "WHEN" || upper == "END" || upper == "CASE" || upper == "CROSS" || upper == "NATURAL" ||
      upper == "USING" || upper == "OUTER" || upper == "NULLS" || upper == "ESCAPE" || upper == "SOME" ||
      upper == "ROWID")
    return true;
  return std::find(kReserved.begin(), kReserved.end(), upper) != kReserved.end();
}

StatementPtr ParseStatement(std::string_view sql) {
  // The parser works on the finished token list. References handed out by Peek and Take stay valid
  // while the parser lives, because the list is not changed after construction.
  Parser p(sql, Tokenize(sql));
  return p.Statement();
}

// Looking past the end yields the last token, so callers may look ahead without a bounds check:
// with 5 tokens and p_ at 4, Peek(2) still returns token 4. The list must hold at least one token,
// or size() - 1 would wrap.
const Token& Parser::Peek(int ahead) const {
  const std::size_t k = std::min(p_ + static_cast<std::size_t>(ahead), t_.size() - 1);
  return t_[k];
}

// Returns the current token and steps on, but stays put on the last one. Repeated calls at the end
// keep returning that token, so a loop has to stop on a token test, not on the input running out.
const Token& Parser::Take() {
  const Token& t = t_[p_];
  if (p_ + 1 < t_.size()) ++p_;
  return t;
}

// Compares without regard to ASCII case, and the argument must be given in upper case. A quoted
// identifier does not match because its kind is not Word, so "SELECT" in double quotes stays
// usable as a name.
bool Parser::IsWord(std::string_view upper, int ahead) const {
  const Token& t = Peek(ahead);
  if (t.kind != Tok::Word || t.text.size() != upper.size()) return false;
  for (std::size_t i = 0; i < upper.size(); ++i) {
    char c = t.text[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != upper[i]) return false;
  }
  return true;
}

bool Parser::AcceptWord(std::string_view upper) {
  if (!IsWord(upper)) return false;
  Take();
  return true;
}

bool Parser::Accept(Tok k) {
  if (!IsKind(k)) return false;
  Take();
  return true;
}

// The error depends on the word that was wanted. The five words with their own error are tested
// before the end of input, so a bare INSERT reports the missing INTO, while a missing BY at the
// end gives the general end-of-statement error.
void Parser::ExpectWord(std::string_view upper) {
  if (AcceptWord(upper)) return;
  if (upper == "FROM") Fail(ora::k00923, Peek().pos);
  if (upper == "SELECT") Fail(ora::k00928, Peek().pos);
  if (upper == "VALUES") Fail(ora::k00926, Peek().pos);
  if (upper == "INTO") Fail(ora::k00925, Peek().pos);
  if (upper == "SET") Fail(ora::k00971, Peek().pos);
  if (IsKind(Tok::End)) Fail(ora::k00921, Peek().pos);
  Fail(ora::k00905, Peek().pos);
}

void Parser::Expect(Tok k) {
  if (Accept(k)) return;
  // Fail does not return, which is why the cases need no break.
  switch (k) {
    case Tok::RParen: Fail(ora::k00907, Peek().pos);
    case Tok::LParen: Fail(ora::k00906, Peek().pos);
    case Tok::Comma: Fail(ora::k00917, Peek().pos);
    case Tok::Eq: Fail(ora::k00920, Peek().pos);
    default: Unexpected();
  }
}

// Separates input that stops too early from input that goes on with a token that does not fit.
void Parser::Unexpected() const {
  if (Peek().kind == Tok::End) Fail(ora::k00921, Peek().pos);
  Fail(ora::k00933, Peek().pos);
}

// Quoted names pass whatever they spell; an unquoted word passes if it is not reserved. Nothing is
// consumed, so this can be used to choose a branch before calling Identifier.
bool Parser::IsIdentifier(int ahead) const {
  const Token& t = Peek(ahead);
  if (t.kind == Tok::QuotedId) return true;
  return t.kind == Tok::Word && !IsReservedWord(FoldWord(t.text));
}

// Unquoted names come back in upper case and quoted ones exactly as written: emp gives EMP, "emp"
// gives emp. The position is stored before the token is taken, so error messages can point at the
// name itself.
std::string Parser::Identifier(SrcPos* pos) {
  const Token& t = Peek();
  if (pos) *pos = t.pos;
  if (t.kind == Tok::QuotedId) return Take().text;
  if (t.kind == Tok::Word && !IsReservedWord(FoldWord(t.text))) return FoldWord(Take().text);
  if (t.kind == Tok::End) Fail(ora::k00921, t.pos);
  Fail(ora::k00903, t.pos);
}

TableRefPtr Parser::ObjectName() {
  auto r = std::make_unique<TableRef>();
  r->pos = Peek().pos;
  if (!IsIdentifier()) {
    if (IsKind(Tok::End)) Fail(ora::k00903, Peek().pos);
    Fail(ora::k00903, Peek().pos);
  }
  // The first part is read before it is known whether it is a schema or the object. A following
  // dot decides: hr.emp gives schema HR and name EMP, plain emp leaves the schema empty. After the
  // dot a reserved word is accepted as well.
  std::string first = Identifier();
  if (IsKind(Tok::Dot)) {
    Take();
    if (!IsKind(Tok::Word) && !IsKind(Tok::QuotedId)) Fail(ora::k00903, Peek().pos);
    r->schema = std::move(first);
    r->name = IsKind(Tok::QuotedId) ? Take().text : FoldWord(Take().text);
  } else {
    r->name = std::move(first);
  }
  // A second dot would mean a third name part, for which TableRef gets no value here, so it is
  // refused instead of being left for a confusing error later.
  if (IsKind(Tok::Dot)) Unsupported("remote or nested object name", Peek().pos);
  if (IsKind(Tok::Word) && Peek().text.size() > 0 && Peek().text[0] == '@') Unsupported("database link", Peek().pos);
  return r;
}

// Oracle's heading for an unnamed select item: the item's text without
// blanks, upper case outside quoted identifiers.
std::string Parser::TextBetween(std::size_t fromTok, std::size_t toTok) const {
  // Works on tokens from fromTok up to but excluding toTok, so the spacing of the source is lost:
  // sum( x ) + 1 becomes SUM(X)+1. Token text lacks the quotes of strings and quoted names and the
  // colon of binds, so these are put back.
  std::string s;
  for (std::size_t i = fromTok; i < toTok && i < t_.size(); ++i) {
    const Token& t = t_[i];
    switch (t.kind) {
      case Tok::Word: s += FoldWord(t.text); break;
      case Tok::QuotedId: s += "\"" + t.text + "\""; break;
      case Tok::String: {
        std::string v;
        // Quotes inside the literal are doubled again, since the token holds the unescaped value:
        // it's is written as 'IT''S', upper-cased like the words around it.
        for (char c : t.text) {
          v += c == '\'' ? std::string("''") : std::string(1, c);
        }
        s += "'" + FoldWord(v) + "'";
        break;
      }
      case Tok::Bind: s += ":" + (t.text[0] == '"' ? t.text.substr(1) : FoldWord(t.text)); break;
      default: s += t.text; break;
    }
  }
  return s;
}

// ---- statements ----------------------------------------------------------

StatementPtr Parser::Statement() {
  // Picks the form by the first word without consuming it, because the method called for it takes
  // that word itself and uses its position as the statement's position. The reference t keeps
  // pointing at the first token even after the parser has moved on.
  StatementPtr st;
  const Token& t = Peek();
  if (t.kind == Tok::End) Fail(ora::k00900, t.pos);
  if (IsWord("SELECT") || IsWord("WITH") || IsKind(Tok::LParen)) {
    st = std::make_unique<oracle::Statement>();
    st->kind = StatementKind::Select;
    st->pos = t.pos;
    st->query = QueryExpr();
  } else if (IsWord("INSERT")) {
    st = Insert();
  } else if (IsWord("UPDATE")) {
    st = Update();
  } else if (IsWord("DELETE")) {
    st = Delete();
  } else if (IsWord("CREATE")) {
    st = Create();
  } else if (IsWord("DROP")) {
    st = Drop();
  } else if (IsWord("ALTER")) {
    st = AlterSession();
  } else if (IsWord("SET")) {
    st = SetRole();
  } else if (IsWord("BEGIN") || IsWord("DECLARE")) {
    st = Block();
    // A block has already consumed its own closing semicolon in Block, so it leaves here early.
    // What may still follow is the single "/" that ends a block in scripts.
    Accept(Tok::Slash);
    if (!IsKind(Tok::End)) Unexpected();
    return st;
  } else if (IsWord("COMMIT") || IsWord("ROLLBACK")) {
    st = std::make_unique<oracle::Statement>();
    st->pos = t.pos;
    // The kind must be read before Take, while the current token is still COMMIT or ROLLBACK.
    st->kind = IsWord("COMMIT") ? StatementKind::Commit : StatementKind::Rollback;
    Take();
    AcceptWord("WORK");
    if (IsWord("TO")) Unsupported("ROLLBACK TO SAVEPOINT", Peek().pos);
  } else if (IsWord("MERGE") || IsWord("TRUNCATE") || IsWord("GRANT") || IsWord("REVOKE") ||
             IsWord("EXPLAIN") || IsWord("LOCK") || IsWord("SAVEPOINT") || IsWord("COMMENT") ||
             IsWord("RENAME") || IsWord("CALL")) {
    // These are real Oracle statements, so they are reported as unsupported by name rather than as
    // invalid SQL.
    Unsupported(FoldWord(t.text) + " statement", t.pos);
  } else {
    Fail(ora::k00900, t.pos);
  }
  // One trailing semicolon is optional. Whatever comes after it is an error, so a second statement
  // in the same text is refused.
  Accept(Tok::Semicolon);
  if (!IsKind(Tok::End)) Unexpected();
  return st;
}

// Fills target and optional column names, then either values or query, depending on the source of
// the rows. Without a column list, columnNames stays empty.
StatementPtr Parser::Insert() {
  auto st = std::make_unique<oracle::Statement>();
  st->kind = StatementKind::Insert;
  st->pos = Take().pos;
  if (IsWord("ALL") || IsWord("FIRST")) Unsupported("multi-table INSERT", Peek().pos);
  ExpectWord("INTO");
  st->target = ObjectName();
  if (IsIdentifier() && !IsWord("VALUES")) OptionalAlias(*st->target);
  // A "(" here may open a column list or a parenthesized query. The token behind it decides: (a,
  // b) is a list, while (SELECT ...) is left untouched for QueryExpr below.
  if (IsKind(Tok::LParen) && !IsWord("SELECT", 1) && !IsWord("WITH", 1)) {
    Take();
    for (;;) {
      SrcPos pos;
      std::string name = Identifier(&pos);
      if (IsKind(Tok::Dot)) {  // alias.column
        Take();
        name = IsKind(Tok::QuotedId) ? Take().text : FoldWord(Take().text);
      }
      st->columnNames.push_back(std::move(name));
      // columnNames and columnPos run in parallel, one position per name. For alias.column the
      // qualifier is dropped and the position stays on the qualifier, where the item starts.
      st->columnPos.push_back(pos);
      if (!Accept(Tok::Comma)) break;
    }
    Expect(Tok::RParen);
  }
  if (AcceptWord("VALUES")) {
    Expect(Tok::LParen);
    for (;;) {
      st->values.push_back(Expression());
      if (!Accept(Tok::Comma)) break;
    }
    Expect(Tok::RParen);
  } else if (IsWord("SELECT") || IsWord("WITH") || IsKind(Tok::LParen)) {
    st->query = QueryExpr();
  } else {
    Fail(ora::k00926, Peek().pos);
  }
  if (IsWord("RETURNING") || IsWord("RETURN")) Unsupported("RETURNING clause", Peek().pos);
  return st;
}

// Each assignment keeps its column, the column's position and the value expression, in source
// order. When there is no WHERE, where stays null.
StatementPtr Parser::Update() {
  auto st = std::make_unique<oracle::Statement>();
  st->kind = StatementKind::Update;
  st->pos = Take().pos;
  st->target = ObjectName();
  if (!IsWord("SET")) OptionalAlias(*st->target);
  ExpectWord("SET");
  for (;;) {
    if (IsKind(Tok::LParen)) Unsupported("multi-column SET", Peek().pos);
    Assignment a;
    // Of a qualified column such as e.sal the last part is kept: the first name read is
    // overwritten with SAL, while a.pos still points at e.
    a.column = Identifier(&a.pos);
    if (IsKind(Tok::Dot)) {
      Take();
      a.column = IsKind(Tok::QuotedId) ? Take().text : FoldWord(Take().text);
    }
    Expect(Tok::Eq);
    a.value = Expression();
    st->sets.push_back(std::move(a));
    if (!Accept(Tok::Comma)) break;
  }
  if (AcceptWord("WHERE")) {
    // Checked on two words, because CURRENT alone is not reserved and may be a column name in an
    // ordinary condition.
    if (IsWord("CURRENT") && IsWord("OF", 1)) Unsupported("WHERE CURRENT OF", Peek().pos);
    st->where = Expression();
  }
  if (IsWord("RETURNING") || IsWord("RETURN")) Unsupported("RETURNING clause", Peek().pos);
  return st;
}

StatementPtr Parser::Delete() {
  auto st = std::make_unique<oracle::Statement>();
  st->kind = StatementKind::Delete;
  st->pos = Take().pos;
  // FROM is optional in Oracle, so DELETE emp and DELETE FROM emp give the same tree.
  AcceptWord("FROM");
  st->target = ObjectName();
  if (!IsWord("WHERE")) OptionalAlias(*st->target);
  if (AcceptWord("WHERE")) {
    if (IsWord("CURRENT") && IsWord("OF", 1)) Unsupported("WHERE CURRENT OF", Peek().pos);
    st->where = Expression();
  }
  if (IsWord("RETURNING") || IsWord("RETURN")) Unsupported("RETURNING clause", Peek().pos);
  return st;
}

// Reads the modifiers first and the object kind after them, as the modifiers are stored on a
// statement whose kind is not known yet. Views and indexes are finished here; tables go on to
// CreateTable with the same statement object.
StatementPtr Parser::Create() {
  auto st = std::make_unique<oracle::Statement>();
  st->pos = Take().pos;
  if (AcceptWord("OR")) {
    ExpectWord("REPLACE");
    st->orReplace = true;
  }
  if (IsWord("FORCE") || IsWord("NOFORCE")) Take();
  if (AcceptWord("UNIQUE")) st->unique = true;
  if (AcceptWord("VIEW")) {
    st->kind = StatementKind::CreateView;
    st->target = ObjectName();
    if (Accept(Tok::LParen)) {
      for (;;) {
        // Identifier writes pos while the name is being pushed, so the position has to be pushed
        // in a separate step afterwards to keep both lists aligned.
        SrcPos pos;
        st->columnNames.push_back(Identifier(&pos));
        st->columnPos.push_back(pos);
        if (!Accept(Tok::Comma)) break;
      }
      Expect(Tok::RParen);
    }
    ExpectWord("AS");
    st->query = QueryExpr();
    if (IsWord("WITH")) {
      Take();
      // READ ONLY is accepted but not recorded in the statement; the other form after WITH is
      // refused.
      if (AcceptWord("READ")) ExpectWord("ONLY");
      else Unsupported("WITH CHECK OPTION", Peek().pos);
    }
    return st;
  }
  if (AcceptWord("INDEX")) {
    st->kind = StatementKind::CreateIndex;
    // An index has two object names. The index's own name goes to indexName and indexSchema, the
    // table after ON goes to target, so neither overwrites the other.
    auto idx = ObjectName();
    st->indexName = idx->name;
    ExpectWord("ON");
    st->target = ObjectName();
    if (!IsKind(Tok::LParen)) Fail(ora::k00906, Peek().pos);
    Take();
    for (;;) {
      SrcPos pos;
      if (!IsIdentifier()) Unsupported("function-based index", Peek().pos);
      st->columnNames.push_back(Identifier(&pos));
      st->columnPos.push_back(pos);
      // In UPPER(name) the word UPPER looks like a column until the "(" behind it shows up.
      // Anything but a separator, the closing parenthesis or a sort word therefore means an
      // expression.
      if (!IsKind(Tok::Comma) && !IsKind(Tok::RParen) && !IsWord("ASC") && !IsWord("DESC"))
        Unsupported("function-based index", Peek().pos);
      // Stores 1 for DESC and otherwise 0. The comma operator consumes an optional ASC on the way,
      // so (a DESC, b ASC, c) gives 1, 0, 0, parallel to columnNames.
      st->columnDesc.push_back(AcceptWord("DESC") ? 1 : (AcceptWord("ASC"), 0));
      if (!Accept(Tok::Comma)) break;
    }
    Expect(Tok::RParen);
    // Storage clauses carry no meaning for the embedded database.
    while (IsWord("TABLESPACE") || IsWord("COMPUTE") || IsWord("NOLOGGING") || IsWord("LOGGING")) {
      // Both flags are read before Take moves past the word, since the operand to expect depends
      // on it: a name after TABLESPACE, STATISTICS after COMPUTE.
      const bool tablespace = IsWord("TABLESPACE"), compute = IsWord("COMPUTE");
      Take();
      if (tablespace) Identifier();
      if (compute) ExpectWord("STATISTICS");
    }
    st->indexSchema = idx->schema;
    return st;
  }
  // VIEW and INDEX have returned by now, so UNIQUE stands before something it cannot apply to.
  if (st->unique) Fail(ora::k00901, Peek().pos);
  if (IsWord("GLOBAL") || IsWord("PRIVATE")) Unsupported("temporary table", Peek().pos);
  if (AcceptWord("TABLE")) return CreateTable(std::move(st));
  if (IsWord("FUNCTION") || IsWord("PROCEDURE") || IsWord("PACKAGE") || IsWord("TRIGGER") ||
      IsWord("SEQUENCE") || IsWord("SYNONYM") || IsWord("TYPE") || IsWord("USER") || IsWord("ROLE"))
    Unsupported("CREATE " + FoldWord(Peek().text), Peek().pos);
  Fail(ora::k00901, Peek().pos);
}

// Reads a type name with its arguments and reduces Oracle's many spellings to a few names in
// oracleType, with a display form in typeText. SpecialCall uses it for CAST as well, so a change
// here affects both column definitions and casts.
void Parser::ColumnType(ColumnDef& c) {
  if (!IsKind(Tok::Word)) Fail(ora::k00902, Peek().pos);
  // Kept for errors found after the arguments have been read, such as a bad length, so that they
  // point at the type name.
  const SrcPos pos = Peek().pos;
  std::string t = FoldWord(Take().text);
  // Reads one numeric argument. Where a star is allowed it yields -1, which the NUMBER branch
  // turns back into "*" in typeText.
  auto sizeArg = [&](bool allowStar) {
    int n = 0;
    if (allowStar && Accept(Tok::Star)) return -1;
    if (!IsKind(Tok::Number)) Fail(ora::k00910, Peek().pos);
    n = std::atoi(Take().text.c_str());
    return n;
  };
  if (t == "NUMBER" || t == "NUMERIC" || t == "DECIMAL" || t == "DEC") {
    c.oracleType = "NUMBER";
    if (Accept(Tok::LParen)) {
      c.precision = sizeArg(true);
      if (Accept(Tok::Comma)) {
        if (Accept(Tok::Minus)) c.scale = -sizeArg(false);
        else c.scale = sizeArg(false);
      } else {
        // NUMBER(10) means scale 0 and is shown as NUMBER(10,0); NUMBER(10,2) keeps 2, and
        // NUMBER(*,2) has precision -1. A bare NUMBER leaves precision and scale at the defaults
        // of ColumnDef.
        c.scale = 0;
      }
      Expect(Tok::RParen);
    }
    c.typeText = "NUMBER";
    if (c.precision != 0)
      c.typeText += "(" + (c.precision < 0 ? std::string("*") : std::to_string(c.precision)) +
                    (c.scale >= 0 ? "," + std::to_string(c.scale) : std::string()) + ")";
  } else if (t == "INTEGER" || t == "INT" || t == "SMALLINT") {
    c.oracleType = "NUMBER";
    c.precision = 38;
    c.scale = 0;
    c.typeText = "INTEGER";
  } else if (t == "FLOAT" || t == "REAL" || t == "BINARY_DOUBLE" || t == "BINARY_FLOAT") {
    c.oracleType = "NUMBER";
    if (t == "FLOAT" && Accept(Tok::LParen)) {
      // The binary precision of FLOAT(n) must be read to get past it, but its value is dropped.
      sizeArg(false);
      Expect(Tok::RParen);
    }
    c.typeText = "FLOAT";
  } else if (t == "DOUBLE") {
    ExpectWord("PRECISION");
    c.oracleType = "NUMBER";
    c.typeText = "FLOAT";
  } else if (t == "VARCHAR2" || t == "VARCHAR" || t == "NVARCHAR2" || t == "CHAR" || t == "NCHAR" ||
             t == "CHARACTER") {
    const bool fixed = t == "CHAR" || t == "NCHAR" || t == "CHARACTER";
    if (t == "CHARACTER" && AcceptWord("VARYING")) {}
    c.oracleType = fixed ? "CHAR" : "VARCHAR2";
    // CHAR without a length is CHAR(1). For VARCHAR2 the length is mandatory, so this default does
    // not survive: a missing "(" fails below.
    c.size = 1;
    if (Accept(Tok::LParen)) {
      c.size = sizeArg(false);
      // The length unit is consumed and not kept, so VARCHAR2(10 BYTE) and VARCHAR2(10 CHAR) give
      // the same column.
      if (!AcceptWord("BYTE")) AcceptWord("CHAR");
      Expect(Tok::RParen);
    } else if (!fixed) {
      Fail(ora::k00906, Peek().pos);
    }
    if (c.size <= 0 || c.size > 32767) Fail(ora::k00910, pos);
    c.typeText = c.oracleType + "(" + std::to_string(c.size) + ")";
  } else if (t == "DATE") {
    c.oracleType = "DATE";
    c.typeText = "DATE";
  } else if (t == "TIMESTAMP") {
    // TIMESTAMP is treated as DATE, so the number of fractional digits is read and then ignored.
    if (Accept(Tok::LParen)) {
      sizeArg(false);
      Expect(Tok::RParen);
    }
    if (IsWord("WITH")) Unsupported("TIMESTAMP WITH TIME ZONE", Peek().pos);
    c.oracleType = "DATE";
    c.typeText = "DATE";
  } else if (t == "CLOB" || t == "NCLOB" || t == "LONG") {
    // Has to be tested before LONG is mapped to CLOB, because LONG RAW holds binary data, not
    // text.
    if (t == "LONG" && IsWord("RAW")) Unsupported("LONG RAW", Peek().pos);
    c.oracleType = "CLOB";
    c.typeText = "CLOB";
  } else if (t == "BLOB" || t == "RAW") {
    if (t == "RAW") {
      Expect(Tok::LParen);
      c.size = sizeArg(false);
      Expect(Tok::RParen);
    }
    c.oracleType = "BLOB";
    c.typeText = "BLOB";
  } else {
    Unsupported("data type " + t, pos);
  }
}

// Continues a statement begun by Create, after the word TABLE. Primary and unique keys over column
// lists become SQL text in tableConstraints; constraints written on a column become flags in its
// ColumnDef.
StatementPtr Parser::CreateTable(StatementPtr st) {
  st->kind = StatementKind::CreateTable;
  st->target = ObjectName();
  if (IsWord("AS")) Unsupported("CREATE TABLE ... AS SELECT", Peek().pos);
  Expect(Tok::LParen);
  // Reads (a, b) and returns the text ("A", "B"). The names are quoted so that their folded
  // spelling is kept. A length above 1 means a name already follows the opening parenthesis, so a
  // comma is due.
  auto columnList = [&]() {
    std::string s = "(";
    Expect(Tok::LParen);
    for (;;) {
      const std::string n = Identifier();
      if (s.size() > 1) s += ", ";
      s += "\"" + n + "\"";
      if (!Accept(Tok::Comma)) break;
    }
    Expect(Tok::RParen);
    return s + ")";
  };
  // Foreign keys are read and dropped: the embedded database does not
  // enforce them (it runs without its foreign-key pragma).
  auto references = [&]() {
    ExpectWord("REFERENCES");
    ObjectName();
    if (IsKind(Tok::LParen)) columnList();
    if (AcceptWord("ON")) {
      ExpectWord("DELETE");
      if (!AcceptWord("CASCADE")) {
        ExpectWord("SET");
        ExpectWord("NULL");
      }
    }
  };
  for (;;) {
    // These words mark a table constraint; any other start is read as a column definition. Both
    // kinds may be mixed in one list.
    if (IsWord("CONSTRAINT") || IsWord("PRIMARY") || IsWord("UNIQUE") || IsWord("FOREIGN") || IsWord("CHECK")) {
      std::string text;
      if (AcceptWord("CONSTRAINT")) Identifier();
      const SrcPos pos = Peek().pos;
      if (AcceptWord("PRIMARY")) {
        ExpectWord("KEY");
        text = "PRIMARY KEY " + columnList();
      } else if (AcceptWord("UNIQUE")) {
        text = "UNIQUE " + columnList();
      } else if (AcceptWord("FOREIGN")) {
        ExpectWord("KEY");
        // Called to consume the list; the returned text is not needed. As text stays empty for a
        // foreign key, nothing is added to tableConstraints below.
        columnList();
        references();
      } else {
        Unsupported("CHECK constraint", pos);
      }
      if (!text.empty()) st->tableConstraints.push_back(std::move(text));
    } else {
      ColumnDef c;
      c.name = Identifier(&c.pos);
      ColumnType(c);
      // Column options may come in any order, so the loop runs until a word that is none of them,
      // normally the comma or closing parenthesis.
      for (;;) {
        if (AcceptWord("CONSTRAINT")) Identifier();
        if (AcceptWord("DEFAULT")) {
          // Expression leaves the NOT of DEFAULT 0 NOT NULL alone: Predicate takes a NOT after an
          // operand only before IN, LIKE or BETWEEN. The next turn of this loop then reads NOT
          // NULL.
          c.defaultValue = Expression();
        } else if (AcceptWord("NOT")) {
          ExpectWord("NULL");
          c.notNull = true;
        } else if (AcceptWord("NULL")) {
        } else if (AcceptWord("PRIMARY")) {
          ExpectWord("KEY");
          c.primaryKey = true;
          // A primary key column rejects nulls in Oracle, so the flag is set even if NOT NULL is
          // not written.
          c.notNull = true;
        } else if (AcceptWord("UNIQUE")) {
          c.unique = true;
        } else if (IsWord("REFERENCES")) {
          references();
        } else if (IsWord("CHECK")) {
          Unsupported("CHECK constraint", Peek().pos);
        } else {
          break;
        }
      }
      st->columns.push_back(std::move(c));
    }
    if (!Accept(Tok::Comma)) break;
  }
  Expect(Tok::RParen);
  while (IsWord("TABLESPACE") || IsWord("NOLOGGING") || IsWord("LOGGING") || IsWord("NOCOMPRESS")) {
    const bool tablespace = IsWord("TABLESPACE");
    Take();
    if (tablespace) Identifier();
  }
  return st;
}

StatementPtr Parser::Drop() {
  auto st = std::make_unique<oracle::Statement>();
  st->pos = Take().pos;
  if (AcceptWord("TABLE")) {
    st->kind = StatementKind::DropTable;
    st->target = ObjectName();
    // CASCADE CONSTRAINTS and PURGE are accepted for compatibility with Oracle scripts but leave
    // no trace in the statement.
    if (AcceptWord("CASCADE")) ExpectWord("CONSTRAINTS");
    AcceptWord("PURGE");
  } else if (AcceptWord("VIEW")) {
    st->kind = StatementKind::DropView;
    st->target = ObjectName();
  } else if (AcceptWord("INDEX")) {
    st->kind = StatementKind::DropIndex;
    // As in Create, the index name goes to indexSchema and indexName. Here target stays unset,
    // because DROP INDEX does not name a table.
    auto idx = ObjectName();
    st->indexSchema = idx->schema;
    st->indexName = idx->name;
  } else {
    Unsupported("DROP " + (IsKind(Tok::Word) ? FoldWord(Peek().text) : std::string()), Peek().pos);
  }
  return st;
}

StatementPtr Parser::AlterSession() {
  auto st = std::make_unique<oracle::Statement>();
  st->pos = Take().pos;
  if (!AcceptWord("SESSION")) Unsupported("ALTER " + FoldWord(Peek().text), Peek().pos);
  st->kind = StatementKind::AlterSession;
  ExpectWord("SET");
  if (!IsKind(Tok::Word)) Fail(ora::k02248, Peek().pos);
  st->settingName = FoldWord(Take().text);
  Expect(Tok::Eq);
  // Strings, numbers and quoted names are stored as their token text, while a plain word is
  // folded: = american becomes AMERICAN. The token is held by reference, so v.pos is still right
  // in the error branch.
  const Token& v = Peek();
  if (v.kind == Tok::String || v.kind == Tok::Number) st->settingValue = Take().text;
  else if (v.kind == Tok::Word) st->settingValue = FoldWord(Take().text);
  else if (v.kind == Tok::QuotedId) st->settingValue = Take().text;
  else Fail(ora::k00922, v.pos);
  // ALTER SESSION separates its settings by blanks, so a further word here is the name of a second
  // one.
  if (IsKind(Tok::Word)) Unsupported("several settings in one ALTER SESSION", Peek().pos);
  return st;
}

StatementPtr Parser::SetRole() {
  auto st = std::make_unique<oracle::Statement>();
  st->pos = Take().pos;
  if (!AcceptWord("ROLE")) {
    if (IsWord("TRANSACTION")) Unsupported("SET TRANSACTION", Peek().pos);
    Fail(ora::k00922, Peek().pos);
  }
  st->kind = StatementKind::SetRole;
  if (!IsKind(Tok::Word) && !IsKind(Tok::QuotedId)) Fail(ora::k01919, Peek().pos);
  // The role name is not checked against the reserved words, so NONE and ALL arrive in settingName
  // like any role.
  st->settingName = IsKind(Tok::QuotedId) ? Take().text : FoldWord(Take().text);
  if (AcceptWord("IDENTIFIED")) {
    ExpectWord("BY");
    const Token& pw = Peek();
    // An unquoted password is folded to upper case like a name; it has to be quoted to keep its
    // case. It is stored in settingValue, which stays empty without IDENTIFIED BY.
    if (pw.kind == Tok::Word || pw.kind == Tok::Number) st->settingValue = FoldWord(Take().text);
    else if (pw.kind == Tok::QuotedId) st->settingValue = Take().text;
    else Fail(ora::k00988, pw.pos);
  }
  if (IsKind(Tok::Comma) || IsWord("EXCEPT")) Unsupported("several roles in one SET ROLE", Peek().pos);
  return st;
}

// Reads from BEGIN through the semicolon after END and collects the statements in steps. A block
// made of NULL; alone ends up with no steps.
StatementPtr Parser::Block() {
  if (IsWord("DECLARE")) Unsupported("DECLARE section", Peek().pos);
  auto st = std::make_unique<oracle::Statement>();
  st->kind = StatementKind::Block;
  st->pos = Take().pos;  // BEGIN
  while (!IsWord("END") && !IsWord("EXCEPTION")) {
    if (IsKind(Tok::End)) Fail(ora::kPls00103EndOfFile, Peek().pos);
    StatementPtr step = BlockStep();
    // BlockStep has consumed NULL; by now, so going round again makes progress.
    if (!step) continue;
    if (step->kind == StatementKind::Block) {
      // Inner blocks are dissolved into the outer one. The inner Block call did the same with its
      // own children, so moving one level is enough and no step is itself a block.
      for (auto& s : step->steps) st->steps.push_back(std::move(s));
    } else {
      st->steps.push_back(std::move(step));
    }
  }
  if (IsWord("EXCEPTION")) Unsupported("EXCEPTION section", Peek().pos);
  if (st->steps.empty() && !IsWord("END")) Unexpected();
  ExpectWord("END");
  if (IsKind(Tok::Word)) Take();  // END label
  if (!Accept(Tok::Semicolon)) Fail(ora::kPls00103EndOfFileNoSemicolon, Peek().pos);
  return st;
}

// One statement of a block, up to and including its ";". Returns null for NULL;.
StatementPtr Parser::BlockStep() {
  const Token& t = Peek();
  StatementPtr st;
  // The semicolon is part of the test, so that NULL in any other place falls through to the error
  // at the end.
  if (IsWord("NULL") && IsKind(Tok::Semicolon, 1)) {
    Take(), Take();
    return nullptr;
  }
  // Returns directly because Block consumes its own semicolon; the check at the bottom would
  // otherwise ask for a second one.
  if (IsWord("BEGIN")) return Block();
  if (IsWord("INSERT")) st = Insert();
  else if (IsWord("UPDATE")) st = Update();
  else if (IsWord("DELETE")) st = Delete();
  else if (IsWord("COMMIT") || IsWord("ROLLBACK")) {
    st = std::make_unique<oracle::Statement>();
    st->pos = t.pos;
    st->kind = IsWord("COMMIT") ? StatementKind::Commit : StatementKind::Rollback;
    Take();
    AcceptWord("WORK");
  } else if (IsWord("SELECT")) {
    Unsupported("SELECT INTO", t.pos);
  } else if ((t.kind == Tok::Word && !IsReservedWord(FoldWord(t.text))) || t.kind == Tok::QuotedId) {
    st = std::make_unique<oracle::Statement>();
    st->kind = StatementKind::Select;
    st->procedureCall = true;
    st->pos = t.pos;
    // A procedure call is read with the expression parser, so arguments may be any expression. A
    // call without parentheses comes back as a Column and is turned into a Call: pkg.run; gets the
    // text RUN and an empty argument list.
    ExprPtr call = Primary();
    if (call->kind == ExprKind::Column) {
      call->kind = ExprKind::Call;
      call->text = call->names.back();
    }
    // Catches names that are no calls, such as a pseudo column like SYSDATE or a name followed by
    // (+), which keeps outerJoin set through the conversion above.
    if (call->kind != ExprKind::Call || call->outerJoin)
      Fail(ora::kPls00103Unexpected, IsKind(Tok::Assign) ? Peek().pos : t.pos);
    st->call = std::move(call);
  } else {
    Fail(ora::kPls00103Symbol, {t.text}, t.pos);
  }
  if (!Accept(Tok::Semicolon)) {
    if (IsKind(Tok::Assign)) Unsupported("assignment", Peek().pos);
    Fail(ora::kPls00103UnexpectedNoSemicolon, Peek().pos);
  }
  return st;
}

}  // namespace korva::dbe::oracle
