// The application object, the screen, and the choice of backend.
#include "ui/Application.h"
#include "ui/Headless.h"
#include "korva/loop.h"
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include "ui/Backend.h"
#include "ui/Dialogs.h"
#include "ui/Form.h"
#include "ui/ProgressWindow.h"

namespace korva {

KORVA_REGISTER_CLASS(TApplication, TComponent, [](auto&) {})

// Both live until the process ends: forms still open at exit must be able
// to reach them while static objects are being torn down.
namespace {
TApplication*& ApplicationSlot() {
  static TApplication* app = nullptr;
  return app;
}
}  // namespace

TApplication& Application() {
  TApplication*& app = ApplicationSlot();
  if (!app) app = new TApplication();
  return *app;
}

void DestroyApplication() {
  TApplication*& app = ApplicationSlot();
  delete app;
  app = nullptr;
}

namespace {
std::unique_ptr<TBackend>& backendSlot() {
  static auto* slot = new std::unique_ptr<TBackend>();
  return *slot;
}
}  // namespace

TRect TBackend::OverlayRoom(TCustomForm* form) { return Rect(0, 0, form->Width(), form->Height()); }

TBackend& Backend() {
  auto& slot = backendSlot();
  if (!slot) {
    const char* want = std::getenv("KORVA_UI_BACKEND");
    std::string w = want ? want : "";
    if (w != "headless") {
      const char* display = std::getenv("DISPLAY");
      const char* wayland = std::getenv("WAYLAND_DISPLAY");
      if (w == "gtk" || (display && *display) || (wayland && *wayland)) slot = CreateGtkBackend();
      if (!slot && w == "gtk") std::fprintf(stderr, "korva-ui: no display for the GTK backend; running headless\n");
    }
    if (!slot) {
      auto headless = CreateHeadlessBackend();  // may install itself
      if (headless) slot = std::move(headless);
    }
  }
  return *slot;
}

void SetBackend(std::unique_ptr<TBackend> backend) { backendSlot() = std::move(backend); }

TScreen& Screen() {
  static TScreen s;
  return s;
}

void TScreen::SetCursor(TCursor c) {
  cursor_ = c;
  Backend().SetCursor(c);
}

namespace {
// One turn of the host's loop for this application: nothing to do once no
// window is shown and no message waits, or when no input can come any more.
int LoopStep(void* context) {
  auto* app = static_cast<TApplication*>(context);
  if (!app->HasWork()) return 0;
  return app->HandleMessage() ? 1 : 0;
}
}  // namespace

TApplication::TApplication() : TComponent(nullptr) {
  korva_loop_join(this, &LoopStep);
  // Long work (printing, exports, slow queries) shows its progress here.
  if (!GetProgressMonitor()) SetProgressMonitor(&ApplicationProgressWindow());
}

bool TApplication::HasWork() const {
  return !posted_.empty() ||
         std::any_of(forms_.begin(), forms_.end(), [](TCustomForm* f) { return f->Visible(); });
}

TApplication::~TApplication() {
  korva_loop_leave(this);
  if (GetProgressMonitor() == &ApplicationProgressWindow()) SetProgressMonitor(nullptr);
  SetDestroying();
  DestroyComponents();
}

void TApplication::HandleException(TObject* sender) {
  try {
    throw;
  } catch (const EAbort&) {
    // The silent abort: whoever raised it has already told the user.
  } catch (Exception& e) {
    if (THeadlessBackend* h = Headless()) h->TranscribeError(e.ClassName(), e.Message);
    if (OnException) {
      try {
        OnException(sender, e);
      } catch (const EAbort&) {
      } catch (const Exception& again) {
        ShowException(again);
      } catch (const std::exception& again) {
        ShowException(Exception(again.what()));
      } catch (...) {
        ShowException(Exception("Unknown error"));
      }
    } else {
      ShowException(e);
    }
  } catch (const std::exception& e) {
    if (THeadlessBackend* h = Headless()) h->TranscribeError("Exception", e.what());
    ShowException(Exception(e.what()));
  } catch (...) {
    if (THeadlessBackend* h = Headless()) h->TranscribeError("Exception", "Unknown error");
    ShowException(Exception("Unknown error"));
  }
}

void TApplication::ShowException(const Exception& e) {
  std::string msg = e.Message;
  if (!msg.empty() && static_cast<unsigned char>(msg.back()) > '.') msg += '.';
  try {
    MessageBox(msg, Title, MB_OK | MB_ICONERROR);
  } catch (...) {
    std::fprintf(stderr, "korva-ui: %s\n", msg.c_str());
  }
}

void TApplication::PostMessage(std::function<void()> message) {
  posted_.push_back(std::move(message));
  Backend().Wake();
}

bool TApplication::RunPosted() {
  if (posted_.empty()) return false;
  auto m = std::move(posted_.front());
  posted_.pop_front();
  GuardedCall(this, m);
  return true;
}

void TApplication::ProcessMessages() {
  Backend().DispatchPending();
  // Messages posted while handling these wait for the next round, so a
  // message that posts itself again cannot hold the caller forever.
  size_t n = posted_.size();
  while (n-- > 0 && RunPosted()) {}
}

bool TApplication::HandleMessage() {
  if (RunPosted()) {
    // Work that posts itself again (a viewer generating the rest of its
    // pages) must not hold back the input and painting already waiting.
    Backend().DispatchPending();
    return true;
  }
  return Backend().WaitAndDispatch();
}

void TApplication::Run() {
  while (!terminated_) {
    bool anyShown = std::any_of(forms_.begin(), forms_.end(), [](TCustomForm* f) { return f->Visible(); });
    if (!anyShown && posted_.empty()) break;
    if (!HandleMessage()) break;
  }
}

void TApplication::ReleaseForm(TCustomForm* form) {
  PostMessage([this, form] {
    if (std::find(forms_.begin(), forms_.end(), form) != forms_.end()) form->Free();
  });
}

void TApplication::FormCreated(TCustomForm* form) { forms_.push_back(form); }

void TApplication::FormDestroyed(TCustomForm* form) {
  forms_.erase(std::remove(forms_.begin(), forms_.end(), form), forms_.end());
  activation_.erase(std::remove(activation_.begin(), activation_.end(), form), activation_.end());
}

void TApplication::FormActivated(TCustomForm* form) {
  activation_.erase(std::remove(activation_.begin(), activation_.end(), form), activation_.end());
  activation_.push_back(form);
}

TCustomForm* TApplication::ActiveForm() const {
  for (auto it = activation_.rbegin(); it != activation_.rend(); ++it)
    if ((*it)->Visible() && (*it)->Modal()) return *it;
  for (auto it = activation_.rbegin(); it != activation_.rend(); ++it)
    if ((*it)->Visible()) return *it;
  return nullptr;
}

void TApplication::Report(const std::string& text) {
  Reports.push_back(text);
  std::fprintf(stderr, "korva-ui: %s\n", text.c_str());
  if (THeadlessBackend* h = Headless()) h->Transcribe("report " + text);
}

}  // namespace korva
