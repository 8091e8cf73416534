// The catalog kept in the database file: for every table and view created
// through the dialect, its Oracle column types, lengths and nullability
// (SQLite keeps none of them). The dialect resolves names against it.
// Loaded once and reloaded when the file's schema version moves, so a
// table created by another connection is seen at the next statement.
#include "Internal.h"
#include "dbe/Routines.h"
#include "rtl/Exceptions.h"
#include "oracle/Errors.h"

namespace korva::dbe {

namespace {

// Owns one prepared statement. If the constructor throws, the destructor does not run, so a failed
// prepare finalizes here, after copying the message, which belongs to the connection and may
// change with the next call on it.
struct Stmt {
  Stmt(sqlite3* db, const char* sql) {
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) {
      std::string msg = sqlite3_errmsg(db);
      sqlite3_finalize(s);
      throw EDatabaseError(ora::Message(ora::k00600, {"catalog", msg}));
    }
  }
  ~Stmt() { sqlite3_finalize(s); }
  // Copies the column's text, because SQLite's pointer holds only until the next step or finalize.
  // NULL reads as "", so callers cannot tell the two apart.
  std::string Text(int i) const {
    const char* p = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
    return p ? p : "";
  }
  sqlite3_stmt* s = nullptr;
};

// Takes a step's result: ROW and DONE count as success just as OK does. The error code and text
// are read from the connection, so call it straight after the step, before another call replaces
// them.
void Check(sqlite3* db, int rc) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
    int code = sqlite3_extended_errcode(db);
    throw EDatabaseError(OracleTextFor(code, sqlite3_errmsg(db), oracle::StatementKind::CreateTable));
  }
}

// Runs several statements separated by semicolons and stops at the first that fails. SQLite
// allocates the error text, so it is copied and freed before the throw.
void Exec(sqlite3* db, const char* sql) {
  char* err = nullptr;
  int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
  if (rc != SQLITE_OK) {
    std::string msg = err ? err : sqlite3_errstr(rc);
    sqlite3_free(err);
    throw EDatabaseError(OracleTextFor(sqlite3_extended_errcode(db), msg, oracle::StatementKind::CreateTable));
  }
}

// SQLITE_TRANSIENT makes SQLite copy the bytes, so a temporary such as the SqliteTableName result
// in Record may be passed. An empty string is stored as '' and not NULL, which the NOT NULL
// columns rely on.
void BindText(sqlite3_stmt* s, int i, const std::string& v) {
  sqlite3_bind_text(s, i, v.c_str(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
}

}  // namespace

// Tells a new file, a catalog file and anything else apart without writing. The count has no GROUP
// BY, so even an empty schema yields one row; a step that gives no row is a failure.
FileCatalog::Contents FileCatalog::Identify(sqlite3* db) {
  sqlite3_stmt* s = nullptr;
  int rc = sqlite3_prepare_v2(db,
                              "SELECT (SELECT page_count FROM pragma_page_count()), count(CASE WHEN type = 'table'"
                              " AND name IN ('korva$tables', 'korva$columns') THEN 1 END) FROM sqlite_schema",
                              -1, &s, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(s);
  const int pages = rc == SQLITE_ROW ? sqlite3_column_int(s, 0) : 0;
  const int metadata = rc == SQLITE_ROW ? sqlite3_column_int(s, 1) : 0;
  const std::string msg = sqlite3_errmsg(db);
  sqlite3_finalize(s);
  // Extended result codes keep the primary code in their low byte, hence the mask. A file that is
  // not a database is an answer here, not an error.
  if ((rc & 0xFF) == SQLITE_NOTADB) return Contents::Other;
  if (rc != SQLITE_ROW) throw EDatabaseError(OracleTextFor(sqlite3_extended_errcode(db), msg, oracle::StatementKind::Select));
  // Must come before the metadata test: an empty file has 0 metadata tables too and would pass for
  // Other.
  if (pages == 0) return Contents::Empty;
  return metadata == 2 ? Contents::Korva : Contents::Other;
}

// Can be run again on an existing catalog: tables already there are left as they are, with their
// rows. Identify does not look for the roles table, so a file lacking only that one still counts
// as Korva and gains it here.
void FileCatalog::Install(sqlite3* db) {
  const char* ddl =
      "CREATE TABLE IF NOT EXISTS \"korva$tables\"("
      " schema_name TEXT NOT NULL, table_name TEXT NOT NULL, sqlite_name TEXT NOT NULL,"
      " is_view INTEGER NOT NULL, PRIMARY KEY(schema_name, table_name));"
      "CREATE TABLE IF NOT EXISTS \"korva$columns\"("
      " schema_name TEXT NOT NULL, table_name TEXT NOT NULL, ordinal INTEGER NOT NULL,"
      " column_name TEXT NOT NULL, oracle_type TEXT, field_type INTEGER, size INTEGER,"
      " precision INTEGER, scale INTEGER, nullable INTEGER,"
      " PRIMARY KEY(schema_name, table_name, ordinal));"
      "CREATE TABLE IF NOT EXISTS \"korva$roles\"("
      " role_name TEXT PRIMARY KEY, salt BLOB NOT NULL, hash BLOB NOT NULL, iterations INTEGER NOT NULL);";
  Exec(db, ddl);
}

// schema_version moves when a table or view is created or dropped, not when rows change. The
// version is noted only after Load returns, so a Load that throws is tried again next time.
void FileCatalog::Refresh() {
  Stmt v(db_, "PRAGMA schema_version");
  int version = sqlite3_step(v.s) == SQLITE_ROW ? sqlite3_column_int(v.s, 0) : 0;
  if (version != loadedVersion_) {
    Load();
    loadedVersion_ = version;
  }
}

// Tables are read first, so that each column row finds its entry; the ordinal order rebuilds the
// column list as Record wrote it. Clearing the map ends the life of pointers FindTable gave out
// earlier.
void FileCatalog::Load() {
  tables_.clear();
  Stmt t(db_, "SELECT schema_name, table_name, is_view FROM \"korva$tables\"");
  while (sqlite3_step(t.s) == SQLITE_ROW) {
    oracle::CatalogTable table;
    table.schema = t.Text(0);
    table.name = t.Text(1);
    table.isView = sqlite3_column_int(t.s, 2) != 0;
    tables_[{table.schema, table.name}] = std::move(table);
  }
  Stmt c(db_,
         "SELECT schema_name, table_name, column_name, oracle_type, field_type, size, precision, scale,"
         " nullable FROM \"korva$columns\" ORDER BY schema_name, table_name, ordinal");
  while (sqlite3_step(c.s) == SQLITE_ROW) {
    auto it = tables_.find({c.Text(0), c.Text(1)});
    if (it == tables_.end()) continue;
    oracle::CatalogColumn col;
    col.name = c.Text(2);
    col.oracleType = c.Text(3);
    // The file holds the enumerator's number (Float is 2, DateTime is 4), so reordering FieldType
    // would change the meaning of files already written.
    col.type = static_cast<FieldType>(sqlite3_column_int(c.s, 4));
    col.size = sqlite3_column_int(c.s, 5);
    col.precision = sqlite3_column_int(c.s, 6);
    col.scale = sqlite3_column_int(c.s, 7);
    col.nullable = sqlite3_column_int(c.s, 8) != 0;
    it->second.columns.push_back(std::move(col));
  }
}

// Matches names exactly as stored, with no case folding. The result points into the map and lasts
// until the next Load.
const oracle::CatalogTable* EngineCatalog::FindTable(std::string_view schema, std::string_view name) const {
  std::string s = schema.empty() ? DefaultSchema() : std::string(schema);
  auto it = tables_.find({s, std::string(name)});
  return it == tables_.end() ? nullptr : &it->second;
}

// The registry hands out a copy, so the result is kept in routines_ to have something to point to.
// Each lookup overwrites the entry, which picks up a redefined routine. The key uses the stored
// names; without a package it looks like "KORVA..F".
const oracle::CatalogRoutine* EngineCatalog::FindRoutine(std::string_view schema, std::string_view package,
                                                       std::string_view name) const {
  RoutineDef def;
  std::string s = schema.empty() ? DefaultSchema() : std::string(schema);
  if (!RoutineRegistry::Global().Find(s, package, name, &def)) return nullptr;
  std::string key = def.schema + "." + def.package + "." + def.name;
  oracle::CatalogRoutine& r = routines_[key];
  r.schema = def.schema;
  r.package = def.package;
  r.name = def.name;
  r.isFunction = def.isFunction;
  r.result = def.result;
  r.minArgs = def.minArgs;
  r.maxArgs = def.maxArgs;
  return &r;
}

std::string EngineCatalog::DefaultSchema() const {
  return session_->currentSchema.empty() ? session_->user : session_->currentSchema;
}

// Old column rows go first: the insert below is a plain one, so a leftover ordinal 1 would break
// the primary key, and a table going from 5 columns to 3 would keep 4 and 5.
void FileCatalog::Record(const oracle::CatalogTable& table) {
  Stmt del(db_, "DELETE FROM \"korva$columns\" WHERE schema_name = ?1 AND table_name = ?2");
  BindText(del.s, 1, table.schema);
  BindText(del.s, 2, table.name);
  Check(db_, sqlite3_step(del.s));
  Stmt ins(db_,
           "INSERT OR REPLACE INTO \"korva$tables\"(schema_name, table_name, sqlite_name, is_view)"
           " VALUES(?1, ?2, ?3, ?4)");
  BindText(ins.s, 1, table.schema);
  BindText(ins.s, 2, table.name);
  BindText(ins.s, 3, oracle::SqliteTableName(table.schema, table.name));
  sqlite3_bind_int(ins.s, 4, table.isView ? 1 : 0);
  Check(db_, sqlite3_step(ins.s));
  Stmt col(db_,
           "INSERT INTO \"korva$columns\"(schema_name, table_name, ordinal, column_name, oracle_type,"
           " field_type, size, precision, scale, nullable) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)");
  int ordinal = 0;
  for (const auto& c : table.columns) {
    // A stepped statement must be reset before it takes new bindings; on the first pass this does
    // nothing.
    sqlite3_reset(col.s);
    BindText(col.s, 1, table.schema);
    BindText(col.s, 2, table.name);
    sqlite3_bind_int(col.s, 3, ++ordinal);
    BindText(col.s, 4, c.name);
    BindText(col.s, 5, c.oracleType);
    sqlite3_bind_int(col.s, 6, static_cast<int>(c.type));
    sqlite3_bind_int(col.s, 7, c.size);
    sqlite3_bind_int(col.s, 8, c.precision);
    sqlite3_bind_int(col.s, 9, c.scale);
    sqlite3_bind_int(col.s, 10, c.nullable ? 1 : 0);
    Check(db_, sqlite3_step(col.s));
  }
  // Writing catalog rows does not move schema_version, so the mismatch is forced to make the next
  // Refresh load them.
  loadedVersion_ = -1;
}

// Drops the entries whose SQLite table or view is gone, matching by the stored sqlite_name. An
// index of that name does not keep an entry alive.
void FileCatalog::Prune() {
  const char* sql =
      "DELETE FROM \"korva$columns\" WHERE NOT EXISTS (SELECT 1 FROM \"korva$tables\" t, sqlite_schema m"
      " WHERE t.schema_name = \"korva$columns\".schema_name AND t.table_name = \"korva$columns\".table_name"
      " AND m.name = t.sqlite_name AND m.type IN ('table', 'view'));"
      "DELETE FROM \"korva$tables\" WHERE NOT EXISTS (SELECT 1 FROM sqlite_schema m"
      " WHERE m.name = \"korva$tables\".sqlite_name AND m.type IN ('table', 'view'));";
  Exec(db_, sql);
  loadedVersion_ = -1;
}

// Queries the file and not the loaded map, so it needs no Refresh first.
std::vector<std::string> FileCatalog::Schemas() {
  std::vector<std::string> out;
  Stmt s(db_, "SELECT DISTINCT schema_name FROM \"korva$tables\" ORDER BY 1");
  while (sqlite3_step(s.s) == SQLITE_ROW) out.push_back(s.Text(0));
  return out;
}

}  // namespace korva::dbe
