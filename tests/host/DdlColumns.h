// Test helper: the VARCHAR2 lengths the schema scripts declare, read from
// their CREATE TABLE statements ("schema.table" -> column -> length).
#pragma once
#include <cctype>
#include <map>
#include <set>
#include <string>

#include "TextPattern.h"
#include "schema/Schema.h"

namespace korva::host::testing {

// Runs regular expressions over the table scripts and returns lookup maps of text lengths and
// mandatory columns. Both readers walk the same statements, pass over those that do not open with
// CREATE TABLE, and put table and column names through Lower, so a lookup has to use lower case.
inline std::string Lower(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

inline std::map<std::string, std::map<std::string, int>> DeclaredTextSizes() {
  std::map<std::string, std::map<std::string, int>> out;
  const korva::testing::Pattern table(R"(^CREATE\s+TABLE\s+([A-Za-z_.]+)\s*\()", true);
  const korva::testing::Pattern column(R"(([A-Za-z_]+)\s+VARCHAR2\((\d+)\))", true);
  for (const auto& st : SchemaStatements(SchemaPart::Tables)) {
    const auto m = table.Search(st);
    if (!m) continue;
    // The entry is made before the columns are read, so a table without VARCHAR2 columns still
    // appears, with an empty map.
    auto& cols = out[Lower((*m)[1])];
    for (const auto& c : column.SearchAll(st)) cols[Lower(c[1])] = std::stoi(c[2]);
  }
  return out;
}

// Columns declared NOT NULL ("schema.table" -> columns).
inline std::map<std::string, std::set<std::string>> DeclaredNotNull() {
  std::map<std::string, std::set<std::string>> out;
  const korva::testing::Pattern table(R"(^CREATE\s+TABLE\s+([A-Za-z_.]+)\s*\()", true);
  // The optional group takes a length or precision: "VALOR NUMBER(15, 2) NOT NULL" yields "valor".
  const korva::testing::Pattern column(R"(([A-Za-z_]+)\s+[A-Za-z0-9_]+(\([0-9, ]+\))?\s+NOT\s+NULL)", true);
  for (const auto& st : SchemaStatements(SchemaPart::Tables)) {
    const auto m = table.Search(st);
    if (!m) continue;
    auto& cols = out[Lower((*m)[1])];
    for (const auto& c : column.SearchAll(st)) cols.insert(Lower(c[1]));
  }
  return out;
}

}  // namespace korva::host::testing
