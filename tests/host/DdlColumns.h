// Test helper: the VARCHAR2 lengths the schema scripts declare, read from
// their CREATE TABLE statements ("schema.table" -> column -> length).
#pragma once
#include <cctype>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "schema/Schema.h"

namespace korva::host::testing {

inline std::string Lower(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

inline std::map<std::string, std::map<std::string, int>> DeclaredTextSizes() {
  std::map<std::string, std::map<std::string, int>> out;
  const std::regex table(R"(^CREATE\s+TABLE\s+([A-Za-z_.]+)\s*\()", std::regex::icase);
  const std::regex column(R"(([A-Za-z_]+)\s+VARCHAR2\((\d+)\))", std::regex::icase);
  for (const auto& st : SchemaStatements(SchemaPart::Tables)) {
    std::smatch m;
    if (!std::regex_search(st, m, table)) continue;
    auto& cols = out[Lower(m[1])];
    for (auto it = std::sregex_iterator(st.begin(), st.end(), column); it != std::sregex_iterator(); ++it)
      cols[Lower((*it)[1])] = std::stoi((*it)[2]);
  }
  return out;
}

// Columns declared NOT NULL ("schema.table" -> columns).
inline std::map<std::string, std::set<std::string>> DeclaredNotNull() {
  std::map<std::string, std::set<std::string>> out;
  const std::regex table(R"(^CREATE\s+TABLE\s+([A-Za-z_.]+)\s*\()", std::regex::icase);
  const std::regex column(R"(([A-Za-z_]+)\s+[A-Za-z0-9_]+(\([0-9, ]+\))?\s+NOT\s+NULL)", std::regex::icase);
  for (const auto& st : SchemaStatements(SchemaPart::Tables)) {
    std::smatch m;
    if (!std::regex_search(st, m, table)) continue;
    auto& cols = out[Lower(m[1])];
    for (auto it = std::sregex_iterator(st.begin(), st.end(), column); it != std::sregex_iterator(); ++it)
      cols.insert(Lower((*it)[1]));
  }
  return out;
}

}  // namespace korva::host::testing
