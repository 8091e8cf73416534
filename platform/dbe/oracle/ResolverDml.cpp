// Name resolution of statements other than plain queries: INSERT, UPDATE,
// DELETE targets and their columns, CREATE TABLE/VIEW/INDEX, DROP, and the
// procedure calls of anonymous blocks.
#include <set>

#include "oracle/Resolver.h"

namespace korva::dbe::oracle {

void Resolver::ResolveStatement(Statement& st) {
  switch (st.kind) {
    case StatementKind::Select:
      if (st.procedureCall) ResolveProcedureCall(st);
      else ResolveQuery(*st.query, nullptr);
      return;
    case StatementKind::Insert:
    case StatementKind::Update:
    case StatementKind::Delete:
      ResolveDml(st);
      return;
    case StatementKind::CreateTable:
      ResolveCreateTable(st);
      return;
    case StatementKind::CreateView:
      ResolveCreateView(st);
      return;
    case StatementKind::CreateIndex: {
      target_ = FindTable(st.target->schema, st.target->name, st.target->pos);
      if (target_->isView) Fail("ORA-01702", "a view is not appropriate here", st.target->pos);
      for (std::size_t i = 0; i < st.columnNames.size(); ++i) {
        bool found = false;
        for (const auto& c : target_->columns) found = found || c.name == st.columnNames[i];
        if (!found) InvalidIdentifier("\"" + st.columnNames[i] + "\"", st.columnPos[i]);
      }
      return;
    }
    case StatementKind::DropTable:
    case StatementKind::DropView:
      target_ = FindTable(st.target->schema, st.target->name, st.target->pos);
      if (st.kind == StatementKind::DropTable && target_->isView)
        Fail("ORA-00942", "table or view does not exist", st.target->pos);
      if (st.kind == StatementKind::DropView && !target_->isView)
        Fail("ORA-00942", "table or view does not exist", st.target->pos);
      return;
    default:
      return;
  }
}

void Resolver::ResolveDml(Statement& st) {
  TableRef& t = *st.target;
  ResolveTable(t);
  if (t.kind == TableRef::Kind::Dual) Fail("ORA-01031", "insufficient privileges", t.pos);
  target_ = t.table;
  if (target_->isView) Unsupported("DML on a view", t.pos);
  Scope s;
  s.items.push_back(&t);
  auto columnIndex = [&](const std::string& name, const SrcPos& pos) {
    for (std::size_t i = 0; i < t.columns.size(); ++i)
      if (t.columns[i].name == name) return static_cast<int>(i);
    InvalidIdentifier("\"" + name + "\"", pos);
  };
  if (st.kind == StatementKind::Insert) {
    std::vector<int> cols;
    std::set<int> seen;
    if (st.columnNames.empty()) {
      for (std::size_t i = 0; i < t.columns.size(); ++i) cols.push_back(static_cast<int>(i));
    } else {
      for (std::size_t i = 0; i < st.columnNames.size(); ++i) {
        const int c = columnIndex(st.columnNames[i], st.columnPos[i]);
        if (!seen.insert(c).second) Fail("ORA-00957", "duplicate column name", st.columnPos[i]);
        cols.push_back(c);
      }
    }
    st.columnDesc = cols;  // target column indexes, in order
    std::size_t count;
    if (st.query) {
      ResolveQuery(*st.query, nullptr);
      count = st.query->columns.size();
    } else {
      Scope empty;
      for (auto& v : st.values) Resolve(v, empty, Ctx{});
      count = st.values.size();
    }
    if (count < cols.size()) Fail("ORA-00947", "not enough values", st.pos);
    if (count > cols.size()) Fail("ORA-00913", "too many values", st.pos);
    return;
  }
  if (st.kind == StatementKind::Update) {
    std::set<int> seen;
    for (auto& a : st.sets) {
      a.targetColumn = columnIndex(a.column, a.pos);
      if (!seen.insert(a.targetColumn).second) Fail("ORA-00957", "duplicate column name", a.pos);
      Resolve(a.value, s, Ctx{});
    }
  }
  if (st.where) Resolve(st.where, s, Ctx{});
}

void Resolver::ResolveCreateTable(Statement& st) {
  TableRef& t = *st.target;
  if (t.schema.empty()) t.schema = catalog_.DefaultSchema();
  if (catalog_.FindTable(t.schema, t.name))
    Fail("ORA-00955", "name is already used by an existing object", t.pos);
  std::set<std::string> names;
  int primaryKeys = 0;
  for (auto& c : st.columns) {
    if (!names.insert(c.name).second) Fail("ORA-00957", "duplicate column name", c.pos);
    if (c.primaryKey) ++primaryKeys;
    if (c.defaultValue) {
      Scope empty;
      Resolve(c.defaultValue, empty, Ctx{});
    }
  }
  if (primaryKeys > 1) Fail("ORA-02260", "table can have only one primary key", st.pos);
}

void Resolver::ResolveCreateView(Statement& st) {
  TableRef& t = *st.target;
  if (t.schema.empty()) t.schema = catalog_.DefaultSchema();
  const CatalogTable* existing = catalog_.FindTable(t.schema, t.name);
  if (existing && (!st.orReplace || !existing->isView))
    Fail("ORA-00955", "name is already used by an existing object", t.pos);
  ResolveQuery(*st.query, nullptr);
  auto& cols = st.query->columns;
  if (!st.columnNames.empty()) {
    if (st.columnNames.size() != cols.size())
      Fail(st.columnNames.size() < cols.size() ? "ORA-01730" : "ORA-01730",
           "invalid number of column names specified", st.pos);
    for (std::size_t i = 0; i < cols.size(); ++i) cols[i].name = st.columnNames[i];
  } else if (st.query->block) {
    for (const auto& item : st.query->block->items)
      if (item.alias.empty() && item.expr->kind != ExprKind::Column)
        Fail("ORA-00998", "must name this expression with a column alias", item.pos);
  }
  std::set<std::string> names;
  for (const auto& c : cols)
    if (!names.insert(c.name).second) Fail("ORA-00957", "duplicate column name", st.pos);
}

void Resolver::ResolveProcedureCall(Statement& st) {
  Expr& call = *st.call;
  std::string dotted;
  for (const auto& n : call.names) dotted += (dotted.empty() ? "" : ".") + n;
  if (!ResolveRoutine(call, call.names))
    Fail("ORA-06550", "PLS-00201: identifier '" + dotted + "' must be declared", call.pos);
  if (call.routine->isFunction)
    Fail("ORA-06550", "PLS-00221: '" + call.names.back() + "' is not a procedure or is undefined", call.pos);
  const int argc = static_cast<int>(call.args.size());
  if (argc < call.routine->minArgs || argc > call.routine->maxArgs)
    Fail("ORA-06550", "PLS-00306: wrong number or types of arguments in call to '" + call.names.back() + "'",
         call.pos);
  Scope empty;
  for (auto& a : call.args) Resolve(a, empty, Ctx{});
}

}  // namespace korva::dbe::oracle
