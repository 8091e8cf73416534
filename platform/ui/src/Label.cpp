// TLabel: drawing its text, sizing itself to it and its '&' focus letter.
#include "ui/Label.h"
#include "rtl/SysUtils.h"
#include "ui/Reader.h"

namespace korva {

KORVA_REGISTER_CLASS(TLabel, TGraphicControl, [](auto& c) { c.Creatable(); })

TLabel::TLabel(TComponent* owner) : TGraphicControl(owner) {
  ParentColor = true;
  SetBounds(0, 0, 65, 13);
}

// Does nothing while the form loads, when caption, font and alignment may still be incomplete;
// Loaded calls it again once they are set. A word-wrapped label keeps its designed size. The text
// is measured without its '&' marker when that is not drawn as a character.
void TLabel::AdjustSize() {
  if (!AutoSize || IsLoading() || WordWrap) return;
  std::string text = ShowAccelChar ? StripMnemonic(Caption()) : Caption();
  int w = TextWidthOf(Font(), text);
  int h = TextHeightOf(Font());
  // Right-aligned labels keep their right edge, as designed.
  int left = Left();
  // With Left 100, Width 65 and a new text width of 40, left becomes 125 and the right edge stays
  // at 165. Left and Width must be read before SetBounds changes them.
  if (Alignment == TAlignment::taRightJustify) left = Left() + Width() - w;
  SetBounds(left, Top(), w, h);
}

void TLabel::SetCaption(const std::string& s) {
  TGraphicControl::SetCaption(s);
  AdjustSize();
}

void TLabel::FontChanged() {
  TGraphicControl::FontChanged();
  AdjustSize();
}

void TLabel::Loaded() {
  TGraphicControl::Loaded();
  AdjustSize();
}

// FocusControl is not owned, so it is cleared when that control goes away; DialogChar would
// otherwise follow a dangling pointer.
void TLabel::Notification(TComponent* c, TOperation op) {
  TGraphicControl::Notification(c, op);
  if (op == TOperation::opRemove && c == FocusControl) FocusControl = nullptr;
}

// Returns true only when the letter was used, that is when the target could take the focus.
bool TLabel::DialogChar(char32_t letter) {
  if (!ShowAccelChar || !FocusControl || MnemonicOf(Caption()) != letter || !FocusControl->CanFocus()) return false;
  FocusControl->SetFocus();
  return true;
}

void TLabel::Paint(TCanvas& c) {
  if (!Transparent) c.FillRect(ClientRect(), EffectiveColor());
  // The canvas gets its own copy of the font settings, so greying the text of a disabled label
  // changes only this drawing.
  c.Font = Font();
  if (!EnabledInChain()) c.Font.Color = clGrayText;
  unsigned flags = Alignment == TAlignment::taCenter ? TCanvas::tfCenter
                 : Alignment == TAlignment::taRightJustify ? TCanvas::tfRight : TCanvas::tfLeft;
  if (ShowAccelChar) flags |= TCanvas::tfMnemonic;
  if (WordWrap) flags |= TCanvas::tfWordBreak;
  c.DrawText(ClientRect(), Caption(), flags);
}

bool TLabel::SetProperty(TReader& r, const std::string& n, const DfmValue& v) {
  if (SameText(n, "AutoSize")) AutoSize = r.Bool(v);
  else if (SameText(n, "Transparent")) Transparent = r.Bool(v);
  else if (SameText(n, "WordWrap")) WordWrap = r.Bool(v);
  else if (SameText(n, "ShowAccelChar")) ShowAccelChar = r.Bool(v);
  else if (SameText(n, "Alignment"))
    Alignment = r.Enum<TAlignment>(v, {{"taLeftJustify", TAlignment::taLeftJustify},
                                       {"taRightJustify", TAlignment::taRightJustify},
                                       {"taCenter", TAlignment::taCenter}});
  else if (SameText(n, "Layout")) {}
  else if (SameText(n, "FocusControl"))
    r.Reference(v, [this](TComponent* c) {
      FocusControl = dynamic_cast<TWinControl*>(c);
      if (FocusControl) FreeNotification(FocusControl);
    });
  else return TGraphicControl::SetProperty(r, n, v);
  return true;
}

}  // namespace korva
