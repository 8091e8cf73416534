// What a reader sees of texts that do not fit their boxes: the page number
// and the print date grow to show their whole text, and a clipped text
// keeps only the glyphs that show, so the PDF's text layer (copy, search,
// pdftotext) holds what the reader sees. Checked on pixels and on the PDF's
// glyph boxes, page by page, as a person would look at them.
#include <gtest/gtest.h>

#include <cairo.h>
#include <cmath>
#include <fstream>

#include "Fixture.h"
#include "TextPattern.h"
#include "report/Devices.h"
#include "report/TextEngine.h"
#include "report/Viewer.h"

using namespace korva::report;

namespace {

struct Word {
  double xMin, yMin, xMax, yMax;  // points
  std::string text;
};

// The words of a PDF page with their glyph boxes, as pdftotext finds them.
std::vector<Word> PdfWords(const std::string& pdf, int page) {
  const std::string p = std::to_string(page);
  const std::string html = fixture::Run("pdftotext -bbox -f " + p + " -l " + p + " '" + pdf + "' -");
  static const korva::testing::Pattern word(
      R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
  std::vector<Word> out;
  for (const auto& m : word.SearchAll(html))
    out.push_back({std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4]), m[5]});
  return out;
}

// A grey image: one byte per pixel, 0 black.
struct Gray {
  int w = 0, h = 0;
  double dpi = 72;
  std::vector<unsigned char> px;
  unsigned char At(int x, int y) const { return px[static_cast<std::size_t>(y) * w + x]; }
  int Px(double pt) const { return static_cast<int>(std::floor(pt * dpi / 72)); }
  // The right edge (points) of the ink in the rows from y0 to y1 and the
  // columns from x0 on; -1 without ink.
  double InkRight(double x0, double y0, double y1) const {
    for (int x = w - 1; x >= std::max(0, Px(x0)); --x)
      for (int y = std::max(0, Px(y0)); y <= std::min(h - 1, Px(y1)); ++y)
        if (At(x, y) < 160) return (x + 1) * 72.0 / dpi;
    return -1;
  }
  // The dark pixels in a rectangle (points).
  int InkIn(double x0, double y0, double x1, double y1) const {
    int n = 0;
    for (int y = std::max(0, Px(y0)); y <= std::min(h - 1, Px(y1)); ++y)
      for (int x = std::max(0, Px(x0)); x <= std::min(w - 1, Px(x1)); ++x) n += At(x, y) < 160;
    return n;
  }
};

// A page of a PDF as poppler draws it.
Gray PdfPageGray(const std::string& pdf, int page, double dpi) {
  const std::string base = fixture::TempDir() + "/pagina-" + std::to_string(page);
  const std::string p = std::to_string(page);
  fixture::Run("pdftoppm -gray -singlefile -r " + std::to_string(int(dpi)) + " -f " + p + " -l " + p + " '" + pdf +
               "' '" + base + "'");
  std::ifstream in(base + ".pgm", std::ios::binary);
  std::string magic;
  int maxval = 0;
  Gray g;
  g.dpi = dpi;
  in >> magic >> g.w >> g.h >> maxval;
  in.get();
  g.px.resize(static_cast<std::size_t>(g.w) * g.h);
  in.read(reinterpret_cast<char*>(g.px.data()), static_cast<std::streamsize>(g.px.size()));
  if (magic != "P5" || !in) ADD_FAILURE() << "no image of page " << page;
  return g;
}

// A generated page as the screen shows it (the viewer draws pages this way).
Gray ScreenGray(const TPage& page, const TFontTable& fonts, double dpi) {
  cairo_surface_t* s = RenderPageImage(page, fonts, dpi / 72);
  Gray g;
  g.dpi = dpi;
  g.w = cairo_image_surface_get_width(s);
  g.h = cairo_image_surface_get_height(s);
  g.px.resize(static_cast<std::size_t>(g.w) * g.h);
  for (int y = 0; y < g.h; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(s) +
                                                             y * cairo_image_surface_get_stride(s));
    for (int x = 0; x < g.w; ++x) g.px[static_cast<std::size_t>(y) * g.w + x] = (row[x] >> 8) & 0xFF;
  }
  cairo_surface_destroy(s);
  return g;
}

// One manifest per page, the page number and print time in the footer as
// the load assembly layout places them (landscape, left-aligned boxes).
struct HundredPages {
  fixture::OrdersReport f;
  TSystemVariable* pageNo;
  TSystemVariable* printed;
  HundredPages() : f(Orders()) {
    f.group->NewPage = true;
    f.report.Page = PageSetup::A4(Orientation::Landscape);
    pageNo = f.report.Find<TSystemVariable>("varPagina");
    printed = f.report.Find<TSystemVariable>("varData");
    pageNo->Left = 270.934, pageNo->Top = 0, pageNo->Width = 10.848, pageNo->Height = 3.704;
    printed->Left = 226.484, printed->Top = 0, printed->Width = 26.194, printed->Height = 3.704;
  }
  static std::vector<fixture::Order> Orders() {
    std::vector<fixture::Order> v;
    for (int m = 1; m <= 100; ++m) v.push_back({double(m), "M", "P-" + std::to_string(m), 45000, 1, 1, ""});
    return v;
  }
  // Page coordinates (points) of a component's stored box on a footer.
  double BoxRightPt(const TPrintable& c) const { return MmToPt(f.report.Page.MarginLeft + c.Left + c.Width); }
};

}  // namespace

TEST(ReportVisibleText, PageNumberShowsWholeOnPages9_10And100InThePdfAndOnScreen) {
  HundredPages h;
  const std::string pdf = fixture::TempDir() + "/cem.pdf";
  h.f.report.DeviceType = "PDFFile";
  h.f.report.TextFileName = pdf;
  h.f.report.Print();
  auto fonts = std::make_shared<TFontTable>();
  auto pages = fixture::GenerateAll(h.f.report, fonts);
  ASSERT_EQ(pages.size(), 100u);
  const double oldRight = h.BoxRightPt(*h.pageNo);

  for (int p : {9, 10, 100}) {
    SCOPED_TRACE("page " + std::to_string(p));
    // The glyph boxes of the page number, at the foot of the page.
    const auto words = PdfWords(pdf, p);
    const Word* number = nullptr;
    for (std::size_t i = 1; i < words.size(); ++i)
      if (words[i].text == std::to_string(p) && words[i - 1].text == "Página") number = &words[i];
    ASSERT_TRUE(number) << "no \"Página " << p << "\" in the text layer";
    EXPECT_GT(number->yMin, MmToPt(h.f.report.Page.PageHeight() - 20));

    // In the PDF as a reader's viewer draws it: ink up to the last glyph's box.
    const double mid = (number->yMin + number->yMax) / 2, quarter = (number->yMax - number->yMin) / 4;
    const Gray pdfPage = PdfPageGray(pdf, p, 300);
    const double inkRight = pdfPage.InkRight(number->xMin, mid - quarter, mid + quarter);
    EXPECT_GT(inkRight, number->xMax - 1.0) << "the last digit is cut";
    if (p >= 10) {
      EXPECT_GT(inkRight, oldRight + 1.0) << "the text stays inside the stored box";
    }

    // On screen: the same ink from the generated page.
    const TPage& page = *pages[static_cast<std::size_t>(p - 1)];
    const std::string text = "Página " + std::to_string(p);
    const PageItem* item = fixture::FindItem(page, text);
    ASSERT_TRUE(item);
    const double textEnd = MmToPt(item->X + TTextEngine::Instance().TextWidth(h.pageNo->Font, text));
    const Gray screen = ScreenGray(page, *fonts, 300);
    EXPECT_GT(screen.InkRight(MmToPt(item->X), MmToPt(item->Y + 1), MmToPt(item->Y + 2.5)), textEnd - 1.0);
  }
}

namespace {

// A one-page report with the same long name in three narrow boxes, left,
// right and centre aligned, and a short one that fits.
struct NarrowBoxes {
  TReport report;
  const std::string name = "CONVENIÊNCIA DOIS IRMÃOS LTDA ME";
  std::vector<TLabel*> labels;
  NarrowBoxes() {
    report.Page = PageSetup::A4(Orientation::Landscape);
    TBand& d = report.DetailBand();
    d.Height = 40;
    const TextAlign aligns[] = {TextAlign::Left, TextAlign::Right, TextAlign::Center, TextAlign::Left};
    for (int i = 0; i < 4; ++i) {
      auto& l = d.Add<TLabel>("lbl" + std::to_string(i));
      l.Caption = i < 3 ? name : "DOIS";
      l.Font.Size = 8;
      l.Alignment = aligns[i];
      l.Left = 120.5, l.Top = 2 + 8 * i, l.Width = 30, l.Height = 4.498;
      labels.push_back(&l);
    }
  }
  double BoxLeftPt(int i) const { return MmToPt(report.Page.MarginLeft + labels[i]->Left); }
  double BoxRightPt(int i) const { return MmToPt(report.Page.MarginLeft + labels[i]->Left + labels[i]->Width); }
  double BoxTopPt(int i) const { return MmToPt(report.Page.MarginTop + labels[i]->Top); }
};

}  // namespace

TEST(ReportVisibleText, ClippedTextKeepsOnlyTheGlyphsThatShow) {
  NarrowBoxes r;
  auto fonts = std::make_shared<TFontTable>();
  auto pages = fixture::GenerateAll(r.report, fonts);
  ASSERT_EQ(pages.size(), 1u);
  const TPage& page = *pages[0];
  const auto texts = fixture::Texts(page);
  ASSERT_EQ(texts.size(), 4u);
  // The page keeps the part of the name that shows: its start, its end, its middle.
  EXPECT_EQ(r.name.rfind(texts[0], 0), 0u) << texts[0];
  EXPECT_NE(texts[1], r.name);
  EXPECT_EQ(r.name.substr(r.name.size() - texts[1].size()), texts[1]);
  const auto middle = r.name.find(texts[2]);
  EXPECT_TRUE(middle != std::string::npos && middle > 0 && middle + texts[2].size() < r.name.size()) << texts[2];
  for (int i = 0; i < 3; ++i) EXPECT_LT(texts[i].size(), r.name.size() - 8) << texts[i];
  EXPECT_EQ(texts[3], "DOIS");

  // The reader sees what the whole name drawn under the box's clip shows.
  const double dpi = 300, k = dpi / 72;
  const Gray shown = ScreenGray(page, *fonts, dpi);
  cairo_surface_t* ref = cairo_image_surface_create(CAIRO_FORMAT_RGB24, shown.w, shown.h);
  cairo_t* cr = cairo_create(ref);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_scale(cr, k, k);
  for (int i = 0; i < 4; ++i) {
    const TLabel& l = *r.labels[static_cast<std::size_t>(i)];
    TTextEngine::Instance().DrawText(cr, l.Font, l.Caption, r.report.Page.MarginLeft + l.Left,
                                     r.report.Page.MarginTop + l.Top, l.Width, l.Height, l.Alignment);
  }
  cairo_destroy(cr);
  cairo_surface_flush(ref);
  int inked = 0, differ = 0;
  for (int y = 0; y < shown.h; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(ref) +
                                                             y * cairo_image_surface_get_stride(ref));
    for (int x = 0; x < shown.w; ++x) {
      const int want = (row[x] >> 8) & 0xFF, got = shown.At(x, y);
      inked += want < 160 ? 1 : 0;
      differ += std::abs(want - got) > 96 ? 1 : 0;
    }
  }
  cairo_surface_destroy(ref);
  EXPECT_GT(inked, 1000);
  EXPECT_LT(differ, inked / 100) << differ << " of " << inked << " inked pixels differ";

  // The PDF's text layer holds those glyphs only: every word touches its box.
  const std::string pdf = fixture::TempDir() + "/estreito.pdf";
  r.report.DeviceType = "PDFFile";
  r.report.TextFileName = pdf;
  r.report.Print();
  const auto words = PdfWords(pdf, 1);
  ASSERT_FALSE(words.empty());
  for (const Word& w : words) {
    int row = -1;
    for (int i = 0; i < 4; ++i)
      if (std::abs(w.yMin - r.BoxTopPt(i)) < 3) row = i;
    ASSERT_GE(row, 0) << w.text;
    EXPECT_GT(w.xMax, r.BoxLeftPt(row) + 0.2) << w.text << " lies left of its box";
    EXPECT_LT(w.xMin, r.BoxRightPt(row) - 0.2) << w.text << " lies right of its box";
  }
  const std::string text = fixture::Run("pdftotext '" + pdf + "' -");
  EXPECT_EQ(text.find(r.name), std::string::npos) << text;
}

TEST(ReportVisibleText, DateAndPageNumberGrowFromTheirAlignedEdgeAndStayWithinTheMargins) {
  struct Case {
    TextAlign align;
    double left;  // the stored box, 5 mm wide
    const char* keeps;
  } cases[] = {{TextAlign::Left, 100, "left edge"},         {TextAlign::Right, 100, "right edge"},
               {TextAlign::Center, 100, "centre"},          {TextAlign::Left, 279.3, "right margin"},
               {TextAlign::Right, 0, "left margin"},        {TextAlign::Center, 0.5, "left margin"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keeps);
    TReport r;
    r.Page = PageSetup::A4(Orientation::Landscape);
    r.PrintDateTime = korva::EncodeDate(2024, 5, 20) + korva::EncodeTime(9, 15, 0, 0);
    r.DetailBand().Height = 10;
    auto& v = r.DetailBand().Add<TSystemVariable>("var");
    v.VarType = SystemVarType::PrintDateTime;
    v.Font.Size = 8;
    v.Alignment = c.align;
    v.Left = c.left, v.Top = 1, v.Width = 5, v.Height = 3.704;
    auto pages = fixture::GenerateAll(r);
    const std::string text = "20/05/2024 09:15:00";
    const PageItem* it = fixture::FindItem(*pages.at(0), text);
    ASSERT_TRUE(it) << "the date is not whole";
    const double textW = TTextEngine::Instance().TextWidth(v.Font, text);
    const double m = r.Page.MarginLeft, x = m + c.left;
    EXPECT_NEAR(it->W, textW, 1e-3);
    EXPECT_GE(it->X, m - 1e-3);
    EXPECT_LE(it->X + it->W, r.Page.PageWidth() - r.Page.MarginRight + 1e-3);
    switch (c.align) {
      case TextAlign::Left:
        if (c.left < 200) EXPECT_NEAR(it->X, x, 1e-3);
        else EXPECT_NEAR(it->X + it->W, r.Page.PageWidth() - r.Page.MarginRight, 1e-3);
        break;
      case TextAlign::Right:
        if (c.left > 50) EXPECT_NEAR(it->X + it->W, x + 5, 1e-3);
        else EXPECT_NEAR(it->X, m, 1e-3);
        break;
      case TextAlign::Center:
        if (c.left > 50) EXPECT_NEAR(it->X + it->W / 2, x + 2.5, 1e-3);
        else EXPECT_NEAR(it->X, m, 1e-3);
        break;
    }
  }
}

namespace {

// Rows of the load assembly layout's columns: order value, customer name,
// freight, weight, shipping date and delivery sector, with amounts in the
// millions, a negative one and a date with its time of day.
struct AmountColumns {
  MemoryDataSet data;
  DataPipeline pipeline{"Pedidos"};
  TReport report{"Montagem"};
  std::vector<TDBText*> fields;
  AmountColumns() {
    data.AddField("VALOR_TOTAL", FieldKind::Float);
    data.AddField("RAZAO_SOCIAL", FieldKind::Text);
    data.AddField("VALOR_FRETE", FieldKind::Float);
    data.AddField("PESO_BRUTO", FieldKind::Float);
    data.AddField("DATA_EMBARQUE", FieldKind::DateTime);
    data.AddField("SETOR", FieldKind::Text);
    using korva::Variant;
    const std::string name = "COMERCIAL DE ALIMENTOS DOIS IRMÃOS LTDA";
    const korva::TDateTime day = korva::EncodeDate(2026, 6, 18);
    data.AppendRow({1248246.45, name, 1234567.89, 1234567.891,
                    Variant::FromDateTime(day + korva::EncodeTime(14, 35, 7, 0)), "NÃO DEFINDO"});
    data.AppendRow({-130086.0, name, 123456.78, 0.5, Variant::FromDateTime(day), "NÃO DEFINDO"});
    data.AppendRow({12.5, "MERCADO", 0.0, 2.25, Variant::FromDateTime(day), "CENTRO"});
    pipeline.SetDataSet(&data);
    report.Pipeline = &pipeline;
    report.Page = PageSetup::A4(Orientation::Landscape);
    TBand& d = report.DetailBand();
    d.Height = 5.377;
    struct Column {
      const char* field;
      double left, width;
      TextAlign align;
      const char* format;
    } columns[] = {{"VALOR_TOTAL", 52.121, 14.023, TextAlign::Right, "#,0.00;-#,0.00"},
                   {"RAZAO_SOCIAL", 124.351, 38.629, TextAlign::Left, ""},
                   {"VALOR_FRETE", 162.984, 14.023, TextAlign::Right, "#,0.00;-#,0.00"},
                   {"PESO_BRUTO", 211.666, 17.198, TextAlign::Right, "#,0.000;-#,0.000"},
                   {"DATA_EMBARQUE", 230.451, 24.342, TextAlign::Left, ""},
                   {"SETOR", 255.319, 29.109, TextAlign::Left, ""}};
    for (const Column& c : columns) {
      auto& t = d.Add<TDBText>(std::string("txt") + c.field);
      t.DataField = c.field;
      t.DisplayFormat = c.format;
      t.Font.Size = 8;
      t.Alignment = c.align;
      t.Left = c.left, t.Top = 0.265, t.Width = c.width, t.Height = 4.498;
      fields.push_back(&t);
    }
  }
  const TDBText& Field(const char* name) const {
    for (const TDBText* f : fields)
      if (f->DataField == name) return *f;
    throw std::runtime_error(name);
  }
  double LeftPt(const TDBText& f) const { return MmToPt(report.Page.MarginLeft + f.Left); }
  double RightPt(const TDBText& f) const { return MmToPt(report.Page.MarginLeft + f.Left + f.Width); }
};

}  // namespace

TEST(ReportVisibleText, NumbersAndDatesWiderThanTheirBoxShowWholeInsideIt) {
  AmountColumns r;
  struct Case {
    const char* field;
    const char* text;
    int row;
    bool smaller;  // wider than its box at the layout's size
  } cases[] = {{"VALOR_TOTAL", "1.248.246,45", 0, true},
               {"VALOR_TOTAL", "-130.086,00", 1, true},
               {"VALOR_TOTAL", "12,50", 2, false},
               {"VALOR_FRETE", "1.234.567,89", 0, true},
               {"VALOR_FRETE", "123.456,78", 1, true},
               {"PESO_BRUTO", "1.234.567,891", 0, true},
               {"DATA_EMBARQUE", "18/06/2026 14:35:07", 0, true},
               {"DATA_EMBARQUE", "18/06/2026", 1, false}};
  auto fonts = std::make_shared<TFontTable>();
  auto pages = fixture::GenerateAll(r.report, fonts);
  ASSERT_EQ(pages.size(), 1u);
  const TPage& page = *pages[0];
  TTextEngine& engine = TTextEngine::Instance();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const TDBText& f = r.Field(c.field);
    // The page holds the whole text, in its box, on the baseline of its row.
    const PageItem* it = fixture::FindItem(page, c.text);
    ASSERT_TRUE(it) << "the text is not whole";
    const FontStyle& font = (*fonts)[it->Font];
    EXPECT_EQ(font.Size < f.Font.Size, c.smaller) << font.Size;
    EXPECT_GE(font.Size, f.Font.Size * 0.75);
    const double m = r.report.Page.MarginLeft, textW = engine.TextWidth(font, c.text);
    // A smaller text leaves a blank's room towards the next column.
    if (c.smaller) {
      EXPECT_GE(f.Width - textW, engine.TextWidth(font, " ") - 1e-3);
    }
    const double textLeft = it->X + engine.AlignedLeft(font, c.text, it->W, f.Alignment);
    EXPECT_GE(textLeft, m + f.Left - 1e-3);
    EXPECT_LE(textLeft + textW, m + f.Left + f.Width + 1e-3);
    const double rowTop = r.report.Page.MarginTop + c.row * r.report.DetailBand().Height;
    EXPECT_NEAR(it->Y + engine.Baseline(font), rowTop + f.Top + engine.Baseline(f.Font), 1e-3);
  }
  // Other texts keep their clipping: the long name shows only its start.
  const std::string name = "COMERCIAL DE ALIMENTOS DOIS IRMÃOS LTDA";
  EXPECT_FALSE(fixture::HasText(page, name));

  // What a reader of the PDF gets: each number a word of its own inside its
  // box (none runs into the name before it), and every glyph before the
  // first separator in ink.
  const std::string pdf = fixture::TempDir() + "/valores.pdf";
  r.report.DeviceType = "PDFFile";
  r.report.TextFileName = pdf;
  r.report.Print();
  const auto words = PdfWords(pdf, 1);
  const Gray ink = PdfPageGray(pdf, 1, 300);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const TDBText& f = r.Field(c.field);
    const std::string text = c.text;
    const std::string first = text.substr(0, text.find(' '));  // a date and its time are two words
    const Word* w = nullptr;
    for (const Word& x : words)
      if (x.text == first && x.xMin > r.LeftPt(f) - 2 && x.xMin < r.RightPt(f)) w = &x;
    ASSERT_TRUE(w) << "no word \"" << first << "\" in its column";
    EXPECT_GE(w->xMin, r.LeftPt(f) - 0.05);
    if (first == text) {
      EXPECT_LE(w->xMax, r.RightPt(f) + 0.05);
    }
    const std::size_t sep = first.find_first_of(".,/");
    const double whole = engine.TextWidth(f.Font, first);
    for (std::size_t i = 0; i < sep; ++i) {
      const double a = engine.TextWidth(f.Font, first.substr(0, i)) / whole;
      const double b = engine.TextWidth(f.Font, first.substr(0, i + 1)) / whole;
      const double x0 = w->xMin + (w->xMax - w->xMin) * (a + (b - a) * 0.2);
      const double x1 = w->xMin + (w->xMax - w->xMin) * (b - (b - a) * 0.2);
      EXPECT_GT(ink.InkIn(x0, w->yMin, x1, w->yMax), 0) << "no ink for '" << first[i] << "'";
    }
  }
  for (const Word& w : words) {
    if (w.text.find_first_of("0123456789") != std::string::npos) {
      EXPECT_EQ(w.text.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos) << w.text;
    }
    // The date's time of day stops short of the sector beside it.
    if (w.text == "14:35:07") {
      EXPECT_LT(w.xMax, r.LeftPt(r.Field("SETOR")) - 0.5);
    }
  }
}
