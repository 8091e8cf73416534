// korva-host report drives the VEN122 window as a user would: the command's
// filters become the steps of a script for the headless backend's scripted
// user (type the dates, pick "all companies", untick an option, press
// Imprime or Exportar, answer the dialogs), and what the window showed
// comes back through the backend's transcript.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace korva::host {

enum class ReportOutput { None, Pdf, Xlsx, Printer };

struct ReportOptions {
  std::string db;
  std::string module;
  int language = 1;
  std::optional<long long> company, manifest, driver;
  std::optional<std::string> plate, from, to;
  bool address = true;
  bool pagePerManifest = true;
  ReportOutput output = ReportOutput::None;
  std::string target;  // the file, or the printer
  int copies = 1;
};

// The user's steps for these options, one a line.
std::string ReportScript(const ReportOptions& o);

// A text as a script step carries it whole (blanks, quotes inside).
std::string ScriptText(const std::string& text);

// One line of the transcript.
struct TranscriptLine {
  enum Kind { Show, Hide, Error, Report, Other } kind = Other;
  std::string name;     // Show/Hide: the window; Error: the failure's class
  std::string caption;  // Show: the window's caption
  std::string text;     // Show: a message's text; Error: the message; Report: the line
};
std::vector<TranscriptLine> ReadTranscript(const std::string& text);

// What the run came to, as the window showed it.
struct ReportOutcome {
  int status = 0;        // 0 done, 2 the window refused the input, 3 the output could not be written, 1 anything else
  std::string message;   // the window's own message when it showed one
  bool exported = false; // the workbook export said it was done
};
ReportOutcome JudgeTranscript(const std::vector<TranscriptLine>& lines, const ReportOptions& o);

}  // namespace korva::host
