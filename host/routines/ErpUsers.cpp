// The ERP's users: permission rows through the dialect, logins in the
// server's own SQL (see ErpUsers.h).
#include "routines/ErpUsers.h"

#include <algorithm>
#include <map>

#include "dbe/Engine.h"
#include "dbe/Routines.h"
#include "routines/ServerRoutines.h"
#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"

namespace korva::host {

namespace {

// Manages what makes up a user: rows in korva.usuario_empresa naming its companies and, on a
// server, a login that is a member of kLoginGroup. Rows hold the name in upper case and roles in
// lower case, so ErpUserName folds what was typed and LowerCase is applied for role lookups.
// Changes of several statements run inside Atomically, after the checks, so that rows and login
// change together. A database file has only the rows, so a user there lasts as long as it has one.
struct Login {
  bool exists = false, erp = false, administrator = false;
};

// Finds the role by its lower-case name; all three flags stay false when there is none. The
// query's first column is the administrator flag and its second the membership, the reverse of the
// struct's order. Only direct membership of the group counts.
Login LoginOf(dbe::Connection& c, const std::string& name) {
  const auto rows = c.QueryServerSql(
      "SELECT r.rolsuper OR r.rolcreaterole, EXISTS (SELECT 1 FROM pg_auth_members m JOIN pg_roles g ON g.oid = m.roleid"
      " WHERE m.member = r.oid AND g.rolname = $2) FROM pg_roles r WHERE r.rolname = $1",
      {LowerCase(name), std::string(kLoginGroup)});
  if (rows.empty()) return {};
  return {true, rows[0][1] == "t", rows[0][0] == "t"};
}

// The login must be one of the ERP's: administration never touches another role.
void CheckErpLogin(dbe::Connection& c, const std::string& name) {
  const Login l = LoginOf(c, name);
  if (!l.exists) throw EInvalidOperation("there is no user " + name + " (korva-host user add creates one)");
  // Membership alone is not enough: a superuser, or a role that may create roles, is refused even
  // inside the group.
  if (!l.erp || l.administrator)
    throw EInvalidOperation("the login " + LowerCase(name) + " is not an ERP user (a member of " +
                            std::string(kLoginGroup) + ") and is left alone");
}

// Stops at the first unknown code. Callers run it before they write; an empty list passes.
void CheckCompanies(dbe::Connection& c, const std::vector<int>& companies) {
  for (int company : companies)
    if (c.QueryValue("SELECT COUNT(*) FROM korva_fis.empresa WHERE codigo_empresa = :c", {{"c", Variant(company)}})
            .ToInt64() == 0)
      throw EInvalidOperation("there is no company " + std::to_string(company));
}

// Runs `work` in one transaction: all of it or nothing.
template <class F>
void Atomically(dbe::Connection& c, F work) {
  c.StartTransaction();
  try {
    work();
    c.Commit();
  } catch (...) {
    // A failing rollback is swallowed so that the caller gets the error that caused it, through
    // the rethrow below.
    try {
      c.Rollback();
    } catch (...) {}
    throw;
  }
}

// Counts the rows really inserted. The NOT EXISTS test sees earlier inserts of the same
// transaction, so companies 5 and 5 add one row and count 1. The transaction is the caller's.
int Grant(dbe::Connection& c, const std::string& name, const std::vector<int>& companies) {
  int changed = 0;
  for (int company : companies)
    changed += static_cast<int>(
        c.Execute("INSERT INTO korva.usuario_empresa (usuario, codigo_empresa) SELECT :u, :c FROM dual"
                  " WHERE NOT EXISTS (SELECT 1 FROM korva.usuario_empresa WHERE usuario = :u AND codigo_empresa = :c)",
                  {{"u", Variant(name)}, {"c", Variant(company)}}));
  return changed;
}

}  // namespace

// Checks and folds in one pass, stopping at the first bad character: "ana_1" gives "ANA_1", "1ana"
// is refused. The ranges are plain ASCII, so accented letters are refused too.
std::string ErpUserName(std::string_view typed) {
  std::string name;
  bool ok = !typed.empty() && typed.size() <= 30;
  for (std::size_t i = 0; ok && i < typed.size(); ++i) {
    const char c = typed[i];
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    ok = letter || (i > 0 && ((c >= '0' && c <= '9') || c == '_'));
    name += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  }
  if (!ok)
    throw EConvertError("'" + std::string(typed) +
                        "' is not a user name: letters, digits and '_', a letter first, at most 30 characters");
  return name;
}

// Merges two sources in a map keyed by the upper-case name, which also sorts the result. A user
// may have rows and no login, or a login and no rows.
std::vector<ErpUser> ListErpUsers(dbe::Connection& c) {
  std::map<std::string, ErpUser> users;
  {
    auto st = c.Prepare("SELECT usuario, codigo_empresa FROM korva.usuario_empresa ORDER BY usuario, codigo_empresa");
    for (auto cur = st->Open(); cur->Next();) {
      ErpUser& u = users[cur->Value(0).ToString()];
      u.name = cur->Value(0).ToString();
      u.companies.push_back(cur->Value(1).ToInt());
    }
  }
  if (c.IsServer()) {
    for (const auto& row :
         c.QueryServerSql("SELECT upper(r.rolname) FROM pg_roles r JOIN pg_auth_members m ON m.member = r.oid"
                          " JOIN pg_roles g ON g.oid = m.roleid WHERE g.rolname = $1 AND r.rolcanlogin",
                          {std::string(kLoginGroup)})) {
      ErpUser& u = users[row[0]];
      u.name = row[0];
      u.login = true;
    }
    // Only a superuser may read whether a login has a password.
    try {
      for (const auto& row : c.QueryServerSql("SELECT upper(rolname), rolpassword IS NOT NULL FROM pg_authid")) {
        // pg_authid holds the server's other roles as well; find, unlike [], does not add them to
        // the list.
        auto it = users.find(row[0]);
        if (it != users.end() && it->second.login) it->second.password = row[1] == "t";
      }
    } catch (const EDatabaseError&) {}
  }
  std::vector<ErpUser> out;
  for (auto& [name, u] : users) out.push_back(std::move(u));
  return out;
}

void AddErpUser(dbe::Connection& c, std::string_view typed, std::string_view password,
                const std::vector<int>& companies) {
  const std::string name = ErpUserName(typed);
  CheckCompanies(c, companies);
  if (!c.IsServer()) {
    if (companies.empty())
      throw EInvalidOperation(
          "a database file has no logins: a user there is the companies it may see; name at least one");
    // In a file a user exists only through its rows, so any row means the name is taken.
    if (c.QueryValue("SELECT COUNT(*) FROM korva.usuario_empresa WHERE usuario = :u", {{"u", Variant(name)}}).ToInt64())
      throw EInvalidOperation("the user " + name + " already exists");
    Atomically(c, [&] { Grant(c, name, companies); });
    return;
  }
  if (password.empty()) throw EInvalidOperation("a login needs a password");
  if (LoginOf(c, name).exists) throw EInvalidOperation("the login " + LowerCase(name) + " already exists");
  // PostgreSQL's role statements are transactional, so a failed grant of companies also takes back
  // the new role. The group membership is what CheckErpLogin later looks for; without it the other
  // calls would refuse this login.
  Atomically(c, [&] {
    dbe::CreateRole(c, name, password);
    c.ExecuteServerSql("GRANT " + std::string(kLoginGroup) + " TO " + QuotedServerName(LowerCase(name)));
    Grant(c, name, companies);
  });
}

void SetErpUserPassword(dbe::Connection& c, std::string_view typed, std::string_view password) {
  const std::string name = ErpUserName(typed);
  if (!c.IsServer()) throw EInvalidOperation("a database file has no logins, so no passwords");
  if (password.empty()) throw EInvalidOperation("a login needs a password");
  // Without this check the call could change the password of a role outside the ERP, such as the
  // administrator's.
  CheckErpLogin(c, name);
  dbe::SetRolePassword(c, name, password);
}

// On a file no check asks whether the user exists, so granting to a new name creates that user.
int GrantCompanies(dbe::Connection& c, std::string_view typed, const std::vector<int>& companies) {
  const std::string name = ErpUserName(typed);
  if (c.IsServer()) CheckErpLogin(c, name);
  CheckCompanies(c, companies);
  int changed = 0;
  Atomically(c, [&] { changed = Grant(c, name, companies); });
  return changed;
}

// Checks neither the login nor the companies, so rows whose login or company is gone can still be
// taken away. Pairs that do not exist add 0 to the count.
int RevokeCompanies(dbe::Connection& c, std::string_view typed, const std::vector<int>& companies) {
  const std::string name = ErpUserName(typed);
  int changed = 0;
  Atomically(c, [&] {
    for (int company : companies)
      changed +=
          static_cast<int>(c.Execute("DELETE FROM korva.usuario_empresa WHERE usuario = :u AND codigo_empresa = :c",
                                     {{"u", Variant(name)}, {"c", Variant(company)}}));
  });
  return changed;
}

void RemoveErpUser(dbe::Connection& c, std::string_view typed) {
  const std::string name = ErpUserName(typed);
  if (!c.IsServer()) {
    // The number of deleted rows doubles as the test that the user existed.
    if (c.Execute("DELETE FROM korva.usuario_empresa WHERE usuario = :u", {{"u", Variant(name)}}) == 0)
      throw EInvalidOperation("there is no user " + name);
    return;
  }
  CheckErpLogin(c, name);
  // session_user is the role that logged in and stays the same after SET ROLE. The query has no
  // table, so it returns exactly one row.
  if (c.QueryServerSql("SELECT session_user = $1", {LowerCase(name)})[0][0] == "t")
    throw EInvalidOperation("a login cannot remove itself");
  // Rows and role go together: if the role cannot be dropped, the user keeps its companies.
  Atomically(c, [&] {
    c.Execute("DELETE FROM korva.usuario_empresa WHERE usuario = :u", {{"u", Variant(name)}});
    dbe::DropRole(c, name);
  });
}

}  // namespace korva::host
