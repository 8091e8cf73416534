// The PostgreSQL driver: a connection to a server named by a URL
// (postgresql://user@host/db, a Unix-socket folder as host included) through
// libpq, behind the same Connection/Statement/Cursor as the embedded file.
// The dialect prints PostgreSQL text for it; values travel as text. A query
// opened outside a transaction reads its rows through a server cursor, a
// batch at a time, in a read-only transaction of the driver's own: other
// queries run between the batches, so a report's first page does not wait
// for its last row. Anything that writes or ends a transaction first reads
// the rest of those rows and ends the driver's transaction, so it keeps its
// own meaning. Inside the program's own transaction one query at a time
// streams in single-row mode, and a statement that needs the connection
// meanwhile first reads the rest of that query's rows into its cursor.
// Server errors become ORA- errors.
#pragma once
#include <libpq-fe.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dbe/Engine.h"

namespace korva::dbe {

struct PgStream;

struct PgSession {
  ~PgSession();
  PGconn* conn = nullptr;
  int interruptSlot = -1;            // where an interrupted program finds the session's cancel key
  PgStream* active = nullptr;        // the query now streaming, if any
  std::vector<PgStream*> cursors;    // the queries read through server cursors
  bool ownTransaction = false;       // the driver began the transaction its cursors live in
  unsigned cursorSerial = 0;         // names the next server cursor
  std::string sentSettings;          // the session settings the server has
  // What the server said when it ended the session between statements (it
  // arrives as a notice: no statement was running), e.g. an administrator's
  // pg_terminate_backend; and whether the connection is gone.
  std::string endState, endMessage;
  bool lost = false;
  // Asked while a query's rows are awaited (Connection::SetProgressHandler);
  // false cancels the query on the server.
  std::function<bool()> progress;
};

// The rows of one query as they arrive.
struct PgStream {
  ~PgStream();
  PgStream() = default;
  PgStream(const PgStream&) = delete;
  PgStream& operator=(const PgStream&) = delete;
  PgSession* session = nullptr;      // null once the connection closed
  std::deque<PGresult*> pending;     // rows read ahead (when another statement needed the connection)
  PGresult* row = nullptr;           // the rows the current one is in
  int rowIndex = 0;                  // the current row within `row`
  bool streaming = false;            // rows still on the wire (single-row mode)
  std::string cursor;                // the server cursor still holding rows, if any
  int batch = 0;                     // the rows the next FETCH asks for
  bool done = false;
  std::string error;                 // a failure met while reading ahead

  bool Next();                       // false at the end; raises on failure
  void Detach();                     // reads the remaining rows into `pending`
  void Abandon();                    // stops the query, drops its rows
};

void PgOpen(Connection::Impl& conn, const std::string& url, const ConnectOptions& options);

// Runs one statement with text parameters (null pointers are NULL); raises
// the ORA- error for a failure. The result is cleared by the caller.
PGresult* PgExec(Connection::Impl& conn, const std::string& sql, const std::vector<std::string>& values = {},
                 const std::vector<bool>& isNull = {}, oracle::StatementKind kind = oracle::StatementKind::Select);
void PgExecSimple(Connection::Impl& conn, const std::string& sql);
// Sends the session's settings (user, NLS, fixed date) when they changed.
void PgSync(Connection::Impl& conn);
// Reads back the settings a server routine may change (the NLS date format).
void PgPullSettings(Connection::Impl& conn);
// A translated statement's parameters as text, in the order of $1, $2, ...
void PgParams(const oracle::Translation& t, const ParamValues& values, std::vector<std::string>& text,
              std::vector<bool>& isNull);
std::unique_ptr<PgStream> PgOpenStream(Connection::Impl& conn, const oracle::Translation& t, const ParamValues& values);
// Reads the rest of every query open through a server cursor and ends the
// driver's own transaction: before a statement that writes, a transaction's
// start or end, or the server's own SQL.
void PgSettle(Connection::Impl& conn);
Variant PgValue(const PGresult* r, int row, int column, FieldType type);

// Runs a translated statement that returns no cursor (DML, DDL, blocks,
// session settings); returns the rows changed by DML.
std::int64_t PgRun(Connection::Impl& conn, const oracle::Translation& t, const ParamValues& values);
bool PgInTransaction(const Connection::Impl& conn);

[[noreturn]] void RaisePg(Connection::Impl& conn, const PGresult* r, oracle::StatementKind kind);

std::unique_ptr<class EngineCatalog> MakePgCatalog(Connection::Impl& conn);

int PgLibraryVersion();
const char* PgLibrarySql();

}  // namespace korva::dbe
