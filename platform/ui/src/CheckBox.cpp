// TCheckBox and TRadioButton: drawing, toggling and the radio group of a parent.
#include "ui/CheckBox.h"
#include <cairo.h>
#include "rtl/SysUtils.h"
#include "ui/Reader.h"

namespace korva {

// Gives check boxes and radio buttons a shared base that turns a mouse release, Space or the
// mnemonic letter into Toggle, and a changed state into Click. The state lives in checked_;
// SetChecked changes it, repaints and fires the click, except while loading. A radio button has
// its own SetChecked, which also clears its checked siblings under the same parent. Each Paint
// draws its own box or disc and leaves the text and focus frame to PaintCaption.
KORVA_REGISTER_CLASS(TButtonControl, TWinControl, [](auto&) {})
KORVA_REGISTER_CLASS(TCheckBox, TButtonControl, [](auto& c) { c.Creatable(); })
KORVA_REGISTER_CLASS(TRadioButton, TButtonControl, [](auto& c) { c.Creatable(); })

TButtonControl::TButtonControl(TComponent* owner) : TWinControl(owner) {
  TabStop = true;
  ParentColor = true;
  SetBounds(0, 0, 97, 17);
}

void TButtonControl::SetChecked(bool v) {
  if (v == checked_) return;
  checked_ = v;
  Invalidate();
  if (!IsLoading()) Click();
}

bool TButtonControl::DialogChar(char32_t letter) {
  if (MnemonicOf(Caption()) != letter || !CanFocus()) return false;
  SetFocus();
  if (Focused()) Toggle();
  return true;
}

void TButtonControl::KeyUp(Word& key, TShiftState shift) {
  TWinControl::KeyUp(key, shift);
  if (key == VK_SPACE && shift == 0) Toggle();
}

// Repeats the inherited MouseUp instead of calling it, since that would call Click on top of the
// one the toggle fires.
void TButtonControl::MouseUp(TMouseButton b, TShiftState s, int x, int y) {
  bool wasPressed = pressed_;
  pressed_ = false;
  if (OnMouseUp) OnMouseUp(this, b, s, x, y);
  // Toggling fires OnClick itself.
  if (b == TMouseButton::mbLeft && wasPressed && ClientRect().Contains(x, y)) Toggle();
}

void TButtonControl::PaintCaption(TCanvas& c, int box) {
  c.Font = Font();
  if (!EnabledInChain()) c.Font.Color = clGrayText;
  int h = Height();
  // taRightJustify puts the text to the right of the box: with box 13 and width 97 it spans 17 to
  // 97, otherwise 0 to 80.
  TRect tr = Alignment == TAlignment::taRightJustify ? Rect(box + 4, 0, Width(), h) : Rect(0, 0, Width() - box - 4, h);
  c.DrawText(tr, Caption(), TCanvas::tfVCenter | TCanvas::tfMnemonic);
  if (Focused()) {
    int tw = c.TextWidth(StripMnemonic(Caption()));
    int th = c.TextHeight(Caption());
    int top = (h - th) / 2;
    c.DrawFocusRect(Rect(tr.Left - 1, top - 1, std::min(Width(), tr.Left + tw + 2), top + th + 1));
  }
}


namespace {
int BoxLeft(const TButtonControl& b) { return b.Alignment == TAlignment::taRightJustify ? 0 : b.Width() - 13; }
}  // namespace

void TCheckBox::Paint(TCanvas& c) {
  c.FillRect(ClientRect(), EffectiveColor());
  int x = BoxLeft(*this), y = (Height() - 13) / 2;
  TRect box = Rect(x, y, x + 13, y + 13);
  c.FillRect(box, EnabledInChain() ? clWindow : clBtnFace);
  c.Sunken(box);
  if (checked_) {
    TColor m = EnabledInChain() ? clWindowText : clGrayText;
    // The classic 7-pixel tick, three pixels thick.
    static const int pts[7][2] = {{3, 5}, {4, 6}, {5, 7}, {6, 6}, {7, 5}, {8, 4}, {9, 3}};
    // Each point is the top of a column one pixel wide: {5, 7} fills rows 7 to 9 of the box.
    for (auto& p : pts) c.FillRect(Rect(x + p[0], y + p[1], x + p[0] + 1, y + p[1] + 3), m);
  }
  PaintCaption(c, 13);
}

void TRadioButton::SetChecked(bool v) {
  if (v == checked_) return;
  checked_ = v;
  Invalidate();
  // Siblings lose their mark without a Click; only the button that becomes checked fires one.
  // Without a parent there is no group to clear.
  if (v && Parent())
    for (int i = 0; i < Parent()->ControlCount(); ++i)
      if (auto* rb = dynamic_cast<TRadioButton*>(Parent()->Controls(i)); rb && rb != this && rb->checked_) {
        rb->checked_ = false;
        rb->Invalidate();
      }
  if (v && !IsLoading()) Click();
}

void TRadioButton::Paint(TCanvas& c) {
  c.FillRect(ClientRect(), EffectiveColor());
  int x = BoxLeft(*this), y = (Height() - 12) / 2;
  cairo_t* cr = c.Handle();
  auto circle = [&](double r, TColor col) {
    RGBColor k = ColorToRGB(col);
    cairo_set_source_rgb(cr, k.r, k.g, k.b);
    cairo_arc(cr, x + 6, y + 6, r, 0, 6.2832);
    cairo_fill(cr);
  };
  // The discs go from large to small, so each leaves a ring of the one before; drawn in another
  // order, the big one would cover the rest.
  circle(6, clBtnHighlight);
  circle(5.5, clBtnShadow);
  circle(4.5, EnabledInChain() ? clWindow : clBtnFace);
  if (checked_) circle(2, EnabledInChain() ? clWindowText : clGrayText);
  PaintCaption(c, 12);
}

bool TButtonControl::SetProperty(TReader& r, const std::string& n, const DfmValue& v) {
  // For State only cbChecked sets the mark; any other identifier clears it.
  if (SameText(n, "Checked")) SetChecked(r.Bool(v));
  else if (SameText(n, "State")) SetChecked(SameText(r.Ident(v), "cbChecked"));
  else if (SameText(n, "Alignment"))
    Alignment = r.Enum<TAlignment>(v, {{"taLeftJustify", TAlignment::taLeftJustify},
                                       {"taRightJustify", TAlignment::taRightJustify}});
  else if (SameText(n, "AllowGrayed") || SameText(n, "WordWrap")) {}
  else return TWinControl::SetProperty(r, n, v);
  return true;
}

}  // namespace korva
