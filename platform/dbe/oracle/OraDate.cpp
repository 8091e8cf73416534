// Dates as Oracle shows and reads them (see OraDate.h).
#include "oracle/OraDate.h"

#include <array>
#include <cmath>
#include <vector>

#include "oracle/Errors.h"
#include "rtl/SysUtils.h"

namespace korva::dbe::oracle {

namespace {

// Writes and reads dates under Oracle format models, and truncates or rounds them to a named unit.
// Elements splits a format into a list of elements; FormatDate appends text for them in order,
// while ParseDate uses them to consume the input, gathers the fields and builds the date once all
// are known. ValidDateFormat runs the split alone. TruncDate and RoundDate match unit names
// directly, and rounding of days, weeks, hours and minutes adds half a unit before truncating. The
// name tables serve both writing and reading, and bad input leaves through Fail.
enum class E {
  Literal, FM, FX, SYYYY, YCommaYYY, YYYY, YYY, YY, Y, RRRR, RR, MM, MON, MONTH, RM, DD, DDD, D, DY, DAY,
  HH12, HH24, MI, SS, SSSSS, AM, AMDot, AD, ADDot, CC, Q, WW, W, J, FF
};

// Letter case of a written name, copied from the way the element is spelled in the format: MONTH,
// Month or month.
enum class Case { Upper, Capital, Lower };

struct Elem {
  E kind;
  std::string text;  // Literal: the text; FF: digit count ("" = default)
  Case style = Case::Upper;
};

struct Pattern {
  const char* text;
  E kind;
};

// The first match wins, so an element must stand before any other that is its prefix: YYYY before
// YYY and YY, MONTH before MON, HH24 before HH, FF1 before FF. AM and PM share one kind, as do AD
// and BC, since the date decides which is written.
constexpr std::array<Pattern, 44> kPatterns{{
    {"SYYYY", E::SYYYY}, {"Y,YYY", E::YCommaYYY}, {"YYYY", E::YYYY}, {"RRRR", E::RRRR},
    {"SSSSS", E::SSSSS}, {"MONTH", E::MONTH},     {"HH24", E::HH24}, {"HH12", E::HH12},
    {"A.M.", E::AMDot},  {"P.M.", E::AMDot},      {"A.D.", E::ADDot}, {"B.C.", E::ADDot},
    {"YYY", E::YYY},     {"DDD", E::DDD},         {"DAY", E::DAY},   {"MON", E::MON},
    {"FF1", E::FF},      {"FF2", E::FF},          {"FF3", E::FF},    {"FF4", E::FF},
    {"FF5", E::FF},      {"FF6", E::FF},          {"FF7", E::FF},    {"FF8", E::FF},
    {"FF9", E::FF},      {"SCC", E::CC},          {"YY", E::YY},     {"RR", E::RR},
    {"MM", E::MM},       {"MI", E::MI},           {"SS", E::SS},     {"DD", E::DD},
    {"DY", E::DY},       {"HH", E::HH12},         {"WW", E::WW},     {"AM", E::AM},
    {"PM", E::AM},       {"AD", E::AD},           {"BC", E::AD},     {"CC", E::CC},
    {"RM", E::RM},       {"FM", E::FM},           {"FX", E::FX},     {"FF", E::FF},
}};
// Single letters after the longer elements.
constexpr std::array<Pattern, 5> kSingle{{{"Y", E::Y}, {"D", E::D}, {"J", E::J}, {"Q", E::Q}, {"W", E::W}}};

// Index 0 is January. The names must stay upper case: Styled derives the other cases from them,
// and readName compares them with upper-cased input.
const std::array<const char*, 12> kMonthsEn{"JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
                                            "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
const std::array<const char*, 12> kMonthsPt{"JANEIRO", "FEVEREIRO", "MARÇO",    "ABRIL",   "MAIO",     "JUNHO",
                                            "JULHO",   "AGOSTO",    "SETEMBRO", "OUTUBRO", "NOVEMBRO", "DEZEMBRO"};
const std::array<const char*, 12> kMonAbbrEn{"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                             "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
const std::array<const char*, 12> kMonAbbrPt{"JAN", "FEV", "MAR", "ABR", "MAI", "JUN",
                                             "JUL", "AGO", "SET", "OUT", "NOV", "DEZ"};
// Index 0 is Sunday, matching DayOfWeek less one.
const std::array<const char*, 7> kDaysEn{"SUNDAY", "MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY"};
const std::array<const char*, 7> kDaysPt{"DOMINGO",      "SEGUNDA-FEIRA", "TERÇA-FEIRA", "QUARTA-FEIRA",
                                         "QUINTA-FEIRA", "SEXTA-FEIRA",   "SÁBADO"};
const std::array<const char*, 7> kDyEn{"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};
const std::array<const char*, 7> kDyPt{"DOM", "SEG", "TER", "QUA", "QUI", "SEX", "SÁB"};
const std::array<const char*, 12> kRoman{"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X", "XI", "XII"};

char Up(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
bool IsAlnum(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

[[noreturn]] void NotRecognized() { Fail(ora::k01821); }

// Splits a format from left to right into literals and elements, and fails at the first letter or
// digit that begins neither. FormatDate and ParseDate both work from this list, so they split a
// format alike.
std::vector<Elem> Elements(std::string_view f) {
  std::vector<Elem> out;
  std::size_t i = 0;
  while (i < f.size()) {
    const char c = f[i];
    if (c == '"') {
      const std::size_t close = f.find('"', i + 1);
      if (close == std::string_view::npos) NotRecognized();
      // Quoted text is kept without its quotes and is not searched for elements: "DD" in quotes is
      // written as DD.
      out.push_back({E::Literal, std::string(f.substr(i + 1, close - i - 1))});
      i = close + 1;
      continue;
    }
    if (!IsAlnum(c)) {
      // One literal per byte. A multi-byte UTF-8 character outside quotes is split here, but its
      // bytes are written out again in order.
      out.push_back({E::Literal, std::string(1, c)});
      ++i;
      continue;
    }
    bool matched = false;
    auto tryList = [&](const auto& list) {
      for (const auto& p : list) {
        const std::string_view pt(p.text);
        // A pattern longer than what is left of the format cannot match, and the test keeps f[i +
        // k] within bounds.
        if (i + pt.size() > f.size()) continue;
        bool eq = true;
        for (std::size_t k = 0; k < pt.size() && eq; ++k) eq = Up(f[i + k]) == pt[k];
        if (!eq) continue;
        Elem e{p.kind, {}};
        const char a = f[i];
        const char b = pt.size() > 1 ? f[i + 1] : a;
        // The first two characters decide: month is Lower, Month is Capital, MONTH is Upper. A
        // single-letter element compares its letter with itself, so it is Lower or Upper.
        e.style = (a >= 'a' && a <= 'z') ? Case::Lower : (b >= 'a' && b <= 'z') ? Case::Capital : Case::Upper;
        // The digit of FF1 to FF9 is kept as text; plain FF leaves it empty, and the reader and
        // the writer then apply their own defaults.
        if (p.kind == E::FF && pt.size() == 3) e.text = std::string(1, pt[2]);
        if (p.kind == E::AM || p.kind == E::AMDot || p.kind == E::AD || p.kind == E::ADDot) e.text = std::string(pt);
        out.push_back(std::move(e));
        i += pt.size();
        matched = true;
        return;
      }
    };
    // Single letters are tried after the long list, or the Y of YYYY would match four times.
    tryList(kPatterns);
    if (!matched) tryList(kSingle);
    if (!matched) NotRecognized();
  }
  return out;
}

std::string Styled(const std::string& upper, Case c) {
  if (c == Case::Upper) return upper;
  const std::string lower = AnsiLowerCase(upper);
  if (c == Case::Lower) return lower;
  // Capitalise the first letter only.
  const std::u32string u = Utf8ToUtf32(lower);
  if (u.empty()) return lower;
  std::u32string r = u;
  // Works on code points, so a first letter of several bytes is not cut. SEGUNDA-FEIRA becomes
  // Segunda-feira.
  r[0] = UnicodeUpper(r[0]);
  return Utf32ToUtf8(r);
}

std::string PadRight(std::string s, std::size_t width) {
  // Counts characters, not bytes; otherwise MARÇO, six bytes in UTF-8, would get one blank too
  // few.
  const std::size_t n = Utf8Length(s);
  if (n < width) s.append(width - n, ' ');
  return s;
}

std::string Num(long v, int width, bool fill) {
  // Zeros go between sign and digits: -5 at width 2 gives -05. A value wider than the width is not
  // cut.
  std::string s = std::to_string(v < 0 ? -v : v);
  if (fill && static_cast<int>(s.size()) < width) s.insert(0, static_cast<std::size_t>(width - static_cast<int>(s.size())), '0');
  return v < 0 ? "-" + s : s;
}

// Gives the column width for padded names, in characters: 9 for the months of either language, 9
// for English days and 13 for Portuguese ones.
template <std::size_t N>
std::size_t LongestName(const std::array<const char*, N>& names) {
  std::size_t m = 0;
  for (const char* n : names) m = std::max(m, Utf8Length(n));
  return m;
}

int DaysInMonth(int y, int m) {
  static const int d[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The Gregorian rule: 2000 has a 29 February, 1900 does not.
  if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) return 29;
  return d[m - 1];
}

// Adds the lengths of the months before p.Month to the day: 1 March 2024 is 1 + 31 + 29 = 61.
int DayOfYear(const DateParts& p) {
  int n = p.Day;
  for (int m = 1; m < p.Month; ++m) n += DaysInMonth(p.Year, m);
  return n;
}

// Added to a TDateTime day it gives the Julian day, and subtracted it leads back: 1 January 2000
// is day 36526, and 36526 + 2415019 = 2451545.
constexpr long kJulianOfZero = 2415019;  // Julian day number of 30/12/1899

}  // namespace

// Ignores case and surrounding blanks. An unknown name returns false and leaves out as it was.
bool DateLanguageOf(std::string_view name, DateLanguage& out) {
  const std::string n = UpperCase(Trim(name));
  if (n == "AMERICAN" || n == "ENGLISH") {
    out = DateLanguage::English;
    return true;
  }
  if (n == "BRAZILIAN PORTUGUESE" || n == "PORTUGUESE") {
    out = DateLanguage::Portuguese;
    return true;
  }
  return false;
}

// Tests the split alone, so it also accepts elements that can be written but not read, such as Q
// or WW. error may be null; it is set on failure.
bool ValidDateFormat(std::string_view format, std::string* error) {
  try {
    Elements(format);
    return true;
  } catch (const EDatabaseError& e) {
    if (error) *error = e.Message;
    return false;
  }
}

std::string FormatDate(TDateTime d, std::string_view format, DateLanguage lang) {
  const bool pt = lang == DateLanguage::Portuguese;
  const DateParts p = DecodeDateTime(d);
  const int dow = DayOfWeek(d);  // 1 = Sunday
  // True while numbers get leading zeros and names trailing blanks.
  bool fill = true;
  std::string out;
  for (const Elem& e : Elements(format)) {
    switch (e.kind) {
      case E::Literal: out += e.text; break;
      // FM is a switch, not a one-way setting: for 5 March, FMDD/FMMM writes 5/03, with padding
      // back on for the month.
      case E::FM: fill = !fill; break;
      case E::FX: break;
      // A year that is not negative gets a blank in the sign's place while padding is on, which
      // keeps the column width equal.
      case E::SYYYY: out += (p.Year < 0 ? "-" : (fill ? " " : "")) + Num(std::abs(p.Year), 4, fill); break;
      case E::YYYY:
      case E::RRRR: out += Num(p.Year, 4, fill); break;
      case E::YCommaYYY: {
        // Padded whatever FM says, because the split below needs three digits after the comma:
        // 2024 gives 2,024 and 50 gives 0,050.
        std::string y = Num(p.Year, 4, true);
        out += y.substr(0, y.size() - 3) + "," + y.substr(y.size() - 3);
        break;
      }
      case E::YYY: out += Num(p.Year % 1000, 3, fill); break;
      case E::YY:
      case E::RR: out += Num(p.Year % 100, 2, fill); break;
      case E::Y: out += Num(p.Year % 10, 1, fill); break;
      case E::MM: out += Num(p.Month, 2, fill); break;
      case E::MON: out += Styled((pt ? kMonAbbrPt : kMonAbbrEn)[p.Month - 1], e.style); break;
      case E::MONTH: {
        const std::string n = Styled((pt ? kMonthsPt : kMonthsEn)[p.Month - 1], e.style);
        // Padded to the longest name of the language, so that columns line up: MAY is followed by
        // six blanks.
        out += fill ? PadRight(n, pt ? LongestName(kMonthsPt) : LongestName(kMonthsEn)) : n;
        break;
      }
      case E::RM: {
        const std::string n = Styled(kRoman[p.Month - 1], e.style);
        // Four is the length of VIII, the longest numeral in the table.
        out += fill ? PadRight(n, 4) : n;
        break;
      }
      case E::DD: out += Num(p.Day, 2, fill); break;
      case E::DDD: out += Num(DayOfYear(p), 3, fill); break;
      case E::D: out += std::to_string(dow); break;
      case E::DY: out += Styled((pt ? kDyPt : kDyEn)[dow - 1], e.style); break;
      case E::DAY: {
        const std::string n = Styled((pt ? kDaysPt : kDaysEn)[dow - 1], e.style);
        out += fill ? PadRight(n, pt ? LongestName(kDaysPt) : LongestName(kDaysEn)) : n;
        break;
      }
      // Hours 0 and 12 both show as 12, and 15 shows as 3.
      case E::HH12: out += Num(p.Hour % 12 == 0 ? 12 : p.Hour % 12, 2, fill); break;
      case E::HH24: out += Num(p.Hour, 2, fill); break;
      case E::MI: out += Num(p.Minute, 2, fill); break;
      case E::SS: out += Num(p.Second, 2, fill); break;
      case E::SSSSS: out += Num(p.Hour * 3600L + p.Minute * 60L + p.Second, 5, fill); break;
      case E::AM:
      case E::AMDot: {
        const bool dots = e.kind == E::AMDot;
        // The hour picks the marker, whichever of AM or PM the format names; the format gives just
        // the dots and the letter case.
        out += Styled(p.Hour < 12 ? (dots ? "A.M." : "AM") : (dots ? "P.M." : "PM"), e.style);
        break;
      }
      case E::AD:
      case E::ADDot: {
        const bool dots = e.kind == E::ADDot;
        out += Styled(p.Year > 0 ? (dots ? "A.D." : "AD") : (dots ? "B.C." : "BC"), e.style);
        break;
      }
      // A century ends with its hundredth year: 2000 gives 20 and 2001 gives 21.
      case E::CC: out += Num((p.Year + 99) / 100, 2, fill); break;
      case E::Q: out += std::to_string((p.Month - 1) / 3 + 1); break;
      // Week 1 starts on 1 January whatever its weekday, so 8 January opens week 2. W counts the
      // same way from the first of the month.
      case E::WW: out += Num((DayOfYear(p) - 1) / 7 + 1, 2, fill); break;
      case E::W: out += std::to_string((p.Day - 1) / 7 + 1); break;
      case E::J: out += Num(static_cast<long>(std::floor(EncodeDate(p.Year, p.Month, p.Day))) + kJulianOfZero, 7, fill); break;
      case E::FF: {
        // Without a digit count six digits are written, while ParseDate accepts up to nine.
        const int digits = e.text.empty() ? 6 : e.text[0] - '0';
        // Three digits of milliseconds and six zeros cover the nine that FF9 needs: 45 ms becomes
        // 045000000, of which FF3 writes 045.
        std::string ms = Num(p.MilliSecond, 3, true) + "000000";
        out += ms.substr(0, static_cast<std::size_t>(digits));
        break;
      }
    }
  }
  return out;
}

// Walks format and text together. The cursor i is shared with the lambdas below, which advance it
// past what they read. Fields are stored as they come, and checks that need several of them wait
// until the loop has ended.
TDateTime ParseDate(std::string_view text, std::string_view format, TDateTime now, DateLanguage lang) {
  const bool pt = lang == DateLanguage::Portuguese;
  const DateParts today = DecodeDateTime(now);
  // Defaults for fields the text does not give: year and month of now, the first of the month,
  // midnight. In May 2024, "10:30" under HH24:MI is 1 May 2024 10:30.
  int year = today.Year, month = today.Month, day = 1;
  int hour = 0, minute = 0, second = 0, ms = 0;
  // -1 means no marker was read, 0 AM and 1 PM. dayOfYear 0 and julian -1 likewise mean not given.
  int ampm = -1, dayOfYear = 0;
  long julian = -1;
  bool hour12 = false, bc = false;
  std::size_t i = 0;
  auto skipBlanks = [&] {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r')) ++i;
  };
  // Reads up to maxDigits digits, fails if there is none and returns how many it read. The limit
  // is what separates fields without separators: 20240115 under YYYYMMDD splits into 2024, 01 and
  // 15.
  auto readInt = [&](int maxDigits, long& out, bool allowSign = false) -> int {
    skipBlanks();
    bool neg = false;
    if (allowSign && i < text.size() && (text[i] == '-' || text[i] == '+')) {
      neg = text[i] == '-';
      ++i;
    }
    int n = 0;
    long v = 0;
    while (i < text.size() && n < maxDigits && text[i] >= '0' && text[i] <= '9') {
      v = v * 10 + (text[i] - '0');
      ++i;
      ++n;
    }
    if (n == 0) Fail(ora::k01858);
    out = neg ? -v : v;
    return n;
  };
  // Matches the longest of `names` at the current position, ignoring case.
  auto readName = [&](std::initializer_list<const std::array<const char*, 12>*> lists12,
                      std::initializer_list<const std::array<const char*, 7>*> lists7) -> int {
    skipBlanks();
    int best = -1;
    std::size_t bestLen = 0;
    auto consider = [&](const char* name, int index) {
      const std::string n(name);
      // Skips a name that would run past the text or is no longer than the best match so far, so
      // MARCH wins over MAR.
      if (i + n.size() > text.size() || n.size() <= bestLen) return;
      if (AnsiUpperCase(text.substr(i, n.size())) == n) {
        best = index;
        bestLen = n.size();
      }
    };
    for (const auto* l : lists12)
      for (int k = 0; k < 12; ++k) consider((*l)[static_cast<std::size_t>(k)], k);
    for (const auto* l : lists7)
      for (int k = 0; k < 7; ++k) consider((*l)[static_cast<std::size_t>(k)], k);
    // With no match bestLen is 0: the cursor stays where it was after the blanks, and -1 is
    // returned.
    i += bestLen;
    return best;
  };
  const auto* months = pt ? &kMonthsPt : &kMonthsEn;
  const auto* abbr = pt ? &kMonAbbrPt : &kMonAbbrEn;
  for (const Elem& e : Elements(format)) {
    // Neither changes how text is read: leading zeros are optional and blanks are skipped in any
    // case.
    if (e.kind == E::FM || e.kind == E::FX) continue;
    if (e.kind == E::Literal) {
      // The first character decides. Text that begins with an ASCII letter or digit must appear in
      // the input, ignoring case; other literals take the lenient branch, which also accepts a
      // missing separator.
      const bool alpha = !e.text.empty() && IsAlnum(e.text[0]);
      if (alpha) {
        skipBlanks();
        if (AnsiUpperCase(text.substr(i, e.text.size())) != AnsiUpperCase(e.text)) Fail(ora::k01861);
        i += e.text.size();
      } else {
        // Separators are lenient: any run of punctuation matches.
        while (i < text.size() && !IsAlnum(text[i]) && static_cast<unsigned char>(text[i]) < 0x80) ++i;
      }
      continue;
    }
    skipBlanks();
    // Text that ends early is not an error: "2024" under YYYY-MM-DD gives the first of the current
    // month in 2024. The check also guarantees the cases below at least one character.
    if (i >= text.size()) break;  // the rest of the date takes its defaults
    long v = 0;
    switch (e.kind) {
      case E::YYYY:
      case E::SYYYY:
        // Just SYYYY takes a sign. A negative year is read here but refused by the range check
        // after the loop.
        readInt(4, v, e.kind == E::SYYYY);
        year = static_cast<int>(v);
        break;
      case E::YCommaYYY: {
        long hi = 0, lo = 0;
        readInt(1, hi);
        // The comma is optional in the text: 2,024 and 2024 both give 2 * 1000 + 24.
        if (i < text.size() && text[i] == ',') ++i;
        readInt(3, lo);
        year = static_cast<int>(hi * 1000 + lo);
        break;
      }
      case E::YYY:
        readInt(3, v);
        // Missing leading digits come from now. YYY keeps its thousand, YY its century and Y its
        // decade, so in 2024 a YY of 99 is 2099.
        year = today.Year / 1000 * 1000 + static_cast<int>(v);
        break;
      case E::YY:
        readInt(2, v);
        year = today.Year / 100 * 100 + static_cast<int>(v);
        break;
      case E::Y:
        readInt(1, v);
        year = today.Year / 10 * 10 + static_cast<int>(v);
        break;
      case E::RR:
      case E::RRRR: {
        const int n = readInt(4, v);
        // The number of digits typed matters, not the value: "24" gets a century, "0024" is the
        // year 24.
        if (n <= 2) {
          const int cur = today.Year % 100, century = today.Year / 100 * 100;
          // Takes the century by halves. In 2024, 49 is 2049 and 50 is 1950; in 2060, 49 is 2149
          // and 50 is 2050.
          if (cur < 50) year = v < 50 ? century + static_cast<int>(v) : century - 100 + static_cast<int>(v);
          else year = v < 50 ? century + 100 + static_cast<int>(v) : century + static_cast<int>(v);
        } else {
          year = static_cast<int>(v);
        }
        break;
      }
      case E::MM:
        readInt(2, v);
        month = static_cast<int>(v);
        if (month < 1 || month > 12) Fail(ora::k01843);
        break;
      case E::MON:
      case E::MONTH: {
        // Full names and abbreviations are tried for both elements, so MON also reads MARCH and
        // MONTH also reads MAR.
        const int m = readName({months, abbr}, {});
        if (m < 0) Fail(ora::k01843);
        month = m + 1;
        break;
      }
      case E::RM: {
        int best = -1;
        std::size_t bestLen = 0;
        for (int k = 0; k < 12; ++k) {
          const std::string r = kRoman[static_cast<std::size_t>(k)];
          // Takes the longest numeral that fits, or VIII would stop at V and leave III behind.
          // Near the end of the text substr returns less, which then does not compare equal.
          if (r.size() > bestLen && UpperCase(text.substr(i, r.size())) == r) {
            best = k;
            bestLen = r.size();
          }
        }
        if (best < 0) Fail(ora::k01843);
        i += bestLen;
        month = best + 1;
        break;
      }
      case E::DD:
        readInt(2, v);
        day = static_cast<int>(v);
        // A coarse check, as month and year may still follow in the text; the month's real length
        // is tested after the loop.
        if (day < 1 || day > 31) Fail(ora::k01847);
        break;
      case E::DDD:
        readInt(3, v);
        dayOfYear = static_cast<int>(v);
        if (dayOfYear < 1 || dayOfYear > 366) Fail(ora::k01848);
        break;
      case E::D:
        // The weekday number is consumed and range-checked but does not take part in building the
        // date. The same holds for the names read under DY and DAY.
        readInt(1, v);
        if (v < 1 || v > 7) Fail(ora::k01839);
        break;
      case E::DY:
      case E::DAY: {
        const auto* days = pt ? &kDaysPt : &kDaysEn;
        const auto* dy = pt ? &kDyPt : &kDyEn;
        if (readName({}, {days, dy}) < 0) Fail(ora::k01846);
        break;
      }
      case E::HH12:
        readInt(2, v);
        if (v < 1 || v > 12) Fail(ora::k01849);
        hour = static_cast<int>(v);
        // The hour is converted after the loop, because the AM or PM marker may come before or
        // after it.
        hour12 = true;
        break;
      case E::HH24:
        readInt(2, v);
        // No lower bound is needed: readInt without allowSign cannot return a negative number.
        if (v > 23) Fail(ora::k01850);
        hour = static_cast<int>(v);
        break;
      case E::MI:
        readInt(2, v);
        if (v > 59) Fail(ora::k01851);
        minute = static_cast<int>(v);
        break;
      case E::SS:
        readInt(2, v);
        if (v > 59) Fail(ora::k01852);
        second = static_cast<int>(v);
        break;
      case E::SSSSS:
        readInt(5, v);
        if (v > 86399) Fail(ora::k01853);
        // Splits seconds since midnight: 45296 gives 12:34:56.
        hour = static_cast<int>(v / 3600);
        minute = static_cast<int>(v / 60 % 60);
        second = static_cast<int>(v % 60);
        break;
      case E::AM:
      case E::AMDot: {
        // Four characters are enough for the dotted form. Either form is accepted, whichever one
        // the format uses.
        const std::string rest = UpperCase(text.substr(i, 4));
        if (rest.rfind("A.M.", 0) == 0 || rest.rfind("P.M.", 0) == 0) {
          ampm = rest[0] == 'P';
          i += 4;
        } else if (rest.rfind("AM", 0) == 0 || rest.rfind("PM", 0) == 0) {
          ampm = rest[0] == 'P';
          i += 2;
        } else {
          Fail(ora::k01855);
        }
        break;
      }
      case E::AD:
      case E::ADDot: {
        const std::string rest = UpperCase(text.substr(i, 4));
        if (rest.rfind("A.D.", 0) == 0 || rest.rfind("B.C.", 0) == 0) {
          bc = rest[0] == 'B';
          i += 4;
        } else if (rest.rfind("AD", 0) == 0 || rest.rfind("BC", 0) == 0) {
          bc = rest[0] == 'B';
          i += 2;
        } else {
          Fail(ora::k01856);
        }
        break;
      }
      case E::J:
        readInt(7, v);
        julian = v;
        break;
      case E::FF: {
        const int digits = e.text.empty() ? 9 : e.text[0] - '0';
        const int n = readInt(digits, v);
        // The digits are a fraction, so their count sets the scale: "5" is 500 ms and "05" is 50
        // ms.
        double frac = static_cast<double>(v) / std::pow(10.0, n);
        ms = static_cast<int>(std::lround(frac * 1000));
        // 0.9996 rounds to 1000 ms; capping it avoids a carry into the seconds.
        if (ms > 999) ms = 999;
        break;
      }
      // Elements that can be written but do not determine a date: CC, Q, WW and W.
      default: Fail(ora::k01820);
    }
  }
  skipBlanks();
  // Input the format did not consume is an error, apart from trailing blanks.
  if (i < text.size()) Fail(ora::k01830);
  if (bc) Fail(ora::k01841);
  if (year < 1 || year > 9999) Fail(ora::k01841);
  if (hour12) {
    // 3 PM becomes 15 and 12 PM stays 12. Without a marker the hour counts as AM, so 12 becomes 0.
    if (ampm == 1 && hour < 12) hour += 12;
    if (ampm != 1 && hour == 12) hour = 0;
  } else if (ampm >= 0) {
    // A marker turns an HH24 hour into a 12-hour one, so 13 PM and 0 AM both fail.
    if (hour < 1 || hour > 12) Fail(ora::k01849);
    if (ampm == 1 && hour < 12) hour += 12;
    if (ampm == 0 && hour == 12) hour = 0;
  }
  TDateTime date;
  // When several are given, the Julian day wins over the day of the year, which wins over month
  // and day.
  if (julian >= 0) {
    date = static_cast<double>(julian - kJulianOfZero);
  } else if (dayOfYear > 0) {
    const bool leap = DaysInMonth(year, 2) == 29;
    if (dayOfYear > (leap ? 366 : 365)) Fail(ora::k01848);
    // Day 1 is 1 January itself, hence the minus one: day 60 is 29 February in 2024 and 1 March in
    // 2023.
    date = EncodeDate(year, 1, 1) + dayOfYear - 1;
  } else {
    // Catches days such as 30 February that passed the 1 to 31 check.
    if (day > DaysInMonth(year, month)) Fail(ora::k01839);
    date = EncodeDate(year, month, day);
  }
  TDateTime time;
  // By now the hour is within 0 to 23, minute and second within 0 to 59 and ms within 0 to 999.
  TryEncodeTime(hour, minute, second, ms, time);
  return date + time;
}

// Returns the start of the unit that holds d. Unit names ignore case and surrounding blanks, an
// empty one means the day, and an unknown one fails with the same error as a bad format.
TDateTime TruncDate(TDateTime d, std::string_view unitText) {
  const std::string u = UpperCase(Trim(unitText));
  const DateParts p = DecodeDateTime(d);
  const TDateTime day = EncodeDate(p.Year, p.Month, p.Day);
  if (u.empty() || u == "DD" || u == "DDD" || u == "J") return day;
  if (u == "MM" || u == "MON" || u == "MONTH" || u == "RM") return EncodeDate(p.Year, p.Month, 1);
  if (u == "YYYY" || u == "SYYYY" || u == "YEAR" || u == "SYEAR" || u == "YYY" || u == "YY" || u == "Y" ||
      u == "RRRR" || u == "RR")
    return EncodeDate(p.Year, 1, 1);
  // Integer division finds the quarter's first month: August gives 7 / 3 * 3 + 1 = 7.
  if (u == "Q") return EncodeDate(p.Year, (p.Month - 1) / 3 * 3 + 1, 1);
  if (u == "HH" || u == "HH12" || u == "HH24") return day + EncodeTime(p.Hour, 0, 0, 0);
  if (u == "MI") return day + EncodeTime(p.Hour, p.Minute, 0, 0);
  // Back to Sunday, whose DayOfWeek is 1 and so subtracts nothing.
  if (u == "D" || u == "DY" || u == "DAY") return day - (DayOfWeek(d) - 1);
  // Back to Monday: Monday (2) gives 7 % 7 = 0 days, Sunday (1) gives 6.
  if (u == "IW") return day - ((DayOfWeek(d) + 5) % 7);
  // Centuries begin with year 1 of the hundred: 2000 goes back to 1901, 2001 stays at 2001.
  if (u == "CC" || u == "SCC") return EncodeDate((p.Year - 1) / 100 * 100 + 1, 1, 1);
  NotRecognized();
}

TDateTime RoundDate(TDateTime d, std::string_view unitText) {
  const std::string u = UpperCase(Trim(unitText));
  const DateParts p = DecodeDateTime(d);
  // Half a day is added before the time is cut off, so noon already rounds up.
  if (u.empty() || u == "DD" || u == "DDD" || u == "J") return TruncDate(d + 0.5, "DD");
  if (u == "MM" || u == "MON" || u == "MONTH" || u == "RM") {
    const TDateTime first = EncodeDate(p.Year, p.Month, 1);
    // The 16th is the turning point in every month, whatever its length; December rounds up into
    // January of the next year.
    if (p.Day < 16) return first;
    return p.Month == 12 ? EncodeDate(p.Year + 1, 1, 1) : EncodeDate(p.Year, p.Month + 1, 1);
  }
  // Years turn on 1 July: 30 June goes back to 1 January, 1 July goes on to the next year.
  if (u == "YYYY" || u == "SYYYY" || u == "YEAR" || u == "SYEAR" || u == "YYY" || u == "YY" || u == "Y" ||
      u == "RRRR" || u == "RR")
    return p.Month < 7 ? EncodeDate(p.Year, 1, 1) : EncodeDate(p.Year + 1, 1, 1);
  if (u == "Q") {
    const int q0 = (p.Month - 1) / 3 * 3 + 1;
    // Turns on the 16th of the quarter's second month: 15 May gives 1 April, 16 May gives 1 July.
    const bool up = p.Month > q0 + 1 || (p.Month == q0 + 1 && p.Day >= 16);
    if (!up) return EncodeDate(p.Year, q0, 1);
    // The quarter that starts in October rounds up into the next year, since month 13 does not
    // exist.
    return q0 == 10 ? EncodeDate(p.Year + 1, 1, 1) : EncodeDate(p.Year, q0 + 3, 1);
  }
  // 1/48 of a day is 30 minutes; the 1/2880 used for MI is 30 seconds.
  if (u == "HH" || u == "HH12" || u == "HH24") return TruncDate(d + 1.0 / 48, "HH");
  if (u == "MI") return TruncDate(d + 1.0 / 2880, "MI");
  // Half a week: Wednesday noon plus 3.5 days is Sunday midnight, so from that moment the result
  // is the following Sunday.
  if (u == "D" || u == "DY" || u == "DAY") return TruncDate(d + 3.5, "D");
  NotRecognized();
}

}  // namespace korva::dbe::oracle
