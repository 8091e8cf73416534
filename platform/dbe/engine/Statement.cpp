// Statements and cursors: an Oracle text is translated once by the dialect
// layer, then run as often as asked with the bindings of the moment. A query
// is a single SQLite statement stepped one row per Next(); everything else
// (DML, DDL with its catalog entry, session settings, roles, anonymous
// blocks) runs through RunTranslation.
#include <cstdlib>
#include <cstring>

#include "Internal.h"
#include "PgDriver.h"
#include "dbe/Routines.h"
#include "rtl/Exceptions.h"
#include "oracle/Errors.h"

namespace korva::dbe {

using oracle::StatementKind;

// Prepares, binds and runs Oracle statements on a SQLite file or a PostgreSQL server. Prepare
// translates the text through Retranslate; Open and Execute first call MatchBoundTypes, which
// translates again when the bound types or range shares call for it. A statement and its cursor
// point at each other without ownership: there is at most one live cursor, EndCursor cuts the link
// before the SQLite query is replaced or run again, and each destructor detaches the other side.
// Rows come through Cursor::Next, while other work goes through RunTranslation, which uses
// savepoints to undo failed DML, DDL and blocks.
struct Statement::Impl {
  std::shared_ptr<Connection::Impl> conn;
  std::string text;
  oracle::TranslateOptions options;      // the parameter types `translation` was made for
  oracle::Translation translation;
  std::vector<std::string> paramNames;   // distinct, upper case
  ParamValues values;
  // Null on a server too, where no SQLite statement exists. Execute tests it to choose its path.
  std::unique_ptr<StatementSlot> query;  // Select and single DML statements
  Cursor::Impl* cursor = nullptr;        // the cursor now open on `query`
};

// On the file a cursor has no SQLite statement of its own: it steps its owner's query and is
// usable only while owner is set and valid is true. On a server the rows come from stream instead.
struct Cursor::Impl {
  Statement::Impl* owner = nullptr;
  std::shared_ptr<Connection::Impl> conn;
  // Counts the rows fetched, so it is 1 on the first row and keeps its value when the end is
  // reached.
  std::int64_t position = 0;
  // Set when a fetch finds no row, not on reading the last one.
  bool eof = false;
  bool onRow = false;
  bool valid = true;                      // false once the statement re-opened or went away
  std::unique_ptr<PgStream> stream;       // a server's rows

  // The gate for file cursors: one that was cut off throws here instead of touching a query that
  // may be gone or serving a newer cursor. Server cursors must not come here, since their owner
  // has no query.
  sqlite3_stmt* Stmt() {
    if (!valid || !owner) throw EDatabaseError("The cursor was closed");
    return owner->query->Get();
  }
};

namespace {

// The statement re-opens or changes: its open cursor, if any, ends.
void EndCursor(Statement::Impl& s) {
  // The caller still owns the Cursor object, so it is only marked. Its later reads then throw, and
  // its destructor leaves the statement alone.
  if (!s.cursor) return;
  if (s.cursor->stream) s.cursor->stream->Abandon();
  s.cursor->valid = false;
  s.cursor->owner = nullptr;
  s.cursor = nullptr;
}

bool IsDataStatement(StatementKind k) {
  return k == StatementKind::Select || k == StatementKind::Insert || k == StatementKind::Update ||
         k == StatementKind::Delete;
}

// Keeps the order of first use and ignores case when dropping repeats: a, B, A gives A, B. A
// block's steps are added by recursion. out is extended and not cleared, so the caller must empty
// it first.
void CollectParams(const oracle::Translation& t, std::vector<std::string>& out) {
  for (const auto& p : t.params) {
    std::string u = Upper(p);
    bool seen = false;
    for (const auto& q : out) seen = seen || q == u;
    if (!seen) out.push_back(u);
  }
  for (const auto& s : t.steps) CollectParams(s, out);
}

// Runs `fn` inside a savepoint so a failing statement leaves nothing behind
// (Oracle rolls back a failed statement or block as a whole).
template <typename Fn>
std::int64_t Atomically(Connection::Impl& conn, const char* name, Fn fn) {
  // Outside a transaction SQLite lets SAVEPOINT open one, and the matching RELEASE commits it. In
  // autocommit mode fn thus becomes a transaction of its own.
  ExecControl(conn, std::string("SAVEPOINT ") + name);
  try {
    std::int64_t r = fn();
    ExecControl(conn, std::string("RELEASE ") + name);
    return r;
  } catch (...) {
    std::exception_ptr failure = std::current_exception();
    // Some errors make SQLite roll back the whole transaction itself, the savepoint included.
    // Autocommit is then on again and there is nothing left to undo.
    if (conn.db && !sqlite3_get_autocommit(conn.db)) {
      // ROLLBACK TO undoes the work but keeps the savepoint open, so RELEASE has to follow. Their
      // results are ignored so that the caller sees the first failure.
      sqlite3_exec(conn.db, (std::string("ROLLBACK TO ") + name).c_str(), nullptr, nullptr, nullptr);
      sqlite3_exec(conn.db, (std::string("RELEASE ") + name).c_str(), nullptr, nullptr, nullptr);
    }
    std::rethrow_exception(failure);
  }
}

void ApplySessionSetting(Connection::Impl& conn, const std::string& name, const std::string& value) {
  std::string n = Upper(name);
  // Must be tested before the NLS_ prefix below, which it would match as well, leaving
  // nlsDateFormat unchanged.
  if (n == "NLS_DATE_FORMAT") {
    conn.session.nlsDateFormat = value;
  } else if (n == "CURRENT_SCHEMA") {
    conn.session.currentSchema = Upper(value);
  } else if (n.rfind("NLS_", 0) == 0) {
    conn.session.nls[n] = value;
  } else {
    throw EDatabaseError(ora::Message(ora::k02248));
  }
}

// A DDL statement commits what came before it, as in Oracle, and records
// its catalog entry together with the SQLite change.
std::int64_t RunDdl(Connection::Impl& conn, const oracle::Translation& t) {
  if (!sqlite3_get_autocommit(conn.db)) ExecSqlite(conn, "COMMIT");
  conn.explicitTransaction = false;
  return Atomically(conn, "korva_ddl", [&]() -> std::int64_t {
    ExecSqlite(conn, t.sqlite, t.kind);
    // Follows the SQLite change because triggers need their table to exist. All of it runs in one
    // savepoint, so a failure in the catalog or the triggers takes the new table back too.
    if (t.created) {
      conn.catalog->Record(*t.created);
      if (t.kind == StatementKind::CreateTable) ExecSqlite(conn, ColumnCheckTriggers(*t.created), t.kind);
    }
    if (t.kind == StatementKind::DropTable || t.kind == StatementKind::DropView) conn.catalog->Prune();
    return 0;
  });
}

}  // namespace

// Runs a text of several statements: each prepare compiles one and sets tail to where the next
// begins. A failure stops the loop, and what ran before it stays done unless the caller holds a
// savepoint or transaction.
void ExecSqlite(Connection::Impl& conn, std::string_view sql, StatementKind kind) {
  conn.CheckOpen();
  const char* p = sql.data();
  const char* end = sql.data() + sql.size();
  while (p < end) {
    sqlite3_stmt* st = nullptr;
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v2(conn.db, p, static_cast<int>(end - p), &st, &tail);
    if (rc != SQLITE_OK) {
      sqlite3_finalize(st);
      RaiseSqlite(conn, rc, kind);
    }
    if (!st) break;  // only blanks or comments left
    try {
      StepToEnd(conn, st, kind);
    } catch (...) {
      sqlite3_finalize(st);
      throw;
    }
    sqlite3_finalize(st);
    p = tail;
  }
}

// Savepoint statements surround each DML run on the file, so each text is compiled once and kept
// in conn.control under its exact wording.
void ExecControl(Connection::Impl& conn, const std::string& sql) {
  conn.CheckOpen();
  // st refers to the map's slot itself. After a failed prepare it must be null again, so that the
  // next call compiles anew.
  sqlite3_stmt*& st = conn.control[sql];
  if (!st) {
    int rc = sqlite3_prepare_v3(conn.db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr);
    if (rc != SQLITE_OK) {
      sqlite3_finalize(st);
      st = nullptr;
      RaiseSqlite(conn, rc);
    }
  }
  StepToEnd(conn, st, StatementKind::Commit);
}

// Steps over any rows without keeping them. The statement is reset, not finalized, on both ways
// out: it stays the caller's and can be run again.
std::int64_t StepToEnd(Connection::Impl& conn, sqlite3_stmt* stmt, StatementKind kind) {
  // Cleared so that an exception parked by an earlier statement is not taken for one from this
  // run.
  conn.pending = nullptr;
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
  }
  if (rc != SQLITE_DONE) {
    sqlite3_reset(stmt);
    RaiseSqlite(conn, rc, kind);
  }
  // SQLite keeps the count of the last DML statement, so for other kinds it would report an older
  // statement's rows. Those return 0.
  std::int64_t changes = (kind == StatementKind::Insert || kind == StatementKind::Update ||
                          kind == StatementKind::Delete)
                             ? sqlite3_changes64(conn.db)
                             : 0;
  sqlite3_reset(stmt);
  return changes;
}

// prepared, when given, stays the caller's and is used for data statements only. Without it a
// statement is compiled for this one run. The steps of a block come back through here without one.
std::int64_t RunTranslation(Connection::Impl& conn, const oracle::Translation& t, const ParamValues& values,
                            sqlite3_stmt* prepared) {
  conn.CheckOpen();
  // Session settings and roles change the session kept on this side, so the switch below handles
  // them for both kinds of database.
  if (conn.pg && t.kind != StatementKind::AlterSession && t.kind != StatementKind::SetRole)
    return PgRun(conn, t, values);
  switch (t.kind) {
    case StatementKind::Select:
    case StatementKind::Insert:
    case StatementKind::Update:
    case StatementKind::Delete: {
      if (prepared) {
        BindTranslated(conn, prepared, t.params, values);
        return StepToEnd(conn, prepared, t.kind);
      }
      sqlite3_stmt* st = nullptr;
      int rc = sqlite3_prepare_v2(conn.db, t.sqlite.data(), static_cast<int>(t.sqlite.size()), &st, nullptr);
      if (rc != SQLITE_OK) {
        sqlite3_finalize(st);
        RaiseSqlite(conn, rc, t.kind);
      }
      try {
        BindTranslated(conn, st, t.params, values);
        std::int64_t n = StepToEnd(conn, st, t.kind);
        sqlite3_finalize(st);
        return n;
      } catch (...) {
        sqlite3_finalize(st);
        throw;
      }
    }
    case StatementKind::CreateTable:
    case StatementKind::CreateIndex:
    case StatementKind::CreateView:
    case StatementKind::DropTable:
    case StatementKind::DropView:
    case StatementKind::DropIndex:
      return RunDdl(conn, t);
    case StatementKind::AlterSession:
      ApplySessionSetting(conn, t.settingName, t.settingValue);
      return 0;
    case StatementKind::SetRole:
      SetRole(*conn.owner, t.settingName, t.settingValue);
      return 0;
    case StatementKind::Commit:
      conn.explicitTransaction = false;
      // SQLite reports an error for COMMIT when no transaction is open, so it is sent only when
      // there is one. ROLLBACK below is guarded for the same reason.
      if (!sqlite3_get_autocommit(conn.db)) ExecSqlite(conn, "COMMIT");
      return 0;
    case StatementKind::Rollback:
      conn.explicitTransaction = false;
      if (!sqlite3_get_autocommit(conn.db)) ExecSqlite(conn, "ROLLBACK");
      return 0;
    case StatementKind::Block:
      break;
  }
  // An anonymous block: its steps in order, all or nothing - unless it ends
  // transactions itself (COMMIT, ROLLBACK, DDL), when each step stands alone.
  auto runSteps = [&]() -> std::int64_t {
    // Only DML steps and nested blocks add to the sum: an UPDATE of 3 rows and an INSERT of 1 give
    // 4.
    std::int64_t changed = 0;
    for (const auto& step : t.steps) changed += RunTranslation(conn, step, values);
    return changed;
  };
  // One such step is enough. A COMMIT among the steps would end the savepoint as well, and the
  // RELEASE at the end would then find none.
  for (const auto& step : t.steps)
    if (!IsDataStatement(step.kind) && step.kind != StatementKind::AlterSession &&
        step.kind != StatementKind::SetRole && step.kind != StatementKind::Block)
      return runSteps();
  return Atomically(conn, "korva_block", runSteps);
}

// ---------------------------------------------------------------- Connection::Prepare

namespace {

// Rebuilds everything derived from the text and options. The old query is destroyed here, so a
// caller that may have an open cursor must call EndCursor first. The catalog is refreshed before
// Translate reads it.
void Retranslate(Statement::Impl& s) {
  s.conn->catalog->Refresh();
  s.options.target = s.conn->pg ? oracle::Target::Postgres : oracle::Target::Sqlite;
  s.translation = oracle::Translate(s.text, *s.conn->catalog, s.options);
  s.paramNames.clear();
  CollectParams(s.translation, s.paramNames);
  s.query.reset();
  if (IsDataStatement(s.translation.kind) && !s.conn->pg) {
    s.query = std::make_unique<StatementSlot>(s.conn, s.translation.sqlite);
    s.query->Get();  // SQLite's own complaints surface at prepare time
  }
}

// Integers, floats and booleans share one type, so binding 1 and later 1.5 is no change and causes
// no new translation.
FieldType TypeOf(const Variant& v) {
  switch (v.Type()) {
    case VarType::DateTime: return FieldType::DateTime;
    case VarType::Integer:
    case VarType::Float:
    case VarType::Boolean: return FieldType::Float;
    case VarType::Bytes: return FieldType::Blob;
    case VarType::String: return FieldType::Text;
    default: return FieldType::Unknown;
  }
}

// Some texts read differently for a date parameter (a date turned into text
// follows the session's date format; a date selected is a date column):
// those are translated again whenever the bound types change. Dates are the
// only bound type the translation cannot tell from the value stored, so
// statements whose texts did not ask are translated again only when a date
// comes or goes.
bool HasDate(const oracle::TranslateOptions& o) {
  for (const auto& [name, type] : o.paramTypes)
    if (type == FieldType::DateTime) return true;
  return false;
}

// On the file, the planner learns what share of rows the statement's
// ranges select with these values: a new share is a new translation.
void MatchRangeShares(Statement::Impl& s) {
  if (s.conn->pg || s.translation.ranges.empty()) return;
  std::vector<double> shares = RangeShares(*s.conn, s.translation, s.values);
  // Shares are compared exactly, which works because they are rounded: 0.24 and 0.26 both become
  // 1/4, so a slightly moved range keeps its translation and its compiled query.
  if (shares == s.options.rangeShares) return;
  EndCursor(s);
  s.options.rangeShares = std::move(shares);
  Retranslate(s);
}

// Compares the types bound now with those the translation was made for. Unbound and Unknown
// parameters are left out of the comparison. Where the types need no new text, the range shares
// are still checked, since values can change while types do not.
void MatchBoundTypes(Statement::Impl& s) {
  if (s.paramNames.empty()) return;
  oracle::TranslateOptions wanted;
  for (const auto& name : s.paramNames) {
    const Variant* v = s.values.Find(name);
    FieldType t = v ? TypeOf(*v) : FieldType::Unknown;
    if (t != FieldType::Unknown) wanted.paramTypes[name] = t;
  }
  if (wanted.paramTypes == s.options.paramTypes) return MatchRangeShares(s);
  // A server types every parameter in the text: any change of bound type
  // needs the text again.
  if (!s.conn->pg && !s.translation.dependsOnParamTypes && !HasDate(wanted) && !HasDate(s.options))
    return MatchRangeShares(s);
  EndCursor(s);
  // wanted starts out empty, so the shares must be carried over or the next translation would lose
  // them.
  wanted.rangeShares = std::move(s.options.rangeShares);
  s.options = std::move(wanted);
  Retranslate(s);
  // The ranges are judged on the new translation, which may lead to one more translation.
  MatchRangeShares(s);
}

}  // namespace

// Translates before any value is bound, so the first Open or Execute with bindings may translate
// again. Errors in the text surface here.
std::unique_ptr<Statement> Connection::Prepare(std::string_view oracleSql) {
  impl_->CheckOpen();
  auto si = std::make_unique<Statement::Impl>();
  si->conn = impl_;
  si->text = std::string(oracleSql);
  Retranslate(*si);
  return std::unique_ptr<Statement>(new Statement(std::move(si)));
}

// ---------------------------------------------------------------- Statement

Statement::Statement(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// A cursor may outlive its statement. Marking it makes its later reads throw instead of following
// a dangling owner.
Statement::~Statement() {
  if (impl_->cursor) {
    impl_->cursor->valid = false;
    impl_->cursor->owner = nullptr;
  }
}

StatementKind Statement::Kind() const { return impl_->translation.kind; }
// This list and the one from Fields are rebuilt by Retranslate, so their contents may change
// across a call to Open or Execute.
const std::vector<std::string>& Statement::ParamNames() const { return impl_->paramNames; }
const std::vector<FieldDesc>& Statement::Fields() const { return impl_->translation.columns; }

// Only stores the value. It reaches SQLite at the next Open or Execute, so a file cursor already
// open keeps the values it started with.
void Statement::Bind(std::string_view name, const Variant& value) { impl_->values.Set(name, value); }

// Adds to the bindings already there: names not in values keep what they had.
void Statement::Bind(const ParamValues& values) {
  for (const auto& [n, v] : values.Items()) impl_->values.Set(n, v);
}

void Statement::ClearBindings() { impl_->values = ParamValues(); }

// Ends any earlier cursor of this statement. On the file no row is fetched yet, so Next must be
// called before Value.
std::unique_ptr<Cursor> Statement::Open() {
  Impl& s = *impl_;
  s.conn->CheckOpen();
  if (s.translation.kind != StatementKind::Select) throw EDatabaseError(ora::Message(ora::k24374));
  MatchBoundTypes(s);
  EndCursor(s);
  if (s.conn->pg) {
    auto ci = std::make_unique<Cursor::Impl>();
    ci->owner = &s;
    ci->conn = s.conn;
    ci->stream = PgOpenStream(*s.conn, s.translation, s.values);
    s.cursor = ci.get();
    return std::unique_ptr<Cursor>(new Cursor(std::move(ci)));
  }
  sqlite3_stmt* st = s.query->Get();
  // SQLite refuses new bindings while a statement is part way through its rows, so the reset comes
  // first.
  sqlite3_reset(st);
  BindTranslated(*s.conn, st, s.translation.params, s.values);
  auto ci = std::make_unique<Cursor::Impl>();
  ci->owner = &s;
  ci->conn = s.conn;
  s.cursor = ci.get();
  return std::unique_ptr<Cursor>(new Cursor(std::move(ci)));
}

// A SELECT is run to its end here with its rows dropped, and on the file it returns 0. DDL,
// blocks, session statements and everything on a server have no query and take the last line.
std::int64_t Statement::Execute() {
  Impl& s = *impl_;
  s.conn->CheckOpen();
  MatchBoundTypes(s);
  if (s.query) {
    EndCursor(s);
    sqlite3_stmt* st = s.query->Get();
    sqlite3_reset(st);
    if (s.translation.kind == StatementKind::Select)
      return RunTranslation(*s.conn, s.translation, s.values, st);
    // A failing DML statement changes nothing, inside a transaction too.
    return Atomically(*s.conn, "korva_dml",
                      [&]() { return RunTranslation(*s.conn, s.translation, s.values, st); });
  }
  return RunTranslation(*s.conn, s.translation, s.values);
}

// ---------------------------------------------------------------- Cursor

Cursor::Cursor(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// Resetting ends an unfinished SELECT, which would otherwise keep its read transaction open. A
// cursor that was cut off skips this, since the query may be gone or serving a newer cursor.
Cursor::~Cursor() {
  if (impl_->valid && impl_->owner) {
    if (impl_->owner->cursor == impl_.get()) impl_->owner->cursor = nullptr;
    if (impl_->owner->query && impl_->owner->query->stmt) sqlite3_reset(impl_->owner->query->stmt);
  }
}

// A cursor that was cut off gives an empty list here, while reading a value from it throws.
const std::vector<FieldDesc>& Cursor::Fields() const {
  static const std::vector<FieldDesc> none;
  return impl_->owner ? impl_->owner->translation.columns : none;
}

bool Cursor::Next() {
  Impl& c = *impl_;
  // Needed because a further sqlite3_step after the end would start the query over and deliver the
  // first row again.
  if (c.eof) return false;
  if (c.stream) {
    if (!c.valid || !c.owner) throw EDatabaseError("The cursor was closed");
    // Cleared before the fetch, so that a fetch that throws leaves no current row behind.
    c.onRow = false;
    try {
      c.onRow = c.stream->Next();
    } catch (...) {
      c.eof = true;
      throw;
    }
    if (c.onRow) ++c.position;
    else c.eof = true;
    return c.onRow;
  }
  sqlite3_stmt* st = c.Stmt();
  c.conn->pending = nullptr;
  int rc = sqlite3_step(st);
  if (rc == SQLITE_ROW) {
    ++c.position;
    c.onRow = true;
    return true;
  }
  c.onRow = false;
  c.eof = true;
  if (rc != SQLITE_DONE) {
    sqlite3_reset(st);
    RaiseSqlite(*c.conn, rc);
  }
  return false;
}

bool Cursor::Eof() const { return impl_->eof; }
std::int64_t Cursor::Position() const { return impl_->position; }

// Goes back to before the first row. On the file the query is reset and keeps the values bound at
// Open; on a server it is sent again with the values the statement holds now.
void Cursor::Rewind() {
  Impl& c = *impl_;
  if (c.stream) {
    if (!c.valid || !c.owner) throw EDatabaseError("The cursor was closed");
    c.stream.reset();
    c.stream = PgOpenStream(*c.conn, c.owner->translation, c.owner->values);
  } else {
    sqlite3_reset(c.Stmt());
  }
  c.position = 0;
  c.eof = false;
  c.onRow = false;
}

Variant Cursor::Value(int column) const {
  Impl& c = *impl_;
  if (c.stream && (!c.valid || !c.owner)) throw EDatabaseError("The cursor was closed");
  // For a file cursor Stmt() also checks that the cursor is still open, so this must come before
  // c.owner is used on the next line.
  sqlite3_stmt* st = c.stream ? nullptr : c.Stmt();
  const auto& cols = c.owner->translation.columns;
  if (column < 0 || column >= static_cast<int>(cols.size()))
    throw EDatabaseError("Field index out of range: " + std::to_string(column));
  if (!c.onRow) throw EDatabaseError("No current record");
  if (c.stream) return PgValue(c.stream->row, c.stream->rowIndex, column, cols[static_cast<std::size_t>(column)].type);
  return ColumnValue(st, column, cols[static_cast<std::size_t>(column)].type);
}

// More lenient than Value: with no current row or a column out of range the answer is true. Only a
// closed cursor throws.
bool Cursor::IsNull(int column) const {
  Impl& c = *impl_;
  if (c.stream) {
    if (!c.valid || !c.owner) throw EDatabaseError("The cursor was closed");
    if (!c.onRow || !c.stream->row || column < 0 || column >= PQnfields(c.stream->row)) return true;
    return PQgetisnull(c.stream->row, c.stream->rowIndex, column) != 0;
  }
  sqlite3_stmt* st = c.Stmt();
  if (!c.onRow || column < 0 || column >= sqlite3_column_count(st)) return true;
  return sqlite3_column_type(st, column) == SQLITE_NULL;
}

// Runs the query again inside a count(*), so it costs a full run and uses the values bound now,
// which may differ from those the cursor was opened with. The cursor's position is not changed.
std::int64_t Cursor::CountRows() {
  Impl& c = *impl_;
  if (c.stream) {
    if (!c.valid || !c.owner) throw EDatabaseError("The cursor was closed");
    // A copy, because the text is wrapped. The wrapper adds no parameters, so the original's
    // parameter list still fits.
    oracle::Translation count = c.owner->translation;
    count.sqlite = "SELECT count(*) FROM (" + count.sqlite + ") AS \"c\"";
    PgSync(*c.conn);
    std::vector<std::string> text;
    std::vector<bool> isNull;
    PgParams(count, c.owner->values, text, isNull);
    PGresult* r = PgExec(*c.conn, count.sqlite, text, isNull);
    const std::int64_t n = std::atoll(PQgetvalue(r, 0, 0));
    PQclear(r);
    return n;
  }
  c.Stmt();
  const auto& t = c.owner->translation;
  std::string sql = "SELECT count(*) FROM (" + t.sqlite + ")";
  // A separate statement on the same connection, so the cursor's own query is not stepped or reset
  // by the count.
  StatementSlot slot(c.conn, sql);
  sqlite3_stmt* st = slot.Get();
  BindTranslated(*c.conn, st, t.params, c.owner->values);
  c.conn->pending = nullptr;
  int rc = sqlite3_step(st);
  // count(*) gives one row even when the query has none, so any other outcome is an error.
  if (rc != SQLITE_ROW) RaiseSqlite(*c.conn, rc);
  std::int64_t n = sqlite3_column_int64(st, 0);
  sqlite3_reset(st);
  return n;
}

}  // namespace korva::dbe
