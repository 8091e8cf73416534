// The PDF device: cairo's PDF surface with embedded font subsets, named
// destinations for the outline, and a file that appears only when complete.
// cairo compresses every stream at zlib's default level (6) and has no
// setting for it; the default suits: on the load assembly report level 1
// would save under 3% of the run for a file 6% larger, level 9 a mere 0.2%
// of the file.
#include <cairo-pdf.h>
#include <cairo.h>
#include <charconv>
#include <cmath>

#include "i18n/Language.h"
#include "report/Devices.h"
#include "report/Generator.h"
#include "rtl/Exceptions.h"
#include "rtl/FileReplacement.h"
#include "rtl/Progress.h"

namespace korva::report {

namespace {
// A failed write is kept by the file and reported from there: cairo 1.16
// crashes when it finishes a PDF surface that met a write error.
cairo_status_t WriteToFile(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<TFileReplacement*>(closure)->Write(data, length);
  return CAIRO_STATUS_SUCCESS;
}

// A number for cairo's attribute strings, in whole points: cairo reads
// them with the process's locale, where a desktop session's decimal comma
// would make "12.5" an invalid attribute and fail the whole file.
std::string Number(double v) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, std::lround(v));
  return std::string(buf, r.ptr);
}

std::string DestName(std::size_t node) { return "n" + std::to_string(node); }

// Quotes a value for cairo's tag attribute syntax.
std::string Quoted(const std::string& s) {
  std::string out = "'";
  for (char c : s) {
    if (c == '\'' || c == '\\') out.push_back('\\');
    out.push_back(c);
  }
  out.push_back('\'');
  return out;
}
}  // namespace

TPdfWriter::TPdfWriter(std::string path, const std::string& title) : path_(std::move(path)) {
  if (path_.empty()) throw EInvalidOperation(i18n::Text("No PDF file given"));
  file_ = std::make_unique<TFileReplacement>(path_);
  // The first page sets its own size; A4 until then.
  surface_ = cairo_pdf_surface_create_for_stream(WriteToFile, file_.get(), MmToPt(kA4Width), MmToPt(kA4Height));
  cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_TITLE, title.c_str());
  cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATOR, "Korva");
}

TPdfWriter::~TPdfWriter() {
  if (surface_) cairo_surface_destroy(surface_);
  // An uncommitted file goes with its temporary file; the old one stays.
}

void TPdfWriter::AddPage(const TPage& page, const TFontTable& fonts, const std::vector<OutlineNode>& nodes) {
  for (; outlineDone_ < nodes.size() && nodes[outlineDone_].PageNo <= page.PageNo; ++outlineDone_) {
    const OutlineNode& n = nodes[outlineDone_];
    int parent = CAIRO_PDF_OUTLINE_ROOT;
    if (n.Parent >= 0 && static_cast<std::size_t>(n.Parent) < outlineIds_.size()) parent = outlineIds_[n.Parent];
    std::string link = "dest=" + Quoted(DestName(outlineDone_));
    const std::string text = n.Text.empty() ? std::string(" ") : n.Text;
    outlineIds_.push_back(cairo_pdf_surface_add_outline(surface_, parent, text.c_str(), link.c_str(),
                                                        cairo_pdf_outline_flags_t(0)));
  }
  cairo_pdf_surface_set_size(surface_, MmToPt(page.Width), MmToPt(page.Height));
  cairo_t* cr = cairo_create(surface_);
  // Destinations of the nodes on this page (and any left behind, so that no
  // outline entry points nowhere).
  for (; destDone_ < nodes.size() && nodes[destDone_].PageNo <= page.PageNo; ++destDone_) {
    const OutlineNode& n = nodes[destDone_];
    double y = n.PageNo == page.PageNo ? MmToPt(n.Y) : 0;
    std::string attrs = "name=" + Quoted(DestName(destDone_)) + " x=0 y=" + Number(y);
    cairo_tag_begin(cr, CAIRO_TAG_DEST, attrs.c_str());
    cairo_tag_end(cr, CAIRO_TAG_DEST);
  }
  RenderPage(cr, page, fonts);
  cairo_show_page(cr);
  cairo_status_t st = cairo_status(cr);
  cairo_destroy(cr);
  ++pages_;
  file_->CheckWrites();
  if (st != CAIRO_STATUS_SUCCESS)
    throw EInOutError(i18n::Text("Writing %1 failed: %2", {path_, cairo_status_to_string(st)}));
}

void TPdfWriter::SetInfo(const DocumentInfo& info) {
  const std::pair<cairo_pdf_metadata_t, const std::string*> entries[] = {
      {CAIRO_PDF_METADATA_TITLE, &info.Title},
      {CAIRO_PDF_METADATA_AUTHOR, &info.Author},
      {CAIRO_PDF_METADATA_SUBJECT, &info.Subject},
      {CAIRO_PDF_METADATA_CREATOR, &info.Creator}};
  for (const auto& [key, value] : entries)
    if (!value->empty()) cairo_pdf_surface_set_metadata(surface_, key, value->c_str());
}

void TPdfWriter::Commit() {
  if (!surface_) throw EInvalidOperation(i18n::Text("%1 already finished", {"PDF"}));
  if (pages_ == 0) throw EInvalidOperation(i18n::Text("%1 without pages", {"PDF"}));
  cairo_surface_finish(surface_);
  cairo_status_t st = cairo_surface_status(surface_);
  cairo_surface_destroy(surface_);
  surface_ = nullptr;
  if (st != CAIRO_STATUS_SUCCESS) {
    file_->Discard();
    throw EInOutError(i18n::Text("Could not write %1: %2", {path_, cairo_status_to_string(st)}));
  }
  file_->Commit();
}

}  // namespace korva::report

namespace korva::report {

void WriteReportPdf(TReport& report, const std::string& path) {
  TPdfWriter pdf(path, report.DocumentName);
  TPageGenerator gen(report, nullptr);
  gen.Start();
  pdf.SetInfo(report.PdfInfo());  // the data is open now: its session is known
  TProgress progress(ProgressWork::Generating);
  for (int made = 0;; ++made) {
    progress.Step(made + 1);
    auto page = gen.NextPage();
    if (!page) break;
    pdf.AddPage(*page, *gen.Fonts(), gen.Outline());
  }
  pdf.Commit();
}

void WritePagesPdf(const std::vector<const TPage*>& pages, const TFontTable& fonts,
                   const std::vector<OutlineNode>& outline, const std::string& path, const DocumentInfo& info) {
  if (pages.empty()) throw EInvalidOperation("Nenhuma página a gravar");
  TPdfWriter pdf(path, info.Title);
  pdf.SetInfo(info);
  TProgress progress(ProgressWork::Printing);
  const int total = static_cast<int>(pages.size());
  for (int i = 0; i < total; ++i) {
    progress.Step(i + 1, total);
    pdf.AddPage(*pages[static_cast<std::size_t>(i)], fonts, outline);
  }
  pdf.Commit();
}

}  // namespace korva::report
