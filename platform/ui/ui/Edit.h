// TCustomEdit: editable text with a caret and a selection (mouse drags and
// Shift+arrows), the clipboard, AutoSelect on entering by keyboard, MaxLength,
// ReadOnly, character case, and an optional limit that keeps the text within
// the visible width (AutoHScroll off). TEdit publishes it; TCustomMemo is the
// multi-line form.
#pragma once
#include <algorithm>
#include <string>
#include <vector>
#include "ui/Control.h"
#include "ui/ScrollBar.h"

namespace korva {

enum class TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };

class TCustomEdit : public TWinControl {
  KORVA_CLASS(TCustomEdit)
public:
  explicit TCustomEdit(TComponent* owner);

  void SetCaption(const std::string& s) override;

  int MaxLength = 0;
  bool ReadOnly = false;
  bool AutoSelect = true;
  bool AutoHScroll = true;
  bool HideSelection = true;
  bool BorderSingle = true;
  TEditCharCase CharCase = TEditCharCase::ecNormal;
  char32_t PasswordChar = 0;
  TAlignment Alignment = TAlignment::taLeftJustify;
  TNotifyEvent OnChange;

  // Caret and selection, counted in characters.
  int TextLength() const { return static_cast<int>(buf_.size()); }
  int SelStart() const;
  int SelLength() const;
  void SetSelStart(int pos);
  void SetSelLength(int len);
  std::string SelText() const;
  void SetSelText(const std::string& s);
  void SelectAll();
  int CaretPos() const { return caret_; }
  void SetCaret(int pos, bool extend);

  void CopyToClipboard();
  void CutToClipboard();
  void PasteFromClipboard();
  void Clear() { SetCaption(""); }

  void KeyDown(Word& key, TShiftState shift) override;
  void KeyPress(char32_t& key) override;
  bool WantsKey(Word key, TShiftState shift) const override;
  void DoEnter() override;
  void MouseDown(TMouseButton b, TShiftState s, int x, int y) override;
  void MouseMove(TShiftState s, int x, int y) override;
  void MouseUp(TMouseButton b, TShiftState s, int x, int y) override;
  void DblClick() override;
  void Paint(TCanvas& canvas) override;
  bool SetProperty(TReader& r, const std::string& name, const DfmValue& v) override;
  bool FocusOnClick() const override { return true; }

  // Left edge of the text area, in client pixels.
  int TextMargin() const { return BorderSingle ? 3 : 1; }

protected:
  // Replaces the selection with `s` as typed or pasted; false (and a beep)
  // when the limits refuse it.
  bool InsertText(std::u32string s);
  void DeleteSelection();
  // What the edit does with a character once OnKeyPress has let it through.
  void DefaultKeyPress(char32_t key);
  virtual void Change();
  void SetBuffer(std::u32string s, bool notify);
  std::string Shown() const;          // with the password character applied
  std::size_t ByteIndex(int pos) const;
  // Characters [from, to) as shown (password character applied).
  std::string ShownRange(int from, int to) const;
  int PosAtPoint(int x, int y) const;
  virtual void ScrollToCaret();
  virtual bool Multiline() const { return false; }
  // Width the text is laid out in (a memo's bar takes its part).
  virtual int TextAreaWidth() const { return ClientWidth() - 2 * TextMargin(); }
  char32_t ApplyCase(char32_t c) const;

  std::u32string buf_;
  int caret_ = 0;
  int anchor_ = 0;
  // A single left-aligned line scrolls by whole characters: first_ is the
  // first one shown. Measuring and painting lay out only the characters
  // that can show from there, so typing costs the same at any length.
  int first_ = 0;
  int scrollY_ = 0;          // a memo's lines scrolled up, in pixels
  int textVersion_ = 0;      // changes with every change of the text
  bool mouseFocus_ = false;
  bool selecting_ = false;

private:
  bool ScrollsByCharacter() const { return !Multiline() && Alignment == TAlignment::taLeftJustify; }
  // At most this many characters can show at once (none is narrower than
  // half a pixel, zero-width marks aside).
  int WindowChars() const { return 2 * std::max(0, TextAreaWidth()) + 64; }
  int WindowEnd() const { return std::min(TextLength(), first_ + WindowChars()); }
  // Caret x of characters [from, to] from the left edge of `from`.
  std::vector<int> CaretXs(int from, int to) const;
};

class TEdit : public TCustomEdit {
  KORVA_CLASS(TEdit)
public:
  using TCustomEdit::TCustomEdit;
};

class TStringList;

class TCustomMemo : public TCustomEdit {
  KORVA_CLASS(TCustomMemo)
public:
  explicit TCustomMemo(TComponent* owner);
  bool WordWrap = true;
  bool WantReturns = true;
  bool WantTabs = false;

  // Lines of the text; Text joins them with CR LF.
  TStringList Lines() const;
  void SetLines(const TStringList& lines);
  void AddLine(const std::string& line);

  // The stored ScrollBars: a vertical bar always; otherwise one shows
  // whenever the text is taller than the memo.
  bool VertScrollBarAlways = false;

  void KeyDown(Word& key, TShiftState shift) override;
  void KeyPress(char32_t& key) override;
  bool WantsKey(Word key, TShiftState shift) const override;
  void DoEnter() override;
  void MouseDown(TMouseButton b, TShiftState s, int x, int y) override;
  void MouseMove(TShiftState s, int x, int y) override;
  void MouseUp(TMouseButton b, TShiftState s, int x, int y) override;
  bool MouseWheel(int steps, TShiftState shift) override;
  void Paint(TCanvas& canvas) override;
  bool SetProperty(TReader& r, const std::string& name, const DfmValue& v) override;

  int TopOffset() const { return scrollY_; }
  void SetTopOffset(int y);
  const TScrollBarPart& VertBar() const { return bar_; }

protected:
  bool Multiline() const override { return true; }
  void ScrollToCaret() override;
  int TextAreaWidth() const override;

private:
  // Height of the whole text laid out at `width`, kept until either changes.
  int ContentHeight(int width) const;
  bool NeedsBar() const;
  void SyncBar();
  TScrollBarPart bar_;
  mutable int heightOf_ = -1, heightWidth_ = -1, height_ = 0;
};

class TMemo : public TCustomMemo {
  KORVA_CLASS(TMemo)
public:
  using TCustomMemo::TCustomMemo;
};

}  // namespace korva
