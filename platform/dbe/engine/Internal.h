// Inner workings shared by the engine's source files: the connection's
// state behind the public Connection, the SQLite helpers that turn values
// and error codes into the engine's terms, and the catalog kept in the file.
#pragma once
#include <sqlite3.h>

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "dbe/Engine.h"
#include "dbe/oracle/Translator.h"

namespace korva::dbe {

// The catalog a driver keeps beside the data: the tables and views created
// through the dialect with their Oracle column types, and the routines of
// the registry.
class EngineCatalog : public oracle::Catalog {
public:
  explicit EngineCatalog(SessionState* session) : session_(session) {}
  const oracle::CatalogTable* FindTable(std::string_view schema, std::string_view name) const override;
  const oracle::CatalogRoutine* FindRoutine(std::string_view schema, std::string_view package,
                                            std::string_view name) const override;
  std::string DefaultSchema() const override;

  // Reloads the tables when another statement or connection changed them.
  virtual void Refresh() = 0;
  virtual void Record(const oracle::CatalogTable& table) = 0;
  // Drops the entries whose table no longer exists.
  virtual void Prune() = 0;
  virtual std::vector<std::string> Schemas() = 0;

protected:
  SessionState* session_;
  std::map<std::pair<std::string, std::string>, oracle::CatalogTable> tables_;
  mutable std::map<std::string, oracle::CatalogRoutine> routines_;
};

// The catalog kept in the database file.
class FileCatalog : public EngineCatalog {
public:
  FileCatalog(sqlite3* db, SessionState* session) : EngineCatalog(session), db_(db) {}

  // What an opened file holds, found by reading only: nothing yet (a new or
  // zero-length file), a Korva database (it has the metadata tables), or anything
  // else (another program's database, not a database at all). Raises
  // EDatabaseError when the file cannot be read.
  enum class Contents { Empty, Korva, Other };
  static Contents Identify(sqlite3* db);
  // Creates the metadata tables when missing.
  static void Install(sqlite3* db);
  void Refresh() override;
  void Record(const oracle::CatalogTable& table) override;
  void Prune() override;
  std::vector<std::string> Schemas() override;

private:
  void Load();
  sqlite3* db_;
  int loadedVersion_ = -1;
};

struct StatementSlot;
struct PgSession;

struct Connection::Impl {
  ~Impl();
  void Close();                      // finalizes every statement, closes the file
  void CheckOpen() const;            // raises ORA-03114 once closed

  sqlite3* db = nullptr;
  std::unique_ptr<PgSession> pg;     // set instead of `db` for a server
  Connection* owner = nullptr;       // null once closed
  std::string path, sessionName;
  SessionState session;
  std::unique_ptr<EngineCatalog> catalog;
  std::set<StatementSlot*> slots;    // prepared SQLite statements to finalize on close
  std::exception_ptr pending;        // raised by a routine inside SQLite
  std::map<std::string, sqlite3_stmt*> control;  // SAVEPOINT/RELEASE/... kept prepared
  bool explicitTransaction = false;
  std::function<bool()> progress;    // SetProgressHandler's
};

// One SQLite statement owned by an engine object; the connection finalizes
// it when it closes first.
struct StatementSlot {
  StatementSlot(std::shared_ptr<Connection::Impl> conn, std::string sql);
  ~StatementSlot();
  StatementSlot(const StatementSlot&) = delete;
  StatementSlot& operator=(const StatementSlot&) = delete;
  sqlite3_stmt* Get();               // prepares on first use; raises once the connection closed
  void Finalize();

  std::shared_ptr<Connection::Impl> conn;
  std::string sql;
  sqlite3_stmt* stmt = nullptr;
};

// Errors: the pending routine exception if any, else an ORA text for the
// SQLite failure.
[[noreturn]] void RaiseSqlite(Connection::Impl& conn, int rc, oracle::StatementKind kind = oracle::StatementKind::Select);
std::string OracleTextFor(int extendedCode, std::string_view sqliteMessage, oracle::StatementKind kind);

// Values between the engine and SQLite.
void BindVariant(Connection::Impl& conn, sqlite3_stmt* stmt, int index, const Variant& value);
void BindTranslated(Connection::Impl& conn, sqlite3_stmt* stmt, const std::vector<std::string>& params,
                    const ParamValues& values);
Variant ColumnValue(sqlite3_stmt* stmt, int column, FieldType type);
Variant SqliteValue(sqlite3_value* value);
void ResultVariant(sqlite3_context* ctx, const Variant& value);

// Runs a text of one or more SQLite statements without parameters.
void ExecSqlite(Connection::Impl& conn, std::string_view sql, oracle::StatementKind kind = oracle::StatementKind::Select);
// Runs a short control statement (SAVEPOINT x, RELEASE x, COMMIT, ...)
// kept prepared for the connection's life.
void ExecControl(Connection::Impl& conn, const std::string& sql);
// Steps a prepared statement to its end; returns sqlite3_changes64 for DML.
std::int64_t StepToEnd(Connection::Impl& conn, sqlite3_stmt* stmt, oracle::StatementKind kind);

// Runs one translated statement of any kind (blocks step by step).
std::int64_t RunTranslation(Connection::Impl& conn, const oracle::Translation& t, const ParamValues& values,
                            sqlite3_stmt* prepared = nullptr);

// The share of rows each of a SQLite translation's ranges over parameters
// selects with these values (RangeShares.cpp), for TranslateOptions::
// rangeShares; 0 for a range it cannot judge, empty when it judges none.
std::vector<double> RangeShares(Connection::Impl& conn, const oracle::Translation& t, const ParamValues& values);

void RegisterEngineFunctions(Connection::Impl& conn);
void RegisterColumnCheckFunctions(Connection::Impl& conn);
// SQLite text creating the triggers that enforce a new table's text lengths
// and number precisions ("" when it has none).
std::string ColumnCheckTriggers(const oracle::CatalogTable& table);
Variant CallRoutineIn(Connection::Impl& conn, std::string_view qualifiedName, std::vector<Variant> args);

std::string Upper(std::string_view s);  // ASCII upper case (identifiers)
bool IsEmptyText(const Variant& v);

}  // namespace korva::dbe
