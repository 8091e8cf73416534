// libFuzzer target for the Oracle dialect layer. Any input may be refused
// with an ORA- error; whatever is accepted must print SQL that SQLite
// prepares (only SQLite's own size limits may refuse it) and that runs on an
// empty copy of the schema without crashing. Changes are rolled back.
#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

#include "dbe/Types.h"
#include "dbe/oracle/Functions.h"
#include "dbe/oracle/Translator.h"
#include "rtl/Exceptions.h"

using namespace korva::dbe;
using namespace korva::dbe::oracle;

namespace {

// Keeps the schema in memory for the translator. Lookups are exact and case-sensitive, and an
// unknown name gives null.
class FuzzCatalog : public Catalog {
public:
  const CatalogTable* FindTable(std::string_view s, std::string_view n) const override {
    auto it = tables.find(std::string(s) + "." + std::string(n));
    return it == tables.end() ? nullptr : &it->second;
  }
  const CatalogRoutine* FindRoutine(std::string_view s, std::string_view p, std::string_view n) const override {
    // The key joins schema, package and name with dots, as AddRoutine writes it:
    // KORVA.PKG_KORVA.GET_EMPRESA.
    auto it = routines.find(std::string(s) + "." + std::string(p) + "." + std::string(n));
    return it == routines.end() ? nullptr : &it->second;
  }
  std::string DefaultSchema() const override { return "KORVA"; }
  std::map<std::string, CatalogTable> tables;
  std::map<std::string, CatalogRoutine> routines;
};

// The database, session and catalog that all inputs share. The catalog must describe the same
// tables as the database, or accepted statements would fail to prepare.
struct World {
  World() {
    sqlite3_open(":memory:", &db);
    RegisterOracleFunctions(db, &session);
    // Stands in for stored routines: it takes any number of arguments (-1) and returns NULL, so
    // calls can run without a routine body.
    sqlite3_create_function_v2(db, "korva_call", -1, SQLITE_UTF8, nullptr,
                               [](sqlite3_context* c, int, sqlite3_value**) { sqlite3_result_null(c); }, nullptr,
                               nullptr, nullptr);
    // The view comes after the table it reads, because each statement is translated against the
    // catalog filled so far.
    for (const char* sql : {
             "create table korva.t (id number not null, nome varchar2(30), data date, obs clob, foto blob)",
             "create table korva.u (id number, t_id number, valor number(12,2), tipo char(1))",
             "create view korva.v as select id, nome from korva.t",
         })
      Create(sql);
    // The schema the module's statements read (the tests' fixture), so that
    // the seed statements get past name resolution.
    std::ifstream fixture(KORVA_SOURCE_DIR "/tests/dbe/data/oracle_fixture.sql");
    std::string line;
    // Takes one whole statement per line, and only lines starting with lowercase "create ". If the
    // file cannot be opened, the loop ends at once and the tables above remain.
    while (std::getline(fixture, line))
      if (line.rfind("create ", 0) == 0) Create(line);
    // The last two numbers are the fewest and most arguments: GET_EMPRESA takes none, SET_EMPRESA
    // exactly one.
    AddRoutine("KORVA", "PKG_KORVA", "GET_EMPRESA", true, 0, 0);
    AddRoutine("KORVA", "PKG_KORVA", "SET_EMPRESA", false, 1, 1);
    AddRoutine("KORVA", "", "SET_NLS_PARAMETERS", false, 0, 0);
    AddRoutine("KORVA", "", "PERMISSAO_EMPRESA", true, 1, 1);
    AddRoutine("KORVA", "PKG_ERRO", "MENSAGEM_ERRO", true, 1, 1);
    AddRoutine("KORVA_FIS", "PKG_INCONSISTENCIA_CONTABIL", "GRAVA_INCONSISTENCIA", false, 0, 0);
    AddRoutine("KORVA_FIS", "PKG_INCONSISTENCIA_CONTABIL", "ZERA_INCONSISTENCIA", false, 0, 0);
  }
  // Runs one CREATE statement and records its table for later lookups. A statement the translator
  // refuses is skipped, so it does not stop the setup.
  void Create(const std::string& sql) {
    try {
      Translation t = Translate(sql, catalog);
      sqlite3_exec(db, t.sqlite.c_str(), nullptr, nullptr, nullptr);
      if (t.created) catalog.tables[t.created->schema + "." + t.created->name] = *t.created;
    } catch (const korva::Exception&) {
    }
  }
  void AddRoutine(const char* s, const char* p, const char* n, bool fn, int mn, int mx) {
    CatalogRoutine r;
    r.schema = s;
    r.package = p;
    r.name = n;
    r.isFunction = fn;
    r.result = FieldType::Float;
    r.minArgs = mn;
    r.maxArgs = mx;
    catalog.routines[std::string(s) + "." + p + "." + n] = r;
  }
  sqlite3* db = nullptr;
  SessionState session;
  FuzzCatalog catalog;
};

// Recognizes SQLite's limits by the wording of the message, such as "too many terms in compound
// SELECT".
bool SizeLimit(const std::string& m) {
  for (const char* ok : {"too many", "too large", "too big", "stack overflow", "too deep"})
    if (m.find(ok) != std::string::npos) return true;
  return false;
}

void RunOne(World& w, const Translation& t) {
  // Steps run first, depth first and in order; a translation made only of steps ends at the next
  // line.
  for (const auto& s : t.steps) RunOne(w, s);
  if (t.sqlite.empty()) return;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(w.db, t.sqlite.c_str(), -1, &st, nullptr) != SQLITE_OK) {
    const std::string m = sqlite3_errmsg(w.db);
    if (!SizeLimit(m)) {
      std::fprintf(stderr, "SQLite refused the translation: %s\n%s\n", m.c_str(), t.sqlite.c_str());
      std::abort();
    }
    // After a failed prepare st is null, and finalizing null does nothing.
    sqlite3_finalize(st);
    return;
  }
  // SQLite numbers parameters from 1, and each gets its own number as value: the third is bound to
  // 3.
  for (int i = 1; i <= sqlite3_bind_parameter_count(st); ++i) sqlite3_bind_int(st, i, i);
  // Stops after 20 rows, so a query that yields rows without end still finishes. An error while
  // stepping also ends the loop and is accepted.
  for (int rows = 0; rows < 20 && sqlite3_step(st) == SQLITE_ROW; ++rows) {
  }
  sqlite3_finalize(st);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Built at the first input and kept for the whole process, which is why each run must undo its
  // changes.
  static World* world = new World();
  const std::string sql(reinterpret_cast<const char*>(data), size);
  Translation t;
  try {
    // Only database errors count as a refusal; an exception of another type leaves the function
    // and is reported as a crash.
    t = Translate(sql, world->catalog);
  } catch (const korva::EDatabaseError& e) {
    // rfind at position 0 tests the prefix, so the code has to open the message.
    if (e.Message.rfind("ORA-", 0) != 0 && e.Message.rfind("PLS-", 0) != 0) {
      std::fprintf(stderr, "error without an ORA- code: %s\n", e.Message.c_str());
      std::abort();
    }
    return 0;
  }
  sqlite3_exec(world->db, "SAVEPOINT fuzz", nullptr, nullptr, nullptr);
  RunOne(*world, t);
  sqlite3_exec(world->db, "ROLLBACK TO fuzz", nullptr, nullptr, nullptr);
  // ROLLBACK TO undoes the changes but leaves the savepoint open; without RELEASE they would pile
  // up from input to input.
  sqlite3_exec(world->db, "RELEASE fuzz", nullptr, nullptr, nullptr);
  return 0;
}
