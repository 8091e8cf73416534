// TToolBar's left-to-right layout and TToolButton, including its divider style.
#include "ui/ToolBar.h"
#include <algorithm>
#include "rtl/SysUtils.h"
#include "ui/Reader.h"

namespace korva {

// Lays the visible children of a bar out in one row, ordered by their current Left, and draws the
// bar's edge lines. The layout overwrites the Left values it sorts by, so the order survives the
// next pass while the gaps close. Tool buttons take the bar's ButtonHeight, other controls keep
// their own. A tool button paints something itself only in the divider style.
KORVA_REGISTER_CLASS(TToolBar, TCustomControl, [](auto& c) { c.Creatable(); })
KORVA_REGISTER_CLASS(TToolButton, TGraphicControl, [](auto& c) { c.Creatable(); })

TToolBar::TToolBar(TComponent* owner) : TCustomControl(owner) {
  SetBounds(0, 0, 150, 29);
  SetAlign(TAlign::alTop);
}

void TToolBar::AlignControls() {
  // Moving a child below may ask for a new layout; the flag makes such a nested call return at
  // once.
  if (aligning_) return;
  aligning_ = true;
  // Sorting a copy leaves the order of controls_ itself untouched.
  std::vector<TControl*> v(controls_.begin(), controls_.end());
  // A stable sort keeps children with equal Left in their controls_ order, so repeated layouts
  // don't swap them.
  std::stable_sort(v.begin(), v.end(), [](TControl* a, TControl* b) { return a->Left() < b->Left(); });
  int x = Indent;
  // Leaves room for the two edge lines that Paint draws at 0 and 1.
  int y = EdgeTop ? 2 : 0;
  for (TControl* c : v) {
    // A hidden child takes no room and keeps its old bounds, so its Left still decides its place
    // when it is shown again.
    if (!c->Visible()) continue;
    int h = dynamic_cast<TToolButton*>(c) ? ButtonHeight : c->Height();
    c->SetBounds(x, y, c->Width(), h);
    // The width is read after SetBounds, so the next child follows the size really taken. Indent 2
    // and widths 23, 8 and 23 give Left values 2, 25 and 33.
    x += c->Width();
  }
  aligning_ = false;
  Invalidate();
}

void TToolBar::Paint(TCanvas& c) {
  TRect r = ClientRect();
  c.FillRect(r, EffectiveColor());
  if (EdgeTop) { c.Line(0, 0, r.Right, 0, clBtnShadow); c.Line(0, 1, r.Right, 1, clBtnHighlight); }
  if (EdgeBottom) { c.Line(0, r.Bottom - 2, r.Right, r.Bottom - 2, clBtnShadow); c.Line(0, r.Bottom - 1, r.Right, r.Bottom - 1, clBtnHighlight); }
}

bool TToolBar::SetProperty(TReader& r, const std::string& n, const DfmValue& v) {
  if (SameText(n, "ButtonHeight")) ButtonHeight = r.Int32(v);
  else if (SameText(n, "ButtonWidth")) ButtonWidth = r.Int32(v);
  else if (SameText(n, "Flat")) Flat = r.Bool(v);
  else if (SameText(n, "Transparent")) Transparent = r.Bool(v);
  else if (SameText(n, "Wrapable")) Wrapable = r.Bool(v);
  else if (SameText(n, "Indent")) Indent = r.Int32(v);
  else if (SameText(n, "EdgeBorders")) {
    // The value is a complete set: both edges are cleared first, so one that is not listed ends up
    // off.
    EdgeTop = EdgeBottom = false;
    for (auto& s : r.Set(v)) {
      if (SameText(s, "ebTop")) EdgeTop = true;
      else if (SameText(s, "ebBottom")) EdgeBottom = true;
    }
  }
  else if (SameText(n, "ShowCaptions") || SameText(n, "Images") || SameText(n, "List") ||
           SameText(n, "AutoSize") || SameText(n, "EdgeInner") || SameText(n, "EdgeOuter") ||
           SameText(n, "ParentShowHint") || SameText(n, "DrawingStyle") || SameText(n, "ParentBackground") ||
           SameText(n, "BorderWidth"))
    { if (SameText(n, "ParentShowHint")) return TCustomControl::SetProperty(r, n, v); }
  else return TCustomControl::SetProperty(r, n, v);
  // Names accepted without being stored, such as Images or AutoSize, also count as handled here.
  return true;
}

TToolButton::TToolButton(TComponent* owner) : TGraphicControl(owner) { SetBounds(0, 0, 23, 22); }

void TToolButton::Paint(TCanvas& c) {
  if (Style == TToolButtonStyle::tbsDivider) {
    // A dark and a light line side by side form a groove in the middle: width 8 puts them at 3 and
    // 4.
    int x = Width() / 2 - 1;
    c.Line(x, 0, x, Height(), clBtnShadow);
    c.Line(x + 1, 0, x + 1, Height(), clBtnHighlight);
  }
}

bool TToolButton::SetProperty(TReader& r, const std::string& n, const DfmValue& v) {
  if (SameText(n, "Style"))
    Style = r.Enum<TToolButtonStyle>(v, {{"tbsButton", TToolButtonStyle::tbsButton}, {"tbsCheck", TToolButtonStyle::tbsCheck},
                                         {"tbsDropDown", TToolButtonStyle::tbsDropDown},
                                         {"tbsSeparator", TToolButtonStyle::tbsSeparator},
                                         {"tbsDivider", TToolButtonStyle::tbsDivider}});
  else if (SameText(n, "ImageIndex")) ImageIndex = r.Int32(v);
  else if (SameText(n, "Wrap") || SameText(n, "Grouped") || SameText(n, "AutoSize")) {}
  else return TGraphicControl::SetProperty(r, n, v);
  // Wrap, Grouped and AutoSize arrive here too, accepted without effect.
  return true;
}

}  // namespace korva
