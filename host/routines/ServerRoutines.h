// The host's server routines on a PostgreSQL server: the same routines as
// HostRoutines.h, written in PL/pgSQL and run inside the server, their state
// kept per session (custom settings); the logins' group and what it may
// read and write; the per-session and per-user rows guarded by row security.
#pragma once
#include <string>
#include <string_view>

namespace korva::dbe {
class Connection;
}

namespace korva::host {

// The group every ERP login belongs to: it reads the ERP's tables and
// writes only rows of its own. The KORVA_USER role gives no rights on a
// server (the server has no roles that ask for a password).
inline constexpr std::string_view kLoginGroup = "korva_erp";

// Installs (or replaces) the routines, grants and row security on a server
// where the schema's tables exist. Raises EDatabaseError.
void InstallServerRoutines(dbe::Connection& server);

// Makes `user` a login of the ERP (member of the group) when it is none yet;
// no password is set: the administrator gives one (ALTER ROLE ... PASSWORD).
void CreateErpLogin(dbe::Connection& server, std::string_view user);
// A name (a login, a role) quoted for the server's own SQL.
std::string QuotedServerName(std::string_view name);

}  // namespace korva::host
