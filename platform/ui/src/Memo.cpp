// Multi-line editing: Enter makes a new line, lines wrap at words.
#include <algorithm>
#include "ui/Graphics.h"
#include "rtl/StringList.h"
#include "rtl/SysUtils.h"
#include "ui/Backend.h"
#include "ui/Edit.h"
#include "ui/Reader.h"

namespace korva {

KORVA_REGISTER_CLASS(TCustomMemo, TCustomEdit, [](auto&) {})
KORVA_REGISTER_CLASS(TMemo, TCustomMemo, [](auto& c) { c.Creatable(); })

TCustomMemo::TCustomMemo(TComponent* owner) : TCustomEdit(owner) {
  AutoSelect = false;
  SetBounds(0, 0, 185, 89);
  bar_.OnScroll = [this](int y) { SetTopOffset(y); };
}

// The height is the bottom of the caret placed after the last character. It is kept until the text
// version or the width changes, because painting and scrolling ask for it repeatedly.
int TCustomMemo::ContentHeight(int width) const {
  if (heightOf_ != textVersion_ || heightWidth_ != width) {
    const std::string shown = Shown();
    height_ = shown.empty() ? 0 : EditCaretRect(Font(), shown, WordWrap, width, shown.size()).Bottom;
    heightOf_ = textVersion_;
    heightWidth_ = width;
  }
  return height_;
}

bool TCustomMemo::NeedsBar() const {
  // Decided at the full width, so the narrower text never takes it away again.
  return VertScrollBarAlways ||
         ContentHeight(ClientWidth() - 2 * TextMargin()) > ClientHeight() - 2 * TextMargin() - 1;
}

// Depends on NeedsBar, which must therefore never call this method: the two would recurse without
// end.
int TCustomMemo::TextAreaWidth() const {
  return ClientWidth() - 2 * TextMargin() - (NeedsBar() ? TScrollBarPart::kSize : 0);
}

// Brings the bar in line with text, size and font. Painting, wheel, mouse presses and scrolling
// call it first, so bar_ can be trusted after them. An unneeded bar gets an empty rectangle, and
// scrollY_ is pulled back when the text has become shorter.
void TCustomMemo::SyncBar() {
  const int m = BorderSingle ? 2 : 0, k = TScrollBarPart::kSize;
  bar_.Bounds = NeedsBar() ? Rect(ClientWidth() - m - k, m, ClientWidth() - m, ClientHeight() - m) : TRect{};
  bar_.Range = ContentHeight(TextAreaWidth());
  bar_.Page = ClientHeight() - 2 * TextMargin() - 1;
  bar_.SmallStep = TextHeightOf(Font());
  scrollY_ = std::clamp(scrollY_, 0, bar_.MaxPosition());
  bar_.Position = scrollY_;
}

// Bounds the offset after SyncBar, since the largest position depends on the current text.
// bar_.Position follows at the next SyncBar, which Paint runs.
void TCustomMemo::SetTopOffset(int y) {
  SyncBar();
  y = std::clamp(y, 0, bar_.MaxPosition());
  if (y == scrollY_) return;
  scrollY_ = y;
  Invalidate();
}

void TCustomMemo::ScrollToCaret() {
  TCustomEdit::ScrollToCaret();
  const int page = ClientHeight() - 2 * TextMargin() - 1;
  const TRect cr = EditCaretRect(Font(), Shown(), WordWrap, TextAreaWidth(), ByteIndex(caret_));
  // The top is tested last and wins when a line is taller than the page: with page 80 and a line
  // from 100 to 190 the offset goes to 110, then back to 100.
  if (cr.Bottom - scrollY_ > page) SetTopOffset(cr.Bottom - page);
  if (cr.Top < scrollY_) SetTopOffset(cr.Top);
}

void TCustomMemo::MouseDown(TMouseButton b, TShiftState s, int x, int y) {
  SyncBar();
  if (b == TMouseButton::mbLeft && bar_.Bounds.Contains(x, y)) {
    if (!Focused() && CanFocus()) SetFocus();
    bar_.MouseDown(x, y);
    return;
  }
  TCustomEdit::MouseDown(b, s, x, y);
}

void TCustomMemo::MouseMove(TShiftState s, int x, int y) {
  // A drag that began on the bar keeps it until the button is released, even when the pointer
  // leaves the bar; no text is selected meanwhile.
  if (bar_.Dragging()) {
    bar_.MouseMove(x, y);
    return;
  }
  TCustomEdit::MouseMove(s, x, y);
}

void TCustomMemo::MouseUp(TMouseButton b, TShiftState s, int x, int y) {
  bar_.MouseUp();
  TCustomEdit::MouseUp(b, s, x, y);
}

// Each step moves three lines, a positive one towards the top. False means there was nothing to
// scroll.
bool TCustomMemo::MouseWheel(int steps, TShiftState) {
  SyncBar();
  if (bar_.MaxPosition() <= 0) return false;
  SetTopOffset(scrollY_ - steps * 3 * TextHeightOf(Font()));
  return true;
}

TStringList TCustomMemo::Lines() const {
  TStringList l;
  std::string t = Utf32ToUtf8(buf_);
  if (t.empty()) return l;
  size_t start = 0;
  for (;;) {
    size_t nl = t.find('\n', start);
    if (nl == std::string::npos) { l.Add(t.substr(start)); break; }
    l.Add(t.substr(start, nl - start));
    start = nl + 1;
    // A final newline ends the last line and starts no new one: "a\n" gives one line, "a\n\n"
    // gives "a" and an empty line. Empty text gives none.
    if (start == t.size()) break;
  }
  return l;
}

void TCustomMemo::SetLines(const TStringList& lines) {
  std::string t;
  for (int i = 0; i < lines.Count(); ++i) {
    if (i) t += "\n";
    t += lines[i];
  }
  SetCaption(t);
}

// Goes through Lines and SetLines, so the whole text is replaced, and a trailing newline does not
// leave an empty line before the new one.
void TCustomMemo::AddLine(const std::string& line) {
  TStringList l = Lines();
  l.Add(line);
  SetLines(l);
}

bool TCustomMemo::WantsKey(Word key, TShiftState shift) const {
  if (key == VK_RETURN) return WantReturns && !(shift & (ssCtrl | ssAlt));
  if (key == VK_TAB) return WantTabs;
  // The codes from VK_PRIOR to VK_DOWN are contiguous and cover paging, Home, End and the arrows.
  return key >= VK_PRIOR && key <= VK_DOWN;
}

void TCustomMemo::DoEnter() { TCustomEdit::DoEnter(); }

void TCustomMemo::KeyDown(Word& key, TShiftState shift) {
  if (key == VK_UP || key == VK_DOWN || key == VK_HOME || key == VK_END) {
    TWinControl::KeyDown(key, shift);
    if (!key) return;
    int width = TextAreaWidth();
    std::string shown = Shown();
    TRect cr = EditCaretRect(Font(), shown, WordWrap, width, ByteIndex(caret_));
    int y = cr.Top, x = cr.Left;
    // Aims at a point inside the neighbouring line and lets the hit test find the character. For a
    // line of height 13 with its top at 26, Up gives 26 - 7 = 19, within the line above.
    if (key == VK_UP) y -= cr.Height() / 2 + 1;
    else if (key == VK_DOWN) y = cr.Bottom + 1;
    else x = key == VK_HOME ? 0 : 100000;
    // Above the first line there is nothing to hit, so Up moves to the start of the text.
    if (y < 0) { SetCaret(0, (shift & ssShift) != 0); return; }
    size_t byte = EditIndexAt(Font(), shown, WordWrap, width, x, y);
    // The hit test answers in UTF-8 bytes while the caret counts characters, so the bytes before
    // the hit are converted; Shift extends the selection.
    SetCaret(static_cast<int>(Utf8Length(std::string_view(shown).substr(0, byte))), (shift & ssShift) != 0);
    return;
  }
  TCustomEdit::KeyDown(key, shift);
}

void TCustomMemo::KeyPress(char32_t& key) {
  if (key == VK_RETURN || key == U'\n') {
    TWinControl::KeyPress(key);
    // With WantReturns off, or when the key was set to 0 by the call above, nothing is inserted,
    // and the key does not go on to TCustomEdit.
    if (key && WantReturns) InsertText(U"\n");
    return;
  }
  if (key == VK_TAB) {
    TWinControl::KeyPress(key);
    if (key && WantTabs) InsertText(U"\t");
    return;
  }
  TCustomEdit::KeyPress(key);
}

void TCustomMemo::Paint(TCanvas& c) {
  // Runs before the text is drawn, so the text uses the clamped offset; the bar is painted last,
  // on top.
  SyncBar();
  TCustomEdit::Paint(c);
  bar_.Paint(c);
}

bool TCustomMemo::SetProperty(TReader& r, const std::string& n, const DfmValue& v) {
  if (SameText(n, "Lines.Strings")) {
    TStringList l;
    r.Strings(v, l);
    SetLines(l);
  }
  else if (SameText(n, "WordWrap")) WordWrap = r.Bool(v);
  else if (SameText(n, "WantReturns")) WantReturns = r.Bool(v);
  else if (SameText(n, "WantTabs")) WantTabs = r.Bool(v);
  else if (SameText(n, "ScrollBars")) {
    const std::string bars = r.Ident(v);
    VertScrollBarAlways = SameText(bars, "ssVertical") || SameText(bars, "ssBoth");
  }
  else return TCustomEdit::SetProperty(r, n, v);
  return true;
}

}  // namespace korva
