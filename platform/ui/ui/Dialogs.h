// Message dialogs (real forms, so they paint and take scripted answers),
// the file-save and printer-selection dialogs (through the backend), and
// the log of messages shown.
#pragma once
#include <string>
#include <vector>
#include "ui/Component.h"
#include "ui/Types.h"

namespace korva {

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
using TMsgDlgButtons = unsigned;
enum : unsigned {
  mbYes = 1, mbNo = 2, mbOK = 4, mbCancel = 8, mbAbort = 16, mbRetry = 32, mbIgnore = 64,
  mbAll = 128, mbNoToAll = 256, mbYesToAll = 512, mbHelp = 1024
};
constexpr TMsgDlgButtons mbYesNo = mbYes | mbNo, mbYesNoCancel = mbYes | mbNo | mbCancel,
                         mbOKCancel = mbOK | mbCancel;

// Shows a modal message; returns the modal result of the button pressed.
int MessageDlg(const std::string& msg, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext = 0);
void ShowMessage(const std::string& msg);

// The platform message box: flags as below; returns IDOK, IDYES, ...
enum : unsigned {
  MB_OK = 0, MB_OKCANCEL = 1, MB_ABORTRETRYIGNORE = 2, MB_YESNOCANCEL = 3, MB_YESNO = 4,
  MB_RETRYCANCEL = 5, MB_ICONERROR = 0x10, MB_ICONSTOP = 0x10, MB_ICONQUESTION = 0x20,
  MB_ICONWARNING = 0x30, MB_ICONEXCLAMATION = 0x30, MB_ICONINFORMATION = 0x40
};
enum : int { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };
int MessageBox(const std::string& text, const std::string& caption, unsigned flags);

struct TShownMessage {
  std::string Caption;
  std::string Text;
  TMsgDlgType Type;
  int Result;
};
// Every message shown since the start (or the last clear), oldest first.
std::vector<TShownMessage>& ShownMessages();

class TSaveDialog : public TComponent {
  KORVA_CLASS(TSaveDialog)
public:
  explicit TSaveDialog(TComponent* owner) : TComponent(owner) {}
  std::string FileName;
  std::string DefaultExt;
  std::string Filter;
  std::string Title;
  std::string InitialDir;
  // The title the dialog shows: Title, or "Save" in the session's language.
  std::string DisplayTitle() const;
  // Asks for a file; true with FileName set (the default extension added
  // to a name typed without one), false when cancelled.
  bool Execute();
  bool SetProperty(TReader& r, const std::string& name, const DfmValue& v) override;
};

class TPrintDialog : public TComponent {
  KORVA_CLASS(TPrintDialog)
public:
  explicit TPrintDialog(TComponent* owner) : TComponent(owner) {}
  bool PageNumbers = false;     // offer a page range
  std::string PrinterName;      // the chosen printer
  int Copies = 1;
  int FromPage = 0, ToPage = 0; // 0: all pages
  // Every range the user gave ("1,3" is {1,1} and {3,3}); empty: all pages.
  std::vector<std::pair<int, int>> Ranges;
  bool AllowPrintToFile = true; // printing to a file is offered
  // The page on the screen (0: none), offered as the current page; the
  // user's choice of it comes back as that one page in Ranges.
  int CurrentPage = 0;
  // The title the dialog shows: "Print" in the session's language.
  std::string DisplayTitle() const;
  bool PrintToFile = false;
  std::string FileName;         // when printing to a file
  bool PostScript = false;      // that file is PostScript (else PDF)
  // Asks for a printer; true sets the current printer, false when cancelled.
  bool Execute();
  bool SetProperty(TReader& r, const std::string& name, const DfmValue& v) override;
};

// The platform's current printer (set by the printer-selection dialog).
std::string& CurrentPrinterName();

}  // namespace korva
