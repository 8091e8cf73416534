// Parameter names of a statement text, read the way the query component
// needs them before any connection exists: outside strings, quoted
// identifiers and comments, a ':' followed by a name or digits is a
// parameter; "::" and ":=" are not.
#include <cctype>

#include "Internal.h"

namespace korva::dbe {

namespace {

bool IsNameStart(unsigned char c) { return std::isalpha(c) || c == '_' || c >= 0x80; }
bool IsNameChar(unsigned char c) { return std::isalnum(c) || c == '_' || c == '$' || c == '#' || c >= 0x80; }

}  // namespace

std::vector<std::string> ScanParamNames(std::string_view sql) {
  std::vector<std::string> names;
  std::vector<std::string> seen;  // upper case
  auto add = [&](std::string name) {
    std::string key = Upper(name);
    for (const auto& s : seen)
      if (s == key) return;
    seen.push_back(key);
    names.push_back(std::move(name));
  };
  std::size_t i = 0, n = sql.size();
  while (i < n) {
    char c = sql[i];
    if (c == '\'' || c == '"') {
      // A doubled quote inside stays inside.
      ++i;
      while (i < n) {
        if (sql[i] == c) {
          if (i + 1 < n && sql[i + 1] == c) {
            i += 2;
            continue;
          }
          break;
        }
        ++i;
      }
      ++i;
    } else if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
      while (i < n && sql[i] != '\n') ++i;
    } else if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
      auto end = sql.find("*/", i + 2);
      i = end == std::string_view::npos ? n : end + 2;
    } else if (c == ':') {
      if (i + 1 < n && (sql[i + 1] == '=' || sql[i + 1] == ':')) {
        i += 2;
        continue;
      }
      std::size_t j = i + 1;
      if (j < n && sql[j] == '"') {
        auto end = sql.find('"', j + 1);
        if (end == std::string_view::npos) break;
        if (end > j + 1) add(std::string(sql.substr(j + 1, end - j - 1)));
        i = end + 1;
        continue;
      }
      if (j < n && std::isdigit(static_cast<unsigned char>(sql[j]))) {
        while (j < n && std::isdigit(static_cast<unsigned char>(sql[j]))) ++j;
      } else if (j < n && IsNameStart(static_cast<unsigned char>(sql[j]))) {
        while (j < n && IsNameChar(static_cast<unsigned char>(sql[j]))) ++j;
      }
      if (j > i + 1) add(std::string(sql.substr(i + 1, j - i - 1)));
      i = j > i + 1 ? j : i + 1;
    } else {
      ++i;
    }
  }
  return names;
}

}  // namespace korva::dbe
