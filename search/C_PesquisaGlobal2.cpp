// The second-generation record search dialog.
#include "C_PesquisaGlobal2.h"

#include "ClauseMarkers.h"
#include "ui/Application.h"
#include "ui/Reader.h"
#include "C_PesquisaGlobal2.dfm.inc"

namespace korva {

// Wraps the caller's statement as an inline view, shows its rows in a modal grid and returns one
// column of the confirmed row. Open builds the text with two marker lines after the view and opens
// Query before the dialog appears. From then on the search button swaps the filter line and a
// title click swaps the ordering line, and both reopen the same Query. Open reads the result from
// the current row after ShowModal has ended and closes Query last.
TF_PesquisaGlobal2* F_PesquisaGlobal2 = nullptr;

// The strings are matched to members by hand here; a new handler or component needs its own line,
// with the string spelled like the member.
KORVA_REGISTER_CLASS(TF_PesquisaGlobal2, TForm, [](auto& c) {
  c.Method("B_OKClick", &TF_PesquisaGlobal2::B_OKClick);
  c.Method("B_CancelaClick", &TF_PesquisaGlobal2::B_CancelaClick);
  c.Method("DBGrid1DblClick", &TF_PesquisaGlobal2::DBGrid1DblClick);
  c.Method("DBGrid1KeyDown", &TF_PesquisaGlobal2::DBGrid1KeyDown);
  c.Method("OK1Click", &TF_PesquisaGlobal2::OK1Click);
  c.Method("Cancela1Click", &TF_PesquisaGlobal2::Cancela1Click);
  c.Method("Pesquisar1Click", &TF_PesquisaGlobal2::Pesquisar1Click);
  c.Method("Localizar1Click", &TF_PesquisaGlobal2::Localizar1Click);
  c.Method("B_PesquisaClick", &TF_PesquisaGlobal2::B_PesquisaClick);
  c.Method("DBGrid1TitleClick", &TF_PesquisaGlobal2::DBGrid1TitleClick);
  c.Method("Word_SearchKeyDown", &TF_PesquisaGlobal2::Word_SearchKeyDown);
  c.Method("FormShow", &TF_PesquisaGlobal2::FormShow);
  c.Field("Panel_ToolBar", &TF_PesquisaGlobal2::Panel_ToolBar);
  c.Field("ToolBar1", &TF_PesquisaGlobal2::ToolBar1);
  c.Field("B_OK", &TF_PesquisaGlobal2::B_OK);
  c.Field("B_Cancela", &TF_PesquisaGlobal2::B_Cancela);
  c.Field("B_Tabela", &TF_PesquisaGlobal2::B_Tabela);
  c.Field("Panel1", &TF_PesquisaGlobal2::Panel1);
  c.Field("ComboBox1", &TF_PesquisaGlobal2::ComboBox1);
  c.Field("ComboBox2", &TF_PesquisaGlobal2::ComboBox2);
  c.Field("Word_Search", &TF_PesquisaGlobal2::Word_Search);
  c.Field("B_Pesquisa", &TF_PesquisaGlobal2::B_Pesquisa);
  c.Field("RadioMaiuscula", &TF_PesquisaGlobal2::RadioMaiuscula);
  c.Field("RadioMinuscula", &TF_PesquisaGlobal2::RadioMinuscula);
  c.Field("RadioIdentico", &TF_PesquisaGlobal2::RadioIdentico);
  c.Field("DBGrid1", &TF_PesquisaGlobal2::DBGrid1);
  c.Field("Query", &TF_PesquisaGlobal2::Query);
  c.Field("DataSource1", &TF_PesquisaGlobal2::DataSource1);
  c.Field("PopupMenu1", &TF_PesquisaGlobal2::PopupMenu1);
  c.Field("Pesquisar1", &TF_PesquisaGlobal2::Pesquisar1);
  c.Field("OK1", &TF_PesquisaGlobal2::OK1);
  c.Field("Cancela1", &TF_PesquisaGlobal2::Cancela1);
  c.Field("PopupMenu2", &TF_PesquisaGlobal2::PopupMenu2);
  c.Field("Localizar1", &TF_PesquisaGlobal2::Localizar1);
})

TF_PesquisaGlobal2::~TF_PesquisaGlobal2() = default;

Variant TF_PesquisaGlobal2::Open(const std::string& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                 pgStyle Style) {
  Query->Close();
  auto& sql = Query->SQL();
  sql.BeginUpdate();
  sql.Clear();
  // The view makes the columns of the caller's statement the names that filter and ordering refer
  // to, whatever joins or conditions the statement has inside.
  sql.Add("SELECT * FROM (");
  sql.Add(SQL);
  sql.Add(")");
  sql.Add(clause::kWhereMarker);
  sql.Add(clause::kOrderByMarker);
  sql.EndUpdate();
  // Has to come before the lists are filled, because the column names are read from the open
  // query.
  Query->Open();

  const bool procura = Style == pgWordSearch;
  B_Pesquisa->SetVisible(procura);
  Panel1->SetVisible(procura);
  Pesquisar1->Enabled = procura;
  if (procura) {
    // The dialog object can be opened again with another statement, so the columns of the last one
    // are cleared first.
    ComboBox1->Items.Clear();
    for (int i = 0; i < Query->FieldCount(); ++i) ComboBox1->Items.Add(Query->Fields(i).FieldName());
    // The caller counts from 1 and the list from 0; a DefaultField of 0 gives -1, which selects no
    // column.
    ComboBox1->SetItemIndex(DefaultField - 1);
    ComboBox2->SetItemIndex(DefaultOperator - 1);
  }

  Variant result = Variant::Null();
  if (ShowModal() == mrOk && Query->Active()) {
    const db::TField& field = Query->Fields(ResultField - 1);
    // The value is copied before Query is closed below. With no rows the result stays Null even
    // though the user pressed OK.
    if (!Query->IsEmpty()) result = field.Value();
  }
  Query->Close();
  return result;
}

void TF_PesquisaGlobal2::B_OKClick(TObject*) { SetModalResult(mrOk); }
void TF_PesquisaGlobal2::B_CancelaClick(TObject*) { SetModalResult(mrCancel); }
void TF_PesquisaGlobal2::DBGrid1DblClick(TObject*) { B_OK->Click(); }
void TF_PesquisaGlobal2::OK1Click(TObject*) { B_OK->Click(); }
void TF_PesquisaGlobal2::Cancela1Click(TObject*) { B_Cancela->Click(); }
void TF_PesquisaGlobal2::Pesquisar1Click(TObject*) { B_Pesquisa->Click(); }

void TF_PesquisaGlobal2::DBGrid1KeyDown(TObject*, Word& Key, TShiftState) {
  // Enter in the grid confirms the current row, while Enter in the word edit starts a search
  // through Word_SearchKeyDown.
  if (Key == VK_RETURN) B_OK->Click();
}

void TF_PesquisaGlobal2::Localizar1Click(TObject*) {
  // This search has no confirming step that could abort, so the focus reaches the grid whether it
  // finds no row, one or many, unless an exception is thrown.
  B_Pesquisa->Click();
  DBGrid1->SetFocus();
}

// The word travels as a parameter: quotes in it need no treatment and it can
// never change what the statement does.
void TF_PesquisaGlobal2::B_PesquisaClick(TObject*) {
  TCursorGuard ampulheta(crHourGlass);
  // With column Nome, upper case, "Contendo" and the word " ana ", linha is WHERE Upper("Nome")
  // LIKE :Word_Search and valor is "%ANA%".
  const pesquisa::TFiltro filtro = pesquisa::FiltroComParametro(
      pesquisa::TextoSelecionado(ComboBox1), pesquisa::CaixaEscolhida(RadioMaiuscula, RadioMinuscula),
      pesquisa::TextoSelecionado(ComboBox2), Word_Search->Text(), kParametroPalavra);
  // The filter line brings the parameter into the statement, so it must be in place before
  // ParamByName looks the parameter up.
  clause::ReplaceFilter(Query->SQL(), filtro.linha);
  Query->ParamByName(kParametroPalavra).SetAsString(filtro.valor);
  Query->Open();
}

void TF_PesquisaGlobal2::DBGrid1TitleClick(TColumn* Column) {
  TCursorGuard ampulheta(crHourGlass);
  // No direction is written, which SQL takes as ascending; a second click on the same title asks
  // for the same order again.
  clause::ReplaceOrdering(Query->SQL(), "ORDER BY " + clause::QuoteIdentifier(Column->FieldName));
  Query->Open();
}

void TF_PesquisaGlobal2::Word_SearchKeyDown(TObject*, Word& Key, TShiftState) {
  if (Key == VK_RETURN) B_Pesquisa->Click();
}

void TF_PesquisaGlobal2::FormShow(TObject*) {
  // Without the word search the panel around the edit is hidden, and setting the focus to an edit
  // that cannot take it would raise an error.
  if (!Word_Search->CanFocus()) return;
  Word_Search->SetFocus();
  // The kept word is not selected, however the focus comes back (the edit
  // selects its text when it is entered from another control): typing goes
  // on after it.
  Word_Search->SetSelStart(Word_Search->TextLength());
}

}  // namespace korva
