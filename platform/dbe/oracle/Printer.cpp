// Printer of the Oracle dialect (see Printer.h).
#include "oracle/Printer.h"

namespace korva::dbe::oracle {

std::string Printer::Ident(const std::string& name) {
  std::string s = "\"";
  for (char c : name) {
    if (c == '"') s += '"';
    s += c;
  }
  return s + "\"";
}

std::string Printer::StringLiteral(const std::string& v) {
  std::string s = "'";
  for (char c : v) {
    if (c == '\'') s += '\'';
    s += c;
  }
  return s + "'";
}

std::string Printer::PgRoutineName(const std::string& qualified) {
  const auto dot = qualified.find('.');
  if (dot == std::string::npos) return Ident(qualified);
  return Ident(qualified.substr(0, dot)) + "." + Ident(qualified.substr(dot + 1));
}

std::string Printer::TableName(const std::string& schema, const std::string& table, Target target) {
  if (target == Target::Postgres) return Ident(schema) + "." + Ident(table);
  return Ident(SqliteTableName(schema, table));
}

std::string Printer::ColumnType(const std::string& oracleType, const std::string& typeText, Target target) {
  if (target == Target::Sqlite) return typeText;
  // Lengths and precisions are checked by the dialect (ORA-12899, ORA-01438)
  // as on SQLite, so the server's own types stay unbounded.
  if (oracleType == "NUMBER") return "numeric";
  if (oracleType == "DATE") return "float8";
  if (oracleType == "BLOB") return "bytea";
  return "text";
}

namespace {

// The PostgreSQL type of a value of `t` (parameters are sent as text).
const char* PgType(const SqlType& t) {
  switch (t.kind) {
    case TypeKind::Number: return "numeric";
    case TypeKind::Date: return "float8";
    case TypeKind::Blob: return "bytea";
    default: return "text";
  }
}

}  // namespace

std::string Printer::QueryText(const oracle::Query& q) {
  out_.clear();
  hoist_ = true;
  Query(q);
  hoist_ = false;
  return std::move(out_);
}

std::string Printer::ExprText(const oracle::Expr& e) {
  out_.clear();
  Expr(e);
  return std::move(out_);
}

void Printer::Query(const oracle::Query& q) {
  if (q.block) {
    Block(*q.block, q);
  } else {
    CompoundMember(*q.left);
    switch (q.op) {
      case SetOp::UnionAll: out_ += " UNION ALL "; break;
      case SetOp::Union: out_ += " UNION "; break;
      case SetOp::Intersect: out_ += " INTERSECT "; break;
      default: out_ += " EXCEPT "; break;
    }
    CompoundMember(*q.right);
  }
  if (!q.orderBy.empty()) {
    out_ += " ORDER BY ";
    bool first = true;
    for (const auto& o : q.orderBy) {
      if (!first) out_ += ", ";
      first = false;
      if (o.position > 0) out_ += std::to_string(o.position);
      else Expr(*o.expr);
      if (o.desc) out_ += " DESC";
      // SQLite puts NULLs first ascending and last descending; PostgreSQL
      // the other way round, as Oracle does.
      if (Pg()) {
        if (o.nulls == NullsOrder::First && !o.desc) out_ += " NULLS FIRST";
        if (o.nulls == NullsOrder::Last && o.desc) out_ += " NULLS LAST";
      } else {
        if (o.nulls == NullsOrder::Last && !o.desc) out_ += " NULLS LAST";
        if (o.nulls == NullsOrder::First && o.desc) out_ += " NULLS FIRST";
      }
    }
  }
  if (q.keepOrder && !Pg()) out_ += " LIMIT -1 OFFSET 0";
}

// A member of a compound query; SQLite takes no parentheses there, so a
// nested compound on the right reads from an inline view.
void Printer::CompoundMember(const oracle::Query& q) {
  if (q.block) {
    Block(*q.block, q);
    return;
  }
  out_ += "SELECT * FROM (";
  Query(q);
  out_ += Pg() ? ") AS \"cq\"" : ")";
}

void Printer::Block(const QueryBlock& b, const oracle::Query& q) {
  out_ += "SELECT ";
  if (b.distinct) out_ += "DISTINCT ";
  for (std::size_t i = 0; i < b.items.size(); ++i) {
    if (i) out_ += ", ";
    Expr(*b.items[i].expr);
    out_ += " AS " + Ident(q.columns[i].sqlName);
  }
  From(b);
  if (b.where) {
    out_ += " WHERE ";
    Expr(*b.where);
  }
  if (!b.groupBy.empty()) {
    out_ += " GROUP BY ";
    List(b.groupBy);
  }
  if (b.having) {
    out_ += " HAVING ";
    Expr(*b.having);
  }
}

void Printer::From(const QueryBlock& b) {
  // DUAL is one row: it needs no FROM item unless its column is read.
  std::vector<const TableRef*> items;
  for (const auto& f : b.from)
    if (!(f->kind == TableRef::Kind::Dual && !f->usedDummy && !f->outerOn)) items.push_back(f.get());
  if (items.empty()) return;
  out_ += " FROM ";
  if (Pg()) return PgFrom(items);
  bool first = true;
  for (const TableRef* r : items) {
    if (r->outerOn && !first) {
      out_ += " LEFT JOIN ";
      FromItem(*r);
      out_ += " ON ";
      Expr(*r->outerOn);
    } else {
      if (!first) out_ += ", ";
      FromItem(*r);
    }
    first = false;
  }
}

namespace {

// A call of the SQL function library whose value is the same for every row:
// it reads no column, no row-dependent pseudo-column, no subquery, and calls
// nothing volatile or aggregate.
bool ReadsNoRow(const oracle::Expr& e) {
  switch (e.kind) {
    case ExprKind::Null:
    case ExprKind::Number:
    case ExprKind::String:
    case ExprKind::Bind:
      return true;
    case ExprKind::SqlCall:
      if (e.text.rfind("ora_", 0) != 0 || e.text == "ora_sys_guid" || e.star) return false;
      break;
    case ExprKind::Unary:
    case ExprKind::Binary:
    case ExprKind::Concat:
    case ExprKind::Compare:
    case ExprKind::And:
    case ExprKind::Or:
    case ExprKind::Not:
    case ExprKind::IsNull:
    case ExprKind::Case:
    case ExprKind::Cast:
      break;
    default:
      return false;
  }
  for (const auto& a : e.args)
    if (a && !ReadsNoRow(*a)) return false;
  return true;
}

// The FROM items of this block an expression reads (subqueries aside).
void ItemsRead(const oracle::Expr& e, std::vector<const TableRef*>& out) {
  if (e.kind == ExprKind::Column && e.depth == 0 && e.source) out.push_back(e.source);
  for (const auto& a : e.args)
    if (a) ItemsRead(*a, out);
}

}  // namespace

// PostgreSQL binds a JOIN tighter than a comma: "a, b LEFT JOIN c ON c.x =
// a.y" cannot see a. Each outer-joined item goes right after the items its
// condition reads (grouped with them), and the groups stay comma-separated,
// so the planner still orders the inner tables freely.
void Printer::PgFrom(const std::vector<const TableRef*>& items) {
  std::vector<std::vector<const TableRef*>> groups;
  std::vector<int> groupOf(items.size(), -1);
  auto indexOf = [&](const TableRef* t) {
    for (std::size_t i = 0; i < items.size(); ++i)
      if (items[i] == t) return static_cast<int>(i);
    return -1;
  };
  for (std::size_t i = 0; i < items.size(); ++i) {
    const TableRef* r = items[i];
    if (!r->outerOn || i == 0) {
      groupOf[i] = static_cast<int>(groups.size());
      groups.push_back({r});
      continue;
    }
    std::vector<const TableRef*> read;
    ItemsRead(*r->outerOn, read);
    int target = -1;
    for (const TableRef* t : read) {
      const int k = indexOf(t);
      if (k < 0 || k == static_cast<int>(i) || groupOf[k] < 0) continue;
      const int g = groupOf[k];
      if (target < 0) {
        target = g;
      } else if (g != target) {
        // The condition reads two groups: they become one (the later joins the earlier).
        const int keep = std::min(target, g), gone = std::max(target, g);
        for (const TableRef* m : groups[gone]) groups[keep].push_back(m);
        groups[gone].clear();
        for (auto& x : groupOf)
          if (x == gone) x = keep;
        target = keep;
      }
    }
    if (target < 0) target = groupOf[0];
    groups[target].push_back(r);
    groupOf[i] = target;
  }
  bool firstGroup = true;
  for (const auto& g : groups) {
    if (g.empty()) continue;
    if (!firstGroup) out_ += ", ";
    firstGroup = false;
    for (std::size_t j = 0; j < g.size(); ++j) {
      const TableRef* r = g[j];
      if (j == 0) {
        FromItem(*r);
      } else if (r->outerOn) {
        out_ += " LEFT JOIN ";
        FromItem(*r);
        out_ += " ON ";
        Expr(*r->outerOn);
      } else {
        out_ += " CROSS JOIN ";
        FromItem(*r);
      }
    }
  }
}

void Printer::FromItem(const TableRef& r) {
  if (r.kind != TableRef::Kind::Join) {
    Leaf(r);
    return;
  }
  const bool nestedRight = r.right->kind == TableRef::Kind::Join;
  FromItem(*r.left);
  switch (r.join) {
    case TableRef::JoinKind::Inner: out_ += " JOIN "; break;
    case TableRef::JoinKind::Left: out_ += " LEFT JOIN "; break;
    case TableRef::JoinKind::Right: out_ += " RIGHT JOIN "; break;
    case TableRef::JoinKind::Full: out_ += " FULL JOIN "; break;
    case TableRef::JoinKind::Cross: out_ += " CROSS JOIN "; break;
  }
  if (nestedRight) out_ += "(";
  FromItem(*r.right);
  if (nestedRight) out_ += ")";
  if (r.on) {
    out_ += " ON ";
    Expr(*r.on);
  }
}

void Printer::Leaf(const TableRef& r) {
  switch (r.kind) {
    case TableRef::Kind::Table:
      out_ += Pg() ? TableName(r.table->schema, r.table->name, target_) : Ident(r.sqlName);
      break;
    case TableRef::Kind::Dual: out_ += "(SELECT 'X' AS \"DUMMY\")"; break;
    default:
      out_ += "(";
      Query(*r.query);
      out_ += ")";
      break;
  }
  out_ += " AS " + Ident(r.sqlAlias);
}

void Printer::List(const std::vector<ExprPtr>& v, std::size_t from) {
  for (std::size_t i = from; i < v.size(); ++i) {
    if (i > from) out_ += ", ";
    Expr(*v[i]);
  }
}

void Printer::Expr(const oracle::Expr& e) {
  const auto& a = e.args;
  switch (e.kind) {
    case ExprKind::Null: out_ += "NULL"; return;
    case ExprKind::Number: {
      std::string n = e.text;
      if (!n.empty() && n[0] == '.') n = "0" + n;
      if (!n.empty() && n.back() == '.') n += "0";
      // A literal is numeric, so that integer literals divide and compare
      // as Oracle numbers do.
      out_ += Pg() && n.find_first_of(".eE") == std::string::npos ? n + "::numeric" : n;
      return;
    }
    case ExprKind::String: out_ += StringLiteral(e.text); return;
    case ExprKind::Bind:
      if (Pg()) out_ += "$" + std::to_string(e.index) + "::" + PgType(e.type);
      else out_ += "?" + std::to_string(e.index);
      return;
    case ExprKind::Column:
      out_ += Ident(e.source->sqlAlias);
      if (e.column < 0) out_ += Pg() ? ".ctid::text" : ".rowid";
      else out_ += "." + Ident(e.source->columns[e.column].sqlName);
      return;
    case ExprKind::Raw: out_ += e.text; return;
    case ExprKind::Unary:
      out_ += "(" + e.text;
      Expr(*a[0]);
      out_ += ")";
      return;
    case ExprKind::Compare:
      if (Pg() && e.text == "IS") {
        out_ += "(";
        Expr(*a[0]);
        out_ += " IS NOT DISTINCT FROM ";
        Expr(*a[1]);
        out_ += ")";
        return;
      }
      [[fallthrough]];
    case ExprKind::Binary:
    case ExprKind::And:
    case ExprKind::Or:
      out_ += "(";
      Expr(*a[0]);
      out_ += " " + e.text + " ";
      Expr(*a[1]);
      out_ += ")";
      return;
    case ExprKind::Not:
      out_ += "(NOT ";
      Expr(*a[0]);
      out_ += ")";
      return;
    case ExprKind::IsNull:
      out_ += "(";
      Expr(*a[0]);
      out_ += e.negated ? " IS NOT NULL)" : " IS NULL)";
      return;
    case ExprKind::Like:
      out_ += "(";
      Expr(*a[0]);
      out_ += e.negated ? " NOT LIKE " : " LIKE ";
      Expr(*a[1]);
      if (a.size() > 2) {
        out_ += " ESCAPE ";
        Expr(*a[2]);
      } else if (Pg()) {
        out_ += " ESCAPE ''";  // Oracle's LIKE has no escape character of its own
      }
      out_ += ")";
      return;
    case ExprKind::Between:
      out_ += "(";
      Expr(*a[0]);
      out_ += e.negated ? " NOT BETWEEN " : " BETWEEN ";
      Expr(*a[1]);
      out_ += " AND ";
      Expr(*a[2]);
      out_ += ")";
      return;
    case ExprKind::InList:
      out_ += "(";
      Expr(*a[0]);
      out_ += e.negated ? " NOT IN (" : " IN (";
      List(a, 1);
      out_ += "))";
      return;
    case ExprKind::InQuery:
      out_ += "(";
      Expr(*a[0]);
      out_ += e.negated ? " NOT IN (" : " IN (";
      Query(*e.query);
      out_ += "))";
      return;
    case ExprKind::Exists:
      out_ += "EXISTS (";
      Query(*e.query);
      out_ += ")";
      return;
    case ExprKind::Subquery:
      // PostgreSQL refuses a second row itself (mapped to ORA-01427).
      if (e.checkSingleRow && !Pg()) {
        const std::string col = Ident("sq") + "." + Ident(e.query->columns[0].sqlName);
        out_ += "(SELECT CASE WHEN count(*) > 1 THEN ora_error('ORA-01427', "
                "'single-row subquery returns more than one row') ELSE max(" + col + ") END FROM (";
        Query(*e.query);
        out_ += " LIMIT 2) AS " + Ident("sq") + ")";
        return;
      }
      out_ += "(";
      Query(*e.query);
      out_ += ")";
      return;
    case ExprKind::Case: {
      const bool decode = e.caseMatch == CaseMatch::NullSafe;
      const std::size_t first = e.hasOperand ? 1 : 0;
      const std::size_t pairsEnd = a.size() - (e.hasElse ? 1 : 0);
      out_ += "CASE";
      if (e.hasOperand && !decode) {
        out_ += " ";
        Expr(*a[0]);
      }
      for (std::size_t i = first; i < pairsEnd; i += 2) {
        out_ += " WHEN ";
        if (decode) {
          out_ += "(";
          Expr(*a[0]);
          if (a[i]->kind == ExprKind::Null) {
            out_ += " IS NULL)";
          } else {
            out_ += Pg() ? " IS NOT DISTINCT FROM " : " IS ";
            Expr(*a[i]);
            out_ += ")";
          }
        } else {
          Expr(*a[i]);
        }
        out_ += " THEN ";
        Expr(*a[i + 1]);
      }
      if (e.hasElse) {
        out_ += " ELSE ";
        Expr(*a.back());
      }
      out_ += " END";
      return;
    }
    case ExprKind::SqlCall:
      if (Pg() && hoist_ && !hoisting_ && ReadsNoRow(e)) {
        hoisting_ = true;
        out_ += "(SELECT ";
        Call(e);
        out_ += ")";
        hoisting_ = false;
        return;
      }
      Call(e);
      return;
    default:
      Unsupported("expression", e.pos);
  }
}

// A call of the SQL function library (or of the engine's own functions).
// ora_concat takes texts on PostgreSQL: numbers are shown as Oracle shows
// them, anything else is cast.
void Printer::Call(const oracle::Expr& e) {
  const auto& a = e.args;
  // || on PostgreSQL: concat() takes NULL as empty; an empty result is NULL.
  const bool concat = Pg() && e.text == "ora_concat";
  out_ += concat ? "nullif(concat(" : e.text + "(";
  if (e.star) {
    out_ += "*";
  } else if (concat) {
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (i) out_ += ", ";
      const TypeKind k = a[i]->type.kind;
      if (k == TypeKind::Number) {
        out_ += "ora_ntext(";
        Expr(*a[i]);
        out_ += ")";
      } else {
        Expr(*a[i]);
        if (k != TypeKind::Text && k != TypeKind::Clob) out_ += "::text";
      }
    }
  } else {
    if (e.distinct) out_ += "DISTINCT ";
    List(a);
  }
  out_ += concat ? "), '')" : ")";
}

}  // namespace korva::dbe::oracle
