// A demo database built once per test program, in a scratch folder.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>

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
  ~DemoDb() {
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
    facts_ = korva::host::BuildDemoDatabase(path_, o);
  }
  fs::path dir_;
  std::string path_;
  korva::host::DemoFacts facts_;
};

}  // namespace ven122::fixture
