/*
 * Exports what a report window shows to a file the user names. FormCreate makes the hidden
 * F_Print_Form5, whose export methods do the writing, and FormDestroy releases it. Saving happens
 * in B_LocalizaClick: the first item of the list exports the rows of Q_Registro, after
 * FormatosDoRelatorio has given them the report's number formats, and another choice exports
 * ppRelatorio as PDF.
 */
#include "U_RelatorioExportar.h"

#include "report/Components.h"
#include "report/Report.h"
#include "ui/Application.h"
#include "ui/Reader.h"
#include "U_RelatorioExportar.dfm.inc"

namespace korva {

TF_RelatorioExportar* F_RelatorioExportar = nullptr;

namespace {

// Walks the pieces depth first, since regions can hold further regions. Only a field without a
// format gets one, so the first text found for a field wins: after "0.00", a later "0.0" for the
// same field is ignored.
void FormatosDasPecas(const std::vector<report::TPrintable*>& pecas, db::TDataSet& registros) {
  for (report::TPrintable* p : pecas) {
    if (auto* regiao = dynamic_cast<report::TRegion*>(p)) FormatosDasPecas(regiao->Children(), registros);
    auto* texto = dynamic_cast<report::TDBText*>(p);
    if (!texto || texto->DisplayFormat.empty() || texto->DataField.empty()) continue;
    db::TField* campo = registros.FindField(texto->DataField);
    if (campo && campo->DisplayFormat().empty() &&
        (campo->DataType() == db::ftFloat || campo->DataType() == db::ftInteger))
      campo->SetDisplayFormat(texto->DisplayFormat);
  }
}

}  // namespace

void FormatosDoRelatorio(report::TReport& relatorio, db::TDataSet& registros) {
  for (report::TBand* banda : relatorio.AllBands()) FormatosDasPecas(banda->Components(), registros);
}

KORVA_REGISTER_CLASS(TF_RelatorioExportar, TF_Consult_Form5, [](auto& c) {
  c.Method("FormCreate", &TF_RelatorioExportar::FormCreate);
  c.Method("FormShow", &TF_RelatorioExportar::FormShow);
  c.Method("FormDestroy", &TF_RelatorioExportar::FormDestroy);
  c.Method("b_arquivoClick", &TF_RelatorioExportar::b_arquivoClick);
  c.Method("B_LocalizaClick", &TF_RelatorioExportar::B_LocalizaClick);
  c.Field("Label1", &TF_RelatorioExportar::Label1);
  c.Field("cxComboFormaExportar", &TF_RelatorioExportar::cxComboFormaExportar);
  c.Field("Label11", &TF_RelatorioExportar::Label11);
  c.Field("caminho", &TF_RelatorioExportar::caminho);
  c.Field("b_arquivo", &TF_RelatorioExportar::b_arquivo);
  c.Field("SaveDialog1", &TF_RelatorioExportar::SaveDialog1);
})

TF_RelatorioExportar::~TF_RelatorioExportar() = default;

void TF_RelatorioExportar::FormCreate(TObject* Sender) {
  TF_Single_Form5::FormCreate(Sender);
  Application().CreateForm(F_Print_Form5);
}

void TF_RelatorioExportar::FormShow(TObject* Sender) {
  TF_Single_Form5::FormShow(Sender);
  cxComboFormaExportar->SetItemIndex(0);
}

void TF_RelatorioExportar::FormDestroy(TObject* Sender) {
  TF_Single_Form5::FormDestroy(Sender);
  if (TF_Print_Form5* oculto = F_Print_Form5) {
    // Cleared before the release, so that nothing reaches the outgoing window through the global.
    F_Print_Form5 = nullptr;
    // Unnamed, it leaves its name free for the next dialog's.
    oculto->SetName("");
    oculto->Release();
  }
}

void TF_RelatorioExportar::b_arquivoClick(TObject*) {
  // Cancelling the file dialog keeps the path already entered.
  if (SaveDialog1->Execute()) caminho->SetText(SaveDialog1->FileName);
}

void TF_RelatorioExportar::B_LocalizaClick(TObject* Sender) {
  TF_Consult_Form5::B_LocalizaClick(Sender);
  if (caminho->Text().empty()) {
    MessageDlg("Não foi informado o caminho para salvar o arquivo. Por favor, verifique!",
               TMsgDlgType::mtInformation, mbOK);
    caminho->SetFocus();
    return;
  }
  if (cxComboFormaExportar->ItemIndex() != 0) {
    // The extension is added here, so "vendas" is saved as "vendas.pdf"; the Excel export gets the
    // path as typed.
    F_Print_Form5->exportar_pdf(ppRelatorio, caminho->Text() + ".pdf");
    return;
  }
  // Without a report the rows are still exported, just without its formats.
  if (ppRelatorio && Q_Registro) FormatosDoRelatorio(*ppRelatorio, *Q_Registro);
  F_Print_Form5->exportar_excel2(Q_Registro, caminho->Text());
}

}  // namespace korva
