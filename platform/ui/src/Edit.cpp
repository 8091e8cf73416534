// Single-line editing (and the parts the memo shares).
#include "ui/Edit.h"
#include <algorithm>
#include "rtl/StringList.h"
#include "rtl/ScopeGuard.h"
#include "rtl/SysUtils.h"
#include "ui/Backend.h"
#include "ui/Keys.h"
#include "ui/Reader.h"

namespace korva {

// Keeps the text of an edit as UTF-32 characters and its selection as two positions, the anchor
// and the caret, and turns keys, mouse and clipboard into changes of these. Text changes go
// through SetBuffer, which updates the caption and reports the change. Typing and pasting pass
// InsertText first, which checks ReadOnly, length and width. Caret moves end in ScrollToCaret,
// which picks the first visible character. Paint and PosAtPoint both start from that character, so
// a click lands on what is drawn.
KORVA_REGISTER_CLASS(TCustomEdit, TWinControl, [](auto&) {})
KORVA_REGISTER_CLASS(TEdit, TCustomEdit, [](auto& c) { c.Creatable(); })

TCustomEdit::TCustomEdit(TComponent* owner) : TWinControl(owner) {
  TabStop = true;
  SetColor(clWindow);
  SetBounds(0, 0, 121, 21);
}

char32_t TCustomEdit::ApplyCase(char32_t c) const {
  if (CharCase == TEditCharCase::ecUpperCase) return UnicodeUpper(c);
  if (CharCase == TEditCharCase::ecLowerCase) return UnicodeLower(c);
  return c;
}

void TCustomEdit::SetBuffer(std::u32string s, bool notify) {
  if (!Multiline()) {
    s.erase(std::remove_if(s.begin(), s.end(), [](char32_t c) { return c == U'\r' || c == U'\n'; }), s.end());
  }
  if (CharCase != TEditCharCase::ecNormal)
    for (auto& c : s) c = ApplyCase(c);
  std::string text = Utf32ToUtf8(s);
  // The buffer ends a line with a single \n and the caption with \r\n, so a line break is one
  // caret position.
  if (Multiline()) text = StringReplaceAll(text, "\n", "\r\n");
  // Compared before SetCaption stores the new text; afterwards the two would be equal.
  bool changed = text != TWinControl::Caption();
  buf_ = std::move(s);
  ++textVersion_;
  // The new text may be shorter than the old, so all three positions are pulled back into it.
  caret_ = std::min(caret_, TextLength());
  anchor_ = std::min(anchor_, TextLength());
  first_ = std::min(first_, TextLength());
  TWinControl::SetCaption(text);
  // Comes last so that an OnChange handler sees the new text and caret. Setting the same text
  // again, or any text while loading, reports nothing.
  if (changed && notify && !IsLoading()) Change();
}

void TCustomEdit::SetCaption(const std::string& s) {
  // The pair goes first: if lone \r were replaced before it, each \r\n would become two line
  // breaks.
  std::string t = StringReplaceAll(s, "\r\n", "\n");
  t = StringReplaceAll(t, "\r", "\n");
  caret_ = anchor_ = 0;
  first_ = 0;
  SetBuffer(Utf8ToUtf32(t), true);
}

void TCustomEdit::Change() {
  Invalidate();
  if (OnChange) OnChange(this);
}

int TCustomEdit::SelStart() const { return std::min(caret_, anchor_); }
int TCustomEdit::SelLength() const { return std::abs(caret_ - anchor_); }

void TCustomEdit::SetSelStart(int pos) {
  pos = std::clamp(pos, 0, TextLength());
  caret_ = anchor_ = pos;
  ScrollToCaret();
  Invalidate();
}

// Puts the anchor at the start of the selection and the caret at its end. A negative length
// selects backwards: from 5 with -2 the caret goes to 3, and SelStart is then 3.
void TCustomEdit::SetSelLength(int len) {
  int s = SelStart();
  anchor_ = s;
  caret_ = std::clamp(s + len, 0, TextLength());
  ScrollToCaret();
  Invalidate();
}

// Moves the caret to a position limited to the text, so callers may pass caret_ - 1 at the start
// or caret_ + 1 at the end. With extend the anchor stays, and the selection runs from it to the
// caret.
void TCustomEdit::SetCaret(int pos, bool extend) {
  caret_ = std::clamp(pos, 0, TextLength());
  if (!extend) anchor_ = caret_;
  ScrollToCaret();
  Invalidate();
}

std::string TCustomEdit::SelText() const {
  return Utf32ToUtf8(buf_.substr(static_cast<size_t>(SelStart()), static_cast<size_t>(SelLength())));
}

// Replaces the selection from code and leaves the caret behind the new text. ReadOnly and
// MaxLength are not applied here; those checks belong to InsertText.
void TCustomEdit::SetSelText(const std::string& s) {
  std::u32string u = Utf8ToUtf32(StringReplaceAll(s, "\r\n", "\n"));
  std::u32string next = buf_;
  int start = SelStart();
  next.replace(static_cast<size_t>(start), static_cast<size_t>(SelLength()), u);
  caret_ = anchor_ = start + static_cast<int>(u.size());
  SetBuffer(next, true);
  ScrollToCaret();
}

void TCustomEdit::SelectAll() {
  anchor_ = 0;
  caret_ = TextLength();
  ScrollToCaret();
  Invalidate();
}

void TCustomEdit::DeleteSelection() {
  if (SelLength() == 0) return;
  std::u32string next = buf_;
  int start = SelStart();
  next.erase(static_cast<size_t>(start), static_cast<size_t>(SelLength()));
  caret_ = anchor_ = start;
  SetBuffer(next, true);
  ScrollToCaret();
}

bool TCustomEdit::InsertText(std::u32string s) {
  if (ReadOnly) { Backend().Beep(); return false; }
  // The case is changed before measuring, because capitals and small letters differ in width.
  for (auto& c : s) c = ApplyCase(c);
  std::u32string next = buf_;
  int start = SelStart();
  next.replace(static_cast<size_t>(start), static_cast<size_t>(SelLength()), s);
  if (MaxLength > 0 && static_cast<int>(next.size()) > MaxLength) {
    // Keep what fits, as the platform's edit does.
    size_t room = static_cast<size_t>(std::max(0, MaxLength - (TextLength() - SelLength())));
    if (room == 0) { Backend().Beep(); return false; }
    s = s.substr(0, room);
    next = buf_;
    next.replace(static_cast<size_t>(start), static_cast<size_t>(SelLength()), s);
  }
  if (!AutoHScroll && !Multiline()) {
    int room = ClientWidth() - 2 * TextMargin();
    // Without scrolling the text has to fit the edit, so an insertion that makes it too wide is
    // refused as a whole, not shortened.
    if (TextWidthOf(Font(), Utf32ToUtf8(next)) > room) { Backend().Beep(); return false; }
  }
  caret_ = anchor_ = start + static_cast<int>(s.size());
  SetBuffer(next, true);
  ScrollToCaret();
  return true;
}

void TCustomEdit::CopyToClipboard() {
  // Hidden text never reaches the clipboard from here.
  if (SelLength() > 0 && !PasswordChar) Backend().SetClipboardText(SelText());
}
void TCustomEdit::CutToClipboard() {
  if (ReadOnly || SelLength() == 0) return;
  CopyToClipboard();
  DeleteSelection();
}
void TCustomEdit::PasteFromClipboard() {
  std::string t = Backend().ClipboardText();
  if (!Multiline()) {
    // A single line takes the clipboard's first line.
    auto cut = t.find_first_of("\r\n");
    if (cut != std::string::npos) t = t.substr(0, cut);
  }
  InsertText(Utf8ToUtf32(StringReplaceAll(t, "\r\n", "\n")));
}

std::string TCustomEdit::Shown() const {
  if (!PasswordChar) return Utf32ToUtf8(buf_);
  return Utf32ToUtf8(std::u32string(buf_.size(), PasswordChar));
}

namespace {
std::size_t Utf8Size(char32_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; }
}  // namespace

// Turns a character position into a byte offset in the UTF-8 text that is shown. A password
// character counts with its own size: for U+2022, three bytes long, position 4 is byte 12,
// whatever the real text holds.
std::size_t TCustomEdit::ByteIndex(int pos) const {
  const auto n = static_cast<size_t>(std::clamp(pos, 0, TextLength()));
  if (PasswordChar) return n * Utf8Size(PasswordChar);
  std::size_t bytes = 0;
  for (size_t i = 0; i < n; ++i) bytes += Utf8Size(buf_[i]);
  return bytes;
}

// Builds only the wanted part of the shown text, so a long text need not be converted as a whole.
// Limits outside the text are pulled in, and a reversed range gives an empty string.
std::string TCustomEdit::ShownRange(int from, int to) const {
  from = std::clamp(from, 0, TextLength());
  to = std::clamp(to, from, TextLength());
  const auto n = static_cast<size_t>(to - from);
  if (PasswordChar) return Utf32ToUtf8(std::u32string(n, PasswordChar));
  return Utf32ToUtf8(buf_.substr(static_cast<size_t>(from), n));
}

std::vector<int> TCustomEdit::CaretXs(int from, int to) const { return TextCaretXs(Font(), ShownRange(from, to)); }

int TCustomEdit::PosAtPoint(int x, int y) const {
  if (ScrollsByCharacter()) {
    // Only the visible part is searched. The answer is a byte offset in it, so it is counted back
    // into characters and added to first_.
    const std::string shown = ShownRange(first_, WindowEnd());
    const size_t byte = EditIndexAt(Font(), shown, false, TextAreaWidth(), x - TextMargin(), y - TextMargin());
    return first_ + static_cast<int>(Utf8Length(std::string_view(shown).substr(0, byte)));
  }
  std::string shown = Shown();
  int tx = x - TextMargin();
  if (!Multiline()) {
    int w = TextWidthOf(Font(), shown);
    int room = ClientWidth() - 2 * TextMargin();
    // Takes off the gap that alignment puts before the text. With room 100 and a text 40 wide,
    // that is 30 pixels when centred and 59 when aligned right.
    tx = x - TextMargin() - (Alignment == TAlignment::taRightJustify ? room - w - 1 : (room - w) / 2);
  }
  size_t byte = EditIndexAt(Font(), shown, Multiline(), TextAreaWidth(), tx, y - TextMargin() + scrollY_);
  return static_cast<int>(Utf8Length(std::string_view(shown).substr(0, byte)));
}

void TCustomEdit::ScrollToCaret() {
  if (!ScrollsByCharacter()) {
    first_ = 0;
    return;
  }
  const int room = ClientWidth() - 2 * TextMargin() - 1;
  const int n = TextLength();
  // The caret in view: no further left than the first character shown, and
  // no further right than the edit's width.
  if (caret_ < first_) first_ = caret_;
  // Limits the part to be measured to WindowChars() characters before the caret, so that the cost
  // does not grow with the text.
  first_ = std::max(first_, caret_ - WindowChars());
  std::vector<int> xs = CaretXs(first_, caret_);
  // Drops characters on the left until the caret fits. With room 100 and edges at 0, 30, 60, 90
  // and 120, the distance 120 is too wide and 120 - 30 = 90 fits, so first_ moves by one.
  if (xs.back() - xs.front() > room) {
    std::size_t s = 0;
    while (xs.back() - xs[s] > room) ++s;
    first_ += static_cast<int>(s);
  }
  // No blank after the text while some of it is scrolled out on the left:
  // once the end fits, the characters before come back into view (a short
  // word typed over a long one shows from its start).
  if (first_ == 0 || n - first_ > WindowChars()) return;
  xs = CaretXs(first_, n);
  if (xs.back() - xs.front() >= room) return;
  // Looks back in doubling steps until the tail is wider than the edit or the text's start is
  // reached. From first_ 40 it tries 24, 8 and 0. The earliest character from which the whole tail
  // fits becomes first_.
  for (int k = 16;; k *= 2) {
    const int from = std::max(0, first_ - k);
    xs = CaretXs(from, n);
    if (xs.back() - xs.front() > room || from == 0) {
      std::size_t s = 0;
      while (xs.back() - xs[s] > room) ++s;
      first_ = from + static_cast<int>(s);
      return;
    }
  }
}

bool TCustomEdit::WantsKey(Word key, TShiftState shift) const { return false; }

void TCustomEdit::KeyDown(Word& key, TShiftState shift) {
  // The base class goes first and gets the key by reference, so the switch below acts on whatever
  // value it leaves there.
  TWinControl::KeyDown(key, shift);
  bool ext = (shift & ssShift) != 0;
  bool word = (shift & ssCtrl) != 0;
  // Skips blanks and then the word before them: in "ab cd " it goes from 6 to 3. The counterpart
  // wordRight skips the word first and then the blanks, and so stops at the start of the next
  // word.
  auto wordLeft = [&](int p) {
    while (p > 0 && buf_[static_cast<size_t>(p - 1)] == U' ') --p;
    while (p > 0 && buf_[static_cast<size_t>(p - 1)] != U' ') --p;
    return p;
  };
  auto wordRight = [&](int p) {
    int n = TextLength();
    while (p < n && buf_[static_cast<size_t>(p)] != U' ') ++p;
    while (p < n && buf_[static_cast<size_t>(p)] == U' ') ++p;
    return p;
  };
  switch (key) {
    case VK_LEFT:
      // Without Shift an arrow only collapses the selection to the edge on its side; the caret
      // takes no further step.
      if (!ext && SelLength() > 0) SetCaret(SelStart(), false);
      else SetCaret(word ? wordLeft(caret_) : caret_ - 1, ext);
      break;
    case VK_RIGHT:
      if (!ext && SelLength() > 0) SetCaret(SelStart() + SelLength(), false);
      else SetCaret(word ? wordRight(caret_) : caret_ + 1, ext);
      break;
    case VK_HOME: SetCaret(0, ext); break;
    case VK_END: SetCaret(TextLength(), ext); break;
    case VK_DELETE:
      if (ReadOnly) break;
      if (ext) { CutToClipboard(); break; }
      // With nothing selected, the character after the caret is selected first, so DeleteSelection
      // serves both cases.
      if (SelLength() == 0 && caret_ < TextLength()) anchor_ = caret_ + 1;
      DeleteSelection();
      break;
    case VK_INSERT:
      if (shift == ssShift) PasteFromClipboard();
      else if (shift == ssCtrl) CopyToClipboard();
      break;
    default: break;
  }
}

void TCustomEdit::KeyPress(char32_t& key) {
  TWinControl::KeyPress(key);
  // A key that the base class has set to zero counts as handled and does nothing more.
  if (key) DefaultKeyPress(key);
}

void TCustomEdit::DefaultKeyPress(char32_t k) {
  switch (k) {
    case CtrlChar('A'): SelectAll(); return;
    case CtrlChar('C'): CopyToClipboard(); return;
    case CtrlChar('V'): if (ReadOnly) Backend().Beep(); else PasteFromClipboard(); return;
    case CtrlChar('X'): if (ReadOnly) Backend().Beep(); else CutToClipboard(); return;
    case CtrlChar('Z'): return;  // no undo kept
    case VK_BACK:
      if (ReadOnly) { Backend().Beep(); return; }
      if (SelLength() == 0) {
        if (caret_ == 0) return;
        // Selects the character before the caret, so that DeleteSelection removes it.
        anchor_ = caret_ - 1;
      }
      DeleteSelection();
      return;
    default: break;
  }
  // Control characters not handled above end here and never enter the text.
  if (k < 32) {
    // Enter and Esc have no meaning in a single line.
    if (k == VK_RETURN || k == VK_ESCAPE) Backend().Beep();
    return;
  }
  InsertText(std::u32string(1, k));
}

void TCustomEdit::DoEnter() {
  // Focus gained by a click does not select everything, since MouseDown is about to place the
  // caret where the user clicked.
  if (AutoSelect && !mouseFocus_ && !Multiline()) SelectAll();
  TWinControl::DoEnter();
}

void TCustomEdit::MouseDown(TMouseButton b, TShiftState s, int x, int y) {
  // Read before the base class runs, because that call may give the edit the focus. Shift then
  // extends the selection only if the edit already had it.
  bool hadFocus = Focused();
  {
    mouseFocus_ = true;
    // The guard clears the flag even if a handler throws; left set, it would stop the selection on
    // later entry by keyboard.
    ScopeGuard cleared([this] { mouseFocus_ = false; });
    TWinControl::MouseDown(b, s, x, y);
  }
  // A double click is left to DblClick, which selects a word. Focus is tested again because the
  // click may not have brought it here.
  if (b == TMouseButton::mbLeft && !(s & ssDouble) && Focused()) {
    SetCaret(PosAtPoint(x, y), (s & ssShift) && hadFocus);
    selecting_ = true;
  }
}

void TCustomEdit::MouseMove(TShiftState s, int x, int y) {
  TWinControl::MouseMove(s, x, y);
  if (selecting_) SetCaret(PosAtPoint(x, y), true);
}

void TCustomEdit::MouseUp(TMouseButton b, TShiftState s, int x, int y) {
  selecting_ = false;
  TWinControl::MouseUp(b, s, x, y);
}

void TCustomEdit::DblClick() {
  TWinControl::DblClick();
  // Widens from the caret to the blanks on both sides. In "one two" with the caret at 5, the
  // selection becomes 4 to 7.
  int a = caret_, c = caret_;
  while (a > 0 && buf_[static_cast<size_t>(a - 1)] != U' ') --a;
  while (c < TextLength() && buf_[static_cast<size_t>(c)] != U' ') ++c;
  anchor_ = a;
  SetCaret(c, true);
}

void TCustomEdit::Paint(TCanvas& c) {
  TRect r = ClientRect();
  bool enabled = EnabledInChain();
  c.FillRect(r, enabled ? EffectiveColor() : clBtnFace);
  if (BorderSingle) c.Sunken(r);
  c.Font = Font();
  if (!enabled) c.Font.Color = clGrayText;
  int m = TextMargin();
  int th = TextHeightOf(Font());
  // Single lines sit at the top of the edit, as the platform draws them.
  (void)th;
  TRect tr = Rect(m, m, m + TextAreaWidth(), r.Bottom - 1);
  TCanvas::EditText e;
  bool focused = Focused();
  // A single line lays out only what can show from its first character.
  const int from = ScrollsByCharacter() ? first_ : 0;
  const int to = ScrollsByCharacter() ? WindowEnd() : TextLength();
  e.text = ScrollsByCharacter() ? ShownRange(from, to) : Shown();
  const std::size_t base = ByteIndex(from);
  // DrawEditText gets offsets into the visible part, so positions are limited to that part and its
  // start is taken off. With 5 to 20 visible in plain ASCII, a selection from 2 to 30 becomes 0 to
  // 15.
  auto byteIn = [&](int pos) { return ByteIndex(std::clamp(pos, from, to)) - base; };
  if ((focused || !HideSelection) && SelLength() > 0) {
    e.selFrom = byteIn(SelStart());
    e.selTo = byteIn(SelStart() + SelLength());
  }
  // The value -1 means that no caret is drawn, either for lack of focus or because it lies outside
  // the visible part.
  e.caret = focused && caret_ >= from && caret_ <= to ? static_cast<long>(byteIn(caret_)) : -1;
  // Stays zero because horizontal scrolling is already done by starting the text at first_.
  e.scrollX = 0;
  e.scrollY = scrollY_;
  e.wrap = Multiline();
  e.align = Alignment == TAlignment::taCenter ? TCanvas::tfCenter
          : Alignment == TAlignment::taRightJustify ? TCanvas::tfRight : TCanvas::tfLeft;
  c.DrawEditText(tr, e);
}

bool TCustomEdit::SetProperty(TReader& r, const std::string& n, const DfmValue& v) {
  // Negative values become 0, which InsertText takes as no limit.
  if (SameText(n, "MaxLength")) MaxLength = std::max(0, r.Int32(v));
  else if (SameText(n, "ReadOnly")) ReadOnly = r.Bool(v);
  else if (SameText(n, "AutoSelect")) AutoSelect = r.Bool(v);
  else if (SameText(n, "HideSelection")) HideSelection = r.Bool(v);
  else if (SameText(n, "BorderStyle")) BorderSingle = SameText(r.Ident(v), "bsSingle");
  else if (SameText(n, "CharCase"))
    CharCase = r.Enum<TEditCharCase>(v, {{"ecNormal", TEditCharCase::ecNormal},
                                         {"ecUpperCase", TEditCharCase::ecUpperCase},
                                         {"ecLowerCase", TEditCharCase::ecLowerCase}});
  else if (SameText(n, "PasswordChar")) {
    std::u32string u = Utf8ToUtf32(r.Str(v));
    // Only the first character counts. An empty string gives 0, and the text is shown as it is.
    PasswordChar = u.empty() ? 0 : u[0];
  }
  else if (SameText(n, "Alignment"))
    Alignment = r.Enum<TAlignment>(v, {{"taLeftJustify", TAlignment::taLeftJustify},
                                       {"taRightJustify", TAlignment::taRightJustify},
                                       {"taCenter", TAlignment::taCenter}});
  else if (SameText(n, "OnChange")) OnChange = r.Event<TNotifyEvent>(v);
  else if (SameText(n, "AutoSize") || SameText(n, "OEMConvert") || SameText(n, "NumbersOnly") ||
           SameText(n, "TextHint") || SameText(n, "BevelKind") || SameText(n, "BevelInner") || SameText(n, "BevelOuter"))
    {}
  else return TWinControl::SetProperty(r, n, v);
  return true;
}

}  // namespace korva
