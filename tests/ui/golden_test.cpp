// Golden images: the base windows and the numeric edit, painted headless
// with the project's fonts, compared with the stored images channel by
// channel within a tolerance. A failing comparison writes the render and a
// difference image beside the build. KORVA_UPDATE_GOLDEN=1 rewrites them.
#include <gtest/gtest.h>
#include <cairo.h>
#include <cstdlib>
#include "C_Consult_Form5.h"
#include "C_Print_Form5.h"
#include "NumEdit.h"
#include "rtl/SysUtils.h"
#include "ui/Application.h"
#include "ui/Headless.h"
#include "ui/Label.h"
#include "ui/ScriptedUser.h"
#include "ui/SpeedButton.h"

using namespace korva;

namespace {

const std::string kGolden = KORVA_SOURCE_DIR "/tests/ui/golden/";
const std::string kOut = KORVA_BINARY_DIR "/golden-out/";
constexpr int kTolerance = 48;       // per channel, for antialiasing differences
constexpr double kMaxBadShare = 0.002;

struct Image {
  cairo_surface_t* s = nullptr;
  explicit Image(const std::string& path) : s(cairo_image_surface_create_from_png(path.c_str())) {}
  ~Image() { cairo_surface_destroy(s); }
  bool ok() const { return cairo_surface_status(s) == CAIRO_STATUS_SUCCESS; }
  int w() const { return cairo_image_surface_get_width(s); }
  int h() const { return cairo_image_surface_get_height(s); }
  const unsigned char* px(int x, int y) const {
    return cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s) + x * 4;
  }
};

void Compare(TCustomForm* form, const std::string& name) {
  (void)!std::system(("mkdir -p " + kOut).c_str());
  std::string rendered = kOut + name + ".png";
  form->SaveToPng(rendered);
  if (const char* u = std::getenv("KORVA_UPDATE_GOLDEN"); u && *u == '1') {
    form->SaveToPng(kGolden + name + ".png");
    return;
  }
  Image want(kGolden + name + ".png"), got(rendered);
  ASSERT_TRUE(want.ok()) << "missing golden image " << name;
  ASSERT_TRUE(got.ok());
  ASSERT_EQ(want.w(), got.w());
  ASSERT_EQ(want.h(), got.h());
  cairo_surface_t* diff = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, got.w(), got.h());
  unsigned char* d = cairo_image_surface_get_data(diff);
  int stride = cairo_image_surface_get_stride(diff);
  long bad = 0;
  for (int y = 0; y < got.h(); ++y)
    for (int x = 0; x < got.w(); ++x) {
      int worst = 0;
      for (int c = 0; c < 4; ++c) worst = std::max(worst, std::abs(want.px(x, y)[c] - got.px(x, y)[c]));
      unsigned char* o = d + y * stride + x * 4;
      o[0] = o[1] = o[2] = static_cast<unsigned char>(worst > kTolerance ? 0 : 255);
      o[2] = 255;
      o[3] = 255;
      if (worst > kTolerance) ++bad;
    }
  cairo_surface_mark_dirty(diff);
  double share = static_cast<double>(bad) / (got.w() * got.h());
  if (share > kMaxBadShare) cairo_surface_write_to_png(diff, (kOut + name + ".diff.png").c_str());
  cairo_surface_destroy(diff);
  EXPECT_LE(share, kMaxBadShare) << bad << " pixels of " << name << " differ; see " << kOut << name << ".diff.png";
}

}  // namespace

TEST(Golden, BaseWindows) {
  auto* g = TCustomForm::Create<TF_Global_Form5>(&Application());
  g->Show();
  Compare(g, "F_Global_Form5");
  g->Free();
  auto* s = TCustomForm::Create<TF_Single_Form5>(&Application());
  s->Show();
  Compare(s, "F_Single_Form5");
  s->Free();
  auto* c = TCustomForm::Create<TF_Consult_Form5>(&Application());
  c->Show();
  Compare(c, "F_Consult_Form5");
  // The mouse over a flat button: its raised frame and its tooltip.
  User().Hover("B_Localiza");
  Compare(c, "F_Consult_Form5_hover");
  c->Free();
}

// The toolbar buttons of the base windows show their picture above the
// caption: navy ink in the button's upper half, and the whole caption below.
TEST(Golden, ToolbarButtonsShowTheirPicturesAboveTheCaption) {
  auto* p = TCustomForm::Create<TF_Print_Form5>(&Application());
  auto* c = TCustomForm::Create<TF_Consult_Form5>(&Application());
  for (TCustomForm* f : {static_cast<TCustomForm*>(p), static_cast<TCustomForm*>(c)}) {
    f->Show();
    const std::string png = kOut + f->Name() + "_buttons.png";
    (void)!std::system(("mkdir -p " + kOut).c_str());
    f->SaveToPng(png);
    Image img(png);
    ASSERT_TRUE(img.ok());
    int buttons = 0;
    for (int i = 0; i < f->ComponentCount(); ++i) {
      auto* b = dynamic_cast<TSpeedButton*>(f->Components(i));
      if (!b || !b->Showing()) continue;
      ++buttons;
      EXPECT_FALSE(b->Glyph.Empty()) << b->Name();
      const TPoint o = b->FormOrigin();
      int navy = 0;
      for (int y = o.Y; y < o.Y + b->Height() / 2; ++y)
        for (int x = o.X; x < o.X + b->Width(); ++x) {
          const unsigned char* px = img.px(x, y);  // B, G, R, A
          if (px[2] < 40 && px[1] < 40 && px[0] > 100) ++navy;
        }
      EXPECT_GT(navy, 10) << b->Name() << " shows no picture";
    }
    EXPECT_GE(buttons, 3) << f->Name();
    if (f == p) Compare(f, "F_Print_Form5");
    f->Free();
  }
}

TEST(Golden, NumericEditFocusedAndUnfocused) {
  FormatSettings() = TFormatSettings::BrazilianDefaults();
  auto* f = new TForm(&Application());
  f->SetClientSize(260, 70);
  f->SetColor(clBtnFace);
  auto* l = new TLabel(f);
  l->SetParent(f);
  l->SetCaption("Valor");
  l->SetBounds(8, 12, 40, 13);
  auto* a = new TNumEdit(f);
  a->SetName("a");
  a->SetParent(f);
  a->SetBounds(60, 8, 110, 21);
  a->SetValue(1234567.5);
  auto* b = new TNumEdit(f);
  b->SetName("b");
  b->SetParent(f);
  b->SetBounds(60, 38, 110, 21);
  b->SetAlignment(TAlignment::taCenter);
  b->SetDecimals(0);
  b->SetValue(42);
  f->Show();
  b->SetFocus();
  Compare(f, "NumEdit_unfocused");   // a shows its display form
  a->SetFocus();
  Compare(f, "NumEdit_focused");     // a shows its edit form, all selected
  f->Free();
}
