// The progress window of long work, as the user sees it: not at all for
// quick work; for long work a dialog over the application with the step,
// a bar that fills, and Cancel (the button, Esc or the close box) that stops
// the work at the step it came in; in the session's language.
#include <gtest/gtest.h>
#include <cairo.h>

#include <string>

#include "i18n/Language.h"
#include "rtl/Exceptions.h"
#include "rtl/Progress.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Form.h"
#include "ui/Label.h"
#include "ui/ProgressWindow.h"
#include "ui/ScriptedUser.h"

using namespace korva;

namespace {

struct Window : ::testing::Test {
  TProgressWindow& w = ApplicationProgressWindow();
  void SetUp() override {
    Application();  // installs the window as the monitor
    ASSERT_EQ(GetProgressMonitor(), &w);
    w.ShowDelayMs = 0;
    w.RepaintMs = 0;
    w.ShowWithoutScreen = true;
  }
  void TearDown() override {
    w.ShowDelayMs = 400;
    w.RepaintMs = 40;
    w.OnRepaint = nullptr;
    w.ShowWithoutScreen = false;
    i18n::Dispatcher().SetActiveLanguage(i18n::Portuguese);
  }
};

// Pixels of the window as painted, counted by colour inside a box.
struct Painted {
  cairo_surface_t* s;
  explicit Painted(TCustomForm* f) {
    const std::string path = ::testing::TempDir() + "progress.png";
    f->SaveToPng(path);
    s = cairo_image_surface_create_from_png(path.c_str());
  }
  ~Painted() { cairo_surface_destroy(s); }
  int Count(TRect r, bool (*match)(std::uint32_t)) const {
    int n = 0;
    const auto* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = r.Top; y < r.Bottom; ++y)
      for (int x = r.Left; x < r.Right; ++x)
        n += match(reinterpret_cast<const std::uint32_t*>(data + y * stride)[x] & 0xFFFFFF);
    return n;
  }
};

bool Navy(std::uint32_t p) { return p == 0x000080u; }
bool Ink(std::uint32_t p) { return ((p >> 16) & 0xFF) < 80 && ((p >> 8) & 0xFF) < 80 && (p & 0xFF) < 80; }

}  // namespace

TEST_F(Window, QuickWorkAndSessionsWithoutAScreenShowNothing) {
  for (const bool quick : {true, false}) {
    // Quick: under the delay. Long, but nobody at a screen (this headless run).
    w.ShowDelayMs = quick ? 60000 : 0;
    w.ShowWithoutScreen = quick;
    TProgress p(ProgressWork::Printing);
    for (int i = 1; i <= 50; ++i) p.Step(i, 50);
    EXPECT_EQ(w.Form(), nullptr);
    EXPECT_EQ(Application().ModalLevel(), 0);
  }
}

TEST_F(Window, LongWorkShowsItsStepAndABarThatFills) {
  int repaints = 0;
  w.OnRepaint = [&](TProgressWindow&) { ++repaints; };
  {
    TProgress p(ProgressWork::Generating);
    p.Step(3, 10);
    TCustomForm* f = w.Form();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->Showing());
    EXPECT_EQ(f->Caption(), ".:: Aguarde ::.");
    EXPECT_EQ(w.Label()->Caption(), "Gerando página 3 de 10 ...");
    EXPECT_EQ(w.CancelButton()->Caption(), "&Cancelar");
    EXPECT_EQ(Application().ModalLevel(), 1);
    // The bar: navy over three tenths of its trough, and the step's text in ink.
    const TRect label{14, 14, 346, 30}, bar{16, 40, 344, 54};
    const int third = Painted(f).Count(bar, Navy);
    EXPECT_GT(Painted(f).Count(label, Ink), 40);
    p.Step(9, 10);
    const int nine = Painted(f).Count(bar, Navy);
    EXPECT_GT(third, 0);
    EXPECT_NEAR(static_cast<double>(nine) / third, 3.0, 0.5);
    // Nested work shares the window; an unknown end shows no bar.
    {
      TProgress inner(ProgressWork::Querying);
      inner.Step();
      EXPECT_EQ(w.Form(), f);
      EXPECT_EQ(w.Label()->Caption(), "Consultando o banco de dados ...");
      EXPECT_EQ(Painted(f).Count(bar, Navy), 0);
    }
    p.Step(10, 10);
    EXPECT_EQ(w.Label()->Caption(), "Gerando página 10 de 10 ...");
  }
  EXPECT_EQ(w.Form(), nullptr);
  EXPECT_EQ(Application().ModalLevel(), 0);
  EXPECT_EQ(repaints, 4);
}

TEST_F(Window, CancelStopsTheWorkAtTheStepItCameIn) {
  struct Way {
    const char* name;
    void (*cancel)(TProgressWindow&);
  };
  const Way ways[] = {
      {"button", [](TProgressWindow& w) { w.CancelButton()->Click(); }},
      {"Esc", [](TProgressWindow&) { TScriptedUser{}.Press("", VK_ESCAPE); }},
      {"close box", [](TProgressWindow& w) { w.Form()->Close(); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    int reached = 0;
    w.OnRepaint = [&](TProgressWindow& pw) {
      if (reached == 4) way.cancel(pw);
    };
    try {
      TProgress p(ProgressWork::Exporting);
      for (reached = 1; reached <= 100; ++reached) p.Step(reached);
      ADD_FAILURE() << "the work ran to its end";
    } catch (const EAbort&) {}
    // The step the user cancelled in is the last one.
    EXPECT_EQ(reached, 4);
    EXPECT_EQ(w.Form(), nullptr);
    EXPECT_EQ(Application().ModalLevel(), 0);
    // The next work starts afresh.
    w.OnRepaint = nullptr;
    TProgress again(ProgressWork::Exporting);
    EXPECT_NO_THROW(again.Step(1));
    EXPECT_FALSE(TProgress::Cancelled());
  }
}

TEST_F(Window, CancellingSaysSoUntilTheWorkStops) {
  TProgress p(ProgressWork::Printing);
  EXPECT_TRUE(p.Poll(1, 4));
  w.CancelButton()->Click();
  EXPECT_EQ(w.Label()->Caption(), "Cancelando ...");
  EXPECT_FALSE(w.CancelButton()->Enabled());
  EXPECT_FALSE(p.Poll(2, 4));
  EXPECT_TRUE(TProgress::Cancelled());
}

TEST_F(Window, TheWindowSpeaksTheSessionsLanguage) {
  const struct {
    int language;
    ProgressState state;
    const char* caption;
    const char* text;
  } cases[] = {
      {i18n::Portuguese, {ProgressWork::Printing, 2, 0}, ".:: Aguarde ::.", "Imprimindo página 2 ..."},
      {i18n::Portuguese, {ProgressWork::Exporting, 7, 0}, ".:: Aguarde ::.", "Exportando registro 7 ..."},
      {i18n::Spanish, {ProgressWork::Generating, 1, 5}, ".:: Espere ::.", "Generando página 1 de 5 ..."},
      {i18n::English, {ProgressWork::Printing, 2, 4}, ".:: Please wait ::.", "Printing page 2 of 4 ..."},
      {i18n::English, {ProgressWork::Querying, 0, 0}, ".:: Please wait ::.", "Querying the database ..."},
  };
  for (const auto& c : cases) {
    i18n::Dispatcher().SetActiveLanguage(c.language);
    TProgress p(c.state.Work);
    p.Step(c.state.Current, c.state.Total);
    ASSERT_NE(w.Form(), nullptr);
    EXPECT_EQ(w.Form()->Caption(), c.caption);
    EXPECT_EQ(w.Label()->Caption(), c.text);
  }
}
