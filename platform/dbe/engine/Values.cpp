// Values between the engine and SQLite, and SQLite failures worded as the
// Oracle errors a client expects to read.
#include <cstring>

#include "Internal.h"
#include "rtl/Exceptions.h"
#include "oracle/Errors.h"

namespace korva::dbe {

// True only for a zero-length String; Null, Empty and zero-length Bytes values all give false.
bool IsEmptyText(const Variant& v) {
  return v.Type() == VarType::String && v.ToString().empty();
}

// Binds v to the 1-based parameter index. Each case leaves its result in rc, so a failure from any
// of them is raised at the single check after the switch.
void BindVariant(Connection::Impl& conn, sqlite3_stmt* stmt, int index, const Variant& v) {
  int rc = SQLITE_OK;
  switch (v.Type()) {
    case VarType::Empty:
    case VarType::Null:
      rc = sqlite3_bind_null(stmt, index);
      break;
    case VarType::Integer:
      rc = sqlite3_bind_int64(stmt, index, v.ToInt64());
      break;
    case VarType::Boolean:
      rc = sqlite3_bind_int(stmt, index, v.ToBool() ? 1 : 0);
      break;
    case VarType::Float:
      rc = sqlite3_bind_double(stmt, index, v.ToFloat());
      break;
    case VarType::DateTime:
      // A date is bound as a plain REAL, so nothing in the stored value marks it as one;
      // ColumnValue needs the field type to turn it back.
      rc = sqlite3_bind_double(stmt, index, v.ToDateTime());
      break;
    case VarType::String: {
      // Oracle keeps no empty strings: '' is NULL, bound or literal.
      std::string s = v.ToString();
      // SQLITE_TRANSIENT makes SQLite copy the text during the call, which is needed because s is
      // destroyed before the statement is stepped.
      if (s.empty())
        rc = sqlite3_bind_null(stmt, index);
      else
        rc = sqlite3_bind_text64(stmt, index, s.data(), s.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
      break;
    }
    case VarType::Bytes: {
      const auto& b = v.AsBytes();
      // A null pointer would make SQLite bind NULL, and data() of an empty vector may be null; the
      // "" keeps a zero-length blob distinct from NULL.
      rc = sqlite3_bind_blob64(stmt, index, b.empty() ? "" : static_cast<const void*>(b.data()),
                               b.size(), SQLITE_TRANSIENT);
      break;
    }
  }
  if (rc != SQLITE_OK) RaiseSqlite(conn, rc);
}

// Parameter i takes its name from params[i - 1]. With params {A, B} and a value for B alone,
// parameter 1 stays NULL and parameter 2 gets B's value. The statement must be newly prepared or
// reset, since SQLite refuses binds on a running one.
void BindTranslated(Connection::Impl& conn, sqlite3_stmt* stmt, const std::vector<std::string>& params,
                    const ParamValues& values) {
  // Resetting a statement keeps its bindings, so without this a name missing from values would
  // reuse the value of the previous run.
  sqlite3_clear_bindings(stmt);
  int n = sqlite3_bind_parameter_count(stmt);
  for (int i = 1; i <= n && i <= static_cast<int>(params.size()); ++i) {
    if (const Variant* v = values.Find(params[static_cast<std::size_t>(i - 1)]))
      BindVariant(conn, stmt, i, *v);
  }
}

// The storage class of the value in this row picks the branch, and the field type only adjusts the
// result, because SQLite may hold different classes in one column.
Variant ColumnValue(sqlite3_stmt* stmt, int column, FieldType type) {
  int st = sqlite3_column_type(stmt, column);
  switch (st) {
    case SQLITE_NULL:
      return Variant::Null();
    case SQLITE_INTEGER: {
      sqlite3_int64 i = sqlite3_column_int64(stmt, column);
      // A column with NUMERIC affinity stores 45000.0 as the integer 45000, so a date without a
      // fraction can arrive in this branch.
      if (type == FieldType::DateTime) return Variant::FromDateTime(static_cast<double>(i));
      if (type == FieldType::Float) return Variant(static_cast<double>(i));
      return Variant(static_cast<std::int64_t>(i));
    }
    case SQLITE_FLOAT: {
      double d = sqlite3_column_double(stmt, column);
      if (type == FieldType::DateTime) return Variant::FromDateTime(d);
      return Variant(d);
    }
    case SQLITE_BLOB: {
      const auto* p = static_cast<const std::uint8_t*>(sqlite3_column_blob(stmt, column));
      int n = sqlite3_column_bytes(stmt, column);
      if (type == FieldType::Text || type == FieldType::Memo)
        return Variant(std::string(reinterpret_cast<const char*>(p), static_cast<std::size_t>(n)));
      return Variant(Variant::Bytes(p, p + n));
    }
    default: {
      // The text is fetched before its length because that call may convert the value to UTF-8,
      // and the byte count must describe the converted form. Zero-length text stays an empty
      // string here, whereas SqliteValue turns it into Null.
      const char* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
      int n = sqlite3_column_bytes(stmt, column);
      std::string s(p ? p : "", static_cast<std::size_t>(n));
      if (type == FieldType::Blob) return Variant(Variant::Bytes(s.begin(), s.end()));
      return Variant(std::move(s));
    }
  }
}

// There is no field type to go by here, so a date comes out as a plain Float or Integer.
Variant SqliteValue(sqlite3_value* value) {
  switch (sqlite3_value_type(value)) {
    case SQLITE_NULL: return Variant::Null();
    case SQLITE_INTEGER: return Variant(static_cast<std::int64_t>(sqlite3_value_int64(value)));
    case SQLITE_FLOAT: return Variant(sqlite3_value_double(value));
    case SQLITE_BLOB: {
      const auto* p = static_cast<const std::uint8_t*>(sqlite3_value_blob(value));
      int n = sqlite3_value_bytes(value);
      return Variant(Variant::Bytes(p, p + n));
    }
    default: {
      const char* p = reinterpret_cast<const char*>(sqlite3_value_text(value));
      int n = sqlite3_value_bytes(value);
      if (n == 0) return Variant::Null();
      return Variant(std::string(p, static_cast<std::size_t>(n)));
    }
  }
}

void ResultVariant(sqlite3_context* ctx, const Variant& v) {
  switch (v.Type()) {
    case VarType::Empty:
    case VarType::Null: sqlite3_result_null(ctx); break;
    case VarType::Integer: sqlite3_result_int64(ctx, v.ToInt64()); break;
    case VarType::Boolean: sqlite3_result_int(ctx, v.ToBool() ? 1 : 0); break;
    case VarType::Float: sqlite3_result_double(ctx, v.ToFloat()); break;
    case VarType::DateTime: sqlite3_result_double(ctx, v.ToDateTime()); break;
    case VarType::String: {
      std::string s = v.ToString();
      if (s.empty())
        sqlite3_result_null(ctx);
      else
        sqlite3_result_text64(ctx, s.data(), s.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
      break;
    }
    case VarType::Bytes: {
      const auto& b = v.AsBytes();
      // As in BindVariant, a non-null pointer keeps an empty blob from becoming NULL.
      sqlite3_result_blob64(ctx, b.empty() ? "" : static_cast<const void*>(b.data()), b.size(),
                            SQLITE_TRANSIENT);
      break;
    }
  }
}

namespace {

bool Contains(std::string_view s, std::string_view what) { return s.find(what) != std::string_view::npos; }

// The part of a SQLite message after "<prefix>: ", e.g. the columns of
// "UNIQUE constraint failed: T.C".
std::string After(std::string_view s, std::string_view prefix) {
  auto p = s.find(prefix);
  // Without the prefix the whole message is returned, so the error text still carries the detail.
  if (p == std::string_view::npos) return std::string(s);
  return std::string(s.substr(p + prefix.size()));
}

}  // namespace

// Goes from the most specific evidence to the least: a finished Oracle message, the extended code,
// the primary code, then the wording of the message. What matches none of these becomes k00600
// with the code and message.
std::string OracleTextFor(int code, std::string_view msg, oracle::StatementKind kind) {
  if (msg.substr(0, 4) == "ORA-") return std::string(msg);
  // These cases need the full extended code: a unique violation is 2067, whose low byte is just
  // 19, the same as for the other constraints.
  switch (code) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY: return ora::Message(ora::k00001, {After(msg, "failed: ")});
    case SQLITE_CONSTRAINT_NOTNULL: return ora::Message(ora::k01400, {After(msg, "failed: ")});
    case SQLITE_CONSTRAINT_FOREIGNKEY:
      // SQLite reports one code for both directions of a foreign key failure, so the statement
      // kind decides which Oracle error is given.
      if (kind == oracle::StatementKind::Delete) return ora::Message(ora::k02292);
      return ora::Message(ora::k02291);
    case SQLITE_CONSTRAINT_CHECK: return ora::Message(ora::k02290, {After(msg, "failed: ")});
    default: break;
  }
  // The low byte is the primary code, so extended variants share a case: 517
  // (SQLITE_BUSY_SNAPSHOT) gives 5, SQLITE_BUSY.
  switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return ora::Message(ora::k00054);
    case SQLITE_READONLY: return ora::Message(ora::k16000);
    case SQLITE_FULL: return ora::WithCause(ora::k01653, msg);
    case SQLITE_NOMEM: return ora::Message(ora::k04030);
    case SQLITE_INTERRUPT: return ora::Message(ora::k01013);
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return ora::WithCause(ora::k01578, msg);
    case SQLITE_TOOBIG: return ora::Message(ora::k01489);
    default: break;
  }
  // SQLite reports these failures under the generic SQLITE_ERROR, which leaves the message text as
  // the only way to tell them apart.
  if (Contains(msg, "no such table")) return ora::Message(ora::k00942);
  // "no such column: t.x" puts "T.X", in upper case and double quotes, into the message.
  if (Contains(msg, "no such column"))
    return ora::Message(ora::k00904, {"\"" + Upper(After(msg, "no such column: ")) + "\""});
  if (Contains(msg, "already exists")) return ora::Message(ora::k00955);
  if (Contains(msg, "no such function")) return ora::Message(ora::k00904, {After(msg, "no such function: ")});
  return ora::Message(ora::k00600, {std::to_string(code), msg});
}

// Leaves by an exception on every path. One held in conn.pending goes first and is rethrown with
// its own type, in place of an EDatabaseError built from the SQLite code.
void RaiseSqlite(Connection::Impl& conn, int rc, oracle::StatementKind kind) {
  if (conn.pending) {
    std::exception_ptr p = conn.pending;
    // Cleared before the rethrow, or the next SQLite failure on this connection would raise the
    // same exception again.
    conn.pending = nullptr;
    std::rethrow_exception(p);
  }
  int code = conn.db ? sqlite3_extended_errcode(conn.db) : rc;
  // The connection's code is kept only if it refines rc: for rc 19, 2067 has the same low byte and
  // stays. A different low byte means it describes another failure, so rc is used.
  if ((code & 0xff) != (rc & 0xff)) code = rc;
  std::string msg = conn.db ? sqlite3_errmsg(conn.db) : sqlite3_errstr(rc);
  throw EDatabaseError(OracleTextFor(code, msg, kind));
}

}  // namespace korva::dbe
