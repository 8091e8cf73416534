// The backend brings windows to a display, or keeps them headless. The
// behaviour model never sees backend types; a backend only shows forms,
// repaints them, waits for input and feeds it to the forms' dispatch, and
// provides the dialogs, clipboard, cursor and beep of the platform.
#pragma once
#include <memory>
#include <string>
#include "ui/Types.h"

namespace korva {

class TCustomForm;
class TControl;
class TPopupMenu;
class TSaveDialog;
class TPrintDialog;

class TBackend {
public:
  virtual ~TBackend() = default;
  virtual const char* Name() const = 0;

  virtual void ShowForm(TCustomForm* form) = 0;
  virtual void HideForm(TCustomForm* form) = 0;
  virtual void FormDestroyed(TCustomForm* form) = 0;
  virtual void Invalidate(TCustomForm* form) = 0;
  virtual void FormChanged(TCustomForm* form) {}
  virtual void SetModal(TCustomForm* form, bool modal) {}

  // Waits for input and dispatches it; false when none can ever come
  // (a headless run whose script has ended).
  virtual bool WaitAndDispatch() = 0;
  // Dispatches input that is already there, without waiting.
  virtual void DispatchPending() {}
  // Wakes a waiting loop after a message was posted.
  virtual void Wake() {}

  virtual void Beep() = 0;
  virtual void SetCursor(TCursor cursor) = 0;
  virtual std::string ClipboardText() = 0;
  virtual void SetClipboardText(const std::string& text) = 0;
  virtual void ShowHint(TControl* control, const std::string& text) {}
  virtual void HideHint() {}
  virtual void PopupMenu(TPopupMenu* menu, TCustomForm* form, int x, int y) {}
  // A form's drop-down was shown, moved or closed (TCustomForm::Overlay).
  // A backend with real windows shows it as a window of its own over the
  // screen; the form then no longer paints it.
  virtual void OverlayChanged(TCustomForm* form) {}
  // Where a drop-down may go, in the form's coordinates: the form itself,
  // or the screen around it when drop-downs are windows of their own.
  virtual TRect OverlayRoom(TCustomForm* form);
  // The part of the screen windows may take (without panels and docks), in
  // screen coordinates: a window centred on the screen is centred in it.
  virtual TRect WorkArea() = 0;
  // What a window's borders and title bar add to its client area, as the
  // outer Width and Height of a window definition count them.
  virtual TPoint FrameSize() { return {8, 34}; }

  // The window system's id of a form's window (0 when none), for tools that
  // send it real input; and a picture of the window as the screen shows it.
  virtual unsigned long NativeWindowId(TCustomForm* form) { return 0; }
  virtual bool SaveScreenshot(TCustomForm* form, const std::string& path) { return false; }

  virtual bool ExecuteSaveDialog(TSaveDialog& dialog) = 0;
  virtual bool ExecutePrintDialog(TPrintDialog& dialog) = 0;
};

// The backend in use: chosen on first use from KORVA_UI_BACKEND ("headless",
// "gtk"), else GTK when a display can be opened, else headless.
TBackend& Backend();
void SetBackend(std::unique_ptr<TBackend> backend);
std::unique_ptr<TBackend> CreateHeadlessBackend();
// nullptr when no display can be opened.
std::unique_ptr<TBackend> CreateGtkBackend();
// Keeps the toolkit's libraries in the process for good: a module that
// carries the framework calls it when it is loaded, so that unloading and
// loading it again finds the toolkit as it left it.
void KeepToolkitLoaded();

}  // namespace korva
