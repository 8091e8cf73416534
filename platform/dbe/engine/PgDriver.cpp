// The PostgreSQL driver's connection (see PgDriver.h): opening a URL,
// installing the SQL function library, sending the session's settings,
// running statements, streaming rows, and the server's errors as ORA- texts.
#include "PgDriver.h"

#include <poll.h>
#include <signal.h>

#include <atomic>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <cstring>

#include "Internal.h"
#include "rtl/Exceptions.h"
#include "rtl/FloatText.h"
#include "rtl/Secrets.h"
#include "oracle/Errors.h"

namespace korva::dbe {

using oracle::StatementKind;

bool IsServerUrl(std::string_view path) {
  return path.rfind("postgresql://", 0) == 0 || path.rfind("postgres://", 0) == 0;
}

namespace {

// The cancel keys of the open server sessions, for a signal handler: it may
// only read them (PQcancel is safe there), so a slot is taken and given
// back with atomic exchanges and the handler never frees one.
constexpr int kInterruptSlots = 64;
std::atomic<PGcancel*> interruptSlots[kInterruptSlots];
std::atomic<bool> cancelOnInterrupt{false};

int TakeInterruptSlot(PGcancel* cancel) {
  for (int i = 0; cancel && i < kInterruptSlots; ++i) {
    PGcancel* none = nullptr;
    if (interruptSlots[i].compare_exchange_strong(none, cancel)) return i;
  }
  if (cancel) PQfreeCancel(cancel);
  return -1;
}

void GiveBackInterruptSlot(int slot) {
  if (slot < 0) return;
  if (PGcancel* cancel = interruptSlots[slot].exchange(nullptr)) PQfreeCancel(cancel);
}

void CancelAndEnd(int signal) {
  char why[256];
  for (auto& slot : interruptSlots)
    if (PGcancel* cancel = slot.load()) PQcancel(cancel, why, sizeof why);
  // The handler was reset on entry: the signal ends the process as it
  // would have, once the handler returns.
  ::raise(signal);
}

}  // namespace

void CancelServerStatementsOnInterrupt() {
  if (cancelOnInterrupt.exchange(true)) return;
  for (const int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    struct sigaction now = {};
    // A signal the program was started to ignore (nohup) stays ignored.
    if (::sigaction(s, nullptr, &now) != 0 || now.sa_handler == SIG_IGN) continue;
    struct sigaction act = {};
    act.sa_handler = CancelAndEnd;
    act.sa_flags = SA_RESETHAND;
    sigemptyset(&act.sa_mask);
    ::sigaction(s, &act, nullptr);
  }
}

PgSession::~PgSession() {
  GiveBackInterruptSlot(interruptSlot);
  if (active) active->session = nullptr;
  for (PgStream* c : cursors) {
    c->session = nullptr;
    c->cursor.clear();
    c->error = ora::Message(ora::k03114);
  }
  if (conn) PQfinish(conn);
}

namespace {

std::string Field(const PGresult* r, int code) {
  const char* v = r ? PQresultErrorField(r, code) : nullptr;
  return v ? v : "";
}

std::string Quoted(const std::string& schema, const std::string& table, const std::string& column) {
  std::string s;
  if (!schema.empty()) s += "\"" + schema + "\".";
  if (!table.empty()) s += "\"" + table + "\"";
  if (!column.empty()) s += (s.empty() ? "" : ".") + ("\"" + column + "\"");
  return s;
}

// libpq's messages end with a newline and may span lines.
std::string OneLine(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
  for (char& c : s)
    if (c == '\n') c = ' ';
  return s;
}

std::string OracleTextForPg(const PGresult* r, PGconn* conn, StatementKind kind, PgSession* session = nullptr) {
  std::string msg = Field(r, PG_DIAG_MESSAGE_PRIMARY);
  std::string state = Field(r, PG_DIAG_SQLSTATE);
  // A session the server ended between statements: its reason came as a notice.
  if (state.empty() && session && !session->endState.empty() && conn && PQstatus(conn) == CONNECTION_BAD) {
    state = session->endState;
    msg = session->endMessage;
  }
  if (msg.empty()) msg = OneLine(r ? PQresultErrorMessage(r) : "");
  if (msg.empty() && conn) msg = OneLine(PQerrorMessage(conn));
  if (session && conn && PQstatus(conn) == CONNECTION_BAD) session->lost = true;
  if (msg.rfind("ORA-", 0) == 0) return msg;
  if (state == "23505")
    return ora::Message(ora::k00001, {Quoted(Field(r, PG_DIAG_SCHEMA_NAME), Field(r, PG_DIAG_CONSTRAINT_NAME), "")});
  if (state == "23502")
    return ora::Message(ora::k01400, {Quoted(Field(r, PG_DIAG_SCHEMA_NAME), Field(r, PG_DIAG_TABLE_NAME),
                                             Field(r, PG_DIAG_COLUMN_NAME))});
  if (state == "23503") return kind == StatementKind::Delete ? ora::Message(ora::k02292) : ora::Message(ora::k02291);
  if (state == "23514") return ora::Message(ora::k02290, {Field(r, PG_DIAG_CONSTRAINT_NAME)});
  if (state == "22012") return ora::Message(ora::k01476);
  if (state == "21000") return ora::Message(ora::k01427);
  if (state == "42P01") return ora::Message(ora::k00942);
  if (state == "42703" || state == "42883") return ora::Message(ora::k00904Server, {msg});
  if (state == "42P06" || state == "42P07" || state == "42710") return ora::Message(ora::k00955);
  if (state == "40P01") return ora::WithCause(ora::k00060, msg);
  if (state == "57014") return ora::WithCause(ora::k01013, msg);
  if (state == "57P01") return ora::WithCause(ora::k00028, msg);
  if (state == "55P03") return ora::Message(ora::k00054);
  if (state == "22P02") return ora::Message(ora::k01722);
  if (state == "22003") return ora::Message(ora::k01426);
  if (state == "2201E" || state == "2201F") return ora::WithCause(ora::k01428Server, msg);
  if (state == "22007" || state == "22008") return ora::Message(ora::k01861);
  if (state == "42501") return ora::WithCause(ora::k01031, msg);
  if (state == "28P01" || state == "28000") return ora::Message(ora::k01017);
  if (state == "25006") return ora::Message(ora::k16000);
  if (state == "53100" || state == "53200") return ora::WithCause(ora::k04030, msg);
  if (state.rfind("57P", 0) == 0 || state.rfind("08", 0) == 0 || (conn && PQstatus(conn) == CONNECTION_BAD))
    return ora::WithCause(ora::k03113, msg);
  return ora::Message(ora::k00600, {state, msg});
}

// The session's settings as the server reads them (korva.* variables).
std::string SettingsQuery(const SessionState& s) {
  auto set = [](const std::string& name, const std::string& value) {
    std::string v = "'";
    for (char c : value) {
      if (c == '\'') v += '\'';
      v += c;
    }
    return "set_config('korva." + name + "', " + v + "', false)";
  };
  std::string q = "SELECT " + set("user", s.user) + ", " + set("nls_date_format", s.nlsDateFormat) + ", " +
                  set("fixed_date", s.fixedDate ? FloatText(*s.fixedDate) : std::string());
  for (const char* n : {"NLS_NUMERIC_CHARACTERS", "NLS_DATE_LANGUAGE", "NLS_LANGUAGE"}) {
    auto it = s.nls.find(n);
    std::string lower(n);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    q += ", " + set(lower, it == s.nls.end() ? std::string() : it->second);
  }
  return q;
}

void Install(Connection::Impl& conn) {
  // The installed version is the body of ora_library_version ("SELECT n").
  PGresult* r = PgExec(conn, "SELECT coalesce((SELECT substring(p.prosrc FROM '[0-9]+') FROM pg_proc p JOIN "
                             "pg_namespace n ON n.oid = p.pronamespace WHERE n.nspname = 'korva_sys' AND "
                             "p.proname = 'ora_library_version'), '0')");
  const int have = std::atoi(PQgetvalue(r, 0, 0));
  PQclear(r);
  if (have >= PgLibraryVersion()) return;
  // One installer at a time; the others find the library installed.
  PgExecSimple(conn, "BEGIN");
  try {
    PgExecSimple(conn, "SELECT pg_advisory_xact_lock(7152001)");
    PgExecSimple(conn, PgLibrarySql());
    PgExecSimple(conn, "CREATE OR REPLACE FUNCTION korva_sys.ora_library_version() RETURNS int LANGUAGE sql "
                       "IMMUTABLE AS $$ SELECT " + std::to_string(PgLibraryVersion()) + " $$");
    PgExecSimple(conn, "COMMIT");
  } catch (...) {
    PQclear(PQexec(conn.pg->conn, "ROLLBACK"));
    throw;
  }
}

}  // namespace

[[noreturn]] void RaisePg(Connection::Impl& conn, const PGresult* r, StatementKind kind) {
  throw EDatabaseError(OracleTextForPg(r, conn.pg ? conn.pg->conn : nullptr, kind, conn.pg.get()));
}

void PgOpen(Connection::Impl& impl, const std::string& url, const ConnectOptions& options) {
  // A password the client library would read in part, taking the rest for
  // the host or the port, is refused before it can be echoed in an error.
  if (const std::string fault = UrlPasswordFault(url); !fault.empty())
    throw EDatabaseError(ora::Message(ora::k12541, {RedactUrl(url), fault}));
  auto pg = std::make_unique<PgSession>();
  std::string password = options.password;
  auto connect = [&] {
    const char* keys[] = {"dbname", password.empty() ? nullptr : "password", nullptr};
    const char* values[] = {url.c_str(), password.c_str(), nullptr};
    pg->conn = PQconnectdbParams(keys, values, 1);
    if (!pg->conn) throw EDatabaseError(ora::Message(ora::k04030));
  };
  connect();
  // The server wants a password nobody gave: the caller may ask for one, once.
  if (PQstatus(pg->conn) != CONNECTION_OK && PQconnectionNeedsPassword(pg->conn) && password.empty() &&
      options.askPassword) {
    password = options.askPassword();
    if (!password.empty()) {
      PQfinish(pg->conn);
      pg->conn = nullptr;
      connect();
    }
  }
  if (PQstatus(pg->conn) != CONNECTION_OK) {
    // libpq names the server and the reason; a value it could not read
    // (a bad %-escape) it quotes, so the URL's passwords leave its text.
    std::vector<std::string> secrets = UrlPasswords(url);
    if (!password.empty()) secrets.push_back(password);
    const std::string why = WithoutSecrets(OneLine(PQerrorMessage(pg->conn)), secrets);
    // A server that answered: a login it does not know or accept is the
    // logon refused, a database it does not have the service unknown.
    const bool exists = why.find("does not exist") != std::string::npos;
    const bool auth = why.find("authentication failed") != std::string::npos ||
                      why.find("password") != std::string::npos || (exists && why.find("role \"") != std::string::npos);
    if (auth) throw EDatabaseError(ora::Message(ora::k01017));
    if (exists && why.find("database \"") != std::string::npos)
      throw EDatabaseError(ora::Message(ora::k12514, {RedactUrl(url), why}));
    throw EDatabaseError(ora::Message(ora::k12541, {RedactUrl(url), why}));
  }
  // The server's notices (IF NOT EXISTS skipping, ...) are not for users;
  // a FATAL one is the reason the session ends.
  PQsetNoticeReceiver(
      pg->conn,
      [](void* arg, const PGresult* r) {
        auto* s = static_cast<PgSession*>(arg);
        const char* severity = PQresultErrorField(r, PG_DIAG_SEVERITY_NONLOCALIZED);
        if (!severity || (std::strcmp(severity, "FATAL") != 0 && std::strcmp(severity, "PANIC") != 0)) return;
        s->endState = Field(r, PG_DIAG_SQLSTATE);
        s->endMessage = Field(r, PG_DIAG_MESSAGE_PRIMARY);
      },
      pg.get());
  impl.pg = std::move(pg);
  impl.pg->interruptSlot = TakeInterruptSlot(PQgetCancel(impl.pg->conn));
  PgExecSimple(impl, "SET client_encoding = 'UTF8'");
  // The server's JIT compiles a statement for seconds when its estimated
  // cost is high: the report statement's correlated subqueries cross that
  // line and took 3 s to compile for 0.5 s of work.
  PgExecSimple(impl, "SET jit = off");
  PgExecSimple(impl, "SET search_path = korva_sys");
  Install(impl);
  // USER is the login: each ERP user is a database login of its own.
  PGresult* who = PgExec(impl, "SELECT upper(session_user)");
  impl.session.user = PQgetvalue(who, 0, 0);
  PQclear(who);
}

void PgSync(Connection::Impl& conn) {
  std::string q = SettingsQuery(conn.session);
  if (q == conn.pg->sentSettings) return;
  PQclear(PgExec(conn, q));
  conn.pg->sentSettings = std::move(q);
}

void PgPullSettings(Connection::Impl& conn) {
  PGresult* r = PgExec(conn, "SELECT current_setting('korva.nls_date_format', true)");
  const std::string format = PQgetisnull(r, 0, 0) ? std::string() : PQgetvalue(r, 0, 0);
  PQclear(r);
  if (format.empty() || format == conn.session.nlsDateFormat) return;
  conn.session.nlsDateFormat = format;
  // The server already has it.
  conn.pg->sentSettings = SettingsQuery(conn.session);
}

namespace {

// What the server sent while no statement ran (an administrator ending the
// session, the server shutting down) is read before the next statement, so
// that statement fails with the server's reason instead of a broken pipe.
void ReadWhatCameWhileIdle(Connection::Impl& conn, StatementKind kind) {
  PgSession& s = *conn.pg;
  pollfd p{PQsocket(s.conn), POLLIN, 0};
  if (p.fd < 0 || ::poll(&p, 1, 0) <= 0) return;
  PQconsumeInput(s.conn);
  if (PQstatus(s.conn) == CONNECTION_BAD || !s.endState.empty())
    throw EDatabaseError(OracleTextForPg(nullptr, s.conn, kind, &s));
}

// Whether a statement only reads, so it may run while server cursors of the
// driver's own transaction stay open: a query, or the savepoints a
// statement runs under. Anything else ends that transaction first.
bool ReadsBesideCursors(const std::string& sql, StatementKind kind) {
  if (kind != StatementKind::Select) return false;
  std::size_t i = 0;
  while (i < sql.size() && (sql[i] == ' ' || sql[i] == '\n' || sql[i] == '(')) ++i;
  std::string word;
  for (; i < sql.size() && word.size() < 12 && std::isalpha(static_cast<unsigned char>(sql[i])); ++i)
    word += static_cast<char>(std::toupper(static_cast<unsigned char>(sql[i])));
  if (word == "SELECT" || word == "WITH" || word == "SAVEPOINT" || word == "RELEASE") return true;
  return word == "ROLLBACK" && sql.find(" TO ") != std::string::npos;
}

}  // namespace

PGresult* PgExec(Connection::Impl& conn, const std::string& sql, const std::vector<std::string>& values,
                 const std::vector<bool>& isNull, StatementKind kind) {
  conn.CheckOpen();
  PgSession& s = *conn.pg;
  if (!s.cursors.empty() && !ReadsBesideCursors(sql, kind)) PgSettle(conn);
  if (s.active) s.active->Detach();
  else ReadWhatCameWhileIdle(conn, kind);
  std::vector<const char*> ptrs;
  for (std::size_t i = 0; i < values.size(); ++i)
    ptrs.push_back(i < isNull.size() && isNull[i] ? nullptr : values[i].c_str());
  PGresult* r = ptrs.empty() ? PQexec(s.conn, sql.c_str())
                             : PQexecParams(s.conn, sql.c_str(), static_cast<int>(ptrs.size()), nullptr,
                                            ptrs.data(), nullptr, nullptr, 0);
  const ExecStatusType st = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
  if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
    std::string text = OracleTextForPg(r, s.conn, kind, &s);
    PQclear(r);
    throw EDatabaseError(text);
  }
  return r;
}

void PgExecSimple(Connection::Impl& conn, const std::string& sql) { PQclear(PgExec(conn, sql)); }

bool PgInTransaction(const Connection::Impl& conn) {
  return conn.pg && conn.pg->conn && PQtransactionStatus(conn.pg->conn) != PQTRANS_IDLE;
}

void PgParams(const oracle::Translation& t, const ParamValues& values, std::vector<std::string>& text,
              std::vector<bool>& isNull) {
  text.clear();
  isNull.clear();
  for (const auto& name : t.params) {
    const Variant* v = values.Find(name);
    std::string s;
    bool null = !v;
    if (v) {
      switch (v->Type()) {
        case VarType::Empty:
        case VarType::Null: null = true; break;
        case VarType::Integer: s = std::to_string(v->ToInt64()); break;
        case VarType::Boolean: s = v->ToBool() ? "1" : "0"; break;
        case VarType::Float: s = FloatText(v->ToFloat()); break;
        case VarType::DateTime: s = FloatText(v->ToDateTime()); break;
        case VarType::String:
          // Oracle keeps no empty strings: '' is NULL, bound or literal.
          s = v->ToString();
          null = s.empty();
          break;
        case VarType::Bytes: {
          static const char* hex = "0123456789abcdef";
          s = "\\x";
          for (std::uint8_t b : v->AsBytes()) {
            s += hex[b >> 4];
            s += hex[b & 15];
          }
          break;
        }
      }
    }
    text.push_back(std::move(s));
    isNull.push_back(null);
  }
}

// ---------------------------------------------------------------- streams

namespace {

// While the server works on a statement, the session's progress handler is
// asked now and then; when it answers "stop" the statement is cancelled on
// the server, which then ends it with 57014 (ORA-01013).
void AwaitResult(PgSession& s) {
  if (!s.progress) return;
  PGconn* c = s.conn;
  bool cancelled = false;
  while (PQisBusy(c)) {
    pollfd ready{PQsocket(c), POLLIN, 0};
    ::poll(&ready, 1, 50);
    if (!PQconsumeInput(c)) return;  // the failure is PQgetResult's to tell
    if (cancelled || s.progress()) continue;
    cancelled = true;
    if (PGcancel* cancel = PQgetCancel(c)) {
      char why[256];
      PQcancel(cancel, why, sizeof why);
      PQfreeCancel(cancel);
    }
  }
}

// Runs a statement of the driver's own (no parameters) and returns its
// last result; null when it could not even be sent.
PGresult* RunAwaited(PgSession& s, const std::string& sql) {
  if (!PQsendQuery(s.conn, sql.c_str())) return nullptr;
  AwaitResult(s);
  PGresult* last = nullptr;
  while (PGresult* r = PQgetResult(s.conn)) {
    if (last) PQclear(last);
    last = r;
  }
  return last;
}

bool Succeeded(const PGresult* r) {
  const ExecStatusType st = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
  return st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK;
}

// Runs a statement of the driver's own whose failure leaves nothing to tell
// (closing a cursor, ending the driver's transaction).
void RunQuietly(PgSession& s, const std::string& sql) {
  if (s.conn && PQstatus(s.conn) == CONNECTION_OK) PQclear(PQexec(s.conn, sql.c_str()));
}

// The server cursor is gone: the stream leaves the session's list, and the
// driver's transaction ends with its last cursor. `aborted`: a failure
// ended that transaction on the server (it then held this cursor only).
void ForgetCursor(PgStream& stream, bool aborted) {
  PgSession* s = stream.session;
  stream.cursor.clear();
  if (!s) return;
  std::erase(s->cursors, &stream);
  if (!s->ownTransaction || (!aborted && !s->cursors.empty())) return;
  RunQuietly(*s, aborted ? "ROLLBACK" : "COMMIT");
  s->ownTransaction = false;
  // Settings sent inside a transaction that was rolled back are undone.
  if (aborted) s->sentSettings.clear();
}

void CloseCursor(PgStream& stream) {
  if (stream.cursor.empty()) return;
  if (stream.session) RunQuietly(*stream.session, "CLOSE " + stream.cursor);
  ForgetCursor(stream, false);
}

// The next rows of a server cursor (`count` a number or ALL) into
// `pending`. With other cursors open the fetch runs under a savepoint, so
// that a failure ends this query only. Returns false at the cursor's end
// or on a failure (then in `error`).
bool FetchBatch(PgStream& stream, const std::string& count) {
  PgSession& s = *stream.session;
  const bool guarded = s.cursors.size() > 1;
  if (guarded) RunQuietly(s, "SAVEPOINT korva_fetch");
  PGresult* r = RunAwaited(s, "FETCH " + count + " FROM " + stream.cursor);
  if (!Succeeded(r)) {
    stream.error = OracleTextForPg(r, s.conn, StatementKind::Select, &s);
    PQclear(r);
    if (guarded) RunQuietly(s, "ROLLBACK TO korva_fetch; RELEASE korva_fetch");
    ForgetCursor(stream, !guarded);
    return false;
  }
  if (guarded) RunQuietly(s, "RELEASE korva_fetch");
  if (PQntuples(r) == 0) {
    PQclear(r);
    CloseCursor(stream);
    return false;
  }
  const bool all = count == "ALL";
  stream.pending.push_back(r);
  if (all) CloseCursor(stream);
  return !all;
}

// The next result of a single-row stream: a row, or null at its end (the
// error text, if the query failed, in `error`).
PGresult* ReadRow(PgStream& s) {
  PGconn* c = s.session->conn;
  for (;;) {
    AwaitResult(*s.session);
    PGresult* r = PQgetResult(c);
    if (!r) {
      s.streaming = false;
      s.session->active = nullptr;
      return nullptr;
    }
    const ExecStatusType st = PQresultStatus(r);
    if (st == PGRES_SINGLE_TUPLE) return r;
    if (st != PGRES_TUPLES_OK && st != PGRES_COMMAND_OK && s.error.empty())
      s.error = OracleTextForPg(r, c, StatementKind::Select, s.session);
    PQclear(r);
  }
}

// The first batch is a page's worth; later ones grow, so a whole report
// takes few round trips.
constexpr int kFirstBatch = 100;
constexpr int kLargestBatch = 5000;

}  // namespace

std::unique_ptr<PgStream> PgOpenStream(Connection::Impl& conn, const oracle::Translation& t,
                                       const ParamValues& values) {
  conn.CheckOpen();
  PgSync(conn);
  PgSession& s = *conn.pg;
  if (s.active) s.active->Detach();
  else ReadWhatCameWhileIdle(conn, t.kind);
  std::vector<std::string> text;
  std::vector<bool> isNull;
  PgParams(t, values, text, isNull);
  std::vector<const char*> ptrs;
  for (std::size_t i = 0; i < text.size(); ++i) ptrs.push_back(isNull[i] ? nullptr : text[i].c_str());
  auto stream = std::make_unique<PgStream>();
  stream->session = &s;

  // Outside the program's transactions: a cursor of the driver's own.
  const bool idle = PQtransactionStatus(s.conn) == PQTRANS_IDLE;
  if (!conn.explicitTransaction && (idle || s.ownTransaction)) {
    if (idle) {
      PGresult* begin = PQexec(s.conn, "BEGIN");
      if (!Succeeded(begin)) {
        std::string why = OracleTextForPg(begin, s.conn, t.kind, &s);
        PQclear(begin);
        throw EDatabaseError(why);
      }
      PQclear(begin);
      s.ownTransaction = true;
    }
    const std::string name = "korva_c" + std::to_string(++s.cursorSerial);
    const bool guarded = !s.cursors.empty();
    if (guarded) RunQuietly(s, "SAVEPOINT korva_fetch");
    const std::string declare = "DECLARE " + name + " NO SCROLL CURSOR FOR " + t.sqlite;
    PGresult* r =
        PQexecParams(s.conn, declare.c_str(), static_cast<int>(ptrs.size()), nullptr, ptrs.data(), nullptr, nullptr, 0);
    if (!Succeeded(r)) {
      std::string why = OracleTextForPg(r, s.conn, t.kind, &s);
      PQclear(r);
      if (guarded) {
        RunQuietly(s, "ROLLBACK TO korva_fetch; RELEASE korva_fetch");
      } else {
        RunQuietly(s, "ROLLBACK");
        s.ownTransaction = false;
        s.sentSettings.clear();
      }
      throw EDatabaseError(why);
    }
    PQclear(r);
    if (guarded) RunQuietly(s, "RELEASE korva_fetch");
    stream->cursor = name;
    stream->batch = kFirstBatch;
    s.cursors.push_back(stream.get());
    return stream;
  }

  if (!PQsendQueryParams(s.conn, t.sqlite.c_str(), static_cast<int>(ptrs.size()), nullptr, ptrs.data(), nullptr,
                         nullptr, 0))
    RaisePg(conn, nullptr, t.kind);
  PQsetSingleRowMode(s.conn);
  stream->streaming = true;
  s.active = stream.get();
  return stream;
}

PgStream::~PgStream() {
  if (streaming || !cursor.empty()) Abandon();
  if (row) PQclear(row);
  for (PGresult* r : pending) PQclear(r);
}

void PgStream::Detach() {
  while (streaming && session) {
    PGresult* r = ReadRow(*this);
    if (r) pending.push_back(r);
  }
  while (!cursor.empty() && session && FetchBatch(*this, "ALL")) {}
}

void PgStream::Abandon() {
  if (!cursor.empty()) {
    CloseCursor(*this);
    error.clear();
    return;
  }
  if (!session || !streaming) return;
  if (PGcancel* cancel = PQgetCancel(session->conn)) {
    char buf[256];
    PQcancel(cancel, buf, sizeof buf);
    PQfreeCancel(cancel);
  }
  while (streaming) {
    if (PGresult* r = ReadRow(*this)) PQclear(r);
  }
  error.clear();
}

void PgSettle(Connection::Impl& conn) {
  if (!conn.pg) return;
  PgSession& s = *conn.pg;
  while (!s.cursors.empty()) s.cursors.front()->Detach();
  if (s.ownTransaction) {
    RunQuietly(s, "COMMIT");
    s.ownTransaction = false;
  }
}

bool PgStream::Next() {
  if (row && rowIndex + 1 < PQntuples(row)) {
    ++rowIndex;
    return true;
  }
  if (row) {
    PQclear(row);
    row = nullptr;
  }
  rowIndex = 0;
  if (done) return false;
  if (pending.empty() && !cursor.empty() && session) {
    FetchBatch(*this, std::to_string(batch));
    batch = std::min(batch * 8, kLargestBatch);
  }
  if (!pending.empty()) {
    row = pending.front();
    pending.pop_front();
    return true;
  }
  if (streaming && !session) {
    streaming = false;
    error = ora::Message(ora::k03114);
  }
  if (streaming) row = ReadRow(*this);
  if (row) return true;
  done = true;
  if (!error.empty()) {
    std::string e = std::move(error);
    error.clear();
    throw EDatabaseError(e);
  }
  return false;
}

// The server writes numbers in its own fixed syntax ("5317.23", "-Infinity").
double ServerNumber(const char* p, int n) {
  double v = 0;
  return ReadFloat(std::string_view(p, static_cast<std::size_t>(n)), v) ? v : 0;
}

Variant PgValue(const PGresult* r, int row, int column, FieldType type) {
  if (PQgetisnull(r, row, column)) return Variant::Null();
  const char* p = PQgetvalue(r, row, column);
  const int n = PQgetlength(r, row, column);
  const Oid oid = PQftype(r, column);
  if (type == FieldType::Unknown) {
    switch (oid) {
      case 20: case 21: case 23: case 700: case 701: case 1700: type = FieldType::Float; break;
      case 17: type = FieldType::Blob; break;
      default: type = FieldType::Text; break;
    }
  }
  switch (type) {
    case FieldType::Integer: return Variant(static_cast<std::int64_t>(std::strtoll(p, nullptr, 10)));
    case FieldType::Float: return Variant(ServerNumber(p, n));
    case FieldType::DateTime: return Variant::FromDateTime(ServerNumber(p, n));
    case FieldType::Blob: {
      if (oid != 17) return Variant(Variant::Bytes(p, p + n));
      std::size_t len = 0;
      unsigned char* b = PQunescapeBytea(reinterpret_cast<const unsigned char*>(p), &len);
      Variant v(Variant::Bytes(b, b + len));
      PQfreemem(b);
      return v;
    }
    default: return Variant(std::string(p, static_cast<std::size_t>(n)));
  }
}

}  // namespace korva::dbe
