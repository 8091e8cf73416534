// The listing of the accounting inconsistencies: its grid, count and
// printed report.
#include "U_ProcessarContabilizacaoInconsistencia.h"

#include "data/U_KORVA.h"
#include "rtl/DateTime.h"
#include "rtl/FormatSettings.h"
#include "ui/Reader.h"
#include "U_ProcessarContabilizacaoInconsistencia.dfm.inc"

namespace ven122 {

using korva::TF_Single_Form5;
using korva::TObject;

TF_ProcessarContabilizacaoInconsistencia* F_ProcessarContabilizacaoInconsistencia = nullptr;

// The column pointers have no entry here, so FormCreate has to look them up in the view. Handler
// and field names are plain strings: the compiler does not notice when one stops matching the
// stored definition.
KORVA_REGISTER_CLASS(TF_ProcessarContabilizacaoInconsistencia, TF_Single_Form5, [](auto& c) {
  c.Method("FormCreate", &TF_ProcessarContabilizacaoInconsistencia::FormCreate);
  c.Method("FormShow", &TF_ProcessarContabilizacaoInconsistencia::FormShow);
  c.Method("B_ImprimeClick", &TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick);
  c.Method("RelatorioBeforePrint", &TF_ProcessarContabilizacaoInconsistencia::RelatorioBeforePrint);
  c.Field("ToolButton1", &TF_ProcessarContabilizacaoInconsistencia::ToolButton1);
  c.Field("B_Imprime", &TF_ProcessarContabilizacaoInconsistencia::B_Imprime);
  c.Field("cxGrid1", &TF_ProcessarContabilizacaoInconsistencia::cxGrid1);
  c.Field("cxGrid1DBTableView1", &TF_ProcessarContabilizacaoInconsistencia::cxGrid1DBTableView1);
  c.Field("DS_Inconsistencia", &TF_ProcessarContabilizacaoInconsistencia::DS_Inconsistencia);
  c.Field("Q_Inconsistencia", &TF_ProcessarContabilizacaoInconsistencia::Q_Inconsistencia);
  c.Field("Relatorio", &TF_ProcessarContabilizacaoInconsistencia::Relatorio);
  c.Field("Q_Relatorio", &TF_ProcessarContabilizacaoInconsistencia::Q_Relatorio);
  c.Field("pplbEmpresa", &TF_ProcessarContabilizacaoInconsistencia::pplbEmpresa);
  c.Field("pplbPeriodo", &TF_ProcessarContabilizacaoInconsistencia::pplbPeriodo);
})

TF_ProcessarContabilizacaoInconsistencia::~TF_ProcessarContabilizacaoInconsistencia() {
  // A refusal can come while an earlier listing is still open, and the reference then belongs to
  // the newer window. Clearing it only when it points here keeps the end of one window from wiping
  // out the reference to another.
  if (F_ProcessarContabilizacaoInconsistencia == this) F_ProcessarContabilizacaoInconsistencia = nullptr;
}

namespace {
std::string DataServidor() {
  return korva::FormatDateTime(korva::FormatSettings().ShortDateFormat, DataHoraServidor());
}
}  // namespace

// The base's part goes first and processes pending messages, so anything those messages run still
// meets null columns and empty header texts.
void TF_ProcessarContabilizacaoInconsistencia::FormCreate(TObject* Sender) {
  TF_Single_Form5::FormCreate(Sender);
  korva::TDBTableView& view = *cxGrid1DBTableView1;
  cxGrid1DBTableView1CODIGO_EMPRESA = view.ColumnByField("CODIGO_EMPRESA");
  cxGrid1DBTableView1DATA = view.ColumnByField("DATA");
  cxGrid1DBTableView1CHAVE = view.ColumnByField("CHAVE");
  cxGrid1DBTableView1ESPECIE = view.ColumnByField("ESPECIE");
  cxGrid1DBTableView1DOCUMENTO = view.ColumnByField("DOCUMENTO");
  cxGrid1DBTableView1DESCRICAO = view.ColumnByField("DESCRICAO");

  sEmpresaContabil = NomeEmpresa(EmpresaAtual().ToFloat());
  // Two readings of the server clock, as the period runs from one to the other.
  const std::string inicio = DataServidor();
  // Both readings normally fall on the same day, and the text then shows one date twice; the two
  // differ when midnight passes between them.
  const std::string fim = DataServidor();
  sPeriodoContabil = inicio + " a " + fim;
}

void TF_ProcessarContabilizacaoInconsistencia::FormShow(TObject* Sender) { TF_Single_Form5::FormShow(Sender); }

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick(TObject*) {
  // Set at each click, so the report goes to the printer whatever device it was left on.
  Relatorio->DeviceType = std::string(korva::report::dtPrinter);
  Relatorio->Print();
}

// Fills the heading from the texts kept since FormCreate, looking nothing up again: a window left
// open past midnight still prints the period of its opening.
void TF_ProcessarContabilizacaoInconsistencia::RelatorioBeforePrint(TObject*) {
  pplbEmpresa->Caption = sEmpresaContabil;
  pplbPeriodo->Caption = sPeriodoContabil;
}

}  // namespace ven122
