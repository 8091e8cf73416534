// Unit C_PesquisaGlobal5Report: TF_PesquisaGlobal5Report, the search dialog
// that can return several rows. Like the grid search dialog, plus ticking
// rows (a SEL column kept in the query's cached updates), filtering by an
// active/inactive flag column and red inactive rows. Settings come in a
// parameter record valid for one call; the result is a caller-owned list.
#pragma once
#include <memory>
#include <string>

#include "C_PesquisaGlobal5.h"
#include "rtl/StringList.h"

namespace korva {

struct TParametrosPesquisa {
  std::string Sql;
  Variant ResultField;
  Variant DefaultField;
  Variant DefaultOperator;
  std::string nomeCampoAtivo;
  pgStyle Style = pgWordSearch;
  bool utilizaMultiplasSelecao = false;
};

// The update object of a query with cached updates: it has no statements,
// so the ticks are never written to the database.
class TUpdateSQL : public TComponent {
  KORVA_CLASS(TUpdateSQL)
public:
  explicit TUpdateSQL(TComponent* owner) : TComponent(owner) {}
};

class TF_PesquisaGlobal5Report : public TForm {
  KORVA_CLASS(TF_PesquisaGlobal5Report)
public:
  using TForm::TForm;
  ~TF_PesquisaGlobal5Report() override;

  TParametrosPesquisa parametrosPesquisa;

  TSpeedButton* B_OK = nullptr;
  TSpeedButton* B_Cancela = nullptr;
  TSpeedButton* B_Localiza = nullptr;
  TSpeedButton* B_Tabela = nullptr;
  TPanel* Panel1 = nullptr;
  TComboBox* ComboBox1 = nullptr;
  TComboBox* ComboBox2 = nullptr;
  TEdit* Word_Search = nullptr;
  TRadioButton* RadioMaiuscula = nullptr;
  TRadioButton* RadioMinuscula = nullptr;
  TRadioButton* RadioIdentico = nullptr;
  TPanel* pnlAtivo = nullptr;
  TCheckBox* chkAtivos = nullptr;
  TCheckBox* chkInativos = nullptr;
  TPanel* pnlMultiplasSelecao = nullptr;
  TSpeedButton* b_SelecionarTodos = nullptr;
  TSpeedButton* b_DesmarcarTodos = nullptr;
  TSpeedButton* b_InverterSelecao = nullptr;
  TPanel* cxGrid1 = nullptr;
  TDBTableView* cxGrid1DBTableView1 = nullptr;
  TQuery* Query = nullptr;
  TUpdateSQL* UPD_Query = nullptr;
  TDataSource* DataSource1 = nullptr;
  TPopupMenu* PopupMenu1 = nullptr;
  TMenuItem* Pesquisar1 = nullptr;
  TMenuItem* OK1 = nullptr;
  TMenuItem* Cancela1 = nullptr;
  TPopupMenu* PopupMenu2 = nullptr;
  TMenuItem* Localizar1 = nullptr;

  // The check-box column and the active-flag column of the table view.
  TColumn* grdColunSelecionado() const { return cxGrid1DBTableView1->Columns(0); }
  TColumn* grdAtivo() const { return cxGrid1DBTableView1->Columns(10); }

  // Runs the dialog on parametrosPesquisa; the chosen values as texts, or
  // nullptr when cancelled or when anything failed (no message).
  std::unique_ptr<TStringList> Open();

  // Published handlers.
  void FormCreate(TObject* Sender);
  void FormShow(TObject* Sender);
  void FormCloseQuery(TObject* Sender, bool& CanClose);
  void B_OKClick(TObject* Sender);
  void B_CancelaClick(TObject* Sender);
  void OK1Click(TObject* Sender);
  void Cancela1Click(TObject* Sender);
  void Pesquisar1Click(TObject* Sender);
  void Localizar1Click(TObject* Sender);
  void B_LocalizaClick(TObject* Sender);
  void Word_SearchChange(TObject* Sender);
  void Word_SearchKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
  void chkAtivosClick(TObject* Sender);
  void chkInativosClick(TObject* Sender);
  void cxGrid1DBTableView1DblClick(TObject* Sender);
  void b_SelecionarTodosClick(TObject* Sender);
  void b_DesmarcarTodosClick(TObject* Sender);
  void b_InverterSelecaoClick(TObject* Sender);
  void cxGrid1DBTableView1CustomDrawCell(TObject* Sender, TCanvas& ACanvas, const TRect& Rect, int Row,
                                         TColumn* Column, bool Selected, bool& ADone);

private:
  void RestaurarParametros();
  void MontarConsulta();
  enum class TMarca { Todos, Nenhum, Inverter };
  void Marcar(TMarca marca);
  bool resetandoSituacao_ = false;
  bool ajustarColunas_ = false;  // best fit at the first search of an opening
};

extern TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report;

}  // namespace korva
