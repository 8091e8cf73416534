// Name resolution of statements other than plain queries: INSERT, UPDATE,
// DELETE targets and their columns, CREATE TABLE/VIEW/INDEX, DROP, and the
// procedure calls of anonymous blocks.
#include <set>

#include "oracle/Resolver.h"
#include "oracle/Errors.h"

namespace korva::dbe::oracle {

// Sets target_ only for DML, CREATE INDEX and DROP. The other kinds leave it as it was, and kinds
// without a case need no name resolution.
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
      // An index is accepted on a table only, though FindTable returns views as well.
      if (target_->isView) Fail(ora::k01702, st.target->pos);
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
      // An object of the wrong kind is reported just like a missing one, so DROP TABLE on a view
      // gives the same error as on an unknown name.
      if (st.kind == StatementKind::DropTable && target_->isView) Fail(ora::k00942, st.target->pos);
      if (st.kind == StatementKind::DropView && !target_->isView) Fail(ora::k00942, st.target->pos);
      return;
    default:
      return;
  }
}

void Resolver::ResolveDml(Statement& st) {
  TableRef& t = *st.target;
  ResolveTable(t);
  // ResolveTable has turned the target into Dual without setting t.table, so this test has to come
  // before target_ is read.
  if (t.kind == TableRef::Kind::Dual) Fail(ora::k01031, t.pos);
  target_ = t.table;
  if (target_->isView) Unsupported("DML on a view", t.pos);
  Scope s;
  s.items.push_back(&t);
  // Nothing is returned after InvalidIdentifier, so the lambda depends on that call not coming
  // back.
  auto columnIndex = [&](const std::string& name, const SrcPos& pos) {
    for (std::size_t i = 0; i < t.columns.size(); ++i)
      if (t.columns[i].name == name) return static_cast<int>(i);
    InvalidIdentifier("\"" + name + "\"", pos);
  };
  if (st.kind == StatementKind::Insert) {
    std::vector<int> cols;
    std::set<int> seen;
    // Without a column list the values go to every column of the table, in catalog order.
    if (st.columnNames.empty()) {
      for (std::size_t i = 0; i < t.columns.size(); ++i) cols.push_back(static_cast<int>(i));
    } else {
      for (std::size_t i = 0; i < st.columnNames.size(); ++i) {
        const int c = columnIndex(st.columnNames[i], st.columnPos[i]);
        if (!seen.insert(c).second) Fail(ora::k00957, st.columnPos[i]);
        cols.push_back(c);
      }
    }
    st.columnDesc = cols;  // target column indexes, in order
    std::size_t count;
    if (st.query) {
      // The source query gets no parent, so it cannot read columns of the row being inserted.
      // VALUES gets an empty scope for the same reason.
      ResolveQuery(*st.query, nullptr);
      count = st.query->columns.size();
    } else {
      Scope empty;
      for (auto& v : st.values) Resolve(v, empty, Ctx{});
      count = st.values.size();
    }
    // With three target columns, two values fail here and four fail on the next line.
    if (count < cols.size()) Fail(ora::k00947, st.pos);
    if (count > cols.size()) Fail(ora::k00913, st.pos);
    return;
  }
  if (st.kind == StatementKind::Update) {
    std::set<int> seen;
    for (auto& a : st.sets) {
      a.targetColumn = columnIndex(a.column, a.pos);
      if (!seen.insert(a.targetColumn).second) Fail(ora::k00957, a.pos);
      // Values are resolved in the target's scope, so SET SAL = SAL + 1 reads the row being
      // updated, and a subquery can correlate with it. The empty Ctx rules out (+) and group
      // functions.
      Resolve(a.value, s, Ctx{});
    }
  }
  if (st.where) Resolve(st.where, s, Ctx{});
}

void Resolver::ResolveCreateTable(Statement& st) {
  TableRef& t = *st.target;
  // The default schema is written into the target itself, so code that reads the statement
  // afterwards finds a full name.
  if (t.schema.empty()) t.schema = catalog_.DefaultSchema();
  if (catalog_.FindTable(t.schema, t.name)) Fail(ora::k00955, t.pos);
  std::set<std::string> names;
  int primaryKeys = 0;
  for (auto& c : st.columns) {
    if (!names.insert(c.name).second) Fail(ora::k00957, c.pos);
    if (c.primaryKey) ++primaryKeys;
    if (c.defaultValue) {
      // A default value has no row to read, hence the empty scope; literals, built-ins and
      // routines still resolve.
      Scope empty;
      Resolve(c.defaultValue, empty, Ctx{});
    }
  }
  if (primaryKeys > 1) Fail(ora::k02260, st.pos);
}

void Resolver::ResolveCreateView(Statement& st) {
  TableRef& t = *st.target;
  if (t.schema.empty()) t.schema = catalog_.DefaultSchema();
  const CatalogTable* existing = catalog_.FindTable(t.schema, t.name);
  // OR REPLACE may replace a view but not a table that holds the name.
  if (existing && (!st.orReplace || !existing->isView)) Fail(ora::k00955, t.pos);
  ResolveQuery(*st.query, nullptr);
  auto& cols = st.query->columns;
  if (!st.columnNames.empty()) {
    if (st.columnNames.size() != cols.size()) Fail(ora::k01730, st.pos);
    // Only the visible name changes; sqlName remains as the query gave it.
    for (std::size_t i = 0; i < cols.size(); ++i) cols[i].name = st.columnNames[i];
  } else if (st.query->block) {
    // Runs after ResolveQuery, when "*" has become plain columns and a bare name that proved to be
    // a function is already a Call, which needs an alias.
    for (const auto& item : st.query->block->items)
      if (item.alias.empty() && item.expr->kind != ExprKind::Column) Fail(ora::k00998, item.pos);
  }
  std::set<std::string> names;
  for (const auto& c : cols)
    if (!names.insert(c.name).second) Fail(ora::k00957, st.pos);
}

void Resolver::ResolveProcedureCall(Statement& st) {
  Expr& call = *st.call;
  std::string dotted;
  for (const auto& n : call.names) dotted += (dotted.empty() ? "" : ".") + n;
  // The call is bound in place: the routine and its full name are stored in st.call. The checks on
  // kind and argument count below need that routine, so the order is fixed.
  if (!ResolveRoutine(call, call.names)) Fail(ora::k06550Pls00201, {dotted}, call.pos);
  if (call.routine->isFunction) Fail(ora::k06550Pls00221, {call.names.back()}, call.pos);
  const int argc = static_cast<int>(call.args.size());
  if (argc < call.routine->minArgs || argc > call.routine->maxArgs)
    Fail(ora::k06550Pls00306, {call.names.back()}, call.pos);
  Scope empty;
  for (auto& a : call.args) Resolve(a, empty, Ctx{});
}

}  // namespace korva::dbe::oracle
