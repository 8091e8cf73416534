// Unit C_PesquisaGlobal5: TF_PesquisaGlobal5, the generic dialog for picking
// one record. The caller hands it a SELECT statement; the dialog wraps it
// as an inline view, lets the user filter one column by a word in one
// comparison mode and re-order by a title click (both through the clause
// markers), and returns one column of the row confirmed. The helpers below
// build the filter line the same way for every search dialog.
#pragma once
#include <string>

#include "rtl/Variant.h"
#include "ui/CheckBox.h"
#include "ui/ComboBox.h"
#include "ui/DBGrid.h"
#include "ui/DataComponents.h"
#include "ui/Edit.h"
#include "ui/Form.h"
#include "ui/Menus.h"
#include "ui/Panel.h"
#include "ui/SpeedButton.h"
#include "ui/ToolBar.h"

namespace korva {

// Whether a search dialog offers the search controls.
enum pgStyle { pgSingle = 0, pgWordSearch = 1 };

namespace pesquisa {

// The case choice of the three radio buttons.
enum class TCaixa { Maiusculas, Minusculas, Identico };

// The comparison that follows the column in a filter line, for a mode text
// ("Contendo", "Iniciado", "Finalizado", "=", "<", ...) and the word. The
// word is trimmed and written as a string literal; it always ends in a blank.
std::string Predicado(const std::string& operador, const std::string& valor);

// The word in the case the choice asks for: every letter changes, accented
// ones too, as the engine's Upper and Lower change the column.
std::string ConverterCaixa(const std::string& palavra, TCaixa caixa);

// The column as a filter compares it: Upper("X"), Lower("X") or "X", for the
// column name already quoted.
std::string ExpressaoColuna(const std::string& colunaCitada, TCaixa caixa);

// A filter line that carries the word as the parameter `parametro` instead
// of in its text, and the value to bind: the trimmed word in the chosen case,
// with the percent signs of the LIKE modes ("Contendo", "Iniciado",
// "Finalizado"); the other modes compare with the word itself.
// The parameter the grid dialogs bind the user's word to.
inline constexpr const char* kParametroPalavra = "PALAVRA_PESQUISA";
struct TFiltro {
  std::string linha;  // "WHERE Upper("Nome") LIKE :parametro "
  std::string valor;
};
TFiltro FiltroComParametro(const std::string& coluna, TCaixa caixa, const std::string& operador,
                           const std::string& palavra, const std::string& parametro);

// The case choice the radio buttons show.
TCaixa CaixaEscolhida(const TRadioButton* maiuscula, const TRadioButton* minuscula);

// Text of the selected entry of a drop-down list ("" when none).
std::string TextoSelecionado(const TComboBox* combo);

// After a search: exactly one row confirms through `ok`; two or more go
// back to the first row and end the command with the silent abort; none
// leaves things as they are. Counting stops at the second row.
void ConfirmarUnicaLinha(db::TDataSet& query, TControl* ok);

}  // namespace pesquisa

class TF_PesquisaGlobal5 : public TForm {
  KORVA_CLASS(TF_PesquisaGlobal5)
public:
  using TForm::TForm;
  ~TF_PesquisaGlobal5() override;

  TPanel* Panel_ToolBar = nullptr;
  TToolBar* ToolBar2 = nullptr;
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
  Variant Open(const std::string& SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style,
               const std::string& OrderField);
  std::string Predicado(const std::string& operador, const std::string& valor);

  // Published handlers.
  void B_OKClick(TObject* Sender);
  void B_CancelaClick(TObject* Sender);
  void DBGrid1DblClick(TObject* Sender);
  void OK1Click(TObject* Sender);
  void Cancela1Click(TObject* Sender);
  void Pesquisar1Click(TObject* Sender);
  void Localizar1Click(TObject* Sender);
  void B_LocalizaClick(TObject* Sender);
  void DBGrid1TitleClick(TColumn* Column);
  void Word_SearchChange(TObject* Sender);
  void Word_SearchKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
  void FormShow(TObject* Sender);
  void QueryAfterOpen(db::TDataSet* DataSet);
};

extern TF_PesquisaGlobal5* F_PesquisaGlobal5;

}  // namespace korva
