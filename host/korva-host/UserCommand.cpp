// korva-host user: the administrator's command for the ERP's users - who
// may log in to a server (with a password typed on the terminal, never an
// argument) and which companies each user may see.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Arguments.h"
#include "Commands.h"
#include "Connect.h"
#include "dbe/Engine.h"
#include "routines/ErpUsers.h"
#include "rtl/Exceptions.h"

namespace korva::host {

namespace {

// Turns a command line into one listing or change of users. Parse checks the words without
// touching a database, then UserCommand opens the connection and hands the work to the ErpUsers
// routines. That split sets the exit status: a mistake caught before the connection opens returns
// 2, a failure after it returns 1. Whether the connection is a server decides if passwords are
// asked for and which columns List prints.
constexpr const char* kUsage =
    "usage: korva-host user list     --db FILE|URL\n"
    "       korva-host user add      --db FILE|URL NAME [COMPANY...]\n"
    "       korva-host user password --db URL NAME\n"
    "       korva-host user grant    --db FILE|URL NAME COMPANY...\n"
    "       korva-host user revoke   --db FILE|URL NAME COMPANY...\n"
    "       korva-host user remove   --db FILE|URL NAME\n"
    "\n"
    "Keeps the ERP's users: which companies each may see and, on a PostgreSQL\n"
    "server, the login of each, with its own password. Run it as the\n"
    "database's administrator: an ERP login may change none of this.\n"
    "  list                    every user, its login and its companies\n"
    "  add NAME [COMPANY...]   a new user that may see the companies given\n"
    "  password NAME           a new password for a user's login\n"
    "  grant NAME COMPANY...   gives the user the companies\n"
    "  revoke NAME COMPANY...  takes the companies away from the user\n"
    "  remove NAME             takes away all its companies and its login\n"
    "  --db FILE|URL           the database file, or the server's URL with an\n"
    "                          administrator's login\n"
    "  NAME                    letters, digits and '_', a letter first, at most 30\n"
    "  COMPANY                 a company's code\n"
    "On a server, add and password ask for the user's password on the terminal\n"
    "(twice, not shown); without a terminal they read the first line of\n"
    "standard input. A database file has no logins: whoever may open the file\n"
    "may act as any user, and a user there is the companies given to it.\n"
    "Exit status: 0 done, 2 bad arguments, 1 refused or failed.\n";

struct UserOptions {
  std::string action, db, name;
  std::vector<int> companies;
};

// Gathers the plain words first and gives them meaning by position afterwards, so --db may stand
// anywhere among them. The loop starts at 0 because main has already dropped the program's name
// and "user".
UserOptions Parse(int argc, char** argv) {
  UserOptions o;
  std::vector<std::string> words;
  for (int i = 0; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--db") {
      if (i + 1 >= argc) throw UsageError{"--db needs a value"};
      if (!o.db.empty()) throw UsageError{"--db is given twice"};
      // Stepping over the value here means it is never tested as an option itself, even when it
      // starts with "--".
      o.db = argv[++i];
    } else if (a.rfind("--", 0) == 0) {
      throw UsageError{"unknown option '" + a + "'"};
    } else {
      words.push_back(a);
    }
  }
  if (words.empty()) throw UsageError{"say what to do: list, add, password, grant, revoke or remove"};
  o.action = words[0];
  const bool named = o.action != "list";
  if (o.action != "list" && o.action != "add" && o.action != "password" && o.action != "grant" &&
      o.action != "revoke" && o.action != "remove")
    throw UsageError{"unknown action '" + o.action + "'"};
  if (o.db.empty()) throw UsageError{"--db FILE|URL is required"};
  if (named && words.size() < 2) throw UsageError{o.action + " needs the user's NAME"};
  if (named) o.name = words[1];
  // "list" has no name, so its surplus words start at index 1; for the other actions index 1 is
  // the name and companies start at 2.
  for (std::size_t i = named ? 2 : 1; i < words.size(); ++i) {
    // Only these three actions take companies, so "remove ANA 5" is refused instead of ignoring
    // the 5.
    if (o.action != "add" && o.action != "grant" && o.action != "revoke")
      throw UsageError{"unexpected argument '" + words[i] + "'"};
    o.companies.push_back(static_cast<int>(WholeNumber("COMPANY", words[i].c_str(), 1, 9999)));
  }
  // "add" may come without companies: a server login can exist with none, and AddErpUser refuses
  // the case for a database file.
  if ((o.action == "grant" || o.action == "revoke") && o.companies.empty())
    throw UsageError{o.action + " needs at least one COMPANY"};
  return o;
}

// Joins the codes for display: 1 and 20 give "1, 20", and an empty list gives "-" so that the
// column is never blank.
std::string Companies(const std::vector<int>& companies) {
  std::string s;
  for (int c : companies) s += (s.empty() ? "" : ", ") + std::to_string(c);
  return s.empty() ? "-" : s;
}

void List(dbe::Connection& c) {
  const auto users = ListErpUsers(c);
  const bool server = c.IsServer();
  if (server) std::printf("%-30s  %-5s  %-8s  %s\n", "USER", "LOGIN", "PASSWORD", "COMPANIES");
  else std::printf("%-30s  %s\n", "USER", "COMPANIES");
  for (const auto& u : users) {
    if (!server) {
      std::printf("%-30s  %s\n", u.name.c_str(), Companies(u.companies).c_str());
      continue;
    }
    // The order of the tests matters: password is optional and may be read only once it is known
    // to be set. It stays unset when ListErpUsers could not read it from the server, shown as "?".
    const char* password = !u.login ? "-" : !u.password ? "?" : *u.password ? "yes" : "no";
    std::printf("%-30s  %-5s  %-8s  %s\n", u.name.c_str(), u.login ? "yes" : "no", password,
                Companies(u.companies).c_str());
  }
}

}  // namespace

// Two try blocks keep the statuses apart: the first covers the arguments alone, the second all
// that needs the database.
int UserCommand(int argc, char** argv) {
  UserOptions o;
  try {
    if (WantsHelp(argc, argv)) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    o = Parse(argc, argv);
    // The result is dropped on purpose. The call makes a malformed name end with status 2 before
    // any connection or password prompt; the upper-case form is taken again below.
    if (o.action != "list") ErpUserName(o.name);
  } catch (const UsageError& e) {
    std::fprintf(stderr, "korva-host user: %s\n\n%s", e.message.c_str(), kUsage);
    return 2;
  } catch (const EConvertError& e) {
    std::fprintf(stderr, "korva-host user: %s\n", e.Message.c_str());
    return 2;
  }
  try {
    dbe::ConnectOptions co = ConnectOptionsFor(o.db);
    // The administrator's own password, when the server asks and a person is there.
    if (::isatty(STDIN_FILENO))
      co.askPassword = [] { return ReadPassword("Password of the administrator's login: ", false); };
    auto c = dbe::Connection::Open(o.db, co);
    const bool server = c->IsServer();
    const std::string name = o.action == "list" ? std::string() : ErpUserName(o.name);
    if (o.action == "list") {
      List(*c);
    } else if (o.action == "add") {
      // For a file the password is empty and AddErpUser does not look at it. On a server it is
      // read before AddErpUser runs its checks, so an unknown company is reported only after the
      // typing.
      const std::string password = server ? ReadPassword("Password of " + name + ": ", true) : std::string();
      AddErpUser(*c, name, password, o.companies);
      std::printf("added %s%s, companies %s\n", name.c_str(), server ? " (a login with a password)" : "",
                  Companies(o.companies).c_str());
    } else if (o.action == "password") {
      // SetErpUserPassword makes the same check, but its argument is read first, so without this
      // line the user would type a password before being refused.
      if (!server) throw EInvalidOperation("a database file has no logins, so no passwords");
      SetErpUserPassword(*c, name, ReadPassword("New password of " + name + ": ", true));
      std::printf("changed the password of %s\n", name.c_str());
    } else if (o.action == "grant") {
      // The count holds only rows added: granting 1 and 2 to a user who already has 1 prints "1
      // new".
      const int n = GrantCompanies(*c, name, o.companies);
      std::printf("%s may see companies %s (%d new)\n", name.c_str(), Companies(o.companies).c_str(), n);
    } else if (o.action == "revoke") {
      // Revoking what the user does not have is no error: it prints 0 taken away and still ends
      // with status 0.
      const int n = RevokeCompanies(*c, name, o.companies);
      std::printf("%s may no longer see companies %s (%d taken away)\n", name.c_str(), Companies(o.companies).c_str(),
                  n);
    } else {
      RemoveErpUser(*c, name);
      std::printf("removed %s\n", name.c_str());
    }
    return 0;
  } catch (const Exception& e) {
    std::fprintf(stderr, "korva-host user: %s\n", e.Message.c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "korva-host user: %s\n", e.what());
  }
  // Both handlers fall through to here after printing their message.
  return 1;
}

}  // namespace korva::host
