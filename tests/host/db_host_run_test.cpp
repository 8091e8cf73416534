// korva-host run against a module that fails on request: the host calls the
// exports in order, stops at a failing one, still calls LibExit, prints the
// module's message and exits non-zero.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace korva::host
