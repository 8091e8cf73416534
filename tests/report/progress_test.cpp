// Long work reports its progress and stops when the user cancels: the PDF
// device, printing to a PDF or PostScript file, the viewer printing what it
// shows and going to its last page. A cancelled file is never left behind
// (not under its name, not as a temporary beside it).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "Fixture.h"
#include "report/Devices.h"
#include "report/Viewer.h"
#include "rtl/Exceptions.h"
#include "rtl/Progress.h"

using namespace korva::report;
using korva::EAbort;
using korva::ProgressState;
using korva::ProgressWork;

namespace {

std::vector<fixture::Order> ManyOrders(int manifests) {
  std::vector<fixture::Order> v;
  for (int m = 0; m < manifests; ++m)
    v.push_back({double(500 + m), "Motorista", "R-" + std::to_string(m), korva::EncodeDate(2024, 1, 1), 10.0, 1, ""});
  return v;
}

// Records what the work reports; answers "stop" from step `cancelAt` on.
struct Recorder : korva::ProgressMonitor {
  int begins = 0, ends = 0, cancelAt = 0;
  std::vector<ProgressState> steps;
  Recorder() { previous = korva::SetProgressMonitor(this); }
  ~Recorder() override { korva::SetProgressMonitor(previous); }
  void Begin(const ProgressState&) override { ++begins; }
  void End() override { ++ends; }
  bool Step(const ProgressState& s) override {
    steps.push_back(s);
    return cancelAt == 0 || static_cast<int>(steps.size()) < cancelAt;
  }
  korva::ProgressMonitor* previous;
};

// The files in a folder (a cancelled write must leave none).
std::vector<std::string> FilesIn(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
  return names;
}

std::string FreshDir(const std::string& name) {
  const std::string dir = fixture::TempDir() + "/" + name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace

TEST(Progress, EveryWayOfWritingAFileStepsPerPageAndLeavesNothingWhenCancelled) {
  struct Case {
    const char* name;
    ProgressWork work;
    bool knowsTotal;  // the page count is known while writing
    int cancelAt;     // a step while the file is being written
    std::function<void(fixture::OrdersReport&, TPageViewer&, const std::string&)> write;
  };
  auto toFile = [](bool postScript) {
    return [postScript](fixture::OrdersReport& f, TPageViewer&, const std::string& path) {
      PrintSettings s;
      s.PrintToFile = true;
      s.PostScript = postScript;
      s.FileName = path;
      f.report.AllowPrintToFile = true;
      PrintReportToPrinter(f.report, s);
    };
  };
  const Case cases[] = {
      {"pdf device", ProgressWork::Generating, false, 5,
       [](fixture::OrdersReport& f, TPageViewer&, const std::string& path) {
         f.report.DeviceType = std::string(dtPDFFile);
         f.report.TextFileName = path;
         f.report.Print();
       }},
      {"printed to a PDF file", ProgressWork::Printing, false, 5, toFile(false)},
      {"printed to a PostScript file", ProgressWork::Printing, false, 5, toFile(true)},
      // After the viewer's 11 steps of generating pages 2 to 12.
      {"the viewer's pages", ProgressWork::Printing, true, 11 + 5,
       [](fixture::OrdersReport& f, TPageViewer& v, const std::string& path) {
         v.SetReport(&f.report);
         f.report.DeviceType = std::string(dtScreen);
         f.report.PrintToDevices();
         v.FinishGeneration();
         PrintSettings s;
         s.PrintToFile = true;
         s.FileName = path;
         f.report.AllowPrintToFile = true;
         std::vector<const TPage*> pages;
         for (int i = 1; i <= v.PageCount(); ++i) pages.push_back(v.Page(i));
         PrintPages(pages, v.Fonts(), v.Outline(), f.report, s);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string dir = FreshDir("progress");
    const std::string path = dir + "/relatorio.out";
    {
      // Whole: one step per page, in order, of the work named.
      fixture::OrdersReport f(ManyOrders(12));
      f.group->NewPage = true;
      TPageViewer viewer;
      Recorder r;
      c.write(f, viewer, path);
      EXPECT_TRUE(std::filesystem::exists(path));
      std::vector<ProgressState> mine;
      for (const ProgressState& s : r.steps)
        if (s.Work == c.work) mine.push_back(s);
      ASSERT_GE(mine.size(), 12u);
      for (std::size_t i = 0; i < 12; ++i) {
        EXPECT_EQ(mine[i].Current, static_cast<int>(i) + 1);
        EXPECT_EQ(mine[i].Total, c.knowsTotal ? 12 : 0);
      }
      EXPECT_EQ(r.begins, r.ends);
      EXPECT_GE(r.begins, 1);
      std::filesystem::remove(path);
    }
    {
      // Cancelled on the fifth page: EAbort, and no file at all.
      fixture::OrdersReport f(ManyOrders(12));
      f.group->NewPage = true;
      TPageViewer viewer;
      Recorder r;
      r.cancelAt = c.cancelAt;
      EXPECT_THROW(c.write(f, viewer, path), EAbort);
      ASSERT_EQ(r.steps.size(), static_cast<std::size_t>(c.cancelAt));
      EXPECT_EQ(r.steps.back().Work, c.work);
      EXPECT_EQ(r.steps.back().Current, 5);
      EXPECT_EQ(FilesIn(dir), std::vector<std::string>{});
      EXPECT_EQ(r.begins, r.ends);
    }
  }
}

TEST(Progress, CancellingTheViewersLastPageKeepsWhatWasMadeAndTheViewerGoesOn) {
  fixture::OrdersReport f(ManyOrders(30));
  f.group->NewPage = true;
  TPageViewer viewer;
  viewer.SetReport(&f.report);
  f.report.DeviceType = std::string(dtScreen);
  f.report.PrintToDevices();
  ASSERT_EQ(viewer.PageCount(), 1);
  {
    Recorder r;
    r.cancelAt = 6;
    EXPECT_THROW(viewer.LastPage(), EAbort);
    // Five pages were asked for before the stop, each made whole.
    EXPECT_EQ(viewer.PageCount(), 6);
    EXPECT_EQ(r.steps.front().Current, 2);
    EXPECT_EQ(r.steps.front().Work, ProgressWork::Generating);
    EXPECT_EQ(viewer.AbsolutePageNo(), 1);
    EXPECT_FALSE(viewer.Complete());
  }
  // Going to a page two ahead reports it with its known end; the next page
  // alone is quick and reports nothing.
  {
    Recorder r;
    viewer.GotoPage(8);
    ASSERT_EQ(r.steps.size(), 2u);
    EXPECT_EQ(r.steps[0].Current, 7);
    EXPECT_EQ(r.steps[0].Total, 8);
    viewer.NextPage();
    EXPECT_EQ(r.steps.size(), 2u);
    EXPECT_EQ(viewer.AbsolutePageNo(), 9);
  }
  // The generation picks up where it stopped and ends whole.
  viewer.LastPage();
  EXPECT_TRUE(viewer.Complete());
  EXPECT_EQ(viewer.PageCount(), 30);
  EXPECT_EQ(viewer.AbsolutePageNo(), 30);
}
