// Server routines: the process-wide registry, the SQLite function
// korva_call('SCHEMA.PACKAGE.NAME', args...) through which translated SQL
// reaches them, and calls from C++.
#include "dbe/Routines.h"

#include <algorithm>

#include "Internal.h"
#include "rtl/Exceptions.h"
#include "oracle/Errors.h"

namespace korva::dbe {

namespace {

// Keeps routines with C++ or SQL bodies in one process-wide list and runs them by name. Define
// stores names in upper case and lookups fold theirs, so case does not matter. SQL arrives through
// KorvaCall and C++ through CallRoutine; both end in CallRoutineIn, which resolves the name
// against the session's schema, checks the argument count and runs the body. Exceptions on the SQL
// path are parked in the connection's pending field. The registry's mutex guards the list alone:
// bodies run outside it, on a copy of the definition.
bool SameName(std::string_view a, std::string_view b) { return Upper(a) == Upper(b); }

std::string QualifiedName(const RoutineDef& d) {
  return d.package.empty() ? d.schema + "." + d.name : d.schema + "." + d.package + "." + d.name;
}

// A static inside the function is built at first use, so a RoutineSetRegistrar constructed during
// the static initialisation of another source file still finds the list ready.
std::vector<std::string>& SetNames() {
  static std::vector<std::string> names;
  return names;
}

// Drops blanks and double quotes and folds the rest: hr."Pay".Run gives HR, PAY, RUN. The last
// piece is pushed even when empty, so the result has at least one part.
std::vector<std::string> SplitName(std::string_view qualified) {
  std::vector<std::string> parts;
  std::string cur;
  for (char ch : qualified) {
    if (ch == '.') {
      parts.push_back(Upper(cur));
      cur.clear();
    } else if (ch != ' ' && ch != '"') {
      cur += ch;
    }
  }
  parts.push_back(Upper(cur));
  return parts;
}

// Finds "A.B.C" (schema, package, name) or "A.B" (schema routine, else a
// package of the default schema) or "A" (routine of the default schema).
bool Resolve(const Connection::Impl& conn, std::string_view qualified, RoutineDef& def) {
  auto parts = SplitName(qualified);
  const auto& reg = RoutineRegistry::Global();
  // CURRENT_SCHEMA, once set, replaces the login name as the default schema.
  std::string schema = conn.session.currentSchema.empty() ? conn.session.user : conn.session.currentSchema;
  if (parts.size() == 3) return reg.Find(parts[0], parts[1], parts[2], &def);
  if (parts.size() == 2)
    return reg.Find(parts[0], "", parts[1], &def) || reg.Find(schema, parts[0], parts[1], &def);
  if (parts.size() == 1) return reg.Find(schema, "", parts[0], &def);
  return false;
}

// Binds each argument by position, as "1", "2" and so on, and also under its declared name where
// there is one, so the SQL may use either form. A function's result is the first column of the
// first row, or NULL when there is no row.
Variant RunSqlBody(Connection& connection, const RoutineDef& def, const std::vector<Variant>& args) {
  auto st = connection.Prepare(def.sqlBody);
  for (std::size_t i = 0; i < args.size(); ++i) {
    st->Bind(std::to_string(i + 1), args[i]);
    if (i < def.paramNames.size()) st->Bind(def.paramNames[i], args[i]);
  }
  if (!def.isFunction) {
    st->Execute();
    return Variant::Null();
  }
  auto cur = st->Open();
  if (!cur->Next() || cur->Fields().empty()) return Variant::Null();
  return cur->Value(0);
}

// argv[0] holds the routine's name and the rest are its arguments. Both catch clauses are needed
// because a C++ exception must not unwind through SQLite's C frames.
void KorvaCall(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  auto* conn = static_cast<Connection::Impl*>(sqlite3_user_data(ctx));
  try {
    if (argc < 1 || sqlite3_value_type(argv[0]) != SQLITE_TEXT) throw EDatabaseError(ora::Message(ora::k06550Call));
    std::string name(reinterpret_cast<const char*>(sqlite3_value_text(argv[0])),
                     static_cast<std::size_t>(sqlite3_value_bytes(argv[0])));
    std::vector<Variant> args;
    // argc is at least 1 after the check above, so the subtraction cannot go below zero.
    args.reserve(static_cast<std::size_t>(argc - 1));
    for (int i = 1; i < argc; ++i) args.push_back(SqliteValue(argv[i]));
    ResultVariant(ctx, CallRoutineIn(*conn, name, std::move(args)));
  } catch (const std::exception& e) {
    // The statement fails with this text; the engine rethrows the original
    // exception to whoever ran the statement.
    conn->pending = std::current_exception();
    sqlite3_result_error(ctx, e.what(), -1);
  } catch (...) {
    conn->pending = std::current_exception();
    sqlite3_result_error(ctx, ora::Message(ora::k06512).c_str(), -1);
  }
}

}  // namespace

// ---------------------------------------------------------------- CallContext

const Variant& CallContext::Arg(std::size_t i) const {
  // An index past the arguments given yields NULL, so a body can read its optional arguments
  // without counting them. The object is static because a reference to it is returned.
  static const Variant null = Variant::Null();
  return i < args.size() ? args[i] : null;
}

// An unset variable reads as NULL, and reading it does not create an entry. The key is folded as
// in SetPackageVar, so the two agree whatever the case.
Variant CallContext::PackageVar(std::string_view key) const {
  auto it = session.packageVars.find(Upper(key));
  return it == session.packageVars.end() ? Variant::Null() : it->second;
}

void CallContext::SetPackageVar(std::string_view key, Variant value) {
  session.packageVars[Upper(key)] = std::move(value);
}

// ---------------------------------------------------------------- registry

RoutineRegistry& RoutineRegistry::Global() {
  static RoutineRegistry registry;
  return registry;
}

// Folds and checks everything before the list is touched, so a refused definition leaves the
// registry as it was. The schema, package and name form the key: defining the same key again
// replaces the old routine, so two routines cannot differ by argument count alone.
void RoutineRegistry::Define(RoutineDef def) {
  def.schema = Upper(def.schema);
  def.package = Upper(def.package);
  def.name = Upper(def.name);
  for (auto& p : def.paramNames) p = Upper(p);
  if (def.schema.empty() || def.name.empty())
    throw EDatabaseError("A routine needs a schema and a name");
  // The two sides say "has a C++ body" and "has an SQL body". They are equal when both are present
  // or both are missing, and either case is refused.
  if (static_cast<bool>(def.body) == !def.sqlBody.empty())
    throw EDatabaseError("Routine " + QualifiedName(def) + " needs exactly one body, C++ or SQL");
  if (def.minArgs < 0 || def.minArgs > def.maxArgs)
    throw EDatabaseError("Routine " + QualifiedName(def) + " has a wrong argument count range");
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto& r : routines_) {
    if (r.schema == def.schema && r.package == def.package && r.name == def.name) {
      r = std::move(def);
      return;
    }
  }
  routines_.push_back(std::move(def));
}

void RoutineRegistry::DefineFunction(std::string schema, std::string package, std::string name,
                                     FieldType result, int minArgs, int maxArgs, RoutineBody body) {
  RoutineDef d;
  d.schema = std::move(schema);
  d.package = std::move(package);
  d.name = std::move(name);
  d.isFunction = true;
  d.result = result;
  d.minArgs = minArgs;
  d.maxArgs = maxArgs;
  d.body = std::move(body);
  Define(std::move(d));
}

// Leaves isFunction and result at RoutineDef's defaults, as a procedure has no result type to
// give.
void RoutineRegistry::DefineProcedure(std::string schema, std::string package, std::string name, int minArgs,
                                      int maxArgs, RoutineBody body) {
  RoutineDef d;
  d.schema = std::move(schema);
  d.package = std::move(package);
  d.name = std::move(name);
  d.minArgs = minArgs;
  d.maxArgs = maxArgs;
  d.body = std::move(body);
  Define(std::move(d));
}

// Returns false when nothing matched. A call already under way is not disturbed, since it works on
// its own copy.
bool RoutineRegistry::Remove(std::string_view schema, std::string_view package, std::string_view name) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = std::find_if(routines_.begin(), routines_.end(), [&](const RoutineDef& r) {
    return SameName(r.schema, schema) && SameName(r.package, package) && SameName(r.name, name);
  });
  if (it == routines_.end()) return false;
  routines_.erase(it);
  return true;
}

bool RoutineRegistry::Find(std::string_view schema, std::string_view package, std::string_view name,
                           RoutineDef* out) const {
  std::string s = Upper(schema), p = Upper(package), n = Upper(name);
  std::lock_guard<std::mutex> lock(mutex_);
  for (const auto& r : routines_) {
    if (r.schema == s && r.package == p && r.name == n) {
      // Copied while the lock is held, because a later Define or Remove may overwrite or move the
      // element. Pass a null out to ask only whether the routine exists.
      if (out) *out = r;
      return true;
    }
  }
  return false;
}

std::vector<RoutineDef> RoutineRegistry::All() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return routines_;
}

// Constructing one installs a whole set. The name is listed after install has returned, so a set
// whose install throws is not reported as registered.
RoutineSetRegistrar::RoutineSetRegistrar(const char* name, void (*install)(RoutineRegistry&)) {
  install(RoutineRegistry::Global());
  SetNames().push_back(name ? name : "");
}

std::vector<std::string> RegisteredRoutineSets() { return SetNames(); }

// ---------------------------------------------------------------- calls

Variant CallRoutineIn(Connection::Impl& conn, std::string_view qualifiedName, std::vector<Variant> args) {
  conn.CheckOpen();
  // Working on a copy means the registry's lock is free while the body runs, so a body may call or
  // define other routines without a deadlock.
  RoutineDef def;
  if (!Resolve(conn, qualifiedName, def))
    throw EDatabaseError(ora::Message(ora::k06550Pls00201, {Upper(qualifiedName)}));
  int n = static_cast<int>(args.size());
  // Counted before empty texts become NULL, so an empty string still counts as an argument. With a
  // range of 1 to 2, calls with 0 or 3 arguments fail here.
  if (n < def.minArgs || n > def.maxArgs) throw EDatabaseError(ora::Message(ora::k06553Pls306, {def.name}));
  // Oracle has no empty strings: a routine never sees ''.
  for (auto& a : args)
    if (IsEmptyText(a)) a = Variant::Null();
  if (def.body) {
    CallContext ctx{*conn.owner, conn.session, std::move(args)};
    Variant r = def.body(ctx);
    return def.isFunction ? r : Variant::Null();
  }
  return RunSqlBody(*conn.owner, def, args);
}

Variant CallRoutine(Connection& connection, std::string_view qualifiedName, std::vector<Variant> args) {
  return CallRoutineIn(connection.impl(), qualifiedName, std::move(args));
}

// The -1 lets SQLite accept any number of arguments, leaving the count to CallRoutineIn. SQLite
// keeps the bare address of conn, which must therefore stay valid as long as the function is
// registered.
void RegisterEngineFunctions(Connection::Impl& conn) {
  int rc = sqlite3_create_function_v2(conn.db, "korva_call", -1, SQLITE_UTF8, &conn, KorvaCall, nullptr,
                                      nullptr, nullptr);
  if (rc != SQLITE_OK) RaiseSqlite(conn, rc);
}

}  // namespace korva::dbe
