// Generation of pages from a layout and rows: text forms, groups and sums,
// page breaks, stretching memos, regions and run-time layout changes.
#include <gtest/gtest.h>

#include <cairo.h>
#include <cmath>

#include "Fixture.h"
#include "report/TextEngine.h"
#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"

using namespace korva::report;
using fixture::FindItem;
using fixture::GenerateAll;
using fixture::HasText;
using fixture::OrdersReport;
using fixture::Texts;
using korva::Variant;

namespace {

// A one-row report with one field text, for the text forms.
std::string PrintedAs(const Variant& value, FieldKind kind, const std::string& format) {
  // The field is added as "Campo" and bound as "CAMPO", so each case also relies on field names
  // matching without regard to case.
  MemoryDataSet ds;
  ds.AddField("Campo", kind);
  ds.AppendRow({value});
  DataPipeline p;
  p.SetDataSet(&ds);
  TReport r;
  r.Pipeline = &p;
  r.DetailBand().Height = 5;
  auto& t = r.DetailBand().Add<TDBText>("txt");
  t.DataField = "CAMPO";
  t.DisplayFormat = format;
  t.Width = 100;
  t.Height = 4;
  auto pages = GenerateAll(r);
  auto texts = Texts(*pages.at(0));
  return texts.empty() ? std::string("<none>") : texts.front();
}

// Counts pages, not occurrences: a text that stands twice on one page adds one.
int CountPagesWith(const std::vector<std::unique_ptr<TPage>>& pages, const std::string& text) {
  int n = 0;
  for (const auto& p : pages) n += HasText(*p, text) ? 1 : 0;
  return n;
}

// Gives the PageNo of the first page with the text, counted from 1, or 0 when no page has it.
// Callers must rule out 0 before they index the vector with the result minus one.
int PageWith(const std::vector<std::unique_ptr<TPage>>& pages, const std::string& text) {
  for (const auto& p : pages)
    if (HasText(*p, text)) return p->PageNo;
  return 0;
}

}  // namespace

TEST(ReportTextForms, FieldsPrintInTheirDefaultFormOrTheirDisplayFormat) {
  using korva::EncodeDate;
  using korva::EncodeTime;
  // Without a format, floats show up to 15 significant digits with trailing zeros dropped: 0.1 +
  // 0.2 prints as 0,3 and one third as fifteen threes. A date prints its time only when it has
  // one, and a null prints nothing even when a format is given.
  struct Case {
    Variant value;
    FieldKind kind;
    const char* format;
    const char* expected;
  } cases[] = {
      {Variant::FromDateTime(EncodeDate(2024, 3, 5)), FieldKind::DateTime, "", "05/03/2024"},
      {Variant::FromDateTime(EncodeDate(2024, 3, 6) + EncodeTime(14, 30, 5, 0)), FieldKind::DateTime, "",
       "06/03/2024 14:30:05"},
      {Variant(EncodeDate(2024, 12, 31)), FieldKind::DateTime, "", "31/12/2024"},  // a day count in a date field
      {Variant(1234.5), FieldKind::Float, "", "1234,5"},
      {Variant(1000000.0), FieldKind::Float, "", "1000000"},
      {Variant(0.1 + 0.2), FieldKind::Float, "", "0,3"},
      {Variant(1.0 / 3.0), FieldKind::Float, "", "0,333333333333333"},
      {Variant(42), FieldKind::Integer, "", "42"},
      {Variant("Rua das Flores, 10"), FieldKind::Text, "", "Rua das Flores, 10"},
      {Variant::Null(), FieldKind::Text, "", "<none>"},
      {Variant::Null(), FieldKind::Float, "#,0.00;-#,0.00", "<none>"},
      {Variant(1234567.891), FieldKind::Float, "#,0.00;-#,0.00", "1.234.567,89"},
      {Variant(-12.3), FieldKind::Float, "#,0.00;-#,0.00", "-12,30"},
      {Variant(0.005), FieldKind::Float, "#,0.00;-#,0.00", "0,01"},
      {Variant(0.0), FieldKind::Float, "#,0.00;-#,0.00", "0,00"},
      {Variant(1.125), FieldKind::Float, "#,0.000;-#,0.000", "1,125"},
      {Variant::FromDateTime(EncodeDate(2024, 3, 5)), FieldKind::DateTime, "dd/mm/yy", "05/03/24"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PrintedAs(c.value, c.kind, c.format), c.expected) << "format '" << c.format << "'";
}

TEST(ReportGroups, SumsRestartPerGroupAndFootersShowTheEndingGroup) {
  OrdersReport f(fixture::SampleOrders());
  // A footer field reads the last row of its own group, not the next one.
  auto& end = f.group->Footer().Add<TDBText>("txtFim");
  // SEQUENCIAL_ROMANEIO differs from group to group, so a footer that had already moved on to the
  // next row would name the wrong one, for example 102 under the sums of 101.
  end.DataField = "SEQUENCIAL_ROMANEIO";
  end.DisplayFormat = "'Fim do romaneio '0";
  end.Left = 130;
  // The same top as the two sums in the footer; the check further down finds them by comparing Y
  // for equality with this field.
  end.Top = 1.5;
  end.Width = 60;
  end.Height = 4;
  auto pages = GenerateAll(f.report);

  // The expected sums follow from the rows: 1234.50 - 12.30 + 1000000.00 = 1001222.20 for 101, and
  // seventy values from 100.00 to 169.00 make 9415.00 for 103. A sum that did not restart would
  // carry the earlier group's amount along.
  struct Total {
    const char* value;
    const char* weight;
    const char* end;
  } totals[] = {{"1.001.222,20", "11,875", "Fim do romaneio 101"},
                {"0,01", "2,000", "Fim do romaneio 102"},
                {"9.415,00", "105,000", "Fim do romaneio 103"}};
  for (const auto& t : totals) {
    int page = PageWith(pages, t.end);
    ASSERT_GT(page, 0) << t.end;
    const TPage& p = *pages[page - 1];
    const float footerY = FindItem(p, t.end)->Y;
    // Both sums on the footer's line (a lone row's value also shows above it).
    int onLine = 0;
    // Group 102 has a single row, so "0,01" and "2,000" appear in the detail as well as in the
    // footer. Matching on Y keeps the detail copies out of the count.
    for (const auto& it : p.Items())
      if (it.Kind == ItemKind::Text && it.Y == footerY && (p.TextOf(it) == t.value || p.TextOf(it) == t.weight))
        ++onLine;
    EXPECT_EQ(onLine, 2) << t.end;
  }
  EXPECT_EQ(CountPagesWith(pages, "TOTAL"), 2);  // 101 and 102 share page 1
}

TEST(ReportGroups, NewPageFlagStartsEachGroupOnItsOwnPageAndRepeatsHeaders) {
  for (bool newPage : {false, true}) {
    OrdersReport f(fixture::SampleOrders());
    f.group->NewPage = newPage;
    auto pages = GenerateAll(f.report);
    // PageWith gives the first page that shows the number, which is the page where the group
    // starts, even for 103 with its later pages.
    const int p101 = PageWith(pages, "101"), p102 = PageWith(pages, "102"), p103 = PageWith(pages, "103");
    EXPECT_EQ(p101, 1);
    EXPECT_EQ(p102, newPage ? 2 : 1) << newPage;
    EXPECT_EQ(p103, newPage ? 3 : 1) << newPage;
    // 103 continues over further pages, each with the group header again.
    ASSERT_GT(pages.size(), static_cast<std::size_t>(p103));
    // PageNo counts from 1 and the vector from 0, so index p103 is already the page after the one
    // where 103 starts. With p103 = 3 the loop begins at pages[3], which is page 4.
    for (std::size_t i = static_cast<std::size_t>(p103); i < pages.size(); ++i) {
      EXPECT_TRUE(HasText(*pages[i], "103")) << "page " << i + 1;
      EXPECT_TRUE(HasText(*pages[i], "Pedido")) << "page " << i + 1;
    }
  }
}

TEST(ReportPages, EveryPageHasItsFrameAndNothingRunsIntoTheFooter) {
  OrdersReport f(fixture::SampleOrders());
  f.group->NewPage = true;
  auto pages = GenerateAll(f.report);
  ASSERT_GE(pages.size(), 4u);
  // The top edge of the page footer, measured from the top of the paper: page height less the
  // bottom margin and the footer's own height.
  const double footerTop = f.report.Page.PageHeight() - f.report.Page.MarginBottom - f.report.FooterBand().Height;
  std::vector<std::string> rows;
  for (const auto& p : pages) {
    const auto texts = Texts(*p);
    EXPECT_TRUE(HasText(*p, "Relatório de Pedidos"));
    EXPECT_TRUE(HasText(*p, "Página " + std::to_string(p->PageNo)));
    EXPECT_TRUE(HasText(*p, "20/05/2024 09:15:00"));
    EXPECT_TRUE(HasText(*p, "KORVA"));  // the user field in the footer
    const PageItem* pageNo = FindItem(*p, "Página " + std::to_string(p->PageNo));
    // The page number sits 1 mm below the footer's top, which shows that the footer keeps to the
    // foot of the page however full the page is.
    EXPECT_NEAR(pageNo->Y, footerTop + 1, 1e-3);
    for (const auto& it : p->Items()) {
      if (it.Kind != ItemKind::Text) continue;
      std::string s(p->TextOf(it));
      // Items that start at or below this edge belong to the footer itself. Anything that starts
      // above it must also end above it, with a small allowance for float rounding.
      if (it.Y < footerTop) {
        EXPECT_LE(it.Y + it.H, footerTop + 1e-3) << s;
      }
      // Order numbers start with "P-" or "Q-", so this gathers the detail rows over all pages in
      // print order: four P rows, then seventy Q rows, 74 in total. A row lost or repeated at a
      // page break changes the count.
      if (s.rfind("Q-", 0) == 0 || s.rfind("P-", 0) == 0) rows.push_back(s);
    }
  }
  // Every row printed once, in order.
  ASSERT_EQ(rows.size(), 74u);
  EXPECT_EQ(rows[0], "P-1");
  EXPECT_EQ(rows[4], "Q-1");
  EXPECT_EQ(rows[73], "Q-70");
}

TEST(ReportMemo, WrapsAtBlanksOnlyAndKeepsEmptyLines) {
  TTextEngine& te = TTextEngine::Instance();
  FontStyle font;
  font.Size = 8;
  // The box is just wide enough for three words. The extra 0.1 keeps rounding from pushing the
  // third word out, while a fourth cannot fit.
  const double width = te.TextWidth(font, "aaaa bbbb cccc") + 0.1;
  // CR LF, a lone CR and a lone LF each end a line. A run of blanks becomes one, a word wider than
  // the box gets its own line uncut, a final line break adds no line, and empty text still gives
  // one empty line.
  struct Case {
    const char* text;
    std::vector<std::string> lines;
  } cases[] = {
      {"aaaa bbbb cccc dddd", {"aaaa bbbb cccc", "dddd"}},
      {"um\n\ndois", {"um", "", "dois"}},
      {"um\r\ndois\rtres", {"um", "dois", "tres"}},
      {"aaaa  bbbb", {"aaaa bbbb"}},
      {"x palavramuitomaiorqueacaixadetexto y", {"x", "palavramuitomaiorqueacaixadetexto", "y"}},
      {"fim\n", {"fim"}},
      {"", {""}},
  };
  for (const auto& c : cases) EXPECT_EQ(te.WrapWords(font, c.text, width), c.lines) << c.text;
}

TEST(ReportMemo, StretchingMemoGrowsItsBandAndContinuesOnTheNextPages) {
  std::string note;
  for (int i = 1; i <= 150; ++i) note += "linha " + std::to_string(i) + (i == 40 ? "\n\n" : "\n");
  auto orders = fixture::SampleOrders();
  orders[1].note = note;  // P-2, in the first group
  OrdersReport f(orders);
  auto pages = GenerateAll(f.report);

  // Taken from the memo's own font, so the expected spacing follows the layout rather than a fixed
  // number.
  const double lh = TTextEngine::Instance().LineHeight(f.report.Find<TDBMemo>("memObs")->Font);
  const double footerTop = f.report.Page.PageHeight() - f.report.Page.MarginBottom - f.report.FooterBand().Height;
  std::vector<std::pair<int, float>> seen;  // (page, y) per memo line
  for (const auto& p : pages)
    for (const auto& it : p->Items()) {
      if (it.Kind != ItemKind::Text) continue;
      std::string s(p->TextOf(it));
      if (s.rfind("linha ", 0) == 0) {
        seen.emplace_back(p->PageNo, it.Y);
        // The entry was just added, so the size of the list is the number this line must carry. A
        // line lost, repeated or out of order at a page break fails here.
        EXPECT_EQ(s, "linha " + std::to_string(seen.size()));
        EXPECT_LE(it.Y + it.H, footerTop + 1e-3);
      }
    }
  ASSERT_EQ(seen.size(), 150u);
  EXPECT_GE(seen.back().first, 3);  // spans at least three pages
  for (std::size_t i = 1; i < seen.size(); ++i) {
    // Y starts again at the top of each page, so a gap is measured only between lines on the same
    // page.
    if (seen[i].first != seen[i - 1].first) continue;
    // Index 40 is "linha 41" and index 39 is "linha 40"; the empty line lies between them, so
    // their distance is two line heights instead of one.
    const double gap = seen[i].second - seen[i - 1].second;
    EXPECT_NEAR(gap, i == 40 ? 2 * lh : lh, 1e-3) << "line " << i + 1;  // the empty line keeps its place
  }
  // The row after the memo prints below its last line, on the memo's last page.
  const TPage& last = *pages[seen.back().first - 1];
  const PageItem* p3 = FindItem(last, "P-3");
  ASSERT_NE(p3, nullptr);
  // P-3 may start at most 0.31 mm above the lower edge of the memo's last line, so it cannot print
  // over the memo.
  EXPECT_GE(p3->Y, seen.back().second + lh - 0.31);
  // The continuation starts right under the repeated page and group headers.
  const TPage& second = *pages[1];
  const PageItem* head = FindItem(second, "Pedido");
  ASSERT_NE(head, nullptr);
  // Starts above any real position, so that a page 2 without memo lines fails the comparison below
  // instead of passing by chance.
  float firstY = 1e9;
  for (const auto& [page, y] : seen)
    if (page == 2) firstY = std::min(firstY, y);
  // The expected place is the top margin plus the heights of the page header and the group header,
  // with no further offset for the continued memo.
  EXPECT_NEAR(firstY, f.report.Page.MarginTop + f.report.HeaderBand().Height + f.group->Header().Height, 1e-3);
}

TEST(ReportMemo, StaticBandClipsTheMemoToItsBox) {
  auto orders = fixture::SampleOrders();
  orders[0].note = "um\ndois\ntres";
  OrdersReport f(orders);
  // With a static height the band does not grow with its memo, so of the three lines only the
  // first, which fits the box, is printed.
  f.report.DetailBand().PrintHeight_ = PrintHeight::Static;
  auto pages = GenerateAll(f.report);
  EXPECT_TRUE(HasText(*pages[0], "um"));
  EXPECT_FALSE(HasText(*pages[0], "dois"));
}

TEST(ReportRegions, HiddenRegionHidesItsChildren) {
  for (bool shown : {true, false}) {
    OrdersReport f(fixture::SampleOrders());
    // Only the region is switched; its children keep their own Visible flag and must follow the
    // region all the same.
    f.addressRegion->Visible = shown;
    auto pages = GenerateAll(f.report);
    EXPECT_EQ(HasText(*pages[0], "Endereço de Entrega"), shown);
    EXPECT_TRUE(HasText(*pages[0], "Emissão"));  // siblings outside the region stay
  }
}

TEST(ReportRunTime, BandHeightAndPositionsSetBeforeGenerationTakeEffect) {
  for (double height : {5.377, 11.377}) {
    OrdersReport f(fixture::SampleOrders());
    // The report's event runs before the bands are laid out, so a height or position set here
    // already holds for the first row. Two different heights show that the value is really used
    // and not a fixed one.
    f.report.BeforePrint = [height](TReport& r) {
      r.DetailBand().Height = height;
      r.Find<TDBText>("txtValor")->Top = 1.0;
    };
    auto pages = GenerateAll(f.report);
    const PageItem* a = FindItem(*pages[0], "P-1");
    const PageItem* b = FindItem(*pages[0], "P-3");  // P-2 has a one-line note: no stretch
    ASSERT_TRUE(a && b);
    // P-1 and P-3 are two rows apart, so their distance is twice the band height: 10.754 mm for
    // 5.377 and 22.754 mm for 11.377.
    EXPECT_NEAR(b->Y - a->Y, 2 * height, 1e-3);
    const PageItem* v = FindItem(*pages[0], "1.234,50");
    ASSERT_NE(v, nullptr);
    // The event moved txtValor to 1.0 while the order number stays at 0.3 in the same band, so the
    // two texts lie 0.7 mm apart.
    EXPECT_NEAR(v->Y - a->Y, 1.0 - 0.3, 1e-3);
  }
}

TEST(ReportRunTime, BeforePrintEventsRunPerGenerationAndPerBand) {
  OrdersReport f(fixture::SampleOrders());
  int reportCalls = 0, headerCalls = 0;
  bool logoLoaded = false;
  f.report.BeforePrint = [&](TReport&) { ++reportCalls; };
  // The logo is loaded once, at the first page header, then reused; the
  // header title changes per page and the code box hides on later pages.
  f.report.HeaderBand().BeforePrint = [&](TBand& band) {
    ++headerCalls;
    auto* logo = band.Report()->Find<TImage>("imgLogo");
    if (!logoLoaded) {
      logoLoaded = true;
      logo->Picture = TPicture::Solid(60, 24, 0x2050A0);
    }
    // The page header prints once per page, so the call count equals the page number, and the
    // title on page 2 must read "Chamada 2".
    band.Report()->Find<TLabel>("lblTitulo")->Caption = "Chamada " + std::to_string(headerCalls);
    band.Report()->Find<TLabel>("lblCodigo")->Visible = headerCalls == 1;
  };
  auto pages = GenerateAll(f.report);
  EXPECT_EQ(reportCalls, 1);
  EXPECT_EQ(headerCalls, static_cast<int>(pages.size()));
  // Remembers the picture of the first page. The same pointer on the later pages shows that they
  // share one picture instead of holding copies.
  const TPicture* first = nullptr;
  for (const auto& p : pages) {
    EXPECT_TRUE(HasText(*p, "Chamada " + std::to_string(p->PageNo)));
    EXPECT_EQ(HasText(*p, "TST001"), p->PageNo == 1);
    int images = 0;
    for (const auto& it : p->Items())
      if (it.Kind == ItemKind::Image) {
        ++images;
        if (!first) first = p->PictureOf(it);
        EXPECT_EQ(p->PictureOf(it), first);
        EXPECT_NEAR(it.W, 30, 1e-3);  // stretched to the box
        EXPECT_NEAR(it.H, 12, 1e-3);
      }
    EXPECT_EQ(images, 1);
  }
  // A second generation of the same report fires the report's event again, once.
  GenerateAll(f.report);
  EXPECT_EQ(reportCalls, 2);
}

// A field's text is formatted once for a value that repeats row after row,
// yet a display format changed before the band prints takes effect at once.
TEST(ReportRunTime, ADisplayFormatChangedBeforeTheBandPrintsShowsOnRepeatedValues) {
  MemoryDataSet ds;
  ds.AddField("VALOR", FieldKind::Float);
  for (int i = 0; i < 3; ++i) ds.AppendRow({Variant(1234.5)});
  DataPipeline p;
  p.SetDataSet(&ds);
  TReport r;
  r.Pipeline = &p;
  TBand& d = r.DetailBand();
  d.Height = 5;
  auto& t = d.Add<TDBText>("txt");
  t.DataField = "VALOR";
  t.Width = 50, t.Height = 4;
  int row = 0;
  // Only the second row gets three decimals, though the value is 1234.5 each time. A text kept
  // from row 1 would print "1.234,50" in row 2, and one kept from row 2 would print "1.234,500" in
  // row 3.
  d.BeforePrint = [&](TBand&) { t.DisplayFormat = ++row == 2 ? "#,0.000" : "#,0.00"; };
  EXPECT_EQ(Texts(*GenerateAll(r).at(0)), (std::vector<std::string>{"1.234,50", "1.234,500", "1.234,50"}));
}

TEST(ReportRunTime, FailingEventEndsGenerationWithTheError) {
  OrdersReport f(fixture::SampleOrders());
  int rows = 0;
  f.report.DetailBand().BeforePrint = [&](TBand&) {
    // The third row falls on the first page, so the first call of NextPage already meets the
    // error.
    if (++rows == 3) throw korva::EDatabaseError("conexão perdida");
  };
  TPageGenerator gen(f.report, nullptr);
  gen.Start();
  // The exception reaches the caller with its own type. After it the generator counts as finished
  // and further calls give null, so a loop over NextPage ends and no half-filled page comes out.
  EXPECT_THROW(gen.NextPage(), korva::EDatabaseError);
  EXPECT_EQ(gen.NextPage(), nullptr);
  EXPECT_TRUE(gen.Finished());
}

TEST(ReportPages, EmptyDataSetStillPrintsItsPage) {
  // Without rows the page header and footer still print on one page, but no group begins, so
  // neither the group header nor the total appears.
  OrdersReport f({});
  auto pages = GenerateAll(f.report);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_TRUE(HasText(*pages[0], "Relatório de Pedidos"));
  EXPECT_TRUE(HasText(*pages[0], "Página 1"));
  EXPECT_FALSE(HasText(*pages[0], "TOTAL"));
  EXPECT_FALSE(HasText(*pages[0], "Romaneio:"));
}

TEST(ReportPages, ReportWithoutPipelinePrintsItsDetailOnce) {
  // With no pipeline there are no rows to go through; the detail band then prints a single time
  // instead of not at all.
  TReport r;
  r.DetailBand().Height = 10;
  auto& l = r.DetailBand().Add<TLabel>("lbl");
  l.Caption = "Somente texto";
  l.Width = 50;
  l.Height = 5;
  auto pages = GenerateAll(r);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(Texts(*pages[0]), std::vector<std::string>{"Somente texto"});
}

TEST(ReportOutline, NodePerGroupWithItsPagesUnderIt) {
  OrdersReport f(fixture::SampleOrders());
  f.group->NewPage = true;
  TPageGenerator gen(f.report, nullptr);
  gen.Start();
  int pages = 0;
  while (gen.NextPage()) ++pages;
  // Read after the last page, when the list is complete. It is flat: Parent is the index of the
  // owning node in the same list, and -1 marks a group at the top level.
  const auto& nodes = gen.Outline();
  std::vector<std::string> groups;
  std::vector<int> pageNodes;
  for (const auto& n : nodes) {
    if (!n.IsPage) {
      groups.push_back(n.Text);
      EXPECT_EQ(n.Parent, -1);
      continue;
    }
    pageNodes.push_back(n.PageNo);
    EXPECT_EQ(n.Text, "Página " + std::to_string(n.PageNo));
    ASSERT_GE(n.Parent, 0);
    // Page 1 and 2 belong to 101 and 102; the rest to 103.
    const std::string owner = n.PageNo == 1 ? "101" : n.PageNo == 2 ? "102" : "103";
    EXPECT_EQ(nodes[static_cast<std::size_t>(n.Parent)].Text, owner) << n.PageNo;
  }
  EXPECT_EQ(groups, (std::vector<std::string>{"101", "102", "103"}));
  // Each page has exactly one node, and the loop below checks that they come in page order.
  ASSERT_EQ(static_cast<int>(pageNodes.size()), pages);
  for (int i = 0; i < pages; ++i) EXPECT_EQ(pageNodes[static_cast<std::size_t>(i)], i + 1);
}

TEST(ReportStructure, PartsOwnedElsewhereJoinAndLeaveWithoutDanglingPointers) {
  TReport r;
  r.DetailBand().Height = 5;
  auto region = std::make_unique<TRegion>("rgn");
  auto inside = std::make_unique<TLabel>("dentro");
  inside->Caption = "Dentro";
  inside->Width = 40;
  auto outside = std::make_unique<TLabel>("fora");
  outside->Caption = "Fora";
  outside->Width = 40;
  // Insert takes plain pointers and the unique_ptrs here keep the ownership. They are declared
  // after the report, so at the end of the test the parts are destroyed first and must take
  // themselves out of it.
  r.DetailBand().Insert(region.get());
  r.DetailBand().Insert(inside.get(), region.get());
  r.DetailBand().Insert(outside.get());
  // Components are found by name without regard to case.
  EXPECT_EQ(r.FindComponent("DENTRO"), inside.get());

  region->Visible = false;
  EXPECT_EQ(Texts(*GenerateAll(r).at(0)), std::vector<std::string>{"Fora"});
  // Destroying the region releases its child instead of taking it along. The hidden flag goes with
  // the region, so "Dentro" prints again.
  region.reset();  // its child stays, now outside any region
  EXPECT_EQ(Texts(*GenerateAll(r).at(0)), (std::vector<std::string>{"Dentro", "Fora"}));
  outside.reset();
  EXPECT_EQ(Texts(*GenerateAll(r).at(0)), std::vector<std::string>{"Dentro"});

  // A band of its own replaces the report's, and the report's comes back when it goes.
  {
    TBand detail(BandKind::Detail, "outra");
    detail.Height = 5;
    auto& l = detail.Add<TLabel>("l");
    l.Caption = "Outra banda";
    l.Width = 40;
    // The band takes the place of the report's detail band for as long as it lives. Its destructor
    // at the end of this block must detach it, or the next generation would use a destroyed band.
    r.SetBand(&detail);
    EXPECT_EQ(detail.Report(), &r);
    EXPECT_EQ(Texts(*GenerateAll(r).at(0)), std::vector<std::string>{"Outra banda"});
  }
  EXPECT_EQ(Texts(*GenerateAll(r).at(0)), std::vector<std::string>{"Dentro"});
  // The header band of a group belongs to that group and cannot be set as a band of the report.
  EXPECT_THROW(r.SetBand(&r.AddGroup("g").Header()), korva::EInvalidOperation);

  // Parts that outlive the report forget it.
  auto orphan = std::make_unique<TLabel>("orfao");
  auto group = std::make_unique<TGroup>("grp");
  {
    // Here the report goes first, while the label and the group live on, so its destructor has to
    // clear their pointers back to it.
    TReport gone;
    gone.DetailBand().Insert(orphan.get());
    gone.InsertGroup(group.get());
  }
  EXPECT_EQ(orphan->Band(), nullptr);
  EXPECT_EQ(group->Report(), nullptr);
}

TEST(ReportPictures, PicturesComeFromImageDataOrBitmapsAndBadDataIsRefused) {
  // A 2 x 1 BMP (24 bits, bottom-up): red, blue.
  const std::vector<std::uint8_t> bmp = {
      'B', 'M', 62, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,      // file header: size, offset of the pixels
      40, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0,    // 2 x 1, one plane, 24 bits
      0, 0, 0, 0, 8, 0, 0, 0,                              // no compression, 8 bytes of pixels
      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,      // resolution, palette
      0, 0, 0xFF, 0xFF, 0, 0, 0, 0};                       // blue-green-red: red, blue, padding
  auto pic = TPicture::FromBytes(bmp);
  ASSERT_TRUE(pic);
  EXPECT_EQ(pic->Width(), 2);
  EXPECT_EQ(pic->Height(), 1);
  // Cairo keeps each pixel as a 32-bit value with the colour in the lower 24 bits; the mask drops
  // the top byte.
  const auto* px = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(pic->Surface()));
  EXPECT_EQ(px[0] & 0xFFFFFF, 0xFF0000u);  // red
  EXPECT_EQ(px[1] & 0xFFFFFF, 0x0000FFu);  // blue
  auto copy = TPicture::FromSurface(pic->Surface());
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->Width(), 2);
  EXPECT_NE(copy->UniqueId(), pic->UniqueId());  // each picture stored once, apart
  EXPECT_EQ(TPicture::FromSurface(nullptr), nullptr);
  // Three kinds of bad data: nothing at all, a BMP signature with too little behind it, and 64
  // bytes without that signature. Each must throw rather than give a null or empty picture.
  for (const auto& bad : {std::vector<std::uint8_t>{}, std::vector<std::uint8_t>{'B', 'M', 1, 2, 3},
                          std::vector<std::uint8_t>(64, 0xAB)})
    EXPECT_THROW(TPicture::FromBytes(bad), korva::Exception);
}
