// A demo database built once per test program: a file in a scratch folder,
// or, for a program started with KORVA_TEST_BACKEND=server, a scratch
// database on the PostgreSQL server KORVA_PG_URL names, which the tests
// reach as the demo user's login. The same tests run on both.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "../ServerTestSupport.h"
#include "dbe/Engine.h"
#include "demo/DemoDatabase.h"
#include "routines/HostRoutines.h"

namespace ven122::fixture {

namespace fs = std::filesystem;

inline constexpr const char* kRolePassword = "senha-de-teste";

class DemoDb {
public:
  static const DemoDb& Get() {
    static DemoDb db;
    return db;
  }
  const std::string& Path() const { return path_; }
  const korva::host::DemoFacts& Facts() const { return facts_; }
  bool OnServer() const { return server_ != nullptr; }
  // The administrator's session on a server, who may change the ERP's data
  // (a plain login may not); on a file, the demo user's own.
  std::unique_ptr<korva::dbe::Connection> OwnerSession() const {
    return korva::dbe::Connection::Open(server_ ? server_->Url() : path_, {.create = false});
  }
  ~DemoDb() {
    server_.reset();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

private:
  DemoDb() {
    std::string tmpl = (fs::temp_directory_path() / "ven122-test-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) std::abort();
    dir_ = tmpl;
    path_ = (dir_ / "demo.db").string();
    korva::host::InstallHostRoutines();
    korva::host::DemoDatabaseOptions o;
    o.data.seed = 7;
    o.data.invoices = 400;
    o.rolePassword = kRolePassword;
    if (korva::host::testing::TestBackend() == korva::host::testing::Backend::Server) {
      server_ = std::make_unique<korva::host::testing::ScratchServerDb>("ven122_test");
      facts_ = korva::host::BuildDemoDatabase(server_->Url(), o);
      path_ = server_->UrlAs(o.data.user);
      return;
    }
    facts_ = korva::host::BuildDemoDatabase(path_, o);
  }
  fs::path dir_;
  std::unique_ptr<korva::host::testing::ScratchServerDb> server_;
  std::string path_;
  korva::host::DemoFacts facts_;
};

// For one case on a server, the demo user's login may change `table`
// ("SCHEMA.TABLE"), as a case that changes the demo in its own transaction
// needs; the right goes back at the end of the scope. Nothing on a file.
class LoginMayChange {
public:
  explicit LoginMayChange(const std::string& table) {
    const DemoDb& demo = DemoDb::Get();
    if (!demo.OnServer()) return;
    owner_ = demo.OwnerSession();
    const auto dot = table.find('.');
    std::string login = demo.Path().substr(demo.Path().find("://") + 3);
    login = login.substr(0, login.find('@'));
    grant_ = "UPDATE ON \"" + table.substr(0, dot) + "\".\"" + table.substr(dot + 1) + "\"";
    owner_->ExecuteServerSql("GRANT " + grant_ + " TO " + login);
    login_ = login;
  }
  ~LoginMayChange() {
    try {
      if (owner_) owner_->ExecuteServerSql("REVOKE " + grant_ + " FROM " + login_);
    } catch (...) {}
  }
  LoginMayChange(const LoginMayChange&) = delete;
  LoginMayChange& operator=(const LoginMayChange&) = delete;

private:
  std::unique_ptr<korva::dbe::Connection> owner_;
  std::string grant_, login_;
};

}  // namespace ven122::fixture
