// The SQL function library, core: registration (the built-ins' rows name
// their own bodies; the list here has the rest), the conversions the
// rewriter inserts (ora_text, ora_ntext, ora_dtext, ora_num, ora_date),
// concatenation, exact division, SYSDATE and USER.
#include "dbe/oracle/Functions.h"

#include <cmath>
#include <ctime>

#include "oracle/Builtins.h"
#include "oracle/Errors.h"
#include "oracle/FunctionBodies.h"
#include "oracle/FunctionsCommon.h"
#include "oracle/OraNumber.h"
#include "rtl/DateTime.h"

namespace korva::dbe::oracle {

namespace fn {

namespace {

const std::string kDefaultDateFormat = "DD-MON-RR";

std::string NlsValue(sqlite3_context* c, const char* name) {
  SessionState* s = Session(c);
  if (!s) return {};
  auto it = s->nls.find(name);
  return it == s->nls.end() ? std::string() : it->second;
}

}  // namespace

SessionState* Session(sqlite3_context* c) { return static_cast<SessionState*>(sqlite3_user_data(c)); }

const std::string& DateFormat(sqlite3_context* c) {
  SessionState* s = Session(c);
  return s && !s->nlsDateFormat.empty() ? s->nlsDateFormat : kDefaultDateFormat;
}

DateLanguage Language(sqlite3_context* c) {
  DateLanguage lang = DateLanguage::English;
  std::string n = NlsValue(c, "NLS_DATE_LANGUAGE");
  if (n.empty()) n = NlsValue(c, "NLS_LANGUAGE");
  if (!n.empty()) DateLanguageOf(n, lang);
  return lang;
}

std::string NumericChars(sqlite3_context* c) {
  const std::string n = NlsValue(c, "NLS_NUMERIC_CHARACTERS");
  return n.size() == 2 ? n : std::string(".,");
}

bool IsNull(sqlite3_value* v) { return sqlite3_value_type(v) == SQLITE_NULL; }

std::string_view RawText(sqlite3_value* v) {
  const int type = sqlite3_value_type(v);
  if (type == SQLITE_BLOB) {
    const void* p = sqlite3_value_blob(v);
    return std::string_view(static_cast<const char*>(p), static_cast<std::size_t>(sqlite3_value_bytes(v)));
  }
  const unsigned char* p = sqlite3_value_text(v);
  if (!p) return {};
  return std::string_view(reinterpret_cast<const char*>(p), static_cast<std::size_t>(sqlite3_value_bytes(v)));
}

std::string Text(sqlite3_context* c, sqlite3_value* v) {
  switch (sqlite3_value_type(v)) {
    case SQLITE_NULL: return {};
    case SQLITE_INTEGER: return NumberText(static_cast<std::int64_t>(sqlite3_value_int64(v)));
    case SQLITE_FLOAT: return NumberText(sqlite3_value_double(v), NumericChars(c)[0]);
    default: return std::string(RawText(v));
  }
}

double Number(sqlite3_context* c, sqlite3_value* v) {
  switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return static_cast<double>(sqlite3_value_int64(v));
    case SQLITE_FLOAT: return sqlite3_value_double(v);
    case SQLITE_NULL: return 0;
    default: {
      double d = 0;
      if (!ParseNumber(RawText(v), d, NumericChars(c)[0])) Fail(ora::k01722);
      return d;
    }
  }
}

long long Int(sqlite3_context* c, sqlite3_value* v) {
  if (sqlite3_value_type(v) == SQLITE_INTEGER) return sqlite3_value_int64(v);
  const double d = std::trunc(Number(c, v));
  if (d > 9.2e18) return 9200000000000000000LL;
  if (d < -9.2e18) return -9200000000000000000LL;
  return static_cast<long long>(d);
}

TDateTime Date(sqlite3_context* c, sqlite3_value* v) {
  switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return static_cast<double>(sqlite3_value_int64(v));
    case SQLITE_FLOAT: return sqlite3_value_double(v);
    default: return ParseDate(RawText(v), DateFormat(c), korva::Now(), Language(c));
  }
}

void ResultText(sqlite3_context* c, const std::string& s) {
  if (s.empty()) sqlite3_result_null(c);
  else sqlite3_result_text(c, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

void ResultNumber(sqlite3_context* c, double v) {
  if (!std::isfinite(v)) {
    sqlite3_result_error(c, ora::Message(ora::k01426).c_str(), -1);
    return;
  }
  if (v == std::trunc(v) && std::fabs(v) < 9.0e15) sqlite3_result_int64(c, static_cast<sqlite3_int64>(v));
  else sqlite3_result_double(c, v);
}

}  // namespace fn

namespace {

using namespace fn;

// ora_text(x): any value as Oracle shows it as text.
void OraText(sqlite3_context* c, int, sqlite3_value** a) {
  Guard(c, [&] {
    if (IsNull(a[0])) return sqlite3_result_null(c);
    const int t = sqlite3_value_type(a[0]);
    if (t == SQLITE_TEXT || t == SQLITE_BLOB) return sqlite3_result_value(c, a[0]);
    ResultText(c, Text(c, a[0]));
  });
}

// ora_dtext(d): a date shown with the session's NLS_DATE_FORMAT.
void OraDText(sqlite3_context* c, int, sqlite3_value** a) {
  Guard(c, [&] {
    if (IsNull(a[0])) return sqlite3_result_null(c);
    if (sqlite3_value_type(a[0]) == SQLITE_TEXT) return sqlite3_result_value(c, a[0]);
    ResultText(c, FormatDate(Date(c, a[0]), DateFormat(c), Language(c)));
  });
}

// ora_num(x): a number from text (ORA-01722 when it is none).
void OraNum(sqlite3_context* c, int, sqlite3_value** a) {
  Guard(c, [&] {
    const int t = sqlite3_value_type(a[0]);
    if (t == SQLITE_NULL || t == SQLITE_INTEGER || t == SQLITE_FLOAT) return sqlite3_result_value(c, a[0]);
    ResultNumber(c, Number(c, a[0]));
  });
}

// ora_date(x): a date from text read with NLS_DATE_FORMAT.
void OraDate(sqlite3_context* c, int, sqlite3_value** a) {
  Guard(c, [&] {
    const int t = sqlite3_value_type(a[0]);
    if (t == SQLITE_NULL || t == SQLITE_FLOAT) return sqlite3_result_value(c, a[0]);
    sqlite3_result_double(c, Date(c, a[0]));
  });
}

// ora_concat(a, b, ...): NULL counts as empty; numbers as Oracle shows them;
// an empty result is NULL.
void OraConcat(sqlite3_context* c, int n, sqlite3_value** a) {
  Guard(c, [&] {
    // Called once per row for every concatenation: reuse one buffer.
    static thread_local std::string s;
    s.clear();
    for (int i = 0; i < n; ++i) {
      switch (sqlite3_value_type(a[i])) {
        case SQLITE_NULL: break;
        case SQLITE_TEXT:
        case SQLITE_BLOB: s += RawText(a[i]); break;
        default: s += Text(c, a[i]); break;
      }
    }
    ResultText(c, s);
  });
}

// ora_div(a, b): exact division; ORA-01476 for a zero divisor.
void OraDiv(sqlite3_context* c, int, sqlite3_value** a) {
  Guard(c, [&] {
    if (IsNull(a[0]) || IsNull(a[1])) return sqlite3_result_null(c);
    if (sqlite3_value_type(a[0]) == SQLITE_INTEGER && sqlite3_value_type(a[1]) == SQLITE_INTEGER) {
      const sqlite3_int64 x = sqlite3_value_int64(a[0]), y = sqlite3_value_int64(a[1]);
      if (y == 0) Fail(ora::k01476);
      if (!(y == -1 && x == INT64_MIN) && x % y == 0) return sqlite3_result_int64(c, x / y);
      return ResultNumber(c, static_cast<double>(x) / static_cast<double>(y));
    }
    const double y = Number(c, a[1]);
    if (y == 0) Fail(ora::k01476);
    ResultNumber(c, Number(c, a[0]) / y);
  });
}

// SYSDATE: the local date and time to the second, or the session's fixed date.
void OraSysdate(sqlite3_context* c, int, sqlite3_value**) {
  Guard(c, [&] {
    if (SessionState* s = Session(c); s && s->fixedDate) return sqlite3_result_double(c, *s->fixedDate);
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    TDateTime d = EncodeDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    d += (tm.tm_hour * 3600 + tm.tm_min * 60 + std::min(tm.tm_sec, 59)) / 86400.0;
    sqlite3_result_double(c, d);
  });
}

void OraUser(sqlite3_context* c, int, sqlite3_value**) {
  SessionState* s = Session(c);
  ResultText(c, s ? s->user : std::string());
}

void OraUid(sqlite3_context* c, int, sqlite3_value**) { sqlite3_result_int(c, 0); }

// ora_error(code, text): fails the statement with an Oracle error.
void OraError(sqlite3_context* c, int, sqlite3_value** a) {
  const std::string m = std::string(RawText(a[0])) + ": " + std::string(RawText(a[1]));
  sqlite3_result_error(c, m.c_str(), -1);
}

// What the rewriter prints besides the built-ins' calls: conversions,
// operators (||, /, LIKE), pseudo-columns, checks of stored values.
const SqliteFunction kOperatorFunctions[] = {
    {"ora_text", 1, 1, OraText},
    {"ora_ntext", 1, 1, OraText},
    {"ora_dtext", 1, 1, OraDText},
    {"ora_num", 1, 1, OraNum},
    {"ora_date", 1, 1, OraDate},
    {"ora_concat", -1, -1, OraConcat},
    {"ora_div", 2, 2, OraDiv},
    {"like", 2, 3, LikeFn},
    // Registered as deterministic so that SQLite evaluates it once per run of
    // a statement: Oracle's SYSDATE is one value for the whole statement.
    {"ora_sysdate", 0, 0, OraSysdate},
    {"ora_user", 0, 0, OraUser},
    {"ora_uid", 0, 0, OraUid},
    {"ora_error", 2, 2, OraError, false},
    {"ora_fit_text", 3, 3, FitTextFn},
    {"ora_fit_num", 3, 3, FitNumFn},
};

void Register(sqlite3* db, SessionState* session, const SqliteFunction& f) {
  int flags = SQLITE_UTF8 | SQLITE_INNOCUOUS;
  if (f.deterministic) flags |= SQLITE_DETERMINISTIC;
  for (int n = f.minArgs; n <= f.maxArgs; ++n) {
    const int rc = sqlite3_create_function_v2(db, f.name, n, flags, session, f.body, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) throw EDatabaseError(std::string("cannot register SQL function ") + f.name);
  }
}

}  // namespace

void RegisterOracleFunctions(sqlite3* db, SessionState* session) {
  for (const SqliteFunction& f : kOperatorFunctions) Register(db, session, f);
  for (const BuiltinFunction* b : AllBuiltins())
    for (const SqliteFunction& f : b->sqlite.runtime)
      if (f.name) Register(db, session, f);
}

}  // namespace korva::dbe::oracle
