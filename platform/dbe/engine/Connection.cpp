// Connections: opening the database file, the registry of live handles that
// adoption checks against, transactions, and the one-shot helpers.
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <unordered_set>

#include "Internal.h"
#include "PgDriver.h"
#include "rtl/Exceptions.h"
#include "rtl/Secrets.h"

#if __has_include("dbe/oracle/Functions.h")
#include "dbe/oracle/Functions.h"
#include "oracle/Errors.h"
#define KORVA_HAVE_ORACLE_FUNCTIONS 1
#endif

namespace korva::dbe {

namespace {

// Handles are raw addresses that cross the module boundary; a handle is
// only trusted when it is in this set.
std::mutex& HandleMutex() { static std::mutex m; return m; }
std::unordered_set<const Connection*>& LiveHandles() {
  static std::unordered_set<const Connection*> s;
  return s;
}

}  // namespace

// ---------------------------------------------------------------- Impl

Connection::Impl::~Impl() { Close(); }

void Connection::Impl::Close() {
  for (StatementSlot* s : slots) {
    if (s->stmt) sqlite3_finalize(s->stmt);
    s->stmt = nullptr;
  }
  slots.clear();
  for (auto& [sql, stmt] : control) sqlite3_finalize(stmt);
  control.clear();
  owner = nullptr;
  catalog.reset();
  pg.reset();
  if (db) {
    sqlite3_close_v2(db);
    db = nullptr;
  }
}

void Connection::Impl::CheckOpen() const {
  // A server connection that was lost stays lost: the host reconnects.
  if ((!db && !pg) || !owner || (pg && pg->lost)) throw EDatabaseError(ora::Message(ora::k03114));
}

// ---------------------------------------------------------------- slots

StatementSlot::StatementSlot(std::shared_ptr<Connection::Impl> c, std::string text)
    : conn(std::move(c)), sql(std::move(text)) {
  conn->slots.insert(this);
}

StatementSlot::~StatementSlot() {
  Finalize();
  conn->slots.erase(this);
}

void StatementSlot::Finalize() {
  if (stmt) sqlite3_finalize(stmt);
  stmt = nullptr;
}

sqlite3_stmt* StatementSlot::Get() {
  conn->CheckOpen();
  if (!stmt) {
    int rc = sqlite3_prepare_v3(conn->db, sql.data(), static_cast<int>(sql.size()),
                                SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    if (rc != SQLITE_OK) {
      sqlite3_finalize(stmt);
      stmt = nullptr;
      RaiseSqlite(*conn, rc);
    }
  }
  return stmt;
}

// ---------------------------------------------------------------- Connection

Connection::Connection(std::shared_ptr<Impl> impl) : impl_(std::move(impl)) {}

std::unique_ptr<Connection> Connection::Open(const std::string& path, const ConnectOptions& options) {
  if (path.empty()) throw EDatabaseError(ora::Message(ora::k12154));
  if (IsServerUrl(path)) return OpenServer(path, options);
  const std::string cannot = ora::Message(ora::k01157);
  const bool plainFile = path != ":memory:" && path.rfind("file:", 0) != 0;
  if (!options.create && plainFile && ::access(path.c_str(), F_OK) != 0 && errno == ENOENT)
    throw EDatabaseError(cannot + path + " - the file does not exist");
  auto impl = std::make_shared<Impl>();
  impl->path = path;
  impl->sessionName = options.session;
  impl->session.user = Upper(options.user.empty() ? std::string("KORVA") : options.user);

  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI;
  if (options.create) flags |= SQLITE_OPEN_CREATE;
  int rc = sqlite3_open_v2(path.c_str(), &impl->db, flags, nullptr);
  if (rc != SQLITE_OK) {
    std::string why = impl->db ? sqlite3_errmsg(impl->db) : sqlite3_errstr(rc);
    sqlite3_close_v2(impl->db);
    impl->db = nullptr;
    throw EDatabaseError(cannot + path + " - " + why);
  }
  sqlite3_extended_result_codes(impl->db, 1);
  sqlite3_busy_timeout(impl->db, 5000);

  std::unique_ptr<Connection> conn(new Connection(impl));
  impl->owner = conn.get();
  try {
    // Nothing is written before the file is known to be ours: another
    // program's file (or an empty one the caller did not ask to create a
    // database in) is refused as it is.
    const FileCatalog::Contents contents = FileCatalog::Identify(impl->db);
    if (contents == FileCatalog::Contents::Other || (contents == FileCatalog::Contents::Empty && !options.create)) {
      impl->Close();
      throw EDatabaseError(cannot + "- " + path + " is not a Korva database" +
                           (contents == FileCatalog::Contents::Empty ? " (the file is empty)" : ""));
    }
    ExecSqlite(*impl, "PRAGMA foreign_keys = ON");
    // WAL lets the host's connection and others read while one writes; a
    // file system without shared memory keeps the default journal.
    sqlite3_exec(impl->db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
    ExecSqlite(*impl, "PRAGMA synchronous = NORMAL");
    // A file the user may only read is read as it is.
    if (sqlite3_db_readonly(impl->db, "main") != 1) FileCatalog::Install(impl->db);
    impl->catalog = std::make_unique<FileCatalog>(impl->db, &impl->session);
#ifdef KORVA_HAVE_ORACLE_FUNCTIONS
    oracle::RegisterOracleFunctions(impl->db, &impl->session);
#endif
    RegisterEngineFunctions(*impl);
    RegisterColumnCheckFunctions(*impl);
  } catch (const EDatabaseError& e) {
    if (!impl->db) throw;
    impl->Close();
    throw EDatabaseError(cannot + path + " - " + e.Message);
  }
  std::lock_guard<std::mutex> lock(HandleMutex());
  LiveHandles().insert(conn.get());
  return conn;
}

Connection::~Connection() {
  {
    std::lock_guard<std::mutex> lock(HandleMutex());
    LiveHandles().erase(this);
  }
  impl_->Close();
}

bool Connection::IsOpenHandle(DBHandle handle) {
  std::lock_guard<std::mutex> lock(HandleMutex());
  return handle && LiveHandles().count(handle) > 0;
}

Connection& Connection::FromHandle(DBHandle handle) {
  if (!handle) throw EDatabaseError("Invalid database handle: none given");
  if (!IsOpenHandle(handle)) throw EDatabaseError("Invalid database handle: the connection is not open");
  return *handle;
}

const std::string& Connection::Path() const { return impl_->path; }
const std::string& Connection::SessionName() const { return impl_->sessionName; }
SessionState& Connection::Session() { return impl_->session; }

std::int64_t Connection::Execute(std::string_view oracleSql, const ParamValues& params) {
  auto st = Prepare(oracleSql);
  st->Bind(params);
  return st->Execute();
}

Variant Connection::QueryValue(std::string_view oracleSql, const ParamValues& params) {
  auto st = Prepare(oracleSql);
  st->Bind(params);
  auto cur = st->Open();
  if (!cur->Next() || cur->Fields().empty()) return Variant::Null();
  return cur->Value(0);
}

std::unique_ptr<Connection> Connection::OpenServer(const std::string& url, const ConnectOptions& options) {
  auto impl = std::make_shared<Impl>();
  impl->path = RedactUrl(url);
  impl->sessionName = options.session;
  impl->session.user = Upper(options.user.empty() ? std::string("KORVA") : options.user);
  std::unique_ptr<Connection> conn(new Connection(impl));
  impl->owner = conn.get();
  try {
    PgOpen(*impl, url, options);
    impl->catalog = MakePgCatalog(*impl);
  } catch (const EDatabaseError&) {
    impl->Close();
    throw;
  }
  std::lock_guard<std::mutex> lock(HandleMutex());
  LiveHandles().insert(conn.get());
  return conn;
}

void Connection::SetProgressHandler(std::function<bool()> handler) {
  impl_->CheckOpen();
  impl_->progress = std::move(handler);
  if (impl_->pg) impl_->pg->progress = impl_->progress;  // asked while rows are awaited
  if (!impl_->db) return;
  if (!impl_->progress) {
    sqlite3_progress_handler(impl_->db, 0, nullptr, nullptr);
    return;
  }
  // Non-zero interrupts the statement (SQLITE_INTERRUPT, ORA-01013).
  sqlite3_progress_handler(
      impl_->db, 4000,
      [](void* p) -> int {
        auto* impl = static_cast<Impl*>(p);
        try {
          return impl->progress && !impl->progress() ? 1 : 0;
        } catch (...) {
          return 1;
        }
      },
      impl_.get());
}

void Connection::StartTransaction() {
  impl_->CheckOpen();
  if (impl_->pg) {
    PgSettle(*impl_);
    if (PgInTransaction(*impl_)) throw EDatabaseError("A transaction is already active");
    PgExecSimple(*impl_, "BEGIN");
    impl_->explicitTransaction = true;
    return;
  }
  if (!sqlite3_get_autocommit(impl_->db))
    throw EDatabaseError("A transaction is already active");
  // A deferred transaction that read first and then writes cannot wait for
  // another connection's write lock (its snapshot would be stale): it fails
  // at once. Taking the lock at the start waits for it like any statement.
  // A file opened for reading has no lock to take.
  ExecControl(*impl_, sqlite3_db_readonly(impl_->db, "main") == 1 ? "BEGIN" : "BEGIN IMMEDIATE");
  impl_->explicitTransaction = true;
}

void Connection::KeepRowsInSession(std::string_view schema, std::string_view table) {
  impl_->CheckOpen();
  const oracle::CatalogTable* known = Catalog().FindTable(Upper(schema), Upper(table));
  if (!known || known->isView) throw EDatabaseError(ora::Message(ora::k00942));
  if (impl_->pg) return;
  // A table of the same name in the connection's temporary database hides
  // the file's from every statement; it is made from the file's own
  // definition and column checks (SQLite keeps their text normalised:
  // "CREATE TABLE ...", "CREATE TRIGGER ...").
  const std::string name = oracle::SqliteTableName(known->schema, known->name);
  sqlite3_stmt* found = nullptr;
  if (sqlite3_prepare_v2(impl_->db,
                         "SELECT type, sql FROM main.sqlite_schema WHERE tbl_name = ?1 AND type IN ('table', 'trigger')"
                         " AND sql IS NOT NULL AND NOT EXISTS (SELECT 1 FROM temp.sqlite_schema WHERE name = ?1)"
                         " ORDER BY type = 'trigger'",
                         -1, &found, nullptr) != SQLITE_OK)
    RaiseSqlite(*impl_, sqlite3_errcode(impl_->db));
  sqlite3_bind_text(found, 1, name.c_str(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
  std::vector<std::string> ddl;
  while (sqlite3_step(found) == SQLITE_ROW) {
    const std::string type = reinterpret_cast<const char*>(sqlite3_column_text(found, 0));
    const std::string sql = reinterpret_cast<const char*>(sqlite3_column_text(found, 1));
    const std::string head = type == "table" ? "CREATE TABLE " : "CREATE TRIGGER ";
    if (sql.rfind(head, 0) == 0) ddl.push_back(head.substr(0, 7) + "TEMP " + sql.substr(7));
  }
  sqlite3_finalize(found);
  for (const std::string& statement : ddl) ExecSqlite(*impl_, statement);
}

void Connection::Commit() {
  impl_->CheckOpen();
  impl_->explicitTransaction = false;
  if (impl_->pg) {
    PgSettle(*impl_);
    if (PgInTransaction(*impl_)) PgExecSimple(*impl_, "COMMIT");
    return;
  }
  if (!sqlite3_get_autocommit(impl_->db)) ExecControl(*impl_, "COMMIT");
}

void Connection::Rollback() {
  // A server connection that was lost took its transaction with it: there
  // is nothing to undo, and the error that lost it is the one to tell.
  if (impl_->pg && impl_->pg->lost && impl_->owner) {
    impl_->explicitTransaction = false;
    return;
  }
  impl_->CheckOpen();
  impl_->explicitTransaction = false;
  if (impl_->pg) {
    PgSettle(*impl_);
    if (PgInTransaction(*impl_)) PgExecSimple(*impl_, "ROLLBACK");
    return;
  }
  if (!sqlite3_get_autocommit(impl_->db)) ExecControl(*impl_, "ROLLBACK");
}

bool Connection::InTransaction() const {
  if (impl_->pg) return PgInTransaction(*impl_);
  return impl_->db && !sqlite3_get_autocommit(impl_->db);
}

const oracle::Catalog& Connection::Catalog() {
  impl_->CheckOpen();
  impl_->catalog->Refresh();
  return *impl_->catalog;
}

std::vector<std::string> Connection::Schemas() {
  impl_->CheckOpen();
  return impl_->catalog->Schemas();
}

// ---------------------------------------------------------------- ParamValues

ParamValues::ParamValues(std::initializer_list<std::pair<std::string, Variant>> values) {
  for (auto& [n, v] : values) Set(n, v);
}

void ParamValues::Set(std::string_view name, Variant value) {
  std::string key = Upper(name);
  for (auto& [n, v] : values_)
    if (n == key) { v = std::move(value); return; }
  values_.emplace_back(std::move(key), std::move(value));
}

const Variant* ParamValues::Find(std::string_view name) const {
  std::string key = Upper(name);
  for (auto& [n, v] : values_)
    if (n == key) return &v;
  return nullptr;
}

std::string Upper(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return r;
}

}  // namespace korva::dbe
