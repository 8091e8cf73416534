// Parser, second half: query expressions (SELECT blocks, set operators,
// FROM lists, ORDER BY) and value expressions with Oracle's precedence:
// OR < AND < NOT < comparisons < + - || < * / < unary sign.
#include <algorithm>
#include <array>

#include "oracle/Parser.h"
#include "oracle/Errors.h"

namespace korva::dbe::oracle {

// Sets kind, position and text. Height and end offset are filled in by Finish, which has to run
// after the children have been added.
ExprPtr MakeExpr(ExprKind k, SrcPos p, std::string text) {
  auto e = std::make_unique<Expr>(k, p);
  e->text = std::move(text);
  return e;
}

namespace {

// Takes the position of the left operand, read before that operand is moved into args. The caller
// must call Finish on the result.
ExprPtr Binary(ExprKind k, std::string op, ExprPtr a, ExprPtr b) {
  auto e = MakeExpr(k, a->pos, std::move(op));
  e->args.push_back(std::move(a));
  e->args.push_back(std::move(b));
  return e;
}

}  // namespace

// Every later step walks the tree recursively; a tree deeper than any real
// statement (and deeper than SQLite accepts) is refused here.
constexpr int kMaxHeight = 400;
// Limits the recursion of the parser itself. Parentheses leave no node in the tree, so the height
// limit above would not notice a long run of them.
constexpr int kMaxNesting = 60;

// Records where the node ends in the source, taken from the last consumed token, and computes the
// height from the children. A leaf has height 1 and a chain a OR b OR c has height 3, so 400 terms
// pass and 401 are refused. Subqueries in query are not counted in the height; Nest limits those.
void Parser::Finish(Expr& e) const {
  e.endOffset = p_ > 0 ? t_[p_ - 1].end : 0;
  int h = 0;
  for (const auto& a : e.args)
    if (a) h = std::max(h, a->height);
  e.height = h + 1;
  if (e.height > kMaxHeight) Unsupported("expression nested deeper than 400 levels", e.pos);
}

// Counts one level for as long as the object lives. A scalar subquery costs two levels, one for
// its parenthesis in Primary and one in QueryExpr, so fewer than 60 of them can be nested.
Parser::Nest::Nest(Parser& p, const SrcPos& pos) : p_(p) {
  if (++p_.nesting_ > kMaxNesting) Unsupported("parentheses or subqueries nested deeper than 60 levels", pos);
}
Parser::Nest::~Nest() { --p_.nesting_; }

// ---- queries -------------------------------------------------------------

QueryPtr Parser::QueryExpr() {
  // Held until the query is complete, so queries nested anywhere inside it count on top of this
  // one.
  Nest nest(*this, Peek().pos);
  if (IsWord("WITH")) Unsupported("WITH clause", Peek().pos);
  QueryPtr q = QueryTerm();
  // Set operators share one precedence and group from the left: A UNION B MINUS C becomes (A UNION
  // B) MINUS C. Every turn wraps the query so far as the left side of a new node.
  for (;;) {
    SetOp op = SetOp::None;
    const SrcPos pos = Peek().pos;
    if (AcceptWord("UNION")) {
      op = AcceptWord("ALL") ? SetOp::UnionAll : SetOp::Union;
    } else if (AcceptWord("INTERSECT")) {
      op = SetOp::Intersect;
    } else if (AcceptWord("MINUS")) {
      op = SetOp::Minus;
    } else {
      break;
    }
    auto c = std::make_unique<Query>();
    c->pos = pos;
    c->op = op;
    c->left = std::move(q);
    c->right = QueryTerm();
    // QueryTerm does not read a trailing ORDER BY, so an operand has one only if it stood in
    // parentheses. Oracle does not allow sorting inside an operand.
    if (!c->left->orderBy.empty() || !c->right->orderBy.empty()) Fail(ora::k00907, pos);
    q = std::move(c);
  }
  // Sorts the whole result, after the last set operator. If the query is a single parenthesized
  // one that already has its own ORDER BY, a second one is an error.
  if (IsWord("ORDER")) {
    if (!q->orderBy.empty()) Fail(ora::k00933, Peek().pos);
    OrderBy(q->orderBy);
  }
  if (IsWord("FOR") && IsWord("UPDATE", 1)) Unsupported("FOR UPDATE", Peek().pos);
  return q;
}

// One operand of a set operator: a SELECT block, or a parenthesized query of any shape. The
// parentheses add no node and are remembered in a flag.
QueryPtr Parser::QueryTerm() {
  if (IsKind(Tok::LParen)) {
    Take();
    QueryPtr q = QueryExpr();
    Expect(Tok::RParen);
    q->parenthesized = true;
    return q;
  }
  if (!IsWord("SELECT")) Fail(ora::k00928, Peek().pos);
  auto q = std::make_unique<Query>();
  q->pos = Peek().pos;
  q->block = SelectBlock();
  return q;
}

// Reads from SELECT through HAVING. ORDER BY is left to QueryExpr, because it belongs to the full
// query and not to one block of a set operation.
std::unique_ptr<QueryBlock> Parser::SelectBlock() {
  ExpectWord("SELECT");
  auto b = std::make_unique<QueryBlock>();
  if (AcceptWord("DISTINCT") || AcceptWord("UNIQUE")) b->distinct = true;
  else AcceptWord("ALL");
  for (;;) {
    SelectItem item;
    item.pos = Peek().pos;
    const std::size_t startTok = p_;
    // Handles a bare star. The form t.* goes through Expression and comes back from NameOrCall as
    // a Star node with the qualifier in names.
    if (IsKind(Tok::Star)) {
      item.expr = MakeExpr(ExprKind::Star, Take().pos);
    } else {
      item.expr = Expression();
      // Taken before the alias is read, so the generated heading covers the expression alone: a+1
      // without alias is headed A+1, a+1 total is headed TOTAL.
      const std::size_t endTok = p_;
      if (AcceptWord("AS")) {
        if (!IsKind(Tok::Word) && !IsKind(Tok::QuotedId)) Fail(ora::k00923, Peek().pos);
        item.alias = IsKind(Tok::QuotedId) ? Take().text : FoldWord(Take().text);
      } else if (IsIdentifier()) {
        // Without AS the alias must pass IsIdentifier, which keeps FROM from being taken as one.
        // After AS any word is accepted.
        item.alias = Identifier();
      }
      item.heading = item.alias.empty() ? TextBetween(startTok, endTok) : item.alias;
    }
    b->items.push_back(std::move(item));
    if (!Accept(Tok::Comma)) break;
  }
  if (IsKind(Tok::End) || IsKind(Tok::RParen) || IsKind(Tok::Semicolon)) Fail(ora::k00923, Peek().pos);
  if (!AcceptWord("FROM")) Fail(ora::k00923, Peek().pos);
  for (;;) {
    b->from.push_back(FromItem());
    if (!Accept(Tok::Comma)) break;
  }
  if (AcceptWord("WHERE")) b->where = Expression();
  // START and CONNECT are reserved, so they cannot have been swallowed as a table alias before
  // this test.
  if (IsWord("START") || IsWord("CONNECT")) Unsupported("hierarchical query", Peek().pos);
  if (IsWord("GROUP")) {
    Take();
    ExpectWord("BY");
    for (;;) {
      b->groupBy.push_back(Expression());
      if (!Accept(Tok::Comma)) break;
    }
  }
  if (AcceptWord("HAVING")) b->having = Expression();
  return b;
}

void Parser::OrderBy(std::vector<OrderItem>& out) {
  ExpectWord("ORDER");
  if (IsWord("SIBLINGS")) Unsupported("ORDER SIBLINGS BY", Peek().pos);
  ExpectWord("BY");
  for (;;) {
    OrderItem o;
    o.pos = Peek().pos;
    o.expr = Expression();
    if (AcceptWord("DESC")) o.desc = true;
    else AcceptWord("ASC");
    // When NULLS is not written, o.nulls keeps its default, so later steps can tell an explicit
    // choice from a missing one.
    if (AcceptWord("NULLS")) {
      if (AcceptWord("FIRST")) o.nulls = NullsOrder::First;
      else if (AcceptWord("LAST")) o.nulls = NullsOrder::Last;
      else Fail(ora::k00905, Peek().pos);
    }
    out.push_back(std::move(o));
    if (!Accept(Tok::Comma)) break;
  }
}

// Builds joins from the left: a JOIN b ON x LEFT JOIN c ON y becomes a join of (a JOIN b) with c.
// With no join word after the first table, that table is returned as it is.
TableRefPtr Parser::FromItem() {
  TableRefPtr left = FromPrimary();
  for (;;) {
    TableRef::JoinKind kind;
    const SrcPos pos = Peek().pos;
    if (IsWord("NATURAL")) Unsupported("NATURAL JOIN", pos);
    if (AcceptWord("JOIN")) {
      kind = TableRef::JoinKind::Inner;
    } else if (IsWord("INNER") && IsWord("JOIN", 1)) {
      Take(), Take();
      kind = TableRef::JoinKind::Inner;
    } else if (IsWord("CROSS") && IsWord("JOIN", 1)) {
      Take(), Take();
      kind = TableRef::JoinKind::Cross;
    } else if (IsWord("LEFT") || IsWord("RIGHT") || IsWord("FULL")) {
      // The word is saved before OUTER and JOIN are consumed, since it decides the join kind
      // afterwards.
      const std::string w = FoldWord(Take().text);
      AcceptWord("OUTER");
      ExpectWord("JOIN");
      kind = w == "LEFT" ? TableRef::JoinKind::Left
             : w == "RIGHT" ? TableRef::JoinKind::Right : TableRef::JoinKind::Full;
    } else {
      return left;
    }
    auto j = std::make_unique<TableRef>();
    j->kind = TableRef::Kind::Join;
    j->pos = pos;
    j->join = kind;
    j->left = std::move(left);
    // Reads a single table, not another join chain; otherwise the next join would attach to the
    // right side. Parentheses give that shape when wanted: a JOIN (b JOIN c ON x) ON y.
    j->right = FromPrimary();
    if (kind != TableRef::JoinKind::Cross) {
      if (IsWord("USING")) Unsupported("JOIN ... USING", Peek().pos);
      ExpectWord("ON");
      j->on = Expression();
    }
    left = std::move(j);
  }
}

TableRefPtr Parser::FromPrimary() {
  if (IsKind(Tok::LParen)) {
    const SrcPos pos = Take().pos;
    Nest nest(*this, pos);
    // A parenthesis in FROM holds either an inline view or a grouped join. The next token decides
    // before anything is consumed, and a further "(" is taken as the start of a query.
    if (IsWord("SELECT") || IsWord("WITH") || IsKind(Tok::LParen)) {
      auto r = std::make_unique<TableRef>();
      r->kind = TableRef::Kind::Derived;
      r->pos = pos;
      r->query = QueryExpr();
      Expect(Tok::RParen);
      OptionalAlias(*r);
      return r;
    }
    TableRefPtr inner = FromItem();
    Expect(Tok::RParen);
    // A grouped join needs no node of its own, as the tree shape already expresses the grouping.
    return inner;
  }
  if (IsWord("TABLE") && IsKind(Tok::LParen, 1)) Unsupported("TABLE collection expression", Peek().pos);
  if (IsWord("LATERAL")) Unsupported("LATERAL inline view", Peek().pos);
  TableRefPtr r = ObjectName();
  // PARTITION is not reserved, so without this test it would be taken as the table's alias.
  if (IsKind(Tok::Word) && FoldWord(Peek().text) == "PARTITION") Unsupported("PARTITION clause", Peek().pos);
  // Oracle allows AS before a column alias but not before a table alias, so FROM emp AS e is
  // refused.
  if (IsWord("AS") && IsKind(Tok::Word, 1)) Fail(ora::k00933, Peek().pos);
  OptionalAlias(*r);
  return r;
}

// Leaves alias empty when the next token is a reserved word or no name. That is how WHERE, SET, ON
// and the join words remain for the caller.
void Parser::OptionalAlias(TableRef& ref) {
  if (IsIdentifier()) ref.alias = Identifier();
}

// ---- expressions ---------------------------------------------------------

ExprPtr Parser::Expression() { return Or(); }

// Collects terms in a loop, so a OR b OR c leans to the left. Finish runs for every new node, so
// an overlong chain is stopped while it is being built.
ExprPtr Parser::Or() {
  ExprPtr e = And();
  while (IsWord("OR")) {
    Take();
    e = Binary(ExprKind::Or, "OR", std::move(e), And());
    Finish(*e);
  }
  return e;
}

ExprPtr Parser::And() {
  ExprPtr e = Not();
  while (IsWord("AND")) {
    Take();
    e = Binary(ExprKind::And, "AND", std::move(e), Not());
    Finish(*e);
  }
  return e;
}

// Sits above Predicate, so NOT a = b means NOT (a = b). Repeated NOTs recurse without any
// parenthesis, hence the Nest guard.
ExprPtr Parser::Not() {
  if (IsWord("NOT")) {
    Nest nest(*this, Peek().pos);
    const SrcPos pos = Take().pos;
    auto e = MakeExpr(ExprKind::Not, pos, "NOT");
    e->args.push_back(Not());
    Finish(*e);
    return e;
  }
  return Predicate();
}

// Reads at most one condition around additive operands, and returns the bare operand if no
// condition follows. Comparisons do not chain: in a = b = c the second "=" is left over for the
// caller.
ExprPtr Parser::Predicate() {
  if (IsWord("EXISTS")) {
    const SrcPos pos = Take().pos;
    Expect(Tok::LParen);
    // EXISTS has no left operand, so args stays empty and the subquery is held in query.
    auto e = MakeExpr(ExprKind::Exists, pos);
    e->query = QueryExpr();
    Expect(Tok::RParen);
    Finish(*e);
    return e;
  }
  ExprPtr left = Additive();
  static const std::array<std::pair<Tok, const char*>, 6> cmp{{{Tok::Eq, "="}, {Tok::Ne, "<>"}, {Tok::Lt, "<"},
                                                              {Tok::Le, "<="}, {Tok::Gt, ">"}, {Tok::Ge, ">="}}};
  for (const auto& [tok, op] : cmp) {
    if (IsKind(tok)) {
      Take();
      if (IsWord("ANY") || IsWord("SOME") || IsWord("ALL")) Unsupported("ANY/SOME/ALL comparison", Peek().pos);
      ExprPtr e = Binary(ExprKind::Compare, op, std::move(left), Additive());
      Finish(*e);
      return e;
    }
  }
  bool negated = false;
  // Looks one word further before taking NOT. In a column definition such as DEFAULT 0 NOT NULL
  // the word belongs to the caller and must stay in place.
  if (IsWord("NOT") && (IsWord("IN", 1) || IsWord("LIKE", 1) || IsWord("BETWEEN", 1))) {
    Take();
    negated = true;
  }
  if (IsWord("IS")) {
    Take();
    auto e = MakeExpr(ExprKind::IsNull, left->pos);
    // IS NOT NULL puts its NOT after IS, so the flag is read here and not taken from the variable
    // above.
    e->negated = AcceptWord("NOT");
    if (!AcceptWord("NULL")) Fail(ora::k00908, Peek().pos);
    e->args.push_back(std::move(left));
    Finish(*e);
    return e;
  }
  if (IsWord("LIKE") || IsWord("LIKEC") || IsWord("LIKE2") || IsWord("LIKE4")) {
    Take();
    auto e = MakeExpr(ExprKind::Like, left->pos);
    e->negated = negated;
    e->args.push_back(std::move(left));
    e->args.push_back(Additive());
    // The escape character becomes a third argument; with two arguments no ESCAPE was given.
    if (AcceptWord("ESCAPE")) e->args.push_back(Additive());
    Finish(*e);
    return e;
  }
  if (IsWord("BETWEEN")) {
    Take();
    auto e = MakeExpr(ExprKind::Between, left->pos);
    e->negated = negated;
    e->args.push_back(std::move(left));
    // The bounds are additive expressions. A full Expression would take the AND between them as a
    // logical operator and the second bound would be lost.
    e->args.push_back(Additive());
    ExpectWord("AND");
    e->args.push_back(Additive());
    Finish(*e);
    return e;
  }
  if (IsWord("IN")) {
    Take();
    if (!IsKind(Tok::LParen)) Fail(ora::k00906, Peek().pos);
    Take();
    ExprPtr e;
    // The first token inside the parenthesis tells a subquery from a list of values. Both forms
    // keep the tested operand in args[0]; x IN (1, 2) has the args x, 1, 2, while a subquery goes
    // to query.
    if (IsWord("SELECT") || IsWord("WITH") || (IsKind(Tok::LParen) && IsWord("SELECT", 1))) {
      e = MakeExpr(ExprKind::InQuery, left->pos);
      e->query = QueryExpr();
      e->args.push_back(std::move(left));
    } else {
      e = MakeExpr(ExprKind::InList, left->pos);
      e->args.push_back(std::move(left));
      for (;;) {
        e->args.push_back(Expression());
        if (!Accept(Tok::Comma)) break;
      }
    }
    Expect(Tok::RParen);
    e->negated = negated;
    Finish(*e);
    return e;
  }
  if (negated) Unexpected();
  return left;
}

ExprPtr Parser::Additive() {
  ExprPtr e = Multiplicative();
  for (;;) {
    if (IsKind(Tok::Plus) || IsKind(Tok::Minus)) {
      const std::string op = Take().text;
      e = Binary(ExprKind::Binary, op, std::move(e), Multiplicative());
    } else if (IsKind(Tok::Concat)) {
      Take();
      ExprPtr rhs = Multiplicative();
      // Concatenations are gathered in one node: a || b || c gives a single Concat with three
      // args, so long chains do not add height. After a plus or minus the left side is wrapped as
      // the first argument of a new Concat.
      if (e->kind != ExprKind::Concat) {
        auto c = MakeExpr(ExprKind::Concat, e->pos, "||");
        c->args.push_back(std::move(e));
        e = std::move(c);
      }
      e->args.push_back(std::move(rhs));
    } else {
      return e;
    }
    Finish(*e);
  }
}

// Groups from the left, so a / b * c is (a / b) * c.
ExprPtr Parser::Multiplicative() {
  ExprPtr e = Unary();
  while (IsKind(Tok::Star) || IsKind(Tok::Slash)) {
    const std::string op = Take().text;
    e = Binary(ExprKind::Binary, op, std::move(e), Unary());
    Finish(*e);
  }
  return e;
}

// A sign is a node of its own, so -5 is a Unary over the number 5. Signs can be repeated without
// parentheses, so the recursion is guarded by Nest.
ExprPtr Parser::Unary() {
  if (IsKind(Tok::Minus) || IsKind(Tok::Plus)) {
    Nest nest(*this, Peek().pos);
    const Token& t = Take();
    auto e = MakeExpr(ExprKind::Unary, t.pos, t.text);
    e->args.push_back(Unary());
    Finish(*e);
    return e;
  }
  if (IsWord("PRIOR")) Unsupported("PRIOR", Peek().pos);
  return Primary();
}

ExprPtr Parser::Primary() {
  const Token& t = Peek();
  ExprPtr e;
  switch (t.kind) {
    case Tok::Number:
      e = MakeExpr(ExprKind::Number, t.pos, t.text);
      Take();
      break;
    case Tok::String:
      // Oracle treats the empty string as NULL, so '' becomes a Null node right here.
      e = MakeExpr(t.text.empty() ? ExprKind::Null : ExprKind::String, t.pos, t.text);
      Take();
      break;
    case Tok::Bind: {
      // A leading double quote in the token text marks a quoted bind name, whose case is kept
      // without the quote. Other names are folded, so :id and :ID are the same bind.
      std::string name = t.text[0] == '"' ? t.text.substr(1) : FoldWord(t.text);
      e = MakeExpr(ExprKind::Bind, t.pos, std::move(name));
      Take();
      if (IsWord("INDICATOR") || IsKind(Tok::Bind)) Unsupported("indicator variable", Peek().pos);
      break;
    }
    case Tok::LParen: {
      const SrcPos pos = Take().pos;
      Nest nest(*this, pos);
      // A subquery gets its own node, while parentheses around a plain expression leave none.
      if (IsWord("SELECT") || IsWord("WITH")) {
        e = MakeExpr(ExprKind::Subquery, pos);
        e->query = QueryExpr();
        Expect(Tok::RParen);
        break;
      }
      e = Expression();
      if (IsKind(Tok::Comma)) Unsupported("expression list", Peek().pos);
      Expect(Tok::RParen);
      break;
    }
    case Tok::Word:
    case Tok::QuotedId:
      e = NameOrCall();
      break;
    case Tok::End: Fail(ora::k00936, t.pos);
    default: Fail(ora::k00936, t.pos);
  }
  // Runs again for an expression in parentheses, which moves its end offset past the closing
  // parenthesis; its start position stays inside.
  Finish(*e);
  return e;
}

ExprPtr Parser::NameOrCall() {
  const Token& first = Peek();
  const SrcPos pos = first.pos;
  if (first.kind == Tok::Word) {
    const std::string w = FoldWord(first.text);
    if (w == "NULL") {
      Take();
      return MakeExpr(ExprKind::Null, pos, "NULL");
    }
    if (w == "CASE") return CaseExpr();
    if (w == "SYSDATE" || w == "SYSTIMESTAMP" || w == "USER" || w == "UID" || w == "ROWNUM" ||
        w == "CURRENT_DATE" || w == "LOCALTIMESTAMP" || w == "CURRENT_TIMESTAMP") {
      // These words are pseudo columns when they stand alone. Before a dot or "(" they are read as
      // an ordinary qualifier or function name.
      if (!IsKind(Tok::Dot, 1) && !IsKind(Tok::LParen, 1)) {
        Take();
        return MakeExpr(ExprKind::Pseudo, pos, w);
      }
    }
    if (w == "LEVEL" && !IsKind(Tok::Dot, 1)) Unsupported("LEVEL", pos);
    // DATE is not reserved and is a literal only when a string follows; otherwise it goes on as a
    // column name. The literal is expressed as a Call with the name $DATE or $TIMESTAMP.
    if ((w == "DATE" || w == "TIMESTAMP") && IsKind(Tok::String, 1)) {
      Take();
      auto e = MakeExpr(ExprKind::Call, pos, w == "DATE" ? "DATE literal" : "TIMESTAMP literal");
      e->names = {w == "DATE" ? "$DATE" : "$TIMESTAMP"};
      e->args.push_back(MakeExpr(ExprKind::String, Peek().pos, Take().text));
      return e;
    }
    if (w == "INTERVAL" && IsKind(Tok::String, 1)) Unsupported("INTERVAL literal", pos);
    // Reserved words end up here when an expression is missing, as in SELECT FROM t. ROWID is
    // exempt because it can be selected like a column.
    if (IsReservedWord(w) && w != "ROWID") Fail(ora::k00936, pos);
  }
  std::vector<std::string> names;
  names.push_back(first.kind == Tok::QuotedId ? first.text : FoldWord(first.text));
  Take();
  // Collects the parts of a dotted name in order, so hr.emp.sal gives HR, EMP, SAL. What each part
  // refers to is not decided here.
  while (IsKind(Tok::Dot)) {
    Take();
    if (IsKind(Tok::Star)) {
      Take();
      auto e = MakeExpr(ExprKind::Star, pos);
      e->names = std::move(names);
      return e;
    }
    if (!IsKind(Tok::Word) && !IsKind(Tok::QuotedId)) InvalidIdentifier("", Peek().pos);
    const Token& n = Take();
    names.push_back(n.kind == Tok::QuotedId ? n.text : FoldWord(n.text));
  }
  if (IsKind(Tok::LParen)) {
    // col(+) / col ( + )
    if (IsKind(Tok::Plus, 1) && IsKind(Tok::RParen, 2)) {
      Take(), Take(), Take();
      auto e = MakeExpr(ExprKind::Column, pos);
      e->names = std::move(names);
      e->outerJoin = true;
      return e;
    }
    // Quoted or qualified names skip the special forms and are read as normal calls.
    if (names.size() == 1 && first.kind == Tok::Word) {
      if (ExprPtr s = SpecialCall(names[0], pos)) return s;
    }
    Nest nest(*this, Take().pos);
    auto e = MakeExpr(ExprKind::Call, pos, names.back());
    e->names = std::move(names);
    // Star and argument list exclude each other: COUNT(*) sets star and leaves args empty, and f()
    // has neither.
    if (IsKind(Tok::Star)) {
      Take();
      e->star = true;
    } else if (!IsKind(Tok::RParen)) {
      if (AcceptWord("DISTINCT") || AcceptWord("UNIQUE")) e->distinct = true;
      else AcceptWord("ALL");
      for (;;) {
        if (IsKind(Tok::Word) && IsKind(Tok::Arrow, 1)) Unsupported("named argument", Peek().pos);
        e->args.push_back(Expression());
        if (!Accept(Tok::Comma)) break;
      }
    }
    Expect(Tok::RParen);
    if (IsWord("OVER")) Unsupported("analytic function", Peek().pos);
    if (IsWord("KEEP") || IsWord("WITHIN")) Unsupported("aggregate ordering clause", Peek().pos);
    return e;
  }
  auto e = MakeExpr(ExprKind::Column, pos);
  e->names = std::move(names);
  return e;
}

// Functions whose argument lists are not plain expression lists.
ExprPtr Parser::SpecialCall(const std::string& fname, SrcPos pos) {
  // Called with the "(" still unread. It must consume nothing when it returns null, since
  // NameOrCall then reads the same parenthesis as a normal call.
  Nest nest(*this, pos);
  if (fname == "CAST") {
    Take();  // (
    auto e = MakeExpr(ExprKind::Cast, pos, "CAST");
    e->args.push_back(Expression());
    ExpectWord("AS");
    ColumnDef def;
    def.pos = Peek().pos;
    ColumnType(def);
    // ColumnType has already reduced the type name, so few cases remain and the character types
    // fall through to Text. CAST(x AS VARCHAR2(10)) gives Text with size 10.
    e->castType = SqlType::Of(def.oracleType == "NUMBER" || def.oracleType == "INTEGER" ||
                                      def.oracleType == "FLOAT"
                                  ? TypeKind::Number
                              : def.oracleType == "DATE" ? TypeKind::Date
                              : def.oracleType == "CLOB" ? TypeKind::Clob
                              : def.oracleType == "BLOB" ? TypeKind::Blob
                                                         : TypeKind::Text,
                              def.size);
    Expect(Tok::RParen);
    return e;
  }
  if (fname == "TRIM") {
    Take();
    auto e = MakeExpr(ExprKind::Call, pos, "TRIM");
    // The side to trim travels as the second entry of names, with BOTH as the default.
    // TRIM(LEADING '0' FROM c) has names TRIM, LEADING and args c, '0'.
    std::string mode = "BOTH";
    if (IsWord("LEADING") || IsWord("TRAILING") || IsWord("BOTH")) mode = FoldWord(Take().text);
    ExprPtr first;
    bool sawFrom = false;
    if (AcceptWord("FROM")) {
      sawFrom = true;
    } else {
      first = Expression();
      if (AcceptWord("FROM")) sawFrom = true;
    }
    // Whether the first expression is the source or the characters to trim is known only once FROM
    // has been looked for. The source always goes first in args; TRIM(LEADING FROM c) has no
    // second argument.
    if (sawFrom) {
      ExprPtr source = Expression();
      e->args.push_back(std::move(source));
      if (first) e->args.push_back(std::move(first));
    } else {
      e->args.push_back(std::move(first));
    }
    e->names = {"TRIM", mode};
    Expect(Tok::RParen);
    return e;
  }
  if (fname == "EXTRACT") {
    Take();
    auto e = MakeExpr(ExprKind::Call, pos, "EXTRACT");
    if (!IsKind(Tok::Word)) Fail(ora::k00907, Peek().pos);
    const std::string field = FoldWord(Take().text);
    if (field != "YEAR" && field != "MONTH" && field != "DAY" && field != "HOUR" && field != "MINUTE" &&
        field != "SECOND")
      Unsupported("EXTRACT(" + field + ")", pos);
    ExpectWord("FROM");
    e->args.push_back(Expression());
    // The field is a keyword, not an expression, so it is carried in names beside the function
    // name, and args holds the source alone.
    e->names = {"EXTRACT", field};
    Expect(Tok::RParen);
    return e;
  }
  return nullptr;
}

// Lays out args flat: the operand if hasOperand, then pairs of WHEN and THEN, then the ELSE value
// if hasElse. CASE x WHEN 1 THEN 'a' ELSE 'b' END gives x, 1, 'a', 'b', so readers need both flags
// to find the pairs.
ExprPtr Parser::CaseExpr() {
  const SrcPos pos = Take().pos;  // CASE
  Nest nest(*this, pos);
  auto e = MakeExpr(ExprKind::Case, pos, "CASE");
  if (!IsWord("WHEN")) {
    e->hasOperand = true;
    e->args.push_back(Expression());
  }
  // At least one WHEN is required; without this test a CASE with only an operand would pass
  // through the loop below.
  if (!IsWord("WHEN")) Fail(ora::k00905, Peek().pos);
  while (AcceptWord("WHEN")) {
    e->args.push_back(Expression());
    ExpectWord("THEN");
    e->args.push_back(Expression());
  }
  if (AcceptWord("ELSE")) {
    e->hasElse = true;
    e->args.push_back(Expression());
  }
  ExpectWord("END");
  return e;
}

}  // namespace korva::dbe::oracle
