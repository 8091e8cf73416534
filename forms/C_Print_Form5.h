// Unit C_Print_Form5: TF_Print_Form5, the base of every report window - the
// toolbar (Visualiza, Imprime, Sair), Enter moving to the next field, the
// printer set-up dialog, the guard that keeps Visualiza and Imprime from
// running twice at once, a ready-made preview, the window's own texts in
// the three languages, and the exports: a query's rows to a workbook, a
// report to PDF, and the dialog that asks which (C_Print_Form5_Exportar.cpp).
#pragma once
#include <string>
#include <vector>

#include "db/DataSet.h"
#include "office/Opener.h"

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
  // A file that cannot be written fails with the cause in Portuguese.
  void exportar_pdf(report::TReport* ppRelatorio, const std::string& caminho);

  // Every field of every row into a workbook at `caminho`, overwritten
  // without a question: the first sheet "Relatório" holds a header of
  // display names and one row per record, cells typed by the field's type;
  // then offers to open the file. Any failure shows one message and goes
  // no further.
  void exportar_excel2(db::TDataSet* Q_Registro, const std::string& caminho);
  // The first NumeroTotalColunas fields (all for 0) into a workbook, asking
  // before replacing a file; a value that reads as a number or a date
  // becomes one. Failures reach the error window; the cursor is restored.
  void exportar_excel(db::TDataSet* Q_Registro, const std::string& caminho, int NumeroTotalColunas);
  // Shows the export dialog (TF_RelatorioExportar) for these, modally, and
  // releases it when it closes.
  void exportar_relatorio(db::TDataSet* Q_Registro, report::TReport* ppRelatorio, int NumeroTotalColunas);

  // The window's workbook, kept between exports as a workbook component
  // is: each export appends one more (empty) sheet with the default name.
  struct TPastaXLS {
    std::vector<std::string> Planilhas{std::string()};  // "" is the default name
    std::string Arquivo;                                // last saved to
  };
  TPastaXLS XLS;

  // True exactly while a Visualiza or Imprime action runs.
  bool Ocupado() const { return BotaoClicado; }

  // The window's own texts in a language (1 Portuguese, 2 Spanish, 3 English).
  void AplicarIdioma(int idioma);

private:
  void InterceptaVisualiza(TObject* Sender);
  void InterceptaImprime(TObject* Sender);
  void InterceptaExportar(TObject* Sender);
  void Executa(TObject* Sender, const TNotifyEvent& acao);

  // Opens a saved file for the user: the desktop's spreadsheet application,
  // else LibreOffice, else a warning. Never fails.
  void AbrirPlanilha(const std::string& caminho);
  void AbrirExcel(const std::string& caminho);
  void AbrirOpenOffice(const std::string& caminho);

  bool BotaoClicado = false;
  TNotifyEvent EventoVisualizaFilho;
  TNotifyEvent EventoImprimeFilho;
  // A derived window that gives B_Exportar an action has it guarded too.
  TNotifyEvent EventoExportarFilho;
  int idiomaHandle_ = 0;

  // What the last openings started, kept while the window lives; the
  // programs run on after it: the desktop's application, LibreOffice's
  // program, what was started through it and the document's URL.
  office::TAplicativo ExcelApp;
  std::string OpenOffice;
  office::TAplicativo OpenDesktop;
  std::string DocOpenOffice;
};

// The hidden report window the export dialog creates to run its exports on.
extern TF_Print_Form5* F_Print_Form5;

// Runs a report in a modal preview window (TF_Preview, kept in F_Preview)
// owned by `owner`, and releases the window afterwards, also when the
// preview fails.
void MostrarPreview(TComponent* owner, report::TReport& report);

}  // namespace korva
