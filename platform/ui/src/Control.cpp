// TControl / TWinControl: geometry, alignment, fonts and colours that follow
// the parent, focus and tab order, default mouse and key handling.
#include "ui/Control.h"
#include <algorithm>
#include "rtl/SysUtils.h"
#include "ui/Form.h"
#include "ui/Menus.h"
#include "ui/Reader.h"
#include "Util.h"

namespace korva {

// Provides the common behaviour of visual controls: position, visibility, font, colour, input
// events and, for windowed ones, children and focus. A control finds its form by climbing parent_,
// and repainting, focus and removal go through that form. Changes of bounds, alignment or
// visibility ask the parent to lay out its aligned children again, which is put off while the
// parent is loading and done once in Loaded. Fonts are copied down to children that follow their
// parent, whereas colours are looked up through the parents when needed. Property names that a
// class does not know pass up to its base class.
KORVA_REGISTER_CLASS(TControl, TComponent, [](auto&) {})
KORVA_REGISTER_CLASS(TWinControl, TControl, [](auto&) {})
KORVA_REGISTER_CLASS(TCustomControl, TWinControl, [](auto&) {})
KORVA_REGISTER_CLASS(TGraphicControl, TControl, [](auto&) {})

namespace {
int nextCreationIndex = 0;

// These names are accepted and their values dropped, so that forms containing them still load.
bool IgnoredDesignProperty(const std::string& n) {
  static const char* names[] = {
      "ExplicitLeft", "ExplicitTop", "ExplicitWidth", "ExplicitHeight", "Ctl3D", "ParentCtl3D",
      "DragCursor", "DragKind", "DragMode", "ParentBiDiMode", "BiDiMode", "HelpContext",
      "HelpType", "HelpKeyword", "DesignSize", "DoubleBuffered", "ParentDoubleBuffered",
      "UseDockManager", "DockSite", "ImeMode", "ImeName", "StyleElements", "ParentCustomHint"};
  for (auto* s : names)
    if (SameText(s, n)) return true;
  return StartsWithNoCase(n, "Constraints.") || StartsWithNoCase(n, "Margins.") ||
         StartsWithNoCase(n, "Touch.");
}
}  // namespace

// Climbs to the topmost parent and returns it if it is a form, otherwise null. Once a form's own
// destructor has finished and its base destructors run, the cast fails, so children freed at that
// stage find no form.
TCustomForm* GetParentForm(const TControl* c) {
  while (c && c->Parent()) c = c->Parent();
  return const_cast<TCustomForm*>(dynamic_cast<const TCustomForm*>(c));
}

TControl::TControl(TComponent* owner) : TComponent(owner), creationIndex_(++nextCreationIndex) {}

TControl::~TControl() {
  // The form must be told while parent_ is still set, because it is found through the parents.
  if (TCustomForm* f = GetParentForm(this)) f->ControlRemoved(this);
  if (parent_) parent_->RemoveControl(this);
}

void TControl::SetParent(TWinControl* parent) {
  if (parent == parent_) return;
  if (parent_) {
    // The form comes first here as well: after RemoveControl the way to it is gone.
    if (TCustomForm* f = GetParentForm(this)) f->ControlRemoved(this);
    parent_->RemoveControl(this);
  }
  if (parent) {
    parent->InsertControl(this);
    // The font is a copy, so a control that follows its parent has to fetch it on every change of
    // parent.
    if (ParentFont) { font_ = parent->Font(); FontChanged(); }
  }
  Invalidate();
}

void TControl::SetBounds(int l, int t, int w, int h) {
  if (w < 0) w = 0;
  if (h < 0) h = 0;
  // Unchanged bounds end here, so repeated layout passes cause no repaint or further layout.
  if (l == left_ && t == top_ && w == width_ && h == height_) return;
  Invalidate();
  left_ = l; top_ = t; width_ = w; height_ = h;
  BoundsChanged();
  if (align_ != TAlign::alNone) RequestParentRealign();
  Invalidate();
}

// Adds up the offsets below the topmost parent, whose own position is left out: a button at (10,
// 20) in a panel at (100, 50) on a form gives (110, 70).
TPoint TControl::FormOrigin() const {
  TPoint p{0, 0};
  for (const TControl* c = this; c && c->parent_; c = c->parent_) { p.X += c->left_; p.Y += c->top_; }
  return p;
}

void TControl::SetAlign(TAlign a) {
  if (a == align_) return;
  align_ = a;
  RequestParentRealign();
}

void TControl::RequestParentRealign() {
  // While the parent loads, siblings may still be absent; its Loaded does the layout once.
  if (parent_ && !parent_->IsLoading()) parent_->AlignControls();
}

void TControl::SetVisible(bool v) {
  if (v == visible_) return;
  if (!v) {
    // The form hears of it while the control still counts as visible. A form that hides itself is
    // skipped.
    if (TCustomForm* f = GetParentForm(this); f && f != static_cast<TControl*>(this)) f->ControlHidden(this);
  }
  visible_ = v;
  // Hidden controls take no part in the layout, so the siblings may gain or lose room.
  RequestParentRealign();
  if (parent_) parent_->Invalidate();
}

void TControl::SetEnabled(bool v) {
  if (v == enabled_) return;
  if (!v) {
    // Disabling is reported to the form in the same way as hiding.
    if (TCustomForm* f = GetParentForm(this); f && f != static_cast<TControl*>(this)) f->ControlHidden(this);
  }
  enabled_ = v;
  Invalidate();
}

bool TControl::Showing() const {
  for (const TControl* c = this; c; c = c->parent_)
    if (!c->visible_) return false;
  return true;
}

// A control counts as enabled only if all its parents are too, so a disabled panel greys what it
// holds.
bool TControl::EnabledInChain() const {
  for (const TControl* c = this; c; c = c->parent_)
    if (!c->enabled_) return false;
  return true;
}

void TControl::SetCaption(const std::string& s) {
  if (s == caption_) return;
  caption_ = s;
  Invalidate();
}

void TControl::SetFont(const TFont& f) {
  font_ = f;
  ParentFont = false;
  FontChanged();
  if (auto* w = dynamic_cast<TWinControl*>(this))
    for (int i = 0; i < w->ControlCount(); ++i) {
      TControl* c = w->Controls(i);
      // The call clears ParentFont in the child, so it is set again to keep the child following. A
      // child with its own font is skipped along with everything below it.
      if (c->ParentFont) { c->SetFont(f); c->ParentFont = true; }
    }
}

void TControl::SetColor(TColor c) {
  color_ = c;
  ParentColor = false;
  Invalidate();
}

TColor TControl::EffectiveColor() const {
  if (ParentColor && parent_) return parent_->EffectiveColor();
  return color_;
}

// Climbs while ParentShowHint is set and takes ShowHint from the first control that decides for
// itself, or from the topmost one.
bool TControl::HintShown() const {
  for (const TControl* c = this; c; c = c->parent_) {
    if (!c->ParentShowHint || !c->parent_) return c->ShowHint;
  }
  return false;
}

void TControl::SetPopupMenu(TPopupMenu* m) {
  popup_ = m;
  // The notification lets popup_ be cleared when the menu is freed first.
  if (m) FreeNotification(m);
}

void TControl::Notification(TComponent* c, TOperation op) {
  TComponent::Notification(c, op);
  if (op == TOperation::opRemove && c == popup_) popup_ = nullptr;
}

TCustomForm* TControl::Form() const { return GetParentForm(this); }

void TControl::Invalidate() {
  if (TCustomForm* f = GetParentForm(this)) f->InvalidateForm();
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == TMouseButton::mbLeft) {
    // The second press of a double click leaves pressed_ unset, so its release does not add
    // another Click.
    if (shift & ssDouble) { DblClick(); }
    else pressed_ = true;
  }
  if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  // A click needs a left press that began here and a release inside. pressed_ is cleared before
  // any handler runs, so a repaint from one shows the control released.
  bool wasPressed = pressed_;
  pressed_ = false;
  if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
  if (button == TMouseButton::mbLeft && wasPressed && ClientRect().Contains(x, y)) Click();
}

void TControl::MouseMove(TShiftState shift, int x, int y) {
  if (OnMouseMove) OnMouseMove(this, shift, x, y);
}

void TControl::Click() {
  if (OnClick) OnClick(this);
}

void TControl::DblClick() {
  if (OnDblClick) OnDblClick(this);
}

// Reads one part of a font, named without the "Font." prefix, and returns false for an unknown
// part. Charset, Pitch and Quality are accepted but have no effect.
bool ReadFontProperty(TReader& r, TFont& font, const std::string& sub, const DfmValue& v) {
  if (SameText(sub, "Name")) font.Name = r.Str(v);
  else if (SameText(sub, "Height")) font.Height = r.Int32(v);
  else if (SameText(sub, "Size")) font.SetSize(r.Int32(v));
  else if (SameText(sub, "Color")) font.Color = r.Color(v);
  else if (SameText(sub, "Charset") || SameText(sub, "Pitch") || SameText(sub, "Quality")) {}
  else if (SameText(sub, "Style")) {
    // The set lists every style that is on, so it replaces the old styles instead of adding to
    // them.
    font.Style = 0;
    for (auto& s : r.Set(v)) {
      if (SameText(s, "fsBold")) font.Style |= fsBold;
      else if (SameText(s, "fsItalic")) font.Style |= fsItalic;
      else if (SameText(s, "fsUnderline")) font.Style |= fsUnderline;
      else if (SameText(s, "fsStrikeOut")) font.Style |= fsStrikeOut;
      else r.Fail(v, "unknown font style " + s);
    }
  } else return false;
  return true;
}

bool TControl::SetFontProperty(TReader& r, const std::string& sub, const DfmValue& v) {
  if (!ReadFontProperty(r, font_, sub, v)) return false;
  // font_ already holds the change; this call clears ParentFont and passes the font on to the
  // children.
  SetFont(font_);
  return true;
}

bool TControl::SetProperty(TReader& r, const std::string& n, const DfmValue& v) {
  // The order of the stored properties matters where one resets another: Color clears ParentColor
  // and ShowHint clears ParentShowHint, so a later entry for the Parent property wins.
  if (SameText(n, "Left")) SetLeft(r.Int32(v));
  else if (SameText(n, "Top")) SetTop(r.Int32(v));
  else if (SameText(n, "Width")) SetWidth(r.Int32(v));
  else if (SameText(n, "Height")) SetHeight(r.Int32(v));
  else if (SameText(n, "Align"))
    SetAlign(r.Enum<TAlign>(v, {{"alNone", TAlign::alNone}, {"alTop", TAlign::alTop},
                                 {"alBottom", TAlign::alBottom}, {"alLeft", TAlign::alLeft},
                                 {"alRight", TAlign::alRight}, {"alClient", TAlign::alClient}}));
  else if (SameText(n, "Anchors")) {
    Anchors = 0;
    for (auto& s : r.Set(v)) {
      if (SameText(s, "akLeft")) Anchors |= akLeft;
      else if (SameText(s, "akTop")) Anchors |= akTop;
      else if (SameText(s, "akRight")) Anchors |= akRight;
      else if (SameText(s, "akBottom")) Anchors |= akBottom;
      else r.Fail(v, "unknown anchor " + s);
    }
  }
  else if (SameText(n, "Visible")) SetVisible(r.Bool(v));
  else if (SameText(n, "Enabled")) SetEnabled(r.Bool(v));
  else if (SameText(n, "Caption") || SameText(n, "Text")) SetCaption(r.Str(v));
  else if (StartsWithNoCase(n, "Font.")) return SetFontProperty(r, n.substr(5), v);
  else if (SameText(n, "ParentFont")) {
    ParentFont = r.Bool(v);
    // Without a parent yet, the font is copied later by SetParent.
    if (ParentFont && parent_) { font_ = parent_->Font(); FontChanged(); }
  }
  else if (SameText(n, "Color")) SetColor(r.Color(v));
  else if (SameText(n, "ParentColor")) ParentColor = r.Bool(v);
  else if (SameText(n, "Hint")) Hint = r.Str(v);
  else if (SameText(n, "ShowHint")) { ShowHint = r.Bool(v); ParentShowHint = false; }
  else if (SameText(n, "ParentShowHint")) ParentShowHint = r.Bool(v);
  else if (SameText(n, "Cursor"))
    Cursor = r.Enum<TCursor>(v, {{"crDefault", crDefault}, {"crArrow", crArrow}, {"crIBeam", crIBeam},
                                 {"crHourGlass", crHourGlass}, {"crSQLWait", crSQLWait},
                                 {"crHandPoint", crHandPoint}});
  else if (SameText(n, "PopupMenu"))
    r.Reference(v, [this](TComponent* c) {
      auto* m = dynamic_cast<TPopupMenu*>(c);
      if (c && !m) throw EReadError(c->Name() + " is not a popup menu");
      SetPopupMenu(m);
    });
  else if (SameText(n, "OnClick")) OnClick = r.Event<TNotifyEvent>(v);
  else if (SameText(n, "OnDblClick")) OnDblClick = r.Event<TNotifyEvent>(v);
  else if (SameText(n, "OnMouseDown")) OnMouseDown = r.Event<TMouseEvent>(v);
  else if (SameText(n, "OnMouseUp")) OnMouseUp = r.Event<TMouseEvent>(v);
  else if (SameText(n, "OnMouseMove")) OnMouseMove = r.Event<TMouseMoveEvent>(v);
  else if (IgnoredDesignProperty(n)) {}
  else return TComponent::SetProperty(r, n, v);
  return true;
}

void TControl::Loaded() { TComponent::Loaded(); }

// ---- TWinControl ----

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

TWinControl::~TWinControl() {
  // Child controls go with their container.
  while (!controls_.empty()) {
    TControl* c = controls_.back();
    // An owner being destroyed frees this child itself, so it is only detached here; deleting it
    // as well would interfere with the owner's own teardown.
    if (c->Owner() && c->Owner()->Destroying()) { c->parent_ = nullptr; controls_.pop_back(); continue; }
    // The child's destructor calls RemoveControl, which shortens the list and lets the loop end.
    delete c;
  }
}

void TWinControl::InsertControl(TControl* c) {
  controls_.push_back(c);
  c->parent_ = this;
  // A control without a tab order goes last: with siblings at 0, 1 and 4 it gets 5, and the first
  // child gets 0. An order that is already set is kept.
  if (auto* w = dynamic_cast<TWinControl*>(c); w && w->tabOrder_ < 0) {
    int maxOrder = -1;
    for (TControl* o : controls_)
      if (auto* ow = dynamic_cast<TWinControl*>(o); ow && ow != w) maxOrder = std::max(maxOrder, ow->tabOrder_);
    w->tabOrder_ = maxOrder + 1;
  }
  if (!IsLoading() && c->Align() != TAlign::alNone) AlignControls();
}

void TWinControl::RemoveControl(TControl* c) {
  auto it = std::find(controls_.begin(), controls_.end(), c);
  if (it == controls_.end()) return;
  controls_.erase(it);
  c->parent_ = nullptr;
  if (!Destroying() && !IsLoading() && c->Align() != TAlign::alNone) AlignControls();
}

// A control contains itself by this test, and null is contained nowhere.
bool TWinControl::ContainsControl(const TControl* c) const {
  for (; c; c = c->Parent())
    if (c == this) return true;
  return false;
}

void TWinControl::SetTabOrder(int v) { tabOrder_ = v; }

std::vector<TWinControl*> TWinControl::TabList() const {
  std::vector<TWinControl*> list;
  for (TControl* c : controls_)
    if (auto* w = dynamic_cast<TWinControl*>(c)) list.push_back(w);
  // Equal tab orders are allowed; the stable sort then keeps the order of insertion. Hidden
  // controls and those without TabStop are in the list too, so the caller has to filter.
  std::stable_sort(list.begin(), list.end(), [](TWinControl* a, TWinControl* b) { return a->tabOrder_ < b->tabOrder_; });
  return list;
}

bool TWinControl::Focused() const {
  TCustomForm* f = GetParentForm(this);
  return f && f->ActiveControl() == this;
}

// Needs a form, and every control from here up to it must be visible and enabled.
bool TWinControl::CanFocus() const {
  TCustomForm* f = GetParentForm(this);
  if (!f) return false;
  for (const TControl* c = this; c; c = c->Parent())
    if (!c->Visible() || !c->Enabled()) return false;
  return true;
}

void TWinControl::SetFocus() {
  TCustomForm* f = GetParentForm(this);
  if (!f) throw EInvalidOperation("Cannot focus a control that is not on a form");
  // Focusing the form itself means that no control on it is active.
  if (f == static_cast<TControl*>(this)) { f->FocusControl(nullptr); return; }
  if (!CanFocus()) throw EInvalidOperation("Cannot focus a disabled or invisible window");
  f->FocusControl(this);
}

void TWinControl::DoEnter() {
  Invalidate();
  if (OnEnter) OnEnter(this);
}

void TWinControl::DoExit() {
  Invalidate();
  if (OnExit) OnExit(this);
}

void TWinControl::KeyDown(Word& key, TShiftState shift) {
  if (OnKeyDown) OnKeyDown(this, key, shift);
}
void TWinControl::KeyUp(Word& key, TShiftState shift) {
  if (OnKeyUp) OnKeyUp(this, key, shift);
}
void TWinControl::KeyPress(char32_t& key) {
  if (OnKeyPress) OnKeyPress(this, key);
}

void TWinControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  // The focus moves before the press is handled, so OnMouseDown runs after the attempt to focus.
  // CanFocus is asked first because SetFocus throws when it is false.
  if (button == TMouseButton::mbLeft && FocusOnClick() && !Focused() && CanFocus()) SetFocus();
  TControl::MouseDown(button, shift, x, y);
}

void TWinControl::SetBounds(int l, int t, int w, int h) {
  // Must be taken before the inherited call overwrites the old size. Negative sizes count as 0, as
  // they do there.
  int dw = std::max(0, w) - Width(), dh = std::max(0, h) - Height();
  TControl::SetBounds(l, t, w, h);
  // During loading the children keep their stored positions; shifting them by the size change
  // would spoil these.
  if ((dw || dh) && !IsLoading()) {
    // Children that are not aligned keep the distances their anchors name.
    for (TControl* c : controls_) {
      if (c->Align() != TAlign::alNone) continue;
      int cl = c->Left(), ct = c->Top(), cw = c->Width(), ch = c->Height();
      // If the parent grows by 50, a child at left 120 with width 60 moves to 170 when only
      // akRight is set, and widens to 110 when akLeft is set too. Without akRight it stays put.
      // The vertical case below works the same way.
      if (c->Anchors & akRight) {
        if (c->Anchors & akLeft) cw += dw;
        else cl += dw;
      }
      if (c->Anchors & akBottom) {
        if (c->Anchors & akTop) ch += dh;
        else ct += dh;
      }
      c->SetBounds(cl, ct, cw, ch);
    }
    AlignControls();
  }
}

void TWinControl::Paint(TCanvas& canvas) {
  canvas.FillRect(ClientRect(), EffectiveColor());
}

void TWinControl::AlignControls() {
  // Placing a child calls back into this method through RequestParentRealign; the flag stops that
  // recursion.
  if (aligning_) return;
  aligning_ = true;
  TRect r = ClientRect();
  AdjustClientRect(r);
  auto pick = [&](TAlign a) {
    std::vector<TControl*> v;
    for (TControl* c : controls_)
      if (c->Visible() && c->Align() == a) v.push_back(c);
    return v;
  };
  // Each group cuts its strip off r, so the order top, bottom, left, right, client decides who
  // gets the corners. In a client area of 200 by 100, a top of 20, a bottom of 10 and a left of 50
  // leave (50, 20, 200, 90) for alClient.
  auto tops = pick(TAlign::alTop);
  // Sorting by current position keeps the arrangement from one pass to the next; equal positions
  // stay in order of insertion.
  std::stable_sort(tops.begin(), tops.end(), [](TControl* a, TControl* b) { return a->Top() < b->Top(); });
  for (TControl* c : tops) { c->SetBounds(r.Left, r.Top, r.Width(), c->Height()); r.Top += c->Height(); }
  auto bottoms = pick(TAlign::alBottom);
  std::stable_sort(bottoms.begin(), bottoms.end(), [](TControl* a, TControl* b) { return a->Top() + a->Height() > b->Top() + b->Height(); });
  for (TControl* c : bottoms) { c->SetBounds(r.Left, r.Bottom - c->Height(), r.Width(), c->Height()); r.Bottom -= c->Height(); }
  auto lefts = pick(TAlign::alLeft);
  std::stable_sort(lefts.begin(), lefts.end(), [](TControl* a, TControl* b) { return a->Left() < b->Left(); });
  for (TControl* c : lefts) { c->SetBounds(r.Left, r.Top, c->Width(), std::max(0, r.Height())); r.Left += c->Width(); }
  auto rights = pick(TAlign::alRight);
  std::stable_sort(rights.begin(), rights.end(), [](TControl* a, TControl* b) { return a->Left() + a->Width() > b->Left() + b->Width(); });
  for (TControl* c : rights) { c->SetBounds(r.Right - c->Width(), r.Top, c->Width(), std::max(0, r.Height())); r.Right -= c->Width(); }
  // Every alClient child gets the whole remaining area, so several of them overlap.
  for (TControl* c : pick(TAlign::alClient)) c->SetBounds(r.Left, r.Top, std::max(0, r.Width()), std::max(0, r.Height()));
  aligning_ = false;
  Invalidate();
}

// Takes coordinates relative to this control and returns the deepest visible child there, or null
// if only the control itself is hit. Disabled children are found as well.
TControl* TWinControl::ControlAt(int x, int y) {
  // Windowed children lie above graphic ones; later ones above earlier ones.
  for (int pass = 0; pass < 2; ++pass) {
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
      TControl* c = *it;
      bool windowed = dynamic_cast<TWinControl*>(c) != nullptr;
      if ((pass == 0) != windowed || !c->Visible() || !c->BoundsRect().Contains(x, y)) continue;
      if (auto* w = dynamic_cast<TWinControl*>(c)) {
        // The point is made relative to the child: (110, 70) becomes (10, 20) inside a panel at
        // (100, 50).
        TControl* inner = w->ControlAt(x - c->Left(), y - c->Top());
        return inner ? inner : c;
      }
      return c;
    }
  }
  return nullptr;
}

bool TWinControl::SetProperty(TReader& r, const std::string& n, const DfmValue& v) {
  if (SameText(n, "TabOrder")) SetTabOrder(r.Int32(v));
  else if (SameText(n, "TabStop")) TabStop = r.Bool(v);
  else if (SameText(n, "OnEnter")) OnEnter = r.Event<TNotifyEvent>(v);
  else if (SameText(n, "OnExit")) OnExit = r.Event<TNotifyEvent>(v);
  else if (SameText(n, "OnKeyDown")) OnKeyDown = r.Event<TKeyEvent>(v);
  else if (SameText(n, "OnKeyUp")) OnKeyUp = r.Event<TKeyEvent>(v);
  else if (SameText(n, "OnKeyPress")) OnKeyPress = r.Event<TKeyPressEvent>(v);
  else return TControl::SetProperty(r, n, v);
  return true;
}

void TWinControl::AdoptChild(TComponent* child) {
  // Components that are not controls have no place among the children and are passed over.
  if (auto* c = dynamic_cast<TControl*>(child)) c->SetParent(this);
}

void TWinControl::Loaded() {
  TControl::Loaded();
  // Makes up for the layout requests that were skipped while loading.
  AlignControls();
}

}  // namespace korva
