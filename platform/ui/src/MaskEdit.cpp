// Masked editing and the date edit with its calendar.
#include "ui/MaskEdit.h"
#include <algorithm>
#include <cairo.h>
#include "i18n/Language.h"
#include "rtl/Exceptions.h"
#include "rtl/StringList.h"
#include "rtl/SysUtils.h"
#include "ui/Backend.h"
#include "ui/Keys.h"
#include "ui/Form.h"
#include "ui/Reader.h"

namespace korva {

KORVA_REGISTER_CLASS(TMaskEdit, TCustomEdit, [](auto& c) { c.Creatable(); })
KORVA_REGISTER_CLASS(TDateEdit, TMaskEdit, [](auto& c) { c.Creatable(); })

void TMaskEdit::SetEditMask(const std::string& mask) {
  mask_ = mask;
  Rebuild();
}

// Turns the mask into one slot per character position, so slots_ and buf_ share their indexes. The
// date mask "!99/99/0000;1;_" gives ten slots, with literals at 2 and 5, and the buffer starts as
// "__/__/____". An edit mask without slots leaves the text alone.
void TMaskEdit::Rebuild() {
  slots_.clear();
  std::string m = mask_;
  // "mask;save literals;blank"
  auto semi = m.find(';');
  if (semi != std::string::npos) {
    std::string rest = m.substr(semi + 1);
    m = m.substr(0, semi);
    auto semi2 = rest.find(';');
    // For "1;_" the second semicolon is at index 1, so the blank is the character at index 2. A
    // mask without this part keeps the blank it had.
    if (semi2 != std::string::npos && semi2 + 1 < rest.size()) blank_ = static_cast<unsigned char>(rest[semi2 + 1]);
  }
  std::u32string u = Utf8ToUtf32(m);
  for (size_t i = 0; i < u.size(); ++i) {
    char32_t c = u[i];
    // These marks take no slot. The case marks act on the whole edit, not just on what follows
    // them, and the last one wins.
    if (c == U'!' || c == U'>' || c == U'<') {
      if (c == U'>') CharCase = TEditCharCase::ecUpperCase;
      if (c == U'<') CharCase = TEditCharCase::ecLowerCase;
      continue;
    }
    // A backslash makes the next character fixed text even if it is a mask letter; a backslash at
    // the very end is itself a literal.
    if (c == U'\\' && i + 1 < u.size()) { slots_.push_back({0, true, u[++i]}); continue; }
    if (std::u32string_view(U"09LlAaCc#").find(c) != std::u32string_view::npos)
      slots_.push_back({static_cast<char>(c), false, blank_});
    else
      slots_.push_back({0, true, c});
  }
  if (!slots_.empty()) {
    std::u32string t;
    for (auto& s : slots_) t += s.ch;
    SetBuffer(t, false);
  }
}

// Optional and required kinds, such as '9' and '0', accept the same characters here. Anything from
// U+00C0 up counts as a letter, and kinds without a case of their own take any character from the
// space up.
bool TMaskEdit::Fits(const Slot& s, char32_t c) const {
  bool digit = c >= U'0' && c <= U'9';
  bool letter = (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || c >= 0xC0;
  switch (s.kind) {
    case '0': case '9': return digit;
    case '#': return digit || c == U'+' || c == U'-';
    case 'L': case 'l': return letter;
    case 'A': case 'a': return letter || digit;
    default: return c >= 32;
  }
}

// Searches from the given index itself, forwards with step 1 and backwards with -1, and returns -1
// when no editable slot is left. Callers must test for that before indexing.
int TMaskEdit::NextSlot(int from, int step) const {
  for (int i = from; i >= 0 && i < static_cast<int>(slots_.size()); i += step)
    if (!slots_[static_cast<size_t>(i)].literal) return i;
  return -1;
}

// Leaves out literals and blanks, so "12/__/____" gives "12" and an untouched mask gives an empty
// string.
std::string TMaskEdit::UnmaskedText() const {
  if (!IsMasked()) return Text();
  std::u32string out;
  for (size_t i = 0; i < slots_.size() && i < buf_.size(); ++i)
    if (!slots_[i].literal && buf_[i] != blank_) out += buf_[i];
  return Utf32ToUtf8(out);
}

bool TMaskEdit::MaskFilled() const {
  for (size_t i = 0; i < slots_.size(); ++i)
    if (!slots_[i].literal && (i >= buf_.size() || buf_[i] == blank_)) return false;
  return true;
}

bool TMaskEdit::MaskEmpty() const { return UnmaskedText().empty(); }

void TMaskEdit::KeyDown(Word& key, TShiftState shift) {
  // Delete must not shorten the buffer, or text and slots would no longer line up: it overwrites
  // with blanks instead. The inherited TWinControl step runs first and can cancel the key by
  // setting it to 0. Without a selection one position is treated.
  if (IsMasked() && key == VK_DELETE && !ReadOnly) {
    TWinControl::KeyDown(key, shift);
    if (!key) return;
    std::u32string t = buf_;
    int a = SelStart(), n = std::max(1, SelLength());
    for (int i = a; i < a + n && i < static_cast<int>(slots_.size()); ++i)
      if (!slots_[static_cast<size_t>(i)].literal) t[static_cast<size_t>(i)] = blank_;
    int keep = a;
    SetBuffer(t, true);
    SetCaret(keep, false);
    return;
  }
  TCustomEdit::KeyDown(key, shift);
}

void TMaskEdit::KeyPress(char32_t& key) {
  if (!IsMasked()) { TCustomEdit::KeyPress(key); return; }
  TWinControl::KeyPress(key);
  if (!key) return;
  // Copying comes before the ReadOnly test, so it also works in a read-only edit.
  if (key == CtrlChar('C')) { CopyToClipboard(); return; }
  if (ReadOnly) { Backend().Beep(); return; }
  std::u32string t = buf_;
  if (key == VK_BACK) {
    // With a selection the range runs from its last character back to its first; without one it is
    // the single character before the caret.
    int from = SelLength() > 0 ? SelStart() + SelLength() - 1 : SelStart() - 1;
    int to = SelLength() > 0 ? SelStart() : from;
    int at = -1;
    for (int i = from; i >= to && i >= 0; --i)
      if (!slots_[static_cast<size_t>(i)].literal) { t[static_cast<size_t>(i)] = blank_; at = i; }
    // Nothing editable was in the range, so the search goes on to the left. With the caret at 3 in
    // "12/34/5678" the range is the '/' at 2; the slot found is 1, which is blanked and gets the
    // caret.
    if (at < 0) { at = NextSlot(std::max(0, SelStart() - 1), -1); if (at >= 0) t[static_cast<size_t>(at)] = blank_; }
    SetBuffer(t, true);
    SetCaret(std::max(0, at), false);
    return;
  }
  if (key < 32) return;
  // A caret in front of a literal skips it. A character that does not fit is refused before
  // anything is changed, so the selection survives the beep.
  int at = NextSlot(SelStart(), 1);
  if (at < 0 || !Fits(slots_[static_cast<size_t>(at)], key)) { Backend().Beep(); return; }
  // Typing over a selection blanks it first.
  for (int i = SelStart(); i < SelStart() + SelLength() && i < static_cast<int>(slots_.size()); ++i)
    if (!slots_[static_cast<size_t>(i)].literal) t[static_cast<size_t>(i)] = blank_;
  t[static_cast<size_t>(at)] = ApplyCase(key);
  SetBuffer(t, true);
  int next = NextSlot(at + 1, 1);
  // After a digit in slot 1 of the date mask the caret jumps over the '/' to 3; after the last
  // slot it goes to the end.
  SetCaret(next < 0 ? at + 1 : next, false);
}

bool TMaskEdit::SetProperty(TReader& r, const std::string& n, const DfmValue& v) {
  if (SameText(n, "EditMask")) SetEditMask(r.Str(v));
  else return TCustomEdit::SetProperty(r, n, v);
  return true;
}

// ---- date edit ----

class TCalendarPopup : public TCustomControl {
public:
  // The form owns the popup, not the edit, so either may go first; TDateEdit::Notification handles
  // the case where the popup does.
  explicit TCalendarPopup(TDateEdit* edit) : TCustomControl(edit->Form()), edit_(edit) {
    SetVisible(false);
    SetBounds(0, 0, 7 * 24 + 8, 8 * 18 + 30);
  }
  void Start(TDateTime d) {
    // A zero date stands for an empty edit, so the calendar then opens on today.
    if (d == 0) d = Date();
    DateParts p = DecodeDateTime(d);
    year_ = p.Year; month_ = p.Month; day_ = p.Day;
    Invalidate();
  }
  void Move(int months) {
    // Counts months from year 0 so that steps cross years: January 2024 with -1 gives 24287, which
    // is year 2023, remainder 11, so December.
    int m = year_ * 12 + (month_ - 1) + months;
    year_ = m / 12; month_ = m % 12 + 1;
    int dim = DaysIn(year_, month_);
    // Keeps the day inside the new month: from 31 January 2024 one month forward lands on 29
    // February.
    day_ = std::min(day_, dim);
    Invalidate();
  }
  void MoveDays(int days) {
    TDateTime d = EncodeDate(year_, month_, day_) + days;
    Start(d);
  }
  TDateTime Current() const { return EncodeDate(year_, month_, day_); }
  static int DaysIn(int y, int m) {
    static const int d[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsValidDate(y, 2, 29) ? 29 : d[m - 1];
  }
  // Cell of a day: row 0..5, column 0..6 (Sunday first).
  TRect DayRect(int day) const {
    // DayOfWeek counts Sunday as 1. In a month that starts on Wednesday first is 3, so day 10 has
    // index 12: row 1, column 5, at x 124 and y 58.
    int first = DayOfWeek(EncodeDate(year_, month_, 1)) - 1;
    int idx = first + day - 1;
    int x = 4 + (idx % 7) * 24, y = 40 + (idx / 7) * 18;
    return Rect(x, y, x + 24, y + 18);
  }
  // Uses the same geometry as Paint: the top 20 pixels hold the month arrows, the bottom 22 pick
  // today, and DayRect locates the days between. Changing one side means changing the other.
  void MouseUp(TMouseButton b, TShiftState s, int x, int y) override {
    if (b != TMouseButton::mbLeft) return;
    if (y < 20) {
      if (x < 24) Move(-1);
      else if (x > Width() - 24) Move(1);
      return;
    }
    if (y >= Height() - 22) { edit_->Picked(Date()); return; }
    for (int d = 1; d <= DaysIn(year_, month_); ++d)
      if (DayRect(d).Contains(x, y)) { day_ = d; edit_->Picked(Current()); return; }
  }
  void Paint(TCanvas& c) override {
    TRect r = ClientRect();
    c.FillRect(r, clWindow);
    c.FrameRect(r, clWindowFrame);
    c.FillRect(Rect(1, 1, r.Right - 1, 20), clBtnFace);
    c.Font = edit_->Font();
    c.Font.Style = fsBold;
    TStringList months;
    months.SetCommaText(i18n::ControlText("DateMonths"));
    // If the translated list has too few month names, the month's number is shown instead.
    std::string title = (month_ - 1 < months.Count() ? months[month_ - 1] : std::to_string(month_)) + " " + std::to_string(year_);
    c.DrawText(Rect(0, 1, r.Right, 20), title, TCanvas::tfCenter | TCanvas::tfVCenter);
    c.DrawText(Rect(4, 1, 24, 20), "<", TCanvas::tfCenter | TCanvas::tfVCenter);
    c.DrawText(Rect(r.Right - 24, 1, r.Right - 4, 20), ">", TCanvas::tfCenter | TCanvas::tfVCenter);
    TStringList days;
    days.SetCommaText(i18n::ControlText("DateDays"));
    c.Font.Style = 0;
    for (int i = 0; i < 7 && i < days.Count(); ++i)
      c.DrawText(Rect(4 + i * 24, 22, 28 + i * 24, 38), days[i], TCanvas::tfCenter | TCanvas::tfVCenter);
    c.Line(4, 38, r.Right - 4, 38, clBtnShadow);
    for (int d = 1; d <= DaysIn(year_, month_); ++d) {
      TRect cell = DayRect(d);
      // The font is set again for each day because the selected one changes its colour.
      c.Font = edit_->Font();
      if (d == day_) { c.FillRect(cell, clHighlight); c.Font.Color = clHighlightText; }
      c.DrawText(cell, std::to_string(d), TCanvas::tfCenter | TCanvas::tfVCenter);
    }
    c.Font = edit_->Font();
    c.DrawText(Rect(0, r.Bottom - 22, r.Right, r.Bottom - 2), i18n::ControlText("DateToday"), TCanvas::tfCenter | TCanvas::tfVCenter);
  }
private:
  TDateEdit* edit_;
  int year_ = 2000, month_ = 1, day_ = 1;
};

TDateEdit::TDateEdit(TComponent* owner) : TMaskEdit(owner) {
  SetEditMask("!99/99/0000;1;_");
}

TDateEdit::~TDateEdit() {
  // The overlay is closed while the popup still exists. If the form has already freed the popup,
  // Notification has cleared both dropped_ and calendar_, and the delete does nothing.
  if (dropped_)
    if (TCustomForm* f = Form()) f->CloseOverlay();
  delete calendar_;
}

void TDateEdit::Notification(TComponent* c, TOperation op) {
  TMaskEdit::Notification(c, op);
  if (op == TOperation::opRemove && c == calendar_) { calendar_ = nullptr; dropped_ = false; }
}

// Returns 0 for an empty mask and also for text that is no date; DoExit tells the two apart with
// MaskEmpty. The format is fixed to match the mask, whatever the user's settings are.
TDateTime TDateEdit::Date() const {
  if (MaskEmpty()) return 0;
  TDateTime d;
  TFormatSettings fs = FormatSettings();
  fs.ShortDateFormat = "dd/mm/yyyy";
  fs.DateSeparator = '/';
  if (!TryStrToDate(Text(), d, fs)) return 0;
  return d;
}

void TDateEdit::SetDate(TDateTime d) {
  if (d == 0) {
    // Rebuild puts the blank mask back, and OnChange is then called by hand for this path.
    Rebuild();
    if (!IsLoading() && OnChange) OnChange(this);
  } else {
    SetText(FormatDateTime("dd/mm/yyyy", d));
  }
  if (OnDateChange && !IsLoading()) OnDateChange(this);
}

void TDateEdit::Picked(TDateTime d) {
  // Closes before setting the date, so handlers of OnDateChange find the calendar gone.
  SetDroppedDown(false);
  SetDate(d);
  if (Focused()) SelectAll();
}

void TDateEdit::SetDroppedDown(bool v) {
  TCustomForm* f = Form();
  if (!f || v == dropped_) return;
  if (!v) {
    // Cleared before CloseOverlay, so a nested request to close returns at the check above.
    dropped_ = false;
    f->CloseOverlay();
    return;
  }
  if (!calendar_) {
    // Created on first use and kept for later openings; Start sets it to the current date each
    // time.
    calendar_ = new TCalendarPopup(this);
    FreeNotification(calendar_);
  }
  calendar_->Start(Date());
  TPoint o = FormOrigin();
  const int top = f->OverlayTop(Rect(o.X, o.Y, o.X + Width(), o.Y + Height()), calendar_->Height());
  calendar_->SetBounds(o.X, top, calendar_->Width(), calendar_->Height());
  dropped_ = true;
  // The callback keeps dropped_ right when the form closes the overlay on its own.
  f->ShowOverlay(calendar_, [this] { dropped_ = false; });
}

bool TDateEdit::WantsKey(Word key, TShiftState shift) const {
  // While the calendar is open the edit claims every key, so Enter and Escape reach KeyDown below.
  if (dropped_) return true;
  return TMaskEdit::WantsKey(key, shift);
}

void TDateEdit::KeyDown(Word& key, TShiftState shift) {
  if ((key == VK_DOWN && (shift & ssAlt)) || key == VK_F4) {
    TWinControl::KeyDown(key, shift);
    if (key) SetDroppedDown(!dropped_);
    key = 0;
    return;
  }
  // The arrow and page keys only move the calendar's selection; the edit's date changes when Enter
  // calls Picked. Keys not listed return unconsumed.
  if (dropped_ && calendar_) {
    TWinControl::KeyDown(key, shift);
    switch (key) {
      case VK_LEFT: calendar_->MoveDays(-1); break;
      case VK_RIGHT: calendar_->MoveDays(1); break;
      case VK_UP: calendar_->MoveDays(-7); break;
      case VK_DOWN: calendar_->MoveDays(7); break;
      case VK_PRIOR: calendar_->Move(-1); break;
      case VK_NEXT: calendar_->Move(1); break;
      case VK_RETURN: Picked(calendar_->Current()); break;
      case VK_ESCAPE: SetDroppedDown(false); break;
      default: return;
    }
    key = 0;
    return;
  }
  TMaskEdit::KeyDown(key, shift);
}

void TDateEdit::MouseDown(TMouseButton b, TShiftState s, int x, int y) {
  TMaskEdit::MouseDown(b, s, x, y);
  // 19 is the 17 pixel button plus the 2 pixel margin that Paint uses.
  if (b == TMouseButton::mbLeft && x >= Width() - 19) SetDroppedDown(!dropped_);
}

void TDateEdit::DoExit() {
  SetDroppedDown(false);
  // A date typed in part or impossible is refused: the focus stays.
  if (!MaskEmpty() && Date() == 0) {
    SelectAll();
    throw EConvertError("'" + Text() + "' " + i18n::ControlText("DateInvalid"));
  }
  TMaskEdit::DoExit();
}

void TDateEdit::Paint(TCanvas& c) {
  TMaskEdit::Paint(c);
  TRect b = Rect(Width() - 2 - 17, 2, Width() - 2, Height() - 2);
  c.FillRect(b, clBtnFace);
  if (dropped_) c.FrameRect(b, clBtnShadow);
  else c.Raised(b);
  cairo_t* cr = c.Handle();
  RGBColor k = ColorToRGB(EnabledInChain() ? clBtnText : clGrayText);
  cairo_set_source_rgb(cr, k.r, k.g, k.b);
  double cx = b.Left + b.Width() / 2.0, cy = b.Top + b.Height() / 2.0;
  cairo_move_to(cr, cx - 3.5, cy - 1.5);
  cairo_line_to(cr, cx + 3.5, cy - 1.5);
  cairo_line_to(cr, cx, cy + 2);
  cairo_close_path(cr);
  cairo_fill(cr);
}

bool TDateEdit::UserPickItem(const std::string& item) {
  TDateTime d;
  TFormatSettings fs = FormatSettings();
  fs.ShortDateFormat = "dd/mm/yyyy";
  fs.DateSeparator = '/';
  // The item is parsed first, so a bad one changes neither focus nor date. A good one then opens
  // the calendar and ends in Picked, as a click on a day does.
  if (!TryStrToDate(item, d, fs)) return false;
  if (!Focused() && CanFocus()) SetFocus();
  SetDroppedDown(true);
  Picked(d);
  return true;
}

bool TDateEdit::SetProperty(TReader& r, const std::string& n, const DfmValue& v) {
  if (SameText(n, "Date")) SetDate(r.Float(v));
  else if (SameText(n, "OnDateChange") || SameText(n, "Properties.OnChange")) OnDateChange = r.Event<TNotifyEvent>(v);
  else if (SameText(n, "Properties.SaveTime") || SameText(n, "Properties.ShowTime") || SameText(n, "Properties.DateButtons") ||
           SameText(n, "Style.LookAndFeel.Kind") || SameText(n, "Style.LookAndFeel.NativeStyle") || SameText(n, "Properties.InputKind"))
    {}
  else return TMaskEdit::SetProperty(r, n, v);
  return true;
}

}  // namespace korva
