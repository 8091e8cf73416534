// Forms: focus, key routing, modal runs, closing, painting to PNG.
#include "ui/Form.h"
#include <cairo.h>
#include <algorithm>
#include "rtl/ScopeGuard.h"
#include "rtl/SysUtils.h"
#include "ui/Application.h"
#include "ui/Backend.h"
#include "ui/Button.h"
#include "ui/Menus.h"
#include "ui/Reader.h"

namespace korva {

// Holds a window's state between the backend that displays it and the controls inside it. The
// Dispatch methods take keys and mouse events, choose a target from active_, overlay_, capture_ or
// hover_, and run handlers inside GuardedCall. These members are plain pointers into the control
// tree, so ControlRemoved has to clear them when a control leaves or is hidden. Between Show and
// Hide, shown_ lets changes through to the backend. ShowModal puts a message loop between the two
// and leaves it once a result is set and the close events agree, or when the input ends.
KORVA_REGISTER_CLASS(TCustomForm, TWinControl, [](auto&) {})
KORVA_REGISTER_CLASS(TForm, TCustomForm, [](auto& c) { c.Creatable(); })

TCustomForm::TCustomForm(TComponent* owner) : TWinControl(owner) {
  SetVisible(false);
  SetBounds(0, 0, 320, 240);
  ParentFont = false;
  Application().FormCreated(this);
}

// The flag is set before any handler runs, so a second call returns at once and OnDestroy cannot
// run twice; the destructor tests the same flag. A visible window is hidden first, which puts
// OnHide before OnDestroy.
void TCustomForm::BeforeDestruction() {
  if (destroyEventDone_) return;
  destroyEventDone_ = true;
  if (shown_) Hide();
  if (OnDestroy) GuardedCall(this, [&] { OnDestroy(this); });
}

// Tells the backend directly instead of calling Hide, so OnHide does not run on this path.
TCustomForm::~TCustomForm() {
  SetDestroying();
  if (shown_) {
    shown_ = false;
    Backend().HideForm(this);
  }
  // A bare delete skipped BeforeDestruction: handlers of the window's own
  // class no longer run (their binding checks the class), others still do.
  if (!destroyEventDone_ && OnDestroy) GuardedCall(this, [&] { OnDestroy(this); });
  // No child counts as focused while the children are being destroyed. Backend and Application are
  // told last, so both still know the form during that time.
  active_ = nullptr;
  DestroyComponents();
  Backend().FormDestroyed(this);
  Application().FormDestroyed(this);
}

// Builds a TForm without going through InitForm, so this call by itself runs no OnCreate.
TCustomForm* TCustomForm::CreateNew(TComponent* owner) { return new TForm(owner); }

void TCustomForm::SetCaption(const std::string& s) {
  TWinControl::SetCaption(s);
  if (shown_) Backend().FormChanged(this);
}

// The backend hears of new bounds only while the window is shown. Show centres the window before
// it sets shown_, so ShowForm already finds the final position.
void TCustomForm::BoundsChanged() {
  TWinControl::BoundsChanged();
  if (shown_) Backend().FormChanged(this);
}

// OnCreate is tested after InitInheritedComponent returns, so a handler that is assigned during
// that call still runs.
void TCustomForm::InitForm() {
  InitInheritedComponent(this);
  if (OnCreate) GuardedCall(this, [&] { OnCreate(this); });
}

void TCustomForm::Loaded() {
  TWinControl::Loaded();
}

// ---- focus ----

void TCustomForm::SetActiveControl(TWinControl* c) {
  // On a hidden window the choice is only remembered: no check, no enter or exit events. Activate
  // tries designedActive_ later. A null also drops the current focus.
  if (!shown_) {
    designedActive_ = c;
    if (!c) active_ = nullptr;
    return;
  }
  // Null passes and takes the focus away from the children. The check comes before FocusControl,
  // so a refused control causes no exit events and the focus stays put.
  if (c && !c->CanFocus()) throw EInvalidOperation("Cannot focus a disabled or invisible window");
  FocusControl(c);
}

// Walks from the old control up to the form, innermost first, and stops at the first parent that
// also holds the new control. Going from an edit in panel A to one in panel B exits the edit, then
// A, but not a panel around both.
void TCustomForm::RunExits(TWinControl* from, TWinControl* to) {
  for (TWinControl* x = from; x && x != this; x = x->Parent()) {
    if (to && x->ContainsControl(to)) break;
    x->DoExit();
  }
}

// The counterpart of RunExits: the parents that the new control does not share with the old one
// are entered, and then the control itself.
void TCustomForm::RunEnters(TWinControl* from, TWinControl* to) {
  std::vector<TWinControl*> chain;
  for (TWinControl* x = to; x && x != this; x = x->Parent()) {
    if (from && x->ContainsControl(from)) break;
    chain.push_back(x);
  }
  // The chain was collected from the inside out, so it is run backwards to enter the outer
  // containers first.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->DoEnter();
}

void TCustomForm::FocusControl(TWinControl* c) {
  // Focus on the form itself is stored as null; the Dispatch methods fall back to the form when
  // active_ is null.
  if (c == this) c = nullptr;
  if (c == active_) return;
  TWinControl* old = active_;
  // The exit handlers run first; if one raises, the focus stays where it was.
  keepFocus_ = nullptr;
  // Exit handlers may ask to keep the focus or move it themselves. Both cases are tested below
  // before active_ is touched.
  RunExits(old, c);
  if (keepFocus_) {  // an exit check kept the focus
    keepFocus_ = nullptr;
    InvalidateForm();
    return;
  }
  if (active_ != old) return;  // a handler moved the focus itself
  // The switch lies between exits and enters, so an enter handler already sees the new control in
  // active_. A null leaves designedActive_ alone, which lets a later Activate return to the
  // control that had the focus last.
  active_ = c;
  if (c) designedActive_ = c;
  InvalidateForm();
  RunEnters(old, c);
}

// Flattens the nested tab lists into one ring, each container directly before its children, and
// steps round it from `from`. Gives null when no other control qualifies.
TWinControl* TCustomForm::FindNextControl(TWinControl* from, bool forward, bool checkTabStop) const {
  std::vector<TWinControl*> list;
  std::function<void(const TWinControl*)> collect = [&](const TWinControl* w) {
    for (TWinControl* c : w->TabList()) {
      list.push_back(c);
      collect(c);
    }
  };
  collect(this);
  if (list.empty()) return nullptr;
  int n = static_cast<int>(list.size());
  int start = -1;
  for (int i = 0; i < n; ++i)
    if (list[static_cast<size_t>(i)] == from) start = i;
  // Without a known start, the first step must land on an end of the list. With n = 5, forward
  // starts at 4 and reaches 0; backward starts at 0 and reaches 4.
  if (start < 0) start = forward ? n - 1 : 0;
  for (int step = 1; step <= n; ++step) {
    // In C++ the remainder of a negative number is negative, hence the added n: start 0 going back
    // gives -1, then 4 with n = 5.
    int i = ((forward ? start + step : start - step) % n + n) % n;
    TWinControl* c = list[static_cast<size_t>(i)];
    // Back at the starting control: the whole ring has been tried.
    if (c == from) break;
    if (c->CanFocus() && (c->TabStop || !checkTabStop)) return c;
  }
  return nullptr;
}

void TCustomForm::SelectNext(TWinControl* from, bool forward, bool checkTabStop) {
  if (TWinControl* c = FindNextControl(from, forward, checkTabStop)) c->SetFocus();
}

void TCustomForm::SelectFirst() {
  if (TWinControl* c = FindNextControl(nullptr, true, true)) c->SetFocus();
}

// Handles WM_NEXTDLGCTL alone. With lParam set, wParam is itself the pointer of the control to
// focus and must still be valid; with lParam 0 it is a direction, 0 for forward and anything else
// for back.
long TCustomForm::Perform(unsigned msg, long wParam, long lParam) {
  if (msg == WM_NEXTDLGCTL) {
    if (lParam) {
      if (auto* c = reinterpret_cast<TWinControl*>(wParam)) c->SetFocus();
    } else {
      SelectNext(active_, wParam == 0, true);
    }
  }
  return 0;
}

// Clears each remembered pointer that is `c` or lies inside it. The test climbs the Parent links,
// so it has to run while these are still in place. An overlay lost this way does not get its close
// callback.
void TCustomForm::ControlRemoved(TControl* c) {
  auto inside = [c](TControl* x) {
    for (; x; x = x->Parent())
      if (x == c) return true;
    return false;
  };
  if (inside(active_)) active_ = nullptr;
  if (inside(designedActive_)) designedActive_ = nullptr;
  if (inside(keepFocus_)) keepFocus_ = nullptr;
  if (inside(hover_)) hover_ = nullptr;
  if (inside(capture_)) capture_ = nullptr;
  if (inside(overlay_)) { overlay_ = nullptr; overlayClosed_ = nullptr; }
}

void TCustomForm::ShowOverlay(TControl* overlay, std::function<void()> onClose) {
  // The earlier overlay goes first, and its callback runs before the new one is stored;
  // CloseOverlay would otherwise clear the new members.
  CloseOverlay();
  overlay_ = overlay;
  overlayClosed_ = std::move(onClose);
  if (overlay->Parent() != this) overlay->SetParent(this);
  overlay->SetVisible(true);
  InvalidateForm();
  if (shown_) Backend().OverlayChanged(this);
}

// Gives the top for a drop-down of height h next to r. With r from 180 to 200, h = 100 and room
// from 0 to 240, the bottom would be 300, so it opens upwards at 80. If neither side has room it
// stays below.
int TCustomForm::OverlayTop(const TRect& r, int h) {
  const TRect room = Backend().OverlayRoom(this);
  if (r.Bottom + h > room.Bottom && r.Top - h >= room.Top) return r.Top - h;  // no room below: upwards
  return r.Bottom;
}

void TCustomForm::CloseOverlay() {
  if (!overlay_) return;
  TControl* o = overlay_;
  // The members are emptied before anything is called. If hiding the control leads to
  // ControlRemoved, the callback is already safe in `done`, and `done` may itself open another
  // overlay without having it wiped here.
  auto done = std::move(overlayClosed_);
  overlay_ = nullptr;
  overlayClosed_ = nullptr;
  o->SetVisible(false);
  InvalidateForm();
  if (shown_) Backend().OverlayChanged(this);
  if (done) done();
}

// A hidden control cannot keep focus, hover or mouse capture, so it is dropped like a removed one,
// without exit events.
void TCustomForm::ControlHidden(TControl* c) { ControlRemoved(c); }

void TCustomForm::Activate() {
  Application().FormActivated(this);
  if (active_ && active_->CanFocus()) return;
  // Dropped first, so that FocusControl starts from nothing and runs no exit events for a control
  // that can no longer hold the focus.
  active_ = nullptr;
  // The remembered control comes first; if it is missing or cannot take the focus, the first tab
  // stop in the window does.
  TWinControl* target = designedActive_ && designedActive_->CanFocus() ? designedActive_ : FindNextControl(nullptr, true, true);
  if (target) FocusControl(target);
  if (OnActivate) OnActivate(this);
}

// ---- showing and closing ----

void TCustomForm::Show() {
  // A window that is already shown is only activated again; position, ShowForm and OnShow belong
  // to the change from hidden to shown.
  if (!shown_) {
    if (Position == TPosition::poScreenCenter || Position == TPosition::poMainFormCenter ||
        Position == TPosition::poOwnerFormCenter)
    {
      // All three centre positions use the work area. In one of 1000 by 700 at the origin, a 320
      // by 240 window lands at 340, 230. The lower limit of 0 keeps the top left corner of an
      // oversized window inside the area.
      const TRect screen = Backend().WorkArea();
      TControl::SetBounds(screen.Left + std::max(0, (screen.Width() - Width()) / 2),
                          screen.Top + std::max(0, (screen.Height() - Height()) / 2), Width(), Height());
    }
    // Set before ShowForm and OnShow, so changes made by the handler already reach the backend.
    // Clearing released_ lets the window be released again after this showing.
    shown_ = true;
    released_ = false;
    SetVisible(true);
    Backend().ShowForm(this);
    GuardedCall(this, [&] { DoShow(); });
  }
  GuardedCall(this, [&] { Activate(); });
  InvalidateForm();
}

void TCustomForm::Hide() {
  if (!shown_) return;
  // Cleared before the backend call and OnHide, so a Hide from inside a handler returns at once.
  shown_ = false;
  SetVisible(false);
  Backend().HideForm(this);
  GuardedCall(this, [&] { DoHide(); });
}

void TCustomForm::DoShow() { if (OnShow) OnShow(this); }
void TCustomForm::DoHide() { if (OnHide) OnHide(this); }
void TCustomForm::DoClose(TCloseAction& action) { if (OnClose) OnClose(this, action); }

bool TCustomForm::CloseQuery() {
  bool can = true;
  if (OnCloseQuery) OnCloseQuery(this, can);
  return can;
}

// Runs its own message loop until the window has a result that the close events accept. The window
// must be neither shown nor modal beforehand.
TModalResult TCustomForm::ShowModal() {
  if (modal_ || shown_) throw EInvalidOperation("Cannot make a visible window modal");
  modal_ = true;
  Application().EnterModal();
  Backend().SetModal(this, true);
  {
    // Runs on the normal way out as well as on an exception, so the application does not stay in
    // its modal state. It is set up before Show so that a failure there is covered too.
    ScopeGuard leave([this] {
      Hide();
      Backend().SetModal(this, false);
      modal_ = false;
      Application().LeaveModal();
    });
    Show();
    // Reset after Show: a result that was set while showing does not end the loop.
    modalResult_ = mrNone;
    for (;;) {
      if (modalResult_ != mrNone) {
        // The close query and close events may keep the window open.
        try {
          // caNone stands for a refusal. If CloseQuery says no, DoClose is skipped, the result is
          // cleared below and the loop carries on.
          TCloseAction action = TCloseAction::caNone;
          if (CloseQuery()) {
            action = TCloseAction::caHide;
            DoClose(action);
          }
          if (action == TCloseAction::caNone) modalResult_ = mrNone;
          else if (action == TCloseAction::caFree) Release();
        } catch (...) {
          // A close handler that raises counts as a refusal as well: the error is handed on and
          // the window stays open.
          modalResult_ = mrNone;
          Application().HandleException(this);
        }
        if (modalResult_ != mrNone) break;
      }
      // Once the application is ending, the result is Cancel and the close events are not asked.
      if (Application().Terminated()) { modalResult_ = mrCancel; break; }
      // HandleMessage returning false means that no more input will come, so waiting would not
      // end. If a result was set by then, the loop turns once more and asks the close events
      // first.
      if (!Application().HandleMessage() && modalResult_ == mrNone) {
        Application().Report("modal window " + (Name().empty() ? Caption() : Name()) +
                             " was still open when the input ended; closed with Cancel");
        modalResult_ = mrCancel;
        break;
      }
    }
  }
  return modalResult_;
}

void TCustomForm::Close() {
  // A modal window only gets a result here. The loop in ShowModal then runs the close query and
  // close event, so they are not asked twice.
  if (modal_) { modalResult_ = mrCancel; return; }
  if (!CloseQuery()) return;
  TCloseAction action = TCloseAction::caHide;
  DoClose(action);
  switch (action) {
    case TCloseAction::caNone: break;
    // Freeing hides the window first and then queues it through Release; anything but caNone and
    // caFree just hides it.
    case TCloseAction::caFree: Hide(); Release(); break;
    default: Hide(); break;
  }
}

// Hands the form to Application once per showing; further calls do nothing until Show clears the
// flag.
void TCustomForm::Release() {
  if (released_) return;
  released_ = true;
  Application().ReleaseForm(this);
}

// ---- keys ----

bool TCustomForm::TryShortCut(Word key, TShiftState shift) {
  // A modifier pressed alone, or a key already set to 0, is not a shortcut.
  if (key == VK_SHIFT || key == VK_CONTROL || key == VK_MENU || key == 0) return false;
  TShortCut sc = ShortCut(key, shift);
  // Menus are asked from the focused control outwards to the form, so the nearest matching one
  // wins.
  for (TControl* c = active_ ? static_cast<TControl*>(active_) : this; c; c = c->Parent())
    if (c->PopupMenu() && c->PopupMenu()->IsShortCut(sc)) return true;
  return false;
}

// Handles Tab, Enter and Esc when neither Ctrl nor Alt is held. Tab counts as used even if there
// is nowhere to go.
bool TCustomForm::DialogKey(Word key, TShiftState shift) {
  if (key == VK_TAB && !(shift & (ssCtrl | ssAlt))) {
    SelectNext(active_, !(shift & ssShift), true);
    return true;
  }
  if ((key == VK_RETURN || key == VK_ESCAPE) && !(shift & (ssCtrl | ssAlt))) {
    // Searches depth first in control order. A button that is hidden, or disabled by itself or a
    // parent, is passed over, so a later one may answer.
    std::function<TButton*(TWinControl*)> find = [&](TWinControl* w) -> TButton* {
      for (int i = 0; i < w->ControlCount(); ++i) {
        TControl* c = w->Controls(i);
        if (auto* b = dynamic_cast<TButton*>(c))
          if (b->Showing() && b->EnabledInChain() && (key == VK_RETURN ? b->Default : b->Cancel)) return b;
        if (auto* cw = dynamic_cast<TWinControl*>(c))
          if (TButton* b = find(cw)) return b;
      }
      return nullptr;
    };
    if (key == VK_RETURN) {
      // A focused button takes Enter itself.
      if (auto* b = dynamic_cast<TButton*>(active_)) { b->Click(); return true; }
    }
    if (TButton* b = find(this)) { b->Click(); return true; }
  }
  return false;
}

bool TCustomForm::TryDialogChar(char32_t letter) {
  std::function<bool(TWinControl*)> walk = [&](TWinControl* w) {
    for (int i = 0; i < w->ControlCount(); ++i) {
      TControl* c = w->Controls(i);
      // Skipping a hidden or disabled container skips all it holds, so its letters do not work
      // either.
      if (!c->Visible() || !c->Enabled()) continue;
      if (c->DialogChar(letter)) return true;
      if (auto* cw = dynamic_cast<TWinControl*>(c))
        if (walk(cw)) return true;
    }
    return false;
  };
  return walk(this);
}

// Order of offers: popup menu shortcuts, dialog keys, the form's preview handler, the focused
// control, then Alt letters. `consumed` starts as true, so each early return reports the key as
// used and only a run to the end reports it as free.
bool TCustomForm::DispatchKeyDown(Word key, TShiftState shift) {
  bool consumed = true;
  GuardedCall(this, [&] {
    TWinControl* target = active_ ? active_ : this;
    // An open drop-down takes its keys (Esc closes the list, not the window).
    if (!(overlay_ && target->WantsKey(key, shift)) && TryShortCut(key, shift)) return;
    // A control that wants the key keeps it from the dialog handling, so Enter can reach it
    // instead of the default button.
    if (!target->WantsKey(key, shift) && DialogKey(key, shift)) return;
    Word k = key;
    // The preview is for keys on their way to a child; it swallows one by setting it to 0.
    if (KeyPreview && target != this && OnKeyDown) {
      OnKeyDown(this, k, shift);
      if (k == 0) return;
    }
    // Read again, because the preview handler may have moved the focus.
    target = active_ ? active_ : this;
    target->KeyDown(k, shift);
    if (k == 0) return;
    // Ctrl with Alt is left out, since AltGr arrives as that pair on many keyboards and types
    // characters.
    if ((shift & ssAlt) && !(shift & ssCtrl) && k < 128 && std::isalnum(k) &&
        TryDialogChar(static_cast<char32_t>(std::toupper(k))))
      return;
    consumed = false;
  });
  return consumed;
}

void TCustomForm::DispatchChar(char32_t ch) {
  GuardedCall(this, [&] {
    TWinControl* target = active_ ? active_ : this;
    char32_t k = ch;
    if (KeyPreview && target != this && OnKeyPress) {
      OnKeyPress(this, k);
      if (k == 0) return;
    }
    target = active_ ? active_ : this;
    target->KeyPress(k);
  });
}

void TCustomForm::DispatchKeyUp(Word key, TShiftState shift) {
  GuardedCall(this, [&] {
    Word k = key;
    if (KeyPreview && active_ && OnKeyUp) {
      OnKeyUp(this, k, shift);
      if (k == 0) return;
    }
    (active_ ? active_ : static_cast<TWinControl*>(this))->KeyUp(k, shift);
  });
}

// ---- mouse ----

void TCustomForm::DispatchMouse(TMouseAction action, TMouseButton button, TShiftState shift, int x, int y) {
  GuardedCall(this, [&] {
    if (action == TMouseAction::maLeave) {
      // hover_ is cleared before MouseLeave, so the handler does not find the old control there.
      if (hover_) { TControl* h = hover_; hover_ = nullptr; h->MouseLeave(); Backend().HideHint(); }
      return;
    }
    // A press outside an open overlay closes it and goes no further, so it does not also click
    // what lies behind.
    if (overlay_ && action == TMouseAction::maDown && !capture_ && !overlay_->BoundsRect().Contains(x, y)) {
      CloseOverlay();
      return;
    }
    TControl* at = nullptr;
    // The overlay lies in front, so it is tested before the other controls. ControlAt expects its
    // own coordinates: with the overlay at 100, 50, the point 110, 60 is asked as 10, 10.
    if (overlay_ && overlay_->BoundsRect().Contains(x, y)) {
      at = overlay_;
      if (auto* w = dynamic_cast<TWinControl*>(overlay_))
        if (TControl* inner = w->ControlAt(x - overlay_->Left(), y - overlay_->Top())) at = inner;
    } else {
      at = ControlAt(x, y);
    }
    if (!at) at = this;
    // Hover stays as it was while a button is held, so dragging across other controls does not
    // light them up.
    if (action == TMouseAction::maMove && at != hover_ && !capture_) {
      TControl* old = hover_;
      hover_ = at;
      if (old) old->MouseLeave();
      at->MouseEnter();
      if (at->HintShown() && !at->Hint.empty()) Backend().ShowHint(at, at->Hint);
      else Backend().HideHint();
      InvalidateForm();
    }
    // A press goes to the control under the mouse; moves and the release go to the one that took
    // the press, even outside its bounds.
    TControl* target = (action == TMouseAction::maDown) ? at : (capture_ ? capture_ : at);
    if (action == TMouseAction::maDown) {
      if (!target->EnabledInChain()) return;
      capture_ = target;
      Backend().HideHint();
    }
    // Released before MouseUp runs and before the enabled test, so neither a handler that opens a
    // window nor a control disabled meanwhile leaves the mouse captured.
    if (action == TMouseAction::maUp) capture_ = nullptr;
    if (!target->EnabledInChain()) return;
    TPoint o = target == this ? TPoint{0, 0} : target->FormOrigin();
    int lx = x - o.X, ly = y - o.Y;
    switch (action) {
      case TMouseAction::maDown: target->MouseDown(button, shift, lx, ly); break;
      case TMouseAction::maUp:
        target->MouseUp(button, shift, lx, ly);
        if (button == TMouseButton::mbRight) {
          // The nearest popup menu from the target outwards opens, after MouseUp, and gets form
          // coordinates.
          for (TControl* c = target; c; c = c->Parent())
            if (c->PopupMenu()) { c->PopupMenu()->Popup(target, x, y); break; }
        }
        break;
      default: target->MouseMove(shift, lx, ly); break;
    }
  });
}

void TCustomForm::DispatchMouseWheel(int steps, TShiftState shift, int x, int y) {
  GuardedCall(this, [&] {
    // The wheel follows the mouse, not the focus, and climbs the parents until one reports that it
    // used the step.
    TControl* at = overlay_ && overlay_->BoundsRect().Contains(x, y) ? overlay_ : ControlAt(x, y);
    for (TControl* c = at; c; c = c->Parent())
      if (c->EnabledInChain() && c->MouseWheel(steps, shift)) return;
  });
}

std::string TCustomForm::CurrentHint() const {
  if (hover_ && hover_->HintShown()) return hover_->Hint;
  return {};
}

// ---- painting ----

void PaintControl(TCanvas& canvas, TControl* c) {
  if (!c->Visible() || c->Width() <= 0 || c->Height() <= 0) return;
  canvas.Save();
  canvas.Translate(c->Left(), c->Top());
  canvas.Clip(Rect(0, 0, c->Width(), c->Height()));
  // Save keeps cairo's state but not the Font member, so each control sets its font before
  // painting.
  canvas.Font = c->Font();
  c->Paint(canvas);
  if (auto* w = dynamic_cast<TWinControl*>(c)) {
    // Controls without a window of their own are painted first and window controls second, so the
    // latter cover them whatever their order in the list.
    for (int pass = 0; pass < 2; ++pass)
      for (int i = 0; i < w->ControlCount(); ++i) {
        TControl* child = w->Controls(i);
        if ((dynamic_cast<TWinControl*>(child) != nullptr) == (pass == 1)) PaintControl(canvas, child);
      }
  }
  canvas.Restore();
}

void TCustomForm::PaintTo(TCanvas& canvas) {
  canvas.Save();
  canvas.Clip(Rect(0, 0, Width(), Height()));
  canvas.Font = Font();
  Paint(canvas);
  for (int pass = 0; pass < 2; ++pass)
    for (int i = 0; i < ControlCount(); ++i) {
      TControl* child = Controls(i);
      // Left out here and painted after the rest, so that it covers them. A detached overlay is
      // not painted on this canvas at all.
      if (child == overlay_) continue;
      if ((dynamic_cast<TWinControl*>(child) != nullptr) == (pass == 1)) PaintControl(canvas, child);
    }
  if (overlay_ && !OverlayDetached) PaintControl(canvas, overlay_);
  canvas.Restore();
}

void TCustomForm::SaveToPng(const std::string& path) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(1, Width()), std::max(1, Height()));
  cairo_t* cr = cairo_create(s);
  {
    TCanvas canvas(cr);
    PaintTo(canvas);
    // The tooltip of the control under the mouse, as the screen shows it.
    std::string hint = CurrentHint();
    if (!hint.empty() && hover_ && hover_ != this) {
      TPoint o = hover_->FormOrigin();
      canvas.Font = TFont();
      canvas.Font.Color = clInfoText;
      int w = canvas.TextWidth(hint) + 8, h = canvas.TextHeight(hint) + 4;
      // Pushed left to fit: in a window 320 wide, a hint 100 wide for a control at 300 starts at
      // 220, not 308. If it would pass the bottom edge it moves above the control.
      int x = std::min(o.X + 8, std::max(0, Width() - w)), y = o.Y + hover_->Height() + 2;
      if (y + h > Height()) y = std::max(0, o.Y - h - 2);
      canvas.FillRect(Rect(x, y, x + w, y + h), clInfoBk);
      canvas.FrameRect(Rect(x, y, x + w, y + h), clBlack);
      canvas.TextOut(x + 4, y + 2, hint);
    }
  }
  cairo_destroy(cr);
  // WriteSurfacePng may throw, so the surface is freed by a guard.
  ScopeGuard freeSurface([s] { cairo_surface_destroy(s); });
  WriteSurfacePng(s, path);
}

void TCustomForm::InvalidateForm() {
  if (shown_ && !Destroying()) Backend().Invalidate(this);
}

// ---- definition ----

bool TCustomForm::SetProperty(TReader& r, const std::string& n, const DfmValue& v) {
  // A form's own size is its client area, while Width and Height in a definition include the
  // frame. With a frame 8 wide, Width = 328 and ClientWidth = 320 give the same form.
  if (SameText(n, "ClientWidth")) SetWidth(r.Int32(v));
  else if (SameText(n, "ClientHeight")) SetHeight(r.Int32(v));
  else if (SameText(n, "Width")) SetWidth(std::max(0, r.Int32(v) - Backend().FrameSize().X));
  else if (SameText(n, "Height")) SetHeight(std::max(0, r.Int32(v) - Backend().FrameSize().Y));
  else if (SameText(n, "Left") || SameText(n, "Top")) TControl::SetProperty(r, n, v);
  else if (SameText(n, "KeyPreview")) KeyPreview = r.Bool(v);
  else if (SameText(n, "BorderStyle"))
    BorderStyle = r.Enum<TBorderStyle>(v, {{"bsNone", TBorderStyle::bsNone}, {"bsSingle", TBorderStyle::bsSingle},
                                           {"bsSizeable", TBorderStyle::bsSizeable}, {"bsDialog", TBorderStyle::bsDialog},
                                           {"bsToolWindow", TBorderStyle::bsToolWindow},
                                           {"bsSizeToolWin", TBorderStyle::bsSizeToolWin}});
  else if (SameText(n, "BorderIcons")) {
    // The set in the definition replaces the earlier icons instead of adding to them.
    BorderIcons = 0;
    for (auto& s : r.Set(v)) {
      if (SameText(s, "biSystemMenu")) BorderIcons |= biSystemMenu;
      else if (SameText(s, "biMinimize")) BorderIcons |= biMinimize;
      else if (SameText(s, "biMaximize")) BorderIcons |= biMaximize;
      else if (SameText(s, "biHelp")) BorderIcons |= biHelp;
      else r.Fail(v, "unknown border icon " + s);
    }
  }
  else if (SameText(n, "Position"))
    Position = r.Enum<TPosition>(v, {{"poDesigned", TPosition::poDesigned}, {"poDefault", TPosition::poDefault},
                                     {"poDefaultPosOnly", TPosition::poDefault}, {"poDefaultSizeOnly", TPosition::poDesigned},
                                     {"poScreenCenter", TPosition::poScreenCenter}, {"poDesktopCenter", TPosition::poScreenCenter},
                                     {"poMainFormCenter", TPosition::poMainFormCenter},
                                     {"poOwnerFormCenter", TPosition::poOwnerFormCenter}});
  else if (SameText(n, "WindowState")) Maximized = SameText(r.Ident(v), "wsMaximized");
  else if (SameText(n, "ActiveControl"))
    r.Reference(v, [this](TComponent* c) {
      // A null reference is accepted and clears the choice; a component that is not a window
      // control is an error.
      auto* w = dynamic_cast<TWinControl*>(c);
      if (c && !w) throw EReadError(c->Name() + " cannot take the focus");
      designedActive_ = w;
    });
  else if (SameText(n, "OnCreate")) OnCreate = r.Event<TNotifyEvent>(v);
  else if (SameText(n, "OnShow")) OnShow = r.Event<TNotifyEvent>(v);
  else if (SameText(n, "OnHide")) OnHide = r.Event<TNotifyEvent>(v);
  else if (SameText(n, "OnActivate")) OnActivate = r.Event<TNotifyEvent>(v);
  else if (SameText(n, "OnDestroy")) OnDestroy = r.Event<TNotifyEvent>(v);
  else if (SameText(n, "OnClose")) OnClose = r.Event<TCloseEvent>(v);
  else if (SameText(n, "OnCloseQuery")) OnCloseQuery = r.Event<TCloseQueryEvent>(v);
  else if (SameText(n, "PixelsPerInch") || SameText(n, "TextHeight") || SameText(n, "OldCreateOrder") ||
           SameText(n, "Scaled") || SameText(n, "FormStyle") || SameText(n, "AutoScroll") ||
           SameText(n, "Icon.Data") || SameText(n, "HorzScrollBar.Visible") || SameText(n, "VertScrollBar.Visible"))
    {}
  else if (SameText(n, "Visible")) {}  // a form is shown by code, never by its definition
  else return TWinControl::SetProperty(r, n, v);
  // Also reached by the names with empty branches: they are accepted without effect and do not go
  // on to TWinControl::SetProperty.
  return true;
}

}  // namespace korva
