// The (+) outer-join rewrite: Oracle's old join syntax to LEFT JOINs.
// The WHERE of a query block is split into its AND terms. A term holding
// (+) columns belongs to the one table those columns come from (the inner
// table of the outer join); it moves into that table's ON clause, and the
// other tables it names must come before it. A term comparing a (+) column
// with a constant or a bind also goes to the ON clause: in the WHERE it would
// discard the rows the outer join keeps.
#include <algorithm>
#include <map>
#include <set>

#include "oracle/Rewriter.h"
#include "oracle/Errors.h"

namespace korva::dbe::oracle {

namespace {

void SplitAnd(ExprPtr e, std::vector<ExprPtr>& out) {
  if (e->kind == ExprKind::And) {
    for (auto& a : e->args) SplitAnd(std::move(a), out);
    return;
  }
  out.push_back(std::move(e));
}

ExprPtr JoinAnd(std::vector<ExprPtr> terms) {
  if (terms.empty()) return nullptr;
  ExprPtr e = std::move(terms[0]);
  for (std::size_t i = 1; i < terms.size(); ++i) {
    auto a = MakeExpr(ExprKind::And, e->pos, "AND");
    a->type = SqlType::Of(TypeKind::Bool);
    a->args.push_back(std::move(e));
    a->args.push_back(std::move(terms[i]));
    e = std::move(a);
  }
  return e;
}

struct TermInfo {
  std::set<TableRef*> marked;     // tables of (+) columns
  std::set<TableRef*> others;     // tables of plain columns of this block
  const Expr* firstMarked = nullptr;
};

// Walks one term. `depth` counts nested query blocks, so that columns of
// this block seen from inside a subquery count as plain references.
void Scan(const Expr& e, TermInfo& info, int depth, bool underOrOrIn) {
  if (e.kind == ExprKind::Column && e.source) {
    if (e.outerJoin && depth == 0) {
      if (underOrOrIn) Fail(ora::k01719, e.pos);
      info.marked.insert(e.source);
      if (!info.firstMarked) info.firstMarked = &e;
    } else if (e.depth == depth) {
      info.others.insert(e.source);
    }
  }
  const bool orIn = underOrOrIn || e.kind == ExprKind::Or || e.kind == ExprKind::InList ||
                    e.kind == ExprKind::InQuery;
  for (const auto& a : e.args)
    if (a) Scan(*a, info, depth, orIn);
  if (e.query) {
    std::vector<const Query*> stack{e.query.get()};
    while (!stack.empty()) {
      const Query* q = stack.back();
      stack.pop_back();
      if (q->left) stack.push_back(q->left.get());
      if (q->right) stack.push_back(q->right.get());
      if (!q->block) continue;
      const QueryBlock& b = *q->block;
      for (const auto& item : b.items) Scan(*item.expr, info, depth + 1, false);
      if (b.where) Scan(*b.where, info, depth + 1, false);
      if (b.having) Scan(*b.having, info, depth + 1, false);
      for (const auto& g : b.groupBy) Scan(*g, info, depth + 1, false);
    }
  }
}

bool HasOuterMark(const Expr& e) {
  if (e.kind == ExprKind::Column && e.outerJoin) return true;
  for (const auto& a : e.args)
    if (a && HasOuterMark(*a)) return true;
  return false;
}

}  // namespace

void RewriteOuterJoins(QueryBlock& b) {
  if (!b.where || !HasOuterMark(*b.where)) return;
  for (const auto& f : b.from)
    if (f->kind == TableRef::Kind::Join) Fail(ora::k25156, b.where->pos);

  std::vector<ExprPtr> terms;
  SplitAnd(std::move(b.where), terms);
  std::vector<ExprPtr> keep;
  std::map<TableRef*, std::vector<ExprPtr>> onTerms;
  std::map<TableRef*, std::set<TableRef*>> deps;
  for (auto& t : terms) {
    TermInfo info;
    Scan(*t, info, 0, false);
    if (info.marked.empty()) {
      keep.push_back(std::move(t));
      continue;
    }
    if (info.marked.size() > 1) Fail(ora::k01468, info.firstMarked->pos);
    TableRef* inner = *info.marked.begin();
    for (TableRef* o : info.others)
      if (o != inner) deps[inner].insert(o);
    onTerms[inner].push_back(std::move(t));
  }

  // Tables that are not outer-joined keep their order and come first; each
  // outer-joined table follows once every table its ON clause names is placed.
  std::vector<TableRefPtr> placed;
  std::vector<TableRefPtr> pending;
  std::set<TableRef*> done;
  for (auto& f : b.from) {
    if (onTerms.count(f.get())) {
      pending.push_back(std::move(f));
    } else {
      done.insert(f.get());
      placed.push_back(std::move(f));
    }
  }
  while (!pending.empty()) {
    bool progress = false;
    for (std::size_t i = 0; i < pending.size(); ++i) {
      TableRef* r = pending[i].get();
      const auto& d = deps[r];
      if (!std::all_of(d.begin(), d.end(), [&](TableRef* x) { return done.count(x) > 0; })) continue;
      r->outerOn = JoinAnd(std::move(onTerms[r]));
      done.insert(r);
      placed.push_back(std::move(pending[i]));
      pending.erase(pending.begin() + static_cast<long>(i));
      progress = true;
      break;
    }
    if (!progress) Fail(ora::k01416, pending[0]->pos);
  }
  // A FROM list of outer-joined tables only: the first one starts the list.
  b.from = std::move(placed);
  if (!b.from.empty() && b.from[0]->outerOn) {
    keep.push_back(std::move(b.from[0]->outerOn));
  }
  b.where = JoinAnd(std::move(keep));
}

}  // namespace korva::dbe::oracle
