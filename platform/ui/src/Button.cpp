// TButton: drawing the raised face, Default/Cancel keys and ModalResult.
#include "ui/Button.h"
#include "rtl/SysUtils.h"
#include "ui/Form.h"
#include "ui/Reader.h"

namespace korva {

// Draws a push button and turns a mouse click, a Space release or its mnemonic letter into Click.
// Click hands ModalResult to the form before it runs the inherited click, so the OnClick handler
// comes last. Paint reads pressed_, which the inherited mouse code sets and clears.
KORVA_REGISTER_CLASS(TButton, TWinControl, [](auto& c) { c.Creatable(); })

TButton::TButton(TComponent* owner) : TWinControl(owner) {
  TabStop = true;
  SetBounds(0, 0, 75, 25);
}

void TButton::Click() {
  if (ModalResult != mrNone)
    if (TCustomForm* f = Form()) f->SetModalResult(ModalResult);
  TWinControl::Click();
}

void TButton::KeyUp(Word& key, TShiftState shift) {
  TWinControl::KeyUp(key, shift);
  // The handler has run by now and got key by reference, so zeroing it there stops the click.
  if (key == VK_SPACE && shift == 0) Click();
}

bool TButton::DialogChar(char32_t letter) {
  if (MnemonicOf(Caption()) != letter || !CanFocus()) return false;
  SetFocus();
  // SetFocus may leave the focus elsewhere; then nothing is clicked, yet the letter still counts
  // as handled.
  if (Focused()) Click();
  return true;
}

void TButton::Paint(TCanvas& c) {
  TRect r = ClientRect();
  c.FillRect(r, clBtnFace);
  bool isDefault = Default || Focused();
  if (pressed_) {
    c.FrameRect(r, clBlack);
    c.FrameRect(Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1), clBtnShadow);
  } else if (isDefault) {
    c.FrameRect(r, clBlack);
    c.Raised(Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1));
  } else {
    c.Raised(r);
  }
  c.Font = Font();
  if (!EnabledInChain()) c.Font.Color = clGrayText;
  // Pressed, the text moves one pixel right and down: at 75 by 25 its box goes from (4, 0, 71, 25)
  // to (5, 1, 72, 26).
  int d = pressed_ ? 1 : 0;
  c.DrawText(Rect(r.Left + 4 + d, r.Top + d, r.Right - 4 + d, r.Bottom + d), Caption(),
             TCanvas::tfCenter | TCanvas::tfVCenter | TCanvas::tfMnemonic);
  if (Focused()) c.DrawFocusRect(Rect(r.Left + 4, r.Top + 4, r.Right - 4, r.Bottom - 4));
}

bool TButton::SetProperty(TReader& r, const std::string& n, const DfmValue& v) {
  if (SameText(n, "Default")) Default = r.Bool(v);
  else if (SameText(n, "Cancel")) Cancel = r.Bool(v);
  else if (SameText(n, "ModalResult")) ModalResult = r.Int32(v);
  else return TWinControl::SetProperty(r, n, v);
  return true;
}

}  // namespace korva
