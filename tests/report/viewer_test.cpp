// The page viewer without a window: lazy generation with its status texts,
// navigation, zoom and scroll box, outline, search, painting and printing.
#include <gtest/gtest.h>

#include <cairo.h>
#include <filesystem>

#include "Fixture.h"
#include "TextPattern.h"
#include "report/Devices.h"
#include "report/TextEngine.h"
#include "report/Viewer.h"
#include "rtl/Exceptions.h"

using namespace korva::report;

namespace {

// The fixture with enough rows for many pages (one manifest per page).
std::vector<fixture::Order> ManyOrders(int manifests, int perManifest) {
  // Rows come out grouped by manifest, number 500 + m, and the second loop numbers and dates the
  // rows inside it. Each "R-m-i" text is distinct: ManyOrders(30, 3) yields 90 rows, from "R-0-0"
  // to "R-29-2".
  std::vector<fixture::Order> v;
  for (int m = 0; m < manifests; ++m)
    for (int i = 0; i < perManifest; ++i)
      v.push_back({double(500 + m), "Motorista " + std::to_string(m), "R-" + std::to_string(m) + "-" + std::to_string(i),
                   korva::EncodeDate(2024, 1, 1) + i, 10.0 * i, 1, ""});
  return v;
}

// Joins a report and its viewer and logs what the viewer announces. The two callbacks capture
// this, so an object must stay where it was built; a copy would keep logging into the first one.
// They are set before any generation, so the logs include the first page. Nothing is generated
// here: each test calls PrintToDevices itself. Members die in reverse order, so the viewer goes
// before the report it shows.
struct Viewed {
  fixture::OrdersReport f;
  TPageViewer viewer;
  std::vector<std::string> statuses;
  std::vector<int> pageChanges;

  explicit Viewed(const std::vector<fixture::Order>& orders) : f(orders) {
    // One manifest per page makes page counts predictable: the number of manifests passed in is
    // the number of pages expected.
    f.group->NewPage = true;
    viewer.SetClientSize(1000, 700);
    viewer.OnStatusChange = [this](TPageViewer& v) { statuses.push_back(v.Status()); };
    viewer.OnPageChange = [this](TPageViewer& v) { pageChanges.push_back(v.AbsolutePageNo()); };
    viewer.SetReport(&f.report);
    f.report.DeviceType = "Screen";
  }
};

// Answers the print dialog with fixed choices.
struct DialogAnswer {
  // The handler is shared by the whole process, so it is set for the life of this object. The
  // destructor clears it rather than restoring an earlier one, so an answer nested inside another
  // would leave the outer one without its handler.
  explicit DialogAnswer(std::function<bool(TReport&, PrintSettings&)> fn) { SetPrintDialogHandler(std::move(fn)); }
  ~DialogAnswer() { SetPrintDialogHandler(nullptr); }
};

}  // namespace

TEST(ReportViewer, ShowsTheFirstPageAtOnceAndGeneratesTheRestStepByStep) {
  Viewed v(ManyOrders(30, 3));
  v.f.report.PrintToDevices();
  EXPECT_EQ(v.viewer.PageCount(), 1);
  EXPECT_EQ(v.viewer.AbsolutePageNo(), 1);
  EXPECT_FALSE(v.viewer.Complete());
  EXPECT_EQ(v.viewer.Status(), "Gerando página 2...");
  EXPECT_EQ(v.pageChanges, std::vector<int>{1});

  int steps = 0;
  while (v.viewer.GenerateStep()) ++steps;
  EXPECT_EQ(v.viewer.PageCount(), 30);
  // PrintToDevices made page 1. The 28 calls that return true make pages 2 to 29, and the call
  // that makes page 30 already returns false, so it is not counted.
  EXPECT_EQ(steps, 28);
  EXPECT_EQ(v.viewer.Status(), "Página 1 de 30");
  EXPECT_NE(std::find(v.statuses.begin(), v.statuses.end(), "Gerando página 12..."), v.statuses.end());
  EXPECT_EQ(v.pageChanges, std::vector<int>{1});  // generating does not move the view

  // Generating again starts over (and runs the report's events again).
  int runs = 0;
  // Set after the first run, so the count of 1 belongs to the second run alone.
  v.f.report.BeforePrint = [&](TReport&) { ++runs; };
  v.f.report.PrintToDevices();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(v.viewer.PageCount(), 1);
}

TEST(ReportViewer, NavigationGeneratesWhatItNeedsAndStaysWithinThePages) {
  Viewed v(ManyOrders(12, 2));
  v.f.report.PrintToDevices();
  // The rows form one continuous walk on the same viewer: each move starts on the page where the
  // previous one ended, so reordering them changes the expected pages.
  struct Step {
    std::function<void(TPageViewer&)> act;
    int page;
  } steps[] = {
      {[](TPageViewer& x) { x.NextPage(); }, 2},  {[](TPageViewer& x) { x.GotoPage(7); }, 7},
      {[](TPageViewer& x) { x.PriorPage(); }, 6}, {[](TPageViewer& x) { x.LastPage(); }, 12},
      {[](TPageViewer& x) { x.NextPage(); }, 12}, {[](TPageViewer& x) { x.FirstPage(); }, 1},
      {[](TPageViewer& x) { x.PriorPage(); }, 1}, {[](TPageViewer& x) { x.GotoPage(0); }, 1},
      {[](TPageViewer& x) { x.GotoPage(99); }, 12}, {[](TPageViewer& x) { x.GotoPage(-5); }, 1},
  };
  for (const auto& s : steps) {
    s.act(v.viewer);
    EXPECT_EQ(v.viewer.AbsolutePageNo(), s.page);
  }
  // One event per actual change.
  EXPECT_EQ(v.pageChanges, (std::vector<int>{1, 2, 7, 6, 12, 1, 12, 1}));
  EXPECT_EQ(v.viewer.Status(), "Página 1 de 12");
}

TEST(ReportViewer, ZoomPercentageIsLimitedAndFitModesFollowTheBox) {
  Viewed v(ManyOrders(2, 2));
  v.f.report.PrintToDevices();
  TPageViewer& w = v.viewer;
  struct Case {
    int set;
    int got;
  } cases[] = {{10, 25}, {25, 25}, {100, 100}, {150, 150}, {250, 250}, {300, 250}, {-4, 25}};
  for (const auto& c : cases) {
    w.SetZoomPercentage(c.set);
    EXPECT_EQ(w.ZoomPercentage(), c.got) << c.set;
    EXPECT_EQ(w.GetZoomSetting(), ZoomSetting::Percentage);
  }
  // A4 portrait is 794 x 1123 pixels at 100%; the box is 1000 x 700 with 30 dead space around the page.
  w.SetZoomSetting(ZoomSetting::PageWidth);
  EXPECT_EQ(w.ZoomPercentage(), 118);  // (1000 - 60) / 794
  EXPECT_EQ(w.HorzScrollBar().Max(), 0);
  w.SetZoomSetting(ZoomSetting::WholePage);
  EXPECT_EQ(w.ZoomPercentage(), 57);  // (700 - 60) / 1123
  EXPECT_EQ(w.VertScrollBar().Max(), 0);
  // The fit mode stays in force, so a new box size alone recomputes the zoom. Whole page takes the
  // smaller of the two fits: here the height would allow (3000 - 60) / 1123, about 261 %, and the
  // width 244 %.
  w.SetClientSize(2000, 3000);
  EXPECT_EQ(w.ZoomPercentage(), 244);  // now the width limits it: (2000 - 60) / 794
}

TEST(ReportViewer, ScrollBoxRangeAndPositionsFollowZoomAndPage) {
  Viewed v(ManyOrders(3, 2));
  v.f.report.PrintToDevices();
  TPageViewer& w = v.viewer;
  w.SetZoomPercentage(100);
  TViewerScrollBar& vb = w.VertScrollBar();
  EXPECT_EQ(vb.Range(), 1123 + 60);
  EXPECT_EQ(w.HorzScrollBar().Range(), 794 + 60);
  // With the box 700 high this is 1183 - 700 = 483, the position at which the end of the page
  // meets the lower edge of the box.
  const int bottom = vb.Range() - w.ClientHeight();
  EXPECT_EQ(vb.Max(), bottom);
  // The last row leaves the bar at the bottom, so the 0 expected after NextPage shows a real
  // reset.
  struct Case {
    int set, got;
  } cases[] = {{100, 100}, {-1, 0}, {5000, bottom}, {bottom, bottom}};
  for (const auto& c : cases) {
    vb.SetPosition(c.set);
    EXPECT_EQ(vb.Position(), c.got) << c.set;
  }
  w.NextPage();  // a new page shows from its top
  EXPECT_EQ(vb.Position(), 0);
  vb.SetPosition(bottom);
  // At 50 % the range is 621, less than the 700 of the box, so there is nothing left to scroll and
  // the old position of 483 has to be pulled back to Max.
  w.SetZoomPercentage(50);  // a smaller page keeps the position in range
  EXPECT_EQ(vb.Position(), vb.Max());
  EXPECT_EQ(vb.Range(), 561 + 60);
}

TEST(ReportViewer, OutlineAndSearchLeadToTheirPages) {
  Viewed v(fixture::SampleOrders());
  v.f.report.PrintToDevices();
  TPageViewer& w = v.viewer;
  // Searching generates as it goes; case is ignored unless asked.
  ASSERT_TRUE(w.FindText("carla REIS"));
  EXPECT_EQ(w.AbsolutePageNo(), 3);
  EXPECT_EQ(w.CurrentMatch().PageNo, 3);
  ASSERT_TRUE(w.FindText("Carla Reis"));  // the next one: the repeated header on page 4
  EXPECT_EQ(w.AbsolutePageNo(), 4);
  // The search does not wrap round to page 3, and a miss leaves the view where it was.
  EXPECT_FALSE(w.FindText("Carla Reis"));
  EXPECT_EQ(w.AbsolutePageNo(), 4);
  // The third argument turns the direction: from the match on page 4 back to the one on page 3.
  ASSERT_TRUE(w.FindText("Carla Reis", false, false));
  EXPECT_EQ(w.AbsolutePageNo(), 3);
  w.ClearMatch();
  EXPECT_FALSE(w.FindText("carla reis", true));
  EXPECT_FALSE(w.FindText("não existe"));

  // Outline nodes arrive with the pages, so all pages must exist before the nodes are looked up
  // and counted.
  w.LastPage();
  const auto& nodes = w.Outline();
  int group103 = -1;
  // Page nodes share the list with group nodes, hence the IsPage test. The index is kept because
  // GotoOutlineNode takes a position in this list.
  for (std::size_t i = 0; i < nodes.size(); ++i)
    if (!nodes[i].IsPage && nodes[i].Text == "103") group103 = int(i);
  ASSERT_GE(group103, 0);
  // Page 3 is already showing or has been visited; starting from page 1 makes the jump visible.
  w.FirstPage();
  w.GotoOutlineNode(group103);
  EXPECT_EQ(w.AbsolutePageNo(), 3);
  EXPECT_EQ(std::count_if(nodes.begin(), nodes.end(), [](const OutlineNode& n) { return n.IsPage; }), 4);
}

TEST(ReportViewer, SearchMatchesOnlyVisibleTextAndScrollsTheMatchIntoView) {
  // A customer name cut by its narrow box near the right edge of the page.
  TReport r;
  r.Page = PageSetup::A4(Orientation::Landscape);
  r.DetailBand().Height = 150;
  auto& name = r.DetailBand().Add<TLabel>("lblCliente");
  name.Caption = "CONVENIÊNCIA DOIS IRMÃOS LTDA ME";
  name.Font.Size = 8;
  name.Left = 240, name.Top = 120, name.Width = 30, name.Height = 4.5;
  TPageViewer w;
  w.SetClientSize(600, 400);
  w.SetReport(&r);
  r.PrintToDevices();
  // At 250 % a millimetre is about 9.4 pixels, so the label starts more than 2260 pixels across
  // and 1130 down, well outside the 600 x 400 box. The match can't be in view without scrolling
  // both ways.
  w.SetZoomPercentage(250);

  // What the box hides is not found; what it shows is.
  EXPECT_FALSE(w.FindText("LTDA"));
  EXPECT_EQ(w.HorzScrollBar().Position(), 0);
  ASSERT_TRUE(w.FindText("dois"));

  // The match is on screen, highlighted over the word: scrolled there across and down.
  EXPECT_GT(w.HorzScrollBar().Position(), 0);
  EXPECT_GT(w.VertScrollBar().Position(), 0);
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 600, 400);
  cairo_t* cr = cairo_create(s);
  w.Paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(s);
  // The bounds start inverted, so the first highlighted pixel sets both; with none found, the
  // count check below fails.
  int highlighted = 0, left = 600, right = -1;
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 600; ++x) {
      const std::uint32_t p = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(s) +
                                                                     y * cairo_image_surface_get_stride(s))[x];
      const int red = (p >> 16) & 0xFF, green = (p >> 8) & 0xFF, blue = p & 0xFF;
      // A band of light yellow: white paper has too much blue and dark letters too little red.
      // Letters leave gaps inside the mark, which do not matter because its width is taken from
      // the outermost pixels.
      if (red > 240 && green > 220 && green < 250 && blue > 110 && blue < 170) {
        ++highlighted;
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
  cairo_surface_destroy(s);
  EXPECT_GT(highlighted, 200);
  // The mark covers the word "DOIS", not the whole box: about its width at 250 %.
  const double px = 250 / 100.0 * 96 / 25.4;
  const double wordW = TTextEngine::Instance().TextWidth(name.Font, "DOIS") * px;
  EXPECT_NEAR(right - left + 1, wordW, 4);
}

TEST(ReportViewer, PaintsThePageOnTheBackgroundAndMakesThumbnails) {
  Viewed v(fixture::SampleOrders());
  v.f.report.PrintToDevices();
  TPageViewer& w = v.viewer;
  // Both sample points below depend on this fit: the page is centred across the box with a 30
  // pixel border, so (5, 5) is background and (500, 600) is paper.
  w.SetZoomSetting(ZoomSetting::WholePage);
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1000, 700);
  cairo_t* cr = cairo_create(s);
  w.Paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(s);
  // The top byte of an RGB24 pixel is undefined in cairo, so it is masked off before comparing.
  auto px = [&](int x, int y) {
    return reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(s) +
                                                  y * cairo_image_surface_get_stride(s))[x] & 0xFFFFFF;
  };
  EXPECT_EQ(px(5, 5), w.BackgroundColor);
  EXPECT_EQ(px(500, 600), 0xFFFFFFu);  // paper, lower middle of the page
  cairo_surface_destroy(s);

  // The caller owns the returned surface and must destroy it. A portrait page fills the height of
  // 120 and stays narrower; a page number past the end gives null.
  cairo_surface_t* thumb = w.Thumbnail(2, 120, 120);
  ASSERT_NE(thumb, nullptr);
  EXPECT_LE(cairo_image_surface_get_width(thumb), 120);
  EXPECT_EQ(cairo_image_surface_get_height(thumb), 120);
  cairo_surface_destroy(thumb);
  EXPECT_EQ(w.Thumbnail(99, 120, 120), nullptr);
}

TEST(ReportViewer, PrintsTheChosenPagesThroughTheDialog) {
  Viewed v(fixture::SampleOrders());
  v.f.report.PrintToDevices();
  const std::string out = fixture::TempDir() + "/visualizador.pdf";
  {
    DialogAnswer cancel([](TReport&, PrintSettings&) { return false; });
    v.viewer.Print();  // cancelled: nothing happens
  }
  EXPECT_FALSE(std::filesystem::exists(out));
  DialogAnswer toFile([&](TReport&, PrintSettings& s) {
    s.PrintToFile = true;
    s.FileName = out;
    s.FromPage = 2;
    s.ToPage = 3;
    return true;
  });
  // The dialog's answer is what asks for a file, so permission is checked after the handler
  // returns. The same handler serves the successful call below.
  EXPECT_THROW(v.viewer.Print(), korva::EInvalidOperation);  // printing to a file not allowed
  v.f.report.AllowPrintToFile = true;
  v.viewer.Print();
  const std::string info = fixture::Run("pdfinfo '" + out + "'");
  EXPECT_EQ(korva::testing::PdfInfoPages(info), 2) << info;
  const std::string text = fixture::Run("pdftotext '" + out + "' -");
  EXPECT_NE(text.find("Página 2"), std::string::npos);
  EXPECT_NE(text.find("Página 3"), std::string::npos);
  EXPECT_EQ(text.find("Página 4"), std::string::npos);
}

// With two rows per page, the seventh row is the first of page 4. Pages 1 to 3 are whole and stay;
// the page being made is not counted. A failure also counts as complete, so LastPage goes to page
// 3 without trying to generate again.
TEST(ReportViewer, GenerationFailureKeepsThePagesMadeAndReportsIt) {
  Viewed v(ManyOrders(5, 2));
  int rows = 0;
  v.f.report.DetailBand().BeforePrint = [&](TBand&) {
    if (++rows == 7) throw korva::EDatabaseError("ORA-01555: snapshot too old");
  };
  v.f.report.PrintToDevices();
  EXPECT_THROW(while (v.viewer.GenerateStep()) {}, korva::EDatabaseError);
  EXPECT_EQ(v.viewer.Status(), "Falha ao gerar o relatório");
  EXPECT_TRUE(v.viewer.Complete());
  EXPECT_EQ(v.viewer.PageCount(), 3);
  v.viewer.LastPage();
  EXPECT_EQ(v.viewer.AbsolutePageNo(), 3);
}

// The viewer is declared outside the block so that it outlives the report. Once detached it has no
// pages and reports page 0; navigation does nothing, but printing throws.
TEST(ReportViewer, ReportGoingAwayDetachesTheViewer) {
  TPageViewer viewer;
  {
    fixture::OrdersReport f(fixture::SampleOrders());
    viewer.SetReport(&f.report);
    f.report.PrintToDevices();
    EXPECT_EQ(viewer.PageCount(), 1);
  }
  EXPECT_EQ(viewer.Report(), nullptr);
  EXPECT_EQ(viewer.PageCount(), 0);
  viewer.NextPage();
  EXPECT_EQ(viewer.AbsolutePageNo(), 0);
  EXPECT_THROW(viewer.Print(), korva::EInvalidOperation);
}
