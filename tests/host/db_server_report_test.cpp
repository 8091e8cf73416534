// The VEN122 report printed by `korva-host report` from a PostgreSQL server
// and from a database file built with the same seed: the same pages with the
// same text. Needs the server KORVA_PG_URL names.
#include <gtest/gtest.h>

#include <filesystem>

#include "DbTestSupport.h"
#include "../ServerTestSupport.h"
#include "../TextPattern.h"
#include "dbe/Engine.h"
#include "demo/DemoDatabase.h"
#include "rtl/DateTime.h"

namespace korva::host {
namespace {

using testing::RunProgram;
using testing::ScratchDir;
using testing::ScratchServerDb;
using testing::Tool;

int Pages(const std::string& pdf) { return korva::testing::PdfInfoPages(RunProgram({"/usr/bin/pdfinfo", pdf}).out); }

TEST(ServerReport, PrintsTheSamePagesAsTheFile) {
  if (testing::AdminUrl().empty()) GTEST_SKIP() << testing::kNoServer;
  ScratchDir dir;
  ScratchServerDb server("korva_report_test");
  DemoDatabaseOptions o;
  o.data.seed = 7;
  o.data.invoices = 600;
  const DemoFacts facts = BuildDemoDatabase(dir.File("demo.db"), o);
  BuildDemoDatabase(server.Url(), o);
  const std::string from = FormatDateTime("dd/mm/yyyy", facts.periodStart),
                    to = FormatDateTime("dd/mm/yyyy", facts.periodEnd);
  const struct {
    const char* name;
    std::vector<std::string> filters;
  } cases[] = {
      {"all companies, the whole period", {"--company", "0", "--from", from, "--to", to}},
      {"one company, no address, manifests run on", {"--company", "2", "--from", from, "--to", to, "--no-address",
                                                     "--no-page-per-manifest"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto print = [&](const std::string& db, const std::string& pdf) {
      std::vector<std::string> args{Tool("korva-host"), "report", "--db", db};
      args.insert(args.end(), c.filters.begin(), c.filters.end());
      args.insert(args.end(), {"--pdf", pdf});
      const auto r = RunProgram(args);
      EXPECT_EQ(r.status, 0) << r.err;
      // The footer's time of printing is the only text the clock decides.
      static const korva::testing::Pattern time("\\b\\d\\d:\\d\\d:\\d\\d\\b");
      return time.Replace(RunProgram({"/usr/bin/pdftotext", "-layout", pdf, "-"}).out, "hh:mm:ss");
    };
    const std::string filePdf = dir.File("file.pdf"), serverPdf = dir.File("server.pdf");
    const std::string fromFile = print(dir.File("demo.db"), filePdf);
    // The demo user's own login, as a workstation would connect.
    const std::string fromServer = print(server.UrlAs(o.data.user), serverPdf);
    EXPECT_NE(fromFile.find("TOTAL"), std::string::npos) << "a report with rows";
    EXPECT_EQ(Pages(serverPdf), Pages(filePdf));
    EXPECT_EQ(fromServer, fromFile);
  }
}

// A report the server cannot finish (the invoices locked by another session
// past the lock timeout) is told with the server's ORA- error, and no file,
// whole or half, is left.
TEST(ServerReport, AReportTheServerStopsWritesNoFile) {
  if (testing::AdminUrl().empty()) GTEST_SKIP() << testing::kNoServer;
  ScratchDir dir;
  ScratchServerDb server("korva_report_fault");
  DemoDatabaseOptions o;
  o.data.invoices = 200;
  const DemoFacts facts = BuildDemoDatabase(server.Url(), o);
  auto locker = dbe::Connection::Open(server.Url());
  locker->StartTransaction();
  locker->ExecuteServerSql("LOCK TABLE \"KORVA_MAT\".\"NOTA_SAIDA\" IN ACCESS EXCLUSIVE MODE");
  const std::string url = server.UrlAs(o.data.user) + "?options=-c%20lock_timeout%3D300";
  for (const char* format : {"--pdf", "--xlsx"}) {
    SCOPED_TRACE(format);
    const std::string out = dir.File(std::string("relatorio.") + (format[2] == 'p' ? "pdf" : "xlsx"));
    const auto r = RunProgram({Tool("korva-host"), "report", "--db", url, "--company", "0", "--from",
                               FormatDateTime("dd/mm/yyyy", facts.periodStart), "--to",
                               FormatDateTime("dd/mm/yyyy", facts.periodEnd), format, out});
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find("ORA-00054"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(out));
  }
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(dir.Path())) left.push_back(e.path().filename().string());
  EXPECT_TRUE(left.empty()) << left.front();
  locker->Rollback();
}

}  // namespace
}  // namespace korva::host
