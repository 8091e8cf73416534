// The SQL function library, numbers and dates: TRUNC and ROUND (decimal, half
// away from zero), TO_CHAR, TO_DATE, TO_NUMBER, MOD and the other numeric
// functions, ADD_MONTHS, LAST_DAY, MONTHS_BETWEEN, EXTRACT.
#include <charconv>
#include <cmath>

#include "oracle/Errors.h"
#include "oracle/FunctionBodies.h"
#include "oracle/FunctionsCommon.h"
#include "oracle/OraNumber.h"
#include "rtl/FloatDigits.h"
#include "rtl/SysUtils.h"

namespace korva::dbe::oracle::fn {

namespace {

// Looks at the first n arguments only. A caller passes a smaller n when a later argument may be
// NULL without making the whole result NULL, as ToDateFn and ToNumberFn do.
bool AnyNull(int n, sqlite3_value** a) {
  for (int i = 0; i < n; ++i)
    if (IsNull(a[i])) return true;
  return false;
}

// v rounded or truncated to `digits` decimal places (negative: left of the
// point), worked on the decimal digits so that 2.675 rounds to 2.68.
double Decimal(double v, int digits, bool trunc) {
  if (v == 0 || !std::isfinite(v)) return v;
  // Works on 15 significant digits, d[0] being the units digit times 10^e. 2.675 comes as 2675
  // with e = 0, where the binary value itself lies slightly below 2.675 and would round down.
  const FloatDigits fd = FloatDigits::Of(v, 15);
  std::string d = fd.digits;
  int e = fd.exponent;
  // The number of leading digits that survive. For 2.675 at 2 places it is 0 + 1 + 2 = 3, so d[3]
  // = '5' decides and 267 becomes 268.
  const int keep = e + 1 + digits;
  if (keep <= 0) {
    // With keep at 0 the first digit stands just right of the last place kept, so it alone
    // decides: 7 at -1 places gives 10, and 4 gives 0. With keep below 0 the value is under a
    // tenth of that place and always gives 0.
    if (!trunc && keep == 0 && d[0] >= '5') return (fd.negative ? -1 : 1) * std::pow(10.0, -digits);
    return 0;
  }
  if (keep < static_cast<int>(d.size())) {
    const bool up = !trunc && d[static_cast<std::size_t>(keep)] >= '5';
    d.resize(static_cast<std::size_t>(keep));
    if (up) {
      // Carries through trailing nines. When all the kept digits are nines, a leading 1 is put in,
      // the last zero is dropped and the exponent grows: 9.995 at 2 places goes from 999 to 100
      // with e = 1, which reads back as 100e-1 = 10.
      int i = keep - 1;
      for (; i >= 0 && d[static_cast<std::size_t>(i)] == '9'; --i) d[static_cast<std::size_t>(i)] = '0';
      if (i < 0) {
        d.insert(d.begin(), '1');
        d.pop_back();
        ++e;
      } else {
        ++d[static_cast<std::size_t>(i)];
      }
    }
  }
  // The digits are written as a whole number with an exponent, so 268 with e = 0 becomes 268e-2.
  // Parsing that text gives the double nearest to the decimal result, with no error from
  // multiplying by a power of ten.
  const std::string s = (fd.negative ? "-" : "") + d + "e" + std::to_string(e + 1 - static_cast<int>(d.size()));
  double out = 0;
  std::from_chars(s.data(), s.data() + s.size(), out);
  return out;
}

// Value of NAME in an nlsparam argument such as "NLS_DATE_LANGUAGE = AMERICAN".
std::string NlsParam(const std::string& params, const char* name) {
  // The search runs on an upper-cased copy, so name must be given in upper case. The value is cut
  // from the original text and keeps its case.
  const std::string up = UpperCase(params);
  const std::size_t k = up.find(name);
  if (k == std::string::npos) return {};
  std::size_t i = params.find('=', k);
  if (i == std::string::npos) return {};
  std::string v = Trim(params.substr(i + 1));
  // A quoted value runs to the closing quote, or to the end of the text when there is none.
  // Numeric characters such as ',.' need the quotes, because an unquoted value stops at the first
  // comma.
  if (!v.empty() && v[0] == '\'') {
    const std::size_t close = v.find('\'', 1);
    return v.substr(1, close == std::string::npos ? std::string::npos : close - 1);
  }
  const std::size_t end = v.find_first_of(" \t,");
  return v.substr(0, end);
}

// The session's language holds unless argument number index (from 0) is present, not NULL and
// names another. An unknown language name is an error and does not fall back to the session's.
DateLanguage LanguageArg(sqlite3_context* c, int n, sqlite3_value** a, int index) {
  DateLanguage lang = Language(c);
  if (n > index && !IsNull(a[index])) {
    const std::string v = NlsParam(Text(c, a[index]), "NLS_DATE_LANGUAGE");
    if (!v.empty() && !DateLanguageOf(v, lang)) Fail(ora::k12702);
  }
  return lang;
}

// Returns exactly two characters, decimal then group, so callers may index the result. The
// argument's pair must differ, since equal characters could not be told apart in a number.
std::string NumericArg(sqlite3_context* c, int n, sqlite3_value** a, int index) {
  std::string chars = NumericChars(c);
  if (n > index && !IsNull(a[index])) {
    const std::string v = NlsParam(Text(c, a[index]), "NLS_NUMERIC_CHARACTERS");
    if (!v.empty()) {
      if (v.size() != 2 || v[0] == v[1]) Fail(ora::k12702);
      chars = v;
    }
  }
  return chars;
}

template <double (*F)(double)>
void Unary(sqlite3_context* c, int, sqlite3_value** a) {
  Guard(c, [&] {
    if (IsNull(a[0])) return sqlite3_result_null(c);
    ResultNumber(c, F(Number(c, a[0])));
  });
}

double Sign(double v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }
double Abs(double v) { return std::fabs(v); }
double Ceil(double v) { return std::ceil(v); }
double Floor(double v) { return std::floor(v); }

// m must be 1 to 12, as it indexes the table. February has 29 days in 2000 but 28 in 1900.
int DaysIn(int y, int m) {
  static const int d[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) return 29;
  return d[m - 1];
}

// The time as a fraction of a day, 0.5 for noon. Month arithmetic rebuilds the date at midnight
// and adds this back.
double TimeOfDay(TDateTime d) { return d - TruncDate(d, "DD"); }

}  // namespace

void TruncNumFn(sqlite3_context* c, int n, sqlite3_value** a) {
  Guard(c, [&] {
    if (AnyNull(n, a)) return sqlite3_result_null(c);
    // A lone integer is already whole. Passing it through Decimal would cut it to 15 significant
    // digits.
    if (n == 1 && sqlite3_value_type(a[0]) == SQLITE_INTEGER) return sqlite3_result_value(c, a[0]);
    ResultNumber(c, Decimal(Number(c, a[0]), n == 2 ? static_cast<int>(Int(c, a[1])) : 0, true));
  });
}

void RoundNumFn(sqlite3_context* c, int n, sqlite3_value** a) {
  Guard(c, [&] {
    if (AnyNull(n, a)) return sqlite3_result_null(c);
    if (n == 1 && sqlite3_value_type(a[0]) == SQLITE_INTEGER) return sqlite3_result_value(c, a[0]);
    // Negative places round left of the point: ROUND(1250, -2) keeps the digits 12, sees the 5 and
    // gives 1300.
    ResultNumber(c, Decimal(Number(c, a[0]), n == 2 ? static_cast<int>(Int(c, a[1])) : 0, false));
  });
}

void TruncDateFn(sqlite3_context* c, int n, sqlite3_value** a) {
  Guard(c, [&] {
    if (AnyNull(n, a)) return sqlite3_result_null(c);
    sqlite3_result_double(c, TruncDate(Date(c, a[0]), n == 2 ? Text(c, a[1]) : std::string("DD")));
  });
}

void RoundDateFn(sqlite3_context* c, int n, sqlite3_value** a) {
  Guard(c, [&] {
    if (AnyNull(n, a)) return sqlite3_result_null(c);
    sqlite3_result_double(c, RoundDate(Date(c, a[0]), n == 2 ? Text(c, a[1]) : std::string("DD")));
  });
}

void CharNumFn(sqlite3_context* c, int n, sqlite3_value** a) {
  Guard(c, [&] {
    // The optional third argument is not tested here: when it is NULL, NumericArg keeps the
    // session's characters.
    if (IsNull(a[0]) || IsNull(a[1])) return sqlite3_result_null(c);
    ResultText(c, FormatNumber(Number(c, a[0]), Text(c, a[1]), NumericArg(c, n, a, 2)));
  });
}

void CharDateFn(sqlite3_context* c, int n, sqlite3_value** a) {
  Guard(c, [&] {
    if (IsNull(a[0]) || IsNull(a[1])) return sqlite3_result_null(c);
    ResultText(c, FormatDate(Date(c, a[0]), Text(c, a[1]), LanguageArg(c, n, a, 2)));
  });
}

void ToDateFn(sqlite3_context* c, int n, sqlite3_value** a) {
  Guard(c, [&] {
    if (AnyNull(std::min(n, 2), a)) return sqlite3_result_null(c);
    const std::string fmt = n >= 2 ? Text(c, a[1]) : DateFormat(c);
    sqlite3_result_double(c, ParseDate(Text(c, a[0]), fmt, korva::Now(), LanguageArg(c, n, a, 2)));
  });
}

void ToNumberFn(sqlite3_context* c, int n, sqlite3_value** a) {
  Guard(c, [&] {
    if (AnyNull(std::min(n, 2), a)) return sqlite3_result_null(c);
    const int t = sqlite3_value_type(a[0]);
    if (n == 1 && (t == SQLITE_INTEGER || t == SQLITE_FLOAT)) return sqlite3_result_value(c, a[0]);
    const std::string chars = NumericArg(c, n, a, 2);
    double v = 0;
    // With a format both the decimal and the group character matter; without one only the decimal
    // character is passed on.
    const bool ok = n >= 2 ? ParseNumberWithFormat(Text(c, a[0]), Text(c, a[1]), v, chars)
                           : ParseNumber(Text(c, a[0]), v, chars[0]);
    if (!ok) Fail(ora::k01722);
    ResultNumber(c, v);
  });
}

// An exclusive bound on both sides. The 15 digits match the precision Decimal works to.
constexpr sqlite3_int64 kWholeDigits15 = 1000000000000000;  // 10^15

// ora_fit_num(value, precision, scale): a number stored in NUMBER(p,s).
void FitNumFn(sqlite3_context* c, int, sqlite3_value** a) {
  Guard(c, [&] {
    if (IsNull(a[0])) return sqlite3_result_null(c);
    const int precision = static_cast<int>(Int(c, a[1])), scale = static_cast<int>(Int(c, a[2]));
    // A whole number of up to 15 digits has nothing to round at a scale of
    // 0 or more: only its size is checked (the common case of codes and ids).
    if (sqlite3_value_type(a[0]) == SQLITE_INTEGER && scale >= 0) {
      const sqlite3_int64 i = sqlite3_value_int64(a[0]);
      if (i > -kWholeDigits15 && i < kWholeDigits15) {
        // Precision minus scale is the number of digits allowed left of the point. NUMBER(5,2) has
        // the limit 10^3, so 999 fits and 1000 fails.
        if (std::fabs(static_cast<double>(i)) >= std::pow(10.0, precision - scale)) Fail(ora::k01438);
        return sqlite3_result_int64(c, i);
      }
    }
    const double v = Decimal(Number(c, a[0]), scale, false);
    // The size is checked after rounding, because rounding can add a digit: for NUMBER(5,2),
    // 999.994 is stored as 999.99, while 999.995 becomes 1000 and fails.
    if (std::fabs(v) >= std::pow(10.0, precision - scale)) Fail(ora::k01438);
    ResultNumber(c, v);
  });
}

void AbsFn(sqlite3_context* c, int n, sqlite3_value** a) { Unary<Abs>(c, n, a); }
void CeilFn(sqlite3_context* c, int n, sqlite3_value** a) { Unary<Ceil>(c, n, a); }
void FloorFn(sqlite3_context* c, int n, sqlite3_value** a) { Unary<Floor>(c, n, a); }
void SignFn(sqlite3_context* c, int n, sqlite3_value** a) { Unary<Sign>(c, n, a); }

void SqrtFn(sqlite3_context* c, int, sqlite3_value** a) {
  Guard(c, [&] {
    if (IsNull(a[0])) return sqlite3_result_null(c);
    const double v = Number(c, a[0]);
    // Checked first so that the error names the argument. The NaN of a negative root would
    // otherwise end as the overflow error in ResultNumber.
    if (v < 0) Fail(ora::k01428, {NumberText(v)});
    ResultNumber(c, std::sqrt(v));
  });
}

// MOD(a, b) = a - b * TRUNC(a / b); MOD(a, 0) = a.
void ModFn(sqlite3_context* c, int, sqlite3_value** a) {
  Guard(c, [&] {
    if (IsNull(a[0]) || IsNull(a[1])) return sqlite3_result_null(c);
    if (sqlite3_value_type(a[0]) == SQLITE_INTEGER && sqlite3_value_type(a[1]) == SQLITE_INTEGER) {
      const sqlite3_int64 x = sqlite3_value_int64(a[0]), y = sqlite3_value_int64(a[1]);
      if (y == 0) return sqlite3_result_int64(c, x);
      // Any whole number divides by -1 without remainder. The case is kept apart because the
      // smallest 64-bit integer % -1 overflows in C++.
      if (y == -1) return sqlite3_result_int64(c, 0);
      return sqlite3_result_int64(c, x % y);
    }
    const double x = Number(c, a[0]), y = Number(c, a[1]);
    // Rounding to 12 places removes binary noise: 0.7 - 0.2 * 3 comes out as 0.0999999999999999
    // and is returned as 0.1.
    ResultNumber(c, y == 0 ? x : Decimal(x - y * std::trunc(x / y), 12, false));
  });
}

void PowerFn(sqlite3_context* c, int, sqlite3_value** a) {
  Guard(c, [&] {
    if (IsNull(a[0]) || IsNull(a[1])) return sqlite3_result_null(c);
    const double x = Number(c, a[0]), y = Number(c, a[1]);
    // A negative base has a real power only for a whole exponent. An infinite result, as from 0 to
    // the power -1, is left to ResultNumber, which reports it as an overflow.
    if (x < 0 && y != std::trunc(y)) Fail(ora::k01428, {NumberText(x)});
    ResultNumber(c, std::pow(x, y));
  });
}

void AddMonthsFn(sqlite3_context* c, int, sqlite3_value** a) {
  Guard(c, [&] {
    if (IsNull(a[0]) || IsNull(a[1])) return sqlite3_result_null(c);
    const TDateTime d = Date(c, a[0]);
    const DateParts p = DecodeDateTime(d);
    const long long months = Int(c, a[1]);
    // Counts months from year 0 with January as 0, so that division gives the year and the
    // remainder the month. January 2023 plus 1 is 24277, which is year 2023, remainder 1,
    // February.
    long long total = static_cast<long long>(p.Year) * 12 + (p.Month - 1) + months;
    const int y = static_cast<int>(total / 12), m = static_cast<int>(total % 12) + 1;
    // Must come before DaysIn: a negative total can leave m below 1, which would index outside its
    // table.
    if (y < 1 || y > 9999) Fail(ora::k01841);
    int day = p.Day;
    // The last day of a month maps to the last day of the target month, so 28 February 2023 plus 1
    // month is 31 March. Any other day is only cut to the target's length: 30 January 2023 gives
    // 28 February.
    if (day == DaysIn(p.Year, p.Month) || day > DaysIn(y, m)) day = DaysIn(y, m);
    sqlite3_result_double(c, EncodeDate(y, m, day) + TimeOfDay(d));
  });
}

void LastDayFn(sqlite3_context* c, int, sqlite3_value** a) {
  Guard(c, [&] {
    if (IsNull(a[0])) return sqlite3_result_null(c);
    const TDateTime d = Date(c, a[0]);
    const DateParts p = DecodeDateTime(d);
    sqlite3_result_double(c, EncodeDate(p.Year, p.Month, DaysIn(p.Year, p.Month)) + TimeOfDay(d));
  });
}

void MonthsBetweenFn(sqlite3_context* c, int, sqlite3_value** a) {
  Guard(c, [&] {
    if (IsNull(a[0]) || IsNull(a[1])) return sqlite3_result_null(c);
    const TDateTime d1 = Date(c, a[0]), d2 = Date(c, a[1]);
    const DateParts p = DecodeDateTime(d1), q = DecodeDateTime(d2);
    const double months = (p.Year - q.Year) * 12.0 + (p.Month - q.Month);
    const bool bothLast = p.Day == DaysIn(p.Year, p.Month) && q.Day == DaysIn(q.Year, q.Month);
    // Equal day numbers or two month ends give a whole number, and the time of day is ignored. 28
    // February and 31 January 2023 are exactly 1 month apart.
    if (p.Day == q.Day || bothLast) return ResultNumber(c, months);
    // The rest counts as a part of a 31-day month, whatever the real length, and may be negative:
    // 5 March against 10 February is 1 - 5/31, about 0.839.
    const double frac = ((p.Day + TimeOfDay(d1)) - (q.Day + TimeOfDay(d2))) / 31.0;
    ResultNumber(c, months + frac);
  });
}

void ExtractFn(sqlite3_context* c, int, sqlite3_value** a) {
  Guard(c, [&] {
    if (IsNull(a[1])) return sqlite3_result_null(c);
    const DateParts p = DecodeDateTime(Date(c, a[1]));
    const std::string f = Text(c, a[0]);
    // The field names are compared in upper case as they come. Seconds are the last branch, taken
    // when no other name matches.
    const int v = f == "YEAR" ? p.Year : f == "MONTH" ? p.Month : f == "DAY" ? p.Day : f == "HOUR" ? p.Hour
                  : f == "MINUTE" ? p.Minute : p.Second;
    sqlite3_result_int(c, v);
  });
}

}  // namespace korva::dbe::oracle::fn
