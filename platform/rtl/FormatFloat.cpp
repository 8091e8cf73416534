// FormatFloat: the picture-string number formatting that report layouts and
// grids use ("#,0.00;-#,0.00", ",0", "0.000", ...).
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "rtl/FloatDigits.h"
#include "rtl/FloatText.h"
#include "rtl/SysUtils.h"

namespace korva {

namespace {
// The digits and exponent of a positive value's scientific text ("d.ddde+xx").
template <typename Float>
FloatDigits DigitsOf(Float value, int significant) {
  FloatDigits fd;
  // Zero, NaN and the infinities all come back as the single digit "0", since their text has no
  // usable digits and exponent. A caller that must tell them apart has to test the value first, as
  // FormatFloat does.
  if (value == 0 || !std::isfinite(value)) {
    fd.digits.assign(1, '0');
    return fd;
  }
  fd.negative = value < 0;
  // d.ddddde[+-]xx, correctly rounded as printf's %e would, with the
  // decimal point of no locale. Past 100 digits a double has nothing more
  // to show; printf's default is 6.
  const std::string s = ScientificText(std::fabs(value), std::min(significant > 0 ? significant - 1 : 6, 100));
  const std::size_t e = s.find('e');
  fd.exponent = std::atoi(s.c_str() + e + 1);
  // The point is the C library's, which follows the process's locale (a
  // desktop session's decimal comma): only the digits are taken.
  for (std::size_t i = 0; i < e; ++i)
    if (s[i] >= '0' && s[i] <= '9') fd.digits += s[i];
  return fd;
}
}  // namespace

FloatDigits FloatDigits::Of(double value, int significant) { return DigitsOf(value, significant); }
FloatDigits FloatDigits::Of(long double value, int significant) { return DigitsOf(value, significant); }

// Rounds the decimal digits as text, a cut digit of 5 or more going up, and ignores the sign.
// fracPart gets exactly the requested number of digits; intPart loses its leading zeros and is
// empty for a result below 1. With digits "996" and exponent -1 (0.996) and two decimals, padding
// gives "0996", the cut leaves "099", and the carry makes "100": intPart "1", fracPart "00".
void FloatDigits::RoundToDecimals(int decimals, std::string& intPart, std::string& fracPart) const {
  // Position of the digit after which we cut: digits before the point = exponent+1.
  std::string d = digits;
  int pointPos = exponent + 1;  // number of digits left of the point (may be <= 0)
  if (d == "0") pointPos = 1;
  // Left-pad with zeros so that pointPos >= 1.
  if (pointPos < 1) {
    // 0.00125 has exponent -3, so pointPos is -2 and three zeros go in front: "000125", read as
    // 0.00125.
    d.insert(0, static_cast<std::size_t>(1 - pointPos), '0');
    pointPos = 1;
  }
  const int keep = pointPos + decimals;
  if (static_cast<int>(d.size()) < keep) d.append(static_cast<std::size_t>(keep - static_cast<int>(d.size())), '0');
  if (static_cast<int>(d.size()) > keep) {
    const bool up = d[static_cast<std::size_t>(keep)] >= '5';
    d.resize(static_cast<std::size_t>(keep));
    if (up) {
      int i = keep - 1;
      while (i >= 0) {
        if (d[static_cast<std::size_t>(i)] == '9') {
          d[static_cast<std::size_t>(i)] = '0';
          --i;
        } else {
          ++d[static_cast<std::size_t>(i)];
          break;
        }
      }
      // The carry ran off the front, so the number gained a digit. 9.99 to one decimal goes from
      // "99" to "00" and then "100"; moving the point as well keeps the fraction at one digit,
      // giving 10.0.
      if (i < 0) {
        d.insert(d.begin(), '1');
        ++pointPos;
      }
    }
  }
  intPart = d.substr(0, static_cast<std::size_t>(pointPos));
  fracPart = d.substr(static_cast<std::size_t>(pointPos));
  std::size_t nz = 0;
  while (nz < intPart.size() && intPart[nz] == '0') ++nz;
  intPart.erase(0, nz);
}

namespace {

struct Section {
  std::string text;
  bool empty() const { return text.empty(); }
};

// Cuts a format at the semicolons outside quotes. Quotes stay in the text because Scan and Render
// interpret them again. The result has at least one section, even for an empty format, so index 0
// is valid.
std::vector<Section> SplitSections(const std::string& format) {
  std::vector<Section> out(1);
  char quote = 0;
  for (char c : format) {
    if (quote) {
      if (c == quote) quote = 0;
      out.back().text += c;
    } else if (c == '"' || c == '\'') {
      quote = c;
      out.back().text += c;
    } else if (c == ';') {
      // A third semicolon ends the parse, and whatever follows it is dropped.
      if (out.size() == 3) break;
      out.emplace_back();
    } else {
      out.back().text += c;
    }
  }
  return out;
}

// What one section asks for, counted before any digit is written. "#,##0.0#" gives intPlaceholders
// 4, minInt 1, decPlaceholders 2, minDec 1 and thousands set.
struct Picture {
  int intPlaceholders = 0;
  int minInt = 0;
  int decPlaceholders = 0;
  int minDec = 0;
  bool thousands = false;
  bool scientific = false;
  bool expSignAlways = false;
  int expDigits = 0;
};

Picture Scan(const std::string& s) {
  Picture p;
  bool afterPoint = false;
  bool seenZeroInt = false;
  int decIndex = 0;
  char quote = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (quote) {
      if (c == quote) quote = 0;
      continue;
    }
    // Placeholders after the exponent are plain text to Render, so they must not add to the digit
    // counts.
    if (p.scientific) continue;
    switch (c) {
      case '"':
      case '\'':
        quote = c;
        break;
      case '0':
      case '#':
        if (afterPoint) {
          ++decIndex;
          ++p.decPlaceholders;
          // The last '0' sets the minimum, so a '#' standing before it is forced too: "0.#0" has
          // minDec 2.
          if (c == '0') p.minDec = decIndex;
        } else {
          ++p.intPlaceholders;
          if (c == '0') seenZeroInt = true;
          // Counting starts at the first '0' and includes each later '#', so "0#" demands two
          // digits.
          if (seenZeroInt) ++p.minInt;
        }
        break;
      case '.':
        afterPoint = true;
        break;
      case ',':
        // Position does not matter: a comma before the exponent turns on grouping for the whole
        // integer part, and Render writes nothing where it stands.
        p.thousands = true;
        break;
      case 'E':
      case 'e':
        // Without a sign after it, an E is literal text. Render repeats this test, and the two
        // must agree.
        if (i + 1 < s.size() && (s[i + 1] == '+' || s[i + 1] == '-')) {
          p.scientific = true;
          p.expSignAlways = s[i + 1] == '+';
          std::size_t j = i + 2;
          while (j < s.size() && s[j] == '0') {
            ++p.expDigits;
            ++j;
          }
        }
        break;
      default:
        break;
    }
  }
  return p;
}

// Second walk over the section that Scan measured: literals are copied, quotes dropped, and
// placeholders replaced by digits. p must come from the same s, because the alignment of integer
// digits rests on its placeholder count.
std::string Render(const std::string& s, const Picture& p, const std::string& intDigitsIn,
                   const std::string& fracDigits, const std::string& expText,
                   const TFormatSettings& fs) {
  std::string intDigits = intDigitsIn;
  if (static_cast<int>(intDigits.size()) < p.minInt)
    intDigits.insert(0, static_cast<std::size_t>(p.minInt - static_cast<int>(intDigits.size())), '0');
  const int len = static_cast<int>(intDigits.size());
  std::string out;
  int intSeen = 0;
  int decSeen = 0;
  bool afterPoint = false;
  bool expDone = false;
  char quote = 0;
  auto emitInt = [&](int from, int to) {  // digits [from, to)
    for (int k = from; k < to; ++k) {
      out += intDigits[static_cast<std::size_t>(k)];
      // Grouping counts from the right end of the whole number, so it also holds when digits are
      // emitted one at a time. In 1234567, six digits follow the 1 and three follow the 4, giving
      // 1,234,567 with a comma separator.
      const int rest = len - 1 - k;
      if (p.thousands && rest > 0 && rest % 3 == 0) out += fs.ThousandSeparator;
    }
  };
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (quote) {
      if (c == quote) quote = 0;
      else out += c;
      continue;
    }
    if (c == '"' || c == '\'') {
      quote = c;
      continue;
    }
    if (expDone) {
      // Skip the exponent's own placeholders, already written.
      if (c == '0') continue;
      expDone = false;
    }
    switch (c) {
      case '0':
      case '#':
        if (afterPoint) {
          // Trailing zeros may have been trimmed, so a placeholder beyond the remaining digits
          // writes nothing.
          if (decSeen < static_cast<int>(fracDigits.size())) out += fracDigits[static_cast<std::size_t>(decSeen)];
          ++decSeen;
        } else {
          // Placeholder number intSeen (0-based) of intPlaceholders takes the
          // digit that lines up from the right; the first one takes any excess.
          const int idx = len - (p.intPlaceholders - intSeen);
          if (intSeen == 0) emitInt(0, std::max(idx + 1, 0));
          else if (idx >= 0) emitInt(idx, idx + 1);
          ++intSeen;
        }
        break;
      case '.':
        if (!afterPoint) {
          // With no integer placeholder to carry them, the integer digits are written here: 12.5
          // in ".00" gives 12.50.
          if (p.intPlaceholders == 0) emitInt(0, len);
          // No decimals left means no separator: 5 in "0.##" prints as 5.
          if (!fracDigits.empty()) out += fs.DecimalSeparator;
          afterPoint = true;
        }
        break;
      case ',':
        break;
      case 'E':
      case 'e':
        if (p.scientific && i + 1 < s.size() && (s[i + 1] == '+' || s[i + 1] == '-')) {
          out += c;
          out += expText;
          // expText already holds the sign, so the one in the picture is stepped over.
          ++i;
          expDone = true;
          break;
        }
        out += c;
        break;
      default:
        out += c;
        break;
    }
  }
  return out;
}

}  // namespace

std::string FormatFloat(const std::string& format, double value, const TFormatSettings& fs) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
  std::vector<Section> sections = SplitSections(format);
  if (format.empty() || (sections.size() == 1 && sections[0].empty())) return FloatToStr(value, fs);

  const bool negative = value < 0;
  std::size_t idx = 0;
  // A negative section supplies its own sign: -2.5 in "0.0;(0.0)" gives (2.5). If it is empty, the
  // first section serves and a minus is added.
  if (negative && sections.size() >= 2 && !sections[1].empty()) idx = 1;

  // Formats the current value with one section and reports through isZero whether only zeros were
  // left. It captures value by reference, so a later change to value affects the next call.
  auto formatWith = [&](const std::string& sec, bool addMinus, bool& isZero) {
    const Picture p = Scan(sec);
    std::string intDigits, fracDigits, expText;
    // Fifteen significant digits hide the binary tail before the decimal rounding. 1.005 is stored
    // slightly low, but reads as 1.00500000000000 here and so rounds to 1.01 at two decimals.
    const FloatDigits fd = FloatDigits::Of(value, 15);
    if (p.scientific) {
      const int mantInt = std::max(p.intPlaceholders, 1);
      const int sig = std::min(mantInt + p.decPlaceholders, 18);
      const FloatDigits sd = FloatDigits::Of(value, std::max(sig, 1));
      // Each integer placeholder beyond the first lowers the exponent by one. 12345 in "00.0E+0"
      // has digits "123" and exponent 4, so it prints as 12.3E+3.
      int exp = value == 0 ? 0 : sd.exponent - (mantInt - 1);
      std::string all = sd.digits;
      // Pads zero's single digit, and pictures with more than 18 places, so that both substr calls
      // below find their digits.
      all.resize(static_cast<std::size_t>(mantInt + p.decPlaceholders), '0');
      intDigits = all.substr(0, static_cast<std::size_t>(mantInt));
      fracDigits = all.substr(static_cast<std::size_t>(mantInt));
      std::size_t nz = 0;
      while (nz + 1 < intDigits.size() && intDigits[nz] == '0') ++nz;
      intDigits.erase(0, nz);
      std::string e = std::to_string(std::abs(exp));
      if (static_cast<int>(e.size()) < p.expDigits)
        e.insert(0, static_cast<std::size_t>(p.expDigits - static_cast<int>(e.size())), '0');
      // "E+" writes a sign for either direction, "E-" only for a negative exponent.
      expText = (exp < 0 ? "-" : (p.expSignAlways ? "+" : "")) + e;
      isZero = value == 0;
    } else {
      fd.RoundToDecimals(p.decPlaceholders, intDigits, fracDigits);
      // -0.004 in "0.00" leaves an empty integer part and "00", so it counts as zero.
      isZero = intDigits.empty() && fracDigits.find_first_not_of('0') == std::string::npos;
    }
    // Drops zeros that only a '#' asked for: 2.5 in "0.0##" arrives as "500" and is cut to "5".
    while (static_cast<int>(fracDigits.size()) > p.minDec && !fracDigits.empty() &&
           fracDigits.back() == '0')
      fracDigits.pop_back();
    std::string r = Render(sec, p, intDigits, fracDigits, expText, fs);
    // The minus goes before the section's literals too: -5 in "$0" gives -$5.
    if (addMinus) r.insert(r.begin(), '-');
    return r;
  };

  bool isZero = false;
  std::string result = formatWith(sections[idx].text, negative && idx == 0, isZero);
  if (isZero) {
    // A value that rounds to zero prints with the zero section, or else the
    // positive one, never with a minus sign.
    value = 0;
    // With value now 0, formatWith builds its digits afresh. negative still tells the original
    // sign, so -0.004 in "0.00" is formatted again as 0.00, without the minus.
    if (sections.size() >= 3 && !sections[2].empty()) return formatWith(sections[2].text, false, isZero);
    if (negative) return formatWith(sections[0].text, false, isZero);
  }
  return result;
}

}  // namespace korva
