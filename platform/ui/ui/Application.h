// TApplication: owner of the windows, message queue (posted messages,
// deferred release), the exception handling every handler call routes to,
// and the screen (cursor, forms).
#pragma once
#include <deque>
#include <functional>
#include <string>
#include <vector>
#include "rtl/Exceptions.h"
#include "ui/Component.h"
#include "ui/Types.h"

namespace korva {

class TCustomForm;

using TExceptionEvent = std::function<void(TObject* Sender, Exception& E)>;

class TApplication : public TComponent {
  KORVA_CLASS(TApplication)
public:
  TApplication();
  ~TApplication() override;

  std::string Title = "Korva";
  TExceptionEvent OnException;

  // Call from a catch block: routes the current exception. The silent
  // abort is dropped; other library exceptions go to OnException or, when
  // none is set, to the default display; a failing OnException has its
  // own failure shown by the default display.
  void HandleException(TObject* sender);
  void ShowException(const Exception& e);

  template <class T>
  void CreateForm(T*& ref) { ref = T::template Create<T>(this); }

  void PostMessage(std::function<void()> message);
  // Handles every pending message (posted messages, input already there).
  void ProcessMessages();
  // Waits for one message or input; false when none can come.
  bool HandleMessage();
  // Runs until Terminate, or until no form is shown.
  void Run();
  // A window is shown or a message waits. The application takes part in the
  // process-wide loop a host runs (korva/loop.h) while this holds.
  bool HasWork() const;
  void Terminate() { terminated_ = true; }
  bool Terminated() const { return terminated_; }

  void ReleaseForm(TCustomForm* form);
  void FormCreated(TCustomForm* form);
  void FormDestroyed(TCustomForm* form);
  const std::vector<TCustomForm*>& Forms() const { return forms_; }
  // The form input goes to: the innermost modal form, else the last shown.
  TCustomForm* ActiveForm() const;
  void FormActivated(TCustomForm* form);

  // Things worth telling whoever runs the program (a modal form closed
  // because the script ran out, a script step that failed, ...).
  std::vector<std::string> Reports;
  void Report(const std::string& text);

  int ModalLevel() const { return modalLevel_; }
  void EnterModal() { ++modalLevel_; }
  void LeaveModal() { --modalLevel_; }

private:
  bool RunPosted();
  std::deque<std::function<void()>> posted_;
  std::vector<TCustomForm*> forms_;
  std::vector<TCustomForm*> activation_;
  bool terminated_ = false;
  int modalLevel_ = 0;
};

TApplication& Application();
// Frees the application object with the windows it still owns (a library
// that carries the framework calls it when it is unloaded).
void DestroyApplication();

// Routes exceptions of one handler call to the application.
template <class F>
void GuardedCall(TObject* sender, F&& f) {
  try {
    f();
  } catch (...) {
    Application().HandleException(sender);
  }
}

class TScreen {
public:
  TCursor Cursor() const { return cursor_; }
  void SetCursor(TCursor c);
private:
  TCursor cursor_ = crDefault;
};
TScreen& Screen();

// Sets the screen cursor and puts the previous one back on every path.
class TCursorGuard {
public:
  explicit TCursorGuard(TCursor c) : previous_(Screen().Cursor()) { Screen().SetCursor(c); }
  ~TCursorGuard() { Screen().SetCursor(previous_); }
  TCursorGuard(const TCursorGuard&) = delete;
  TCursorGuard& operator=(const TCursorGuard&) = delete;
private:
  TCursor previous_;
};

}  // namespace korva
