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

}  // namespace ven122::fixture
