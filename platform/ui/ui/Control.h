// TControl and TWinControl: the visual component tree. Behaviour lives here
// and in each control; pixels live in Paint. No backend type appears: the
// form forwards input into these virtual handlers and asks the backend to
// repaint.
#pragma once
#include <functional>
#include <string>
#include <vector>
#include "ui/Component.h"
#include "ui/Graphics.h"
#include "ui/Types.h"

namespace korva {

class TWinControl;
class TCustomForm;
class TPopupMenu;

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TKeyEvent = std::function<void(TObject* Sender, Word& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char32_t& Key)>;
using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;

enum : unsigned { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };

// Reads one property of a font from a window definition ("Name", "Height",
// "Size", "Color", "Style"; the ignored "Charset", "Pitch", "Quality");
// false when `sub` names none.
bool ReadFontProperty(TReader& r, TFont& font, const std::string& sub, const DfmValue& v);

class TControl : public TComponent {
  KORVA_CLASS(TControl)
public:
  explicit TControl(TComponent* owner);
  ~TControl() override;

  TWinControl* Parent() const { return parent_; }
  virtual void SetParent(TWinControl* parent);

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetLeft(int v) { SetBounds(v, top_, width_, height_); }
  void SetTop(int v) { SetBounds(left_, v, width_, height_); }
  void SetWidth(int v) { SetBounds(left_, top_, v, height_); }
  void SetHeight(int v) { SetBounds(left_, top_, width_, v); }
  virtual void SetBounds(int left, int top, int width, int height);
  TRect BoundsRect() const { return Rect(left_, top_, left_ + width_, top_ + height_); }
  virtual TRect ClientRect() const { return Rect(0, 0, width_, height_); }
  int ClientWidth() const { return ClientRect().Width(); }
  int ClientHeight() const { return ClientRect().Height(); }
  // Position of this control's origin in its form's client area.
  TPoint FormOrigin() const;

  TAlign Align() const { return align_; }
  void SetAlign(TAlign a);
  unsigned Anchors = akLeft | akTop;

  bool Visible() const { return visible_; }
  virtual void SetVisible(bool v);
  bool Enabled() const { return enabled_; }
  virtual void SetEnabled(bool v);
  // Visible here and in every parent (and the form shown).
  bool Showing() const;
  // Enabled here and in every parent.
  bool EnabledInChain() const;

  const std::string& Caption() const { return caption_; }
  virtual void SetCaption(const std::string& s);
  const std::string& Text() const { return caption_; }
  void SetText(const std::string& s) { SetCaption(s); }

  TFont& Font() { return font_; }
  const TFont& Font() const { return font_; }
  void SetFont(const TFont& f);
  bool ParentFont = true;
  TColor Color() const { return color_; }
  void SetColor(TColor c);
  bool ParentColor = false;
  // The colour actually painted: the parent's when ParentColor.
  TColor EffectiveColor() const;

  std::string Hint;
  bool ShowHint = false;
  bool ParentShowHint = true;
  bool HintShown() const;
  TCursor Cursor = crDefault;

  TPopupMenu* PopupMenu() const { return popup_; }
  void SetPopupMenu(TPopupMenu* m);

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;
  TMouseMoveEvent OnMouseMove;

  TCustomForm* Form() const;
  void Invalidate();

  // Input, in this control's coordinates (the form routes them here).
  virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseMove(TShiftState shift, int x, int y);
  // The wheel: steps > 0 away from the user (up). True when handled.
  virtual bool MouseWheel(int steps, TShiftState shift) { return false; }
  virtual void MouseEnter() {}
  virtual void MouseLeave() {}
  virtual void Click();
  virtual void DblClick();
  // Alt+letter: true when this control took the mnemonic.
  virtual bool DialogChar(char32_t upperLetter) { return false; }

  virtual void Paint(TCanvas& canvas) {}

  // What a user does to lists: choose an item (by number or text), a row,
  // a column title. False when the control has no such thing.
  virtual bool UserPickItem(const std::string& item) { return false; }
  virtual bool UserPickRow(int row) { return false; }
  virtual bool UserClickTitle(const std::string& column) { return false; }

  bool SetProperty(TReader& r, const std::string& name, const DfmValue& v) override;
  void Loaded() override;

  // Creation order among siblings (painting and hit-testing order).
  int CreationIndex() const { return creationIndex_; }

protected:
  void Notification(TComponent* c, TOperation op) override;
  virtual void FontChanged() { Invalidate(); }
  virtual void BoundsChanged() {}
  void RequestParentRealign();
  bool SetFontProperty(TReader& r, const std::string& sub, const DfmValue& v);
  bool pressed_ = false;     // mouse went down here and is still held

private:
  friend class TWinControl;
  TWinControl* parent_ = nullptr;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  TAlign align_ = TAlign::alNone;
  bool visible_ = true;
  bool enabled_ = true;
  std::string caption_;
  TFont font_;
  TColor color_ = clBtnFace;
  TPopupMenu* popup_ = nullptr;
  int creationIndex_ = 0;
};

class TWinControl : public TControl {
  KORVA_CLASS(TWinControl)
public:
  explicit TWinControl(TComponent* owner);
  ~TWinControl() override;

  int ControlCount() const { return static_cast<int>(controls_.size()); }
  TControl* Controls(int i) const { return controls_.at(static_cast<size_t>(i)); }
  void InsertControl(TControl* c);
  void RemoveControl(TControl* c);
  bool ContainsControl(const TControl* c) const;  // c is this or below it

  int TabOrder() const { return tabOrder_; }
  void SetTabOrder(int v);
  bool TabStop = false;
  // Tab order list of this container: child windowed controls by TabOrder.
  std::vector<TWinControl*> TabList() const;

  bool Focused() const;
  virtual bool CanFocus() const;
  void SetFocus();

  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;
  TKeyEvent OnKeyDown;
  TKeyEvent OnKeyUp;
  TKeyPressEvent OnKeyPress;

  // Focus changes, run by the form. DoExit may raise: the focus then stays.
  virtual void DoEnter();
  virtual void DoExit();
  // Keys: KeyDown fires OnKeyDown then does the control's own work; a key
  // set to 0 is consumed. KeyPress likewise for characters.
  virtual void KeyDown(Word& key, TShiftState shift);
  virtual void KeyUp(Word& key, TShiftState shift);
  virtual void KeyPress(char32_t& key);
  // Keys the control handles itself instead of the form (Tab, Enter, Esc, arrows).
  virtual bool WantsKey(Word key, TShiftState shift) const { return false; }
  // True when a click should move the focus here.
  virtual bool FocusOnClick() const { return TabStop; }

  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void SetBounds(int left, int top, int width, int height) override;
  void Paint(TCanvas& canvas) override;
  // Lays out aligned children inside the client rectangle.
  virtual void AlignControls();
  virtual void AdjustClientRect(TRect& r) const {}
  // Deepest visible child at a point of this control's client area.
  TControl* ControlAt(int x, int y);

  bool SetProperty(TReader& r, const std::string& name, const DfmValue& v) override;
  void AdoptChild(TComponent* child) override;
  void Loaded() override;

protected:
  std::vector<TControl*> controls_;
  int tabOrder_ = -1;
  bool aligning_ = false;
};

// Windowed control that paints itself (FLTK's draw()).
class TCustomControl : public TWinControl {
  KORVA_CLASS(TCustomControl)
public:
  using TWinControl::TWinControl;
};

// A control without a window: never focused, painted by its parent.
class TGraphicControl : public TControl {
  KORVA_CLASS(TGraphicControl)
public:
  using TControl::TControl;
};

// The form that contains a control (nullptr when not placed on one).
TCustomForm* GetParentForm(const TControl* c);

}  // namespace korva
