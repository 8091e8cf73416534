// Window definition parser: a hand-written lexer and recursive-descent
// parser over the text. Bounded nesting so hostile files cannot exhaust the
// stack; every error carries the file and the line.
#include <cctype>
#include <cstdio>
#include "rtl/FloatText.h"
#include "rtl/SysUtils.h"
#include "ui/Dfm.h"

namespace korva {

namespace {

// Turns the text of a window definition into a tree of objects, properties and values, and writes
// such a tree back as text. The lexer hands out one token at a time and the parser holds just the
// current one, so a parsing method starts on its first token and returns with the token after its
// construct current. Object calls itself for children and Value for properties, and Value calls
// itself for nested values. Errors leave by exception, so a caller gets a whole document or none.
constexpr int kMaxDepth = 64;

enum class Tok { End, Ident, Integer, Float, String, Symbol, Binary };

// The kind decides which field counts: i for Integer, f for Float, bytes for Binary and text for
// the others. An End token leaves them at their defaults.
struct Token {
  Tok kind = Tok::End;
  std::string text;       // identifier, string value, symbol
  std::int64_t i = 0;
  double f = 0;
  std::vector<std::uint8_t> bytes;
  int line = 1;
};

class Lexer {
public:
  // The source is viewed, not copied, so the text must outlive the lexer. The file name is copied
  // for the error messages.
  Lexer(std::string_view src, const std::string& file) : s_(src), file_(file) {}

  [[noreturn]] void Fail(int line, const std::string& what) const {
    throw EDefinitionError(file_, line, what);
  }

  Token Next() {
    SkipSpace();
    Token t;
    t.line = line_;
    if (p_ >= s_.size()) return t;
    char c = s_[p_];
    if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') return Ident(t);
    // A minus belongs to a number only when a digit follows. It is not among the symbols, so '-x'
    // fails as an unexpected character.
    if (std::isdigit(static_cast<unsigned char>(c)) ||
        (c == '-' && p_ + 1 < s_.size() && std::isdigit(static_cast<unsigned char>(s_[p_ + 1]))))
      return Number(t);
    if (c == '$') return Hex(t);
    if (c == '\'' || c == '#') return String(t);
    if (c == '{') return Binary(t);
    if (std::string_view("=:[](),<>+").find(c) != std::string_view::npos) {
      ++p_;
      t.kind = Tok::Symbol;
      t.text = std::string(1, c);
      return t;
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "unexpected character 0x%02X", static_cast<unsigned char>(c));
    Fail(line_, buf);
  }

  const std::string& file() const { return file_; }

private:
  void SkipSpace() {
    while (p_ < s_.size()) {
      char c = s_[p_];
      // Lines are counted here and in Binary, the two places that step over a newline. A new kind
      // of token that may span lines has to count them too, or later errors name the wrong line.
      if (c == '\n') { ++line_; ++p_; }
      else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') ++p_;
      else if (c == '/' && p_ + 1 < s_.size() && s_[p_ + 1] == '/') {
        while (p_ < s_.size() && s_[p_] != '\n') ++p_;
      } else break;
    }
  }

  Token Ident(Token& t) {
    size_t b = p_;
    // Dots are part of a name, so Font.Height arrives as one identifier.
    while (p_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[p_])) || s_[p_] == '_' || s_[p_] == '.'))
      ++p_;
    t.kind = Tok::Ident;
    t.text = std::string(s_.substr(b, p_ - b));
    return t;
  }

  Token Number(Token& t) {
    size_t b = p_;
    if (s_[p_] == '-') ++p_;
    while (p_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[p_]))) ++p_;
    bool isFloat = false;
    // The dot counts only with a digit behind it: 1.5 is a float, while for '1.' the number ends
    // before the dot.
    if (p_ < s_.size() && s_[p_] == '.' && p_ + 1 < s_.size() && std::isdigit(static_cast<unsigned char>(s_[p_ + 1]))) {
      isFloat = true;
      ++p_;
      while (p_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[p_]))) ++p_;
    }
    // The exponent is tried with q, and p_ moves only once a digit is found. So 2e-3 is one float,
    // but 2em gives the integer 2 and then the name em.
    if (p_ < s_.size() && (s_[p_] == 'E' || s_[p_] == 'e')) {
      size_t q = p_ + 1;
      if (q < s_.size() && (s_[q] == '+' || s_[q] == '-')) ++q;
      if (q < s_.size() && std::isdigit(static_cast<unsigned char>(s_[q]))) {
        isFloat = true;
        p_ = q;
        while (p_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[p_]))) ++p_;
      }
    }
    std::string text(s_.substr(b, p_ - b));
    if (isFloat) {
      t.kind = Tok::Float;
      if (!ReadFloat(text, t.f)) Fail(t.line, "bad number " + text);
    } else {
      t.kind = Tok::Integer;
      // A value beyond 64 bits makes stoll throw; the catch turns that into a definition error
      // that carries the line.
      try { t.i = std::stoll(text); } catch (...) { Fail(t.line, "integer out of range: " + text); }
    }
    return t;
  }

  Token Hex(Token& t) {
    ++p_;
    size_t b = p_;
    while (p_ < s_.size() && std::isxdigit(static_cast<unsigned char>(s_[p_]))) ++p_;
    // Sixteen digits fill 64 bits, so stoull below cannot overflow. The bits are then taken as
    // signed: $FFFFFFFFFFFFFFFF becomes -1.
    if (p_ == b || p_ - b > 16) Fail(t.line, "bad hexadecimal number");
    t.kind = Tok::Integer;
    t.i = static_cast<std::int64_t>(std::stoull(std::string(s_.substr(b, p_ - b)), nullptr, 16));
    return t;
  }

  // A string is a run of quoted parts and #nnn character codes with nothing
  // between them: 'Pesquisa '#231'ao'.
  Token String(Token& t) {
    t.kind = Tok::String;
    // Parts are joined while the next character is a quote or a #, so 'a'#10'b' gives a, newline
    // and b in one token.
    while (p_ < s_.size() && (s_[p_] == '\'' || s_[p_] == '#')) {
      if (s_[p_] == '\'') {
        ++p_;
        for (;;) {
          // A quoted part must close on its own line. A line break in the value has to be written
          // as a code, such as #13#10.
          if (p_ >= s_.size() || s_[p_] == '\n' || s_[p_] == '\r') Fail(t.line, "unterminated string");
          if (s_[p_] == '\'') {
            // Two quotes in a row stand for one: 'it''s' gives it's.
            if (p_ + 1 < s_.size() && s_[p_ + 1] == '\'') { t.text += '\''; p_ += 2; continue; }
            ++p_;
            break;
          }
          t.text += s_[p_++];
        }
      } else {
        ++p_;
        size_t b = p_;
        unsigned long code = 0;
        if (p_ < s_.size() && s_[p_] == '$') {
          ++p_;
          b = p_;
          // Taking at most eight digits keeps the code within 32 bits. Even #$FFFFFFFF fits, and
          // the range test below then refuses it.
          while (p_ < s_.size() && std::isxdigit(static_cast<unsigned char>(s_[p_])) && p_ - b < 8) {
            code = code * 16 + static_cast<unsigned long>(std::isdigit(static_cast<unsigned char>(s_[p_]))
                                                              ? s_[p_] - '0'
                                                              : (std::toupper(static_cast<unsigned char>(s_[p_])) - 'A' + 10));
            ++p_;
          }
        } else {
          while (p_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[p_])) && p_ - b < 8)
            code = code * 10 + static_cast<unsigned long>(s_[p_++] - '0');
        }
        if (p_ == b) Fail(t.line, "character code expected after #");
        // Surrogates and values past the end of Unicode are no characters and have no valid UTF-8
        // form. Code 231 passes and is added as the two bytes C3 A7.
        if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
          Fail(t.line, "character code out of range: " + std::to_string(code));
        t.text += Utf32ToUtf8(std::u32string(1, static_cast<char32_t>(code)));
      }
    }
    return t;
  }

  Token Binary(Token& t) {
    ++p_;
    t.kind = Tok::Binary;
    // Holds the first digit of a pair, or -1 between pairs: '4' is kept as 4, then 'A' gives 4 *
    // 16 + 10 = 74. Blanks and line breaks may even split a pair.
    int nibble = -1;
    for (;;) {
      if (p_ >= s_.size()) Fail(t.line, "unterminated binary data");
      char c = s_[p_++];
      if (c == '}') break;
      if (c == '\n') { ++line_; continue; }
      if (c == ' ' || c == '\r' || c == '\t') continue;
      if (!std::isxdigit(static_cast<unsigned char>(c))) Fail(line_, "bad character in binary data");
      int v = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::toupper(static_cast<unsigned char>(c)) - 'A' + 10;
      if (nibble < 0) nibble = v;
      else { t.bytes.push_back(static_cast<std::uint8_t>(nibble * 16 + v)); nibble = -1; }
    }
    if (nibble >= 0) Fail(t.line, "odd number of hex digits in binary data");
    return t;
  }

  std::string_view s_;
  std::string file_;
  size_t p_ = 0;
  int line_ = 1;
};

class Parser {
public:
  // Reads the first token at once, so a bad character at the start throws from the constructor,
  // before Document is called.
  Parser(std::string_view src, const std::string& file) : lex_(src, file) { Advance(); }

  DfmDocument Document() {
    DfmDocument doc;
    doc.file = lex_.file();
    if (tok_.kind == Tok::End) lex_.Fail(tok_.line, "empty definition");
    doc.root = Object(0);
    if (tok_.kind != Tok::End) lex_.Fail(tok_.line, "text after the final 'end'");
    return doc;
  }

private:
  void Advance() { tok_ = lex_.Next(); }
  bool IsKeyword(const char* kw) const { return tok_.kind == Tok::Ident && SameText(tok_.text, kw); }
  bool IsSymbol(char c) const { return tok_.kind == Tok::Symbol && tok_.text[0] == c; }
  void Expect(char c) {
    if (!IsSymbol(c)) lex_.Fail(tok_.line, std::string("'") + c + "' expected" + Found());
    Advance();
  }
  // Tells what stands in place of the expected token. Numbers, strings and binary data add nothing
  // to the message.
  std::string Found() const {
    switch (tok_.kind) {
      case Tok::End: return ", found the end of the file";
      case Tok::Ident: case Tok::Symbol: return ", found '" + tok_.text + "'";
      default: return "";
    }
  }
  std::string ExpectIdent(const char* what) {
    if (tok_.kind != Tok::Ident) lex_.Fail(tok_.line, std::string(what) + " expected" + Found());
    std::string s = tok_.text;
    Advance();
    return s;
  }

  DfmObject Object(int depth) {
    // The root has depth 0, and a child or a property value is one deeper than its parent. Depth
    // 64 is still accepted and 65 fails.
    if (depth > kMaxDepth) lex_.Fail(tok_.line, "objects nested too deeply");
    DfmObject o;
    o.line = tok_.line;
    if (IsKeyword("object")) o.kind = DfmObject::Kind::Object;
    else if (IsKeyword("inherited")) o.kind = DfmObject::Kind::Inherited;
    else if (IsKeyword("inline")) o.kind = DfmObject::Kind::Inline;
    else lex_.Fail(tok_.line, "'object' or 'inherited' expected" + Found());
    Advance();
    // The name is optional. 'object Ok: TButton' has both parts; in 'object TButton' no colon
    // follows, so the identifier is the class and the name stays empty.
    std::string first = ExpectIdent("object name");
    if (IsSymbol(':')) {
      Advance();
      o.name = first;
      o.className = ExpectIdent("class name");
    } else {
      o.className = first;
    }
    if (IsSymbol('[')) {  // creation order index of inherited definitions
      Advance();
      // The index is checked and then dropped, so WriteDfm cannot write it back.
      if (tok_.kind != Tok::Integer) lex_.Fail(tok_.line, "index expected");
      Advance();
      Expect(']');
    }
    for (;;) {
      if (tok_.kind == Tok::End) lex_.Fail(tok_.line, "'end' expected for object " + o.name + " (line " + std::to_string(o.line) + ")");
      if (IsKeyword("end")) { Advance(); break; }
      // These words and 'end' are tested before a property name is read, so none of them can name
      // a property. Children and properties go into separate vectors: each keeps its own order,
      // but how they were mixed is lost.
      if (IsKeyword("object") || IsKeyword("inherited") || IsKeyword("inline")) {
        o.children.push_back(Object(depth + 1));
        continue;
      }
      DfmProperty p;
      p.line = tok_.line;
      p.name = ExpectIdent("property name");
      Expect('=');
      p.value = Value(depth + 1);
      o.properties.push_back(std::move(p));
    }
    return o;
  }

  DfmValue Value(int depth) {
    if (depth > kMaxDepth) lex_.Fail(tok_.line, "values nested too deeply");
    DfmValue v;
    v.line = tok_.line;
    switch (tok_.kind) {
      case Tok::Integer: v.kind = DfmValue::Kind::Integer; v.i = tok_.i; Advance(); return v;
      case Tok::Float: v.kind = DfmValue::Kind::Float; v.f = tok_.f; Advance(); return v;
      case Tok::Ident: v.kind = DfmValue::Kind::Ident; v.s = tok_.text; Advance(); return v;
      // The bytes can be moved out of the current token because Advance replaces it straight away.
      case Tok::Binary: v.kind = DfmValue::Kind::Binary; v.bytes = std::move(tok_.bytes); Advance(); return v;
      case Tok::String:
        v.kind = DfmValue::Kind::String;
        v.s = tok_.text;
        Advance();
        // Strings that stand apart, such as a long text broken over lines, need a + to be joined.
        // Without it, the second string in a list is a value of its own.
        while (IsSymbol('+')) {
          Advance();
          if (tok_.kind != Tok::String) lex_.Fail(tok_.line, "string expected after '+'");
          v.s += tok_.text;
          Advance();
        }
        return v;
      case Tok::End: lex_.Fail(tok_.line, "value expected, found the end of the file");
      case Tok::Symbol: break;
    }
    if (IsSymbol('[')) {
      Advance();
      v.kind = DfmValue::Kind::Set;
      // Elements need a comma between them, and one may also follow the last: [a, b,] gives a and
      // b. Integers are kept as their decimal text.
      while (!IsSymbol(']')) {
        if (tok_.kind == Tok::Ident) v.set.push_back(tok_.text);
        else if (tok_.kind == Tok::Integer) v.set.push_back(std::to_string(tok_.i));
        else lex_.Fail(tok_.line, "set element expected" + Found());
        Advance();
        if (IsSymbol(',')) Advance();
        else if (!IsSymbol(']')) lex_.Fail(tok_.line, "',' or ']' expected" + Found());
      }
      Advance();
      return v;
    }
    if (IsSymbol('(')) {
      Advance();
      v.kind = DfmValue::Kind::List;
      // Commas between list values are optional. At the end of the text Value fails by itself, so
      // a missing ')' cannot keep the loop running.
      while (!IsSymbol(')')) {
        v.list.push_back(Value(depth + 1));
        if (IsSymbol(',')) Advance();
      }
      Advance();
      return v;
    }
    if (IsSymbol('<')) {
      Advance();
      v.kind = DfmValue::Kind::Collection;
      while (!IsSymbol('>')) {
        if (!IsKeyword("item")) lex_.Fail(tok_.line, "'item' expected" + Found());
        Advance();
        // An item may carry a value in brackets. It is parsed only to step over it, and the result
        // is thrown away.
        if (IsSymbol('[')) { Advance(); Value(depth + 1); Expect(']'); }
        std::vector<DfmProperty> props;
        // A missing 'end' is caught by ExpectIdent, which fails on anything that is not an
        // identifier, the end of the text included.
        while (!IsKeyword("end")) {
          DfmProperty p;
          p.line = tok_.line;
          p.name = ExpectIdent("property name");
          Expect('=');
          p.value = Value(depth + 1);
          props.push_back(std::move(p));
        }
        Advance();
        v.items.push_back(std::move(props));
      }
      Advance();
      return v;
    }
    lex_.Fail(tok_.line, "value expected" + Found());
  }

  Lexer lex_;
  Token tok_;
};

void WriteString(std::string& out, const std::string& s) {
  out += '\'';
  for (char c : s) {
    if (c == '\'') out += "''";
    else if (c == '\n' || c == '\r' || c == '\t') {
      // Closes the quote, writes the code and opens a new quote. The text a, newline, b becomes
      // 'a'#10'b', which the lexer reads as one string again.
      out += "'#" + std::to_string(static_cast<int>(c)) + "'";
    } else out += c;
  }
  out += '\'';
}

// Declared ahead because WriteProps and WriteValue call each other: the items of a collection hold
// properties of their own.
void WriteValue(std::string& out, const DfmValue& v, int indent);

void WriteProps(std::string& out, const std::vector<DfmProperty>& props, int indent) {
  for (auto& p : props) {
    out.append(static_cast<size_t>(indent), ' ');
    out += p.name + " = ";
    WriteValue(out, p.value, indent);
    out += '\n';
  }
}

void WriteValue(std::string& out, const DfmValue& v, int indent) {
  char buf[64];
  switch (v.kind) {
    case DfmValue::Kind::Integer: out += std::to_string(v.i); break;
    case DfmValue::Kind::Float: {
      std::string s = FloatText(v.f);
      // A whole number needs the point to keep its kind: 3 would be read back as an Integer, 3.0
      // as a Float.
      if (s.find_first_of(".eE") == std::string::npos) s += ".0";
      out += s;
      break;
    }
    case DfmValue::Kind::Ident: out += v.s; break;
    case DfmValue::Kind::String: WriteString(out, v.s); break;
    case DfmValue::Kind::Set:
      out += '[';
      for (size_t i = 0; i < v.set.size(); ++i) out += (i ? ", " : "") + v.set[i];
      out += ']';
      break;
    case DfmValue::Kind::List:
      out += "(";
      // Each element starts on a new line. The break also keeps two neighbouring strings apart,
      // which the lexer would otherwise join.
      for (auto& e : v.list) { out += '\n'; out.append(static_cast<size_t>(indent + 2), ' '); WriteValue(out, e, indent + 2); }
      out += ")";
      break;
    case DfmValue::Kind::Collection:
      out += "<";
      for (auto& item : v.items) {
        out += '\n';
        out.append(static_cast<size_t>(indent + 2), ' ');
        out += "item\n";
        WriteProps(out, item, indent + 4);
        out.append(static_cast<size_t>(indent + 2), ' ');
        out += "end";
      }
      out += ">";
      break;
    case DfmValue::Kind::Binary:
      out += '{';
      for (auto b : v.bytes) { std::snprintf(buf, sizeof buf, "%02X", b); out += buf; }
      out += '}';
      break;
  }
}

// Writes the properties before the child objects, whatever their mix in the parsed text, and
// closes with 'end' at the object's own indent. An object without a name gets its class alone, the
// short form that Object accepts.
void WriteObject(std::string& out, const DfmObject& o, int indent) {
  out.append(static_cast<size_t>(indent), ' ');
  out += o.kind == DfmObject::Kind::Object ? "object " : o.kind == DfmObject::Kind::Inherited ? "inherited " : "inline ";
  out += o.name.empty() ? o.className : o.name + ": " + o.className;
  out += '\n';
  WriteProps(out, o.properties, indent + 2);
  for (auto& c : o.children) WriteObject(out, c, indent + 2);
  out.append(static_cast<size_t>(indent), ' ');
  out += "end\n";
}

}  // namespace

DfmDocument ParseDfm(std::string_view text, const std::string& fileName) {
  // A UTF-8 byte order mark is allowed at the start.
  if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  Parser p(text, fileName);
  return p.Document();
}

std::string WriteDfm(const DfmObject& root) {
  std::string out;
  WriteObject(out, root, 0);
  return out;
}

}  // namespace korva
