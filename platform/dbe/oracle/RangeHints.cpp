// Ranges over parameters, told to SQLite's planner. Debian's SQLite plans a
// statement once, before the values are bound, and guesses that
// `col BETWEEN ? AND ?` finds 1/64 of the rows: a period of many years then
// looks as cheap as a day, and the planner sorts where it could have walked
// an index in the order asked. The rewriter lists every such range (a
// block's AND term comparing a table column with two parameters) in the
// translation; the engine, knowing the bound values, works out the share of
// rows each one selects and has the statement translated again with those
// shares, printed as likelihood() around each bound. The rows are the same
// whatever the share: likelihood() only informs the planner.
#include <cstdio>

#include "oracle/Rewriter.h"

namespace korva::dbe::oracle {

namespace {

ExprPtr CopyColumn(const Expr& c) {
  auto e = MakeExpr(ExprKind::Column, c.pos);
  e->names = c.names;
  e->type = c.type;
  e->source = c.source;
  e->column = c.column;
  e->depth = c.depth;
  return e;
}

ExprPtr Bound(const char* op, ExprPtr column, ExprPtr value, double share) {
  const SrcPos pos = column->pos;
  auto cmp = MakeExpr(ExprKind::Compare, pos, op);
  cmp->type = SqlType::Of(TypeKind::Bool);
  cmp->args.push_back(std::move(column));
  cmp->args.push_back(std::move(value));
  char text[32];
  std::snprintf(text, sizeof text, "%.6f", share);
  auto p = MakeExpr(ExprKind::Number, pos, text);
  p->type = SqlType::Of(TypeKind::Number);
  std::vector<ExprPtr> args;
  args.push_back(std::move(cmp));
  args.push_back(std::move(p));
  return SqlCall("likelihood", std::move(args), SqlType::Of(TypeKind::Bool), pos);
}

bool IsTableColumn(const Expr& e) {
  return e.kind == ExprKind::Column && e.depth == 0 && e.column >= 0 && e.source &&
         e.source->kind == TableRef::Kind::Table && e.source->table;
}

}  // namespace

void Rewriter::HintRanges(ExprPtr& term) {
  if (term->kind == ExprKind::And) {
    for (auto& a : term->args) HintRanges(a);
    return;
  }
  if (term->kind != ExprKind::Between || term->negated) return;
  const Expr& col = *term->args[0];
  if (!IsTableColumn(col) || term->args[1]->kind != ExprKind::Bind || term->args[2]->kind != ExprKind::Bind) return;
  ParamRange r;
  r.schema = col.source->table->schema;
  r.table = col.source->table->name;
  r.column = col.source->columns[col.column].sqlName;
  r.low = term->args[1]->text;
  r.high = term->args[2]->text;
  const std::size_t k = ranges_.size();
  ranges_.push_back(std::move(r));
  if (k >= shares_.size() || !(shares_[k] > 0 && shares_[k] <= 1)) return;
  // The share goes on the lower bound; the upper one claims nothing more.
  const SrcPos pos = term->pos;
  ExprPtr lo = Bound(">=", CopyColumn(col), std::move(term->args[1]), shares_[k]);
  ExprPtr hi = Bound("<=", std::move(term->args[0]), std::move(term->args[2]), 1.0);
  auto both = MakeExpr(ExprKind::And, pos, "AND");
  both->type = SqlType::Of(TypeKind::Bool);
  both->args.push_back(std::move(lo));
  both->args.push_back(std::move(hi));
  term = std::move(both);
}

}  // namespace korva::dbe::oracle
