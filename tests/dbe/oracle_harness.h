// Test bench for the dialect layer without the engine: an in-memory catalog,
// a raw SQLite connection with the SQL function library, a few server
// routines behind korva_call, and helpers that translate and run a
// statement and return its rows as text.
#pragma once
#include <sqlite3.h>

#include <charconv>
#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "dbe/oracle/Functions.h"
#include "dbe/oracle/Translator.h"
#include "rtl/Exceptions.h"
#include "rtl/Variant.h"

namespace korva::dbe::oracle::testing {

// A REAL value as the tables write it: 15 significant digits, a point.
inline std::string Shown(double d) {
  // to_chars writes no terminating zero, so the string ends at r.ptr. General format with 15
  // digits takes at most 22 characters, as in -1.23456789012345e-308, so the buffer cannot run
  // out.
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::general, 15);
  return std::string(buf, r.ptr);
}

// Names are compared exactly, so callers pass them in the case they were stored in. The pointers
// handed out lead into the maps and stay valid until that entry is erased.
class MemoryCatalog : public Catalog {
public:
  const CatalogTable* FindTable(std::string_view schema, std::string_view name) const override {
    auto it = tables.find(std::string(schema) + "." + std::string(name));
    return it == tables.end() ? nullptr : &it->second;
  }
  const CatalogRoutine* FindRoutine(std::string_view schema, std::string_view package,
                                    std::string_view name) const override {
    auto it = routines.find(Key(schema, package, name));
    return it == routines.end() ? nullptr : &it->second;
  }
  std::string DefaultSchema() const override { return "KORVA"; }
  // Gives KORVA.PKG_KORVA.SET_EMPRESA, or KORVA.SET_NLS_PARAMETERS when the package is empty. The
  // same text finds the declaration in routines and the body in bodies_, and must arrive as the
  // first argument of korva_call.
  static std::string Key(std::string_view s, std::string_view p, std::string_view n) {
    return std::string(s) + "." + (p.empty() ? std::string() : std::string(p) + ".") + std::string(n);
  }
  std::map<std::string, CatalogTable> tables;
  std::map<std::string, CatalogRoutine> routines;
};

using Row = std::vector<std::string>;
using Rows = std::vector<Row>;
using Binds = std::vector<std::pair<std::string, Variant>>;
using Routine = std::function<Variant(SessionState&, const std::vector<Variant>&)>;

// Run translates a statement against catalog and passes the result to Execute, which runs it on
// SQLite or changes session. Routine calls in the SQL come back through korva_call to Call, which
// finds the C++ body. Tables that statements create enter catalog, so later statements can be
// translated against them.
class Bench {
public:
  Bench() {
    if (sqlite3_open(":memory:", &db_) != SQLITE_OK) throw std::runtime_error("sqlite3_open");
    RegisterOracleFunctions(db_, &session);
    sqlite3_create_function_v2(db_, "korva_call", -1, SQLITE_UTF8, this, &Bench::Call, nullptr, nullptr, nullptr);
  }
  ~Bench() { sqlite3_close(db_); }
  // SQLite holds a pointer to this object as user data; a copy would share db_ and close it twice.
  Bench(const Bench&) = delete;
  Bench& operator=(const Bench&) = delete;

  // Translate needs the declaration and Call needs the body, so both are stored under the same
  // key; adding a name again replaces both.
  void AddRoutine(const std::string& schema, const std::string& package, const std::string& name, bool function,
                  FieldType result, int minArgs, int maxArgs, Routine body) {
    CatalogRoutine r;
    r.schema = schema;
    r.package = package;
    r.name = name;
    r.isFunction = function;
    r.result = result;
    r.minArgs = minArgs;
    r.maxArgs = maxArgs;
    catalog.routines[MemoryCatalog::Key(schema, package, name)] = r;
    bodies_[MemoryCatalog::Key(schema, package, name)] = std::move(body);
  }

  // Translates and runs any statement; returns the rows of a query.
  Rows Run(const std::string& sql, const Binds& binds = {}) {
    TranslateOptions options;
    // As the engine does: the bound types are known when the text runs.
    for (const auto& [name, v] : binds) {
      if (v.Type() == VarType::DateTime) options.paramTypes[name] = FieldType::DateTime;
      else if (v.IsNumeric()) options.paramTypes[name] = FieldType::Float;
      else if (v.Type() == VarType::String) options.paramTypes[name] = FieldType::Text;
    }
    // Routines may run statements of their own: keep this one apart.
    const Translation t = Translate(sql, catalog, options);
    // A routine that calls Run replaces last during Execute, so t and not last is executed. If
    // Translate throws, last keeps the earlier translation.
    last = t;
    return Execute(t, binds);
  }

  Rows Execute(const Translation& t, const Binds& binds) {
    switch (t.kind) {
      case StatementKind::Block: {
        // Steps run in order with the same binds; the first that throws ends the block, and what
        // earlier steps wrote stays.
        for (const auto& s : t.steps) Execute(s, binds);
        return {};
      }
      case StatementKind::AlterSession:
        if (t.settingName == "NLS_DATE_FORMAT") session.nlsDateFormat = t.settingValue;
        else session.nls[t.settingName] = t.settingValue;
        return {};
      case StatementKind::SetRole:
        session.enabledRoles[t.settingName] = true;
        return {};
      // The bench opens no transaction: each statement takes effect at once, and a rollback undoes
      // nothing.
      case StatementKind::Commit:
      case StatementKind::Rollback:
        return {};
      default: break;
    }
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, t.sqlite.c_str(), -1, &st, nullptr) != SQLITE_OK)
      throw EDatabaseError("SQLite refused: " + std::string(sqlite3_errmsg(db_)) + " in " + t.sqlite);
    for (std::size_t i = 0; i < t.params.size(); ++i) {
      const Variant* v = nullptr;
      for (const auto& [name, value] : binds)
        if (name == t.params[i]) v = &value;
      // SQLite counts parameters from 1. A parameter without a bind becomes null.
      const int k = static_cast<int>(i + 1);
      if (!v || v->IsNullOrEmpty()) sqlite3_bind_null(st, k);
      else if (v->Type() == VarType::String && v->ToString().empty()) sqlite3_bind_null(st, k);
      else if (v->Type() == VarType::String) sqlite3_bind_text(st, k, v->ToString().c_str(), -1, SQLITE_TRANSIENT);
      else if (v->Type() == VarType::Integer) sqlite3_bind_int64(st, k, v->ToInt64());
      else sqlite3_bind_double(st, k, v->ToFloat());
    }
    Rows rows;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      Row r;
      for (int c = 0; c < sqlite3_column_count(st); ++c) r.push_back(Cell(st, c));
      rows.push_back(std::move(r));
    }
    // The message is copied before the finalize, because the next call on the connection may
    // replace it.
    std::string err = rc == SQLITE_DONE ? std::string() : sqlite3_errmsg(db_);
    sqlite3_finalize(st);
    if (!err.empty()) throw EDatabaseError(err);
    // Reached only after success, so a failed create or drop leaves the catalog as it was.
    if (t.created) catalog.tables[t.created->schema + "." + t.created->name] = *t.created;
    if (t.kind == StatementKind::DropTable || t.kind == StatementKind::DropView)
      catalog.tables.erase(t.objectSchema + "." + t.objectName);
    return rows;
  }

  // Error text of a statement that must fail ("" when it did not).
  std::string ErrorOf(const std::string& sql, const Binds& binds = {}) {
    try {
      Run(sql, binds);
    } catch (const korva::Exception& e) {
      return e.Message;
    }
    return "";
  }

  // A whole REAL prints like an integer, 38.0 as 38, so expected rows need not know how SQLite
  // stored a number.
  static std::string Cell(sqlite3_stmt* st, int c) {
    switch (sqlite3_column_type(st, c)) {
      case SQLITE_NULL: return "<null>";
      case SQLITE_INTEGER: return std::to_string(sqlite3_column_int64(st, c));
      case SQLITE_FLOAT: return Shown(sqlite3_column_double(st, c));
      default: return reinterpret_cast<const char*>(sqlite3_column_text(st, c));
    }
  }

  sqlite3* Db() { return db_; }

  MemoryCatalog catalog;
  SessionState session;
  Translation last;

private:
  static Variant ValueOf(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
      case SQLITE_NULL: return Variant::Null();
      case SQLITE_INTEGER: return Variant(static_cast<std::int64_t>(sqlite3_value_int64(v)));
      case SQLITE_FLOAT: return Variant(sqlite3_value_double(v));
      default: return Variant(std::string(reinterpret_cast<const char*>(sqlite3_value_text(v))));
    }
  }

  static void Call(sqlite3_context* c, int n, sqlite3_value** a) {
    auto* self = static_cast<Bench*>(sqlite3_user_data(c));
    const std::string name(reinterpret_cast<const char*>(sqlite3_value_text(a[0])));
    std::vector<Variant> args;
    for (int i = 1; i < n; ++i) args.push_back(ValueOf(a[i]));
    try {
      // The body gets the live session, so what it sets is there for later statements.
      const Variant r = self->bodies_.at(name)(self->session, args);
      switch (r.Type()) {
        case VarType::Null:
        case VarType::Empty: sqlite3_result_null(c); break;
        case VarType::Integer: sqlite3_result_int64(c, r.ToInt64()); break;
        case VarType::Float:
        case VarType::DateTime: sqlite3_result_double(c, r.ToFloat()); break;
        default: {
          const std::string s = r.ToString();
          if (s.empty()) sqlite3_result_null(c);
          else sqlite3_result_text(c, s.c_str(), -1, SQLITE_TRANSIENT);
        }
      }
    } catch (const korva::Exception& e) {
      // A C++ exception must not pass through SQLite's C code. The message becomes the SQL error
      // instead, and Execute throws it again as EDatabaseError.
      sqlite3_result_error(c, e.Message.c_str(), -1);
    }
  }

  sqlite3* db_ = nullptr;
  std::map<std::string, Routine> bodies_;
};

}  // namespace korva::dbe::oracle::testing
