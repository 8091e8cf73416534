// The database engine as its clients see it: a Connection is one open
// database file (or one PostgreSQL server connection) with one session (user, NLS settings, package variables,
// enabled roles). The host opens a connection and passes its handle to the
// module; the module adopts the handle and works in the same session.
//
// Statements are Oracle SQL. A Statement is translated once when prepared;
// its parameters (:name, :1) are bound by name ignoring case, one name being
// one binding however often it occurs; an unbound parameter is NULL.
// A Cursor streams: each Next() fetches one row, nothing is read at open.
// Autocommit is the default; StartTransaction() holds changes until
// Commit() or Rollback().
//
// Every failure raises korva::EDatabaseError with an Oracle-style text
// ("ORA-00942: table or view does not exist", ...).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dbe/Types.h"
#include "dbe/oracle/Translator.h"
#include "rtl/Variant.h"

namespace korva::dbe {

class Connection;
class Statement;
class Cursor;

// What the host hands to the module: the address of an open Connection.
// Null means "no connection".
using DBHandle = Connection*;

struct ConnectOptions {
  std::string session = "Default";  // the client session the handle belongs to
  std::string user = "KORVA";       // the session's USER (upper case)
  bool create = true;               // create the database file when missing
  // A server login's password, for the server to check (SCRAM where it asks
  // for it); never part of a URL or a message. Without one libpq's own means
  // (~/.pgpass, PGPASSFILE) give it. Unused for a file.
  std::string password = {};
  // Asked once for the password when a server wants one and none was given
  // (a terminal's prompt); an empty answer gives up. Unused for a file.
  std::function<std::string()> askPassword = {};
};

// Parameter values by name; lookups ignore case.
class ParamValues {
public:
  ParamValues() = default;
  ParamValues(std::initializer_list<std::pair<std::string, Variant>> values);
  void Set(std::string_view name, Variant value);  // replaces a value of the same name
  const Variant* Find(std::string_view name) const;
  bool Empty() const { return values_.empty(); }
  const std::vector<std::pair<std::string, Variant>>& Items() const { return values_; }

private:
  std::vector<std::pair<std::string, Variant>> values_;
};

class Connection {
public:
  // Opens (and by default creates) the database file, or connects to the
  // PostgreSQL server a URL names (postgresql://user@host/db; a host that
  // is a folder is the server's Unix socket, e.g. postgresql://u@%2Ftmp%2Fpg/db).
  // Raises EDatabaseError; a password in the URL never appears in a message.
  static std::unique_ptr<Connection> Open(const std::string& path, const ConnectOptions& options = {});
  ~Connection();  // closes; the handle becomes invalid, open cursors fail from then on
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  DBHandle Handle() { return this; }
  // The connection behind a handle, after checking that it is open.
  // Raises EDatabaseError for a null, closed or unknown handle.
  static Connection& FromHandle(DBHandle handle);
  static bool IsOpenHandle(DBHandle handle);

  const std::string& Path() const;   // a server URL without its password
  const std::string& SessionName() const;
  SessionState& Session();

  std::unique_ptr<Statement> Prepare(std::string_view oracleSql);
  // Runs one statement (a query is run to its end and its rows dropped) and
  // returns the rows changed by DML, 0 otherwise.
  std::int64_t Execute(std::string_view oracleSql, const ParamValues& params = {});
  // First column of the first row, or Null when there is no row.
  Variant QueryValue(std::string_view oracleSql, const ParamValues& params = {});

  // Asked now and then while a statement works (on the file, every few
  // thousand steps of its program); answering false stops the statement
  // with ORA-01013. The handler must not use the connection. Null: none.
  void SetProgressHandler(std::function<bool()> handler);

  void StartTransaction();   // raises when one is already active
  void Commit();             // no-op without a transaction
  void Rollback();
  bool InTransaction() const;

  // True for a PostgreSQL server, false for the embedded file.
  bool IsServer() const;
  // Runs text in the server's own SQL (PostgreSQL), not the dialect: for
  // installers (routine bodies, grants, logins). Raises EDatabaseError, and
  // ORA-03001 on the embedded file.
  void ExecuteServerSql(std::string_view serverSql);
  // A query in the server's own SQL with text parameters $1, $2, ... (the
  // server's catalogs, for administration): its rows as texts, NULL as "".
  // Raises EDatabaseError, and ORA-03001 on the embedded file.
  std::vector<std::vector<std::string>> QueryServerSql(std::string_view serverSql,
                                                       const std::vector<std::string>& params = {});
  // Bulk loading on a server: appends rows given in the server's COPY text
  // format (tab-separated, \N for NULL, one row a line) to a table the
  // dialect knows, columns named as in Oracle SQL. ORA-03001 on the file.
  void CopyRows(std::string_view schema, std::string_view table, const std::vector<std::string>& columns,
                std::string_view copyText);

  // Has the planner read the tables' statistics afresh (ANALYZE on the file
  // and on a server), so that it picks good plans after the rows changed in
  // bulk: at the end of a load, and now and then in a deployment.
  void GatherStatistics();

  // Tables and views known to the dialect, kept in the database file.
  const oracle::Catalog& Catalog();
  // Schemas holding at least one table or view, sorted.
  std::vector<std::string> Schemas();

  struct Impl;
  Impl& impl() { return *impl_; }

private:
  explicit Connection(std::shared_ptr<Impl> impl);
  static std::unique_ptr<Connection> OpenServer(const std::string& url, const ConnectOptions& options);
  std::shared_ptr<Impl> impl_;
};

class Statement {
public:
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  oracle::StatementKind Kind() const;
  // Distinct parameter names in order of first occurrence, upper case ("1" for :1).
  const std::vector<std::string>& ParamNames() const;
  // Unknown names are ignored; text "" binds NULL.
  void Bind(std::string_view name, const Variant& value);
  void Bind(const ParamValues& values);
  void ClearBindings();

  // Result columns of a query (empty for other statements).
  const std::vector<FieldDesc>& Fields() const;

  // Runs a query and returns its streaming cursor; the Statement must
  // outlive it, and re-opening ends the previous cursor. Raises for
  // statements that return no rows.
  std::unique_ptr<Cursor> Open();
  // Runs any statement; returns the rows changed by DML.
  std::int64_t Execute();

  struct Impl;

private:
  friend class Connection;
  explicit Statement(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

class Cursor {
public:
  ~Cursor();
  Cursor(const Cursor&) = delete;
  Cursor& operator=(const Cursor&) = delete;

  const std::vector<FieldDesc>& Fields() const;
  // Fetches the next row; false at the end (and from then on).
  bool Next();
  bool Eof() const;
  // Rows fetched so far (the current row's number, 1-based; 0 before the first).
  std::int64_t Position() const;
  // Runs the query again from its start; the cursor stands before the first row.
  void Rewind();
  // Values of the current row.
  Variant Value(int column) const;
  bool IsNull(int column) const;
  // Counts the query's rows by running it apart; the cursor does not move.
  std::int64_t CountRows();

  struct Impl;

private:
  friend class Statement;
  explicit Cursor(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// True when `path` names a PostgreSQL server (postgresql:// or postgres://)
// rather than a database file.
bool IsServerUrl(std::string_view path);

// Parameter names of a statement text in order of first occurrence, as
// written (case kept; repeated names, compared ignoring case, listed once).
// Strings, quoted identifiers, comments and PL/SQL ":=" are skipped. Needs no
// connection: query components list their parameters from the text alone.
std::vector<std::string> ScanParamNames(std::string_view sql);

}  // namespace korva::dbe
