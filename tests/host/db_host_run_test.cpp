// korva-host run against a module that fails on request: the host calls the
// exports in order, stops at a failing one, still calls LibExit, prints the
// module's message and exits non-zero. Without --db it opens the database
// of the settings.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "DbTestSupport.h"
#include "demo/DemoDatabase.h"

namespace korva::host {
namespace {

using testing::RunProgram;
using testing::ScratchDir;
using testing::Tool;

TEST(HostRun, AFailingExportIsReportedAndLibExitStillRuns) {
  ScratchDir dir;
  DemoDatabaseOptions o;
  o.data.invoices = 20;
  BuildDemoDatabase(dir.File("run.db"), o);
  const struct {
    const char* fails;
    int status;
    const char* calls;
    const char* err;
  } cases[] = {
      {"", 0, "DBSync\nEx_F_RMontagemCargas\nLibExit\n", ""},
      {"DBSync", 1, "DBSync\nLibExit\n", "korva-host run: falha de teste em DBSync\n"},
      {"Ex_F_RMontagemCargas", 1, "DBSync\nEx_F_RMontagemCargas\nLibExit\n",
       "korva-host run: falha de teste em Ex_F_RMontagemCargas\n"},
      {"LibExit", 1, "DBSync\nEx_F_RMontagemCargas\nLibExit\n", "korva-host run: falha de teste em LibExit\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fails);
    const auto r = RunProgram({Tool("korva-host"), "run", "--db", dir.File("run.db"), "--module", KORVA_STUB_MODULE},
                              {std::string("KORVA_STUB_FAILS=") + c.fails});
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_EQ(r.out, c.calls);
    EXPECT_EQ(r.err, c.err);
  }
}

// Without --db the host opens the SERVER NAME of the settings files, as the
// menu entry starts it; with none configured it names the file to fill in.
TEST(HostRun, WithoutDbTheDatabaseOfTheSettingsIsOpened) {
  ScratchDir dir;
  DemoDatabaseOptions o;
  o.data.invoices = 20;
  BuildDemoDatabase(dir.File("run.db"), o);
  std::filesystem::create_directories(dir.Path() / "config" / "korva");
  std::ofstream(dir.File("config/korva/ven122.conf")) << "SERVER NAME=" << dir.File("run.db") << "\n";
  std::ofstream(dir.File("other.conf")) << "# nothing yet\n";
  const std::string calls = "DBSync\nEx_F_RMontagemCargas\nLibExit\n";
  const struct {
    std::vector<std::string> env;
    int status;
    std::string out, err;
  } cases[] = {
      {{"KORVA_SETTINGS=", "XDG_CONFIG_HOME=" + dir.File("config")}, 0, calls, ""},
      {{"KORVA_SETTINGS=" + dir.File("config/korva/ven122.conf")}, 0, calls, ""},
      {{"KORVA_SETTINGS=" + dir.File("other.conf"), "KORVA_SERVER_NAME=" + dir.File("run.db")}, 0, calls, ""},
      {{"KORVA_SETTINGS=" + dir.File("other.conf")},
       1,
       "",
       "korva-host run: no database to open: give --db FILE, or set \"SERVER NAME=FILE\" in the settings file " +
           dir.File("other.conf") + "\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.env.front());
    std::vector<std::string> env = c.env;
    if (env.size() < 2 || env[1].rfind("KORVA_SERVER_NAME", 0) != 0) env.push_back("KORVA_SERVER_NAME=");
    const auto r = RunProgram({Tool("korva-host"), "run", "--module", KORVA_STUB_MODULE}, env);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
  }
}

// A module named without a path is looked for in the host's modules folder
// only: a library of that name in the folder the host is started from is
// never loaded.
TEST(HostRun, AModuleIsNeverTakenFromTheCurrentFolder) {
  ScratchDir dir;
  DemoDatabaseOptions o;
  o.data.invoices = 20;
  BuildDemoDatabase(dir.File("run.db"), o);
  std::filesystem::copy_file(KORVA_STUB_MODULE, dir.File("libkorva-aqui.so"));
  const auto before = std::filesystem::current_path();
  std::filesystem::current_path(dir.Path());
  const auto r = RunProgram({Tool("korva-host"), "run", "--db", dir.File("run.db"), "--module", "libkorva-aqui.so"});
  std::filesystem::current_path(before);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "korva-host run: the module libkorva-aqui.so is not in the modules folder of this installation "
                   "(see korva-host(1))\n");
}

}  // namespace
}  // namespace korva::host
