// How wide a printed text is: the font's own advances, without kerning and
// without rounding them to whole points, whether it is measured for the
// layout, drawn on screen or written to the PDF - so a right-aligned value
// ends where the layout says on every device.
#include <gtest/gtest.h>

#include <cairo.h>
#include <pango/pangocairo.h>

#include <cmath>

#include "Fixture.h"
#include "TextPattern.h"
#include "report/Devices.h"
#include "report/TextEngine.h"

using namespace korva::report;

namespace {

// The text's width from the font's advances as pango adds them up with
// kerning turned off and positions left as they are (points).
double AdvancesPt(const FontStyle& f, const std::string& text) {
  PangoContext* ctx = pango_font_map_create_context(pango_cairo_font_map_get_default());
  pango_cairo_context_set_resolution(ctx, 72);
  cairo_font_options_t* o = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
  pango_cairo_context_set_font_options(ctx, o);
  cairo_font_options_destroy(o);
  pango_context_set_round_glyph_positions(ctx, FALSE);
  PangoLayout* l = pango_layout_new(ctx);
  PangoFontDescription* d = pango_font_description_new();
  pango_font_description_set_family(d, f.Name.c_str());
  pango_font_description_set_size(d, static_cast<int>(f.Size * PANGO_SCALE));
  pango_font_description_set_weight(d, f.Bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_style(d, f.Italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  pango_layout_set_font_description(l, d);
  pango_font_description_free(d);
  PangoAttrList* attrs = pango_attr_list_new();
  pango_attr_list_insert(attrs, pango_attr_font_features_new("kern 0"));
  pango_layout_set_attributes(l, attrs);
  pango_attr_list_unref(attrs);
  pango_layout_set_text(l, text.c_str(), -1);
  int w = 0, h = 0;
  pango_layout_get_size(l, &w, &h);
  g_object_unref(l);
  g_object_unref(ctx);
  return w / double(PANGO_SCALE);
}

FontStyle Font(double size, bool bold, bool italic) {
  FontStyle f;
  f.Size = size;
  f.Bold = bold;
  f.Italic = italic;
  return f;
}

struct Case {
  const char* text;
  FontStyle font;
  bool inPdf;  // one word, so pdftotext gives its box
};

}  // namespace

TEST(ReportTextMetrics, TextsTakeTheFontsOwnAdvancesWithoutKerningOnScreenAndInThePdf) {
  const Case cases[] = {
      {"0000000000", Font(8, false, false), true},     // digits: whole points would cut 10% off
      {"1.689.684,68", Font(8, true, false), true},
      {"AVATAR", Font(14, true, false), true},         // kerning pairs keep their plain advances
      {"Razão", Font(8, false, true), true},
      {"Ação سلام", Font(8, false, false), false},     // another font supplies the Arabic letters
  };
  TReport r;
  r.Page = PageSetup::A4(Orientation::Landscape);
  r.DetailBand().Height = 100;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    auto& l = r.DetailBand().Add<TLabel>("lbl" + std::to_string(i));
    l.Caption = cases[i].text;
    l.Font = cases[i].font;
    l.Left = 20, l.Top = 5 + 12.0 * i, l.Width = 150, l.Height = 8;
  }
  auto fonts = std::make_shared<TFontTable>();
  auto pages = fixture::GenerateAll(r, fonts);
  ASSERT_EQ(pages.size(), 1u);
  const std::string pdf = fixture::TempDir() + "/larguras.pdf";
  r.DeviceType = "PDFFile";
  r.TextFileName = pdf;
  r.Print();
  const std::string boxes = fixture::Run("pdftotext -bbox '" + pdf + "' -");
  cairo_surface_t* screen = RenderPageImage(*pages[0], *fonts, 300 / 72.0);
  const int stride = cairo_image_surface_get_stride(screen);
  const unsigned char* px = cairo_image_surface_get_data(screen);

  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.text);
    const double want = AdvancesPt(c.font, c.text);
    EXPECT_NEAR(MmToPt(TTextEngine::Instance().TextWidth(c.font, c.text)), want, 0.01);

    // On screen: the ink ends within a side bearing of the last advance.
    const double left = MmToPt(r.Page.MarginLeft + 20), top = MmToPt(r.Page.MarginTop + 5 + 12.0 * i);
    double inkRight = -1;
    for (int x = cairo_image_surface_get_width(screen) - 1; x >= 0 && inkRight < 0; --x)
      for (int y = int(top * 300 / 72); y < int((top + 12) * 300 / 72); ++y)
        if ((reinterpret_cast<const std::uint32_t*>(px + y * stride)[x] >> 8 & 0xFF) < 160) {
          inkRight = (x + 1) * 72 / 300.0;
          break;
        }
    EXPECT_NEAR(inkRight - left, want, 1.2);

    // In the PDF: the word's glyph box spans the same advances.
    if (!c.inPdf) continue;
    const korva::testing::Pattern word(R"re(<word xMin="([\d.]+)" yMin="[\d.]+" xMax="([\d.]+)" yMax="[\d.]+">)re" +
                                       std::string(c.text) + "</word>");
    const auto m = word.Search(boxes);
    ASSERT_TRUE(m) << boxes;
    EXPECT_NEAR(std::stod((*m)[1]), left, 0.05);
    EXPECT_NEAR(std::stod((*m)[2]) - std::stod((*m)[1]), want, 0.1);
  }
  cairo_surface_destroy(screen);
}
