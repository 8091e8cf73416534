// Lexer of the Oracle dialect (see Lexer.h).
#include "oracle/Lexer.h"

#include "rtl/SysUtils.h"
#include "oracle/Errors.h"

namespace korva::dbe::oracle {

namespace {

// Reads a statement's text into a vector of tokens. Tokenize first refuses text holding a NUL
// byte, then a Scanner makes one forward pass, skipping blanks and comments and reading a single
// token in turn until it appends the End token. Its readers share the cursor i_ with the line data
// and move them through Advance, so positions stay right across newlines. Scanner errors carry the
// position where the offending token or comment began. FoldWord stands apart: words leave here as
// written and are folded on request.
bool IsWordStart(unsigned char c) {
  // Bytes from 0x80 up count as letters, so a UTF-8 accented letter, made wholly of such bytes,
  // stays inside its word.
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0x80;
}
bool IsWordChar(unsigned char c) {
  return IsWordStart(c) || (c >= '0' && c <= '9') || c == '_' || c == '$' || c == '#';
}
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

class Scanner {
public:
  explicit Scanner(std::string_view s) : s_(s) {}

  std::vector<Token> Run() {
    std::vector<Token> out;
    for (;;) {
      SkipBlanksAndComments();
      Token t;
      t.pos = Pos();
      if (i_ >= s_.size()) {
        t.kind = Tok::End;
        t.end = static_cast<int>(i_);
        out.push_back(std::move(t));
        return out;
      }
      Next(t);
      t.end = static_cast<int>(i_);
      out.push_back(std::move(t));
    }
  }

private:
  SrcPos Pos() const {
    // The column is 1-based and counts bytes from the line start, so an accented letter in UTF-8
    // takes two.
    return SrcPos{static_cast<int>(i_), line_, static_cast<int>(i_ - lineStart_) + 1};
  }
  // Reading past the end gives '\0', which lets callers look one or two characters ahead without a
  // bounds check. Tokenize has refused real NULs, so the value is unambiguous.
  char At(std::size_t k) const { return k < s_.size() ? s_[k] : '\0'; }
  void Advance(std::size_t n = 1) {
    for (std::size_t k = 0; k < n && i_ < s_.size(); ++k, ++i_) {
      if (s_[i_] == '\n') {
        ++line_;
        lineStart_ = i_ + 1;
      }
    }
  }

  void SkipBlanksAndComments() {
    for (;;) {
      while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\r' ||
                                s_[i_] == '\n' || s_[i_] == '\f' || s_[i_] == '\v'))
        Advance();
      if (At(i_) == '-' && At(i_ + 1) == '-') {
        while (i_ < s_.size() && s_[i_] != '\n') Advance();
        // The newline is left for the blank loop of the next round, which also picks up a further
        // comment.
        continue;
      }
      if (At(i_) == '/' && At(i_ + 1) == '*') {
        const SrcPos start = Pos();
        const std::size_t close = s_.find("*/", i_ + 2);
        if (close == std::string_view::npos) Fail(ora::k01742, start);
        Advance(close + 2 - i_);
        continue;
      }
      return;
    }
  }

  void Next(Token& t) {
    const unsigned char c = static_cast<unsigned char>(s_[i_]);
    // National and alternative-quoting string literals: N'..', q'[..]', nq'{..}'.
    if ((c == 'n' || c == 'N') && At(i_ + 1) == '\'') {
      // Skips the N alone; String expects the cursor on the quote. t.pos still points at the N.
      Advance();
      return String(t);
    }
    // The literal prefixes must be tested before IsWordStart, or q'[a]' would be read as the word
    // q followed by a string.
    if ((c == 'q' || c == 'Q') && At(i_ + 1) == '\'') return AltQuoted(t, 1);
    if ((c == 'n' || c == 'N') && (At(i_ + 1) == 'q' || At(i_ + 1) == 'Q') && At(i_ + 2) == '\'')
      return AltQuoted(t, 2);
    if (IsWordStart(c)) {
      const std::size_t b = i_;
      while (i_ < s_.size() && IsWordChar(static_cast<unsigned char>(s_[i_]))) Advance();
      t.kind = Tok::Word;
      t.text = std::string(s_.substr(b, i_ - b));
      return;
    }
    // A dot begins a number if a digit follows: .5 is one Number, while the dot in a.b goes on to
    // the switch as Dot.
    if (IsDigit(static_cast<char>(c)) || (c == '.' && IsDigit(At(i_ + 1)))) return Number(t);
    switch (c) {
      case '\'': return String(t);
      case '"': return QuotedId(t);
      case ':': {
        if (At(i_ + 1) == '=') return Punct(t, Tok::Assign, 2);
        Advance();
        const std::size_t b = i_;
        if (At(i_) == '"') {
          // A scratch token, because QuotedId sets the kind itself; just its text is wanted here.
          Token q;
          QuotedId(q);
          t.kind = Tok::Bind;
          t.text = "\"" + q.text;  // marks a quoted bind name
          return;
        }
        while (i_ < s_.size() && (IsWordChar(static_cast<unsigned char>(s_[i_])))) Advance();
        // A colon needs at least one word character after it. Digits qualify, so :1 is a Bind with
        // text "1".
        if (i_ == b) Fail(ora::k01745, t.pos);
        t.kind = Tok::Bind;
        t.text = std::string(s_.substr(b, i_ - b));
        return;
      }
      case '(': return Punct(t, Tok::LParen, 1);
      case ')': return Punct(t, Tok::RParen, 1);
      case ',': return Punct(t, Tok::Comma, 1);
      case '.': return Punct(t, Tok::Dot, 1);
      case ';': return Punct(t, Tok::Semicolon, 1);
      case '+': return Punct(t, Tok::Plus, 1);
      case '-': return Punct(t, Tok::Minus, 1);
      case '*': return Punct(t, Tok::Star, 1);
      case '/': return Punct(t, Tok::Slash, 1);
      case '|':
        if (At(i_ + 1) == '|') return Punct(t, Tok::Concat, 2);
        break;
      case '=':
        if (At(i_ + 1) == '>') return Punct(t, Tok::Arrow, 2);
        return Punct(t, Tok::Eq, 1);
      case '<':
        if (At(i_ + 1) == '>') return Punct(t, Tok::Ne, 2);
        if (At(i_ + 1) == '=') return Punct(t, Tok::Le, 2);
        return Punct(t, Tok::Lt, 1);
      case '>':
        if (At(i_ + 1) == '=') return Punct(t, Tok::Ge, 2);
        return Punct(t, Tok::Gt, 1);
      case '!':
      case '^':
        if (At(i_ + 1) == '=') return Punct(t, Tok::Ne, 2);
        break;
      default: break;
    }
    // Reached by a character that starts no token, and by a lone |, ! or ^ whose second half is
    // missing.
    Fail(ora::k00911, t.pos);
  }

  void Punct(Token& t, Tok k, std::size_t n) {
    t.kind = k;
    t.text = std::string(s_.substr(i_, n));
    Advance(n);
  }

  void Number(Token& t) {
    const std::size_t b = i_;
    while (IsDigit(At(i_))) Advance();
    // Two dots are left alone so that a range such as 1..10 gives Number, Dot, Dot, Number. A
    // single trailing dot is taken: "1." stays "1.".
    if (At(i_) == '.' && At(i_ + 1) != '.') {
      Advance();
      while (IsDigit(At(i_))) Advance();
    }
    // The e belongs to the number if digits follow, with or without a sign: 1e3 and 1e-3 are whole
    // numbers, but 1em gives the number 1 and the word em.
    if ((At(i_) == 'e' || At(i_) == 'E') &&
        (IsDigit(At(i_ + 1)) || ((At(i_ + 1) == '+' || At(i_ + 1) == '-') && IsDigit(At(i_ + 2))))) {
      Advance(2);
      while (IsDigit(At(i_))) Advance();
    }
    t.kind = Tok::Number;
    // Taken before the suffix is skipped: 1.5f yields the text "1.5", while the token's end lies
    // past the f.
    t.text = std::string(s_.substr(b, i_ - b));
    // Binary float/double suffixes carry no meaning here.
    if ((At(i_) == 'f' || At(i_) == 'F' || At(i_) == 'd' || At(i_) == 'D') &&
        !IsWordChar(static_cast<unsigned char>(At(i_ + 1))))
      Advance();
  }

  void String(Token& t) {
    const SrcPos start = t.pos;
    Advance();  // opening quote
    std::string v;
    for (;;) {
      if (i_ >= s_.size()) Fail(ora::k01756, start);
      if (s_[i_] == '\'') {
        // A doubled quote stands for one quote and does not end the literal: 'it''s' gives it's.
        if (At(i_ + 1) == '\'') {
          v += '\'';
          Advance(2);
          continue;
        }
        Advance();
        break;
      }
      v += s_[i_];
      Advance();
    }
    t.kind = Tok::String;
    t.text = std::move(v);
  }

  void AltQuoted(Token& t, std::size_t prefix) {
    const SrcPos start = t.pos;
    // prefix is the number of letters before the quote: 1 for q, 2 for nq.
    Advance(prefix + 1);  // q and the quote
    if (i_ >= s_.size()) Fail(ora::k01756, start);
    char open = s_[i_];
    // An opening bracket closes with its partner, another character with itself: q'!a!' gives a.
    char close = open == '[' ? ']' : open == '{' ? '}' : open == '(' ? ')' : open == '<' ? '>' : open;
    if (open == ' ' || open == '\t' || open == '\n' || open == '\r') Fail(ora::k00911, start);
    Advance();
    const std::size_t b = i_;
    for (;;) {
      // Closing takes two characters, the delimiter and a quote, so fewer than two left means the
      // literal is unterminated.
      if (i_ + 1 >= s_.size()) Fail(ora::k01756, start);
      // A quote by itself is plain content: q'[it's]' gives it's.
      if (s_[i_] == close && s_[i_ + 1] == '\'') break;
      Advance();
    }
    t.kind = Tok::String;
    t.text = std::string(s_.substr(b, i_ - b));
    Advance(2);
  }

  void QuotedId(Token& t) {
    // Taken from the cursor and not from t.pos, which is unset in the scratch token passed for a
    // quoted bind name.
    const SrcPos start = Pos();
    Advance();
    std::string v;
    for (;;) {
      if (i_ >= s_.size()) Fail(ora::k01740, start);
      if (s_[i_] == '"') {
        Advance();
        break;
      }
      v += s_[i_];
      Advance();
    }
    if (v.empty()) Fail(ora::k01741, start);
    t.kind = Tok::QuotedId;
    t.text = std::move(v);
  }

  // A view, not a copy: the text must outlive the scanner. The tokens own their strings.
  std::string_view s_;
  std::size_t i_ = 0;
  int line_ = 1;
  std::size_t lineStart_ = 0;
};

}  // namespace

std::vector<Token> Tokenize(std::string_view sql) {
  // A NUL byte would end the printed SQLite text early.
  const std::size_t nul = sql.find('\0');
  if (nul != std::string_view::npos) {
    // The scanner has not run yet, so line and column are counted here by the same rules as in
    // Pos.
    SrcPos pos{static_cast<int>(nul), 1, 1};
    for (std::size_t i = 0; i < nul; ++i) {
      if (sql[i] == '\n') {
        ++pos.line;
        pos.column = 1;
      } else {
        ++pos.column;
      }
    }
    Fail(ora::k00911, pos);
  }
  return Scanner(sql).Run();
}

std::string FoldWord(std::string_view word) {
  std::string s(word);
  bool ascii = true;
  for (char& c : s) {
    // ASCII letters are folded in place; a word with any byte from 0x80 up also goes through
    // AnsiUpperCase.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  }
  // Unquoted names with accented letters fold like any other letter.
  return ascii ? s : AnsiUpperCase(s);
}

}  // namespace korva::dbe::oracle
