// Column limits SQLite does not keep: a VARCHAR2(n)/CHAR(n) value longer
// than n characters fails with ORA-12899 and a NUMBER(p,s) value with more
// than p-s integer digits with ORA-01438, as the server refuses them,
// instead of being stored. Enforced by triggers made with the table.
#include <cmath>

#include "Internal.h"
#include "rtl/Exceptions.h"
#include "rtl/FloatText.h"
#include "oracle/Errors.h"

namespace korva::dbe {

namespace {

std::string Ident(std::string_view name) {
  std::string out = "\"";
  for (char c : name) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::string Literal(std::string_view text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\'') out += '\'';
    out += c;
  }
  return out + "'";
}

// "KORVA"."T"."A", as Oracle names the column in its messages.
std::string ColumnLabel(const oracle::CatalogTable& t, const oracle::CatalogColumn& c) {
  return "\"" + t.schema + "\".\"" + t.name + "\".\"" + c.name + "\"";
}

bool IsTextType(const oracle::CatalogColumn& c) {
  return c.type == FieldType::Text && c.size > 0;
}

// NUMBER(p,s) with 0 <= s <= p; plain NUMBER and negative scales have no bound here.
bool IsBoundedNumber(const oracle::CatalogColumn& c) {
  return c.type == FieldType::Float && c.precision > 0 && c.scale >= 0 && c.scale <= c.precision;
}

void TooLarge(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  std::string column = argc > 0 ? reinterpret_cast<const char*>(sqlite3_value_text(argv[0])) : "";
  std::string msg = ora::Message(ora::k12899, {column, std::to_string(argc > 1 ? sqlite3_value_int64(argv[1]) : 0),
                                               std::to_string(argc > 2 ? sqlite3_value_int64(argv[2]) : 0)});
  sqlite3_result_error(ctx, msg.c_str(), -1);
}

void TooPrecise(sqlite3_context* ctx, int, sqlite3_value**) {
  sqlite3_result_error(ctx, ora::Message(ora::k01438).c_str(), -1);
}

}  // namespace

void RegisterColumnCheckFunctions(Connection::Impl& conn) {
  int rc = sqlite3_create_function_v2(conn.db, "korva_too_large", 3, SQLITE_UTF8, nullptr, TooLarge, nullptr,
                                      nullptr, nullptr);
  if (rc == SQLITE_OK)
    rc = sqlite3_create_function_v2(conn.db, "korva_too_precise", 1, SQLITE_UTF8, nullptr, TooPrecise, nullptr,
                                    nullptr, nullptr);
  if (rc != SQLITE_OK) RaiseSqlite(conn, rc);
}

std::string ColumnCheckTriggers(const oracle::CatalogTable& t) {
  std::string body;
  for (const auto& c : t.columns) {
    std::string col = "NEW." + Ident(c.name);
    if (IsTextType(c)) {
      std::string limit = std::to_string(c.size);
      body += " SELECT korva_too_large(" + Literal(ColumnLabel(t, c)) + ", length(" + col + "), " + limit +
              ") WHERE length(" + col + ") > " + limit + ";";
    } else if (IsBoundedNumber(c)) {
      const std::string limit = FixedText(std::pow(10.0, c.precision - c.scale), 0);
      body += " SELECT korva_too_precise(" + Literal(ColumnLabel(t, c)) + ") WHERE typeof(" + col +
              ") IN ('integer', 'real') AND abs(round(" + col + ", " + std::to_string(c.scale) + ")) >= " + limit +
              ";";
    }
  }
  if (body.empty() || t.isView) return "";
  std::string table = oracle::SqliteTableName(t.schema, t.name);
  std::string out;
  for (const char* when : {"INSERT", "UPDATE"}) {
    out += "CREATE TRIGGER " + Ident(std::string("korva$limits_") + when + "$" + table) + " BEFORE " + when +
           " ON " + Ident(table) + " BEGIN" + body + " END;";
  }
  return out;
}

}  // namespace korva::dbe
