// Unit NumEdit: the numeric edit control.
#include "NumEdit.h"
#include <algorithm>
#include <charconv>
#include <cmath>
#include "rtl/Exceptions.h"
#include "rtl/FloatDigits.h"
#include "rtl/SysUtils.h"
#include "ui/Backend.h"
#include "ui/Keys.h"
#include "ui/Form.h"
#include "ui/Reader.h"

namespace korva {

// Keeps a number as the text of an edit, and that text is the only store: Value parses it, while
// SetValue and SetDecimals write it back through EditText, rounded to FDecimals places. Each key
// goes through Filter, which may rewrite the text or move the caret before the default handling
// sees the key. Gaining the focus reformats the text; losing it checks the range and may take the
// focus back. Without the focus, Paint draws DisplayText and leaves the stored text alone.
KORVA_REGISTER_CLASS(TNumEdit, TCustomEdit, [](auto& c) { c.Creatable(); })

TNumEdit::TNumEdit(TComponent* owner) : TCustomEdit(owner) {
  // No automatic horizontal scrolling: the text cannot outgrow the edit.
  AutoHScroll = false;
  AutoSelect = true;
  // The inherited Alignment has to match FAlignment, which the unfocused Paint reads; SetAlignment
  // writes both for the same reason.
  Alignment = FAlignment;
}

TNumEdit::~TNumEdit() = default;

namespace {

// Characters a key press brings for backspace and the clipboard's Ctrl keys.
constexpr char32_t kBackspace = VK_BACK, kCtrlC = CtrlChar('C'), kCtrlV = CtrlChar('V'), kCtrlX = CtrlChar('X');

// An extended value holds 18 significant digits faithfully.
constexpr int kSignificant = 18;

}  // namespace

std::string TNumEdit::Format(long double v, bool grouped) const {
  if (std::isnan(v)) return "NAN";
  if (std::isinf(v)) return v > 0 ? "INF" : "-INF";
  // Settings are fetched on each call, so changed separators show at the next formatting; text
  // already in the edit keeps the old ones.
  const TFormatSettings& fs = FormatSettings();
  const FloatDigits fd = FloatDigits::Of(v, kSignificant);
  std::string intPart, fracPart;
  fd.RoundToDecimals(FDecimals, intPart, fracPart);
  if (intPart.empty()) intPart = "0";
  std::string out;
  // A value that rounds to zero carries no minus sign.
  if (fd.negative && (intPart != "0" || fracPart.find_first_not_of('0') != std::string::npos)) out = "-";
  for (std::size_t i = 0; i < intPart.size(); ++i) {
    // A separator goes in wherever a multiple of three digits is still to come: 1234567 gets one
    // at i = 1 (six left) and at i = 4 (three left).
    if (grouped && i > 0 && (intPart.size() - i) % 3 == 0) out += fs.ThousandSeparator;
    out += intPart[i];
  }
  if (FDecimals) {
    out += fs.DecimalSeparator;
    out += fracPart;
  }
  return out;
}

std::string TNumEdit::EditText(long double v) const { return Format(v, false); }

std::string TNumEdit::DisplayText(long double v) const { return Format(v, FShowSeparator); }

// The leading "0" lets an empty text or a lone "-" read as 0. Characters other than digits and the
// first decimal separator are skipped, and the sign comes from the first character alone: with a
// comma as separator, "-12,50" is collected as "012.50" and returned as -12.5.
long double TNumEdit::Value() const {
  const std::string& text = Text();
  if (text == Name()) return 0;
  char sep = FormatSettings().DecimalSeparator;
  std::string digits = "0";
  bool haveSep = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') digits += c;
    else if (c == sep && !haveSep) { digits += '.'; haveSep = true; }
  }
  // Read independently of the C locale; only a text too long for any value fails.
  long double v = 0;
  if (std::from_chars(digits.data(), digits.data() + digits.size(), v).ec != std::errc())
    throw EConvertError("'" + text + "' is not a valid floating point value");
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
  // The value must be read before the text is rewritten, as nothing else holds it. Going from 2
  // places to 1 turns 1.26 into 1.3, and going back gives 1.30.
  long double v = Value();
  FDecimals = d;
  SetText(EditText(v));
  SelectAllIfFocused();
  Invalidate();
}

void TNumEdit::SetShowSeparator(bool v) {
  if (v == FShowSeparator) return;
  // The edit text never carries thousands separators, so a repaint is enough.
  FShowSeparator = v;
  Invalidate();
}

void TNumEdit::SetValue(long double v) {
  SetText(EditText(v));
  SelectAllIfFocused();
  Invalidate();
}

// An empty text also counts as wholly selected, which lets Filter pass a minus typed into an empty
// edit.
bool TNumEdit::WholeSelected() const { return SelStart() == 0 && SelLength() == TextLength(); }

void TNumEdit::KeyPress(char32_t& key) {
  // The inherited call is TWinControl's, not TCustomEdit's, so that Filter runs between the event
  // and the default handling. A key set to 0 counts as consumed.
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
                  key == kBackspace || key == kCtrlC || key == kCtrlV || key == kCtrlX;
  const bool clipboardOut = key == kCtrlC || key == kCtrlX;  // copy and cut put nothing in
  // With the caret before the minus, a typed digit would land in front of it, and Value, which
  // looks for the sign in first place, would turn "5-12" into 512.
  if (accepted && key != U'-' && !clipboardOut && Value() < 0 && SelStart() == 0 && SelLength() == 0)
    accepted = false;
  if (accepted && key == static_cast<unsigned char>(sep) && FDecimals == 0) accepted = false;
  // Read-only takes no change from the user; copying changes nothing.
  if (ReadOnly && key != kCtrlC) accepted = false;
  if (!accepted) {
    Backend().Beep();
    key = 0;
    return;
  }

  // 3. The minus sign toggles the sign, wherever the caret stands.
  if (key == U'-') {
    // Over a full selection the minus is passed on as an ordinary character and replaces the text.
    if (WholeSelected()) return;
    int pos = SelStart();
    int before = TextLength();
    long double v = Value();
    std::string text = Text();
    if (v > 0) SetText("-" + text);
    else if (v < 0) SetText(text.substr(1));
    // The caret stays beside the same digit: in "12,50" it moves from 2 to 3 as the text becomes
    // "-12,50". A zero value leaves text and caret unchanged.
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
    // A new separator may have at most FDecimals characters after it, so the rest is cut first:
    // "12345" with the caret at 1 and two decimals becomes "123", and the key then makes it
    // "1,23".
    if (!WholeSelected() && SelStart() + FDecimals < TextLength()) {
      int pos = SelStart();
      SetText(Utf32ToUtf8(u.substr(0, static_cast<size_t>(pos + FDecimals))));
      SetSelStart(pos);
    }
  }

  // 5. A full decimal part takes no more digits at its end; backspace, copy
  // and cut leave its digits alone.
  if (key != kBackspace && !clipboardOut) {
    std::u32string u = Utf8ToUtf32(Text());
    auto at = u.find(static_cast<char32_t>(static_cast<unsigned char>(sep)));
    if (at != std::u32string::npos) {
      int p = static_cast<int>(at) + 1;  // 1-based position of the separator
      int len = static_cast<int>(u.size());
      if (SelStart() >= p && len - p >= FDecimals && SelLength() == 0) {
        // Inside a full decimal part the last digit gives way to the new one: "1,23" with the
        // caret after the comma is cut to "1,2", and typing 9 gives "1,92". At the very end the
        // key is refused.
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
  // Both limits at 0 mean no range. One nonzero limit puts both in force, so MinValue 1 with
  // MaxValue 0 accepts no value.
  if (MinValue == 0 && MaxValue == 0) return true;
  long double v = Value();
  return MinValue <= v && v <= MaxValue;
}

void TNumEdit::DoExit() {
  if (!RangeOk()) {
    if (OnOutOfRange) OnOutOfRange(this);
    else Backend().Beep();
    SelectAll();
    if (TCustomForm* f = Form()) f->KeepFocus(this);
    // The inherited DoExit is skipped here, since the form is asked to keep the focus on this
    // control.
    return;
  }
  Invalidate();
  TWinControl::DoExit();
}

void TNumEdit::MouseDown(TMouseButton b, TShiftState s, int x, int y) {
  // Read before the inherited call, which may move the focus: only the click that brings the focus
  // selects everything, later ones can place the caret.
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
  // The font must be set before TextWidth measures the text, or centred and right-aligned
  // positions would be off.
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
  // Text wider than the control is cut at the inner rectangle; Restore lifts the clip again.
  c.Clip(r);
  c.TextOut(x, r.Top + vm, text);
  c.Restore();
}

// Properties take effect as they arrive, so Decimals has to come before Value: 1.234 set under the
// default two places is already stored as 1.23.
bool TNumEdit::SetProperty(TReader& r, const std::string& n, const DfmValue& v) {
  if (SameText(n, "Alignment"))
    SetAlignment(r.Enum<TAlignment>(v, {{"taLeftJustify", TAlignment::taLeftJustify},
                                        {"taRightJustify", TAlignment::taRightJustify},
                                        {"taCenter", TAlignment::taCenter}}));
  else if (SameText(n, "Decimals")) {
    int d = r.Int32(v);
    // Checked before the cast, which would wrap 256 to 0.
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
