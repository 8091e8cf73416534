// Unit U_RelatorioExportar: the export dialog of the report windows. The
// user picks Excel or PDF and a file, and saves; the rows (Excel) or the
// report (PDF) go out through a hidden report window's exports, and the
// dialog stays open for another save until Sair.
#pragma once
#include "C_Consult_Form5.h"
#include "C_Print_Form5.h"
#include "ui/ComboBox.h"
#include "ui/Dialogs.h"
#include "ui/Edit.h"
#include "ui/Label.h"

namespace korva {

class TF_RelatorioExportar : public TF_Consult_Form5 {
  KORVA_CLASS(TF_RelatorioExportar)
public:
  using TF_Consult_Form5::TF_Consult_Form5;
  ~TF_RelatorioExportar() override;

  TLabel* Label1 = nullptr;
  TComboBox* cxComboFormaExportar = nullptr;
  TLabel* Label11 = nullptr;
  TEdit* caminho = nullptr;
  TSpeedButton* b_arquivo = nullptr;
  TSaveDialog* SaveDialog1 = nullptr;

  // Set by whoever shows the dialog.
  db::TDataSet* Q_Registro = nullptr;
  report::TReport* ppRelatorio = nullptr;
  int NumeroTotalColunas = 0;  // kept; the dialog exports every field

  // Published handlers.
  void FormCreate(TObject* Sender);
  void FormShow(TObject* Sender);
  void FormDestroy(TObject* Sender);
  void b_arquivoClick(TObject* Sender);
  void B_LocalizaClick(TObject* Sender);
};

// The dialog being shown, and the hidden report window its exports run on.
extern TF_RelatorioExportar* F_RelatorioExportar;

// The number formats the report prints its number fields with, given to
// those fields of the rows that have none of their own: the workbook then
// shows money and weights as the report does.
void FormatosDoRelatorio(report::TReport& relatorio, db::TDataSet& registros);

}  // namespace korva
