// Turns korva-host report's filters into the scripted user's steps and reads back what the window did.
#include "ReportScript.h"

#include <sstream>

#include "office/WriteFailure.h"
#include "rtl/Exceptions.h"

namespace korva::host {

namespace {

// The "all companies" entry of the window's company list.
constexpr const char* kTodasAsEmpresas = "(00) < Todas >";
// What exportar_excel2 asks once the workbook is saved (the transcript
// leaves out carriage returns).
constexpr const char* kExportacaoConcluida = "Exportação concluída! \nDeseja visualizar a planilha?";
// How office/WriteFailure.h words a file that cannot be written.
constexpr const char* kNaoGravou = "Não foi possível gravar o arquivo ";

// A failure to write the output has its own exit status; the window's
// workbook message puts its own words before the cause, which a command
// line tells first.
void Judge(ReportOutcome& r, const std::string& message) {
  r.message = message;
  const auto cause = message.find(std::string("\n\n") + kNaoGravou);
  if (cause != std::string::npos) r.message = message.substr(cause + 2) + "\n" + message.substr(0, cause);
  if (r.message.rfind(kNaoGravou, 0) == 0) r.status = 3;
}

// A quoted text of the transcript, from its opening quote at `at`; `at`
// moves past the closing one.
std::string Unquote(const std::string& s, std::size_t& at) {
  std::string out;
  if (at >= s.size() || s[at] != '"') return out;
  for (++at; at < s.size(); ++at) {
    const char c = s[at];
    if (c == '"') {
      ++at;
      break;
    }
    if (c == '\\' && at + 1 < s.size()) {
      const char n = s[++at];
      out += n == 'n' ? '\n' : n;
    } else {
      out += c;
    }
  }
  return out;
}

std::string Word(const std::string& s, std::size_t& at) {
  while (at < s.size() && s[at] == ' ') ++at;
  const std::size_t start = at;
  while (at < s.size() && s[at] != ' ') ++at;
  return s.substr(start, at - start);
}

void SkipBlanks(const std::string& s, std::size_t& at) {
  while (at < s.size() && s[at] == ' ') ++at;
}

}  // namespace

std::string ScriptText(const std::string& text) { return "\"" + text + "\""; }

std::string ReportScript(const ReportOptions& o) {
  std::ostringstream s;
  s << "# korva-host report: the VEN122 window's filters, then the output\n";
  // A company other than "all" is the session's; the window starts on it.
  if (o.company && *o.company == 0) s << "pick cmbEmpresa " << ScriptText(kTodasAsEmpresas) << "\n";
  if (o.from) s << "type edtDataInicial " << *o.from << "\n";
  if (o.to) s << "type edtDataFinal " << *o.to << "\n";
  if (o.manifest) s << "type edtRomaneio " << *o.manifest << "\n";
  if (o.driver) s << "type edtMotorista " << *o.driver << "\n";
  if (o.plate) s << "type edtPlaca " << ScriptText(*o.plate) << "\n";
  // Both options start ticked.
  if (!o.pagePerManifest) s << "click chkExibirRomaneio\n";
  if (!o.address) s << "click chkEnderecoEntrega\n";
  switch (o.output) {
    case ReportOutput::Pdf:
      s << "click B_Imprime\nprint file " << ScriptText(o.target) << "\n";
      break;
    case ReportOutput::Printer:
      s << "click B_Imprime\nprint " << o.target << " copies " << o.copies << "\n";
      break;
    case ReportOutput::Xlsx:
      // The export dialog starts on Excel; the workbook is not opened.
      s << "click B_Exportar\ntype caminho " << ScriptText(o.target) << "\nclick B_Localiza\nanswer No\nclick B_Sair\n";
      break;
    case ReportOutput::None:
      break;
  }
  s << "click B_Sair\n";
  return s.str();
}

std::vector<TranscriptLine> ReadTranscript(const std::string& text) {
  std::vector<TranscriptLine> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) {
    TranscriptLine t;
    std::size_t at = 0;
    const std::string kind = Word(l, at);
    if (kind == "show" || kind == "hide") {
      t.kind = kind == "show" ? TranscriptLine::Show : TranscriptLine::Hide;
      t.name = Word(l, at);
      SkipBlanks(l, at);
      t.caption = Unquote(l, at);
      SkipBlanks(l, at);
      t.text = Unquote(l, at);
    } else if (kind == "error") {
      t.kind = TranscriptLine::Error;
      t.name = Word(l, at);
      SkipBlanks(l, at);
      t.text = Unquote(l, at);
    } else if (kind == "report") {
      t.kind = TranscriptLine::Report;
      SkipBlanks(l, at);
      t.text = l.substr(at);
    } else {
      t.text = l;
    }
    lines.push_back(std::move(t));
  }
  return lines;
}

ReportOutcome JudgeTranscript(const std::vector<TranscriptLine>& lines, const ReportOptions& o) {
  ReportOutcome r;
  std::string firstReport;
  for (const TranscriptLine& l : lines) {
    if (l.kind == TranscriptLine::Show && l.name == "MessageDialog") {
      if (o.output == ReportOutput::Xlsx && l.text == kExportacaoConcluida) {
        r.exported = true;
        continue;
      }
      // The window's checks refuse a value with an error message; any other
      // message means the work itself went wrong.
      r.status = l.caption == "Error" ? 2 : 1;
      Judge(r, l.text);
      return r;
    }
    if (l.kind == TranscriptLine::Error) {
      // A value the window could not take (a date that is no date).
      r.status = l.name == "EConvertError" ? 2 : 1;
      Judge(r, l.name == "EInOutError" && office::ErroDaMensagem(l.text)
                   ? office::MensagemDeFalha(o.target, EInOutError(l.text))
                   : l.text);
      return r;
    }
    if (l.kind == TranscriptLine::Report && firstReport.empty()) firstReport = l.text;
  }
  if (!firstReport.empty()) {
    r.status = 1;
    r.message = "the window did not go as expected: " + firstReport;
  } else if (o.output == ReportOutput::Xlsx && !r.exported) {
    r.status = 1;
    r.message = "the window did not export the workbook";
  }
  return r;
}

}  // namespace korva::host
