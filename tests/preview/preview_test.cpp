// The preview window: generation on the first focus of the page box, the
// page box, the keyboard table, zoom items, shortcuts, printing, text
// search, and errors reaching the application's handling with the window
// still open.
#include <gtest/gtest.h>

#include <cairo.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "../LocaleSupport.h"
#include "Fixture.h"
#include "U_Preview.h"
#include "rtl/Exceptions.h"
#include "ui/Application.h"
#include "ui/Dialogs.h"
#include "ui/Headless.h"
#include "ui/ScriptedUser.h"
#include "../InkCount.h"

using namespace korva;
using korva::report::ZoomSetting;

namespace {

class PreviewTest : public ::testing::Test {
protected:
  void SetUp() override {
    Headless()->ClearSteps();
    Application().Reports.clear();
    ShownMessages().clear();
    Application().OnException = [this](TObject*, Exception& e) { errors.push_back(e.Message); };
    // A page per manifest, the long manifest running over several pages.
    orders.group->NewPage = true;
    orders.report.BeforePrint = [this](report::TReport&) { ++generations; };
    w = TCustomForm::Create<TF_Preview>(&Application());
  }
  void TearDown() override {
    delete w;
    Application().OnException = nullptr;
    EXPECT_TRUE(Application().Reports.empty()) << Application().Reports.front();
  }

  // Shows the preview and runs `steps` as the user once it waits for
  // input; the steps end by closing the window (Esc unless they closed it).
  void Run(std::function<void()> steps) {
    User().Queue([this, steps] {
      steps();
      if (w->Showing()) User().Press("", VK_ESCAPE);
    });
    w->Execute(&orders.report);
  }

  report::TViewerScrollBar& Vert() { return w->ppViewer1->VertScrollBar(); }
  int Page() const { return w->ppViewer1->AbsolutePageNo(); }
  std::string Focused() const {
    TWinControl* c = w->ActiveControl();
    return c ? c->Name() : std::string();
  }

  fixture::OrdersReport orders{fixture::SampleOrders()};
  TF_Preview* w = nullptr;
  int generations = 0;
  std::vector<std::string> errors;
};

TEST_F(PreviewTest, DefinitionBuildsTheToolbarPageBoxZoomListAndMenu) {
  EXPECT_EQ(w->Caption(), "Visualização");
  EXPECT_TRUE(w->Maximized);
  EXPECT_EQ(w->ToolBar1->Height(), 55);
  EXPECT_EQ(w->Panel1->Height(), 15);
  EXPECT_EQ(w->L_Status->Caption(), "...");
  EXPECT_EQ(w->NumEdit1->Decimals(), 0);
  EXPECT_EQ(w->NumEdit1->Value(), 1);
  EXPECT_EQ(w->NumEdit1->GetAlignment(), TAlignment::taCenter);
  EXPECT_EQ(w->ppViewer1->Align(), TAlign::alClient);
  EXPECT_EQ(w->ppViewer1->Viewer().DeadSpace, 30);
  EXPECT_EQ(w->ppViewer1->ZoomSetting(), ZoomSetting::PageWidth);

  const std::vector<std::string> zoom = {"Largura da Página", "Página Inteira", "Tamanho Normal", "10%", "25%",
                                         "50%", "75%", "100%", "150%"};
  ASSERT_EQ(w->AdrockComboBox1->ItemCount(), static_cast<int>(zoom.size()));
  for (int i = 0; i < w->AdrockComboBox1->ItemCount(); ++i)
    EXPECT_EQ(w->AdrockComboBox1->ItemText(i), zoom[static_cast<std::size_t>(i)]);

  struct Item {
    const char* name;
    const char* caption;
    const char* shortcut;
  };
  const Item items[] = {{"Imprime1", "Imprime", "Ctrl+P"},
                        {"N1", "-", ""},
                        {"Irparapgina1", "Ir para página ...", "Ctrl+G"},
                        {"Zoom1", "Zoom", "Ctrl+Z"},
                        {"Localizar1", "Localizar texto ...", "Ctrl+F"},
                        {"LocalizarProxima1", "Localizar próxima", "F3"},
                        {"N3", "-", ""},
                        {"Sair1", "Sair", "Esc"}};
  TMenuItem* root = w->PopupMenu1->Items();
  ASSERT_EQ(root->Count(), static_cast<int>(std::size(items)));
  for (int i = 0; i < root->Count(); ++i) {
    const Item& it = items[i];
    EXPECT_EQ(root->Items(i)->Name(), it.name);
    EXPECT_EQ(root->Items(i)->Caption, it.caption);
    EXPECT_EQ(root->Items(i)->ShortCut ? ShortCutToText(root->Items(i)->ShortCut) : "", it.shortcut) << it.name;
  }
  EXPECT_EQ(w->PopupMenu(), w->PopupMenu1);
}

TEST_F(PreviewTest, OpeningGeneratesOnceAndLaterFocusChangesDoNotRegenerate) {
  EXPECT_THROW(w->Execute(nullptr), EInvalidOperation);
  Run([&] {
    EXPECT_EQ(generations, 1);
    EXPECT_EQ(Focused(), "NumEdit1");
    EXPECT_EQ(Page(), 1);
    EXPECT_EQ(w->AdrockComboBox1->ItemIndex(), 0);
    EXPECT_NE(w->L_Status->Caption(), "...");  // the viewer's status reached the status line
    User().Press("", 'Z', ssCtrl);
    EXPECT_EQ(Focused(), "AdrockComboBox1");
    User().Press("", 'G', ssCtrl);
    EXPECT_EQ(Focused(), "NumEdit1");
    User().Pick("AdrockComboBox1", "Página Inteira");
    EXPECT_EQ(Focused(), "NumEdit1");
    User().Press("NumEdit1", VK_RETURN);
    User().Press("", VK_TAB);
    User().Press("", VK_TAB, ssShift);
    EXPECT_EQ(generations, 1);
  });
  EXPECT_EQ(generations, 1);
  EXPECT_FALSE(w->Showing());

  // Every showing starts over: the zoom list back on its first item.
  Run([&] {
    EXPECT_EQ(generations, 2);
    EXPECT_EQ(w->AdrockComboBox1->ItemIndex(), 0);
  });
}

TEST_F(PreviewTest, TheStatusLineFollowsTheViewerToTheEndOfGeneration) {
  Run([&] {
    w->ppViewer1->Viewer().FinishGeneration();
    EXPECT_EQ(w->L_Status->Caption(), w->ppViewer1->Status());
    EXPECT_NE(w->L_Status->Caption().find("Página 1 de"), std::string::npos) << w->L_Status->Caption();
  });
}

TEST_F(PreviewTest, PageBoxGoesToTheTypedPageAndFollowsThePageShown) {
  Run([&] {
    w->ppViewer1->Viewer().FinishGeneration();
    const int last = w->ppViewer1->Viewer().PageCount();
    ASSERT_GE(last, 4);
    struct Case {
      std::string typed;
      int page;
    };
    const Case cases[] = {{"3", 3}, {"2", 2}, {"999", last}, {"0", 1}, {"4", 4}};
    for (const Case& c : cases) {
      User().Type("NumEdit1", c.typed);
      User().Press("NumEdit1", VK_RETURN);
      EXPECT_EQ(Page(), c.page) << c.typed;
      EXPECT_EQ(w->NumEdit1->Value(), c.page) << c.typed;
    }
    // Leaving the box goes to the typed page as well.
    User().Type("NumEdit1", "2");
    User().Press("", 'Z', ssCtrl);
    EXPECT_EQ(Page(), 2);
    // Buttons and viewer moves bring the box along.
    const std::pair<const char*, int> buttons[] = {
        {"SpeedButton6", last}, {"SpeedButton4", last - 1}, {"SpeedButton3", 1}, {"SpeedButton5", 2}};
    for (auto [button, page] : buttons) {
      User().Click(button);
      EXPECT_EQ(Page(), page) << button;
      EXPECT_EQ(w->NumEdit1->Value(), page) << button;
    }
  });
  EXPECT_TRUE(errors.empty());
}

// Vertical positions in the table: the top, the bottom, or steps from them.
constexpr int kTop = 0, kBottom = -1;

TEST_F(PreviewTest, KeyboardTableScrollsWithinAPageAndCrossesPages) {
  struct Case {
    const char* keys;
    int startPage, startPos;
    int page, pos;
    int posSteps = 0;  // plus this many increments from pos
  };
  const Case cases[] = {
      {"PageDown", 1, kBottom, 2, kTop},
      {"PageDown", 1, kTop, 1, kTop, 10},
      {"PageUp", 2, kTop, 1, kBottom},
      {"PageUp", 2, kBottom, 2, kBottom, -10},
      {"Ctrl+End", 1, kTop, -1, kTop},  // -1: the last page
      {"Ctrl+Home", 3, kBottom, 1, kTop},
      {"End", 2, kTop, 2, kBottom},
      {"Home", 2, kBottom, 2, kTop},
      {"Ctrl+Shift+Home", 3, kBottom, 3, kTop},
      {"Ctrl+Shift+End", 3, kTop, 3, kBottom},
      {"Shift+Home", 3, kBottom, 3, kTop},
      {"Down", 2, kTop, 2, kTop, 1},
      {"Up", 2, kBottom, 2, kBottom, -1},
      {"Up", 2, kTop, 2, kTop},  // already at the top
  };
  Run([&] {
    w->ppViewer1->Viewer().FinishGeneration();
    const int last = w->ppViewer1->Viewer().PageCount();
    const int inc = Vert().Increment;
    ASSERT_GT(Vert().Max(), 10 * inc);  // the page is taller than the box at page width
    auto at = [&](int pos) { return pos == kBottom ? Vert().Max() : pos; };
    for (const Case& c : cases) {
      w->ppViewer1->GotoPage(c.startPage);
      Vert().SetPosition(at(c.startPos));
      User().PressKeys("NumEdit1", c.keys);
      EXPECT_EQ(Page(), c.page < 0 ? last : c.page) << c.keys << " from page " << c.startPage;
      EXPECT_EQ(Vert().Position(), at(c.pos) + c.posSteps * inc) << c.keys << " from page " << c.startPage;
      EXPECT_EQ(w->NumEdit1->Value(), Page()) << c.keys;
    }
    // Sideways needs a page wider than the box.
    User().Pick("AdrockComboBox1", "150%");
    auto& horz = w->ppViewer1->HorzScrollBar();
    ASSERT_GT(horz.Max(), 0);
    horz.SetPosition(0);
    User().PressKeys("NumEdit1", "Right");
    User().PressKeys("NumEdit1", "Right");
    EXPECT_EQ(horz.Position(), 2 * horz.Increment);
    User().PressKeys("NumEdit1", "Left");
    EXPECT_EQ(horz.Position(), horz.Increment);
  });
}

// The colour of one pixel of the window as it is painted, 0xRRGGBB.
std::uint32_t PixelOf(TCustomForm* f, int x, int y) {
  const std::string png = fixture::TempDir() + "/preview-pixels.png";
  f->SaveToPng(png);
  cairo_surface_t* s = cairo_image_surface_create_from_png(png.c_str());
  const auto* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
  const std::uint32_t px = reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFF;
  cairo_surface_destroy(s);
  return px;
}

std::uint32_t Rgb(TColor c) {
  const RGBColor k = ColorToRGB(c);
  auto b = [](double v) { return static_cast<std::uint32_t>(v * 255 + 0.5); };
  return b(k.r) << 16 | b(k.g) << 8 | b(k.b);
}

TEST_F(PreviewTest, TheMouseScrollsDragsAndZoomsThePage) {
  Run([&] {
    TRpViewer* v = w->ppViewer1;
    v->Viewer().FinishGeneration();
    const TPoint o = v->FormOrigin();
    const int cx = o.X + v->Width() / 2, cy = o.Y + v->Height() / 2;
    // At page width the page runs below the box: a vertical bar, none across.
    ASSERT_TRUE(v->VertBar().Visible());
    EXPECT_FALSE(v->HorzBar().Visible());
    const TRect bar = v->VertBar().Bounds;
    EXPECT_EQ(bar.Right, v->Width());
    auto thumbTop = [&] {
      // The thumb is a raised button on the lighter track: find its top.
      const int x = o.X + (bar.Left + bar.Right) / 2;
      for (int y = o.Y + bar.Top + TScrollBarPart::kSize; y < o.Y + bar.Bottom - TScrollBarPart::kSize; ++y)
        if (PixelOf(w, x, y) != Rgb(cl3DLight)) return y - o.Y;
      return -1;
    };
    const int top0 = thumbTop();
    EXPECT_EQ(top0, bar.Top + TScrollBarPart::kSize);

    w->DispatchMouseWheel(-1, 0, cx, cy);
    EXPECT_EQ(Vert().Position(), TRpViewer::kWheelStep);
    EXPECT_GT(thumbTop(), top0);  // the thumb follows
    w->DispatchMouseWheel(1, 0, cx, cy);
    EXPECT_EQ(Vert().Position(), 0);

    // Dragging the thumb to the end of its track shows the foot of the page.
    const TRect t = v->VertBar().ThumbRect();
    const int tx = o.X + (t.Left + t.Right) / 2;
    w->DispatchMouse(TMouseAction::maDown, TMouseButton::mbLeft, ssLeft, tx, o.Y + t.Top + 2);
    w->DispatchMouse(TMouseAction::maMove, TMouseButton::mbLeft, ssLeft, tx, o.Y + bar.Bottom + 50);
    w->DispatchMouse(TMouseAction::maUp, TMouseButton::mbLeft, 0, tx, o.Y + bar.Bottom + 50);
    EXPECT_EQ(Vert().Position(), Vert().Max());
    EXPECT_EQ(Page(), 1);
    // One more notch down goes on to the top of the next page, and back.
    w->DispatchMouseWheel(-1, 0, cx, cy);
    EXPECT_EQ(Page(), 2);
    EXPECT_EQ(Vert().Position(), 0);
    EXPECT_EQ(w->NumEdit1->Value(), 2);
    w->DispatchMouseWheel(1, 0, cx, cy);
    EXPECT_EQ(Page(), 1);
    EXPECT_EQ(Vert().Position(), Vert().Max());
    // A click on the track pages, on an arrow steps.
    w->DispatchMouse(TMouseAction::maDown, TMouseButton::mbLeft, ssLeft, tx, o.Y + bar.Top + 2);
    w->DispatchMouse(TMouseAction::maUp, TMouseButton::mbLeft, 0, tx, o.Y + bar.Top + 2);
    EXPECT_EQ(Vert().Position(), Vert().Max() - v->VertBar().SmallStep);

    // At 150% the right half is reached across: Shift+wheel, the lower bar, dragging the page.
    User().Pick("AdrockComboBox1", "150%");
    auto& horz = v->HorzScrollBar();
    ASSERT_TRUE(v->HorzBar().Visible());
    EXPECT_EQ(v->HorzBar().Bounds.Bottom, v->Height());
    horz.SetPosition(0);
    w->DispatchMouseWheel(-1, ssShift, cx, cy);
    EXPECT_EQ(horz.Position(), TRpViewer::kWheelStep);
    Vert().SetPosition(100);
    w->DispatchMouse(TMouseAction::maDown, TMouseButton::mbLeft, ssLeft, cx, cy);
    w->DispatchMouse(TMouseAction::maMove, TMouseButton::mbLeft, ssLeft, cx - 30, cy - 40);
    w->DispatchMouse(TMouseAction::maUp, TMouseButton::mbLeft, 0, cx - 30, cy - 40);
    EXPECT_EQ(horz.Position(), TRpViewer::kWheelStep + 30);
    EXPECT_EQ(Vert().Position(), 140);
    EXPECT_EQ(Focused(), "NumEdit1");  // the keys still work after the mouse

    // Ctrl+wheel steps through the zoom list's percentages, and the list's
    // box shows the one reached; past the list's ends it stays.
    auto box = [&] { return w->AdrockComboBox1->ItemText(w->AdrockComboBox1->ItemIndex()); };
    w->DispatchMouseWheel(1, ssCtrl, cx, cy);
    EXPECT_EQ(v->ZoomPercentage(), 150);
    w->DispatchMouseWheel(-2, ssCtrl, cx, cy);
    EXPECT_EQ(v->ZoomPercentage(), 75);
    EXPECT_EQ(box(), "75%");
    w->DispatchMouseWheel(-5, ssCtrl, cx, cy);
    EXPECT_EQ(v->ZoomPercentage(), 25);
    EXPECT_EQ(box(), "25%");
    // From a fit mode the next notch goes to the list's next percentage.
    User().Pick("AdrockComboBox1", "Página Inteira");
    const int whole = v->ZoomPercentage();
    w->DispatchMouseWheel(1, ssCtrl, cx, cy);
    EXPECT_GT(v->ZoomPercentage(), whole);
    EXPECT_EQ(box(), std::to_string(v->ZoomPercentage()) + "%");
    EXPECT_EQ(Focused(), "NumEdit1");
  });
}

TEST_F(PreviewTest, ZoomItemsSetTheViewerAndGiveTheFocusBackToThePageBox) {
  struct Case {
    const char* item;
    ZoomSetting setting;
    int percent;  // 0: whatever the fit works out
  };
  const Case cases[] = {
      {"Página Inteira", ZoomSetting::WholePage, 0},  {"Largura da Página", ZoomSetting::PageWidth, 0},
      {"Tamanho Normal", ZoomSetting::Percentage, 100}, {"10%", ZoomSetting::Percentage, 25},  // the viewer's floor
      {"25%", ZoomSetting::Percentage, 25},           {"50%", ZoomSetting::Percentage, 50},
      {"75%", ZoomSetting::Percentage, 75},           {"100%", ZoomSetting::Percentage, 100},
      {"150%", ZoomSetting::Percentage, 150},
  };
  Run([&] {
    int wholePage = 0, pageWidth = 0;
    for (const Case& c : cases) {
      User().Pick("AdrockComboBox1", c.item);
      EXPECT_EQ(w->ppViewer1->ZoomSetting(), c.setting) << c.item;
      if (c.percent) {
        EXPECT_EQ(w->ppViewer1->ZoomPercentage(), c.percent) << c.item;
      }
      EXPECT_EQ(Focused(), "NumEdit1") << c.item;
      if (c.setting == ZoomSetting::WholePage) wholePage = w->ppViewer1->ZoomPercentage();
      if (c.setting == ZoomSetting::PageWidth) pageWidth = w->ppViewer1->ZoomPercentage();
    }
    // The box is wider than tall: the whole page is the smaller fit.
    EXPECT_LT(wholePage, pageWidth);
    // Text no item has changes nothing.
    w->AdrockComboBox1->Items.Add("Outro");
    User().Pick("AdrockComboBox1", "75%");
    User().Pick("AdrockComboBox1", "Outro");
    EXPECT_EQ(w->ppViewer1->ZoomPercentage(), 75);
    EXPECT_EQ(Focused(), "NumEdit1");
  });
}

TEST_F(PreviewTest, TheOpenZoomListScrollsAndEscClosesOnlyTheList) {
  Run([&] {
    TComboBox* zoom = w->AdrockComboBox1;
    User().Focus("AdrockComboBox1");
    User().PressKeys("AdrockComboBox1", "F4");
    ASSERT_TRUE(zoom->DroppedDown());
    // Nine items, eight rows: a scroll bar, and the wheel shows the ninth.
    EXPECT_TRUE(zoom->DropDownScrolls());
    EXPECT_EQ(zoom->DropDownTopItem(), 0);
    const TControl* list = w->Overlay();
    ASSERT_NE(list, nullptr);
    w->DispatchMouseWheel(-1, 0, list->Left() + 10, list->Top() + 10);
    EXPECT_EQ(zoom->DropDownTopItem(), 1);
    w->DispatchMouseWheel(-5, 0, list->Left() + 10, list->Top() + 10);
    EXPECT_EQ(zoom->DropDownTopItem(), 1);  // no further than the last item
    // Esc closes the list and leaves the preview open.
    User().Press("AdrockComboBox1", VK_ESCAPE);
    EXPECT_FALSE(zoom->DroppedDown());
    EXPECT_TRUE(w->Showing());
  });
  EXPECT_FALSE(w->Showing());  // the next Esc closed it
}

TEST_F(PreviewTest, EscClosesFromAnyControl) {
  for (const char* control : {"NumEdit1", "AdrockComboBox1"}) {
    bool open = false;
    User().Queue([&] {
      User().Focus(control);
      open = w->Showing();
      User().Press("", VK_ESCAPE);
    });
    w->Execute(&orders.report);
    EXPECT_TRUE(open) << control;
    EXPECT_FALSE(w->Showing()) << control;
  }
  // The exit button and its menu item close it too.
  Run([&] { User().Click("B_Sair"); });
  EXPECT_FALSE(w->Showing());
}

TEST_F(PreviewTest, CtrlPPrintsThroughThePrintDialog) {
  const std::string pdf = fixture::TempDir() + "/preview-print.pdf";
  std::filesystem::remove(pdf);
  orders.report.AllowPrintToFile = true;
  Run([&] {
    User().QueuePrint("", pdf);
    User().Press("", 'P', ssCtrl);
    User().QueuePrint("", "", false);  // cancelled: nothing printed, no error
    User().Click("B_Imprime");
  });
  ASSERT_TRUE(std::filesystem::exists(pdf));
  const std::string text = fixture::Run("pdftotext '" + pdf + "' -");
  EXPECT_NE(text.find("Q-70"), std::string::npos);  // the last order: every page printed
  EXPECT_TRUE(errors.empty());
}

TEST_F(PreviewTest, PrintDialogChoicesEveryRangeTheFileFormatAndNoFileWhenNotAllowed) {
  const std::string pdf = fixture::TempDir() + "/preview-ranges.pdf";
  const std::string ps = fixture::TempDir() + "/preview-ranges.ps";
  const std::string only3 = fixture::TempDir() + "/preview-page3.pdf";
  std::filesystem::remove(pdf);
  std::filesystem::remove(ps);
  orders.report.AllowPrintToFile = true;
  Run([&] {
    w->ppViewer1->Viewer().FinishGeneration();
    ASSERT_GE(w->ppViewer1->Viewer().PageCount(), 4);
    User().QueuePrintPages(pdf, "1,3");
    User().Press("", 'P', ssCtrl);
    User().QueuePrintPages(ps, "2-3", true);
    User().Press("", 'P', ssCtrl);
    User().QueuePrintPages(only3, "3");
    User().Press("", 'P', ssCtrl);
  });
  EXPECT_TRUE(errors.empty()) << errors.front();
  ASSERT_TRUE(std::filesystem::exists(pdf));
  EXPECT_NE(fixture::Run("pdfinfo '" + pdf + "'").find("Pages:           2"), std::string::npos);
  // The second page printed is the report's third.
  EXPECT_EQ(fixture::Run("pdftotext -f 2 -l 2 '" + pdf + "' -"), fixture::Run("pdftotext '" + only3 + "' -"));
  ASSERT_TRUE(std::filesystem::exists(ps));
  std::ifstream in(ps, std::ios::binary);
  std::string head(4, '\0');
  in.read(head.data(), 4);
  EXPECT_EQ(head, "%!PS");
  const std::string psText = fixture::Run("grep -c '^%%Page:' '" + ps + "'");
  EXPECT_EQ(std::stoi(psText), 2);

  // Not allowed: the dialog offers no file, so nothing is written.
  orders.report.AllowPrintToFile = false;
  const std::string refused = fixture::TempDir() + "/preview-refused.pdf";
  std::filesystem::remove(refused);
  Run([&] {
    User().QueuePrintPages(refused, "1");
    User().Press("", 'P', ssCtrl);
  });
  EXPECT_FALSE(std::filesystem::exists(refused));
  ASSERT_FALSE(Application().Reports.empty());
  EXPECT_NE(Application().Reports.front().find("no printing to a file"), std::string::npos);
  Application().Reports.clear();
}

TEST_F(PreviewTest, PageNumberBeyondTheIntegerRangeReachesTheErrorHandling) {
  struct Case {
    double value;
    bool fails;
    int page;  // when it does not fail; -1: the last page
  };
  const Case cases[] = {
      {1e10, true, 0}, {2147483648.0, true, 0}, {2147483647.0, false, -1}, {-5, false, 1},
  };
  Run([&] {
    w->ppViewer1->Viewer().FinishGeneration();
    const int last = w->ppViewer1->Viewer().PageCount();
    for (const Case& c : cases) {
      errors.clear();
      w->ppViewer1->GotoPage(2);
      User().Focus("NumEdit1");
      w->NumEdit1->SetValue(c.value);
      User().Press("NumEdit1", VK_RETURN);
      if (c.fails) {
        ASSERT_EQ(errors.size(), 1u) << c.value;
        EXPECT_NE(errors[0].find("is not a valid integer"), std::string::npos) << errors[0];
        EXPECT_EQ(Page(), 2);
      } else {
        EXPECT_TRUE(errors.empty()) << c.value;
        EXPECT_EQ(Page(), c.page < 0 ? last : c.page);
      }
    }
    // Leaving the box with such a number fails the same way and keeps the focus.
    errors.clear();
    w->NumEdit1->SetValue(1e12);
    User().Press("", 'Z', ssCtrl);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(Focused(), "NumEdit1");
    EXPECT_TRUE(w->Showing());
    w->NumEdit1->SetValue(1);
  });
}

TEST_F(PreviewTest, GenerationFailureReachesTheErrorHandlingAndTheWindowStaysOpen) {
  orders.report.BeforePrint = [](report::TReport&) { throw EDatabaseError("ORA-01013: cancelado"); };
  bool open = false;
  Run([&] {
    open = w->Showing();
    EXPECT_EQ(Page(), 0);
  });
  EXPECT_TRUE(open);
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors[0], "ORA-01013: cancelado");
}

TEST_F(PreviewTest, TextSearchFindsTheNextOccurrenceAcrossPages) {
  Run([&] {
    // Ctrl+F asks for the text; the search goes to its page.
    auto search = [](const char* text) {
      User().Queue([text] {
        User().Type("edtTexto", text);
        User().Press("", VK_RETURN);
      });
      User().Press("", 'F', ssCtrl);
    };
    search("q-4");  // Q-4, then
    EXPECT_EQ(w->SearchText(), "q-4");
    const report::TextMatch first = w->ppViewer1->Viewer().CurrentMatch();
    ASSERT_GT(first.PageNo, 1);
    EXPECT_EQ(Page(), first.PageNo);
    EXPECT_EQ(w->NumEdit1->Value(), first.PageNo);
    // F3 goes on to the next occurrence.
    User().Press("", VK_F3);
    const report::TextMatch next = w->ppViewer1->Viewer().CurrentMatch();
    EXPECT_TRUE(next.PageNo > first.PageNo || (next.PageNo == first.PageNo && next.Item > first.Item));
    EXPECT_EQ(Page(), next.PageNo);
    // A new text searches from the page shown; past its last occurrence F3
    // goes on from the first page, as desktop viewers do, and says so.
    search("Q-45");
    const int found = Page();
    EXPECT_TRUE(ShownMessages().empty());
    w->ppViewer1->LastPage();
    User().Press("", VK_F3);
    EXPECT_TRUE(ShownMessages().empty());
    EXPECT_EQ(Page(), found);
    EXPECT_NE(w->L_Status->Caption().find("continuou do início"), std::string::npos) << w->L_Status->Caption();
    // A text the report does not hold is not found, however far it looks.
    User().Queue([] {
      User().Type("edtTexto", "BOM JESUS DA LAPA");
      User().Press("", VK_RETURN);
    });
    User().Queue([] { User().Answer("OK"); });
    User().Press("", 'F', ssCtrl);
    ASSERT_EQ(ShownMessages().size(), 1u);
    EXPECT_EQ(ShownMessages()[0].Text, "Texto não encontrado: \"BOM JESUS DA LAPA\"");
    EXPECT_EQ(Page(), found);
    // A cancelled dialog keeps the text and the view.
    const int page = Page();
    User().Queue([] { User().Press("", VK_ESCAPE); });
    User().Press("", 'F', ssCtrl);
    EXPECT_EQ(w->SearchText(), "BOM JESUS DA LAPA");
    EXPECT_EQ(Page(), page);
    EXPECT_TRUE(w->Showing());
  });
}

TEST_F(PreviewTest, SnapshotOfThePreview) {
  const std::string png = std::string(KORVA_BINARY_DIR) + "/tests/preview/preview.png";
  std::filesystem::remove(png);
  Run([&] {
    w->ppViewer1->Viewer().FinishGeneration();
    User().Type("NumEdit1", "2");
    User().Press("NumEdit1", VK_RETURN);
    User().Snapshot(png);
  });
  ASSERT_TRUE(std::filesystem::exists(png));
  // The window shows a white page with the report's text on it.
  const InkCount ink = CountInk(png);
  ASSERT_GT(ink.width, 0);
  EXPECT_GT(ink.white, ink.width * ink.height / 10);
  EXPECT_GT(ink.dark, 500);
}

// The preview is the same picture whatever the process locale says (GTK
// sets it from the desktop): the amounts of page 1 (1.234,50, -12,30,
// 1.000.000,00) follow the session's format settings under C.UTF-8 and
// pt_BR.UTF-8 alike.
TEST_F(PreviewTest, ThePreviewIsTheSamePictureUnderTheUsersLocale) {
  std::vector<std::vector<std::uint8_t>> pictures;
  for (const char* locale : korva::testing::kLocales) {
    const korva::testing::ScopedLocale scoped(locale);
    ASSERT_TRUE(scoped.Ok()) << locale << " is not generated on this machine (scripts/install-deps.sh does it)";
    const std::string png = fixture::TempDir() + "/preview-" + locale + ".png";
    std::filesystem::remove(png);
    Run([&] {
      w->ppViewer1->Viewer().FinishGeneration();
      User().Snapshot(png);
    });
    std::ifstream in(png, std::ios::binary);
    pictures.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const InkCount ink = CountInk(png);
    EXPECT_GT(ink.dark, 500) << locale;
  }
  EXPECT_EQ(generations, 2);  // each picture from its own generation
  TBitmap c, br;
  ASSERT_TRUE(c.LoadFromBytes(pictures[0]));
  ASSERT_TRUE(br.LoadFromBytes(pictures[1]));
  ASSERT_EQ(c.Width(), br.Width());
  ASSERT_EQ(c.Height(), br.Height());
  int differ = 0;
  for (int y = 0; y < c.Height(); ++y)
    for (int x = 0; x < c.Width(); ++x) differ += c.Pixel(x, y) != br.Pixel(x, y);
  EXPECT_EQ(differ, 0) << "pixels that differ between C.UTF-8 and pt_BR.UTF-8";
}

}  // namespace
