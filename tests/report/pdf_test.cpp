// The PDF and PNG devices, checked from the outside: the PDF through the
// poppler tools (text, fonts, images, outline), the PNG through its pixels.
#include <gtest/gtest.h>

#include <cairo.h>
#include <filesystem>
#include <fstream>

#include "../FileWriteChecks.h"
#include "Fixture.h"
#include "TextPattern.h"
#include "report/Devices.h"
#include "report/Viewer.h"
#include "rtl/Exceptions.h"

using namespace korva::report;


namespace {

// The same number for -f and -l limits the output to one page, and the final dash sends it to
// standard output. With -layout the columns keep their places, which the row pattern in the first
// test needs.
std::string PdfText(const std::string& pdf, int page) {
  return fixture::Run("pdftotext -layout -f " + std::to_string(page) + " -l " + std::to_string(page) + " '" + pdf + "' -");
}

int PdfPages(const std::string& pdf) { return korva::testing::PdfInfoPages(fixture::Run("pdfinfo '" + pdf + "'")); }

// The PDF's outline, flat: "(node@page (child@page ))".
std::string Outline(const std::string& pdf) {
  std::string xml = fixture::Run("pdftohtml -xml -stdout -i '" + pdf + "'");
  const auto at = xml.find("<outline>");
  if (at == std::string::npos) return "<no outline>";
  // Drops the page contents before the outline, so that only outline entries are left to match.
  xml = xml.substr(at);
  // One pattern matches an entry or the opening or closing of a level, so a single pass in
  // document order keeps the nesting. For an entry, group 1 is the page and group 2 the text.
  static const korva::testing::Pattern item("<item page=\"(\\d+)\">([^<]*)</item>|<outline>|</outline>");
  std::string flat;
  for (const auto& m : item.SearchAll(xml)) {
    if (m[0] == "<outline>") flat += "(";
    else if (m[0] == "</outline>") flat += ")";
    else flat += m[2] + "@" + m[1] + " ";
  }
  return flat;
}

// Looks only at the entries directly in the folder, not in its subfolders, for names that contain
// ".part".
bool NoPartFiles(const std::string& dir) {
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().filename().string().find(".part") != std::string::npos) return false;
  return true;
}

// Points the report at the PDF device and prints it to the temporary folder. The device settings
// stay on the report afterwards.
std::string WriteFixturePdf(fixture::OrdersReport& f, const std::string& name) {
  const std::string path = fixture::TempDir() + "/" + name;
  f.report.DeviceType = "PDFFile";
  f.report.TextFileName = path;
  f.report.Print();
  return path;
}

}  // namespace

TEST(ReportPdf, FixtureReportReadsBackWithValuesTotalsBreaksAndPageNumbers) {
  fixture::OrdersReport f(fixture::SampleOrders());
  f.group->NewPage = true;
  f.logo->Picture = TPicture::Solid(60, 24, 0x2050A0);
  const std::string pdf = WriteFixturePdf(f, "pedidos.pdf");

  const int pages = PdfPages(pdf);
  // One page each for 101 and 102, and two for the seventy rows of 103.
  ASSERT_EQ(pages, 4);
  // The absent texts catch a group that spills onto a neighbour's page. TOTAL is missing on page 3
  // because 103 ends only on page 4, and "Q-1 " has a trailing blank so that it does not match
  // "Q-10" and the like.
  struct Expect {
    int page;
    std::vector<std::string> texts;
    std::vector<std::string> absent;
  } expects[] = {
      {1,
       {"Relatório de Pedidos", "Romaneio:", "101", "Ana Lima", "05/03/2024", "06/03/2024 14:30:05", "1.234,50",
        "-12,30", "1.000.000,00", "TOTAL", "1.001.222,20", "11,875", "Entregar pela manhã", "Página 1",
        "20/05/2024 09:15:00", "Endereço de Entrega"},
       {"102", "Q-1", "Página 2"}},
      {2, {"102", "Bruno Sá", "Primeira linha", "Depois de uma linha vazia", "0,01", "2,000", "Página 2"}, {"101", "103"}},
      {3, {"103", "Carla Reis", "Q-1", "100,00", "Página 3"}, {"TOTAL"}},
      {4, {"103", "Pedido", "Q-70", "169,00", "TOTAL", "9.415,00", "105,000", "Página 4"}, {"Q-1 "}},
  };
  for (const auto& e : expects) {
    const std::string text = PdfText(pdf, e.page);
    for (const auto& t : e.texts) EXPECT_NE(text.find(t), std::string::npos) << "page " << e.page << ": " << t;
    for (const auto& t : e.absent) EXPECT_EQ(text.find(t), std::string::npos) << "page " << e.page << ": " << t;
  }
  // Lines keep their columns: the value column is right-aligned.
  const std::string p1 = PdfText(pdf, 1);
  // Each " +" allows any number of blanks between the columns, so the pattern checks that the four
  // values share one line in this order, not their exact spacing.
  ASSERT_TRUE(korva::testing::Pattern("P-1 +05/03/2024 +1\\.234,50 +10,250").Search(p1)) << p1;
}

TEST(ReportPdf, StretchingMemoRunsOverPagesAndHiddenRegionsStayOut) {
  std::string note;
  for (int i = 1; i <= 150; ++i) note += "linha " + std::to_string(i) + (i == 40 ? "\n\n" : "\n");
  auto orders = fixture::SampleOrders();
  orders[1].note = note;
  fixture::OrdersReport f(orders);
  f.addressRegion->Visible = false;
  const std::string pdf = WriteFixturePdf(f, "memo.pdf");
  const int pages = PdfPages(pdf);
  ASSERT_GE(pages, 3);
  std::string all;
  int lastLinePage = 0;
  for (int p = 1; p <= pages; ++p) {
    const std::string text = PdfText(pdf, p);
    EXPECT_EQ(text.find("Endereço de Entrega"), std::string::npos) << "page " << p;
    EXPECT_NE(text.find("Página " + std::to_string(p)), std::string::npos) << "page " << p;
    if (text.find("linha 150") != std::string::npos) {
      lastLinePage = p;
      // The order after the memo follows it on that page, then the group total.
      const auto memoEnd = text.find("linha 150"), next = text.find("P-3"), total = text.find("1.001.222,20");
      ASSERT_NE(next, std::string::npos);
      // Text comes back from top to bottom, so a larger position in the string means further down
      // the page.
      EXPECT_LT(memoEnd, next);
      EXPECT_LT(next, total);
    }
    all += text;
  }
  EXPECT_GE(lastLinePage, 3);
  // Every line once, in order, on whichever page it fell.
  std::size_t at = 0;
  for (int i = 1; i <= 150; ++i) {
    // The line break is part of the search text; without it "linha 1" would also be found in
    // "linha 10".
    const std::string line = "linha " + std::to_string(i) + "\n";
    const auto found = all.find(line, at);
    ASSERT_NE(found, std::string::npos) << line;
    // The next search starts behind this match, so a line that came too early is not found and the
    // order is checked along with the presence.
    at = found + line.size();
  }
}

TEST(ReportPdf, FontsAreEmbeddedAndTheLogoIsStoredOnce) {
  fixture::OrdersReport f(fixture::SampleOrders());
  f.group->NewPage = true;
  f.logo->Picture = TPicture::Solid(60, 24, 0x2050A0);
  const std::string pdf = WriteFixturePdf(f, "fontes.pdf");

  const std::string fonts = fixture::Run("pdffonts '" + pdf + "'");
  std::istringstream lines(fonts);
  std::string line;
  int faces = 0;
  while (std::getline(lines, line)) {
    // Skips the table's heading and any other font; the rows left describe the Liberation faces
    // the report prints with.
    if (line.find("Liberation") == std::string::npos) continue;
    ++faces;
    EXPECT_NE(line.find(" yes yes "), std::string::npos) << line;  // embedded subset
  }
  EXPECT_GE(faces, 2);  // regular and bold

  const std::string images = fixture::Run("pdfimages -list '" + pdf + "'");
  // Reads one row of the image table: group 1 is the page and group 2 the object number, which
  // follows the "yes" of the interpolation column. Heading lines do not match.
  const korva::testing::Pattern row("^\\s*(\\d+)\\s+\\d+\\s+image.*?yes\\s+(\\d+)\\s+0");
  std::set<std::string> objects;
  int pagesWithLogo = 0;
  std::istringstream il(images);
  while (std::getline(il, line)) {
    const auto m = row.Search(line);
    if (!m) continue;
    ++pagesWithLogo;
    // The tool lists an image once for each page that draws it. Four rows with the same object
    // number leave a single entry in the set, which means the file stores the logo once.
    objects.insert((*m)[2]);
  }
  EXPECT_EQ(pagesWithLogo, 4);
  EXPECT_EQ(objects.size(), 1u) << images;
}

TEST(ReportPdf, OutlineHasANodePerGroupWithItsPages) {
  fixture::OrdersReport f(fixture::SampleOrders());
  f.group->NewPage = true;
  const std::string pdf = WriteFixturePdf(f, "indice.pdf");
  // Each group node carries the page where the group starts, and its pages follow in brackets; 103
  // has two.
  EXPECT_EQ(Outline(pdf), "(101@1 (Página 1@1 )102@2 (Página 2@2 )103@3 (Página 3@3 Página 4@4 ))");
}

TEST(ReportPdf, EveryWayOfWritingAPdfCarriesTheOutline) {
  const std::string all = "(101@1 (Página 1@1 )102@2 (Página 2@2 )103@3 (Página 3@3 Página 4@4 ))";
  // A range keeps the nodes of its pages, under their groups (the file's
  // pages count from 1, the nodes keep the report's page numbers).
  const std::string two = "(102@1 (Página 2@1 )103@2 (Página 3@2 ))";
  // Report page 4 is the first page of this file, hence "Página 4@1", and its group is kept
  // although it began on page 3, which is left out.
  const std::string tail = "(103@1 (Página 4@1 ))";
  struct Case {
    const char* how;
    bool viewer;  // printed from the preview
    // Zero leaves that end of the range open: 0 and 0 print all pages, 4 and 0 print from page 4
    // to the end.
    int from, to;
    std::string outline;
  } cases[] = {{"printed to a file", false, 0, 0, all},       {"printed to a file, pages 2-3", false, 2, 3, two},
               {"printed to a file, page 4 on", false, 4, 0, tail}, {"preview to a file", true, 0, 0, all},
               {"preview to a file, pages 2-3", true, 2, 3, two}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    fixture::OrdersReport f(fixture::SampleOrders());
    f.group->NewPage = true;
    f.report.AllowPrintToFile = true;
    f.report.PDFSettings.Title = "Pedidos por romaneio";
    // The index of the case goes into the name, so each case reads its own file and not one left
    // by the case before.
    const std::string pdf = fixture::TempDir() + "/indice-" + std::to_string(&c - cases) + ".pdf";
    // Stands in for the print dialog: it fills in the settings and returns true to go ahead. It
    // holds references to locals of this loop, so it must be taken out again before the iteration
    // ends.
    SetPrintDialogHandler([&](TReport&, PrintSettings& s) {
      s.PrintToFile = true;
      s.FileName = pdf;
      s.FromPage = c.from;
      s.ToPage = c.to;
      return true;
    });
    if (c.viewer) {
      TPageViewer viewer;
      viewer.SetReport(&f.report);
      f.report.DeviceType = "Screen";
      f.report.PrintToDevices();
      // Printing starts without a call to FinishGeneration, yet the outline must hold all the
      // pages asked for, so the print itself has to bring generation far enough.
      viewer.Print();
    } else {
      f.report.DeviceType = "Printer";
      f.report.Print();
    }
    SetPrintDialogHandler(nullptr);
    EXPECT_EQ(Outline(pdf), c.outline);
    EXPECT_NE(fixture::Run("pdfinfo -enc UTF-8 '" + pdf + "'").find("Title:           Pedidos por romaneio"),
              std::string::npos);
  }
}

TEST(ReportPdf, DocumentPropertiesNameTheReportAndItsMaker) {
  struct Case {
    const char* how;
    std::string title, author, creator;
    std::vector<std::string> expect, absent;
  } cases[] = {
      {"stored settings", "VEN122 - Relatório de Montagem de Cargas", "", "Korva ERP VEN122",
       {"Title:           VEN122 - Relatório de Montagem de Cargas", "Creator:         Korva ERP VEN122"},
       {"Author:", "Title:           Report"}},
      {"nothing stored", "", "", "", {"Title:           Orders", "Creator:         Korva ERP"}, {"Author:"}},
      {"an author", "", "ana", "", {"Author:          ana", "Creator:         Korva ERP"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    fixture::OrdersReport f(fixture::SampleOrders());
    // An empty title falls back to the document name, here "Orders". When a title is stored the
    // document name is "Report" instead, and the absent list checks that it does not win over the
    // title.
    f.report.DocumentName = c.title.empty() ? "Orders" : "Report";
    f.report.PDFSettings.Title = c.title;
    f.report.PDFSettings.Author = c.author;
    // Assigned only when the case names a creator; an empty string would overwrite the default
    // that the other two cases expect.
    if (!c.creator.empty()) f.report.PDFSettings.Creator = c.creator;
    const std::string info = fixture::Run("pdfinfo -enc UTF-8 '" + WriteFixturePdf(f, "info.pdf") + "'");
    for (const auto& e : c.expect) EXPECT_NE(info.find(e), std::string::npos) << e << "\n" << info;
    for (const auto& a : c.absent) EXPECT_EQ(info.find(a), std::string::npos) << a << "\n" << info;
  }
}

TEST(ReportPdf, EmptyDataSetGivesOnePage) {
  fixture::OrdersReport f({});
  const std::string pdf = WriteFixturePdf(f, "vazio.pdf");
  EXPECT_EQ(PdfPages(pdf), 1);
  const std::string text = PdfText(pdf, 1);
  EXPECT_NE(text.find("Relatório de Pedidos"), std::string::npos);
  EXPECT_NE(text.find("Página 1"), std::string::npos);
}

TEST(ReportPdf, FailuresLeaveNoHalfWrittenFile) {
  const std::string dir = fixture::TempDir();
  // A generation failure keeps an earlier file with that name intact.
  const std::string kept = dir + "/anterior.pdf";
  // The temporary stream closes at the end of this statement, so the old content is on disk before
  // the report prints.
  std::ofstream(kept) << "conteudo anterior";
  {
    fixture::OrdersReport f(fixture::SampleOrders());
    // Fails at the first detail band, when output has already been asked for but no page is
    // complete.
    f.report.DetailBand().BeforePrint = [](TBand&) { throw korva::EDatabaseError("ORA-03113: fim do canal"); };
    f.report.DeviceType = "PDFFile";
    f.report.TextFileName = kept;
    EXPECT_THROW(f.report.Print(), korva::EDatabaseError);
    std::ifstream in(kept);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The old file has to survive unchanged, so the target name may be touched only once the new
    // PDF is complete.
    EXPECT_EQ(content, "conteudo anterior");
  }
  // Three targets that cannot be written: a path whose folder does not exist, an empty name, and
  // the name of an existing folder.
  struct Case {
    std::string path;
    const char* why;
  } cases[] = {{dir + "/nao/existe/r.pdf", "missing folder"}, {"", "no name"}, {dir, "a folder"}};
  for (const auto& c : cases) {
    fixture::OrdersReport f(fixture::SampleOrders());
    f.report.DeviceType = "PDFFile";
    f.report.TextFileName = c.path;
    EXPECT_THROW(f.report.Print(), korva::Exception) << c.why;
  }
  // Checked after all the failures above, so a partial file left in this folder by any of them is
  // found here.
  EXPECT_TRUE(NoPartFiles(dir));
}

TEST(ReportFiles, PdfPngAndPrintToFileFollowTheUmaskKeepModesAndWriteThroughLinks) {
  fixture::OrdersReport f(fixture::SampleOrders());
  // The pages are generated with this font table, and the PNG writer below gets the same one to
  // draw them.
  auto fonts = std::make_shared<TFontTable>();
  auto pages = fixture::GenerateAll(f.report, fonts);
  // Each case wraps one way of writing in a function that takes only the path, so the same file
  // checks run on all three. The magic is the start of the file's content, which shows that the
  // right format was written.
  struct Case {
    const char* what;
    korva::testing::FileWriter write;
    std::string_view magic;
  } const cases[] = {
      {"report to PDF", [&](const std::string& p) {
         f.report.DeviceType = "PDFFile";
         f.report.TextFileName = p;
         f.report.Print();
       }, "%PDF"},
      {"printed to a file", [&](const std::string& p) {
         PrintSettings s;
         s.PrintToFile = true;
         s.FileName = p;
         f.report.AllowPrintToFile = true;
         // Called directly with ready settings, so no dialog handler is needed here.
         PrintReportToPrinter(f.report, s);
       }, "%PDF"},
      {"page as PNG", [&](const std::string& p) { WritePagePng(*pages[0], *fonts, p, 48); }, "\x89PNG"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A folder for each case keeps the files and modes of one way of writing from affecting the
    // next.
    const std::string dir = fixture::TempDir() + "/modos-" + std::to_string(++n);
    std::filesystem::create_directory(dir);
    korva::testing::ExpectWrittenLikeAnyFile(dir, c.write, c.magic);
  }
}

TEST(ReportPdf, UnknownDeviceIsRefused) {
  fixture::OrdersReport f(fixture::SampleOrders());
  f.report.DeviceType = "Fax";
  EXPECT_THROW(f.report.Print(), korva::EInvalidOperation);
  // The name is known this time, but the device needs a viewer to show the pages in and throws the
  // same error type without one.
  f.report.DeviceType = "Screen";  // no viewer attached
  EXPECT_THROW(f.report.Print(), korva::EInvalidOperation);
}

TEST(ReportPng, PageImageShowsShapesLinesAndTheLogoWhereTheLayoutPutsThem) {
  fixture::OrdersReport f(fixture::SampleOrders());
  f.logo->Picture = TPicture::Solid(60, 24, 0x2050A0);
  auto fonts = std::make_shared<TFontTable>();
  auto pages = fixture::GenerateAll(f.report, fonts);
  const std::string png = fixture::TempDir() + "/pagina1.png";
  WritePagePng(*pages[0], *fonts, png, 96);

  // Cairo returns a surface object even when the file cannot be read, so the status must be
  // checked before the pixels are used.
  cairo_surface_t* img = cairo_image_surface_create_from_png(png.c_str());
  ASSERT_EQ(cairo_surface_status(img), CAIRO_STATUS_SUCCESS);
  // A4 is 210 x 297 mm: 210 / 25.4 * 96 is 793.7 and 297 / 25.4 * 96 is 1122.5, which give 794 x
  // 1123 whole pixels.
  EXPECT_EQ(cairo_image_surface_get_width(img), 794);  // A4 at 96 dpi
  EXPECT_EQ(cairo_image_surface_get_height(img), 1123);
  // Turns a position in millimetres into a pixel and returns its colour without the top byte. Rows
  // are stepped by the stride, since cairo may make them longer than the width needs.
  auto pixel = [&](double xmm, double ymm) {
    const int x = int(xmm / 25.4 * 96), y = int(ymm / 25.4 * 96);
    const auto* row = cairo_image_surface_get_data(img) + y * cairo_image_surface_get_stride(img);
    return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFF;
  };
  // The probes are placed relative to the margins, so they move along when the margins of the
  // layout change.
  const double m = f.report.Page.MarginLeft, t = f.report.Page.MarginTop;
  struct Probe {
    double x, y;
    std::uint32_t rgb;
    const char* what;
  } probes[] = {
      {m + 15, t + 7, 0x2050A0, "logo centre"},
      {m + 181.5, t + 20.5, 0xDFDFDF, "grey code box"},
      {m + 150, t + 60, 0xFFFFFF, "paper"},
  };
  for (const auto& p : probes) EXPECT_EQ(pixel(p.x, p.y), p.rgb) << p.what;
  // The 0.75 pt header line is one dark pixel row, anti-aliased.
  int dark = 0;
  // Steps down one pixel row at a time, 25.4 / 96 = 0.265 mm, across the place of the line. At 96
  // dpi 0.75 pt is exactly one pixel, so just one sample may be darker than the limit; a lighter
  // edge from anti-aliasing stays above it.
  for (double y = t + 14; y < t + 16.5; y += 25.4 / 96) dark += (pixel(m + 100, y) & 0xFF) < 0x90 ? 1 : 0;
  EXPECT_EQ(dark, 1);
  cairo_surface_destroy(img);
}
