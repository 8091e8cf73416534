// Day-count arithmetic, Delphi-style date/time formatting and parsing.
#include "rtl/DateTime.h"

#include <cctype>
#include <chrono>
#include <cmath>
#include <ctime>
#include <vector>

#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"

namespace korva {
namespace {

// Days from 1970-01-01 for a proleptic Gregorian date (H. Hinnant's algorithm).
constexpr std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, so a leap day is the last day of its year and January and
  // February belong to the year before.
  y -= m <= 2;
  // Integer division rounds towards zero, so 399 is taken off a negative year first to get the
  // floor; yoe then stays within 0..399.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // March is month 0 here, and (153 * month + 2) / 5 gives the days before a month without a
  // table: December is 9, giving 275, so 30 December is day 304.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era of 400 years has 146097 days, and 719468 is the count from 0000-03-01 to 1970-01-01.
  // For 1899-12-30 this is 4 * 146097 + 109511 - 719468 = -25569.
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// The inverse of DaysFromCivil, working in the same March-based years and 400-year eras; the two
// must keep the same constants or dates no longer survive a round trip.
void CivilFromDays(std::int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Takes the leap days out of the day count before dividing by 365, so that the last day of a
  // leap year does not spill into the next year.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t yy = static_cast<std::int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // January and February were counted with the previous March-based year, so the calendar year is
  // one higher for them.
  y = static_cast<int>(yy + (m <= 2));
}

// A constant, so conversions work even from other units' static initialisers.
constexpr std::int64_t kOleEpochFromUnix = DaysFromCivil(1899, 12, 30);  // negative

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
// The month must be 1..12, since it indexes the table directly; IsValidDate checks it before
// calling.
int DaysInMonth(int y, int m) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

// Pads with zeros on the left up to `width`; a longer number is kept whole, not cut.
std::string Pad(int v, int width) {
  std::string s = std::to_string(v);
  while (static_cast<int>(s.size()) < width) s.insert(s.begin(), '0');
  return s;
}

// The cast matters because std::tolower is undefined for negative values, which a plain char can
// hold for bytes above 127.
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool StartsWithNoCase(const std::string& s, std::size_t i, const char* word) {
  for (std::size_t k = 0; word[k]; ++k) {
    if (i + k >= s.size() || Lower(s[i + k]) != Lower(word[k])) return false;
  }
  return true;
}

void FormatInto(std::string& out, const std::string& fmt, const DateParts& p, TDateTime value,
                const TFormatSettings& fs, int depth);

// Expects an AM/PM marker at `i`, which the caller has checked, and moves `i` past it. `hour` must
// be the 24-hour value, because the 12-hour one no longer tells morning from afternoon.
void AppendAmPm(std::string& out, const std::string& fmt, std::size_t& i, int hour,
                const TFormatSettings& fs) {
  if (StartsWithNoCase(fmt, i, "am/pm")) {
    std::string t = hour < 12 ? "am" : "pm";
    // The marker's first letter sets the case of the whole result: "AM/PM" writes "PM" and "am/pm"
    // writes "pm" for 15:00.
    if (std::isupper(static_cast<unsigned char>(fmt[i]))) t = UpperCase(t);
    out += t;
    i += 5;
  } else if (StartsWithNoCase(fmt, i, "a/p")) {
    std::string t = hour < 12 ? "a" : "p";
    if (std::isupper(static_cast<unsigned char>(fmt[i]))) t = UpperCase(t);
    out += t;
    i += 3;
  } else {  // ampm
    out += hour < 12 ? fs.TimeAMString : fs.TimePMString;
    i += 4;
  }
}

// Looks through the whole format up front, because the hour is usually written before the marker
// that makes it a 12-hour one, as in "h:nn am/pm". Quoted text is skipped, so a marker inside a
// literal does not count.
bool HasAmPm(const std::string& fmt) {
  for (std::size_t i = 0; i < fmt.size(); ++i) {
    if (fmt[i] == '"' || fmt[i] == '\'') {
      const char q = fmt[i];
      while (++i < fmt.size() && fmt[i] != q) {}
      continue;
    }
    if (StartsWithNoCase(fmt, i, "am/pm") || StartsWithNoCase(fmt, i, "a/p") ||
        StartsWithNoCase(fmt, i, "ampm"))
      return true;
  }
  return false;
}

// Walks the format once, appending to `out`; letters count regardless of case. The formats that
// "c", "t" and long runs of "d" stand for are expanded by calling itself, and each of them decides
// on its own whether it has a 12-hour clock.
void FormatInto(std::string& out, const std::string& fmt, const DateParts& p, TDateTime value,
                const TFormatSettings& fs, int depth) {
  // Formats from the settings may refer to each other or to themselves, for instance a short date
  // format containing "c". Beyond two nested levels nothing more is written, which ends such a
  // loop.
  if (depth > 2) return;
  const bool twelveHour = HasAmPm(fmt);
  int hour = p.Hour;
  if (twelveHour) {
    // Hours 0 and 12 both show as 12, and 13 shows as 1.
    hour = p.Hour % 12;
    if (hour == 0) hour = 12;
  }
  // Tells "m" as minutes from "m" as month: it is set by an hour and outlives separators and
  // literals, so "hh:mm" gives minutes while "dd/mm" gives a month.
  bool lastWasHour = false;
  std::size_t i = 0;
  while (i < fmt.size()) {
    const char c = fmt[i];
    const char lc = Lower(c);
    // Length of the run of one letter starting at `i`; the length selects the form written.
    auto run = [&](char ch) {
      std::size_t n = 0;
      while (i + n < fmt.size() && Lower(fmt[i + n]) == ch) ++n;
      return n;
    };
    if (c == '"' || c == '\'') {
      std::size_t j = i + 1;
      while (j < fmt.size() && fmt[j] != c) out += fmt[j++];
      // A literal without its closing quote runs to the end of the format.
      i = j < fmt.size() ? j + 1 : j;
      continue;
    }
    switch (lc) {
      case 'c': {
        FormatInto(out, fs.ShortDateFormat, p, value, fs, depth + 1);
        // A value at exactly midnight is written as a date alone, without "00:00:00".
        if (p.Hour || p.Minute || p.Second || p.MilliSecond) {
          out += ' ';
          FormatInto(out, fs.LongTimeFormat, p, value, fs, depth + 1);
        }
        ++i;
        lastWasHour = false;
        continue;
      }
      case 'd': {
        const std::size_t n = run('d');
        // DayOfWeek counts from 1 for Sunday, so index 0 of the day name arrays is Sunday.
        const int dow = DayOfWeek(value) - 1;
        if (n == 1) out += std::to_string(p.Day);
        else if (n == 2) out += Pad(p.Day, 2);
        else if (n == 3) out += fs.ShortDayNames[dow];
        else if (n == 4) out += fs.LongDayNames[dow];
        else if (n == 5) FormatInto(out, fs.ShortDateFormat, p, value, fs, depth + 1);
        else FormatInto(out, fs.LongDateFormat, p, value, fs, depth + 1);
        i += n;
        lastWasHour = false;
        continue;
      }
      case 'm': {
        const std::size_t n = run('m');
        // Only one or two letters can mean minutes; "mmm" and longer are month names even right
        // after an hour.
        if (lastWasHour && n <= 2) {
          out += n == 1 ? std::to_string(p.Minute) : Pad(p.Minute, 2);
        } else if (n == 1) out += std::to_string(p.Month);
        else if (n == 2) out += Pad(p.Month, 2);
        else if (n == 3) out += fs.ShortMonthNames[p.Month - 1];
        else out += fs.LongMonthNames[p.Month - 1];
        i += n;
        lastWasHour = false;
        continue;
      }
      case 'y': {
        const std::size_t n = run('y');
        // One or two letters give the year's last two digits, more give at least four: 2024
        // becomes "24" or "2024".
        out += n <= 2 ? Pad(p.Year % 100, 2) : Pad(p.Year, 4);
        i += n;
        lastWasHour = false;
        continue;
      }
      case 'h': {
        const std::size_t n = run('h');
        out += n == 1 ? std::to_string(hour) : Pad(hour, 2);
        i += n;
        lastWasHour = true;
        continue;
      }
      case 'n': {
        const std::size_t n = run('n');
        out += n == 1 ? std::to_string(p.Minute) : Pad(p.Minute, 2);
        i += n;
        lastWasHour = false;
        continue;
      }
      case 's': {
        const std::size_t n = run('s');
        out += n == 1 ? std::to_string(p.Second) : Pad(p.Second, 2);
        i += n;
        lastWasHour = false;
        continue;
      }
      case 'z': {
        const std::size_t n = run('z');
        // Below three letters the number is not padded: 7 ms is "7" with "z" and "007" with "zzz".
        out += n < 3 ? std::to_string(p.MilliSecond) : Pad(p.MilliSecond, 3);
        i += n;
        continue;
      }
      case 't': {
        const std::size_t n = run('t');
        FormatInto(out, n == 1 ? fs.ShortTimeFormat : fs.LongTimeFormat, p, value, fs, depth + 1);
        i += n;
        continue;
      }
      case 'a':
        if (StartsWithNoCase(fmt, i, "am/pm") || StartsWithNoCase(fmt, i, "a/p") ||
            StartsWithNoCase(fmt, i, "ampm")) {
          // Passes p.Hour rather than the reduced `hour`, and leaves moving `i` on to AppendAmPm.
          // An "a" that starts no marker is copied like other plain characters.
          AppendAmPm(out, fmt, i, p.Hour, fs);
          continue;
        }
        break;
      case '/':
        out += fs.DateSeparator;
        ++i;
        continue;
      case ':':
        out += fs.TimeSeparator;
        ++i;
        continue;
      default:
        break;
    }
    out += c;
    ++i;
  }
}

// Splits text into runs of digits; anything else separates. Returns false on
// characters that are neither digits, blanks nor the expected separator.
bool SplitNumbers(const std::string& text, char sep, std::vector<std::string>& parts) {
  std::string cur;
  for (char c : text) {
    if (std::isdigit(static_cast<unsigned char>(c))) {
      cur += c;
    } else if (c == sep || c == ' ') {
      // A separator needs digits directly before it, so "/1/2" and "1//2" are refused, while
      // repeated blanks are simply skipped.
      if (!cur.empty()) parts.push_back(cur);
      else if (c == sep) return false;
      cur.clear();
    } else {
      return false;
    }
  }
  if (!cur.empty()) parts.push_back(cur);
  return true;
}

}  // namespace

// The order of the tests matters: the month is known to be in range before DaysInMonth uses it as
// an index.
bool IsValidDate(int year, int month, int day) {
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
         day <= DaysInMonth(year, month);
}

// Gives the whole days since 1899-12-30, so 1900-01-01 is 2 and earlier dates are negative. `out`
// is left alone on failure.
bool TryEncodeDate(int year, int month, int day, TDateTime& out) {
  if (!IsValidDate(year, month, day)) return false;
  out = static_cast<double>(DaysFromCivil(year, static_cast<unsigned>(month),
                                          static_cast<unsigned>(day)) - kOleEpochFromUnix);
  return true;
}

bool TryEncodeTime(int hour, int minute, int second, int msec, TDateTime& out) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 ||
      msec < 0 || msec > 999)
    return false;
  // The time as a fraction of a day of 86400000 ms: 18:00 is 64800000 / 86400000 = 0.75.
  out = (((hour * 60.0 + minute) * 60.0 + second) * 1000.0 + msec) / 86400000.0;
  return true;
}

TDateTime EncodeDate(int year, int month, int day) {
  TDateTime d;
  if (!TryEncodeDate(year, month, day, d)) throw EConvertError("Invalid argument to date encode");
  return d;
}

TDateTime EncodeTime(int hour, int minute, int second, int msec) {
  TDateTime t;
  if (!TryEncodeTime(hour, minute, second, msec, t)) throw EConvertError("Invalid argument to time encode");
  return t;
}

TDateTime EncodeDateTime(const DateParts& p) {
  const TDateTime d = EncodeDate(p.Year, p.Month, p.Day);
  const TDateTime t = EncodeTime(p.Hour, p.Minute, p.Second, p.MilliSecond);
  // The fraction counts away from zero, so it is subtracted from a negative day: 1899-12-29 06:00
  // is -1.25, not -0.75. DecodeDateTime relies on this by taking the fraction's absolute value.
  return d >= 0 ? d + t : d - t;
}

DateParts DecodeDateTime(TDateTime value) {
  double whole = std::trunc(value);
  double frac = std::fabs(value - whole);
  // Rounds to the nearest millisecond, since most times have no exact binary fraction and cutting
  // off could show the millisecond before.
  long long ms = std::llround(frac * 86400000.0);
  // Rounding can fill the day: 1.999999999 gives 86400000 ms, which has to become 00:00 of day 2
  // instead of an hour of 24.
  if (ms >= 86400000LL) {
    ms -= 86400000LL;
    whole += value >= 0 ? 1 : -1;
  }
  DateParts p;
  CivilFromDays(static_cast<std::int64_t>(whole) + kOleEpochFromUnix, p.Year, p.Month, p.Day);
  p.Hour = static_cast<int>(ms / 3600000);
  p.Minute = static_cast<int>(ms / 60000 % 60);
  p.Second = static_cast<int>(ms / 1000 % 60);
  p.MilliSecond = static_cast<int>(ms % 1000);
  return p;
}

int DayOfWeek(TDateTime value) {
  // 30/12/1899 was a Saturday (7).
  const long long days = static_cast<long long>(std::floor(value));
  long long r = (days + 6) % 7;
  // The remainder takes the sign of the dividend in C++: day -7 gives -1, raised to 6, which is
  // returned as 7, a Saturday like day 0.
  if (r < 0) r += 7;
  return static_cast<int>(r) + 1;
}

TDateTime Now() {
  const auto now = std::chrono::system_clock::now();
  const auto secs = std::chrono::time_point_cast<std::chrono::seconds>(now);
  // The calendar fields from localtime_r stop at seconds, so the milliseconds are taken from the
  // clock reading separately and joined again below.
  const long long ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(now - secs).count();
  std::time_t t = std::chrono::system_clock::to_time_t(secs);
  std::tm tm{};
  localtime_r(&t, &tm);
  DateParts p{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
              tm.tm_sec, static_cast<int>(ms)};
  return EncodeDateTime(p);
}

TDateTime Date() { return std::floor(Now()); }
// Reads the clock once, so that the day taken off belongs to the same moment even around midnight.
TDateTime Time() { const TDateTime n = Now(); return n - std::floor(n); }

std::string FormatDateTime(const std::string& format, TDateTime value, const TFormatSettings& fs) {
  std::string out;
  const DateParts p = DecodeDateTime(value);
  // An empty format means "c", the short date with the time when there is one. `value` goes along
  // with its decoded parts because the day names are worked out from it.
  FormatInto(out, format.empty() ? std::string("c") : format, p, value, fs, 0);
  return out;
}

std::string DateToStr(TDateTime value, const TFormatSettings& fs) {
  return FormatDateTime(fs.ShortDateFormat, value, fs);
}

std::string TimeToStr(TDateTime value, const TFormatSettings& fs) {
  return FormatDateTime(fs.LongTimeFormat, value, fs);
}

std::string DateTimeToStr(TDateTime value, const TFormatSettings& fs) {
  return FormatDateTime("c", value, fs);
}

// Accepts day, month and year in the order of the short date format, or two numbers without the
// year. `out` is written only on success.
bool TryStrToDate(const std::string& text, TDateTime& out, const TFormatSettings& fs) {
  const std::string t = Trim(text);
  std::vector<std::string> parts;
  if (t.empty() || !SplitNumbers(t, fs.DateSeparator, parts)) return false;
  if (parts.size() < 2 || parts.size() > 3) return false;
  // Order of day, month and year as the short date format writes them.
  std::string order;
  for (char c : fs.ShortDateFormat) {
    const char l = Lower(c);
    if ((l == 'd' || l == 'm' || l == 'y') && order.find(l) == std::string::npos) order += l;
  }
  // A format that lacks one of the three letters gives no usable order, so day, month, year is
  // assumed.
  if (order.size() != 3) order = "dmy";
  int day = 0, month = 0, year = 0;
  int yearDigits = 4;
  std::size_t k = 0;
  for (char which : order) {
    // With two numbers the year is the current one and `k` stays put, so the numbers go to day and
    // month in their order.
    if (which == 'y' && parts.size() == 2) {
      year = DecodeDateTime(Now()).Year;
      continue;
    }
    // At most four digits a part, which also keeps std::stoi from overflowing.
    if (k >= parts.size() || parts[k].size() > 4) return false;
    const int v = std::stoi(parts[k]);
    if (which == 'd') day = v;
    else if (which == 'm') month = v;
    else {
      year = v;
      yearDigits = static_cast<int>(parts[k].size());
    }
    ++k;
  }
  // Decided by the digits typed, so "0024" stays the year 24 while "24" is moved into a century.
  if (yearDigits <= 2 && year <= 99) {
    const int current = DecodeDateTime(Now()).Year;
    // The window starts this many years before the current one. In 2024 with a window of 50 the
    // base is 1974: "80" becomes 1980, and "30" first becomes 1930, which lies before the base,
    // and then 2030. A window of 0 keeps the current century.
    const int base = current - fs.TwoDigitYearCenturyWindow;
    year += base / 100 * 100;
    if (fs.TwoDigitYearCenturyWindow > 0 && year < base) year += 100;
  }
  return TryEncodeDate(year, month, day, out);
}

bool TryStrToTime(const std::string& text, TDateTime& out, const TFormatSettings& fs) {
  std::string t = Trim(text);
  // -1 means no marker was found and the hour is read on the 24-hour clock.
  int pm = -1;
  for (const auto& [word, isPm] : {std::pair<std::string, int>{fs.TimeAMString, 0},
                                  {fs.TimePMString, 1}, {"AM", 0}, {"PM", 1}}) {
    // The words from the settings are tried before the plain AM and PM. Empty ones are skipped, as
    // an empty word would match the end of every text.
    if (!word.empty() && t.size() >= word.size() &&
        SameText(t.substr(t.size() - word.size()), word)) {
      pm = isPm;
      t = Trim(t.substr(0, t.size() - word.size()));
      break;
    }
  }
  std::vector<std::string> parts;
  std::string cur;
  for (char c : t) {
    if (std::isdigit(static_cast<unsigned char>(c))) cur += c;
    else if (c == fs.TimeSeparator || c == '.') {
      if (cur.empty()) return false;
      parts.push_back(cur);
      cur.clear();
    } else return false;
  }
  // Refuses empty text and a trailing separator; at least hours and minutes are needed further
  // down.
  if (cur.empty()) return false;
  parts.push_back(cur);
  if (parts.size() < 2 || parts.size() > 4) return false;
  // Three digits are enough for milliseconds and keep std::stoi in range; TryEncodeTime checks the
  // actual limits.
  for (const auto& s : parts) if (s.size() > 3) return false;
  int h = std::stoi(parts[0]), m = std::stoi(parts[1]);
  int s = parts.size() > 2 ? std::stoi(parts[2]) : 0;
  int z = parts.size() > 3 ? std::stoi(parts[3]) : 0;
  if (pm >= 0) {
    if (h < 1 || h > 12) return false;
    // 12 AM becomes 0, 12 PM stays 12 and 1 PM becomes 13.
    h = h % 12 + (pm ? 12 : 0);
  }
  return TryEncodeTime(h, m, s, z, out);
}

bool TryStrToDateTime(const std::string& text, TDateTime& out, const TFormatSettings& fs) {
  const std::string t = Trim(text);
  const std::size_t sp = t.find(' ');
  if (sp == std::string::npos) {
    // The date reading goes first where both are possible: with "." as date separator and day
    // before month, "12.10" is 12 October, while "12.30" is no date and is read as a time.
    if (TryStrToDate(t, out, fs)) return true;
    return TryStrToTime(t, out, fs);
  }
  TDateTime d, tm;
  if (!TryStrToDate(t.substr(0, sp), d, fs)) return false;
  // Splitting at the first blank leaves later ones to the time, so "3:15 PM" arrives here in one
  // piece.
  if (!TryStrToTime(t.substr(sp + 1), tm, fs)) return false;
  // Same sign rule as in EncodeDateTime, so that DecodeDateTime gets the time back for days before
  // 1899-12-30.
  out = d >= 0 ? d + tm : d - tm;
  return true;
}

// The throwing form of TryStrToDate; the message quotes the text as given, before trimming.
TDateTime StrToDate(const std::string& text, const TFormatSettings& fs) {
  TDateTime d;
  if (!TryStrToDate(text, d, fs)) throw EConvertError("'" + text + "' is not a valid date");
  return d;
}

TDateTime StrToTime(const std::string& text, const TFormatSettings& fs) {
  TDateTime d;
  if (!TryStrToTime(text, d, fs)) throw EConvertError("'" + text + "' is not a valid time");
  return d;
}

TDateTime StrToDateTime(const std::string& text, const TFormatSettings& fs) {
  TDateTime d;
  if (!TryStrToDateTime(text, d, fs)) throw EConvertError("'" + text + "' is not a valid date and time");
  return d;
}

}  // namespace korva
