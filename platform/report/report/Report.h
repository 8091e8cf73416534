// A banded report: page set-up, the page header and footer, groups, the
// detail band repeated once per row of the pipeline, and the summary.
// Print sends it to the device named by DeviceType.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "report/Band.h"
#include "report/DataSet.h"
#include "report/Types.h"
#include "rtl/DateTime.h"

namespace korva::report {

inline constexpr std::string_view dtScreen = "Screen";
inline constexpr std::string_view dtPrinter = "Printer";
inline constexpr std::string_view dtPDFFile = "PDFFile";

enum class Duplex { Simplex, LongEdge, ShortEdge };

// The choices of a print job. Pages are absolute page numbers, 0 meaning
// "from the first" / "to the last".
struct PrintSettings {
  std::string PrinterName;  // empty: the system's default printer
  std::string BinName;      // empty: the printer's own choice of tray
  Duplex Sides = Duplex::Simplex;
  int Copies = 1;
  bool Collate = true;
  int FromPage = 0;
  int ToPage = 0;
  // Pages chosen one range at a time ("1,3" is {1,1} and {3,3}); when given,
  // they decide and FromPage / ToPage only bound them.
  std::vector<std::pair<int, int>> Ranges;
  bool PrintToFile = false;
  std::string FileName;     // the file written when printing to a file
  bool PostScript = false;  // that file is PostScript instead of PDF
  // The page on the screen when the dialog is asked for (0: none): the
  // dialog offers it as the current page.
  int CurrentPage = 0;
};

// What a written PDF says of itself; empty entries are left out.
struct DocumentInfo {
  std::string Title, Author, Subject, Creator;
};

// A stored file name as a path of this system: a leading "($MyDocuments)"
// becomes the user's documents folder (and its backslashes slashes).
std::string ExpandFileName(const std::string& stored);
// The user's documents folder: the desktop's documents folder
// (user-dirs.dirs), else ~/Documents, else the home folder.
std::string DocumentsFolder();

// The print dialog belongs to the user interface; it installs a handler
// that fills the settings and answers false when the user cancels.
using PrintDialogHandler = std::function<bool(class TReport&, PrintSettings&)>;
void SetPrintDialogHandler(PrintDialogHandler handler);
const PrintDialogHandler& GetPrintDialogHandler();

// The screen device: a page viewer that generates the report lazily.
class ScreenDevice {
public:
  virtual ~ScreenDevice() = default;
  virtual void ReceiveReport(class TReport& report) = 0;
  // Generates every page still missing (printing needs a quiet pipeline).
  virtual void FinishGeneration() = 0;
  // The report is going away.
  virtual void DetachReport(class TReport& report) = 0;
};

struct OutlineSettings {
  bool Enabled = true;
  bool PageNodes = true;
  bool GroupNodes = true;
};

class TReport {
public:
  explicit TReport(std::string name = "Report");
  virtual ~TReport();
  TReport(const TReport&) = delete;
  TReport& operator=(const TReport&) = delete;

  std::string Name;
  PageSetup Page;
  std::string DocumentName = "Report";  // the print job's name
  std::string DeviceType = std::string(dtScreen);
  bool ShowPrintDialog = true;
  bool AllowPrintToFile = false;
  // The PDF file of the "PDFFile" device, and the file the print dialog
  // offers for printing to a file (stored names are expanded).
  std::string TextFileName;
  // The format of files printed to; the engine writes PDF whatever it says.
  std::string DefaultFileDeviceType = "PDF";
  // Kept with the layout for archiving and mailing, which this engine does not do.
  bool AllowPrintToArchive = false;
  std::string ArchiveFileName;
  std::string EmailReportFormat = "PDF";
  PrintSettings PrinterSetup;
  // The print dialog's choices become the report's printer set-up.
  bool SavePrinterSetup = false;
  // An empty title takes the title of the report's window (or
  // DocumentName), an empty author the user of the data's session.
  DocumentInfo PDFSettings{"", "", "", "Korva ERP"};
  OutlineSettings Outline;
  bool ThumbnailsEnabled = true;
  bool TextSearchEnabled = true;
  DataPipeline* Pipeline = nullptr;
  // Runs once before each generation.
  std::function<void(TReport&)> BeforePrint;
  // Date and time printed by the system variables; the clock when unset.
  std::optional<TDateTime> PrintDateTime;
  // Caption of the page-number description ("Página 3").
  std::string PageNoCaption = "Página";

  TBand& HeaderBand() { return *bands_[0]; }
  TBand& DetailBand() { return *bands_[1]; }
  TBand& SummaryBand() { return *bands_[2]; }
  TBand& FooterBand() { return *bands_[3]; }
  // Puts a band owned elsewhere in place of the report's own band of that
  // kind (header, detail, summary or footer); it leaves when destroyed.
  void SetBand(TBand* band);

  TGroup& AddGroup(std::string name);
  // Appends a group owned elsewhere; it leaves when destroyed.
  void InsertGroup(TGroup* group);
  void RemoveGroup(TGroup* group);
  int GroupCount() const { return static_cast<int>(groups_.size()); }
  TGroup& Groups(int index) const;

  // Finds a component on any band by name (case ignored).
  TPrintable* FindComponent(std::string_view name) const;
  template <class T>
  T* Find(std::string_view name) const { return dynamic_cast<T*>(FindComponent(name)); }
  std::vector<TBand*> AllBands();

  // Prints to DeviceType: the screen device (viewer), the PDF file
  // TextFileName, or the printer after the print dialog (unless
  // ShowPrintDialog is false).
  void Print();
  // Generates to the current device without dialogs.
  void PrintToDevices();

  void SetScreenDevice(ScreenDevice* device) { screen_ = device; }
  ScreenDevice* GetScreenDevice() const { return screen_; }

  // The printer set-up for a job, with the print dialog unless the report
  // says not to show it; false when the user cancels.
  bool AskPrintSettings(PrintSettings& settings);
  // What the PDFs written of this report say of themselves.
  DocumentInfo PdfInfo() const;

protected:
  // The title of the window the report is on; empty when it is on none.
  virtual std::string WindowTitle() const { return {}; }

private:
  friend class TBand;
  friend class TGroup;
  static int Slot(BandKind kind);
  void BandGone(TBand* band);
  std::unique_ptr<TBand> own_[4];
  TBand* bands_[4];  // header, detail, summary, footer
  std::vector<TGroup*> groups_;
  std::vector<std::unique_ptr<TGroup>> ownGroups_;
  ScreenDevice* screen_ = nullptr;
  bool dying_ = false;
};

}  // namespace korva::report
