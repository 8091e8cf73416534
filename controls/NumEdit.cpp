// Unit NumEdit: the numeric edit control.
#include "NumEdit.h"
#include <algorithm>
#include <cmath>
#include "rtl/SysUtils.h"
#include "ui/Backend.h"
#include "ui/Form.h"
#include "ui/Reader.h"

namespace korva {

KORVA_REGISTER_CLASS(TNumEdit, TCustomEdit, [](auto& c) { c.Creatable(); })

TNumEdit::TNumEdit(TComponent* owner) : TCustomEdit(owner) {
  // No automatic horizontal scrolling: the text cannot outgrow the edit.
  AutoHScroll = false;
  AutoSelect = true;
  Alignment = FAlignment;
}

TNumEdit::~TNumEdit() = default;

std::string TNumEdit::EditText(double v) const {
  std::string pattern = FDecimals ? "0." + std::string(FDecimals, '0') : "0";
  return FormatFloat(pattern, v);
}

std::string TNumEdit::DisplayText(double v) const {
  if (!FShowSeparator) return EditText(v);
  std::string pattern = FDecimals ? "#,##0." + std::string(FDecimals, '0') : "#,##0";
  return FormatFloat(pattern, v);
}

double TNumEdit::Value() const {
  const std::string& text = Text();
  if (text == Name()) return 0;
  char sep = FormatSettings().DecimalSeparator;
  std::string digits = "0";
  bool haveSep = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') digits += c;
    else if (c == sep && !haveSep) { digits += c; haveSep = true; }
  }
  double v = StrToFloat(digits);
  if (digits != "0" && !text.empty() && text[0] == '-') v = -v;
  return v;
}

void TNumEdit::SelectAllIfFocused() {
  if (Focused()) SelectAll();
}

void TNumEdit::SetAlignment(TAlignment a) {
  if (a == FAlignment) return;
  FAlignment = a;
  Alignment = a;
  SelectAllIfFocused();
  Invalidate();
}

void TNumEdit::SetDecimals(std::uint8_t d) {
  double v = Value();
  FDecimals = d;
  SetText(EditText(v));
  SelectAllIfFocused();
  Invalidate();
}

void TNumEdit::SetShowSeparator(bool v) {
  if (v == FShowSeparator) return;
  FShowSeparator = v;
  Invalidate();
}

void TNumEdit::SetValue(double v) {
  SetText(EditText(v));
  SelectAllIfFocused();
  Invalidate();
}

bool TNumEdit::WholeSelected() const { return SelStart() == 0 && SelLength() == TextLength(); }

void TNumEdit::KeyPress(char32_t& key) {
  TWinControl::KeyPress(key);  // OnKeyPress first
  if (!key) return;
  Filter(key);
  if (key) DefaultKeyPress(key);
}

void TNumEdit::Filter(char32_t& key) {
  const char sep = FormatSettings().DecimalSeparator;
  // 1. Either point is the decimal separator.
  if (key == U',' || key == U'.') key = static_cast<unsigned char>(sep);

  // 2. Accept test.
  bool accepted = (key >= U'0' && key <= U'9') || key == U'-' || key == U',' || key == U'.' ||
                  key == 8 || key == 3 || key == 22 || key == 24;
  if (accepted && key != U'-' && Value() < 0 && SelStart() == 0 && SelLength() == 0) accepted = false;
  if (accepted && key == static_cast<unsigned char>(sep) && FDecimals == 0) accepted = false;
  if (!accepted) {
    Backend().Beep();
    key = 0;
    return;
  }

  // 3. The minus sign toggles the sign, wherever the caret stands.
  if (key == U'-') {
    if (WholeSelected()) return;
    int pos = SelStart();
    int before = TextLength();
    double v = Value();
    std::string text = Text();
    if (v > 0) SetText("-" + text);
    else if (v < 0) SetText(text.substr(1));
    SetSelStart(pos + (TextLength() - before));
    key = 0;
    return;
  }

  // 4. The decimal separator.
  if (key == static_cast<unsigned char>(sep)) {
    std::u32string u = Utf8ToUtf32(Text());
    auto at = u.find(static_cast<char32_t>(static_cast<unsigned char>(sep)));
    if (at != std::u32string::npos && !WholeSelected()) {
      SetSelStart(static_cast<int>(at) + 1);
      key = 0;
      return;
    }
    if (!WholeSelected() && SelStart() + FDecimals < TextLength()) {
      int pos = SelStart();
      SetText(Utf32ToUtf8(u.substr(0, static_cast<size_t>(pos + FDecimals))));
      SetSelStart(pos);
    }
  }

  // 5. A full decimal part takes no more digits at its end.
  if (key != 8) {
    std::u32string u = Utf8ToUtf32(Text());
    auto at = u.find(static_cast<char32_t>(static_cast<unsigned char>(sep)));
    if (at != std::u32string::npos) {
      int p = static_cast<int>(at) + 1;  // 1-based position of the separator
      int len = static_cast<int>(u.size());
      if (SelStart() >= p && len - p >= FDecimals && SelLength() == 0) {
        if (SelStart() < len) {
          int pos = SelStart();
          SetText(Utf32ToUtf8(u.substr(0, u.size() - 1)));
          SetSelStart(pos);
        } else {
          Backend().Beep();
          key = 0;
        }
      }
    }
  }
}

void TNumEdit::DoEnter() {
  SetText(EditText(Value()));
  TWinControl::DoEnter();
  SelectAll();
}

bool TNumEdit::RangeOk() const {
  if (MinValue == 0 && MaxValue == 0) return true;
  double v = Value();
  return MinValue <= v && v <= MaxValue;
}

void TNumEdit::DoExit() {
  if (!RangeOk()) {
    if (OnOutOfRange) OnOutOfRange(this);
    else Backend().Beep();
    SelectAll();
    if (TCustomForm* f = Form()) f->KeepFocus(this);
    return;
  }
  Invalidate();
  TWinControl::DoExit();
}

void TNumEdit::MouseDown(TMouseButton b, TShiftState s, int x, int y) {
  bool hadFocus = Focused();
  TCustomEdit::MouseDown(b, s, x, y);
  if (b == TMouseButton::mbLeft && !hadFocus && Focused()) {
    SelectAll();
    selecting_ = false;
  }
}

void TNumEdit::Paint(TCanvas& c) {
  if (Focused()) {
    TCustomEdit::Paint(c);
    return;
  }
  // Unfocused: the display form of the value, drawn by the control itself.
  TRect r = ClientRect();
  bool enabled = EnabledInChain();
  if (BorderSingle) {
    c.FillRect(r, EffectiveColor());
    c.Sunken(r);
    r = Rect(r.Left + 2, r.Top + 2, r.Right - 2, r.Bottom - 2);
  }
  c.Font = Font();
  if (!enabled) c.Font.Color = clGrayText;
  c.FillRect(r, EffectiveColor());
  int margin = BorderSingle ? 1 : 0;
  int hm = margin + 1;  // plus the edit's own left margin
  int vm = margin;
  std::string text = DisplayText(Value());
  int tw = c.TextWidth(text);
  int x;
  switch (FAlignment) {
    case TAlignment::taLeftJustify: x = r.Left + hm; break;
    case TAlignment::taRightJustify: x = r.Right - tw - hm - 1; break;
    default: x = (r.Left + r.Right - tw) / 2; break;
  }
  c.Save();
  c.Clip(r);
  c.TextOut(x, r.Top + vm, text);
  c.Restore();
}

bool TNumEdit::SetProperty(TReader& r, const std::string& n, const DfmValue& v) {
  if (SameText(n, "Alignment"))
    SetAlignment(r.Enum<TAlignment>(v, {{"taLeftJustify", TAlignment::taLeftJustify},
                                        {"taRightJustify", TAlignment::taRightJustify},
                                        {"taCenter", TAlignment::taCenter}}));
  else if (SameText(n, "Decimals")) {
    int d = r.Int32(v);
    if (d < 0 || d > 255) r.Fail(v, "Decimals out of range");
    SetDecimals(static_cast<std::uint8_t>(d));
  }
  else if (SameText(n, "MaxValue")) MaxValue = r.Float(v);
  else if (SameText(n, "MinValue")) MinValue = r.Float(v);
  else if (SameText(n, "ShowSeparator")) SetShowSeparator(r.Bool(v));
  else if (SameText(n, "Value")) SetValue(r.Float(v));
  else if (SameText(n, "OnOutOfRange")) OnOutOfRange = r.Event<TNotifyEvent>(v);
  else if (SameText(n, "Text")) r.Fail(v, "the text of a numeric edit is not stored");
  else return TCustomEdit::SetProperty(r, n, v);
  return true;
}

}  // namespace korva
