// Numbers as Oracle shows and reads them (see OraNumber.h).
#include "oracle/OraNumber.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "oracle/Errors.h"
#include "rtl/FloatDigits.h"

namespace korva::dbe::oracle {

namespace {

// Turns doubles into Oracle-style text and back. Both format-driven entry points first run
// ParseFormat, which reduces the model to flags and digit patterns in a NumberFormat that the rest
// of the call only reads. FormatNumber then builds an unsigned body, through Hex, Scientific or a
// digit-by-digit fill of the pattern, and adds sign, currency and blanks last.
// ParseNumberWithFormat works the other way: it strips what the format allows and leaves the plain
// number to ParseNumber. No state survives a call.
char Up(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

[[noreturn]] void BadFormat() { Fail(ora::k01481); }

// The sign flags are not exclusive here: ParseFormat can set several, and FormatNumber's if-chain
// takes the first in the order leading S, trailing S, MI, PR.
struct NumberFormat {
  bool fm = false, leadingS = false, trailingS = false, mi = false, pr = false, dollar = false;
  bool blankZero = false, eeee = false, tm = false, hex = false, hexLower = false;
  std::string intPattern;   // '9', '0', ',' (group, literal comma) and 'G'
  std::string fracPattern;  // '9' and '0'
  char point = 0;           // '.' or 'D'; 0 when the format has none
  // Sets the width of the # fill in Overflow, which adds one for the sign column: "999" overflows
  // to "####".
  int length = 0;           // length of the format without FM
  int hexDigits = 0;
  bool hexZeroPad = false;
};

NumberFormat ParseFormat(std::string_view f) {
  NumberFormat nf;
  std::size_t i = 0;
  // Reads past the end yield '\0', so the lookaheads for MI, PR and EEEE need no bounds checks.
  // Letters come back in upper case, which is why the hex branch goes to f itself for the case.
  auto at = [&](std::size_t k) { return k < f.size() ? Up(f[k]) : '\0'; };
  if (at(0) == 'F' && at(1) == 'M') {
    nf.fm = true;
    i = 2;
  }
  nf.length = static_cast<int>(f.size() - i);
  // An empty format, or FM with nothing after it, is an error.
  if (i == f.size()) BadFormat();
  // TM ends the parse at once; whatever follows it is not examined.
  if (at(i) == 'T' && at(i + 1) == 'M') {
    nf.tm = true;
    return nf;
  }
  bool afterPoint = false;
  for (; i < f.size(); ++i) {
    const char c = at(i);
    // S counts only as the first element after an optional FM or as the very last character;
    // anywhere else it falls through to BadFormat.
    if (c == 'S' && i == (nf.fm ? 2u : 0u)) {
      nf.leadingS = true;
    } else if (c == 'S' && i + 1 == f.size()) {
      nf.trailingS = true;
    } else if (c == '$') {
      nf.dollar = true;
    } else if (c == 'B') {
      nf.blankZero = true;
    } else if (c == 'M' && at(i + 1) == 'I' && i + 2 == f.size()) {
      nf.mi = true;
      ++i;
    } else if (c == 'P' && at(i + 1) == 'R' && i + 2 == f.size()) {
      nf.pr = true;
      ++i;
    } else if (c == 'E' && at(i + 1) == 'E' && at(i + 2) == 'E' && at(i + 3) == 'E') {
      nf.eeee = true;
      // Skips three letters; the loop's own increment takes the fourth.
      i += 3;
    } else if (c == 'X') {
      nf.hex = true;
      nf.hexLower = f[i] == 'x';
      ++nf.hexDigits;
    } else if (c == '9' || c == '0') {
      // After an X, a 0 is one more hex digit and turns on zero padding, while a 9 is rejected.
      if (nf.hex) {
        if (c != '0') BadFormat();
        nf.hexZeroPad = true;
        ++nf.hexDigits;
      } else if (afterPoint) {
        nf.fracPattern += c;
      } else {
        nf.intPattern += c;
      }
    } else if (c == ',' || c == 'G') {
      // A separator needs an integer digit before it and cannot follow the decimal point.
      if (afterPoint || nf.intPattern.empty()) BadFormat();
      nf.intPattern += c;
    } else if (c == '.' || c == 'D') {
      if (afterPoint) BadFormat();
      afterPoint = true;
      nf.point = c;
    } else {
      BadFormat();
    }
  }
  if (nf.hex && (nf.point || !nf.fracPattern.empty())) BadFormat();
  return nf;
}

std::string Overflow(const NumberFormat& nf) { return std::string(static_cast<std::size_t>(nf.length + 1), '#'); }

std::string Hex(double v, const NumberFormat& nf) {
  const double r = std::round(v);
  // Negative values have no hex form here. The upper bound stays below 2^64 (about 1.8447e19), so
  // the cast to unsigned long long is defined.
  if (r < 0 || r > 1.8e19) return Overflow(nf);
  auto n = static_cast<unsigned long long>(r);
  std::string s;
  // Runs at least once so that 0 gives "0". Digits come out lowest first and are inserted at the
  // front: 255 gives F, then FF.
  do {
    const int d = static_cast<int>(n % 16);
    s.insert(s.begin(), static_cast<char>(d < 10 ? '0' + d : (nf.hexLower ? 'a' : 'A') + d - 10));
    n /= 16;
  } while (n);
  if (static_cast<int>(s.size()) > nf.hexDigits) return Overflow(nf);
  if (static_cast<int>(s.size()) < nf.hexDigits)
    s.insert(0, static_cast<std::size_t>(nf.hexDigits - static_cast<int>(s.size())), nf.hexZeroPad ? '0' : ' ');
  if (nf.fm) s.erase(0, s.find_first_not_of(' '));
  // Without FM a blank sign column leads, so 255 under "XXXX" is three blanks and "FF".
  return nf.fm ? s : " " + s;
}

// Expects a non-negative v, since the caller adds the sign. One digit goes before the point and
// the rest fill the fraction pattern: 1234 under "9.99EEEE" asks for three digits and gives
// "1.23E+03".
std::string Scientific(double v, const NumberFormat& nf, char decimal) {
  const int frac = static_cast<int>(nf.fracPattern.size());
  const FloatDigits fd = FloatDigits::Of(v, frac + 1);
  std::string s;
  s += fd.digits.substr(0, 1);
  if (frac > 0 || nf.point) {
    s += decimal;
    std::string rest = fd.digits.substr(1);
    // Pads with zeros when fewer digits came back than the pattern has places.
    rest.resize(static_cast<std::size_t>(frac), '0');
    s += rest;
  }
  const int e = v == 0 ? 0 : fd.exponent;
  std::string es = std::to_string(std::abs(e));
  if (es.size() < 2) es.insert(0, "0");
  s += std::string("E") + (e < 0 ? "-" : "+") + es;
  return s;
}

}  // namespace

std::string NumberText(std::int64_t v) { return std::to_string(v); }

std::string NumberText(double v, char decimal) {
  if (std::isnan(v)) return "Nan";
  if (std::isinf(v)) return v < 0 ? "-Inf" : "Inf";
  if (v == 0) return "0";
  // Whole values below 1e15 fit an int64 exactly, so they skip the digit conversion.
  if (std::fabs(v) < 1e15 && v == std::trunc(v)) return std::to_string(static_cast<std::int64_t>(v));
  const FloatDigits fd = FloatDigits::Of(v, 15);
  std::string d = fd.digits;
  while (d.size() > 1 && d.back() == '0') d.pop_back();
  // The exponent belongs to the first digit. With digits "12005", exponent 3 gives "1200.5"; "15"
  // with exponent 15 gets 14 zeros appended; "25" with exponent -2 gives ".025", without a leading
  // zero.
  const int e = fd.exponent;
  const int n = static_cast<int>(d.size());
  std::string s = fd.negative ? "-" : "";
  if (e >= 40 || e <= -40) {
    s += d.substr(0, 1);
    if (n > 1) s += decimal + d.substr(1);
    return s + "E" + (e < 0 ? "-" : "+") + std::to_string(std::abs(e));
  }
  if (e >= n - 1) {
    s += d + std::string(static_cast<std::size_t>(e - n + 1), '0');
  } else if (e >= 0) {
    s += d.substr(0, static_cast<std::size_t>(e + 1)) + decimal + d.substr(static_cast<std::size_t>(e + 1));
  } else {
    s += decimal + std::string(static_cast<std::size_t>(-e - 1), '0') + d;
  }
  return s;
}

std::string FormatNumber(double v, std::string_view format, std::string_view nls) {
  const NumberFormat nf = ParseFormat(format);
  const char decimal = nls.size() > 0 ? nls[0] : '.';
  const char group = nls.size() > 1 ? nls[1] : ',';
  // Must precede the finite check: TM still prints infinities and NaN as words, while the other
  // formats fill with #.
  if (nf.tm) return NumberText(v, decimal);
  if (!std::isfinite(v)) return Overflow(nf);
  if (nf.hex) return Hex(v, nf);

  const int fracDigits = static_cast<int>(nf.fracPattern.size());
  std::string body;
  bool negative = false;
  bool zero = false;
  if (nf.eeee) {
    negative = v < 0;
    zero = v == 0;
    body = Scientific(std::fabs(v), nf, nf.point == 'D' ? decimal : '.');
  } else {
    std::string intDigits, frac;
    FloatDigits::Of(v, 15).RoundToDecimals(fracDigits, intDigits, frac);
    // Zero is judged after rounding, so -0.004 under "990.00" shows 0.00 with no minus sign.
    zero = intDigits.empty() && frac.find_first_not_of('0') == std::string::npos;
    negative = v < 0 && !zero;
    int slots = 0;
    for (char c : nf.intPattern) slots += (c == '9' || c == '0');
    // Checked on the rounded digits: 999.6 under "999" becomes 1000 and overflows.
    if (static_cast<int>(intDigits.size()) > slots) return Overflow(nf);
    // A 0 in the pattern shows zeros from that slot on.
    int firstZeroSlot = slots;
    for (int k = 0, slot = 0; k < static_cast<int>(nf.intPattern.size()); ++k) {
      const char c = nf.intPattern[static_cast<std::size_t>(k)];
      if (c != '9' && c != '0') continue;
      if (c == '0' && firstZeroSlot == slots) firstZeroSlot = slot;
      ++slot;
    }
    // A zero integer part arrives as no digits. It is shown as 0 only when there are no decimals;
    // 0.5 under "9.99" stays ".50".
    if (intDigits.empty() && fracDigits == 0 && slots > 0) intDigits = "0";
    // Right to left over the integer pattern.
    std::string out;
    int di = static_cast<int>(intDigits.size()) - 1;
    int slot = slots - 1;
    // di walks the value's digits and slot the pattern's digit positions. Under "999,999", 1234
    // gives "  1,234", but 12 runs out of digits before the comma, so a blank takes its place and
    // the width holds.
    for (int k = static_cast<int>(nf.intPattern.size()) - 1; k >= 0; --k) {
      const char c = nf.intPattern[static_cast<std::size_t>(k)];
      if (c == '9' || c == '0') {
        if (di >= 0) out.insert(out.begin(), intDigits[static_cast<std::size_t>(di--)]);
        else if (slot >= firstZeroSlot) out.insert(out.begin(), '0');
        else out.insert(out.begin(), ' ');
        --slot;
      } else {
        // A group separator shows only between digits.
        const bool digitsLeft = di >= 0 || slot >= firstZeroSlot;
        out.insert(out.begin(), digitsLeft ? (c == 'G' ? group : ',') : ' ');
      }
    }
    std::string fracOut = frac;
    if (nf.fm) {
      // FM drops trailing zeros only under a 9: 1.5 is "1.5" under "fm990.99" but "1.50" under
      // "fm990.90".
      while (!fracOut.empty() && fracOut.back() == '0' &&
             nf.fracPattern[fracOut.size() - 1] == '9')
        fracOut.pop_back();
    }
    body = out;
    if (nf.point) body += (nf.point == 'D' ? decimal : '.') + fracOut;
  }
  // Leading blanks stay in front of the sign and the currency symbol.
  const std::size_t firstChar = body.find_first_not_of(' ');
  // Splitting off the blanks lets the sign touch the number: -5 under "999" is "  -5".
  std::string pad = body.substr(0, firstChar == std::string::npos ? body.size() : firstChar);
  std::string digits = firstChar == std::string::npos ? std::string() : body.substr(firstChar);
  if (nf.dollar) digits = "$" + digits;
  std::string lead, trail;
  if (nf.leadingS) lead = negative ? "-" : "+";
  else if (nf.trailingS) trail = negative ? "-" : "+";
  else if (nf.mi) trail = negative ? "-" : " ";
  else if (nf.pr) {
    lead = negative ? "<" : " ";
    trail = negative ? ">" : " ";
  } else {
    lead = negative ? "-" : " ";
  }
  std::string s = pad + lead + digits + trail;
  // Keeps the full width in blanks, or gives an empty string under FM.
  if (nf.blankZero && zero) s.assign(nf.fm ? 0 : s.size(), ' ');
  if (nf.fm) {
    const std::size_t b = s.find_first_not_of(' ');
    const std::size_t e = s.find_last_not_of(' ');
    s = b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
  }
  return s;
}

// Rewrites the text into the form std::from_chars reads, then converts it. With decimal ',', "
// +1,5e3 " becomes "1.5e3" and gives 1500.
bool ParseNumber(std::string_view text, double& out, char decimal) {
  std::size_t b = 0, e = text.size();
  while (b < e && IsBlank(text[b])) ++b;
  while (e > b && IsBlank(text[e - 1])) --e;
  if (b == e) return false;
  std::string s;
  s.reserve(e - b);
  std::size_t i = b;
  if (text[i] == '+' || text[i] == '-') {
    // A plus is dropped because from_chars does not accept one in front.
    if (text[i] == '-') s += '-';
    ++i;
  }
  bool digits = false, point = false;
  for (; i < e; ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      s += c;
      digits = true;
    } else if (c == decimal && !point) {
      s += '.';
      point = true;
    } else {
      // A second decimal character also lands here; the leftover text then fails the i != e test,
      // so "1.2.3" is refused.
      break;
    }
  }
  if (!digits) return false;
  if (i < e && (text[i] == 'e' || text[i] == 'E')) {
    s += 'e';
    ++i;
    if (i < e && (text[i] == '+' || text[i] == '-')) s += text[i++];
    bool expDigits = false;
    for (; i < e && text[i] >= '0' && text[i] <= '9'; ++i) {
      s += text[i];
      expDigits = true;
    }
    // An E must be followed by digits: "1e" and "1e+" are refused.
    if (!expDigits) return false;
  }
  if (i != e) return false;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  // Out-of-range values such as 1e999 return false as well.
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out);
}

bool ParseNumberWithFormat(std::string_view text, std::string_view format, double& out, std::string_view nls) {
  const NumberFormat nf = ParseFormat(format);
  const char decimal = nls.size() > 0 ? nls[0] : '.';
  const char group = nls.size() > 1 ? nls[1] : ',';
  if (nf.tm) return ParseNumber(text, out, decimal);
  std::string s(text);
  std::size_t b = 0, e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  s = s.substr(b, e - b);
  if (nf.hex) {
    if (s.empty()) return false;
    unsigned long long n = 0;
    // Takes digits in either case, without a 0x prefix or sign.
    const auto r = std::from_chars(s.data(), s.data() + s.size(), n, 16);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;
    out = static_cast<double>(n);
    return true;
  }
  bool negative = false;
  // "<12>" reads as -12. A leading sign needs no step here, because ParseNumber takes it.
  if (nf.pr && s.size() >= 2 && s.front() == '<' && s.back() == '>') {
    negative = true;
    s = s.substr(1, s.size() - 2);
  } else if ((nf.mi || nf.trailingS) && !s.empty() && (s.back() == '-' || s.back() == '+')) {
    negative = s.back() == '-';
    s.pop_back();
  }
  std::string clean;
  const bool groupG = nf.intPattern.find('G') != std::string::npos;
  const bool groupComma = nf.intPattern.find(',') != std::string::npos;
  const char point = nf.point == 'D' ? decimal : '.';
  for (char c : s) {
    if (c == '$' && nf.dollar) continue;
    // A literal comma is kept when it is also the decimal character. With nls ",." and "9G999D99",
    // "1.234,50" loses its dot and reads as 1234.5.
    if ((groupG && c == group) || (groupComma && c == ',' && point != ',')) continue;
    clean += c;
  }
  if (!ParseNumber(clean, out, point)) return false;
  if (negative) out = -out;
  return true;
}

}  // namespace korva::dbe::oracle
