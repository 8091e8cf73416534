// Unit U_ProcessarContabilizacaoInconsistencia: the listing of the
// accounting inconsistencies the server recorded in its work table when it
// refused a posting (the rows of the session's user) - a grid with a count
// in its footer, and a printed report headed by the current company and the
// day. Only the error window opens it, modally, one for each refusal, and
// releases it afterwards.
#pragma once
#include <string>

#include "C_Form5.h"
#include "report/ReportComponents.h"
#include "ui/DBGrid.h"
#include "ui/ToolBar.h"
#include "ui/DataComponents.h"

namespace ven122 {

class TF_ProcessarContabilizacaoInconsistencia : public korva::TF_Single_Form5 {
  KORVA_CLASS(TF_ProcessarContabilizacaoInconsistencia)
public:
  using korva::TF_Single_Form5::TF_Single_Form5;
  ~TF_ProcessarContabilizacaoInconsistencia() override;

  korva::TToolButton* ToolButton1 = nullptr;
  korva::TSpeedButton* B_Imprime = nullptr;
  korva::TPanel* cxGrid1 = nullptr;
  korva::TDBTableView* cxGrid1DBTableView1 = nullptr;
  // The view's columns, found by field once the definition is read.
  korva::TColumn* cxGrid1DBTableView1CODIGO_EMPRESA = nullptr;
  korva::TColumn* cxGrid1DBTableView1DATA = nullptr;
  korva::TColumn* cxGrid1DBTableView1CHAVE = nullptr;
  korva::TColumn* cxGrid1DBTableView1ESPECIE = nullptr;
  korva::TColumn* cxGrid1DBTableView1DOCUMENTO = nullptr;
  korva::TColumn* cxGrid1DBTableView1DESCRICAO = nullptr;
  korva::TDataSource* DS_Inconsistencia = nullptr;
  korva::TQuery* Q_Inconsistencia = nullptr;
  korva::TRpReport* Relatorio = nullptr;
  korva::TRpDBPipeline* Q_Relatorio = nullptr;
  korva::TRpLabel* pplbEmpresa = nullptr;
  korva::TRpLabel* pplbPeriodo = nullptr;

  // Header texts, computed once when the window is created.
  std::string sEmpresaContabil;
  std::string sPeriodoContabil;

  // Published handlers.
  void FormCreate(korva::TObject* Sender);
  void FormShow(korva::TObject* Sender);
  void B_ImprimeClick(korva::TObject* Sender);
  void RelatorioBeforePrint(korva::TObject* Sender);
};

// The module-wide reference: the listing being shown (the innermost one),
// null otherwise.
extern TF_ProcessarContabilizacaoInconsistencia* F_ProcessarContabilizacaoInconsistencia;

}  // namespace ven122
