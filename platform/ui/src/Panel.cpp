// TPanel and TBevel: bevels, captions and etched lines.
#include "ui/Panel.h"
#include "rtl/SysUtils.h"
#include "ui/Reader.h"

namespace korva {

// Draws panels and etched lines, and reads their look from window definitions. SetProperty stores
// the styles and widths, and the Paint methods use them later. A panel is painted from the outside
// in, each layer shrinking one rectangle that the next layer starts from; AdjustClientRect takes
// off the same total, so the two have to change together.
KORVA_REGISTER_CLASS(TPanel, TCustomControl, [](auto& c) { c.Creatable(); })
KORVA_REGISTER_CLASS(TBevel, TGraphicControl, [](auto& c) { c.Creatable(); })

namespace {
TBevelCut ReadCut(TReader& r, const DfmValue& v) {
  return r.Enum<TBevelCut>(v, {{"bvNone", TBevelCut::bvNone}, {"bvLowered", TBevelCut::bvLowered},
                               {"bvRaised", TBevelCut::bvRaised}, {"bvSpace", TBevelCut::bvSpace}});
}
}  // namespace

TPanel::TPanel(TComponent* owner) : TCustomControl(owner) { SetBounds(0, 0, 185, 41); }

void TPanel::AdjustClientRect(TRect& r) const {
  // With BorderWidth 2, a single border, an outer bevel of width 1 and no inner one, d is 2 + 1 +
  // 1 = 4, and a panel of 185 by 41 keeps 177 by 33 inside.
  int d = BorderWidth + (BorderSingle ? 1 : 0);
  if (BevelOuter != TBevelCut::bvNone) d += BevelWidth;
  if (BevelInner != TBevelCut::bvNone) d += BevelWidth;
  r = Rect(r.Left + d, r.Top + d, r.Right - d, r.Bottom - d);
}

void TPanel::Paint(TCanvas& c) {
  TRect r = ClientRect();
  c.FillRect(r, EffectiveColor());
  if (BorderSingle) { c.FrameRect(r, clWindowFrame); r = Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1); }
  // Captures r by reference: each call leaves r reduced by the bevel it handled, which is why the
  // order of the calls below matters.
  auto bevel = [&](TBevelCut cut) {
    if (cut == TBevelCut::bvNone) return;
    for (int i = 0; i < BevelWidth; ++i) {
      if (cut == TBevelCut::bvRaised) c.Bevel(r, clBtnHighlight, clBtnShadow);
      else if (cut == TBevelCut::bvLowered) c.Bevel(r, clBtnShadow, clBtnHighlight);
      // Runs for bvSpace too, which draws nothing but still takes up its width.
      r = Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
    }
  };
  bevel(BevelOuter);
  // BorderWidth is the gap between the outer and the inner bevel.
  r = Rect(r.Left + BorderWidth, r.Top + BorderWidth, r.Right - BorderWidth, r.Bottom - BorderWidth);
  bevel(BevelInner);
  if (!Caption().empty()) {
    c.Font = Font();
    unsigned flags = TCanvas::tfVCenter | TCanvas::tfMnemonic |
                     (Alignment == TAlignment::taCenter ? TCanvas::tfCenter
                      : Alignment == TAlignment::taRightJustify ? TCanvas::tfRight : TCanvas::tfLeft);
    // By now r is what both bevels left over, so the caption is aligned within that and not within
    // the whole panel.
    c.DrawText(r, Caption(), flags);
  }
}

// Negative widths are raised to 0, so the insets can never enlarge the rectangle. Names with an
// empty branch are accepted without effect, and the rest go to the base class.
bool TPanel::SetProperty(TReader& r, const std::string& n, const DfmValue& v) {
  if (SameText(n, "BevelOuter")) BevelOuter = ReadCut(r, v);
  else if (SameText(n, "BevelInner")) BevelInner = ReadCut(r, v);
  else if (SameText(n, "BevelWidth")) BevelWidth = std::max(0, r.Int32(v));
  else if (SameText(n, "BorderWidth")) BorderWidth = std::max(0, r.Int32(v));
  else if (SameText(n, "BorderStyle")) BorderSingle = SameText(r.Ident(v), "bsSingle");
  else if (SameText(n, "Alignment"))
    Alignment = r.Enum<TAlignment>(v, {{"taLeftJustify", TAlignment::taLeftJustify},
                                       {"taRightJustify", TAlignment::taRightJustify},
                                       {"taCenter", TAlignment::taCenter}});
  else if (SameText(n, "ParentBackground") || SameText(n, "FullRepaint") || SameText(n, "Locked") ||
           SameText(n, "BevelKind") || SameText(n, "AutoSize"))
    {}
  else return TCustomControl::SetProperty(r, n, v);
  return true;
}

TBevel::TBevel(TComponent* owner) : TGraphicControl(owner) { SetBounds(0, 0, 50, 50); }

void TBevel::Paint(TCanvas& c) {
  TRect r = ClientRect();
  // Swapping the two colours is all that tells lowered from raised; every shape below uses a first
  // and b second.
  TColor a = Style == TBevelStyle::bsLowered ? clBtnShadow : clBtnHighlight;
  TColor b = Style == TBevelStyle::bsLowered ? clBtnHighlight : clBtnShadow;
  int w = r.Width(), h = r.Height();
  switch (Shape) {
    case TBevelShape::bsBox: c.Bevel(r, a, b); break;
    case TBevelShape::bsFrame:
      // Two frames one pixel apart make the etched look. At 50 by 50 the first spans 0 to 49 and
      // the second 1 to 50, drawn over the first where they cross.
      c.FrameRect(Rect(0, 0, w - 1, h - 1), a);
      c.FrameRect(Rect(1, 1, w, h), b);
      break;
    case TBevelShape::bsTopLine: c.Line(0, 0, w, 0, a); c.Line(0, 1, w, 1, b); break;
    // The pair takes the last two rows: 48 and 49 at a height of 50.
    case TBevelShape::bsBottomLine: c.Line(0, h - 2, w, h - 2, a); c.Line(0, h - 1, w, h - 1, b); break;
    case TBevelShape::bsLeftLine: c.Line(0, 0, 0, h, a); c.Line(1, 0, 1, h, b); break;
    case TBevelShape::bsRightLine: c.Line(w - 2, 0, w - 2, h, a); c.Line(w - 1, 0, w - 1, h, b); break;
    // A spacer only takes up room and paints nothing.
    case TBevelShape::bsSpacer: break;
  }
}

bool TBevel::SetProperty(TReader& r, const std::string& n, const DfmValue& v) {
  if (SameText(n, "Shape"))
    Shape = r.Enum<TBevelShape>(v, {{"bsBox", TBevelShape::bsBox}, {"bsFrame", TBevelShape::bsFrame},
                                    {"bsTopLine", TBevelShape::bsTopLine}, {"bsBottomLine", TBevelShape::bsBottomLine},
                                    {"bsLeftLine", TBevelShape::bsLeftLine}, {"bsRightLine", TBevelShape::bsRightLine},
                                    {"bsSpacer", TBevelShape::bsSpacer}});
  else if (SameText(n, "Style"))
    Style = r.Enum<TBevelStyle>(v, {{"bsLowered", TBevelStyle::bsLowered}, {"bsRaised", TBevelStyle::bsRaised}});
  else return TGraphicControl::SetProperty(r, n, v);
  return true;
}

}  // namespace korva
