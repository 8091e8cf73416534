// The ERP's users as an administrator keeps them with `korva-host user`, and
// as they then log in: on a server each with its own password (typed, never
// an argument), which the settings, PGPASSFILE or the URL give; on a file
// only the companies each may see. A user who may see no company is told
// so; one who may see some starts on the first of them. Server cases need
// the server KORVA_PG_URL names.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <fstream>

#include "../ServerTestSupport.h"
#include "DbTestSupport.h"
#include "dbe/Engine.h"
#include "demo/DemoDatabase.h"
#include "routines/ServerRoutines.h"
#include "routines/SessionHandOver.h"
#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"

namespace korva::host {
namespace {

using testing::AdminUrl;
using testing::ErrorOf;
using testing::kNoServer;
using testing::ProcessResult;
using testing::ReadAll;
using testing::ScratchDir;
using testing::ScratchServerDb;
using testing::Tool;

// Runs a program with `input` on its standard input (not a terminal).
ProcessResult RunWithInput(const std::vector<std::string>& args, const std::string& input,
                           const std::vector<std::string>& env = {}) {
  return testing::RunProgram(args, env, input);
}

std::vector<std::string> User(const std::string& db, std::vector<std::string> words) {
  std::vector<std::string> args{Tool("korva-host"), "user"};
  args.insert(args.end(), words.begin(), words.begin() + 1);
  args.insert(args.end(), {"--db", db});
  args.insert(args.end(), words.begin() + 1, words.end());
  return args;
}

// On a file: a user is the companies it may see; no logins, no passwords.
TEST(UserCommand, OnAFileAUserIsTheCompaniesItMaySee) {
  ScratchDir d;
  DemoDatabaseOptions o;
  o.data.invoices = 20;
  BuildDemoDatabase(d.File("demo.db"), o);
  const std::string db = d.File("demo.db");
  auto run = [&](std::vector<std::string> words) { return RunWithInput(User(db, std::move(words)), ""); };
  auto r = run({"add", "clerk_2", "2"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "added CLERK_2, companies 2\n");
  r = run({"grant", "Clerk_2", "3", "2"});
  EXPECT_EQ(r.out, "CLERK_2 may see companies 3, 2 (1 new)\n");
  r = run({"list"});
  EXPECT_NE(r.out.find("\nCLERK_2                         2, 3\n"), std::string::npos) << r.out;
  r = run({"revoke", "CLERK_2", "2"});
  EXPECT_EQ(r.out, "CLERK_2 may no longer see companies 2 (1 taken away)\n");
  // The user sees what it was given, as the report's session does.
  {
    auto c = dbe::Connection::Open(db, {.user = "CLERK_2", .create = false});
    EXPECT_EQ(c->QueryValue("SELECT MIN(codigo_empresa) FROM korva.empresas_permitidas").ToInt(), 3);
  }
  const struct {
    std::vector<std::string> words;
    int status;
    const char* says;
  } refused[] = {
      {{"add", "clerk_2", "4"}, 1, "the user CLERK_2 already exists"},
      {{"add", "ninguem"}, 1, "name at least one"},
      {{"grant", "clerk_2", "98"}, 1, "there is no company 98"},
      {{"password", "clerk_2"}, 1, "a database file has no logins"},
      {{"add", "2clerk", "1"}, 2, "is not a user name"},
      {{"add", "clerk;drop", "1"}, 2, "is not a user name"},
      {{"grant", "clerk_2"}, 2, "grant needs at least one COMPANY"},
      {{"grant", "clerk_2", "x"}, 2, "COMPANY needs a whole number"},
      {{"remove", "nobody"}, 1, "there is no user NOBODY"},
      {{"rename", "clerk_2"}, 2, "unknown action 'rename'"},
  };
  for (const auto& c : refused) {
    r = run(c.words);
    EXPECT_EQ(r.status, c.status) << c.words[0] << " " << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
  r = run({"remove", "clerk_2"});
  EXPECT_EQ(r.out, "removed CLERK_2\n");
  EXPECT_EQ(run({"list"}).out.find("CLERK_2"), std::string::npos);
}

class ServerUsers : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    if (AdminUrl().empty()) return;
    server_ = new ScratchServerDb("korva_users_test");
    DemoDatabaseOptions o;
    o.data.invoices = 300;
    facts_ = BuildDemoDatabase(server_->Url(), o);
    // A group whose members the test server (scripts/pg.sh) asks for their
    // password, as a company's server asks every login.
    dbe::Connection::Open(server_->Url())
        ->ExecuteServerSql(
            "DO $$ BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'korva_scram') THEN "
            "CREATE ROLE korva_scram NOLOGIN; END IF; END $$");
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  void SetUp() override {
    if (AdminUrl().empty()) GTEST_SKIP() << kNoServer;
  }
  // Logins belong to the whole server: none made here stays, however a case ended.
  void TearDown() override {
    if (!server_) return;
    for (const std::string& login : {Name(), Name() + "_u", Name() + "_b"})
      dbe::Connection::Open(Admin())->ExecuteServerSql("DROP ROLE IF EXISTS " + login);
  }
  static std::string Admin() { return server_->Url(); }
  static std::string Name() { return "clerk_" + std::to_string(::getpid()); }
  static std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
  }
  std::string Company(int code) const {
    return dbe::Connection::Open(Admin())
        ->QueryValue("SELECT razao_social FROM korva_fis.empresa WHERE codigo_empresa = :c", {{"c", Variant(code)}})
        .ToString();
  }
  // The report of the whole period, as the user runs it; its text.
  ProcessResult Report(const std::string& db, const std::string& pdf, const std::vector<std::string>& env = {}) {
    auto r = RunWithInput(
        {Tool("korva-host"), "report", "--db", db, "--from", FormatDateTime("dd/mm/yyyy", facts_.periodStart), "--to",
         FormatDateTime("dd/mm/yyyy", facts_.periodEnd), "--pdf", pdf},
        "", env);
    if (r.status == 0) r.out = testing::RunProgram({"/usr/bin/pdftotext", "-layout", pdf, "-"}).out;
    return r;
  }

  static ScratchServerDb* server_;
  static DemoFacts facts_;
};

ScratchServerDb* ServerUsers::server_ = nullptr;
DemoFacts ServerUsers::facts_;

TEST_F(ServerUsers, AnAdministratorKeepsLoginsPasswordsAndCompanies) {
  ScratchDir d;
  const std::string name = Name(), password = "S3nha da Ana/" + std::to_string(::getpid());
  const std::string url = server_->UrlAs(name);
  auto r = RunWithInput(User(Admin(), {"add", name, "3", "2"}), password + "\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "added " + Upper(name) + " (a login with a password), companies 3, 2\n");
  EXPECT_EQ(r.out.find(password), std::string::npos);
  r = RunWithInput(User(Admin(), {"list"}), "");
  EXPECT_NE(r.out.find("\n" + Upper(name) + std::string(30 - name.size(), ' ') + "  yes    yes       2, 3\n"),
            std::string::npos)
      << r.out;
  auto admin = dbe::Connection::Open(Admin());
  admin->ExecuteServerSql("GRANT korva_scram TO " + name);
  // The server asks it for its password and takes only that one.
  dbe::ConnectOptions wrong, right;
  wrong.password = "errada";
  right.password = password;
  EXPECT_EQ(ErrorOf([&] { dbe::Connection::Open(url); }).substr(0, 10), "ORA-01017:");
  EXPECT_EQ(ErrorOf([&] { dbe::Connection::Open(url, wrong); }).substr(0, 10), "ORA-01017:");
  EXPECT_EQ(dbe::Connection::Open(url, right)->QueryValue("SELECT USER FROM dual").ToString(), Upper(name));

  // The report: the settings' password for their server, then PGPASSFILE;
  // it starts on the first company the user may see.
  const std::string settings = d.File("ven122.conf");
  std::ofstream(settings) << "SERVER NAME=" << url << "\nPASSWORD=" << password << "\n";
  r = Report(url, d.File("a.pdf"), {"KORVA_SETTINGS=" + settings});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find(Company(2)), std::string::npos);
  EXPECT_EQ(r.out.find(Company(3)), std::string::npos);
  r = Report(url, d.File("b.pdf"), {"KORVA_SETTINGS=" + d.File("none.conf"), "KORVA_PASSWORD=" + password});
  EXPECT_EQ(r.status, 1) << "not the settings' server: no password sent";
  EXPECT_NE(r.err.find("ORA-01017"), std::string::npos) << r.err;
  const std::string pgpass = d.File("pgpass");
  std::ofstream(pgpass) << "*:*:*:" << name << ":" << password << "\n";
  ::chmod(pgpass.c_str(), 0600);
  r = Report(url, d.File("c.pdf"), {"KORVA_SETTINGS=" + d.File("none.conf"), "PGPASSFILE=" + pgpass});
  EXPECT_EQ(r.status, 0) << r.err;

  // A new password; the old one no longer opens.
  r = RunWithInput(User(Admin(), {"password", name}), "Outra-" + password + "\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ErrorOf([&] { dbe::Connection::Open(url, right); }).substr(0, 10), "ORA-01017:");
  right.password = "Outra-" + password;
  EXPECT_NO_THROW(dbe::Connection::Open(url, right));

  // Companies taken away; the report starts on the one left.
  r = RunWithInput(User(Admin(), {"revoke", name, "2"}), "");
  ASSERT_EQ(r.status, 0) << r.err;
  std::ofstream(settings) << "USER NAME=" << name << "\nPASSWORD=Outra-" << password << "\n";
  r = Report(url, d.File("d.pdf"), {"KORVA_SETTINGS=" + settings});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find(Company(3)), std::string::npos);

  // An ERP login administers nothing.
  const auto before = RunWithInput(User(Admin(), {"list"}), "").out;
  r = RunWithInput(User(server_->UrlAs("VENDAS"), {"grant", "VENDAS", "2"}), "");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("ORA-01031"), std::string::npos) << r.err;
  r = RunWithInput(User(server_->UrlAs("VENDAS"), {"remove", name}), "");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(RunWithInput(User(Admin(), {"list"}), "").out, before);
  // Nor does the administrator touch roles that are not the ERP's.
  r = RunWithInput(User(Admin(), {"remove", "korva_scram"}), "");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("is not an ERP user"), std::string::npos) << r.err;
  r = RunWithInput(User(Admin(), {"add", "vendas"}), "x\n");
  EXPECT_NE(r.err.find("already exists"), std::string::npos) << r.err;
  r = RunWithInput(User(Admin(), {"add", name + "_b"}), "");
  EXPECT_EQ(r.status, 1) << "a login needs a password";

  r = RunWithInput(User(Admin(), {"remove", name}), "");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(admin->QueryServerSql("SELECT count(*) FROM pg_roles WHERE rolname = $1", {name})[0][0], "0");
  EXPECT_EQ(
      admin->QueryValue("SELECT COUNT(*) FROM korva.usuario_empresa WHERE usuario = :u", {{"u", Variant(Upper(name))}})
          .ToInt64(),
      0);
}

TEST_F(ServerUsers, AUserWhoMaySeeNoCompanyIsToldSo) {
  CreateErpLogin(*dbe::Connection::Open(Admin()), "NINGUEM");
  ScratchDir d;
  const auto r = Report(server_->UrlAs("NINGUEM"), d.File("n.pdf"));
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("O usuário NINGUEM não tem permissão para ver nenhuma empresa."), std::string::npos) << r.err;
  EXPECT_FALSE(std::filesystem::exists(d.File("n.pdf")));
}

// The password of a URL, in any of its forms, reaches neither an error text
// nor the session's hand-over rows.
TEST_F(ServerUsers, AUrlsPasswordStaysOutOfMessagesAndRows) {
  const std::string name = Name() + "_u", password = "Pw-" + std::to_string(::getpid());
  auto admin = dbe::Connection::Open(Admin());
  ASSERT_EQ(RunWithInput(User(Admin(), {"add", name, "1"}), password + "\n").status, 0);
  admin->ExecuteServerSql("GRANT korva_scram TO " + name);
  const std::string url = server_->UrlAs(name) + "?password=" + password + "&application_name=korva";
  auto c = dbe::Connection::Open(url);
  EXPECT_EQ(c->Path().find(password), std::string::npos) << c->Path();
  LeaveHandOverRows(*c, {{"SERVER NAME", c->Path()}});
  EXPECT_EQ(c->QueryValue("SELECT c_value FROM korva.korva_session").ToString(),
            server_->UrlAs(name) + "?application_name=korva");
  ASSERT_EQ(RunWithInput(User(Admin(), {"remove", name}), "").status, 0);
}

}  // namespace
}  // namespace korva::host
