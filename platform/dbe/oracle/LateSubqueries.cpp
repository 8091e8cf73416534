// Subqueries of a select list computed after the ORDER BY, not before it.
// A statement such as
//   SELECT o.id, o.day, (SELECT SUM(i.value) FROM items i WHERE i.order_id = o.id) total
//     FROM orders o WHERE ... ORDER BY o.day, o.id
// is run by SQLite as: every row, with its sum, into a sorter, then the
// first row out - each subquery has run for every row before the caller sees
// one. The sort needs only its keys, so the statement is printed as
//   SELECT s.c1, s.c2, (SELECT SUM(i.value) FROM items i WHERE i.order_id = s.c1) total
//     FROM (SELECT o.id c1, o.day c2 FROM orders o WHERE ... ORDER BY 2, 1
//           LIMIT -1 OFFSET 0) s
// and the subqueries run per row as the cursor reads it. The inner query
// holds the select list's other items, the columns the subqueries read and
// the sort keys; on SQLite its LIMIT/OFFSET keeps it from being merged back
// into the outer query (which then reads it in its order), on PostgreSQL the
// outer query sorts by the same keys, which the server sees are in order.
// Nothing changes for a compound or grouped query, DISTINCT, or when the
// ORDER BY names a select-list item that holds a subquery.
#include <map>
#include <set>

#include "oracle/Rewriter.h"

namespace korva::dbe::oracle {

namespace {

bool HoldsSubquery(const Expr& e) {
  if (e.kind == ExprKind::Subquery || e.kind == ExprKind::Exists || e.kind == ExprKind::InQuery) return true;
  for (const auto& a : e.args)
    if (a && HoldsSubquery(*a)) return true;
  return false;
}

void Leaves(const TableRef& r, std::set<const TableRef*>& out) {
  if (r.kind == TableRef::Kind::Join) {
    Leaves(*r.left, out);
    Leaves(*r.right, out);
  } else {
    out.insert(&r);
  }
}

void AliasesIn(const Query& q, std::set<std::string>& out);

void AliasesIn(const Expr& e, std::set<std::string>& out) {
  for (const auto& a : e.args)
    if (a) AliasesIn(*a, out);
  if (e.query) AliasesIn(*e.query, out);
}

void AliasesIn(const TableRef& r, std::set<std::string>& out) {
  out.insert(r.sqlAlias);
  if (r.left) AliasesIn(*r.left, out);
  if (r.right) AliasesIn(*r.right, out);
  if (r.query) AliasesIn(*r.query, out);
  if (r.on) AliasesIn(*r.on, out);
  if (r.outerOn) AliasesIn(*r.outerOn, out);
}

void AliasesIn(const Query& q, std::set<std::string>& out) {
  if (q.left) AliasesIn(*q.left, out);
  if (q.right) AliasesIn(*q.right, out);
  for (const auto& o : q.orderBy)
    if (o.expr) AliasesIn(*o.expr, out);
  if (!q.block) return;
  for (const auto& f : q.block->from) AliasesIn(*f, out);
  for (const auto& i : q.block->items) AliasesIn(*i.expr, out);
  for (const auto& g : q.block->groupBy) AliasesIn(*g, out);
  if (q.block->where) AliasesIn(*q.block->where, out);
  if (q.block->having) AliasesIn(*q.block->having, out);
}

// Builds the inner query's select list and points the outer query's column
// references at it.
class Split {
public:
  Split(std::set<const TableRef*> mine, TableRef& ordered, Query& inner)
      : mine_(std::move(mine)), ordered_(ordered), inner_(inner) {}

  // A new inner column computing `e`; its 0-based index.
  int Add(ExprPtr e) {
    const int k = static_cast<int>(inner_.block->items.size());
    const std::string name = "c" + std::to_string(k + 1);
    OutputColumn c;
    c.name = c.sqlName = name;
    c.type = e->type;
    DescribeType(c.type, c.field, c.fieldSize);
    SourceColumn sc;
    sc.name = sc.sqlName = name;
    sc.type = e->type;
    sc.field = c.field;
    sc.fieldSize = c.fieldSize;
    SelectItem item;
    item.pos = e->pos;
    item.heading = item.sqlName = name;
    item.expr = std::move(e);
    inner_.block->items.push_back(std::move(item));
    inner_.columns.push_back(std::move(c));
    ordered_.columns.push_back(std::move(sc));
    return k;
  }

  // A reference to inner column k, typed as `type`.
  ExprPtr Ref(int k, SrcPos pos) {
    auto e = MakeExpr(ExprKind::Column, pos);
    e->names = {ordered_.columns[k].name};
    e->type = ordered_.columns[k].type;
    e->source = &ordered_;
    e->column = k;
    return e;
  }

  void Retarget(Expr& e) {
    if (e.kind == ExprKind::Column && mine_.count(e.source)) {
      const auto key = std::make_pair(e.source, e.column);
      auto it = columns_.find(key);
      if (it == columns_.end()) {
        auto copy = MakeExpr(ExprKind::Column, e.pos);
        copy->names = e.names;
        copy->type = e.type;
        copy->source = e.source;
        copy->column = e.column;
        it = columns_.emplace(key, Add(std::move(copy))).first;
      }
      e.source = &ordered_;
      e.column = it->second;
      return;
    }
    for (auto& a : e.args)
      if (a) Retarget(*a);
    if (e.query) Retarget(*e.query);
  }

  void Retarget(Query& q) {
    if (q.left) Retarget(*q.left);
    if (q.right) Retarget(*q.right);
    for (auto& o : q.orderBy)
      if (o.expr) Retarget(*o.expr);
    if (!q.block) return;
    for (auto& f : q.block->from) Retarget(*f);
    for (auto& i : q.block->items) Retarget(*i.expr);
    for (auto& g : q.block->groupBy) Retarget(*g);
    if (q.block->where) Retarget(*q.block->where);
    if (q.block->having) Retarget(*q.block->having);
  }

  void Retarget(TableRef& r) {
    if (r.left) Retarget(*r.left);
    if (r.right) Retarget(*r.right);
    if (r.query) Retarget(*r.query);
    if (r.on) Retarget(*r.on);
    if (r.outerOn) Retarget(*r.outerOn);
  }

private:
  std::set<const TableRef*> mine_;
  TableRef& ordered_;
  Query& inner_;
  std::map<std::pair<const TableRef*, int>, int> columns_;
};

}  // namespace

void ComputeSubqueriesAfterSort(Query& q, Target target) {
  if (!q.block || q.orderBy.empty()) return;
  QueryBlock& b = *q.block;
  if (b.distinct || b.grouped || !b.groupBy.empty() || b.having) return;
  std::vector<bool> late(b.items.size());
  bool any = false;
  for (std::size_t i = 0; i < b.items.size(); ++i) {
    late[i] = HoldsSubquery(*b.items[i].expr);
    any = any || late[i];
  }
  if (!any) return;
  for (const auto& o : q.orderBy)
    if (o.position > 0 && late[o.position - 1]) return;

  std::set<const TableRef*> mine;
  for (const auto& f : b.from) Leaves(*f, mine);
  std::set<std::string> taken;
  AliasesIn(q, taken);
  std::string alias = "ordered";
  for (int k = 2; taken.count(alias); ++k) alias = "ordered_" + std::to_string(k);

  auto ordered = std::make_unique<TableRef>();
  ordered->kind = TableRef::Kind::Derived;
  ordered->pos = q.pos;
  ordered->alias = ordered->sqlAlias = alias;
  ordered->query = std::make_unique<Query>();
  Query& inner = *ordered->query;
  inner.pos = q.pos;
  inner.keepOrder = true;
  inner.block = std::make_unique<QueryBlock>();
  inner.block->from = std::move(b.from);
  inner.block->where = std::move(b.where);
  Split split(std::move(mine), *ordered, inner);

  auto outer = std::make_unique<QueryBlock>();
  std::vector<int> innerOf(b.items.size(), -1);
  for (std::size_t i = 0; i < b.items.size(); ++i) {
    SelectItem item;
    item.alias = b.items[i].alias;
    item.heading = b.items[i].heading;
    item.sqlName = b.items[i].sqlName;
    item.pos = b.items[i].pos;
    if (late[i]) {
      item.expr = std::move(b.items[i].expr);
      split.Retarget(*item.expr);
    } else {
      const SqlType type = b.items[i].expr->type;
      innerOf[i] = split.Add(std::move(b.items[i].expr));
      item.expr = split.Ref(innerOf[i], item.pos);
      item.expr->type = type;
    }
    outer->items.push_back(std::move(item));
  }
  // The sort keys are the inner query's, named by position there.
  std::vector<OrderItem> outerOrder;
  for (auto& o : q.orderBy) {
    const int k = o.position > 0 ? innerOf[o.position - 1] : split.Add(std::move(o.expr));
    OrderItem in;
    in.desc = o.desc;
    in.nulls = o.nulls;
    in.pos = o.pos;
    in.position = k + 1;
    in.expr = MakeExpr(ExprKind::Number, o.pos, std::to_string(k + 1));
    inner.orderBy.push_back(std::move(in));
    if (target == Target::Postgres) {
      OrderItem out;
      out.desc = o.desc;
      out.nulls = o.nulls;
      out.pos = o.pos;
      out.expr = split.Ref(k, o.pos);
      outerOrder.push_back(std::move(out));
    }
  }
  outer->from.push_back(std::move(ordered));
  q.block = std::move(outer);
  q.orderBy = std::move(outerOrder);
}

}  // namespace korva::dbe::oracle
