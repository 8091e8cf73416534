// The host's schema as DDL text: the scripts of this folder, built in, and
// the splitting of a script into the statements the engine runs one by one.
#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korva::host {

struct SchemaFile {
  std::string_view name;   // "01_korva.sql"
  std::string_view text;
};

// The scripts in the order they must run.
std::span<const SchemaFile> SchemaFiles();

// Splits a script at the semicolons that end statements: a ';' inside a
// '...' literal, a "..." name or a comment does not count. Comments are
// dropped (outside literals), each statement is trimmed and has no ';';
// empty pieces are skipped. Raises korva::EConvertError for an unterminated
// literal, quoted name or block comment.
std::vector<std::string> SplitStatements(std::string_view script);

// Tables and views first; indexes apart, so a bulk load can build them once
// at the end instead of row by row.
enum class SchemaPart { Tables, Indexes, All };
std::vector<std::string> SchemaStatements(SchemaPart part);
bool IsCreateIndex(std::string_view statement);

}  // namespace korva::host
