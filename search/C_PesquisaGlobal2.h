// Unit C_PesquisaGlobal2: TF_PesquisaGlobal2, the second-generation dialog
// for picking one record, a close predecessor of TF_PesquisaGlobal5. It wraps
// the caller's statement the same way and filters and orders it through the
// clause markers; a search never confirms by itself, ROWID columns are shown
// and listed like any other, and there is no starting order.
#pragma once
#include <string>

#include "C_PesquisaGlobal5.h"

namespace korva {

class TF_PesquisaGlobal2 : public TForm {
  KORVA_CLASS(TF_PesquisaGlobal2)
public:
  using TForm::TForm;
  ~TF_PesquisaGlobal2() override;

  TPanel* Panel_ToolBar = nullptr;
  TToolBar* ToolBar1 = nullptr;
  TSpeedButton* B_OK = nullptr;
  TSpeedButton* B_Cancela = nullptr;
  TSpeedButton* B_Tabela = nullptr;
  TPanel* Panel1 = nullptr;
  TComboBox* ComboBox1 = nullptr;
  TComboBox* ComboBox2 = nullptr;
  TEdit* Word_Search = nullptr;
  TSpeedButton* B_Pesquisa = nullptr;
  TRadioButton* RadioMaiuscula = nullptr;
  TRadioButton* RadioMinuscula = nullptr;
  TRadioButton* RadioIdentico = nullptr;
  TDBGrid* DBGrid1 = nullptr;
  TQuery* Query = nullptr;
  TDataSource* DataSource1 = nullptr;
  TPopupMenu* PopupMenu1 = nullptr;
  TMenuItem* Pesquisar1 = nullptr;
  TMenuItem* OK1 = nullptr;
  TMenuItem* Cancela1 = nullptr;
  TPopupMenu* PopupMenu2 = nullptr;
  TMenuItem* Localizar1 = nullptr;

  // Runs the dialog modally; the value of column ResultField (1-based over
  // all the statement's columns) of the row confirmed, or Null.
  // DefaultOperator counts this dialog's modes: 1 "Contendo", 2 "Iniciado",
  // 3 "Finalizado", 4 "=", ...
  Variant Open(const std::string& SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style);

  // The parameter a search binds the word to.
  static constexpr const char* kParametroPalavra = "Word_Search";

  // Published handlers.
  void B_OKClick(TObject* Sender);
  void B_CancelaClick(TObject* Sender);
  void DBGrid1DblClick(TObject* Sender);
  void DBGrid1KeyDown(TObject* Sender, Word& Key, TShiftState Shift);
  void OK1Click(TObject* Sender);
  void Cancela1Click(TObject* Sender);
  void Pesquisar1Click(TObject* Sender);
  void Localizar1Click(TObject* Sender);
  void B_PesquisaClick(TObject* Sender);
  void DBGrid1TitleClick(TColumn* Column);
  void Word_SearchKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
  void FormShow(TObject* Sender);
};

extern TF_PesquisaGlobal2* F_PesquisaGlobal2;

}  // namespace korva
