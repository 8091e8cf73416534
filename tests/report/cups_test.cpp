// Printing through CUPS: a private cupsd with a capturing queue receives the
// report's job; the captured file is read back with the PDF tools.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cups/cups.h>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

#include "Fixture.h"
#include "TextPattern.h"
#include "report/Devices.h"
#include "report/Viewer.h"
#include "rtl/Exceptions.h"

using namespace korva::report;
namespace fs = std::filesystem;

namespace {

// One cupsd serves the whole suite. SetUpTestSuite leaves its outcome in the static strings, skip_
// for a missing daemon and failure_ for a bad start, and SetUp turns them into a skip or a failure
// before the test body runs.
class PrivateCups : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    if (::access("/usr/sbin/cupsd", X_OK) != 0 && std::system("command -v cupsd >/dev/null 2>&1") != 0) {
      skip_ = "cupsd is not installed";
      return;
    }
    // mkdtemp writes the generated name over the X's, so this has to be a writable array, not a
    // pointer to a literal.
    char pattern[] = "/tmp/korva-cups-XXXXXX";
    if (!::mkdtemp(pattern)) {
      failure_ = "mkdtemp failed";
      return;
    }
    // Set before the daemon is started, so that TearDownTestSuite runs the stop script even after
    // a failed start.
    dir_ = pattern;
    const std::string out =
        fixture::Run("sh '" REPORT_TEST_DIR "/cups/private-cupsd.sh' start '" + dir_ + "' 2>&1");
    socket_ = dir_ + "/cups.sock";
    // Run hands back output and no exit status, so a start counts as successful when the socket
    // path is printed. The 2>&1 above brings the script's errors into failure_.
    if (out.find(socket_) == std::string::npos) {
      failure_ = "private cupsd did not start: " + out;
      return;
    }
    cupsSetServer(socket_.c_str());
  }

  static void TearDownTestSuite() {
    if (!dir_.empty()) fixture::Run("sh '" REPORT_TEST_DIR "/cups/private-cupsd.sh' stop '" + dir_ + "'");
    cupsSetServer(nullptr);
  }

  void SetUp() override {
    if (!skip_.empty()) GTEST_SKIP() << skip_;
    ASSERT_TRUE(failure_.empty()) << failure_;
  }

  // The captured job, once the backend has written it.
  static std::string Captured(int job) {
    const fs::path file = dir_ + "/out/job." + std::to_string(job);
    // The job is written by another process, so this polls up to 300 times 100 ms, about 30
    // seconds. After that the result is an empty string, which callers check before using the
    // path.
    for (int i = 0; i < 300 && !fs::exists(file); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return fs::exists(file) ? file.string() : std::string();
  }

  // A file that can't be opened reads as an empty string: the "%PDF-" comparison then fails
  // normally, while std::stoi throws.
  static std::string Slurp(const std::string& path) {
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

  static int Pages(const std::string& pdf) {
    return korva::testing::PdfInfoPages(fixture::Run("pdfinfo '" + pdf + "'"));
  }

  static inline std::string skip_, failure_, dir_, socket_;
};

// The handler outlives the call that installs it and the tests' lambdas capture locals by
// reference, so the destructor clears it. Declare a DialogAnswer after the variables its lambda
// uses.
struct DialogAnswer {
  explicit DialogAnswer(std::function<bool(TReport&, PrintSettings&)> fn) { SetPrintDialogHandler(std::move(fn)); }
  ~DialogAnswer() { SetPrintDialogHandler(nullptr); }
};

}  // namespace

TEST_F(PrivateCups, QueueReceivesTheChosenPagesAndCopies) {
  // A zero bound leaves that end of the range open: 0 to 0 expects pages 1 to 4, and 4 to 0
  // expects page 4 alone.
  struct Case {
    std::string printer;  // empty: the default printer
    int copies, from, to;
    std::vector<int> pages;
    Duplex sides;
    const char* option;
  } cases[] = {{"korva-teste", 2, 2, 3, {2, 3}, Duplex::Simplex, "sides=one-sided"},
               {"", 1, 0, 0, {1, 2, 3, 4}, Duplex::LongEdge, "sides=two-sided-long-edge"},
               {"korva-teste", 1, 4, 0, {4}, Duplex::ShortEdge, "sides=two-sided-short-edge"}};
  for (const auto& c : cases) {
    fixture::OrdersReport f(fixture::SampleOrders());
    f.group->NewPage = true;
    f.report.DeviceType = "Printer";
    f.report.ShowPrintDialog = false;
    f.report.PrinterSetup.PrinterName = c.printer;
    f.report.PrinterSetup.Copies = c.copies;
    f.report.PrinterSetup.FromPage = c.from;
    f.report.PrinterSetup.ToPage = c.to;
    f.report.PrinterSetup.Sides = c.sides;
    // The id from before printing proves that a new job was made. Otherwise Captured could return
    // the previous case's file.
    const int before = LastPrintJobId();
    f.report.Print();
    ASSERT_GT(LastPrintJobId(), before);
    const std::string job = Captured(LastPrintJobId());
    ASSERT_FALSE(job.empty()) << "no job arrived";
    EXPECT_EQ(Slurp(job).substr(0, 5), "%PDF-");
    // Copies travel beside the document, not as repeated pages: the first case asks for 2 copies
    // of pages 2 to 3 and the PDF still has 2 pages.
    EXPECT_EQ(Pages(job), static_cast<int>(c.pages.size()));
    const std::string text = fixture::Run("pdftotext '" + job + "' -");
    for (int p : c.pages) EXPECT_NE(text.find("Página " + std::to_string(p)), std::string::npos) << p;
    EXPECT_EQ(std::stoi(Slurp(job + ".copies")), c.copies);
    EXPECT_NE(Slurp(job + ".options").find(c.option), std::string::npos) << Slurp(job + ".options");
    // The printed PDF carries the outline of its pages too.
    const std::string xml = fixture::Run("pdftohtml -xml -stdout -i '" + job + "'");
    // Outline targets count from the start of the printed PDF, while titles keep the report's
    // numbering: for pages 2 to 3, the item on page 1 reads "Página 2".
    EXPECT_NE(xml.find("<item page=\"1\">Página " + std::to_string(c.pages.front()) + "</item>"), std::string::npos);
  }
}

TEST_F(PrivateCups, PrintDialogChoosesOrCancelsAndTheViewerPrintsWhatItShows) {
  fixture::OrdersReport f(fixture::SampleOrders());
  f.report.DeviceType = "Printer";
  int asked = 0;
  {
    // The comma expression counts the question and then answers false, which cancels: the job id
    // must stay as it was.
    DialogAnswer cancel([&](TReport&, PrintSettings&) { return ++asked, false; });
    const int before = LastPrintJobId();
    f.report.Print();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(LastPrintJobId(), before);
  }
  DialogAnswer choose([&](TReport&, PrintSettings& s) {
    ++asked;
    s.PrinterName = "korva-teste";
    s.Copies = 3;
    return true;
  });
  f.report.Print();
  EXPECT_EQ(asked, 2);
  std::string job = Captured(LastPrintJobId());
  ASSERT_FALSE(job.empty());
  EXPECT_EQ(std::stoi(Slurp(job + ".copies")), 3);

  TPageViewer viewer;
  viewer.SetReport(&f.report);
  f.report.DeviceType = "Screen";
  f.report.PrintToDevices();
  viewer.Print();  // generates the rest of the pages first
  // The viewer asks through the same handler, although the device is now "Screen".
  EXPECT_EQ(asked, 3);
  job = Captured(LastPrintJobId());
  ASSERT_FALSE(job.empty());
  EXPECT_EQ(Pages(job), viewer.PageCount());
}

TEST_F(PrivateCups, BadChoicesAreRefusedWithAClearError) {
  struct Case {
    std::string printer;
    int copies, from, to;
    const char* why;
  } cases[] = {{"impressora-inexistente", 1, 0, 0, "unknown printer"},
               {"korva-teste", 0, 0, 0, "no copies"},
               {"korva-teste", 1, 3, 2, "inverted range"},
               {"korva-teste", 1, 9, 0, "range past the end"}};
  for (const auto& c : cases) {
    fixture::OrdersReport f(fixture::SampleOrders());
    f.report.DeviceType = "Printer";
    f.report.ShowPrintDialog = false;
    f.report.PrinterSetup.PrinterName = c.printer;
    f.report.PrinterSetup.Copies = c.copies;
    f.report.PrinterSetup.FromPage = c.from;
    f.report.PrinterSetup.ToPage = c.to;
    const int before = LastPrintJobId();
    try {
      f.report.Print();
      ADD_FAILURE() << c.why << ": no error";
    } catch (const korva::Exception& e) {
      EXPECT_FALSE(std::string(e.Message).empty()) << c.why;
      if (c.printer == "impressora-inexistente") {
        EXPECT_NE(e.Message.find(c.printer), std::string::npos);
      }
    }
    // A refusal has to come before a job is created, so the last id is unchanged.
    EXPECT_EQ(LastPrintJobId(), before) << c.why;
  }
}
