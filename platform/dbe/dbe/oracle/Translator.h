// The Oracle dialect layer's contract with the engine: an Oracle statement
// text goes in, a plan the engine's driver can run comes out (SQLite text
// by default, PostgreSQL text when the options ask for it).
//   lexer -> parser -> AST -> name resolution (Catalog) -> type inference
//   -> rewrite -> printer (SQLite text)
// Storage conventions shared with the engine:
//   - one SQLite file holds every schema; schema S table T is the SQLite
//     table named by SqliteTableName(S, T);
//   - DATE values are stored as REAL OLE day counts (days since 30/12/1899);
//   - NUMBER values are INTEGER or REAL; text is UTF-8; '' never stored (NULL);
//   - server routines are reached from SQL through the SQLite function
//     korva_call('SCHEMA.PACKAGE.NAME', args...) that the engine registers;
//   - the printed text calls the SQL function library of Functions.h
//     (ora_concat, ora_div, ora_dtext, ...), registered on every connection;
//   - result columns are described as Oracle types reach clients: NUMBER ->
//     Float, DATE -> DateTime, VARCHAR2(n)/CHAR(n) -> Text of n (Memo of n
//     beyond 255 characters), CLOB -> Memo, BLOB -> Blob.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dbe/Types.h"

namespace korva::dbe::oracle {

struct CatalogColumn {
  std::string name;        // upper case unless created quoted
  std::string oracleType;  // "NUMBER", "VARCHAR2", "DATE", ...
  FieldType type = FieldType::Unknown;
  int size = 0;            // VARCHAR2/CHAR length
  int precision = 0, scale = -1;
  bool nullable = true;
};

struct CatalogTable {
  std::string schema, name;
  bool isView = false;
  std::vector<CatalogColumn> columns;
};

struct CatalogRoutine {
  std::string schema, package, name;    // package empty for a stand-alone routine
  bool isFunction = false;
  FieldType result = FieldType::Unknown;
  int minArgs = 0, maxArgs = 0;
};

// Name resolution source. The engine implements it over the database file;
// tests may implement it in memory.
class Catalog {
public:
  virtual ~Catalog() = default;
  virtual const CatalogTable* FindTable(std::string_view schema, std::string_view name) const = 0;
  virtual const CatalogRoutine* FindRoutine(std::string_view schema, std::string_view package,
                                            std::string_view name) const = 0;
  // Schema used for unqualified names.
  virtual std::string DefaultSchema() const = 0;
};

std::string SqliteTableName(std::string_view schema, std::string_view table);

// The engine a translation is printed for. On PostgreSQL schema S table T
// is the table "S"."T"; NUMBER is numeric, DATE the same OLE day count as a
// float8, text is text; the SQL function library has the same names and
// meaning there (installed by the engine in the schema korva_sys).
enum class Target { Sqlite, Postgres };

enum class StatementKind {
  Select, Insert, Update, Delete, CreateTable, CreateIndex, CreateView, DropTable,
  AlterSession, SetRole, Block, Commit, Rollback, DropView, DropIndex
};

// What the caller knows about the parameters when it translates. A bound
// date differs from a bound number only here (both travel as REAL), and
// Oracle turns a date into text with the session's date format, e.g. in
// `:data_inicial || ' a ' || :data_final`. Parameters not listed are taken
// as text or number by their run-time value.
struct TranslateOptions {
  std::map<std::string, FieldType> paramTypes;   // upper-case name -> type
  // The session's NLS_DATE_FORMAT, when known: only the reported length of a
  // date turned into text depends on it (empty: Oracle's default DD-MON-RR).
  std::string nlsDateFormat;
  Target target = Target::Sqlite;
  // The share of its table's rows (0 < share <= 1) that each range of the
  // translation's `ranges` selects with the values bound now, in that order;
  // the SQLite text tells them to the planner. Empty: not known.
  std::vector<double> rangeShares;
};

// A term `column BETWEEN :low AND :high` of a query block, over a table's
// column (the SQLite planner cannot see bound values; the engine can).
struct ParamRange {
  std::string schema, table;  // the table, as the catalog names it
  std::string column;         // its column, as the SQLite table names it
  std::string low, high;      // the two parameters' names
};

struct Translation {
  StatementKind kind = StatementKind::Select;
  std::string sqlite;                       // the engine's text (empty for AlterSession/SetRole/Block/...)
  std::vector<std::string> params;          // parameter name for ?1, ?2, ... (upper case; "1" for :1)
  std::vector<FieldDesc> columns;           // result columns of a Select
  // CreateTable / CreateView: the catalog entry to record once the SQLite
  // statement has run.
  std::optional<CatalogTable> created;
  // AlterSession: parameter name (upper case) and value; SetRole: role and password.
  std::string settingName, settingValue;
  // Block: the statements to run in order (each a full Translation; a
  // procedure call is a Select of korva_call(...)).
  std::vector<Translation> steps;
  // CreateTable/CreateView/CreateIndex/Drop*: the object the statement names
  // (schema resolved; for an index, its table in `created`'s place is not set).
  std::string objectSchema, objectName;
  // True when the text depends on the parameter types given in the options:
  // translate again with the bound types (a DateTime parameter) before running.
  bool dependsOnParamTypes = false;
  // A Select's ranges over parameters (SQLite text only), in the order
  // TranslateOptions::rangeShares gives their shares.
  std::vector<ParamRange> ranges;
};

// Throws EDatabaseError with an ORA- style text naming the construct and
// its position for anything unsupported or invalid.
Translation Translate(std::string_view oracleSql, const Catalog& catalog,
                      const TranslateOptions& options = {});

}  // namespace korva::dbe::oracle
