// The printer device: the chosen pages become one PDF job for CUPS, which
// every current driver accepts; printing to a file keeps that PDF instead.
#include <cups/cups.h>
#include <cstdlib>
#include <unistd.h>

#include "report/Devices.h"
#include "report/Generator.h"
#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"

namespace korva::report {

namespace {
int g_lastJob = 0;

void CheckSettings(const TReport& report, const PrintSettings& s) {
  if (s.Copies < 1 || s.Copies > 9999) throw EInvalidOperation("Número de cópias inválido: " + std::to_string(s.Copies));
  if (s.FromPage < 0 || s.ToPage < 0 || (s.ToPage > 0 && s.FromPage > s.ToPage))
    throw EInvalidOperation("Intervalo de páginas inválido: " + std::to_string(s.FromPage) + " a " +
                            std::to_string(s.ToPage));
  if (s.PrintToFile) {
    if (!report.AllowPrintToFile) throw EInvalidOperation("A impressão em arquivo não está permitida");
    if (Trim(s.FileName).empty()) throw EInvalidOperation("Arquivo de impressão não informado");
  }
}

bool InRange(const PrintSettings& s, int pageNo) {
  return pageNo >= std::max(1, s.FromPage) && (s.ToPage == 0 || pageNo <= s.ToPage);
}

// A temporary file name for the job, removed when the job is handed over.
class TempPdf {
public:
  TempPdf() {
    const char* dir = std::getenv("TMPDIR");
    std::string pattern = std::string(dir && *dir ? dir : "/tmp") + "/korva-print-XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    int fd = ::mkstemp(buf.data());
    if (fd < 0) throw EInOutError("Não foi possível criar o arquivo temporário de impressão");
    ::close(fd);
    path = buf.data();
  }
  ~TempPdf() { ::unlink(path.c_str()); }
  std::string path;
};

void SendToCups(const std::string& pdf, const std::string& title, const PrintSettings& s) {
  std::string printer = s.PrinterName;
  if (printer.empty()) {
    const char* def = cupsGetDefault();
    if (!def) throw Exception("Nenhuma impressora disponível");
    printer = def;
  }
  cups_option_t* options = nullptr;
  int n = 0;
  n = cupsAddOption("copies", std::to_string(s.Copies).c_str(), n, &options);
  static const char* const kSides[] = {"one-sided", "two-sided-long-edge", "two-sided-short-edge"};
  n = cupsAddOption("sides", kSides[static_cast<int>(s.Sides)], n, &options);
  if (!s.BinName.empty()) n = cupsAddOption("media-source", s.BinName.c_str(), n, &options);
  if (s.Copies > 1)
    n = cupsAddOption("multiple-document-handling",
                      s.Collate ? "separate-documents-collated-copies" : "separate-documents-uncollated-copies", n,
                      &options);
  int job = cupsPrintFile(printer.c_str(), pdf.c_str(), title.c_str(), n, options);
  cupsFreeOptions(n, options);
  if (job == 0) throw Exception("Falha ao imprimir em " + printer + ": " + cupsLastErrorString());
  g_lastJob = job;
}
}  // namespace

int LastPrintJobId() { return g_lastJob; }

void PrintReportToPrinter(TReport& report, const PrintSettings& settings) {
  CheckSettings(report, settings);
  TempPdf temp;
  const std::string& target = settings.PrintToFile ? settings.FileName : temp.path;
  {
    TPdfWriter pdf(target, report.DocumentName);
    TOutlineOfPages outline(settings.FromPage, settings.ToPage);
    TPageGenerator gen(report, nullptr);
    gen.Start();
    pdf.SetInfo(report.PdfInfo());
    while (auto page = gen.NextPage()) {
      if (settings.ToPage > 0 && page->PageNo > settings.ToPage) break;
      if (InRange(settings, page->PageNo)) pdf.AddPage(*page, *gen.Fonts(), outline.Update(gen.Outline()));
    }
    if (pdf.PageCount() == 0) throw EInvalidOperation("Nenhuma página no intervalo escolhido");
    pdf.Commit();
  }
  if (!settings.PrintToFile) SendToCups(temp.path, report.DocumentName, settings);
}

void PrintPages(const std::vector<const TPage*>& pages, const TFontTable& fonts,
                const std::vector<OutlineNode>& outline, const TReport& report, const PrintSettings& settings) {
  CheckSettings(report, settings);
  std::vector<const TPage*> chosen;
  for (const TPage* p : pages)
    if (InRange(settings, p->PageNo)) chosen.push_back(p);
  if (chosen.empty()) throw EInvalidOperation("Nenhuma página no intervalo escolhido");
  TOutlineOfPages ofChosen(settings.FromPage, settings.ToPage);
  const std::vector<OutlineNode>& chosenOutline = ofChosen.Update(outline);
  if (settings.PrintToFile) {
    WritePagesPdf(chosen, fonts, chosenOutline, settings.FileName, report.PdfInfo());
    return;
  }
  TempPdf temp;
  WritePagesPdf(chosen, fonts, chosenOutline, temp.path, report.PdfInfo());
  SendToCups(temp.path, report.DocumentName, settings);
}

}  // namespace korva::report
