// Text and number conversions, file-name helpers and UTF-8 case mapping.
#include "rtl/SysUtils.h"

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cwctype>
#include <locale.h>

#include "rtl/Exceptions.h"
#include "rtl/FloatDigits.h"

namespace korva {

// ---------------------------------------------------------------- numbers

std::string FloatToStr(double value, const TFormatSettings& fs) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
  // Negative zero also compares equal to 0, so it prints without a sign.
  if (value == 0) return "0";
  const FloatDigits fd = FloatDigits::Of(value, 15);
  std::string digits = fd.digits;
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  std::string out = fd.negative ? "-" : "";
  const int exp = fd.exponent;  // value = 0.d1d2... * 10^(exp+1); exp is the scientific exponent
  // Exponents from -5 to 14 are written out in full and others in scientific form: 0.00001 stays
  // fixed, while 0.000001 becomes 1E-6.
  if (exp < -5 || exp >= 15) {
    out += digits[0];
    if (digits.size() > 1) {
      out += fs.DecimalSeparator;
      out += digits.substr(1);
    }
    out += 'E';
    out += std::to_string(exp);
    return out;
  }
  if (exp < 0) {
    out += '0';
    out += fs.DecimalSeparator;
    // The zeros between the separator and the first digit: 0.05 has digits "5" and exponent -2, so
    // -(-2) - 1 = 1 zero is added.
    out.append(static_cast<std::size_t>(-exp - 1), '0');
    out += digits;
    return out;
  }
  // Digits before the separator: 1234.5 has exponent 3, so 4. For 1200 the trimmed digits are just
  // "12", and two zeros have to be put back.
  const std::size_t intLen = static_cast<std::size_t>(exp) + 1;
  if (digits.size() <= intLen) {
    out += digits;
    out.append(intLen - digits.size(), '0');
  } else {
    out += digits.substr(0, intLen);
    out += fs.DecimalSeparator;
    out += digits.substr(intLen);
  }
  return out;
}

// Checks the syntax by hand and copies the number into c with '.' as its point, because strtod
// knows nothing of fs. Blanks around the number are allowed, anything else left over fails, and
// out is written only on success.
bool TryStrToFloat(const std::string& text, double& out, const TFormatSettings& fs) {
  const std::string t = Trim(text);
  if (t.empty()) return false;
  std::string c;
  std::size_t i = 0;
  if (t[i] == '+' || t[i] == '-') c += t[i++];
  bool digits = false, point = false;
  for (; i < t.size(); ++i) {
    const char ch = t[i];
    if (std::isdigit(static_cast<unsigned char>(ch))) {
      c += ch;
      digits = true;
    } else if (ch == fs.DecimalSeparator && !point) {
      c += '.';
      point = true;
    } else {
      break;
    }
  }
  // A sign or separator alone is no number, but "5." and ".5" both pass when '.' is the separator.
  if (!digits) return false;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    c += 'e';
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) c += t[i++];
    bool expDigits = false;
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) {
      c += t[i++];
      expDigits = true;
    }
    if (!expDigits) return false;
  }
  if (i != t.size()) return false;
  errno = 0;
  char* end = nullptr;
  const double v = std::strtod(c.c_str(), &end);
  // strtod must use up the whole copy; under a C locale with another decimal point it would stop
  // early and the call fails. Values too large for a double, such as 1E999, come back infinite and
  // are refused.
  if (end != c.c_str() + c.size() || std::isinf(v)) return false;
  out = v;
  return true;
}

double StrToFloat(const std::string& text, const TFormatSettings& fs) {
  double v;
  if (!TryStrToFloat(text, v, fs))
    throw EConvertError("'" + text + "' is not a valid floating point value");
  return v;
}

// Reads decimal, or hexadecimal after '$' or "0x", with the sign before the prefix. Leading spaces
// are skipped, but a trailing one makes the call fail.
bool TryStrToInt64(const std::string& text, std::int64_t& out) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool neg = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) neg = text[i++] == '-';
  int base = 10;
  if (i < text.size() && text[i] == '$') {
    base = 16;
    ++i;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  // Rejects text that ends after the sign or prefix, such as "-" or "$".
  if (i >= text.size()) return false;
  unsigned long long v = 0;
  for (; i < text.size(); ++i) {
    const char ch = text[i];
    int d;
    if (ch >= '0' && ch <= '9') d = ch - '0';
    else if (base == 16 && ch >= 'a' && ch <= 'f') d = ch - 'a' + 10;
    else if (base == 16 && ch >= 'A' && ch <= 'F') d = ch - 'A' + 10;
    else return false;
    // Tests for overflow before multiplying, since unsigned arithmetic would wrap silently: v *
    // base + d fits exactly when v is at most (ULLONG_MAX - d) / base.
    if (v > (ULLONG_MAX - static_cast<unsigned>(d)) / static_cast<unsigned>(base)) return false;
    v = v * static_cast<unsigned>(base) + static_cast<unsigned>(d);
  }
  if (base == 10) {
    if (!neg && v > static_cast<unsigned long long>(INT64_MAX)) return false;
    // The negative range reaches one further than the positive, so a magnitude of 2^63 is allowed
    // here. Negating while still unsigned avoids the signed overflow that -INT64_MIN would cause.
    if (neg && v > static_cast<unsigned long long>(INT64_MAX) + 1ULL) return false;
    out = neg ? static_cast<std::int64_t>(0 - v) : static_cast<std::int64_t>(v);
  } else {
    // Hexadecimal digits are taken as a 64-bit pattern, so $FFFFFFFFFFFFFFFF gives -1 instead of
    // failing as too large.
    out = static_cast<std::int64_t>(v);
    if (neg) out = -out;
  }
  return true;
}

bool TryStrToInt(const std::string& text, int& out) {
  std::int64_t v;
  // The range test comes after the parse has succeeded, as v is unset otherwise.
  if (!TryStrToInt64(text, v) || v < INT_MIN || v > INT_MAX) return false;
  out = static_cast<int>(v);
  return true;
}

int StrToInt(const std::string& text) {
  int v;
  if (!TryStrToInt(text, v)) throw EConvertError("'" + text + "' is not a valid integer value");
  return v;
}

int StrToIntDef(const std::string& text, int def) {
  int v;
  return TryStrToInt(text, v) ? v : def;
}

std::string IntToStr(std::int64_t value) { return std::to_string(value); }

// ---------------------------------------------------------------- text

namespace {
// Control characters, NUL included, count as blank. The unsigned cast matters where char is
// signed: bytes of UTF-8 letters would be negative there and get trimmed away.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }
}  // namespace

std::string Trim(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  return std::string(s.substr(b, e - b));
}

std::string TrimLeft(std::string_view s) {
  std::size_t b = 0;
  while (b < s.size() && IsBlank(s[b])) ++b;
  return std::string(s.substr(b));
}

std::string TrimRight(std::string_view s) {
  std::size_t e = s.size();
  while (e > 0 && IsBlank(s[e - 1])) --e;
  return std::string(s.substr(0, e));
}

// Changes ASCII letters only. The bytes of multi-byte UTF-8 characters are all 0x80 or above, so
// they pass through intact; AnsiUpperCase handles those letters.
std::string UpperCase(std::string_view s) {
  std::string r(s);
  for (char& c : r) if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return r;
}

std::string LowerCase(std::string_view s) {
  std::string r(s);
  for (char& c : r) if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return r;
}

namespace {
locale_t Utf8Locale() {
  // Created once, on first use, and kept for the life of the process. It is null when the system
  // has neither name, which sends callers to the fallback tables. The process-wide locale is left
  // alone.
  static locale_t loc = [] {
    locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    if (!l) l = newlocale(LC_CTYPE_MASK, "C.utf8", static_cast<locale_t>(nullptr));
    return l;
  }();
  return loc;
}

// Latin-1 and Latin Extended-A, for systems without a UTF-8 C locale.
char32_t FallbackUpper(char32_t c) {
  if (c >= U'a' && c <= U'z') return c - 32;
  // 0xF7 is the division sign, which sits among the letters but has no case; FallbackLower leaves
  // out the multiplication sign 0xD7 for the same reason.
  if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 32;
  // The capital of this letter lies outside Latin-1, so the fixed distance of 32 does not apply.
  if (c == 0xFF) return 0x178;
  if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x131 && c != 0x138 && c != 0x149) {
    // Capitals and small letters alternate here, but in these two stretches the capital has the
    // odd code: 0x13A goes to 0x139, whereas elsewhere 0x101 goes to 0x100.
    const bool oddUpperBlock = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    if (oddUpperBlock) return (c % 2 == 0) ? c - 1 : c;
    return (c % 2 == 1) ? c - 1 : c;
  }
  return c;
}
char32_t FallbackLower(char32_t c) {
  if (c >= U'A' && c <= U'Z') return c + 32;
  if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 32;
  if (c == 0x178) return 0xFF;
  if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x131 && c != 0x138 && c != 0x149) {
    const bool oddUpperBlock = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    if (oddUpperBlock) return (c % 2 == 1) ? c + 1 : c;
    return (c % 2 == 0) ? c + 1 : c;
  }
  return c;
}
}  // namespace

char32_t UnicodeUpper(char32_t c) {
  // ASCII is settled without the locale, so it gives the same result on every system.
  if (c < 0x80) return (c >= U'a' && c <= U'z') ? c - 32 : c;
  if (locale_t l = Utf8Locale()) return static_cast<char32_t>(towupper_l(static_cast<wint_t>(c), l));
  return FallbackUpper(c);
}

char32_t UnicodeLower(char32_t c) {
  if (c < 0x80) return (c >= U'A' && c <= U'Z') ? c + 32 : c;
  if (locale_t l = Utf8Locale()) return static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), l));
  return FallbackLower(c);
}

std::u32string Utf8ToUtf32(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    char32_t cp;
    std::size_t len;
    if (c < 0x80) { cp = c; len = 1; }
    else if ((c >> 5) == 6) { cp = c & 0x1F; len = 2; }
    else if ((c >> 4) == 14) { cp = c & 0x0F; len = 3; }
    else if ((c >> 3) == 30) { cp = c & 0x07; len = 4; }
    else { out += 0xFFFD; ++i; continue; }
    // A sequence cut off by the end of the text yields one U+FFFD and ends the decoding.
    if (i + len > s.size()) { out += 0xFFFD; break; }
    bool ok = true;
    for (std::size_t k = 1; k < len; ++k) {
      const unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc >> 6) != 2) { ok = false; break; }
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Steps on by one byte only, so a valid character that follows a broken start byte is still
    // decoded.
    if (!ok) { out += 0xFFFD; ++i; continue; }
    out += cp;
    i += len;
  }
  return out;
}

std::string Utf32ToUtf8(std::u32string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char32_t cp : s) {
    // The size of the code point picks one to four bytes, the reverse of Utf8ToUtf32: 0xE9 takes
    // the second branch and becomes C3 A9.
    if (cp < 0x80) out += static_cast<char>(cp);
    else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

// Strict UTF-8: shortest forms only, no surrogates, nothing past U+10FFFF,
// as the text libraries that draw, print and copy the text demand.
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

bool Continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Length of the valid sequence at the start of `s`, 0 when it is not one.
std::size_t SequenceLength(std::string_view s) {
  const auto at = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  // Reads the first byte unchecked, so s must not be empty; the loop in DisplayableText ensures
  // that.
  const unsigned char c = at(0);
  // A NUL is reported as invalid, so DisplayableText shows it as a replacement character.
  if (c == 0) return 0;
  if (c < 0x80) return 1;
  std::size_t len;
  unsigned char low = 0x80, high = 0xBF;  // range of the second byte
  // C0 and C1 are left out because they could only begin overlong forms of ASCII.
  if (c >= 0xC2 && c <= 0xDF) len = 2;
  else if (c >= 0xE0 && c <= 0xEF) {
    len = 3;
    if (c == 0xE0) low = 0xA0;   // no overlong forms
    if (c == 0xED) high = 0x9F;  // no surrogates
  } else if (c >= 0xF0 && c <= 0xF4) {
    len = 4;
    if (c == 0xF0) low = 0x90;
    if (c == 0xF4) high = 0x8F;  // nothing past U+10FFFF
  } else {
    return 0;
  }
  // The length test must come first, as at(1) would otherwise read past the end. The range also
  // proves the second byte a continuation, so the loop starts at the third.
  if (s.size() < len || at(1) < low || at(1) > high) return 0;
  for (std::size_t i = 2; i < len; ++i)
    if (!Continuation(at(i))) return 0;
  return len;
}

}  // namespace

// Each byte that starts no valid sequence is replaced singly, so a three-byte character cut after
// two bytes shows as two replacement characters.
std::string DisplayableText(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  while (!bytes.empty()) {
    const std::size_t len = SequenceLength(bytes);
    if (len == 0) {
      out += kReplacement;
      bytes.remove_prefix(1);
    } else {
      out.append(bytes.substr(0, len));
      bytes.remove_prefix(len);
    }
  }
  return out;
}

std::size_t Utf8Length(std::string_view s) {
  std::size_t n = 0;
  // Counts the bytes that are not continuations, which for valid UTF-8 is the number of code
  // points.
  for (char c : s) if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

// Pure ASCII takes the short path. Other text goes through UTF-32, so its length in bytes can
// change and malformed bytes come back as U+FFFD.
std::string AnsiUpperCase(std::string_view s) {
  bool ascii = true;
  for (char c : s) if (static_cast<unsigned char>(c) >= 0x80) { ascii = false; break; }
  if (ascii) return UpperCase(s);
  std::u32string u = Utf8ToUtf32(s);
  for (char32_t& c : u) c = UnicodeUpper(c);
  return Utf32ToUtf8(u);
}

std::string AnsiLowerCase(std::string_view s) {
  bool ascii = true;
  for (char c : s) if (static_cast<unsigned char>(c) >= 0x80) { ascii = false; break; }
  if (ascii) return LowerCase(s);
  std::u32string u = Utf8ToUtf32(s);
  for (char32_t& c : u) c = UnicodeLower(c);
  return Utf32ToUtf8(u);
}

// Folds ASCII letters only and compares bytes as unsigned, so UTF-8 letters sort after ASCII. When
// one text begins the other, the shorter comes first.
int CompareText(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
    if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y) ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool SameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && CompareText(a, b) == 0;
}

bool AnsiSameText(std::string_view a, std::string_view b) {
  // No length test as in SameText, because upper and lower case of a letter may take different
  // numbers of bytes.
  return AnsiUpperCase(a) == AnsiUpperCase(b);
}

std::string StringReplaceAll(std::string_view s, std::string_view from, std::string_view to,
                             bool ignoreCase) {
  // An empty pattern would match at each position without moving forward, and the loop would never
  // end.
  if (from.empty()) return std::string(s);
  const std::string hay = ignoreCase ? AnsiUpperCase(s) : std::string(s);
  const std::string needle = ignoreCase ? AnsiUpperCase(from) : std::string(from);
  // Matches are found in the folded copy but cut out of s, so offsets from a copy of another
  // length would not fit.
  if (ignoreCase && hay.size() != s.size()) {
    // Case mapping changed byte lengths; fall back to a case-sensitive pass.
    return StringReplaceAll(s, from, to, false);
  }
  std::string out;
  std::size_t i = 0;
  while (true) {
    const std::size_t p = hay.find(needle, i);
    if (p == std::string::npos) break;
    out.append(s.substr(i, p - i));
    out.append(to);
    // Continues behind the match in the source, so inserted text is never searched, even when it
    // contains the pattern.
    i = p + needle.size();
  }
  out.append(s.substr(i));
  return out;
}

std::size_t Pos(std::string_view sub, std::string_view s) {
  const std::size_t p = s.find(sub);
  // Positions count from 1, which leaves 0 for "not found": "b" in "abc" gives 2.
  return p == std::string_view::npos ? 0 : p + 1;
}

std::string QuotedStr(std::string_view s) {
  std::string out = "'";
  for (char c : s) {
    out += c;
    // Doubles embedded quotes: O'Neil becomes 'O''Neil'.
    if (c == '\'') out += '\'';
  }
  out += '\'';
  return out;
}

std::string IncludeTrailingPathDelimiter(std::string_view path) {
  std::string p(path);
  if (p.empty() || p.back() != '/') p += '/';
  return p;
}

std::string ExtractFilePath(std::string_view path) {
  const std::size_t p = path.find_last_of('/');
  // The slash stays with the path, so path and ExtractFileName joined give the input back.
  return p == std::string_view::npos ? std::string() : std::string(path.substr(0, p + 1));
}

std::string ExtractFileName(std::string_view path) {
  const std::size_t p = path.find_last_of('/');
  return std::string(p == std::string_view::npos ? path : path.substr(p + 1));
}

std::string ExtractFileExt(std::string_view path) {
  // Takes the name first, so a dot in a directory is not mistaken for an extension: "a.b/c" gives
  // none, "x.tar.gz" gives ".gz".
  const std::string name = ExtractFileName(path);
  const std::size_t p = name.find_last_of('.');
  return p == std::string::npos ? std::string() : name.substr(p);
}

bool FileExists(const std::string& path) {
  struct stat st{};
  // stat follows symbolic links; directories and paths that cannot be examined count as absent.
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace korva
