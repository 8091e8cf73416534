// TSpeedButton: pressing with the mouse and drawing its flat or raised face with its glyph.
#include "ui/SpeedButton.h"
#include <algorithm>
#include "rtl/SysUtils.h"
#include "ui/Reader.h"

namespace korva {

// Draws a button from its mouse state, its Down state and a strip of glyph images, and changes
// Down when a grouped button is released inside its bounds. The mouse handlers let the base class
// process the event and then ask for a repaint. Paint works out the look, measures glyph and
// caption, places them as one block and draws both, shifted while sunken. SetProperty fills the
// fields that steer this and hands unknown names to the base class.
KORVA_REGISTER_CLASS(TSpeedButton, TGraphicControl, [](auto& c) { c.Creatable(); })

TSpeedButton::TSpeedButton(TComponent* owner) : TGraphicControl(owner) { SetBounds(0, 0, 23, 22); }

bool TSpeedButton::DialogChar(char32_t letter) {
  if (MnemonicOf(Caption()) != letter || !Showing() || !EnabledInChain()) return false;
  Click();
  return true;
}

void TSpeedButton::MouseDown(TMouseButton b, TShiftState s, int x, int y) {
  TGraphicControl::MouseDown(b, s, x, y);
  Invalidate();
}

void TSpeedButton::MouseUp(TMouseButton b, TShiftState s, int x, int y) {
  // Read before the base class handles the release, which may change the flag.
  bool wasPressed = pressed_;
  if (wasPressed && b == TMouseButton::mbLeft && GroupIndex != 0 && ClientRect().Contains(x, y)) {
    // Without AllowAllUp a click can only push the button in; with it a second click lets it out.
    // Down changes before the base call, so code run from there sees the new state.
    Down = AllowAllUp ? !Down : true;
  }
  TGraphicControl::MouseUp(b, s, x, y);
  Invalidate();
}

void TSpeedButton::Paint(TCanvas& c) {
  TRect r = ClientRect();
  bool enabled = EnabledInChain();
  // A held button rises again while the pointer is off it, unless Down keeps it in.
  bool sunken = (pressed_ && hot_) || Down;
  if (!Transparent || !Flat) c.FillRect(r, Flat ? EffectiveColor() : clBtnFace);
  if (Flat) {
    if (sunken) c.Bevel(r, clBtnShadow, clBtnHighlight);
    else if (hot_ && enabled) c.Bevel(r, clBtnHighlight, clBtnShadow);
  } else {
    if (sunken) c.Sunken(r, false), c.Bevel(Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1), clBtnShadow, clBtnFace);
    else c.Raised(r);
  }
  // The glyph strip holds NumGlyphs images: up, disabled, ...
  TBitmap glyph;
  int gw = 0, gh = 0;
  if (!Glyph.Empty()) {
    // A strip 32 pixels wide with NumGlyphs 2 gives images of 16.
    gw = Glyph.Width() / std::max(1, NumGlyphs);
    gh = Glyph.Height();
  }
  c.Font = Font();
  // Measured without the mnemonic marker, which the drawing call handles itself; otherwise the
  // caption would sit off centre.
  std::string text = StripMnemonic(Caption());
  int tw = text.empty() ? 0 : c.TextWidth(text);
  int th = text.empty() ? 0 : c.TextHeight(text);
  int sp = (gw && tw) ? Spacing : 0;
  int gx = 0, gy = 0, tx = 0, ty = 0;
  bool vertical = Layout == TButtonLayout::blGlyphTop || Layout == TButtonLayout::blGlyphBottom;
  // For height 30, glyph 16, caption 13 and Spacing 4, the total of 33 is too high, so the gap
  // drops to 1 and the block starts at 0. A Margin of zero or more fixes the start and leaves the
  // gap alone.
  if (vertical) {
    // A low button keeps picture and caption whole: the gap between them gives way.
    if (Margin < 0 && gh + sp + th > r.Height()) sp = std::max(0, r.Height() - gh - th);
    int total = gh + sp + th;
    int top = Margin >= 0 ? Margin : (r.Height() - total) / 2;
    gx = (r.Width() - gw) / 2;
    tx = (r.Width() - tw) / 2;
    if (Layout == TButtonLayout::blGlyphTop) { gy = top; ty = top + gh + sp; }
    else { ty = top; gy = top + th + sp; }
  } else {
    int total = gw + sp + tw;
    // A negative Margin centres the block; otherwise it is the distance from the left edge,
    // whichever of glyph and caption comes first.
    int left = Margin >= 0 ? Margin : (r.Width() - total) / 2;
    gy = (r.Height() - gh) / 2;
    ty = (r.Height() - th) / 2;
    if (Layout == TButtonLayout::blGlyphLeft) { gx = left; tx = left + gw + sp; }
    else { tx = left; gx = left + tw + sp; }
  }
  int d = sunken ? 1 : 0;
  if (!Glyph.Empty()) {
    TBitmap one = Glyph;
    c.Save();
    // The whole strip is drawn, shifted left by index images, and the clip lets one through. With
    // 16-pixel images, index 1 starts the strip 16 pixels further left, so the second image lands
    // in the clip.
    c.Clip(Rect(gx + d, gy + d, gx + d + gw, gy + d + gh));
    // A disabled button uses the second image if the strip has one, else DrawDisabled renders the
    // single image.
    int index = (!enabled && NumGlyphs > 1) ? 1 : 0;
    if (!enabled && NumGlyphs <= 1) c.DrawDisabled(gx + d - index * gw, gy + d, Glyph);
    else c.Draw(gx + d - index * gw, gy + d, Glyph, true);
    c.Restore();
  }
  if (!text.empty()) {
    TRect tr = Rect(tx + d, ty + d, tx + d + tw + 1, ty + d + th);
    if (!enabled) {
      c.Font.Color = clBtnHighlight;
      // The light copy goes first, one pixel down and right, so the dark text drawn after it lies
      // on top and looks engraved.
      c.DrawText(Rect(tr.Left + 1, tr.Top + 1, tr.Right + 1, tr.Bottom + 1), Caption(), TCanvas::tfMnemonic);
      c.Font.Color = clBtnShadow;
    }
    c.DrawText(tr, Caption(), TCanvas::tfMnemonic);
  }
}

bool TSpeedButton::SetProperty(TReader& r, const std::string& n, const DfmValue& v) {
  if (SameText(n, "Flat")) Flat = r.Bool(v);
  else if (SameText(n, "Transparent")) Transparent = r.Bool(v);
  else if (SameText(n, "Glyph.Data")) {
    if (v.kind != DfmValue::Kind::Binary) r.Fail(v, "binary data expected");
    if (!Glyph.LoadFromBytes(v.bytes)) r.Fail(v, "unreadable glyph image");
  }
  else if (SameText(n, "NumGlyphs")) NumGlyphs = std::max(1, r.Int32(v));
  else if (SameText(n, "Layout"))
    Layout = r.Enum<TButtonLayout>(v, {{"blGlyphLeft", TButtonLayout::blGlyphLeft}, {"blGlyphRight", TButtonLayout::blGlyphRight},
                                       {"blGlyphTop", TButtonLayout::blGlyphTop}, {"blGlyphBottom", TButtonLayout::blGlyphBottom}});
  else if (SameText(n, "Margin")) Margin = r.Int32(v);
  else if (SameText(n, "Spacing")) Spacing = r.Int32(v);
  else if (SameText(n, "GroupIndex")) GroupIndex = r.Int32(v);
  else if (SameText(n, "Down")) Down = r.Bool(v);
  else if (SameText(n, "AllowAllUp")) AllowAllUp = r.Bool(v);
  else return TGraphicControl::SetProperty(r, n, v);
  return true;
}

}  // namespace korva
