// Unit C_PesquisaGlobal: TF_PesquisaGlobal, the first-generation dialog for
// picking one record. The caller writes the statement into the dialog's
// Query; when WordSearch is set the statement carries the parameter
// :WordSearch, which the dialog binds to the user's word as a LIKE pattern.
// The dialog never rewrites the filter; a title click re-orders the
// statement (OrdenarGrade). Open returns one column of the row confirmed and
// keeps the whole row for GetResults.
#pragma once
#include <string>
#include <vector>

#include "C_PesquisaGlobal5.h"
#include "ui/Label.h"

namespace korva {

class TF_PesquisaGlobal : public TForm {
  KORVA_CLASS(TF_PesquisaGlobal)
public:
  using TForm::TForm;
  ~TF_PesquisaGlobal() override;

  TPanel* Panel_ToolBar = nullptr;
  TToolBar* ToolBar1 = nullptr;
  TSpeedButton* B_OK = nullptr;
  TSpeedButton* B_Cancela = nullptr;
  TSpeedButton* B_Tabela = nullptr;
  TPanel* Panel1 = nullptr;
  TLabel* Label1 = nullptr;
  TRadioButton* RadioButton1 = nullptr;  // "Conteúdo"
  TRadioButton* RadioButton2 = nullptr;  // "Iniciado por"
  TRadioButton* RadioButton3 = nullptr;  // "Finalizado por"
  TEdit* Word_Search = nullptr;
  TSpeedButton* B_Pesquisa = nullptr;
  TDBGrid* DBGrid1 = nullptr;
  TQuery* Query = nullptr;
  TDataSource* DataSource1 = nullptr;
  TPopupMenu* PopupMenu1 = nullptr;
  TMenuItem* Pesquisar1 = nullptr;
  TMenuItem* OK1 = nullptr;
  TMenuItem* Cancela1 = nullptr;
  TPopupMenu* PopupMenu2 = nullptr;
  TMenuItem* Pesquisar2 = nullptr;

  // 1-based position of the column whose value Open returns.
  int ResultField = 1;
  // Offer the search panel and filter through the parameter :WordSearch.
  bool WordSearch = false;

  // Runs the dialog modally on the statement the caller put into Query; on
  // OK the value of column ResultField of the current row (the whole row is
  // kept for GetResults), otherwise Null. Query is closed on return.
  Variant Open();
  // Column `index` (1-based) of the row confirmed last; EListError outside
  // that row's columns.
  Variant GetResults(int index) const;

  // Published handlers.
  void FormShow(TObject* Sender);
  void B_PesquisaClick(TObject* Sender);
  void B_OKClick(TObject* Sender);
  void B_CancelaClick(TObject* Sender);
  void DBGrid1DblClick(TObject* Sender);
  void OK1Click(TObject* Sender);
  void Cancela1Click(TObject* Sender);
  void Pesquisar1Click(TObject* Sender);
  void Pesquisar2Click(TObject* Sender);
  void DBGrid1TitleClick(TColumn* Column);

private:
  void DefinirPalavra();
  std::vector<Variant> Results;
};

// Re-orders the grid's query by the clicked column, ascending and then
// descending on the next click on the same title; the filter and the
// parameter values stay. A statement the database then refuses shows
// "Erro no filtro!", is put back and reopened, and the command ends with the
// silent abort.
void OrdenarGrade(TDBGrid* Grid, TColumn* Column);

extern TF_PesquisaGlobal* F_PesquisaGlobal;

}  // namespace korva
