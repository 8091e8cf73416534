// Name resolution of the Oracle dialect (see Resolver.h): queries and
// expressions. Statement targets (DML and DDL) are in ResolverDml.cpp.
#include "oracle/Resolver.h"

#include <algorithm>
#include <functional>

#include "oracle/Builtins.h"
#include "oracle/OraDate.h"
#include "rtl/FloatText.h"
#include "rtl/SysUtils.h"
#include "oracle/Errors.h"

namespace korva::dbe::oracle {

namespace {

// Builds the path as the error messages show it: {HR, EMP} becomes "HR"."EMP", and an empty path
// gives an empty string.
std::string Quoted(const std::vector<std::string>& path) {
  std::string s;
  for (const auto& p : path) {
    if (!s.empty()) s += ".";
    s += "\"" + p + "\"";
  }
  return s;
}

// Name under which a FROM item can be qualified: its alias, else its name.
bool MatchesQualifier(const TableRef& r, const std::vector<std::string>& q) {
  if (q.size() == 1) {
    if (!r.alias.empty()) return r.alias == q[0];
    if (r.kind == TableRef::Kind::Dual) return q[0] == "DUAL";
    return r.kind == TableRef::Kind::Table && r.name == q[0];
  }
  // Schema and name come from the catalog entry, not from the text of the FROM item, so HR.EMP
  // also matches an item written as plain EMP that was bound to HR's table. An item with an alias
  // never matches a two-part qualifier.
  if (q.size() == 2 && r.alias.empty() && r.kind == TableRef::Kind::Table && r.table)
    return r.table->schema == q[0] && r.table->name == q[1];
  return false;
}

// Returns -2 for a missing name because -1 is already taken: ResolveColumn stores it as the column
// number of ROWID. Values from 0 up index r.columns.
int FindColumnIn(const TableRef& r, const std::string& name) {
  for (std::size_t i = 0; i < r.columns.size(); ++i)
    if (r.columns[i].name == name) return static_cast<int>(i);
  return -2;
}

// Walks the arguments but not e.query, so a group function inside a subquery does not make the
// outer block grouped. The expression must be resolved first, because ResolveCall is what sets
// builtin.
bool ContainsAggregate(const Expr& e) {
  if (e.kind == ExprKind::Call && e.builtin && e.builtin->Aggregate()) return true;
  for (const auto& a : e.args)
    if (a && ContainsAggregate(*a)) return true;
  return false;
}

}  // namespace

// All input names are reserved in used before any suffix is tried, so a generated name cannot take
// one that comes later in the list. {A, A, A_1} gives {A, A_2, A_1}: the second A skips A_1
// because the third entry owns it. The first holder of a name keeps its own spelling, and the
// order of the input is kept.
std::vector<std::string> UniqueNames(const std::vector<std::string>& names) {
  std::vector<std::string> out;
  std::set<std::string> used;
  for (const auto& n : names) used.insert(UpperCase(n));
  std::set<std::string> seen;
  for (const auto& n : names) {
    const std::string key = UpperCase(n);
    if (!seen.count(key)) {
      seen.insert(key);
      out.push_back(n);
      continue;
    }
    for (int k = 1;; ++k) {
      std::string cand = n + "_" + std::to_string(k);
      if (!used.count(UpperCase(cand))) {
        used.insert(UpperCase(cand));
        seen.insert(UpperCase(cand));
        out.push_back(std::move(cand));
        break;
      }
    }
  }
  return out;
}

bool SameExpr(const Expr& a, const Expr& b) {
  if (a.kind != b.kind || a.text != b.text || a.args.size() != b.args.size() || a.negated != b.negated ||
      a.distinct != b.distinct || a.star != b.star)
    return false;
  // A bound column is identified by its FROM item and index. The names as written are not
  // compared, so a qualified and an unqualified reference to one column can match.
  if (a.kind == ExprKind::Column) return a.source == b.source && a.column == b.column;
  if (a.kind == ExprKind::Bind) return a.index == b.index;
  if (a.kind == ExprKind::Call && (a.builtin != b.builtin || a.routineName != b.routineName || a.names != b.names))
    return false;
  // Subqueries are not compared at all: an expression holding one is unequal even to itself, and
  // therefore never matches a GROUP BY expression or a select item.
  if (a.query || b.query) return false;
  for (std::size_t i = 0; i < a.args.size(); ++i)
    if (!SameExpr(*a.args[i], *b.args[i])) return false;
  return true;
}

Resolver::Resolver(const Catalog& catalog, const TranslateOptions& options)
    : catalog_(catalog), options_(options) {
  // This size stays in force when no date format is set, and also when FormatDate throws on the
  // given one, since the exception is swallowed below.
  types_.dateTextSize = 9;
  if (!options.nlsDateFormat.empty()) {
    // The longest text the format gives: September, Wednesday, 23:59:59.
    try {
      const TDateTime longest = EncodeDate(2000, 9, 27) + EncodeTime(23, 59, 59, 0);
      types_.dateTextSize = static_cast<int>(Utf8Length(FormatDate(longest, options.nlsDateFormat)));
    } catch (const korva::Exception&) {
    }
  }
}

// The set of taken aliases belongs to the Resolver and not to a block, so items of nested and
// sibling queries get distinct aliases too. A second EMP becomes EMP_2, a third EMP_3; the
// comparison ignores case.
std::string Resolver::UniqueAlias(const std::string& base) {
  std::string a = base;
  for (int k = 2; aliases_.count(UpperCase(a)); ++k) a = base + "_" + std::to_string(k);
  aliases_.insert(UpperCase(a));
  return a;
}

// Null can come back only when mustExist is false. With the default, callers such as ResolveTable
// use the result without a test, relying on Fail not to return.
const CatalogTable* Resolver::FindTable(const std::string& schema, const std::string& name, const SrcPos& pos,
                                        bool mustExist) {
  const std::string s = schema.empty() ? catalog_.DefaultSchema() : schema;
  const CatalogTable* t = catalog_.FindTable(s, name);
  if (!t && mustExist) Fail(ora::k00942, pos);
  return t;
}

// ---- queries -------------------------------------------------------------

void Resolver::ResolveQuery(Query& q, Scope* parent) {
  if (q.block) {
    ResolveBlock(q, parent);
    return;
  }
  ResolveQuery(*q.left, parent);
  ResolveQuery(*q.right, parent);
  auto& l = q.left->columns;
  auto& r = q.right->columns;
  if (l.size() != r.size()) Fail(ora::k01789, q.right->pos);
  q.columns = l;
  for (std::size_t i = 0; i < l.size(); ++i) {
    SqlType& t = q.columns[i].type;
    const SqlType& u = r[i].type;
    // An operand without a known type, such as NULL or an untyped bind, fits any column and takes
    // over the type of the other side. Otherwise the kinds must agree, except that two textual
    // kinds may mix. Two Text columns of sizes 10 and 20 give size 20.
    const bool tNull = t.kind == TypeKind::Null || t.kind == TypeKind::Unknown;
    const bool uNull = u.kind == TypeKind::Null || u.kind == TypeKind::Unknown;
    if (!tNull && !uNull && t.kind != u.kind && !(t.IsTextual() && u.IsTextual())) Fail(ora::k01790, q.right->pos);
    if (tNull && !uNull) t = u;
    else if (t.kind == TypeKind::Text && u.kind == TypeKind::Text) t.size = std::max(t.size, u.size);
    q.columns[i].notNull = q.columns[i].notNull && r[i].notNull;
    // The field description copied from the left operand may no longer fit, as the type can have
    // been replaced or widened just above.
    DescribeType(t, q.columns[i].field, q.columns[i].fieldSize);
  }
  ResolveOrderBy(q, nullptr);
}

// The order of the steps matters. FROM fills the scope that everything else searches; "*" is
// expanded before the items are resolved; outputs need the types of the items; ORDER BY looks
// names up in the outputs and may itself turn the block into a grouped one, so the grouping check
// comes last.
void Resolver::ResolveBlock(Query& q, Scope* parent) {
  QueryBlock& b = *q.block;
  Scope s;
  s.parent = parent;
  s.block = &b;
  for (auto& item : b.from) ResolveFromItem(*item, s);
  // The Ctx flags are where, aggregates, inAggregate. WHERE is the only clause that admits (+),
  // and it admits no group functions; the select list, HAVING and ORDER BY are the other way
  // round.
  if (b.where) Resolve(b.where, s, Ctx{true, false, false});
  for (auto& g : b.groupBy) Resolve(g, s, Ctx{});
  ExpandSelectList(b, s);
  bool aggregate = !b.groupBy.empty();
  for (auto& item : b.items) {
    Resolve(item.expr, s, Ctx{false, true, false});
    aggregate = aggregate || ContainsAggregate(*item.expr);
    // An unnamed column is named by the column itself, without qualifier.
    if (item.alias.empty() && item.expr->kind == ExprKind::Column) item.heading = item.expr->names.back();
  }
  if (b.having) {
    Resolve(b.having, s, Ctx{false, true, false});
    // HAVING makes the block grouped even without GROUP BY or any group function.
    aggregate = true;
  }
  b.grouped = aggregate;
  MakeOutputs(q);
  ResolveOrderBy(q, &s);
  if (b.grouped) CheckGrouping(q);
}

void Resolver::ExpandSelectList(QueryBlock& b, Scope& s) {
  std::vector<SelectItem> out;
  for (auto& item : b.items) {
    if (item.expr->kind != ExprKind::Star) {
      out.push_back(std::move(item));
      continue;
    }
    const auto& q = item.expr->names;
    // A bare "*" must be the only select item, while a qualified T.* may stand beside others.
    if (q.empty() && b.items.size() > 1) Fail(ora::k00923, item.pos);
    bool matched = false;
    for (TableRef* r : s.items) {
      if (!q.empty() && !MatchesQualifier(*r, q)) continue;
      matched = true;
      for (std::size_t c = 0; c < r->columns.size(); ++c) {
        SelectItem si;
        si.pos = item.pos;
        si.expr = MakeExpr(ExprKind::Column, item.pos);
        si.expr->names = {r->columns[c].name};
        si.expr->source = r;
        si.expr->column = static_cast<int>(c);
        si.expr->type = r->columns[c].type;
        if (r->kind == TableRef::Kind::Dual) r->usedDummy = true;
        si.heading = r->columns[c].name;
        out.push_back(std::move(si));
      }
    }
    if (!matched) InvalidIdentifier(Quoted(q), item.pos);
  }
  b.items = std::move(out);
}

// Keeps two names for each output. The heading stays as Oracle reports it and may repeat; sqlName
// is unique. Two items headed ID keep that heading but get the SQL names ID and ID_1. Derived
// tables pass both on to their source columns.
void Resolver::MakeOutputs(Query& q) {
  QueryBlock& b = *q.block;
  std::vector<std::string> names;
  for (auto& item : b.items) names.push_back(item.heading);
  const std::vector<std::string> sqlNames = UniqueNames(names);
  q.columns.clear();
  for (std::size_t i = 0; i < b.items.size(); ++i) {
    SelectItem& item = b.items[i];
    item.sqlName = sqlNames[i];
    OutputColumn c;
    c.name = item.heading;
    c.sqlName = sqlNames[i];
    c.type = item.expr->type;
    const Expr& e = *item.expr;
    if (e.kind == ExprKind::Column && e.source && e.column >= 0) {
      c.notNull = e.source->columns[e.column].notNull;
    } else if (e.kind == ExprKind::Number || e.kind == ExprKind::String) {
      c.notNull = true;
    }
    if (e.kind == ExprKind::Column && e.column == -1) c.notNull = true;  // ROWID
    DescribeType(c.type, c.field, c.fieldSize);
    q.columns.push_back(std::move(c));
  }
}

// Leaves each item either with a 1-based position in the select list or with position 0, meaning
// that it sorts by its own expression. Output names are tried before the columns of the FROM
// items, so an alias wins over a table column of the same name.
void Resolver::ResolveOrderBy(Query& q, Scope* blockScope) {
  for (auto& o : q.orderBy) {
    Expr& e = *o.expr;
    if (e.kind == ExprKind::Number) {
      double v = 0;
      ReadFloat(e.text, v);
      const int n = static_cast<int>(v);
      // The comparison with v rejects fractions: 1.5 is cut to 1 and differs. With three output
      // columns, the values 1 to 3 pass.
      if (n != v || n < 1 || n > static_cast<int>(q.columns.size())) Fail(ora::k01785, o.pos);
      o.position = n;
      continue;
    }
    if (e.kind == ExprKind::Column && e.names.size() == 1) {
      int found = 0;
      for (std::size_t i = 0; i < q.columns.size(); ++i) {
        if (q.columns[i].name == e.names[0]) {
          if (found) {
            // The same expression listed twice under one name is no ambiguity.
            if (!q.block || !SameExpr(*q.block->items[found - 1].expr, *q.block->items[i].expr))
              Fail(ora::k00960, o.pos);
            continue;
          }
          found = static_cast<int>(i) + 1;
        }
      }
      if (found) {
        o.position = found;
        continue;
      }
    }
    // Without a block scope this is the ORDER BY of a set operation, which can sort only by
    // position or by output name.
    if (!blockScope) {
      if (e.kind == ExprKind::Column) InvalidIdentifier(Quoted(e.names), o.pos);
      Fail(ora::k01785, o.pos);
    }
    Resolve(o.expr, *blockScope, Ctx{false, true, false});
    // A group function that occurs only in ORDER BY also makes the block grouped. ResolveBlock
    // reads the flag after this call.
    if (ContainsAggregate(*o.expr)) q.block->grouped = true;
    for (std::size_t i = 0; i < q.block->items.size(); ++i) {
      if (SameExpr(*q.block->items[i].expr, *o.expr)) {
        o.position = static_cast<int>(i) + 1;
        break;
      }
    }
    // With DISTINCT the sort key has to be one of the select items, which the search above has
    // just tried to establish.
    if (q.block->distinct && o.position == 0) Fail(ora::k01791, o.pos);
  }
}

// In a grouped block every column outside a group function must be part of a
// GROUP BY expression (SQLite would silently pick a row's value); so must a
// column of the block that a subquery reads.
void Resolver::CheckGrouping(Query& q) {
  QueryBlock& b = *q.block;
  std::set<const TableRef*> mine;
  std::function<void(const TableRef&)> leaves = [&](const TableRef& r) {
    // A join is only a node over its operands. Column sources point at the leaves, so those are
    // what has to be collected.
    if (r.kind == TableRef::Kind::Join) {
      leaves(*r.left);
      leaves(*r.right);
    } else {
      mine.insert(&r);
    }
  };
  for (const auto& f : b.from) leaves(*f);
  // check and checkQuery call each other, so check is declared here and gets its body only after
  // checkQuery is defined.
  std::function<void(const Expr&, bool)> check;
  std::function<void(const Query&)> checkQuery = [&](const Query& sub) {
    if (sub.left) checkQuery(*sub.left);
    if (sub.right) checkQuery(*sub.right);
    for (const auto& o : sub.orderBy) check(*o.expr, true);
    if (!sub.block) return;
    for (const auto& item : sub.block->items) check(*item.expr, true);
    for (const auto& g : sub.block->groupBy) check(*g, true);
    if (sub.block->where) check(*sub.block->where, true);
    if (sub.block->having) check(*sub.block->having, true);
  };
  check = [&](const Expr& e, bool inSubquery) {
    // A match ends the descent, so parts of a grouping expression need no match of their own. With
    // GROUP BY UPPER(NAME), the item UPPER(NAME) || 'x' passes: the concatenation does not match,
    // but its first operand does.
    for (const auto& g : b.groupBy)
      if (SameExpr(*g, e)) return;
    // A group function hides its arguments only in the block itself. Inside a subquery the search
    // goes on through it, because a column of this block may be read there; the subquery's own
    // columns pass, as their sources are not in mine.
    if (!inSubquery && e.kind == ExprKind::Call && e.builtin && e.builtin->Aggregate()) return;
    if (e.kind == ExprKind::Column && mine.count(e.source)) Fail(ora::k00979, e.pos);
    for (const auto& a : e.args)
      if (a) check(*a, inSubquery);
    if (e.query) checkQuery(*e.query);
  };
  for (const auto& item : b.items) check(*item.expr, false);
  if (b.having) check(*b.having, false);
  // Items with a position refer to a select item, which has been checked already.
  for (const auto& o : q.orderBy)
    if (o.position == 0) check(*o.expr, false);
}

void Resolver::ResolveFromItem(TableRef& r, Scope& s) {
  switch (r.kind) {
    case TableRef::Kind::Join: {
      ResolveFromItem(*r.left, s);
      // Operands enter the scope from left to right before ON is resolved, so the condition can
      // name both sides. The join returns without adding itself to s.items, which therefore holds
      // leaves only.
      ResolveFromItem(*r.right, s);
      if (r.on) Resolve(r.on, s, Ctx{});
      return;
    }
    case TableRef::Kind::Derived: {
      // The null parent keeps a derived table from seeing its neighbours in FROM or the columns of
      // an enclosing query.
      ResolveQuery(*r.query, nullptr);
      r.sqlAlias = UniqueAlias(r.alias.empty() ? "V" : r.alias);
      for (const auto& c : r.query->columns) {
        SourceColumn sc;
        sc.name = c.name;
        sc.sqlName = c.sqlName;
        sc.type = c.type;
        sc.notNull = c.notNull;
        r.columns.push_back(std::move(sc));
      }
      break;
    }
    default:
      ResolveTable(r);
      break;
  }
  s.items.push_back(&r);
}

// DUAL is recognised before the catalog is asked, so it needs no entry there. Its kind changes in
// place from Table to Dual, which later code tests, and it gets a single Text column of size 1.
void Resolver::ResolveTable(TableRef& r) {
  if ((r.schema.empty() || r.schema == "SYS") && r.name == "DUAL") {
    r.kind = TableRef::Kind::Dual;
    r.sqlAlias = UniqueAlias(r.alias.empty() ? "DUAL" : r.alias);
    SourceColumn c;
    c.name = "DUMMY";
    c.sqlName = "DUMMY";
    c.type = SqlType::Of(TypeKind::Text, 1);
    c.notNull = true;
    r.columns.push_back(std::move(c));
    return;
  }
  r.table = FindTable(r.schema, r.name, r.pos);
  r.sqlName = SqliteTableName(r.table->schema, r.table->name);
  r.sqlAlias = UniqueAlias(r.alias.empty() ? r.table->name : r.alias);
  for (const auto& c : r.table->columns) {
    SourceColumn sc;
    sc.name = c.name;
    sc.sqlName = c.name;
    sc.type = TypeOfColumn(c);
    sc.notNull = !c.nullable;
    r.columns.push_back(std::move(sc));
  }
}

// ---- expressions ---------------------------------------------------------

void Resolver::Resolve(ExprPtr& e, Scope& s, Ctx ctx) {
  switch (e->kind) {
    case ExprKind::Column:
      ResolveColumn(e, s, ctx);
      // ResolveColumn sets the type of a real column itself. If the name proved to be a routine,
      // the node is now a Call and still has no type.
      if (e->kind == ExprKind::Call) InferType(*e, types_);
      return;
    case ExprKind::Bind: {
      auto it = paramIndex_.find(e->text);
      if (it == paramIndex_.end()) {
        params_.push_back(e->text);
        // Numbers start at 1, being taken after the push, and a repeated name keeps its first
        // number: :A, :B, :A get 1, 2, 1.
        it = paramIndex_.emplace(e->text, static_cast<int>(params_.size())).first;
      }
      e->index = it->second;
      auto t = options_.paramTypes.find(e->text);
      e->type = t == options_.paramTypes.end() ? SqlType::Of(TypeKind::Unknown)
                                               : TypeOfField(t->second, 32);
      if (e->type.kind == TypeKind::Text) e->type.size = 32;
      if (e->type.kind == TypeKind::Unknown) e->type.size = 32;
      return;
    }
    case ExprKind::Pseudo:
      if (e->text == "ROWNUM") Unsupported("ROWNUM", e->pos);
      InferType(*e, types_);
      return;
    case ExprKind::Call:
      ResolveCall(e, s, ctx);
      return;
    // There is no break here; the case relies on Fail not returning.
    case ExprKind::Star: Fail(ora::k00936, e->pos);
    case ExprKind::Subquery:
    case ExprKind::Exists:
    case ExprKind::InQuery: {
      for (auto& a : e->args) Resolve(a, s, ctx);
      // The current scope becomes the parent, which makes correlated references possible. The
      // clause flags are not handed down: each clause of the subquery sets its own.
      ResolveQuery(*e->query, &s);
      InferType(*e, types_);
      return;
    }
    case ExprKind::Or:
    case ExprKind::Not: {
      Ctx inner = ctx;
      for (auto& a : e->args) Resolve(a, s, inner);
      InferType(*e, types_);
      return;
    }
    default:
      for (auto& a : e->args) Resolve(a, s, ctx);
      InferType(*e, types_);
      return;
  }
}

void Resolver::ResolveColumn(ExprPtr& e, Scope& s, Ctx ctx) {
  const std::vector<std::string>& path = e->names;
  const std::string& name = path.back();
  const std::vector<std::string> qualifier(path.begin(), path.end() - 1);
  int depth = 0;
  for (Scope* sc = &s; sc; sc = sc->parent, ++depth) {
    TableRef* hit = nullptr;
    int hitColumn = -2;
    bool qualifierSeen = false;
    for (TableRef* r : sc->items) {
      if (!qualifier.empty() && !MatchesQualifier(*r, qualifier)) continue;
      qualifierSeen = true;
      int c = FindColumnIn(*r, name);
      // A real column called ROWID is found first and wins. Otherwise the name stands for the row
      // id, which only a table has, not a derived table or DUAL.
      if (c == -2 && name == "ROWID") {
        if (r->kind != TableRef::Kind::Table) Fail(ora::k01446, e->pos);
        c = -1;
      }
      if (c == -2) continue;
      if (hit) Fail(ora::k00918, e->pos);
      hit = r;
      hitColumn = c;
    }
    if (hit) {
      e->source = hit;
      e->column = hitColumn;
      // Counts the scopes between the reference and its source: 0 for the same block, 1 for
      // E.DEPTNO read in a subquery whose enclosing block lists E.
      e->depth = depth;
      e->type = hitColumn >= 0 ? hit->columns[hitColumn].type : SqlType::Of(TypeKind::RowId);
      if (hit->kind == TableRef::Kind::Dual) hit->usedDummy = true;
      if (e->outerJoin) {
        if (!ctx.where) Fail(ora::k30563, e->pos);
        if (depth != 0) Fail(ora::k01705, e->pos);
      }
      return;
    }
    if (qualifierSeen) break;  // the qualifier named a FROM item without that column
  }
  // Not a column: a server function called without arguments
  // (SCHEMA.PACKAGE.FUNCTION, PACKAGE.FUNCTION, FUNCTION).
  if (!e->outerJoin && ResolveRoutine(*e, path)) {
    e->kind = ExprKind::Call;
    e->text = name;
    return;
  }
  InvalidIdentifier(Quoted(path), e->pos);
}

// Fills routine and routineName only when a routine is found, so a caller may try it and still
// report the name in its own way. Paths of more than three parts find nothing.
bool Resolver::ResolveRoutine(Expr& e, const std::vector<std::string>& path) {
  const CatalogRoutine* r = nullptr;
  const std::string def = catalog_.DefaultSchema();
  if (path.size() == 1) {
    r = catalog_.FindRoutine(def, "", path[0]);
  } else if (path.size() == 2) {
    // Two parts are ambiguous. PAY.NET is tried first as function NET of schema PAY, then as NET
    // in package PAY of the default schema.
    r = catalog_.FindRoutine(path[0], "", path[1]);
    if (!r) r = catalog_.FindRoutine(def, path[0], path[1]);
  } else if (path.size() == 3) {
    r = catalog_.FindRoutine(path[0], path[1], path[2]);
  }
  if (!r) return false;
  e.routine = r;
  e.routineName = r->schema + "." + (r->package.empty() ? std::string() : r->package + ".") + r->name;
  return true;
}

void Resolver::ResolveCall(ExprPtr& e, Scope& s, Ctx ctx) {
  const auto& path = e->names;
  // TRIM and EXTRACT may carry a second name part, which RewriteCall reads as the trim mode or the
  // date field. With other names, two parts can only mean a routine. A built-in takes precedence
  // over a routine of the same name.
  if (path.size() == 1 || (path.size() == 2 && (path[0] == "TRIM" || path[0] == "EXTRACT")))
    e->builtin = FindBuiltin(path[0]);
  if (!e->builtin) {
    if (!ResolveRoutine(*e, path)) InvalidIdentifier(Quoted(path), e->pos);
    if (!e->routine->isFunction) Fail(ora::k06553Pls221, {path.back()}, e->pos);
    const int argc = static_cast<int>(e->args.size());
    if (argc < e->routine->minArgs || argc > e->routine->maxArgs) Fail(ora::k06553Pls306, {path.back()}, e->pos);
    for (auto& a : e->args) Resolve(a, s, Ctx{ctx.where, ctx.aggregates, ctx.inAggregate});
    InferType(*e, types_);
    return;
  }
  const BuiltinFunction& b = *e->builtin;
  // The star counts as one argument, so COUNT(*) meets the same argument limits as COUNT(X).
  const int argc = static_cast<int>(e->args.size()) + (e->star ? 1 : 0);
  if (argc < b.minArgs || argc > b.maxArgs || (e->star && b.kind != CallKind::GroupStar)) Fail(ora::k00909, e->pos);
  if (e->distinct && !b.Aggregate()) Fail(ora::k30482, e->pos);
  if (b.Aggregate()) {
    if (!ctx.aggregates) Fail(ora::k00934, e->pos);
    if (ctx.inAggregate) Unsupported("nested group function", e->pos);
    Ctx inner = ctx;
    inner.inAggregate = true;
    inner.where = false;
    for (auto& a : e->args) Resolve(a, s, inner);
  } else {
    for (auto& a : e->args) Resolve(a, s, ctx);
  }
  InferType(*e, types_);
}

}  // namespace korva::dbe::oracle
