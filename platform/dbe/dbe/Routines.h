// Server routines and roles.
//
// A schema installer defines functions, procedures and package routines
// whose bodies are C++ (receiving the calling session and the arguments) or
// Oracle SQL. They live in the process-wide registry, so every connection
// of the process sees them; SQL reaches them as SCHEMA.NAME or
// SCHEMA.PACKAGE.NAME, with or without parentheses, in expressions and in
// anonymous blocks ("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:e); END;").
//
// A library that brings a routine set registers it at load time:
//
//   static void Install(korva::dbe::RoutineRegistry& r) {
//     r.DefineFunction("KORVA", "PKG_KORVA", "GET_EMPRESA", FieldType::Float, 0, 0,
//                      [](korva::dbe::CallContext& c) {
//                        return c.PackageVar("KORVA.PKG_KORVA.EMPRESA"); });
//   }
//   static korva::dbe::RoutineSetRegistrar reg("korva", Install);
//
// (or calls RoutineRegistry::Global() from its own start-up code).
// Bodies raise korva::EDatabaseError with an ORA text to fail the calling
// statement ("ORA-20001: ..." for application errors); the caller receives
// that same exception.
//
// Roles are kept in the database file with a salted password hash; the
// clear password is never stored. On a server they are the server's own
// roles with a SCRAM verifier, and the server checks the password. SET ROLE r IDENTIFIED BY p enables r in
// the session only with the right password (else ORA-01979 / ORA-01924).
#pragma once
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "dbe/Types.h"
#include "rtl/Variant.h"

namespace korva::dbe {

class Connection;

struct CallContext {
  Connection& connection;    // the calling connection: bodies may run SQL on it
  SessionState& session;     // its session state
  std::vector<Variant> args; // the arguments as passed (text "" arrives as Null)

  const Variant& Arg(std::size_t i) const;  // Null when absent
  int ArgCount() const { return static_cast<int>(args.size()); }
  // Package variables of the session, by "SCHEMA.PACKAGE.VAR" (any case).
  Variant PackageVar(std::string_view key) const;  // Null when never set
  void SetPackageVar(std::string_view key, Variant value);
};

using RoutineBody = std::function<Variant(CallContext&)>;

struct RoutineDef {
  std::string schema, package, name;  // package empty for a stand-alone routine; stored upper case
  bool isFunction = false;
  FieldType result = FieldType::Unknown;  // of a function
  int minArgs = 0, maxArgs = 0;
  // Exactly one body:
  RoutineBody body;      // C++
  std::string sqlBody;   // Oracle SQL; arguments bound as :1, :2, ... and by paramNames.
                         // A function returns the first column of the query's first
                         // row (Null without rows); a procedure runs a statement or block.
  std::vector<std::string> paramNames;
};

class RoutineRegistry {
public:
  static RoutineRegistry& Global();

  // Defines or replaces a routine. Raises EDatabaseError for a malformed
  // definition (no name, no body or two bodies, minArgs > maxArgs).
  void Define(RoutineDef def);
  void DefineFunction(std::string schema, std::string package, std::string name, FieldType result,
                      int minArgs, int maxArgs, RoutineBody body);
  void DefineProcedure(std::string schema, std::string package, std::string name,
                       int minArgs, int maxArgs, RoutineBody body);
  bool Remove(std::string_view schema, std::string_view package, std::string_view name);

  // A copy of the definition (names compared ignoring case); false when absent.
  bool Find(std::string_view schema, std::string_view package, std::string_view name,
            RoutineDef* out = nullptr) const;
  std::vector<RoutineDef> All() const;

private:
  mutable std::mutex mutex_;
  std::vector<RoutineDef> routines_;
};

// Registers a routine set in the global registry when its library loads.
struct RoutineSetRegistrar {
  RoutineSetRegistrar(const char* name, void (*install)(RoutineRegistry&));
};
// Names of the routine sets registered so far, in registration order.
std::vector<std::string> RegisteredRoutineSets();

// Calls a routine as SQL would ("SCHEMA.PACKAGE.NAME" or "SCHEMA.NAME", any
// case) in the connection's session. Raises ORA-06550 style errors for an
// unknown routine or a wrong number of arguments.
Variant CallRoutine(Connection& connection, std::string_view qualifiedName,
                    std::vector<Variant> args = {});

// Roles of the installation (stored in the database file; on a server, the
// server's own roles, with a SCRAM verifier of the password).
void CreateRole(Connection& connection, std::string_view role, std::string_view password);
void DropRole(Connection& connection, std::string_view role);
// Gives an existing role a new password (ORA-01919 when there is none).
void SetRolePassword(Connection& connection, std::string_view role, std::string_view password);
bool RoleExists(Connection& connection, std::string_view role);
// What SET ROLE does: enables the role in the session when the password
// matches; raises ORA-01924 (unknown role) or ORA-01979 (wrong password).
// On a server the server checks the password, and the session keeps its
// login's rights: the role adds none there.
void SetRole(Connection& connection, std::string_view role, std::string_view password);

}  // namespace korva::dbe
