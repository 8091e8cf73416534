// What only a server offers: its own SQL for installers, and bulk loading
// with COPY (one round trip for many rows instead of one per INSERT); and
// the planner's statistics, gathered on either engine.
#include "Internal.h"
#include "PgDriver.h"
#include "rtl/Exceptions.h"
#include "oracle/Errors.h"

namespace korva::dbe {

namespace {

// Shared refusal for the calls that need a PostgreSQL session. They reach it when impl_->pg is
// null, before any SQL is sent.
[[noreturn]] void NotOnFile() { throw EDatabaseError(ora::Message(ora::k03001OnFile)); }

// Doubles embedded quotes, so a"b becomes "a""b". The quoting also stops the server from folding
// upper-case catalog names to lower case.
std::string Ident(std::string_view v) {
  std::string s = "\"";
  for (char c : v) {
    if (c == '"') s += '"';
    s += c;
  }
  return s + "\"";
}

}  // namespace

bool Connection::IsServer() const { return static_cast<bool>(impl_->pg); }

void Connection::ExecuteServerSql(std::string_view serverSql) {
  impl_->CheckOpen();
  if (!impl_->pg) NotOnFile();
  PgSettle(*impl_);
  PgSync(*impl_);
  PgExecSimple(*impl_, std::string(serverSql));
  // The SQL may have moved the catalog version, so the cached tables and routines are compared
  // with the server again.
  impl_->catalog->Refresh();
}

std::vector<std::vector<std::string>> Connection::QueryServerSql(std::string_view serverSql,
                                                                 const std::vector<std::string>& params) {
  impl_->CheckOpen();
  if (!impl_->pg) NotOnFile();
  PgSettle(*impl_);
  PgSync(*impl_);
  PGresult* r = PgExec(*impl_, std::string(serverSql), params);
  std::vector<std::vector<std::string>> rows(static_cast<std::size_t>(PQntuples(r)));
  // NULL becomes an empty string here, so a caller cannot tell the two apart in the returned rows.
  for (int i = 0; i < PQntuples(r); ++i)
    for (int j = 0; j < PQnfields(r); ++j) rows[i].push_back(PQgetisnull(r, i, j) ? "" : PQgetvalue(r, i, j));
  PQclear(r);
  return rows;
}

void Connection::GatherStatistics() {
  impl_->CheckOpen();
  if (impl_->pg) {
    PgSettle(*impl_);
    PgSync(*impl_);
    PgExecSimple(*impl_, "ANALYZE");
    return;
  }
  ExecSqlite(*impl_, "ANALYZE");
}

void Connection::CopyRows(std::string_view schema, std::string_view table, const std::vector<std::string>& columns,
                          std::string_view copyText) {
  impl_->CheckOpen();
  if (!impl_->pg) NotOnFile();
  // Names are checked against a current catalog, so an absent table, a view or an unknown column
  // is refused before any COPY begins.
  impl_->catalog->Refresh();
  const oracle::CatalogTable* t = impl_->catalog->FindTable(Upper(schema), Upper(table));
  if (!t || t->isView) throw EDatabaseError(ora::Message(ora::k00942));
  std::string sql = "COPY " + Ident(t->schema) + "." + Ident(t->name) + " (";
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const std::string name = Upper(columns[i]);
    bool known = false;
    for (const auto& c : t->columns) known = known || c.name == name;
    if (!known) throw EDatabaseError(ora::Message(ora::k00904Named, {name}));
    sql += (i ? ", " : "") + Ident(name);
  }
  sql += ") FROM STDIN";
  PgSession& s = *impl_->pg;
  // PQexec throws away results still unread on the connection, so the active one is detached
  // first.
  if (s.active) s.active->Detach();
  PGresult* r = PQexec(s.conn, sql.c_str());
  if (PQresultStatus(r) != PGRES_COPY_IN) {
    try {
      RaisePg(*impl_, r, oracle::StatementKind::Insert);
    } catch (...) {
      PQclear(r);
      throw;
    }
  }
  PQclear(r);
  const bool sent = PQputCopyData(s.conn, copyText.data(), static_cast<int>(copyText.size())) == 1;
  // A non-null message makes the server fail the COPY, so after a failed send no rows are kept.
  PQputCopyEnd(s.conn, sent ? nullptr : "the rows could not be sent");
  // The COPY's own result, then the end of the command.
  std::string failure;
  // libpq accepts no new command until PQgetResult returns null. The first error is therefore held
  // as text and thrown only after the loop has read and cleared every result.
  while (PGresult* done = PQgetResult(s.conn)) {
    if (PQresultStatus(done) != PGRES_COMMAND_OK && failure.empty()) {
      try {
        RaisePg(*impl_, done, oracle::StatementKind::Insert);
      } catch (const EDatabaseError& e) {
        failure = e.Message;
      }
    }
    PQclear(done);
  }
  if (!failure.empty()) throw EDatabaseError(failure);
}

}  // namespace korva::dbe
