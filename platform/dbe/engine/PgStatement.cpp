// Statements on a PostgreSQL server that return no cursor (DML, DDL with
// its catalog entry, blocks, COMMIT/ROLLBACK), and the catalog the engine
// keeps on the server in korva_sys.
#include <cstdlib>

#include "Internal.h"
#include "PgDriver.h"
#include "dbe/Routines.h"
#include "rtl/Exceptions.h"

namespace korva::dbe {

using oracle::StatementKind;

namespace {

// Doubles single quotes, so O'Brien becomes 'O''Brien'. Record needs literals because it sends
// several statements in one string, which bound parameters do not allow.
std::string Literal(const std::string& v) {
  std::string s = "'";
  for (char c : v) {
    if (c == '\'') s += '\'';
    s += c;
  }
  return s + "'";
}

std::string Ident(const std::string& v) {
  std::string s = "\"";
  for (char c : v) {
    if (c == '"') s += '"';
    s += c;
  }
  return s + "\"";
}

// PgRun uses this to recognise block steps that leave the transaction as they found it.
bool IsData(StatementKind k) {
  return k == StatementKind::Select || k == StatementKind::Insert || k == StatementKind::Update ||
         k == StatementKind::Delete;
}

// A failing statement changes nothing: inside a transaction it runs under a
// savepoint (the server would otherwise refuse the rest of the transaction);
// outside, under its own transaction when it has several steps.
template <typename Fn>
std::int64_t Atomically(Connection::Impl& conn, bool severalSteps, Fn fn) {
  const bool inTx = PgInTransaction(conn);
  // A lone statement outside a transaction is already atomic on the server, so it is spared the
  // extra round trips.
  if (!inTx && !severalSteps) return fn();
  // Calls may nest: a block opens the transaction, and a statement run inside it then finds inTx
  // true and takes a savepoint. Reusing the name is fine, since PostgreSQL resolves it to the
  // newest savepoint.
  PgExecSimple(conn, inTx ? "SAVEPOINT korva_stmt" : "BEGIN");
  try {
    std::int64_t n = fn();
    PgExecSimple(conn, inTx ? "RELEASE korva_stmt" : "COMMIT");
    return n;
  } catch (...) {
    // Plain PQexec reports failure through its result instead of throwing, so the original
    // exception is the one that reaches the caller. ROLLBACK TO leaves the savepoint in place,
    // hence the RELEASE after it. On a lost connection there is nothing left to roll back.
    if (conn.pg && conn.pg->conn && PQstatus(conn.pg->conn) == CONNECTION_OK)
      PQclear(PQexec(conn.pg->conn, inTx ? "ROLLBACK TO korva_stmt; RELEASE korva_stmt" : "ROLLBACK"));
    throw;
  }
}

std::int64_t RunData(Connection::Impl& conn, const oracle::Translation& t, const ParamValues& values) {
  std::vector<std::string> text;
  std::vector<bool> isNull;
  PgParams(t, values, text, isNull);
  PGresult* r = PgExec(conn, t.sqlite, text, isNull, t.kind);
  // PQcmdTuples gives the count as text, such as "3", and an empty string, read as 0, for commands
  // without one. It would also count the rows of a SELECT, which changes nothing, so that case is
  // fixed at 0.
  const std::int64_t n = t.kind == StatementKind::Select ? 0 : std::atoll(PQcmdTuples(r));
  PQclear(r);
  return n;
}

// DDL commits what came before it, as in Oracle; the object and its catalog
// entry are made together.
std::int64_t RunDdl(Connection::Impl& conn, const oracle::Translation& t) {
  // With the earlier work committed, Atomically finds no open transaction and starts its own. If
  // Record fails after the CREATE succeeded, the new object is rolled back along with its entry.
  if (PgInTransaction(conn)) PgExecSimple(conn, "COMMIT");
  conn.explicitTransaction = false;
  return Atomically(conn, true, [&]() -> std::int64_t {
    // The schema must exist before the object. Being created in the same transaction, a new schema
    // also disappears if the statement fails.
    if (t.kind == StatementKind::CreateTable || t.kind == StatementKind::CreateView)
      PgExecSimple(conn, "CREATE SCHEMA IF NOT EXISTS " + Ident(t.objectSchema));
    PQclear(PgExec(conn, t.sqlite, {}, {}, t.kind));
    if (t.created) conn.catalog->Record(*t.created);
    if (t.kind == StatementKind::DropTable || t.kind == StatementKind::DropView) conn.catalog->Prune();
    return 0;
  });
}

}  // namespace

std::int64_t PgRun(Connection::Impl& conn, const oracle::Translation& t, const ParamValues& values) {
  conn.CheckOpen();
  // A statement that writes keeps its meaning (committed at once outside
  // the program's transaction): the queries read through the driver's own
  // transaction end first.
  if (t.kind != StatementKind::Select) PgSettle(conn);
  PgSync(conn);
  switch (t.kind) {
    case StatementKind::Select:
    case StatementKind::Insert:
    case StatementKind::Update:
    case StatementKind::Delete:
      return Atomically(conn, false, [&] { return RunData(conn, t, values); });
    case StatementKind::CreateTable:
    case StatementKind::CreateIndex:
    case StatementKind::CreateView:
    case StatementKind::DropTable:
    case StatementKind::DropView:
    case StatementKind::DropIndex:
      return RunDdl(conn, t);
    case StatementKind::Commit:
    case StatementKind::Rollback:
      // The flag is cleared even when the server has no transaction open; in that case nothing is
      // sent and the call succeeds.
      conn.explicitTransaction = false;
      if (PgInTransaction(conn)) PgExecSimple(conn, t.kind == StatementKind::Commit ? "COMMIT" : "ROLLBACK");
      return 0;
    default:
      break;
  }
  // A block: all or nothing, unless it ends transactions itself.
  bool ownTransactions = false;
  // Steps Insert, Commit, Insert set this flag, and so does a CreateTable, because RunDdl commits.
  // Such a block runs unwrapped: its own COMMIT would end the surrounding transaction, and a later
  // RELEASE would find no savepoint.
  for (const auto& step : t.steps)
    ownTransactions = ownTransactions || (!IsData(step.kind) && step.kind != StatementKind::AlterSession &&
                                          step.kind != StatementKind::SetRole && step.kind != StatementKind::Block);
  // The block reports the sum of its steps: an insert of 2 rows and an update of 3 give 5.
  auto steps = [&]() -> std::int64_t {
    std::int64_t changed = 0;
    for (const auto& step : t.steps) changed += RunTranslation(conn, step, values);
    return changed;
  };
  const std::int64_t changed = ownTransactions ? steps() : Atomically(conn, true, steps);
  // A routine of the block may have changed the session's settings.
  PgPullSettings(conn);
  return changed;
}

// ---------------------------------------------------------------- catalog

namespace {

// Keeps the server's korva$ tables in memory, tagged with the version they were loaded at. Record
// and Prune write only to the server and advance that version; the next Refresh brings the change
// into memory.
class PgCatalog : public EngineCatalog {
public:
  explicit PgCatalog(Connection::Impl& conn) : EngineCatalog(&conn.session), conn_(conn) {}

  void Refresh() override {
    // A new sequence and one used once both show last_value 1; only is_called differs. Adding 1
    // when it is true gives 1, then 2 after the first nextval and 3 after the second, so the first
    // change is noticed too.
    PGresult* r = PgExec(conn_, "SELECT last_value + CASE WHEN is_called THEN 1 ELSE 0 END FROM \"korva$catalog_version\"");
    const long long version = std::atoll(PQgetvalue(r, 0, 0));
    PQclear(r);
    if (version == loaded_) return;
    // The version is stored only after Load succeeds, so a load that throws is tried again at the
    // next Refresh.
    Load();
    loaded_ = version;
  }

  void Record(const oracle::CatalogTable& table) override {
    const std::string key = " WHERE schema_name = " + Literal(table.schema) + " AND table_name = " + Literal(table.name);
    // Deleting before inserting makes this a replacement: recording a table again leaves no
    // columns behind from its former definition.
    std::string sql = "DELETE FROM \"korva$columns\"" + key + "; DELETE FROM \"korva$tables\"" + key + ";" +
                      "INSERT INTO \"korva$tables\" VALUES (" + Literal(table.schema) + ", " + Literal(table.name) +
                      ", " + (table.isView ? "true" : "false") + ");";
    int ordinal = 0;
    for (const auto& c : table.columns) {
      // Ordinals start at 1 and preserve the column order for Load. The type is stored as the
      // number of its FieldType value, so renumbering that enum would change the meaning of rows
      // already stored.
      sql += "INSERT INTO \"korva$columns\" VALUES (" + Literal(table.schema) + ", " + Literal(table.name) + ", " +
             std::to_string(++ordinal) + ", " + Literal(c.name) + ", " + Literal(c.oracleType) + ", " +
             std::to_string(static_cast<int>(c.type)) + ", " + std::to_string(c.size) + ", " +
             std::to_string(c.precision) + ", " + std::to_string(c.scale) + ", " + (c.nullable ? "true" : "false") +
             ");";
    }
    PgExecSimple(conn_, sql + "SELECT nextval('\"korva$catalog_version\"')");
    // Forces the next Refresh to reload. If the surrounding transaction rolls back, that reload
    // simply reads the former entry.
    loaded_ = -1;
  }

  void Prune() override {
    // to_regclass yields NULL for a missing relation instead of raising an error, so this finds
    // whatever is gone without being told its name. Tables go first, because the column cleanup
    // looks for columns whose table entry no longer exists.
    PgExecSimple(conn_,
                 "DELETE FROM \"korva$tables\" t WHERE to_regclass(quote_ident(t.schema_name) || '.' || "
                 "quote_ident(t.table_name)) IS NULL;"
                 "DELETE FROM \"korva$columns\" c WHERE NOT EXISTS (SELECT 1 FROM \"korva$tables\" t WHERE "
                 "t.schema_name = c.schema_name AND t.table_name = c.table_name);"
                 "SELECT nextval('\"korva$catalog_version\"')");
    loaded_ = -1;
  }

  // The routines live on the server: the installer that wrote their
  // PL/pgSQL bodies recorded them beside the tables.
  const oracle::CatalogRoutine* FindRoutine(std::string_view schema, std::string_view package,
                                            std::string_view name) const override {
    const std::string s = Upper(schema.empty() ? DefaultSchema() : std::string(schema));
    // The key has the same form as in Load, and an empty package leaves two adjacent dots, as in
    // "S..F". Only the arguments are upper-cased, so a routine recorded in lower case is not
    // found.
    auto it = serverRoutines_.find(s + "." + Upper(package) + "." + Upper(name));
    // The pointer refers into the map and is valid only until the next Load clears it.
    return it == serverRoutines_.end() ? nullptr : &it->second;
  }

  std::vector<std::string> Schemas() override {
    // Asks the server directly, so the answer does not depend on the last Refresh.
    PGresult* r = PgExec(conn_, "SELECT DISTINCT schema_name FROM \"korva$tables\" ORDER BY 1");
    std::vector<std::string> out;
    for (int i = 0; i < PQntuples(r); ++i) out.push_back(PQgetvalue(r, i, 0));
    PQclear(r);
    return out;
  }

private:
  void Load() {
    // Tables are loaded before columns because each column is attached to an entry already in
    // tables_.
    tables_.clear();
    PGresult* t = PgExec(conn_, "SELECT schema_name, table_name, is_view FROM \"korva$tables\"");
    for (int i = 0; i < PQntuples(t); ++i) {
      oracle::CatalogTable table;
      table.schema = PQgetvalue(t, i, 0);
      table.name = PQgetvalue(t, i, 1);
      table.isView = PQgetvalue(t, i, 2)[0] == 't';
      tables_[{table.schema, table.name}] = std::move(table);
    }
    PQclear(t);
    PGresult* c = PgExec(conn_,
                         "SELECT schema_name, table_name, column_name, oracle_type, field_type, size, \"precision\","
                         " scale, nullable FROM \"korva$columns\" ORDER BY schema_name, table_name, ordinal");
    for (int i = 0; i < PQntuples(c); ++i) {
      auto it = tables_.find({PQgetvalue(c, i, 0), PQgetvalue(c, i, 1)});
      // A column row without a table row is skipped; the query's ordering lets push_back keep the
      // rest in ordinal order.
      if (it == tables_.end()) continue;
      oracle::CatalogColumn col;
      col.name = PQgetvalue(c, i, 2);
      col.oracleType = PQgetvalue(c, i, 3);
      col.type = static_cast<FieldType>(std::atoi(PQgetvalue(c, i, 4)));
      col.size = std::atoi(PQgetvalue(c, i, 5));
      col.precision = std::atoi(PQgetvalue(c, i, 6));
      col.scale = std::atoi(PQgetvalue(c, i, 7));
      col.nullable = PQgetvalue(c, i, 8)[0] == 't';
      it->second.columns.push_back(std::move(col));
    }
    PQclear(c);
    serverRoutines_.clear();
    // Routines are reread only along with the tables, so a change to them is seen once the catalog
    // version has moved.
    PGresult* r = PgExec(conn_,
                         "SELECT schema_name, package_name, routine_name, is_function, field_type, min_args, max_args"
                         " FROM \"korva$routines\"");
    for (int i = 0; i < PQntuples(r); ++i) {
      oracle::CatalogRoutine routine;
      routine.schema = PQgetvalue(r, i, 0);
      routine.package = PQgetvalue(r, i, 1);
      routine.name = PQgetvalue(r, i, 2);
      routine.isFunction = PQgetvalue(r, i, 3)[0] == 't';
      routine.result = static_cast<FieldType>(std::atoi(PQgetvalue(r, i, 4)));
      routine.minArgs = std::atoi(PQgetvalue(r, i, 5));
      routine.maxArgs = std::atoi(PQgetvalue(r, i, 6));
      // The key is built from copies of the names before the assignment moves the routine, so it
      // is never made from emptied strings.
      serverRoutines_[routine.schema + "." + routine.package + "." + routine.name] = std::move(routine);
    }
    PQclear(r);
  }

  std::map<std::string, oracle::CatalogRoutine> serverRoutines_;
  Connection::Impl& conn_;
  // -1 means that nothing is loaded or that the copy is known to be stale.
  long long loaded_ = -1;
};

}  // namespace

// The catalog keeps a reference to conn and a pointer to its session, so it must not outlive the
// connection.
std::unique_ptr<EngineCatalog> MakePgCatalog(Connection::Impl& conn) { return std::make_unique<PgCatalog>(conn); }

}  // namespace korva::dbe
