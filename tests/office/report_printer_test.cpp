// korva-host report --printer: the window prints on the named queue of a
// private CUPS server (a capturing backend keeps each job), with the copies
// asked for; the job is the report the PDF output holds.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "ModuleTestSupport.h"
#include "OfficeReaders.h"
#include "rtl/DateTime.h"

namespace korva::testing {
namespace {

class Impressora : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    if (!fs::exists("/usr/sbin/cupsd")) {
      skip_ = "cupsd is not installed";
      return;
    }
    cups_ = new Scratch("korva-cups");
    // The server runs its backend as another user, who must reach the folder.
    fs::permissions(cups_->Path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                       fs::perms::others_read | fs::perms::others_exec);
    const auto r = RunProgram({"/bin/sh", KORVA_SOURCE_DIR "/tests/report/cups/private-cupsd.sh", "start",
                               cups_->File("server")});
    socket_ = cups_->File("server/cups.sock");
    if (r.out.find(socket_) == std::string::npos) failure_ = "the private CUPS server did not start: " + r.out + r.err;
  }
  static void TearDownTestSuite() {
    if (cups_) RunProgram({"/bin/sh", KORVA_SOURCE_DIR "/tests/report/cups/private-cupsd.sh", "stop", cups_->File("server")});
    delete cups_;
    cups_ = nullptr;
  }
  void SetUp() override {
    if (!skip_.empty()) GTEST_SKIP() << skip_;
    ASSERT_EQ(failure_, "");
  }

  korva::testing::Run Report(std::vector<std::string> args) {
    args.insert(args.begin(), {KORVA_HOST_EXE, "report", "--db", ven122::fixture::DemoDb::Get().Path()});
    return RunProgram(args, {"CUPS_SERVER=" + socket_});
  }
  // The captured jobs' files, once one has arrived.
  static std::vector<fs::path> Jobs() {
    std::vector<fs::path> jobs;
    for (const auto& e : fs::directory_iterator(cups_->File("server/out"))) {
      const std::string n = e.path().filename().string();
      if (n.rfind("job.", 0) == 0 && n.find('.', 4) == std::string::npos) jobs.push_back(e.path());
    }
    return jobs;
  }

  static inline Scratch* cups_ = nullptr;
  static inline std::string skip_, failure_, socket_;
};

TEST_F(Impressora, TheNamedPrinterGetsTheReportWithItsCopies) {
  const auto& facts = ven122::fixture::DemoDb::Get().Facts();
  const std::vector<std::string> filtros = {"--company", "0", "--from", FormatDateTime("dd/mm/yyyy", facts.periodStart),
                                            "--to", FormatDateTime("dd/mm/yyyy", facts.periodEnd)};
  auto com = [&](std::vector<std::string> mais) {
    auto a = filtros;
    a.insert(a.end(), mais.begin(), mais.end());
    return a;
  };
  const auto impresso = Report(com({"--printer", "korva-teste", "--copies", "3"}));
  ASSERT_EQ(impresso.status, 0) << impresso.err;
  EXPECT_EQ(impresso.out, "printed on korva-teste: 3 copies\n");
  EXPECT_EQ(impresso.err, "");
  std::vector<fs::path> jobs;
  for (int i = 0; i < 100 && (jobs = Jobs()).empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ASSERT_EQ(jobs.size(), 1u) << "one job, not one per copy";
  EXPECT_EQ(std::stoi(ReadFile(jobs[0].string() + ".copies")), 3);

  Scratch dir;
  const std::string pdf = dir.File("relatorio.pdf");
  ASSERT_EQ(Report(com({"--pdf", pdf})).status, 0);
  const std::string texto = PdfText(jobs[0].string());
  EXPECT_NE(texto.find("TOTAL"), std::string::npos);
  EXPECT_EQ(texto, PdfText(pdf));

  // A printer the server does not have: the window's failure, status 1.
  const auto nenhuma = Report(com({"--printer", "nenhuma"}));
  EXPECT_EQ(nenhuma.status, 1);
  EXPECT_EQ(nenhuma.err.rfind("korva-host report: ", 0), 0u) << nenhuma.err;
  EXPECT_NE(nenhuma.err.find("nenhuma"), std::string::npos) << nenhuma.err;
  EXPECT_EQ(nenhuma.out, "");
  EXPECT_EQ(Jobs().size(), 1u);
}

// No print server to answer: the message says so, and which server was
// asked (the one the CUPS settings name).
TEST(ImpressoraSemServidor, NoPrintServerAnsweringIsToldWithTheServerAsked) {
  Scratch dir("korva-no-cups");
  const std::string socket = dir.File("cups.sock");
  const auto r =
      RunProgram({KORVA_HOST_EXE, "report", "--db", ven122::fixture::DemoDb::Get().Path(), "--printer", "laser"},
                 {"CUPS_SERVER=" + socket});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("nenhum servidor de impressão respondeu em " + socket), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "");
}

}  // namespace
}  // namespace korva::testing
