// The headless backend: no display, deterministic. Input comes only from
// the scripted user's queued steps; dialogs take their answers from the
// queue; beeps, the cursor and the clipboard are kept for inspection.
// With KORVA_UI_TRANSCRIPT naming a file, every window shown or hidden (a
// message dialog with its caption and text), every report and every failure
// the application handled (its class and message) is appended to it, one
// line each, so a program driven from outside can be checked.
#pragma once
#include <deque>
#include <functional>
#include <string>
#include <vector>
#include "ui/Backend.h"

namespace korva {

class THeadlessBackend : public TBackend {
public:
  struct Step {
    enum Kind { Action, Save, Print } kind = Action;
    std::function<void()> action;
    std::string path;      // Save: file; Print: file when printing to a file
    std::string printer;   // Print
    bool toFile = false;   // Print: to the file named by path, or offered by the dialog
    std::vector<std::pair<int, int>> ranges;  // Print: the pages chosen (empty: all)
    bool postScript = false;                  // Print: the file's format
    int copies = 1;        // Print
    bool accept = true;
    std::string where;     // script line, for reports
  };

  const char* Name() const override { return "headless"; }
  void ShowForm(TCustomForm* form) override;
  void HideForm(TCustomForm* form) override;
  void FormDestroyed(TCustomForm*) override {}
  void Invalidate(TCustomForm*) override { ++paints; }
  bool WaitAndDispatch() override;
  void Beep() override { ++beeps; }
  void SetCursor(TCursor c) override { cursor = c; cursorHistory.push_back(c); }
  std::string ClipboardText() override { return clipboard; }
  void SetClipboardText(const std::string& t) override { clipboard = t; }
  void ShowHint(TControl*, const std::string& text) override { hint = text; }
  void HideHint() override { hint.clear(); }
  void PopupMenu(TPopupMenu* menu, TCustomForm*, int, int) override { openMenu = menu; }
  TRect WorkArea() override { return workArea; }
  bool ExecuteSaveDialog(TSaveDialog& d) override;
  bool ExecutePrintDialog(TPrintDialog& d) override;

  void Push(Step s) { steps.push_back(std::move(s)); }
  void ClearSteps() { steps.clear(); }

  std::deque<Step> steps;
  int beeps = 0;
  int paints = 0;
  TCursor cursor = crDefault;
  std::vector<TCursor> cursorHistory;
  std::string clipboard;
  std::string hint;
  TPopupMenu* openMenu = nullptr;
  std::string dialogTitle;  // the title of the last file or printer dialog opened
  TRect workArea = Rect(0, 0, 1024, 768);  // the screen headless windows are placed on
  std::string transcript;  // file the transcript goes to; empty: none

  void Transcribe(const std::string& line);
  // "error CLASS \"MESSAGE\"" for a failure the application handled.
  void TranscribeError(const std::string& className, const std::string& message);
};

// The headless backend in use, or nullptr when another one runs.
THeadlessBackend* Headless();

}  // namespace korva
