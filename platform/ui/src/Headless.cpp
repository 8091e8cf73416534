#include "ui/Headless.h"
#include <cstdlib>
#include <fstream>
#include <sstream>
#include "rtl/Exceptions.h"
#include "ui/Application.h"
#include "ui/Dialogs.h"
#include "ui/ScriptedUser.h"

namespace korva {

bool THeadlessBackend::WaitAndDispatch() {
  if (steps.empty()) return false;
  Step s = std::move(steps.front());
  steps.pop_front();
  if (s.kind != Step::Action) {
    Application().Report((s.where.empty() ? std::string() : s.where + ": ") +
                         "the script answers a dialog that is not open");
    return true;
  }
  try {
    s.action();
  } catch (const Exception& e) {
    Application().Report((s.where.empty() ? std::string() : s.where + ": ") + e.Message);
  } catch (const std::exception& e) {
    Application().Report((s.where.empty() ? std::string() : s.where + ": ") + e.what());
  }
  return true;
}

bool THeadlessBackend::ExecuteSaveDialog(TSaveDialog& d) {
  if (steps.empty() || steps.front().kind != Step::Save) {
    Application().Report("a file-save dialog was opened and the script has no answer for it; cancelled");
    return false;
  }
  Step s = std::move(steps.front());
  steps.pop_front();
  if (!s.accept) return false;
  d.FileName = s.path;
  return true;
}

bool THeadlessBackend::ExecutePrintDialog(TPrintDialog& d) {
  if (steps.empty() || steps.front().kind != Step::Print) {
    Application().Report("a printer dialog was opened and the script has no answer for it; cancelled");
    return false;
  }
  Step s = std::move(steps.front());
  steps.pop_front();
  if (!s.accept) return false;
  if (!s.printer.empty()) d.PrinterName = s.printer;
  d.PrintToFile = !s.path.empty();
  d.FileName = s.path;
  return true;
}

THeadlessBackend* Headless() { return dynamic_cast<THeadlessBackend*>(&Backend()); }

std::unique_ptr<TBackend> CreateHeadlessBackend() {
  auto b = std::make_unique<THeadlessBackend>();
  if (const char* path = std::getenv("KORVA_UI_SCRIPT"); path && *path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "korva-ui: cannot read the script %s\n", path);
    } else {
      std::stringstream ss;
      ss << in.rdbuf();
      // The user object queues into Backend(), which is not set yet: parse
      // into this backend by installing it first.
      THeadlessBackend* raw = b.get();
      SetBackend(std::move(b));
      try {
        User().QueueScript(ss.str(), path);
      } catch (const Exception& e) {
        std::fprintf(stderr, "korva-ui: %s\n", e.Message.c_str());
        raw->ClearSteps();
      }
      return nullptr;  // already installed
    }
  }
  return b;
}

}  // namespace korva
