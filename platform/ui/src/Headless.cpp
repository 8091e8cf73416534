// The headless backend: windows without a display, driven by the scripted user's steps.
#include "ui/Headless.h"
#include <cstdlib>
#include <fstream>
#include <sstream>
#include "rtl/Exceptions.h"
#include "ui/Application.h"
#include "ui/Dialogs.h"
#include "ui/Form.h"
#include "ui/ScriptedUser.h"

namespace korva {

namespace {
// Returns s on one line in double quotes, so each transcript record stays a single line. A
// carriage return is dropped, a newline becomes backslash n, and quotes and backslashes get a
// backslash in front: a CR LF pair therefore comes out as one \n.
std::string Quoted(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '\r') continue;
    if (c == '\n') out += "\\n";
    else if (c == '"' || c == '\\') { out += '\\'; out += c; }
    else out += c;
  }
  return out + "\"";
}
}  // namespace

// The file is opened in append mode and closed again for each line, so earlier records survive and
// every line is handed to the system before the next step runs. An empty transcript path switches
// recording off.
void THeadlessBackend::Transcribe(const std::string& line) {
  if (transcript.empty()) return;
  std::ofstream out(transcript, std::ios::app | std::ios::binary);
  out << line << '\n';
}

void THeadlessBackend::TranscribeError(const std::string& className, const std::string& message) {
  if (!transcript.empty()) Transcribe("error " + className + " " + Quoted(message));
}

void THeadlessBackend::ShowForm(TCustomForm* form) {
  if (transcript.empty()) return;
  std::string line = "show " + form->Name() + " " + Quoted(form->Caption());
  // FindComponent may give null or something that is not a control; the cast then yields null and
  // the line ends after the caption.
  if (auto* message = dynamic_cast<TControl*>(form->FindComponent("Message")))
    line += " " + Quoted(message->Caption());
  Transcribe(line);
}

void THeadlessBackend::HideForm(TCustomForm* form) {
  if (!transcript.empty()) Transcribe("hide " + form->Name());
}

bool THeadlessBackend::WaitAndDispatch() {
  if (steps.empty()) return false;
  // The step leaves the queue before it runs: its action may open a dialog, and the Execute
  // methods below look for their answer at the front of the same queue.
  Step s = std::move(steps.front());
  steps.pop_front();
  // A Save or Print step that reaches the loop met no dialog. It is consumed and reported, and
  // true lets the loop go on with the next step.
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
  dialogTitle = d.DisplayTitle();
  // A front step of another kind is left in the queue, since it belongs to whatever comes after
  // this dialog.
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
  dialogTitle = d.DisplayTitle();
  if (steps.empty() || steps.front().kind != Step::Print) {
    Application().Report("a printer dialog was opened and the script has no answer for it; cancelled");
    return false;
  }
  Step s = std::move(steps.front());
  steps.pop_front();
  if (!s.accept) return false;
  // Checked before any field of d is written, so a refused answer leaves the dialog's settings as
  // they were, though the step is used up.
  if (s.toFile && !d.AllowPrintToFile) {
    Application().Report("the printer dialog offers no printing to a file; cancelled");
    return false;
  }
  // An empty printer or path in the step keeps what the dialog already holds; the other fields are
  // overwritten.
  if (!s.printer.empty()) d.PrinterName = s.printer;
  d.Copies = s.copies;
  d.PrintToFile = s.toFile;
  if (!s.path.empty()) d.FileName = s.path;
  d.Ranges = s.ranges;
  d.PostScript = s.postScript;
  return true;
}

THeadlessBackend* Headless() { return dynamic_cast<THeadlessBackend*>(&Backend()); }

std::unique_ptr<TBackend> CreateHeadlessBackend() {
  auto b = std::make_unique<THeadlessBackend>();
  if (const char* t = std::getenv("KORVA_UI_TRANSCRIPT"); t && *t) b->transcript = t;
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
      // SetBackend takes the ownership, so b is empty from here on and raw is the way left to
      // reach the backend.
      SetBackend(std::move(b));
      try {
        User().QueueScript(ss.str(), path);
      } catch (const Exception& e) {
        std::fprintf(stderr, "korva-ui: %s\n", e.Message.c_str());
        // Steps queued before the error are dropped, so half a script never runs.
        raw->ClearSteps();
      }
      return nullptr;  // already installed
    }
  }
  return b;
}

}  // namespace korva
