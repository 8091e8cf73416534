// Output devices of the report engine: pages drawn with cairo onto a PDF
// file, a PNG image or a print job handed to CUPS.
#pragma once
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "report/Page.h"
#include "report/Report.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace korva {
class TFileReplacement;
}

namespace korva::report {

// Draws a page; `cr` is in points with the page's top left at the origin.
void RenderPage(cairo_t* cr, const TPage& page, const TFontTable& fonts);

// A PDF being written: pages and outline nodes go in as they come; the file
// appears under its name only when Commit succeeds (rtl/FileReplacement.h:
// written beside it first, with the mode a new or replaced file should have),
// so a failure never leaves a half-written file behind.
class TPdfWriter {
public:
  TPdfWriter(std::string path, const std::string& title);
  ~TPdfWriter();
  TPdfWriter(const TPdfWriter&) = delete;
  TPdfWriter& operator=(const TPdfWriter&) = delete;

  // `outline` is the report's outline as far as it is known: nodes not yet
  // written join the file's outline, and those on this page get their
  // destinations. Nodes come in page order, each parent before its children.
  void AddPage(const TPage& page, const TFontTable& fonts, const std::vector<OutlineNode>& outline = {});
  // The document's title, author, subject and creator (the empty ones stay as they are).
  void SetInfo(const DocumentInfo& info);
  void Commit();
  int PageCount() const { return pages_; }

private:
  std::string path_;
  std::unique_ptr<TFileReplacement> file_;
  cairo_surface_t* surface_ = nullptr;
  int pages_ = 0;
  std::size_t outlineDone_ = 0, destDone_ = 0;
  std::vector<int> outlineIds_;
};

// A PostScript file being written, a page at a time; like the PDF writer it
// appears under its name only when Commit succeeds.
class TPsWriter {
public:
  TPsWriter(std::string path, const std::string& title);
  ~TPsWriter();
  TPsWriter(const TPsWriter&) = delete;
  TPsWriter& operator=(const TPsWriter&) = delete;
  void AddPage(const TPage& page, const TFontTable& fonts);
  void Commit();
  int PageCount() const { return pages_; }

private:
  std::string path_;
  std::unique_ptr<TFileReplacement> file_;
  cairo_surface_t* surface_ = nullptr;
  int pages_ = 0;
};

// Generates the whole report into a PDF file.
void WriteReportPdf(TReport& report, const std::string& path);
// Writes generated pages (and their outline) to a PDF file.
void WritePagesPdf(const std::vector<const TPage*>& pages, const TFontTable& fonts,
                   const std::vector<OutlineNode>& outline, const std::string& path, const DocumentInfo& info);

// A page as a PNG image at `dpi` dots per inch, white paper.
void WritePagePng(const TPage& page, const TFontTable& fonts, const std::string& path, double dpi = 96);
// A page drawn into a new image surface (caller destroys it).
cairo_surface_t* RenderPageImage(const TPage& page, const TFontTable& fonts, double scale);

// Printing through CUPS. The pages in the settings' range are written as
// PDF and sent as one job of `Copies` copies to the named (or the default)
// printer; with PrintToFile the PDF goes to FileName instead.
void PrintReportToPrinter(TReport& report, const PrintSettings& settings);
// Same for pages already generated (the viewer prints what it shows).
void PrintPages(const std::vector<const TPage*>& pages, const TFontTable& fonts,
                const std::vector<OutlineNode>& outline, const TReport& report, const PrintSettings& settings);
// The job id of the last job sent by this process (0 before any).
int LastPrintJobId();

}  // namespace korva::report
