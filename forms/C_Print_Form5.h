// Unit C_Print_Form5: TF_Print_Form5, the base of every report window - the
// toolbar (Visualiza, Imprime, Sair), Enter moving to the next field, the
// printer set-up dialog, the guard that keeps Visualiza and Imprime from
// running twice at once, a ready-made preview, and the window's own texts
// in the three languages.
#pragma once
#include <string>

#include "report/ReportComponents.h"
#include "ui/Dialogs.h"
#include "ui/Form.h"
#include "ui/Panel.h"
#include "ui/SpeedButton.h"
#include "ui/ToolBar.h"
#include "ui/DataComponents.h"

namespace korva {

class TF_Print_Form5 : public TForm {
  KORVA_CLASS(TF_Print_Form5)
public:
  using TForm::TForm;
  ~TF_Print_Form5() override;

  TPanel* Panel_ToolBar = nullptr;
  TBevel* Bevel_Panel = nullptr;
  TPanel* Panel_TopToolBar = nullptr;
  TToolBar* ToolBar1 = nullptr;
  TSpeedButton* B_Visualiza = nullptr;
  TSpeedButton* B_Imprime = nullptr;
  TSpeedButton* B_Exportar = nullptr;
  TSpeedButton* B_Envia = nullptr;
  TSpeedButton* B_Sair = nullptr;
  TToolButton* ToolButton1 = nullptr;
  TPrintDialog* PrintDialog1 = nullptr;

  // Offered to derived windows; the base never reads them.
  TQuery* MainTable = nullptr;
  TRpReport* ppRelatorio = nullptr;
  int QuantidadeColunas = 0;
  int forma_exportar = 0;
  std::string caminho;

  // Published handlers.
  void FormCreate(TObject* Sender);
  void FormKeyPress(TObject* Sender, char32_t& Key);
  void FormShow(TObject* Sender);
  void B_VisualizaClick(TObject* Sender);
  void B_ImprimeClick(TObject* Sender);
  void B_SairClick(TObject* Sender);
  void ToolButton6Click(TObject* Sender);
  void B_ConfiguraClick(TObject* Sender);

  // Shows a report in the preview window, modally; the window is released
  // afterwards, also when the preview fails.
  void Preview(TObject* Sender, report::TReport* Report);

  // Prints a report to a PDF file, asking first when the file exists (No
  // leaves it untouched); the report stays on the PDF device afterwards.
  void exportar_pdf(report::TReport* ppRelatorio, const std::string& caminho);

  // True exactly while a Visualiza or Imprime action runs.
  bool Ocupado() const { return BotaoClicado; }

  // The window's own texts in a language (1 Portuguese, 2 Spanish, 3 English).
  void AplicarIdioma(int idioma);

private:
  void InterceptaVisualiza(TObject* Sender);
  void InterceptaImprime(TObject* Sender);
  void Executa(TObject* Sender, const TNotifyEvent& acao);

  bool BotaoClicado = false;
  TNotifyEvent EventoVisualizaFilho;
  TNotifyEvent EventoImprimeFilho;
  int idiomaHandle_ = 0;
};

// Runs a report in a modal preview window (TF_Preview, kept in F_Preview)
// owned by `owner`, and releases the window afterwards, also when the
// preview fails.
void MostrarPreview(TComponent* owner, report::TReport& report);

}  // namespace korva
