// TCustomForm / TForm: a top-level window. It owns the focus (active
// control, enter and exit events), routes keys (popup-menu shortcuts from
// the focused control up to the form, dialog keys, key preview, Alt
// mnemonics), runs modally, and closes through close query and close
// events. A form class loads its stored definition when created.
#pragma once
#include <string>
#include "ui/Control.h"

namespace korva {

class TApplication;

using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;

constexpr unsigned WM_NEXTDLGCTL = 0x0028;

class TCustomForm : public TWinControl {
  KORVA_CLASS(TCustomForm)
public:
  explicit TCustomForm(TComponent* owner);
  ~TCustomForm() override;

  // Creates a form of class T owned by `owner`, loads its definitions and
  // runs OnCreate. A failure frees the half-built form and propagates.
  template <class T>
  static T* Create(TComponent* owner) {
    T* f = new T(owner);
    try {
      f->InitForm();
    } catch (...) {
      delete f;
      throw;
    }
    return f;
  }
  // A form built in code, without a definition.
  static TCustomForm* CreateNew(TComponent* owner);

  TRect ClientRect() const override { return Rect(0, 0, Width(), Height()); }
  void SetCaption(const std::string& s) override;
  // OnDestroy runs here, before the window's own class is torn down.
  void BeforeDestruction() override;
  void SetClientSize(int w, int h) { SetBounds(Left(), Top(), w, h); }

  TWinControl* ActiveControl() const { return active_; }
  // Moves the focus; nullptr runs the exit events of the focused control.
  void SetActiveControl(TWinControl* c);
  void FocusControl(TWinControl* c);
  // Next (or previous) control in tab order that can take the focus.
  TWinControl* FindNextControl(TWinControl* from, bool forward, bool checkTabStop) const;
  void SelectNext(TWinControl* from, bool forward, bool checkTabStop);
  void SelectFirst();
  // From an exit handler: the focus change under way is cancelled and the
  // focus stays on `c`, without an exception.
  void KeepFocus(TWinControl* c) { keepFocus_ = c; }
  // Window messages this library handles: WM_NEXTDLGCTL.
  long Perform(unsigned msg, long wParam, long lParam);

  bool KeyPreview = false;
  TBorderStyle BorderStyle = TBorderStyle::bsSizeable;
  TPosition Position = TPosition::poDesigned;
  bool Maximized = false;
  TBorderIcons BorderIcons = biSystemMenu | biMinimize | biMaximize;

  TModalResult ModalResult() const { return modalResult_; }
  void SetModalResult(TModalResult r) { modalResult_ = r; }
  bool Modal() const { return modal_; }

  void Show();
  void Hide();
  TModalResult ShowModal();
  void Close();
  bool CloseQuery();
  // Frees the form once the pending messages have been handled.
  void Release();

  TNotifyEvent OnCreate;
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TNotifyEvent OnActivate;
  TNotifyEvent OnDestroy;
  TCloseEvent OnClose;
  TCloseQueryEvent OnCloseQuery;

  // Input entry points (backend and scripted user). Exceptions from
  // handlers never leave them: they go to the application's handling.
  bool DispatchKeyDown(Word key, TShiftState shift);
  void DispatchChar(char32_t ch);
  void DispatchKeyUp(Word key, TShiftState shift);
  void DispatchMouse(TMouseAction action, TMouseButton button, TShiftState shift, int x, int y);
  // The wheel turned over a point: the control there, or its parents, scroll.
  void DispatchMouseWheel(int steps, TShiftState shift, int x, int y);
  TControl* HoverControl() const { return hover_; }
  // The control that had the mouse long enough for its hint.
  std::string CurrentHint() const;

  // Draws the whole client area (children included).
  void PaintTo(TCanvas& canvas);
  // Writes the client area to a PNG file.
  void SaveToPng(const std::string& path);
  void InvalidateForm();

  // A drop-down (list, calendar) shown above everything else until closed;
  // a click outside it closes it and is not passed on.
  void ShowOverlay(TControl* overlay, std::function<void()> onClose);
  void CloseOverlay();
  TControl* Overlay() const { return overlay_; }
  // Set by a backend that shows the drop-down in a window of its own.
  bool OverlayDetached = false;
  // Where a drop-down below (or else above) a control of this form goes:
  // its top, for a drop-down of height h under the rectangle r (form pixels).
  int OverlayTop(const TRect& r, int h);

  // Bookkeeping from controls.
  void ControlRemoved(TControl* c);
  void ControlHidden(TControl* c);

  bool SetProperty(TReader& r, const std::string& name, const DfmValue& v) override;
  void Loaded() override;

  void* BackendData = nullptr;  // the backend's window for this form

protected:
  // Loads the definitions of this class chain and fires OnCreate.
  void InitForm();
  virtual void DoShow();
  virtual void DoHide();
  virtual void DoClose(TCloseAction& action);
  void BoundsChanged() override;

private:
  void RunExits(TWinControl* from, TWinControl* to);
  void RunEnters(TWinControl* from, TWinControl* to);
  bool TryShortCut(Word key, TShiftState shift);
  bool TryDialogChar(char32_t letter);
  bool DialogKey(Word key, TShiftState shift);
  void Activate();

  TWinControl* active_ = nullptr;
  TWinControl* designedActive_ = nullptr;
  TWinControl* keepFocus_ = nullptr;
  TControl* hover_ = nullptr;
  TControl* capture_ = nullptr;
  TControl* overlay_ = nullptr;
  std::function<void()> overlayClosed_;
  TModalResult modalResult_ = mrNone;
  bool modal_ = false;
  bool shown_ = false;
  bool released_ = false;
  bool destroyEventDone_ = false;
};

class TForm : public TCustomForm {
  KORVA_CLASS(TForm)
public:
  using TCustomForm::TCustomForm;
};

// Paints one control and its children (windowed children over graphic ones).
void PaintControl(TCanvas& canvas, TControl* c);

}  // namespace korva
