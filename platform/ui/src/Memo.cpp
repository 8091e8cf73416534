// Multi-line editing: Enter makes a new line, lines wrap at words.
#include <algorithm>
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

void TCustomMemo::AddLine(const std::string& line) {
  TStringList l = Lines();
  l.Add(line);
  SetLines(l);
}

bool TCustomMemo::WantsKey(Word key, TShiftState shift) const {
  if (key == VK_RETURN) return WantReturns && !(shift & (ssCtrl | ssAlt));
  if (key == VK_TAB) return WantTabs;
  return key >= VK_PRIOR && key <= VK_DOWN;
}

void TCustomMemo::DoEnter() { TCustomEdit::DoEnter(); }

void TCustomMemo::KeyDown(Word& key, TShiftState shift) {
  if (key == VK_UP || key == VK_DOWN || key == VK_HOME || key == VK_END) {
    TWinControl::KeyDown(key, shift);
    if (!key) return;
    int width = ClientWidth() - 2 * TextMargin();
    std::string shown = Shown();
    TRect cr = EditCaretRect(Font(), shown, WordWrap, width, ByteIndex(caret_));
    int y = cr.Top, x = cr.Left;
    if (key == VK_UP) y -= cr.Height() / 2 + 1;
    else if (key == VK_DOWN) y = cr.Bottom + 1;
    else x = key == VK_HOME ? 0 : 100000;
    if (y < 0) { SetCaret(0, (shift & ssShift) != 0); return; }
    size_t byte = EditIndexAt(Font(), shown, WordWrap, width, x, y);
    SetCaret(static_cast<int>(Utf8Length(std::string_view(shown).substr(0, byte))), (shift & ssShift) != 0);
    return;
  }
  TCustomEdit::KeyDown(key, shift);
}

void TCustomMemo::KeyPress(char32_t& key) {
  if (key == 13 || key == 10) {
    TWinControl::KeyPress(key);
    if (key && WantReturns) InsertText(U"\n");
    return;
  }
  if (key == 9) {
    TWinControl::KeyPress(key);
    if (key && WantTabs) InsertText(U"\t");
    return;
  }
  TCustomEdit::KeyPress(key);
}

void TCustomMemo::Paint(TCanvas& c) { TCustomEdit::Paint(c); }

bool TCustomMemo::SetProperty(TReader& r, const std::string& n, const DfmValue& v) {
  if (SameText(n, "Lines.Strings")) {
    TStringList l;
    r.Strings(v, l);
    SetLines(l);
  }
  else if (SameText(n, "WordWrap")) WordWrap = r.Bool(v);
  else if (SameText(n, "WantReturns")) WantReturns = r.Bool(v);
  else if (SameText(n, "WantTabs")) WantTabs = r.Bool(v);
  else if (SameText(n, "ScrollBars")) {}
  else return TCustomEdit::SetProperty(r, n, v);
  return true;
}

}  // namespace korva
