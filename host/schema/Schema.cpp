// Statement splitting of the schema scripts.
#include "schema/Schema.h"

#include <cctype>

#include "rtl/Exceptions.h"

namespace korva::host {

namespace {

// Turns the schema scripts into single SQL statements and tells those that create indexes from the
// rest. SchemaStatements takes the files in the order SchemaFiles gives, has SplitStatements cut
// each one, and keeps a statement when IsCreateIndex agrees with the part asked for. The order of
// the scripts therefore survives in the result, and a script that ends inside a literal, a quoted
// name or a block comment raises instead of yielding a partial list.
std::string TrimCopy(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return std::string(s.substr(b, e - b));
}

}  // namespace

std::vector<std::string> SplitStatements(std::string_view s) {
  std::vector<std::string> out;
  std::string cur;
  auto flush = [&] {
    std::string t = TrimCopy(cur);
    if (!t.empty()) out.push_back(std::move(t));
    cur.clear();
  };
  std::size_t i = 0;
  while (i < s.size()) {
    const char c = s[i];
    if (c == '\'' || c == '"') {
      // A doubled quote inside is an escaped quote and keeps the literal open.
      std::size_t j = i + 1;
      for (;;) {
        if (j >= s.size())
          throw EConvertError(c == '\'' ? "Unterminated text literal in script"
                                        : "Unterminated quoted name in script");
        if (s[j] == c) {
          // In 'it''s' the pair in the middle is stepped over together, so only the last quote
          // ends the literal.
          if (j + 1 < s.size() && s[j + 1] == c) { j += 2; continue; }
          break;
        }
        ++j;
      }
      cur.append(s.substr(i, j + 1 - i));
      i = j + 1;
    } else if (c == '-' && i + 1 < s.size() && s[i + 1] == '-') {
      while (i < s.size() && s[i] != '\n') ++i;
      cur += ' ';
    } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
      const auto end = s.find("*/", i + 2);
      if (end == std::string_view::npos) throw EConvertError("Unterminated comment in script");
      i = end + 2;
      cur += ' ';
    } else if (c == ';') {
      flush();
      ++i;
    } else {
      cur += c;
      ++i;
    }
  }
  // The last statement may have no semicolon after it.
  flush();
  return out;
}

bool IsCreateIndex(std::string_view st) {
  // CREATE [UNIQUE] INDEX ...
  std::vector<std::string> words;
  std::size_t i = 0;
  while (words.size() < 3 && i < st.size()) {
    while (i < st.size() && std::isspace(static_cast<unsigned char>(st[i]))) ++i;
    std::string w;
    while (i < st.size() && !std::isspace(static_cast<unsigned char>(st[i])))
      w += static_cast<char>(std::toupper(static_cast<unsigned char>(st[i++])));
    if (!w.empty()) words.push_back(w);
  }
  if (words.size() < 2 || words[0] != "CREATE") return false;
  return words[1] == "INDEX" || (words[1] == "UNIQUE" && words.size() > 2 && words[2] == "INDEX");
}

std::vector<std::string> SchemaStatements(SchemaPart part) {
  std::vector<std::string> out;
  for (const auto& f : SchemaFiles())
    for (auto& st : SplitStatements(f.text)) {
      const bool index = IsCreateIndex(st);
      // For Tables the second test reads false == index, so a statement passes when it creates no
      // index; for Indexes it is the reverse.
      if (part == SchemaPart::All || (part == SchemaPart::Indexes) == index) out.push_back(std::move(st));
    }
  return out;
}

}  // namespace korva::host
