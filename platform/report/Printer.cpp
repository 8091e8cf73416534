// The printer device: the chosen pages become one PDF job for CUPS, which
// every current driver accepts; printing to a file keeps that PDF, or
// writes PostScript when the user chose that format.
#include <cairo-ps.h>
#include <cairo.h>
#include <cups/cups.h>

#include <optional>
#include <cstdlib>
#include <unistd.h>

#include "i18n/Language.h"
#include "report/Devices.h"
#include "report/Generator.h"
#include "rtl/Exceptions.h"
#include "rtl/FileReplacement.h"
#include "rtl/Progress.h"
#include "rtl/SysUtils.h"

namespace korva::report {

namespace {
// Prints a report, or pages already made, through CUPS or into a PDF or PostScript file. Both
// entry points check the settings first and then pick pages with InRange. PrintReportToPrinter
// generates pages one at a time and stops after the last one wanted, while PrintPages filters a
// finished list. A printer job is written to a temporary PDF, which SendToCups hands over once the
// writer has committed it. The id of the last accepted job is kept here for LastPrintJobId; a
// failed job or a print to file leaves it as it was.
int g_lastJob = 0;

// Throws before a page is generated or a file is created, so bad settings leave nothing behind.
// Both entry points rely on this check; InRange and LastWanted do not repeat it.
void CheckSettings(const TReport& report, const PrintSettings& s) {
  if (s.Copies < 1 || s.Copies > 9999)
    throw EInvalidOperation(i18n::Text("Invalid number of copies: %1", {std::to_string(s.Copies)}));
  // A zero means that end is open: 5 to 0 passes and runs from page 5 to the end, while 5 to 3 is
  // refused.
  auto badRange = [](int from, int to) { return from < 0 || to < 0 || (to > 0 && from > to); };
  if (badRange(s.FromPage, s.ToPage))
    throw EInvalidOperation(
        i18n::Text("Invalid page range: %1 to %2", {std::to_string(s.FromPage), std::to_string(s.ToPage)}));
  for (const auto& [from, to] : s.Ranges)
    if (from < 1 || badRange(from, to))
      throw EInvalidOperation(i18n::Text("Invalid page range: %1 to %2", {std::to_string(from), std::to_string(to)}));
  if (s.PrintToFile) {
    if (!report.AllowPrintToFile) throw EInvalidOperation(i18n::Text("Printing to a file is not allowed"));
    // Trimmed for the test alone: a name of blanks counts as none, but a name with blanks around
    // it is used as given.
    if (Trim(s.FileName).empty()) throw EInvalidOperation(i18n::Text("No print file given"));
  }
}

// A page must pass two tests: the main FromPage/ToPage span, and then at least one entry of Ranges
// if there are any. With ToPage 10 and the ranges 2-3 and 8-12, page 9 is printed but page 11 is
// not.
bool InRange(const PrintSettings& s, int pageNo) {
  if (pageNo < std::max(1, s.FromPage) || (s.ToPage > 0 && pageNo > s.ToPage)) return false;
  if (s.Ranges.empty()) return true;
  for (const auto& [from, to] : s.Ranges)
    if (pageNo >= from && pageNo <= to) return true;
  return false;
}

// The last page any range asks for (0: to the end).
int LastWanted(const PrintSettings& s) {
  if (s.Ranges.empty()) return s.ToPage;
  int last = 0;
  for (const auto& [from, to] : s.Ranges) last = std::max(last, to);
  return s.ToPage > 0 ? std::min(last, s.ToPage) : last;
}

// The outline of the chosen pages only: a node on a page left out goes,
// and its children hang from its nearest ancestor that stays.
std::vector<OutlineNode> ChosenOutline(const std::vector<OutlineNode>& nodes, const PrintSettings& s) {
  // Maps each old node position to its position in the result; -1 marks a node that was left out.
  std::vector<int> index(nodes.size(), -1);
  std::vector<OutlineNode> out;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    if (!InRange(s, nodes[i].PageNo)) continue;
    OutlineNode n = nodes[i];
    int p = n.Parent;
    // Climbs past ancestors that were left out. Take nodes on pages 1, 2 and 3, each the child of
    // the one before, with page 2 not chosen: index is 0, -1 for the first two, so the third
    // climbs from parent 1 to parent 0 and ends up as a child of new node 0.
    while (p >= 0 && static_cast<std::size_t>(p) < i && index[static_cast<std::size_t>(p)] < 0)
      p = nodes[static_cast<std::size_t>(p)].Parent;
    // Parents are looked up among earlier nodes, whose index is already settled. A parent at or
    // after this node makes it a root.
    n.Parent = p >= 0 && static_cast<std::size_t>(p) < i ? index[static_cast<std::size_t>(p)] : -1;
    index[i] = static_cast<int>(out.size());
    out.push_back(std::move(n));
  }
  return out;
}

// Stream callback for cairo. The result of Write is not passed on to cairo, so AddPage asks the
// file itself through CheckWrites.
cairo_status_t WriteToFile(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<TFileReplacement*>(closure)->Write(data, length);
  return CAIRO_STATUS_SUCCESS;
}

// A temporary file name for the job, removed when the job is handed over.
class TempPdf {
public:
  // mkstemp creates the file at once, which reserves the name. The descriptor is closed because
  // the PDF writers and CUPS work by path.
  TempPdf() {
    const char* dir = std::getenv("TMPDIR");
    std::string pattern = std::string(dir && *dir ? dir : "/tmp") + "/korva-print-XXXXXX";
    // mkstemp writes the chosen letters over the X's, so it needs a writable buffer with its own
    // terminator.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    int fd = ::mkstemp(buf.data());
    if (fd < 0) throw EInOutError(i18n::Text("Could not create the temporary print file"));
    ::close(fd);
    path = buf.data();
  }
  // Also runs when writing or sending throws, so a failed job leaves no temporary file.
  ~TempPdf() { ::unlink(path.c_str()); }
  std::string path;
};

// The PDF already holds just the chosen pages, once each; the copies are left to CUPS through the
// job options. No printer name means the CUPS default printer.
void SendToCups(const std::string& pdf, const std::string& title, const PrintSettings& s) {
  std::string printer = s.PrinterName;
  if (printer.empty()) {
    const char* def = cupsGetDefault();
    if (!def) throw Exception(i18n::Text("No printer available"));
    printer = def;
  }
  cups_option_t* options = nullptr;
  int n = 0;
  n = cupsAddOption("copies", std::to_string(s.Copies).c_str(), n, &options);
  // Indexed by the value of Sides, so the order here must match the Duplex enumeration.
  static const char* const kSides[] = {"one-sided", "two-sided-long-edge", "two-sided-short-edge"};
  n = cupsAddOption("sides", kSides[static_cast<int>(s.Sides)], n, &options);
  if (!s.BinName.empty()) n = cupsAddOption("media-source", s.BinName.c_str(), n, &options);
  // Collation has a meaning only with more than one copy, so it is not sent for a single one.
  if (s.Copies > 1)
    n = cupsAddOption("multiple-document-handling",
                      s.Collate ? "separate-documents-collated-copies" : "separate-documents-uncollated-copies", n,
                      &options);
  // CUPS returns job id 0 on failure. The options are freed right after the call, before any of
  // the throws below.
  int job = cupsPrintFile(printer.c_str(), pdf.c_str(), title.c_str(), n, options);
  cupsFreeOptions(n, options);
  if (job == 0) {
    // No server to ask (none running, or the settings name one that is
    // gone): say which server was asked, from the CUPS settings.
    http_t* server = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 5000, nullptr);
    if (!server)
      throw Exception(i18n::Text("Printing on %1 failed: %2",
                                 {printer, i18n::Text("no print server answered at %1", {cupsServer()})}));
    httpClose(server);
    throw Exception(i18n::Text("Printing on %1 failed: %2", {printer, cupsLastErrorString()}));
  }
  g_lastJob = job;
}
}  // namespace

int LastPrintJobId() { return g_lastJob; }

// The A4 size is a starting value; AddPage sets the real size for each page. The title and creator
// comments are given before the first page because they belong in the document header.
TPsWriter::TPsWriter(std::string path, const std::string& title) : path_(std::move(path)) {
  if (path_.empty()) throw EInvalidOperation(i18n::Text("No PostScript file given"));
  file_ = std::make_unique<TFileReplacement>(path_);
  surface_ = cairo_ps_surface_create_for_stream(WriteToFile, file_.get(), MmToPt(210), MmToPt(297));
  cairo_ps_surface_dsc_comment(surface_, ("%%Title: " + title).c_str());
  cairo_ps_surface_dsc_comment(surface_, "%%Creator: Korva");
}

// The surface goes first, in the body, because destroying it can still send output to file_, which
// is released afterwards with the members.
TPsWriter::~TPsWriter() {
  if (surface_) cairo_surface_destroy(surface_);
}

void TPsWriter::AddPage(const TPage& page, const TFontTable& fonts) {
  // cairo wants the size set before anything is drawn on the page.
  cairo_ps_surface_set_size(surface_, MmToPt(page.Width), MmToPt(page.Height));
  cairo_t* cr = cairo_create(surface_);
  RenderPage(cr, page, fonts);
  cairo_show_page(cr);
  // Read before cairo_destroy, since the status belongs to the context.
  const cairo_status_t st = cairo_status(cr);
  cairo_destroy(cr);
  ++pages_;
  file_->CheckWrites();
  if (st != CAIRO_STATUS_SUCCESS)
    throw EInOutError(i18n::Text("Writing %1 failed: %2", {path_, cairo_status_to_string(st)}));
}

// Ends the document and then puts the file in place; it works once, and not without a page.
void TPsWriter::Commit() {
  if (!surface_) throw EInvalidOperation(i18n::Text("%1 already finished", {"PostScript"}));
  if (pages_ == 0) throw EInvalidOperation(i18n::Text("%1 without pages", {"PostScript"}));
  // Finishing writes the rest of the document through the callback, so it must come before the
  // file's own Commit.
  cairo_surface_finish(surface_);
  const cairo_status_t st = cairo_surface_status(surface_);
  cairo_surface_destroy(surface_);
  // Marks the writer as finished: a second Commit throws, and the destructor does not destroy the
  // surface again.
  surface_ = nullptr;
  if (st != CAIRO_STATUS_SUCCESS)
    throw EInOutError(i18n::Text("Writing %1 failed: %2", {path_, cairo_status_to_string(st)}));
  file_->Commit();
}

// Generates the report anew for this print. Pages before the range are generated too and then
// dropped, since the generator hands them out in sequence.
void PrintReportToPrinter(TReport& report, const PrintSettings& settings) {
  CheckSettings(report, settings);
  const int last = LastWanted(settings);
  if (settings.PrintToFile && settings.PostScript) {
    TPsWriter ps(settings.FileName, report.DocumentName);
    TPageGenerator gen(report, nullptr);
    gen.Start();
    TProgress progress(ProgressWork::Printing);
    for (int made = 0;; ++made) {
      progress.Step(made + 1, last);
      auto page = gen.NextPage();
      // For pages 2 to 3 the generator makes pages 1 to 4, and page 4 ends the loop. With last at
      // 0 the loop runs until there are no more pages.
      if (!page || (last > 0 && page->PageNo > last)) break;
      if (InRange(settings, page->PageNo)) ps.AddPage(*page, *gen.Fonts());
    }
    if (ps.PageCount() == 0) throw EInvalidOperation("Nenhuma página no intervalo escolhido");
    ps.Commit();
    return;
  }
  // Only a job for the printer needs a file of its own.
  std::optional<TempPdf> temp;
  if (!settings.PrintToFile) temp.emplace();
  const std::string& target = settings.PrintToFile ? settings.FileName : temp->path;
  {
    // This block ends the writer and the generator before the file is sent to CUPS.
    TPdfWriter pdf(target, report.DocumentName);
    TOutlineOfPages outline(settings.FromPage, settings.ToPage);
    TPageGenerator gen(report, nullptr);
    gen.Start();
    pdf.SetInfo(report.PdfInfo());
    TProgress progress(ProgressWork::Printing);
    for (int made = 0;; ++made) {
      progress.Step(made + 1, last);
      auto page = gen.NextPage();
      if (!page || (last > 0 && page->PageNo > last)) break;
      if (!InRange(settings, page->PageNo)) continue;
      const auto& nodes = outline.Update(gen.Outline());
      // The outline object knows just the main page span; separate ranges need the further filter.
      pdf.AddPage(*page, *gen.Fonts(), settings.Ranges.empty() ? nodes : ChosenOutline(nodes, settings));
    }
    if (pdf.PageCount() == 0) throw EInvalidOperation("Nenhuma página no intervalo escolhido");
    pdf.Commit();
  }
  if (!settings.PrintToFile) SendToCups(temp->path, report.DocumentName, settings);
}

// Prints pages that already exist, so nothing is generated again and the progress total is exact.
void PrintPages(const std::vector<const TPage*>& pages, const TFontTable& fonts,
                const std::vector<OutlineNode>& outline, const TReport& report, const PrintSettings& settings) {
  CheckSettings(report, settings);
  std::vector<const TPage*> chosen;
  for (const TPage* p : pages)
    if (InRange(settings, p->PageNo)) chosen.push_back(p);
  // Thrown before a writer exists, so an empty choice does not touch the target file.
  if (chosen.empty()) throw EInvalidOperation("Nenhuma página no intervalo escolhido");
  TOutlineOfPages ofChosen(settings.FromPage, settings.ToPage);
  const std::vector<OutlineNode> chosenOutline =
      settings.Ranges.empty() ? ofChosen.Update(outline) : ChosenOutline(ofChosen.Update(outline), settings);
  if (settings.PrintToFile && settings.PostScript) {
    TPsWriter ps(settings.FileName, report.DocumentName);
    TProgress progress(ProgressWork::Printing);
    const int total = static_cast<int>(chosen.size());
    for (int i = 0; i < total; ++i) {
      progress.Step(i + 1, total);
      ps.AddPage(*chosen[static_cast<std::size_t>(i)], fonts);
    }
    ps.Commit();
    return;
  }
  if (settings.PrintToFile) {
    WritePagesPdf(chosen, fonts, chosenOutline, settings.FileName, report.PdfInfo());
    return;
  }
  TempPdf temp;
  WritePagesPdf(chosen, fonts, chosenOutline, temp.path, report.PdfInfo());
  SendToCups(temp.path, report.DocumentName, settings);
}

}  // namespace korva::report
