// The SQL function library, text: case-sensitive LIKE, Unicode UPPER and
// LOWER, and SUBSTR, INSTR, LENGTH, TRIM, LPAD, REPLACE, ... counting in
// characters (UTF-8 code points), with Oracle's rule that an empty result
// is NULL.
#include <random>

#include "oracle/Errors.h"
#include "oracle/FunctionBodies.h"
#include "oracle/FunctionsCommon.h"
#include "rtl/SysUtils.h"

namespace korva::dbe::oracle::fn {

namespace {

using U32 = std::u32string;

// Decodes to code points so that an index is a character position. Numbers go through their text
// form first, so functions built on this accept them too.
U32 Chars(sqlite3_context* c, sqlite3_value* v) { return Utf8ToUtf32(Text(c, v)); }

// Returns through ResultText, which is what turns an empty result into NULL for the callers.
void ResultChars(sqlite3_context* c, const U32& s) { ResultText(c, Utf32ToUtf8(s)); }

bool AnyNull(int n, sqlite3_value** a) {
  for (int i = 0; i < n; ++i)
    if (IsNull(a[i])) return true;
  return false;
}

// LIKE with % and _ over code points, case-sensitive; `esc` quotes the next
// pattern character (0 when there is no escape).
bool Like(const U32& p, const U32& s, char32_t esc) {
  std::size_t pi = 0, si = 0;
  // starP is the pattern position just after the last % and starS the text position where the
  // characters it takes end. Only the last % needs remembering, since an earlier one could gain
  // nothing by taking more.
  std::size_t starP = U32::npos, starS = 0;
  while (si < s.size()) {
    if (pi < p.size()) {
      char32_t pc = p[pi];
      // Tested before the wildcards, so an escaped % or _ is compared as a plain character. When
      // it differs from the text, control falls through to the retry below.
      if (esc && pc == esc) {
        if (pi + 1 >= p.size()) Fail(ora::k01424);
        if (p[pi + 1] == s[si]) {
          pi += 2;
          ++si;
          continue;
        }
      } else if (pc == U'%') {
        starP = ++pi;
        starS = si;
        continue;
      } else if (pc == U'_' || pc == s[si]) {
        ++pi;
        ++si;
        continue;
      }
    }
    // Reached on a mismatch or when the pattern is used up before the text. With no % so far the
    // answer is final; otherwise the last % takes one more character and matching resumes after
    // it. For %ab on aab, the first try fails at the second a, and the retry from there succeeds.
    if (starP == U32::npos) return false;
    pi = starP;
    si = ++starS;
  }
  while (pi < p.size() && p[pi] == U'%') ++pi;
  // The loop ends with the text, so a pattern that stops at the escape character has to be caught
  // here too: a! with escape ! against the text a.
  if (esc && pi < p.size() && p[pi] == esc && pi + 1 >= p.size()) Fail(ora::k01424);
  return pi == p.size();
}

// The set is a collection of single characters, not a prefix: trimming xyxab on the left with xy
// leaves ab. The b < e tests keep the ends from crossing when everything is trimmed, which gives
// an empty text.
U32 TrimSet(const U32& s, const U32& set, bool left, bool right) {
  std::size_t b = 0, e = s.size();
  if (left)
    while (b < e && set.find(s[b]) != U32::npos) ++b;
  if (right)
    while (e > b && set.find(s[e - 1]) != U32::npos) --e;
  return s.substr(b, e - b);
}

void Pad(sqlite3_context* c, int n, sqlite3_value** a, bool left) {
  Guard(c, [&] {
    if (AnyNull(n, a)) return sqlite3_result_null(c);
    const U32 s = Chars(c, a[0]);
    const long long width = Int(c, a[1]);
    if (width < 1) return sqlite3_result_null(c);
    if (width > 32767) Fail(ora::k01428, {std::to_string(width)});
    const U32 pad = n == 3 ? Chars(c, a[2]) : U" ";
    const auto w = static_cast<std::size_t>(width);
    // A text that is too long keeps its first w characters on both sides of the pair:
    // LPAD('abcdef', 3) is abc.
    if (s.size() >= w) return ResultChars(c, s.substr(0, w));
    U32 fill;
    while (fill.size() < w - s.size()) fill += pad;
    // Whole copies of the pad are laid down and then cut to the gap: LPAD('7', 6, 'ab') fills 5
    // places with ababa and gives ababa7.
    fill.resize(w - s.size());
    ResultChars(c, left ? fill + s : s + fill);
  });
}

}  // namespace

// like(pattern, text[, escape]): SQLite calls it for "text LIKE pattern".
void LikeFn(sqlite3_context* c, int n, sqlite3_value** a) {
  Guard(c, [&] {
    if (AnyNull(n, a)) return sqlite3_result_null(c);
    char32_t esc = 0;
    if (n == 3) {
      const U32 e = Chars(c, a[2]);
      // The escape must be exactly one character, because Like compares single code points.
      if (e.size() != 1) Fail(ora::k01425);
      esc = e[0];
    }
    sqlite3_result_int(c, Like(Chars(c, a[0]), Chars(c, a[1]), esc) ? 1 : 0);
  });
}

void UpperFn(sqlite3_context* c, int, sqlite3_value** a) {
  Guard(c, [&] {
    if (IsNull(a[0])) return sqlite3_result_null(c);
    ResultText(c, AnsiUpperCase(Text(c, a[0])));
  });
}

void LowerFn(sqlite3_context* c, int, sqlite3_value** a) {
  Guard(c, [&] {
    if (IsNull(a[0])) return sqlite3_result_null(c);
    ResultText(c, AnsiLowerCase(Text(c, a[0])));
  });
}

void InitcapFn(sqlite3_context* c, int, sqlite3_value** a) {
  Guard(c, [&] {
    if (IsNull(a[0])) return sqlite3_result_null(c);
    U32 s = Chars(c, a[0]);
    bool start = true;
    for (char32_t& ch : s) {
      // A letter is a character whose upper and lower forms differ. Characters without case, other
      // than the digits 0 to 9, end a word.
      const bool letterOrDigit = UnicodeUpper(ch) != UnicodeLower(ch) || (ch >= U'0' && ch <= U'9');
      ch = start ? UnicodeUpper(ch) : UnicodeLower(ch);
      // A digit continues the word, while an apostrophe starts a new one: o'neil 2nd becomes
      // O'Neil 2nd.
      start = !letterOrDigit;
    }
    ResultChars(c, s);
  });
}

// SUBSTR(s, pos[, len]): pos 0 is 1, a negative pos counts from the end.
void SubstrFn(sqlite3_context* c, int n, sqlite3_value** a) {
  Guard(c, [&] {
    if (AnyNull(n, a)) return sqlite3_result_null(c);
    const U32 s = Chars(c, a[0]);
    long long pos = Int(c, a[1]);
    const long long size = static_cast<long long>(s.size());
    if (pos == 0) pos = 1;
    // -1 is the last character. For abcdef, -2 becomes 6 - 2 + 1 = 5 and yields ef; -7 becomes 0
    // and is rejected by the range test that follows.
    if (pos < 0) pos = size + pos + 1;
    if (pos < 1 || pos > size) return sqlite3_result_null(c);
    long long len = size - pos + 1;
    if (n == 3) {
      const long long want = Int(c, a[2]);
      if (want < 1) return sqlite3_result_null(c);
      // A length running past the end is cut to what is left.
      len = std::min(len, want);
    }
    ResultChars(c, s.substr(static_cast<std::size_t>(pos - 1), static_cast<std::size_t>(len)));
  });
}

// INSTR(s, sub[, pos[, occurrence]]): a negative pos searches backwards.
void InstrFn(sqlite3_context* c, int n, sqlite3_value** a) {
  Guard(c, [&] {
    if (AnyNull(n, a)) return sqlite3_result_null(c);
    const U32 s = Chars(c, a[0]), sub = Chars(c, a[1]);
    const long long pos = n >= 3 ? Int(c, a[2]) : 1;
    const long long occ = n >= 4 ? Int(c, a[3]) : 1;
    if (pos == 0) return sqlite3_result_int(c, 0);
    if (occ < 1) Fail(ora::k01428, {std::to_string(occ)});
    const long long size = static_cast<long long>(s.size());
    long long found = 0;
    if (pos > 0) {
      // The start moves by one character each time, so overlapping matches count: the second aa in
      // aaaa is at position 2.
      for (long long i = pos - 1; i + static_cast<long long>(sub.size()) <= size; ++i) {
        if (s.compare(static_cast<std::size_t>(i), sub.size(), sub) == 0 && ++found == occ)
          return sqlite3_result_int64(c, i + 1);
      }
    } else {
      // The backward search starts at the character pos counts to from the end, but the result is
      // still a position from the start: INSTR('abcabc', 'a', -1) is 4.
      for (long long i = size + pos; i >= 0; --i) {
        // Near the end there may be no room for sub, so such starts are passed over and the search
        // goes on to the left.
        if (i + static_cast<long long>(sub.size()) <= size &&
            s.compare(static_cast<std::size_t>(i), sub.size(), sub) == 0 && ++found == occ)
          return sqlite3_result_int64(c, i + 1);
      }
    }
    sqlite3_result_int(c, 0);
  });
}

void LengthFn(sqlite3_context* c, int, sqlite3_value** a) {
  Guard(c, [&] {
    if (IsNull(a[0])) return sqlite3_result_null(c);
    sqlite3_result_int64(c, static_cast<sqlite3_int64>(Utf8Length(Text(c, a[0]))));
  });
}

// ora_trim(s, 'BOTH'|'LEADING'|'TRAILING'[, char]).
void TrimFn(sqlite3_context* c, int n, sqlite3_value** a) {
  Guard(c, [&] {
    if (AnyNull(n, a)) return sqlite3_result_null(c);
    const std::string mode = Text(c, a[1]);
    U32 set = U" ";
    if (n == 3) {
      set = Chars(c, a[2]);
      if (set.size() != 1) Fail(ora::k30001);
    }
    // Each side is trimmed unless the mode names the other one, so BOTH trims the two.
    ResultChars(c, TrimSet(Chars(c, a[0]), set, mode != "TRAILING", mode != "LEADING"));
  });
}

void LtrimFn(sqlite3_context* c, int n, sqlite3_value** a) {
  Guard(c, [&] {
    if (AnyNull(n, a)) return sqlite3_result_null(c);
    ResultChars(c, TrimSet(Chars(c, a[0]), n == 2 ? Chars(c, a[1]) : U" ", true, false));
  });
}

void RtrimFn(sqlite3_context* c, int n, sqlite3_value** a) {
  Guard(c, [&] {
    if (AnyNull(n, a)) return sqlite3_result_null(c);
    ResultChars(c, TrimSet(Chars(c, a[0]), n == 2 ? Chars(c, a[1]) : U" ", false, true));
  });
}

void LpadFn(sqlite3_context* c, int n, sqlite3_value** a) { Pad(c, n, a, true); }
void RpadFn(sqlite3_context* c, int n, sqlite3_value** a) { Pad(c, n, a, false); }

// REPLACE(s, search[, replacement]): a NULL search leaves s as it is.
void ReplaceFn(sqlite3_context* c, int n, sqlite3_value** a) {
  Guard(c, [&] {
    if (IsNull(a[0])) return sqlite3_result_null(c);
    const std::string s = Text(c, a[0]);
    if (IsNull(a[1])) return ResultText(c, s);
    // A NULL replacement reads as empty text, so the matches are removed.
    const std::string with = n == 3 ? Text(c, a[2]) : std::string();
    // Works on UTF-8 bytes without decoding: in valid UTF-8 a character's bytes cannot match from
    // the middle of another character.
    ResultText(c, StringReplaceAll(s, Text(c, a[1]), with));
  });
}

void TranslateFn(sqlite3_context* c, int n, sqlite3_value** a) {
  Guard(c, [&] {
    if (AnyNull(n, a)) return sqlite3_result_null(c);
    const U32 s = Chars(c, a[0]), from = Chars(c, a[1]), to = Chars(c, a[2]);
    U32 out;
    for (char32_t ch : s) {
      // The first position counts when a character is repeated in from. A character whose position
      // lies beyond the end of to is dropped: TRANSLATE('a-b', 'ab-', 'xy') gives xy.
      const std::size_t k = from.find(ch);
      if (k == U32::npos) out += ch;
      else if (k < to.size()) out += to[k];
    }
    ResultChars(c, out);
  });
}

void AsciiFn(sqlite3_context* c, int, sqlite3_value** a) {
  Guard(c, [&] {
    if (IsNull(a[0])) return sqlite3_result_null(c);
    const U32 s = Chars(c, a[0]);
    if (s.empty()) return sqlite3_result_null(c);
    // The code point, not the first UTF-8 byte, so é gives 233.
    sqlite3_result_int64(c, static_cast<sqlite3_int64>(s[0]));
  });
}

void ChrFn(sqlite3_context* c, int, sqlite3_value** a) {
  Guard(c, [&] {
    if (IsNull(a[0])) return sqlite3_result_null(c);
    const long long code = Int(c, a[0]);
    // Surrogates are refused along with values outside Unicode, as they are not characters and
    // have no valid UTF-8 form.
    if (code < 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) Fail(ora::k01428, {std::to_string(code)});
    // The length 1 takes in the literal's own terminating byte, so the result is one NUL character
    // and not an empty text.
    if (code == 0) return sqlite3_result_text(c, "", 1, SQLITE_TRANSIENT);
    ResultChars(c, U32(1, static_cast<char32_t>(code)));
  });
}

// ora_fit_text(value, n, '"S"."T"."C"'): a text stored in a column of n characters.
void FitTextFn(sqlite3_context* c, int, sqlite3_value** a) {
  Guard(c, [&] {
    if (IsNull(a[0])) return sqlite3_result_null(c);
    const long long max = Int(c, a[1]);
    const std::string v = Text(c, a[0]);
    // The limit counts characters, not bytes. A longer value fails the statement and is never cut
    // to fit.
    const auto actual = static_cast<long long>(Utf8Length(v));
    if (actual > max) Fail(ora::k12899, {Text(c, a[2]), std::to_string(actual), std::to_string(max)});
    ResultText(c, v);
  });
}

void SysGuidFn(sqlite3_context* c, int, sqlite3_value**) {
  // One generator for each thread, seeded on first use, so calls need no lock.
  static thread_local std::mt19937_64 rng{std::random_device{}()};
  static const char* hex = "0123456789ABCDEF";
  std::string s;
  for (int i = 0; i < 2; ++i) {
    // Two 64-bit draws give 16 hexadecimal digits each, 32 in all, written from the lowest four
    // bits up.
    std::uint64_t v = rng();
    for (int k = 0; k < 16; ++k, v >>= 4) s += hex[v & 15];
  }
  ResultText(c, s);
}

}  // namespace korva::dbe::oracle::fn
