// Helpers shared by the files of the SQL function library: reading SQLite
// argument values the Oracle way, returning results (an empty text is
// NULL), the session's NLS settings, and turning exceptions into SQLite
// errors that carry the ORA- text.
#pragma once
#include <sqlite3.h>

#include <string>
#include <string_view>

#include "dbe/Types.h"
#include "oracle/OraDate.h"
#include "rtl/Exceptions.h"

namespace korva::dbe::oracle::fn {

SessionState* Session(sqlite3_context* c);

// NLS settings of the session (with Oracle's defaults).
const std::string& DateFormat(sqlite3_context* c);
DateLanguage Language(sqlite3_context* c);
std::string NumericChars(sqlite3_context* c);   // decimal, group

bool IsNull(sqlite3_value* v);
// Text form of any value: numbers as Oracle shows them (with the session's
// decimal character), text as it is.
std::string Text(sqlite3_context* c, sqlite3_value* v);
std::string_view RawText(sqlite3_value* v);   // text or blob bytes as stored
// Number from any value (text converted, ORA-01722 when it is none).
double Number(sqlite3_context* c, sqlite3_value* v);
// Integer argument as Oracle takes it (truncated).
long long Int(sqlite3_context* c, sqlite3_value* v);
// Date from any value (text read with the session's NLS_DATE_FORMAT).
TDateTime Date(sqlite3_context* c, sqlite3_value* v);

void ResultText(sqlite3_context* c, const std::string& s);   // '' -> NULL
void ResultNumber(sqlite3_context* c, double v);              // whole values as integers

// Runs body; a korva::Exception becomes the SQLite error with its message.
template <typename Fn>
void Guard(sqlite3_context* c, Fn body) {
  try {
    body();
  } catch (const korva::Exception& e) {
    sqlite3_result_error(c, e.Message.c_str(), -1);
  } catch (const std::bad_alloc&) {
    sqlite3_result_error_nomem(c);
  } catch (const std::exception& e) {
    sqlite3_result_error(c, e.what(), -1);
  }
}

}  // namespace korva::dbe::oracle::fn
