// The ERP's users as an administrator keeps them: which companies each may
// see (korva.usuario_empresa) and, on a PostgreSQL server, the login of
// each (a member of the korva_erp group, with its own password). A database
// file has no logins: whoever may open the file may act as any user, and a
// user there is only the companies given to it.
//
// Every change needs the database's administrator; an ERP login's attempt
// fails with ORA-01031 and changes nothing. Raises EDatabaseError.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korva::dbe {
class Connection;
}

namespace korva::host {

struct ErpUser {
  std::string name;              // as the permission rows hold it: upper case
  std::vector<int> companies;    // ascending
  bool login = false;            // a login of the server (always false on a file)
  std::optional<bool> password;  // whether the login has one (unknown when the
                                 // administrator may not read it)
};

// A user's name as typed: letters, digits and '_', a letter first, at most
// 30 characters; the result is upper case. Raises EConvertError otherwise.
std::string ErpUserName(std::string_view typed);

std::vector<ErpUser> ListErpUsers(dbe::Connection& c);

// A new user with the given companies (each must exist). On a server, a
// login with that password (not empty), which the server keeps as a SCRAM
// verifier; on a file at least one company is needed.
void AddErpUser(dbe::Connection& c, std::string_view name, std::string_view password,
                const std::vector<int>& companies);

// A login's new password (a server only).
void SetErpUserPassword(dbe::Connection& c, std::string_view name, std::string_view password);

// Gives or takes away companies; returns how many permissions changed.
int GrantCompanies(dbe::Connection& c, std::string_view name, const std::vector<int>& companies);
int RevokeCompanies(dbe::Connection& c, std::string_view name, const std::vector<int>& companies);

// Takes away the user's companies and, on a server, drops its login (an ERP
// login only: never an administrator or another role).
void RemoveErpUser(dbe::Connection& c, std::string_view name);

}  // namespace korva::host
