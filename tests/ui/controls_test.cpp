// Controls: edits (caret, selection, clipboard, limits), memo, check and
// radio buttons, combo boxes and the lookup combo, the date edit, the data
// grid and table view, labels, toolbars and hints.
#include <gtest/gtest.h>
#include "rtl/SysUtils.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/ComboBox.h"
#include "ui/DBGrid.h"
#include "ui/Edit.h"
#include "ui/Form.h"
#include "ui/Headless.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include <cairo.h>
#include <pango/pangocairo.h>
#include "ui/MaskEdit.h"
#include "ui/Menus.h"
#include "ui/ScriptedUser.h"
#include "ui/ScrollBar.h"
#include "ui/SpeedButton.h"
#include "ui/ToolBar.h"

using namespace korva;

namespace {

class ControlsTest : public ::testing::Test {
protected:
  void SetUp() override {
    Headless()->ClearSteps();
    Headless()->beeps = 0;
    Application().Reports.clear();
    Application().OnException = nullptr;
    form = new TForm(&Application());
    form->SetName("F");
    form->SetClientSize(500, 300);
  }
  void TearDown() override { delete form; }
  template <class T>
  T* Add(const std::string& name, int l, int t, int w, int h) {
    auto* c = new T(form);
    c->SetName(name);
    c->SetParent(form);
    c->SetBounds(l, t, w, h);
    return c;
  }
  TForm* form = nullptr;
};

}  // namespace

TEST_F(ControlsTest, EditSelectionClipboardAndAutoSelect) {
  auto* a = Add<TEdit>("a", 8, 8, 150, 21);
  auto* b = Add<TEdit>("b", 8, 40, 150, 21);
  form->Show();
  User().Type("a", "carga pesada");
  User().PressKeys("", "Home");
  for (int i = 0; i < 5; ++i) User().PressKeys("", "Shift+Right");
  EXPECT_EQ(a->SelText(), "carga");
  User().PressKeys("", "Ctrl+C");
  User().PressKeys("", "End");
  User().PressKeys("", "Ctrl+V");
  EXPECT_EQ(a->Text(), "carga pesadacarga");
  User().PressKeys("", "Ctrl+Left");
  User().PressKeys("", "Shift+End");
  User().PressKeys("", "Ctrl+X");
  EXPECT_EQ(a->Text(), "carga ");
  EXPECT_EQ(Headless()->clipboard, "pesadacarga");
  User().PressKeys("", "Backspace");
  EXPECT_EQ(a->Text(), "carga");
  // Entering by Tab selects everything; typing replaces it.
  User().PressKeys("", "Tab");
  User().PressKeys("", "Shift+Tab");
  EXPECT_EQ(a->SelLength(), 5);
  User().TypeText("x");
  EXPECT_EQ(a->Text(), "x");
  (void)b;
}

TEST_F(ControlsTest, EditLimitsBeep) {
  auto* e = Add<TEdit>("e", 8, 8, 150, 21);
  e->MaxLength = 3;
  form->Show();
  User().Type("e", "abcd");
  EXPECT_EQ(e->Text(), "abc");
  EXPECT_EQ(Headless()->beeps, 1);
  e->MaxLength = 0;
  e->ReadOnly = true;
  User().TypeText("z");
  EXPECT_EQ(e->Text(), "abc");
  e->ReadOnly = false;
  e->CharCase = TEditCharCase::ecUpperCase;
  User().TypeText("ção");
  EXPECT_EQ(e->Text(), "ABCÇÃO");  // upper case holds for the whole text
  // Without horizontal scrolling the text stays within the visible width.
  e->AutoHScroll = false;
  Headless()->beeps = 0;
  User().TypeText(std::string(60, 'W'));
  EXPECT_GT(Headless()->beeps, 0);
  EXPECT_LE(TextWidthOf(e->Font(), e->Text()), e->Width() - 2 * e->TextMargin());
}

TEST_F(ControlsTest, MouseDragSelects) {
  auto* e = Add<TEdit>("e", 8, 8, 200, 21);
  e->SetText("abcdefghij");
  form->Show();
  TPoint o = e->FormOrigin();
  int y = o.Y + 10;
  int x0 = o.X + e->TextMargin() + TextCaretX(e->Font(), "abcdefghij", 2);
  int x1 = o.X + e->TextMargin() + TextCaretX(e->Font(), "abcdefghij", 6);
  form->DispatchMouse(TMouseAction::maDown, TMouseButton::mbLeft, ssLeft, x0, y);
  form->DispatchMouse(TMouseAction::maMove, TMouseButton::mbLeft, ssLeft, x1, y);
  form->DispatchMouse(TMouseAction::maUp, TMouseButton::mbLeft, ssLeft, x1, y);
  EXPECT_EQ(e->SelText(), "cdef");
}

// A word of 5,000 characters typed key by key: the edit keeps the text
// and shows its end, the characters filling the edit from its left edge to
// the caret at its right; a click at the left edge puts the caret before
// the first character shown.
TEST_F(ControlsTest, ALongWordTypedKeyByKeyShowsItsEnd) {
  auto* e = Add<TEdit>("e", 8, 8, 150, 21);
  Add<TEdit>("other", 8, 40, 150, 21);
  form->Show();
  std::string word;
  for (int i = 0; i < 5000; ++i) word += static_cast<char>('a' + i % 26);
  User().Type("e", word);
  EXPECT_EQ(e->Text(), word);
  EXPECT_EQ(e->CaretPos(), 5000);

  TBitmap b(form->Width(), form->Height());
  cairo_t* cr = cairo_create(b.Surface());
  {
    TCanvas c(cr);
    form->PaintTo(c);
  }
  cairo_destroy(cr);
  cairo_surface_flush(b.Surface());
  // Columns of the text area holding dark ink (the letters, the caret).
  const TPoint o = e->FormOrigin();
  const int left = o.X + e->TextMargin(), right = o.X + e->ClientWidth() - e->TextMargin();
  std::vector<int> inked;
  for (int x = left; x < right; ++x) {
    int dark = 0;
    for (int y = o.Y + 2; y < o.Y + e->Height() - 2; ++y) {
      const std::uint32_t p = b.Pixel(x, y);
      dark += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 300 ? 1 : 0;
    }
    if (dark > 0) inked.push_back(x);
  }
  ASSERT_FALSE(inked.empty());
  EXPECT_LE(inked.front() - left, 6);  // letters from the left edge on
  EXPECT_GE(inked.back(), right - 8);  // up to the caret at the right edge
  EXPECT_GT(static_cast<int>(inked.size()), (right - left) / 2);

  // The click lands on what is shown, not on the word's start.
  form->DispatchMouse(TMouseAction::maDown, TMouseButton::mbLeft, ssLeft, left + 1, o.Y + 10);
  form->DispatchMouse(TMouseAction::maUp, TMouseButton::mbLeft, ssLeft, left + 1, o.Y + 10);
  EXPECT_GT(e->CaretPos(), 4950);
  EXPECT_LT(e->CaretPos(), 5000);
}

TEST_F(ControlsTest, ReadOnlyWordWrapMemo) {
  auto* m = Add<TMemo>("m", 8, 8, 120, 60);
  m->SetText("linha um\nlinha dois\r\ntres");
  EXPECT_EQ(m->Lines().Count(), 3);
  EXPECT_EQ(m->Text(), "linha um\r\nlinha dois\r\ntres");
  m->ReadOnly = true;
  form->Show();
  m->SetFocus();
  User().TypeText("x");
  User().Press("", VK_RETURN);
  EXPECT_EQ(m->Lines().Count(), 3);
  EXPECT_GT(WrapText(m->Font(), "uma frase bem comprida que nao cabe numa linha", 100).size(), 1u);
}

TEST_F(ControlsTest, CheckBoxesAndRadioGroups) {
  auto* chk = Add<TCheckBox>("chk", 8, 8, 120, 17);
  chk->SetCaption("&Ativos");
  auto* r1 = Add<TRadioButton>("r1", 8, 30, 120, 17);
  auto* r2 = Add<TRadioButton>("r2", 8, 50, 120, 17);
  r1->SetChecked(true);
  int clicks = 0;
  chk->OnClick = [&](TObject*) { ++clicks; };
  form->Show();
  User().Click("chk");
  EXPECT_TRUE(chk->Checked());
  User().PressKeys("", "Space");
  EXPECT_FALSE(chk->Checked());
  User().PressKeys("", "Alt+A");
  EXPECT_TRUE(chk->Checked());
  EXPECT_EQ(clicks, 3);
  User().Click("r2");
  EXPECT_TRUE(r2->Checked());
  EXPECT_FALSE(r1->Checked());
}

TEST_F(ControlsTest, ComboBoxPicksByListKeysAndLetters) {
  auto* cb = Add<TComboBox>("cb", 8, 8, 140, 21);
  for (auto* s : {"Largura da Página", "Página Inteira", "Tamanho Normal", "10%", "25%"}) cb->Items.Add(s);
  cb->SetItemIndex(0);
  std::vector<int> changes;
  cb->OnChange = [&](TObject*) { changes.push_back(cb->ItemIndex()); };
  Add<TEdit>("other", 8, 200, 50, 21);
  form->Show();
  User().Pick("cb", "Tamanho Normal");
  EXPECT_EQ(cb->ItemIndex(), 2);
  User().PressKeys("cb", "Down");
  User().PressKeys("", "P");
  EXPECT_EQ(cb->ItemIndex(), 1);
  // The list drops down over the form; a click on an item picks it.
  User().Click("cb");
  ASSERT_TRUE(cb->DroppedDown());
  TControl* list = form->Overlay();
  ASSERT_NE(list, nullptr);
  int rowH = TextHeightOf(cb->Font()) + 2;
  TScriptedUser::ClickAt(list, 10, 1 + 4 * rowH + rowH / 2, false, false);
  EXPECT_FALSE(cb->DroppedDown());
  EXPECT_EQ(cb->ItemIndex(), 4);
  // A click elsewhere closes it and chooses nothing.
  User().Click("cb");
  User().Click("other");
  EXPECT_FALSE(cb->DroppedDown());
  EXPECT_EQ(changes, (std::vector<int>{2, 3, 1, 4}));
  cb->SetItemIndex(0);  // by program: no event
  EXPECT_EQ(changes.size(), 4u);
  EXPECT_FALSE(User().Find("cb") == nullptr);
  EXPECT_THROW(User().Pick("cb", "200%"), EComponentError);
}

TEST_F(ControlsTest, LookupComboKeepsAKeyThatIsNotListed) {
  TMemoryDataView companies({"CODIGO_EMPRESA", "RAZAO_SOCIAL"});
  companies.AddRow({Variant(0), Variant("(00) < Todas >")});
  companies.AddRow({Variant(1), Variant("(01) Korva Ltda")});
  auto* cmb = Add<TDBLookupComboBox>("cmbEmpresa", 8, 8, 300, 21);
  cmb->KeyField = "CODIGO_EMPRESA";
  cmb->ListField = "RAZAO_SOCIAL";
  cmb->SetListView(&companies);
  cmb->SetKeyValue(Variant(1));
  EXPECT_EQ(cmb->ItemIndex(), 1);
  cmb->SetKeyValue(Variant(7));
  EXPECT_EQ(cmb->ItemIndex(), -1);
  EXPECT_EQ(cmb->KeyValue().ToInt(), 7);
  form->Show();
  User().Pick("cmbEmpresa", "(00) < Todas >");
  EXPECT_EQ(cmb->KeyValue().ToInt(), 0);
  companies.AddRow({Variant(7), Variant("(07) Nova")});
  cmb->SetKeyValue(Variant(7));
  EXPECT_EQ(cmb->ItemIndex(), 2);
}

TEST_F(ControlsTest, DateEditTypingCalendarAndRefusal) {
  auto* d = Add<TDateEdit>("d", 8, 8, 128, 21);
  auto* next = Add<TEdit>("next", 8, 40, 128, 21);
  form->Show();
  User().Type("d", "15032024");
  EXPECT_EQ(d->Text(), "15/03/2024");
  EXPECT_EQ(d->Date(), EncodeDate(2024, 3, 15));
  User().TypeText("x");
  EXPECT_EQ(Headless()->beeps, 1);  // letters do not fit the mask
  User().Pick("d", "29/02/2024");
  EXPECT_EQ(d->Date(), EncodeDate(2024, 2, 29));
  // Keys in the calendar: down a week, then Enter.
  User().PressKeys("", "Alt+Down");
  ASSERT_TRUE(d->DroppedDown());
  User().PressKeys("", "Down");
  User().PressKeys("", "Enter");
  EXPECT_FALSE(d->DroppedDown());
  EXPECT_EQ(d->Text(), "07/03/2024");
  // An impossible date keeps the focus and is reported.
  d->SetText("31/02/2024");
  std::vector<std::string> errors;
  Application().OnException = [&](TObject*, Exception& e) { errors.push_back(e.Message); };
  User().PressKeys("", "Tab");
  EXPECT_EQ(form->ActiveControl(), d);
  ASSERT_EQ(errors.size(), 1u);
  d->SetDate(0);
  EXPECT_EQ(d->Text(), "__/__/____");
  User().PressKeys("", "Tab");
  EXPECT_EQ(form->ActiveControl(), next);
}

TEST_F(ControlsTest, GridRowsColumnsTitlesAndDoubleClick) {
  TMemoryDataView data({"CODIGO", "NOME"});
  for (int i = 1; i <= 40; ++i) data.AddRow({Variant(i), Variant("Nome " + std::to_string(i))});
  auto* g = Add<TDBGrid>("g", 8, 8, 300, 150);
  g->SetDataView(&data);
  std::vector<std::string> titles;
  int dbl = 0;
  g->OnTitleClick = [&](TColumn* c) { titles.push_back(c->FieldName); };
  g->OnDblClick = [&](TObject*) { ++dbl; };
  form->Show();
  ASSERT_EQ(g->ColumnCount(), 2);
  EXPECT_EQ(g->Columns(1)->TitleText(), "NOME");
  User().Row("g", 3);
  EXPECT_EQ(data.CurrentRow(), 3);
  User().PressKeys("", "Down");
  User().PressKeys("", "PgDn");
  EXPECT_EQ(data.CurrentRow(), 4 + g->VisibleRows());
  User().PressKeys("", "Ctrl+End");
  EXPECT_EQ(data.CurrentRow(), 39);
  EXPECT_GT(g->TopRow(), 0);                      // scrolled to keep it in view
  User().PressKeys("", "Ctrl+Home");
  EXPECT_EQ(g->TopRow(), 0);
  User().PressKeys("", "Right");
  EXPECT_EQ(g->SelectedIndex(), 1);
  User().Title("g", "NOME");
  // A click on a title, and a drag of its right edge resizes instead.
  int left = g->ColumnLeft(0);
  TPoint o = g->FormOrigin();
  int ty = o.Y + 4;
  TScriptedUser::ClickAt(g, left + 10, 4, false, false);
  int edge = o.X + left + g->Columns(0)->Width;
  int before = g->Columns(0)->Width;
  form->DispatchMouse(TMouseAction::maDown, TMouseButton::mbLeft, ssLeft, edge, ty);
  form->DispatchMouse(TMouseAction::maMove, TMouseButton::mbLeft, ssLeft, edge + 30, ty);
  form->DispatchMouse(TMouseAction::maUp, TMouseButton::mbLeft, ssLeft, edge + 30, ty);
  EXPECT_EQ(g->Columns(0)->Width, before + 30);
  EXPECT_EQ(titles, (std::vector<std::string>{"NOME", "CODIGO"}));
  User().DblClick("g");
  EXPECT_EQ(dbl, 1);
  // The wheel over the grid moves the current record.
  int row = data.CurrentRow();
  form->DispatchMouseWheel(-3, 0, o.X + 40, o.Y + 60);
  EXPECT_EQ(data.CurrentRow(), row + 3);
  form->DispatchMouseWheel(100, 0, o.X + 40, o.Y + 60);
  EXPECT_EQ(data.CurrentRow(), 0);
}

// The colour of a pixel of the form as painted, 0xRRGGBB.
std::uint32_t PixelAt(TForm* f, int x, int y) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, f->Width(), f->Height());
  cairo_t* cr = cairo_create(s);
  {
    TCanvas c(cr);
    f->PaintTo(c);
  }
  cairo_destroy(cr);
  cairo_surface_flush(s);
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

// Where a scroll bar's thumb starts along the bar, found in the pixels.
int ThumbStart(TForm* f, TControl* c, const TScrollBarPart& bar) {
  const TPoint o = c->FormOrigin();
  const int k = TScrollBarPart::kSize;
  if (bar.Vertical) {
    const int x = o.X + (bar.Bounds.Left + bar.Bounds.Right) / 2;
    for (int y = bar.Bounds.Top + k; y < bar.Bounds.Bottom - k; ++y)
      if (PixelAt(f, x, o.Y + y) != Rgb(cl3DLight)) return y;
  } else {
    const int y = o.Y + (bar.Bounds.Top + bar.Bounds.Bottom) / 2;
    for (int x = bar.Bounds.Left + k; x < bar.Bounds.Right - k; ++x)
      if (PixelAt(f, o.X + x, y) != Rgb(cl3DLight)) return x;
  }
  return -1;
}

TEST_F(ControlsTest, GridScrollBarsShowTheRowsAndColumnsBeyondAndDrag) {
  TMemoryDataView data({"CODIGO", "NOME", "CIDADE", "UF"});
  for (int i = 1; i <= 115; ++i)
    data.AddRow({Variant(i), Variant("Nome " + std::to_string(i)), Variant("Cidade"), Variant("SP")});
  auto* g = Add<TDBGrid>("g", 8, 8, 300, 150);
  g->SetDataView(&data);
  g->Columns(1)->Width = 200;  // wider than the grid together
  form->Show();
  PixelAt(form, 0, 0);
  const TScrollBarPart& v = g->VertBar();
  const TScrollBarPart& h = g->HorzBar();
  ASSERT_TRUE(v.Visible());
  ASSERT_TRUE(h.Visible());
  EXPECT_EQ(v.Bounds.Right, g->Width() - 2);
  EXPECT_EQ(h.Bounds.Bottom, g->Height() - 2);
  EXPECT_LE(g->DataRect().Right, v.Bounds.Left);
  // A thumb a fraction of the track long, at the top.
  const int track = v.Bounds.Height() - 2 * TScrollBarPart::kSize;
  EXPECT_LT(v.ThumbRect().Bottom - v.ThumbRect().Top, track / 4);
  EXPECT_EQ(ThumbStart(form, g, v), v.Bounds.Top + TScrollBarPart::kSize);

  // Dragging the thumb to the end shows the last rows; the current row comes along.
  const TPoint o = g->FormOrigin();
  const TRect t = v.ThumbRect();
  const int x = o.X + (t.Left + t.Right) / 2;
  form->DispatchMouse(TMouseAction::maDown, TMouseButton::mbLeft, ssLeft, x, o.Y + t.Top + 1);
  form->DispatchMouse(TMouseAction::maMove, TMouseButton::mbLeft, ssLeft, x, o.Y + g->Height() + 40);
  form->DispatchMouse(TMouseAction::maUp, TMouseButton::mbLeft, 0, x, o.Y + g->Height() + 40);
  EXPECT_EQ(g->TopRow() + g->VisibleRows(), 115);
  EXPECT_EQ(data.CurrentRow(), g->TopRow());
  EXPECT_EQ(ThumbStart(form, g, v), v.ThumbRect().Top);
  EXPECT_EQ(v.ThumbRect().Bottom, v.Bounds.Bottom - TScrollBarPart::kSize);
  // Keys moving the current row move the thumb.
  User().PressKeys("g", "Ctrl+Home");
  EXPECT_EQ(ThumbStart(form, g, v), v.Bounds.Top + TScrollBarPart::kSize);
  // The lower arrow steps a row; the track below the thumb pages.
  form->DispatchMouse(TMouseAction::maDown, TMouseButton::mbLeft, ssLeft, x, o.Y + v.Bounds.Bottom - 4);
  form->DispatchMouse(TMouseAction::maUp, TMouseButton::mbLeft, 0, x, o.Y + v.Bounds.Bottom - 4);
  EXPECT_EQ(g->TopRow(), 1);
  form->DispatchMouse(TMouseAction::maDown, TMouseButton::mbLeft, ssLeft, x, o.Y + v.ThumbRect().Bottom + 3);
  form->DispatchMouse(TMouseAction::maUp, TMouseButton::mbLeft, 0, x, o.Y + v.ThumbRect().Bottom + 3);
  EXPECT_EQ(g->TopRow(), 1 + g->VisibleRows() - 1);

  // Across: the lower bar scrolls the columns under the titles.
  const int left0 = g->ColumnLeft(0);
  const int y = o.Y + (h.Bounds.Top + h.Bounds.Bottom) / 2;
  const TRect ht = h.ThumbRect();
  form->DispatchMouse(TMouseAction::maDown, TMouseButton::mbLeft, ssLeft, o.X + ht.Left + 2, y);
  form->DispatchMouse(TMouseAction::maMove, TMouseButton::mbLeft, ssLeft, o.X + g->Width() + 50, y);
  form->DispatchMouse(TMouseAction::maUp, TMouseButton::mbLeft, 0, o.X + g->Width() + 50, y);
  EXPECT_EQ(g->LeftOffset(), h.MaxPosition());
  EXPECT_EQ(g->ColumnLeft(0), left0 - h.MaxPosition());
  EXPECT_GT(ThumbStart(form, g, h), h.Bounds.Left + TScrollBarPart::kSize);
  // The last column now ends at the right edge of the rows.
  EXPECT_EQ(g->ColumnLeft(3) + g->Columns(3)->Width + 1, g->DataRect().Right);
  // Home on the keyboard selects the first column and brings it back.
  User().PressKeys("g", "Home");
  EXPECT_EQ(g->LeftOffset(), 0);

  // Rows that all fit need no bar.
  data.ClearRows();
  for (int i = 1; i <= 3; ++i) data.AddRow({Variant(i), Variant("x"), Variant("y"), Variant("z")});
  g->Columns(1)->Width = 40;
  data.SetActive(true);
  PixelAt(form, 0, 0);
  EXPECT_FALSE(g->VertBar().Visible());
  EXPECT_FALSE(g->HorzBar().Visible());
}

TEST_F(ControlsTest, MemoScrollsItsLinesWithABarTheWheelAndTheCaret) {
  auto* m = Add<TMemo>("m", 8, 8, 185, 89);
  TStringList lines;
  for (int i = 1; i <= 30; ++i) lines.Add("Linha " + std::to_string(i));
  m->SetLines(lines);
  form->Show();
  PixelAt(form, 0, 0);
  const TScrollBarPart& bar = m->VertBar();
  ASSERT_TRUE(bar.Visible());
  EXPECT_EQ(bar.Bounds.Right, m->Width() - 2);
  EXPECT_EQ(ThumbStart(form, m, bar), bar.Bounds.Top + TScrollBarPart::kSize);
  const TPoint o = m->FormOrigin();
  // The wheel scrolls three lines a notch.
  form->DispatchMouseWheel(-1, 0, o.X + 40, o.Y + 40);
  EXPECT_EQ(m->TopOffset(), 3 * TextHeightOf(m->Font()));
  EXPECT_GT(ThumbStart(form, m, bar), bar.Bounds.Top + TScrollBarPart::kSize);
  // Dragging the thumb down to the end shows the last line at the bottom.
  const TRect t = bar.ThumbRect();
  const int x = o.X + (t.Left + t.Right) / 2;
  form->DispatchMouse(TMouseAction::maDown, TMouseButton::mbLeft, ssLeft, x, o.Y + t.Top + 1);
  form->DispatchMouse(TMouseAction::maMove, TMouseButton::mbLeft, ssLeft, x, o.Y + m->Height() + 40);
  form->DispatchMouse(TMouseAction::maUp, TMouseButton::mbLeft, 0, x, o.Y + m->Height() + 40);
  EXPECT_EQ(m->TopOffset(), bar.MaxPosition());
  EXPECT_EQ(m->SelLength(), 0);  // the bar moved no caret and selected nothing
  // Ink on the last text row, none below the text where the first lines were.
  auto inkInRow = [&](int y) {
    for (int xx = 4; xx < 60; ++xx) {
      const std::uint32_t p = PixelAt(form, o.X + xx, o.Y + y);
      if ((p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF) < 3 * 0x60) return true;
    }
    return false;
  };
  bool ink = false;
  for (int y = m->Height() - 14; y < m->Height() - 3 && !ink; ++y) ink = inkInRow(y);
  EXPECT_TRUE(ink);
  // The caret keeps itself in view: Ctrl+Home goes back to the top.
  User().Focus("m");
  User().PressKeys("m", "Ctrl+Home");
  m->SetCaret(0, false);
  EXPECT_EQ(m->TopOffset(), 0);
  // A short text needs no bar and takes the whole width.
  m->SetText("curto");
  PixelAt(form, 0, 0);
  EXPECT_FALSE(m->VertBar().Visible());
}

// The toolkit's own widgets (tooltips, menus, dialogs) ask for generic
// families: with the project's font configuration they get the installed
// text faces, never a symbol or mathematics face.
TEST(FontConfiguration, GenericFamiliesAreTheInstalledTextFaces) {
  const std::pair<const char*, const char*> cases[] = {
      {"Sans", "Liberation Sans"},          {"sans-serif", "Liberation Sans"}, {"Serif", "Liberation Serif"},
      {"Monospace", "Liberation Mono"},     {"system-ui", "Liberation Sans"},  {"Cantarell", "Liberation Sans"},
      {"MS Sans Serif", "Liberation Sans"}, {"Courier New", "Liberation Mono"},
  };
  PangoFontMap* map = pango_cairo_font_map_new();
  PangoContext* ctx = pango_font_map_create_context(map);
  for (const auto& [asked, face] : cases) {
    PangoFontDescription* d = pango_font_description_from_string((std::string(asked) + " 10").c_str());
    pango_font_description_set_family(d, asked);
    PangoFont* font = pango_font_map_load_font(map, ctx, d);
    ASSERT_NE(font, nullptr) << asked;
    PangoFontDescription* got = pango_font_describe(font);
    EXPECT_STREQ(pango_font_description_get_family(got), face) << asked;
    pango_font_description_free(got);
    g_object_unref(font);
    pango_font_description_free(d);
  }
  g_object_unref(ctx);
  g_object_unref(map);
}

TEST_F(ControlsTest, TableViewCheckColumnFooterAndCustomDraw) {
  TMemoryDataView data({"SEL", "NOME", "ATIVO"});
  for (int i = 0; i < 1234; ++i) data.AddRow({Variant("0"), Variant("N" + std::to_string(i)), Variant(i % 2)});
  data.SetEditable(0, true);
  auto* v = Add<TDBTableView>("v", 8, 8, 400, 200);
  v->SetDataView(&data);
  v->Columns(0)->CheckBox = true;
  v->Columns(1)->FooterKind = TFooterKind::fkCount;
  v->Columns(1)->FooterFormat = "Total:,0";
  v->FooterVisible = true;
  int drawn = 0;
  v->OnDrawCell = [&](TObject*, TCanvas& c, const TRect& r, int row, TColumn*, bool, bool&) {
    ++drawn;
    c.Font.Color = data.DisplayText(row, 2) == "1" ? clBlack : clRed;
  };
  form->Show();
  User().Row("v", 2);
  User().PressKeys("", "Space");
  EXPECT_EQ(data.DisplayText(2, 0), "1");
  EXPECT_EQ(v->FooterText(v->Columns(1)), "Total:1.234");
  v->BestFit();
  EXPECT_GE(v->Columns(1)->Width, TextWidthOf(v->Font(), "N1233"));
  form->SaveToPng(KORVA_BINARY_DIR "/tableview.png");
  EXPECT_GT(drawn, 0);
}

TEST_F(ControlsTest, ImagesFromBitmapDataStretchCentreAndTransparency) {
  // A 2 x 2 24-bit bitmap: bottom row red, magenta; top row blue, white.
  std::vector<std::uint8_t> bmp = {'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0,
                                   0, 0, 0, 0, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                   0, 0, 255, 255, 0, 255, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0};
  TBitmap b;
  ASSERT_TRUE(b.LoadFromBytes(bmp));
  EXPECT_EQ(b.Width(), 2);
  EXPECT_EQ(b.Pixel(0, 1) & 0xFFFFFF, 0xFF0000u);  // red at the bottom left
  EXPECT_EQ(b.Pixel(0, 0) & 0xFFFFFF, 0x0000FFu);  // blue at the top left
  EXPECT_EQ(b.CornerColor(), clRed);
  // A stored picture carries its class name and size in front.
  std::vector<std::uint8_t> stored = {7, 'T', 'B', 'i', 't', 'm', 'a', 'p', 70, 0, 0, 0};
  for (std::uint8_t byte : bmp) stored.push_back(byte);
  TBitmap s;
  EXPECT_TRUE(s.LoadFromBytes(stored));
  EXPECT_FALSE(s.LoadFromBytes({'B', 'M', 1, 2, 3}));

  form->SetColor(clWhite);
  auto* img = Add<TImage>("img", 0, 0, 20, 20);
  img->Picture = b;
  img->Stretch = true;
  img->Transparent = true;
  form->SaveToPng(KORVA_BINARY_DIR "/image.png");
  cairo_surface_t* png = cairo_image_surface_create_from_png(KORVA_BINARY_DIR "/image.png");
  auto at = [&](int x, int y) {
    const unsigned char* p = cairo_image_surface_get_data(png) + y * cairo_image_surface_get_stride(png) + x * 4;
    return (p[2] << 16) | (p[1] << 8) | p[0];
  };
  EXPECT_EQ(at(5, 5), 0x0000FF);    // blue, stretched to the top-left quarter
  EXPECT_EQ(at(5, 15), 0xFFFFFF);   // red was the corner colour: the form shows through
  EXPECT_EQ(at(15, 15), 0xFF00FF);
  cairo_surface_destroy(png);
}

TEST_F(ControlsTest, APictureDrawnSmoothlyOnItsSeeThroughColourLeavesNoFringe) {
  // A navy disc drawn with smoothed edges on magenta, as picture editors
  // draw icons: its edge pixels are blends of the two.
  TBitmap b(24, 24);
  cairo_t* cr = cairo_create(b.Surface());
  cairo_set_source_rgb(cr, 1, 0, 1);
  cairo_paint(cr);
  cairo_set_source_rgb(cr, 0, 0, 0.5);
  cairo_arc(cr, 12, 11, 8, 0, 6.2832);
  cairo_fill(cr);
  cairo_destroy(cr);
  cairo_surface_flush(b.Surface());
  form->SetColor(clWhite);
  auto* img = Add<TImage>("img", 0, 0, 24, 24);
  img->Picture = b;
  img->Transparent = true;
  form->SaveToPng(KORVA_BINARY_DIR "/image-fringe.png");
  cairo_surface_t* png = cairo_image_surface_create_from_png(KORVA_BINARY_DIR "/image-fringe.png");
  // On white, navy and its blends have as much red as green; magenta has more.
  int fringe = 0, ink = 0;
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 24; ++x) {
      const unsigned char* p = cairo_image_surface_get_data(png) + y * cairo_image_surface_get_stride(png) + x * 4;
      fringe += p[2] > p[1] + 24;
      ink += p[0] + p[1] + p[2] < 300;
    }
  cairo_surface_destroy(png);
  EXPECT_EQ(fringe, 0);
  EXPECT_GT(ink, 150);  // the disc itself is there
}

TEST_F(ControlsTest, AnchoredControlsFollowTheWindowsSize) {
  auto* stay = Add<TEdit>("stay", 10, 10, 100, 21);
  auto* right = Add<TButton>("right", 400, 10, 75, 25);
  right->Anchors = akTop | akRight;
  auto* grow = Add<TEdit>("grow", 10, 40, 480, 21);
  grow->Anchors = akLeft | akTop | akRight;
  auto* corner = Add<TButton>("corner", 400, 260, 75, 25);
  corner->Anchors = akRight | akBottom;
  form->SetClientSize(600, 350);
  EXPECT_EQ(stay->BoundsRect(), Rect(10, 10, 110, 31));
  EXPECT_EQ(right->Left(), 500);
  EXPECT_EQ(grow->Width(), 580);
  EXPECT_EQ(corner->BoundsRect(), Rect(500, 310, 575, 335));
}

TEST_F(ControlsTest, LabelsToolbarsAndHints) {
  auto* l = Add<TLabel>("l", 10, 10, 100, 13);
  l->SetCaption("Romaneio");
  EXPECT_EQ(l->Width(), TextWidthOf(l->Font(), "Romaneio"));
  auto* tb = Add<TToolBar>("tb", 0, 0, 400, 30);
  auto mk = [&](const char* n, int left, bool visible) {
    auto* b = new TSpeedButton(form);
    b->SetName(n);
    b->SetParent(tb);
    b->SetBounds(left, 0, 65, 26);
    b->SetVisible(visible);
    b->Hint = std::string("hint ") + n;
    b->ShowHint = true;
    b->ParentShowHint = false;
    return b;
  };
  mk("a", 0, true);
  auto* hidden = mk("b", 65, false);
  auto* c = mk("c", 130, true);
  tb->AlignControls();
  EXPECT_EQ(c->Left(), 65);  // the hidden button takes no room
  hidden->SetVisible(true);
  EXPECT_EQ(c->Left(), 130);
  form->Show();
  User().Hover("c");
  EXPECT_EQ(Headless()->hint, "hint c");
  EXPECT_EQ(form->CurrentHint(), "hint c");
  EXPECT_EQ(ShortCutToText(ShortCut('P', ssCtrl)), "Ctrl+P");
  EXPECT_EQ(TextToShortCut("Esc"), VK_ESCAPE);
  EXPECT_EQ(TextToShortCut("Shift+F3"), ShortCut(VK_F3, ssShift));
}
