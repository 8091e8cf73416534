// The grid search dialog and the filter helpers every search dialog shares.
#include "C_PesquisaGlobal5.h"

#include "ClauseMarkers.h"
#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"
#include "ui/Application.h"
#include "ui/Reader.h"
#include "C_PesquisaGlobal5.dfm.inc"

namespace korva {

// Lets the user pick one row of a wrapped statement, and holds the helpers that turn a column, a
// case choice, a mode and a word into a filter line with its bound value. Open builds and opens
// the statement, prepares the search controls and leaves in Tag whether they are shown, which
// FormShow reads to place the focus. A search replaces the filter, binds the word, reopens Query
// and then hands it to ConfirmarUnicaLinha, which may press OK by itself. Open finally reads the
// chosen column from the current row and closes Query.
TF_PesquisaGlobal5* F_PesquisaGlobal5 = nullptr;

namespace pesquisa {

// Writes the word into the text as a literal, where FiltroComParametro uses a parameter. QuotedStr
// doubles quotes inside the word: "Iniciado" with " d'ana " gives LIKE 'd''ana%' and a blank.
std::string Predicado(const std::string& operador, const std::string& valor) {
  const std::string palavra = Trim(valor);
  if (operador == "Contendo") return "LIKE " + QuotedStr("%" + palavra + "%") + " ";
  if (operador == "Iniciado") return "LIKE " + QuotedStr(palavra + "%") + " ";
  if (operador == "Finalizado") return "LIKE " + QuotedStr("%" + palavra) + " ";
  // Outside the three named modes the mode text itself becomes the SQL operator, so other entries
  // of the mode list must be operators such as = or <.
  return operador + " " + QuotedStr(palavra) + " ";
}

TFiltro FiltroComParametro(const std::string& coluna, TCaixa caixa, const std::string& operador,
                           const std::string& palavra, const std::string& parametro) {
  // Trimming comes before the percent signs are added; a blank left next to one would become part
  // of the pattern.
  const std::string p = Trim(ConverterCaixa(palavra, caixa));
  // The same caixa is applied to the word above and to the column here. Converting one side alone
  // would make "Ana" miss a row that holds the same name.
  const std::string inicio = "WHERE " + ExpressaoColuna(clause::QuoteIdentifier(coluna), caixa) + " ";
  if (operador == "Contendo") return {inicio + "LIKE :" + parametro + " ", "%" + p + "%"};
  if (operador == "Iniciado") return {inicio + "LIKE :" + parametro + " ", p + "%"};
  if (operador == "Finalizado") return {inicio + "LIKE :" + parametro + " ", "%" + p};
  // For "=" with the word " Ana " in upper case, the line ends in = :parametro with a blank, and
  // the value is "ANA" without percent signs.
  return {inicio + operador + " :" + parametro + " ", p};
}

// Every letter, accented ones too: the engine's Upper and Lower convert them
// all, and Portuguese names carry them ("conceição" must find "CONCEIÇÃO").
std::string ConverterCaixa(const std::string& palavra, TCaixa caixa) {
  // There is no default branch, so a compiler that checks enum switches can point here, and to
  // ExpressaoColuna, when a case choice is added.
  switch (caixa) {
    case TCaixa::Maiusculas: return AnsiUpperCase(palavra);
    case TCaixa::Minusculas: return AnsiLowerCase(palavra);
    case TCaixa::Identico: break;
  }
  return palavra;
}

// The counterpart of ConverterCaixa for the column side; a change in one has to be matched in the
// other.
std::string ExpressaoColuna(const std::string& nome, TCaixa caixa) {
  switch (caixa) {
    case TCaixa::Maiusculas: return "Upper(" + nome + ")";
    case TCaixa::Minusculas: return "Lower(" + nome + ")";
    case TCaixa::Identico: break;
  }
  return nome;
}

// The third button need not be passed in: when neither of these two is checked, word and column
// are compared as they are.
TCaixa CaixaEscolhida(const TRadioButton* maiuscula, const TRadioButton* minuscula) {
  if (maiuscula->Checked()) return TCaixa::Maiusculas;
  if (minuscula->Checked()) return TCaixa::Minusculas;
  return TCaixa::Identico;
}

std::string TextoSelecionado(const TComboBox* combo) {
  int i = combo->ItemIndex();
  // ItemIndex is -1 when nothing is selected. Checking both ends keeps ItemText from being asked
  // for an entry that does not exist.
  return i >= 0 && i < combo->ItemCount() ? combo->ItemText(i) : std::string();
}

void ConfirmarUnicaLinha(db::TDataSet& query, TControl* ok) {
  // No rows means no abort either, so the caller's next steps still run and the dialog stays open
  // for another word.
  if (query.IsEmpty()) return;
  query.First();
  query.Next();
  // Eof after one step means there was no second row; the single row is still the current one, so
  // pressing OK returns it.
  if (!query.Eof()) {
    query.First();
    // Raises the silent exception, which also leaves the calling click handlers.
    Abort();
  }
  ok->Click();
}

}  // namespace pesquisa

KORVA_REGISTER_CLASS(TF_PesquisaGlobal5, TForm, [](auto& c) {
  c.Method("B_OKClick", &TF_PesquisaGlobal5::B_OKClick);
  c.Method("B_CancelaClick", &TF_PesquisaGlobal5::B_CancelaClick);
  c.Method("DBGrid1DblClick", &TF_PesquisaGlobal5::DBGrid1DblClick);
  c.Method("OK1Click", &TF_PesquisaGlobal5::OK1Click);
  c.Method("Cancela1Click", &TF_PesquisaGlobal5::Cancela1Click);
  c.Method("Pesquisar1Click", &TF_PesquisaGlobal5::Pesquisar1Click);
  c.Method("Localizar1Click", &TF_PesquisaGlobal5::Localizar1Click);
  c.Method("B_LocalizaClick", &TF_PesquisaGlobal5::B_LocalizaClick);
  c.Method("DBGrid1TitleClick", &TF_PesquisaGlobal5::DBGrid1TitleClick);
  c.Method("Word_SearchChange", &TF_PesquisaGlobal5::Word_SearchChange);
  c.Method("Word_SearchKeyDown", &TF_PesquisaGlobal5::Word_SearchKeyDown);
  c.Method("FormShow", &TF_PesquisaGlobal5::FormShow);
  c.Method("QueryAfterOpen", &TF_PesquisaGlobal5::QueryAfterOpen);
  c.Field("Panel_ToolBar", &TF_PesquisaGlobal5::Panel_ToolBar);
  c.Field("ToolBar2", &TF_PesquisaGlobal5::ToolBar2);
  c.Field("B_OK", &TF_PesquisaGlobal5::B_OK);
  c.Field("B_Cancela", &TF_PesquisaGlobal5::B_Cancela);
  c.Field("B_Localiza", &TF_PesquisaGlobal5::B_Localiza);
  c.Field("B_Tabela", &TF_PesquisaGlobal5::B_Tabela);
  c.Field("Panel1", &TF_PesquisaGlobal5::Panel1);
  c.Field("ComboBox1", &TF_PesquisaGlobal5::ComboBox1);
  c.Field("ComboBox2", &TF_PesquisaGlobal5::ComboBox2);
  c.Field("Word_Search", &TF_PesquisaGlobal5::Word_Search);
  c.Field("RadioMaiuscula", &TF_PesquisaGlobal5::RadioMaiuscula);
  c.Field("RadioMinuscula", &TF_PesquisaGlobal5::RadioMinuscula);
  c.Field("RadioIdentico", &TF_PesquisaGlobal5::RadioIdentico);
  c.Field("DBGrid1", &TF_PesquisaGlobal5::DBGrid1);
  c.Field("Query", &TF_PesquisaGlobal5::Query);
  c.Field("DataSource1", &TF_PesquisaGlobal5::DataSource1);
  c.Field("PopupMenu1", &TF_PesquisaGlobal5::PopupMenu1);
  c.Field("Pesquisar1", &TF_PesquisaGlobal5::Pesquisar1);
  c.Field("OK1", &TF_PesquisaGlobal5::OK1);
  c.Field("Cancela1", &TF_PesquisaGlobal5::Cancela1);
  c.Field("PopupMenu2", &TF_PesquisaGlobal5::PopupMenu2);
  c.Field("Localizar1", &TF_PesquisaGlobal5::Localizar1);
})

TF_PesquisaGlobal5::~TF_PesquisaGlobal5() = default;

Variant TF_PesquisaGlobal5::Open(const std::string& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                 pgStyle Style, const std::string& OrderField) {
  Query->Close();
  auto& sql = Query->SQL();
  sql.BeginUpdate();
  sql.Clear();
  sql.Add("SELECT * FROM (");
  sql.Add(SQL);
  sql.Add(")");
  sql.Add(clause::kWhereMarker);
  sql.Add(clause::kOrderByMarker);
  // Optional starting order. The name is put in double quotes, so it must be spelled as the view's
  // column is, upper and lower case included.
  if (!OrderField.empty()) sql.Add("ORDER BY \"" + Trim(OrderField) + "\"");
  sql.EndUpdate();
  Query->Open();

  if (Style == pgWordSearch) {
    B_Localiza->SetVisible(true);
    Panel1->SetVisible(true);
    Pesquisar1->Enabled = true;
    ComboBox1->Items.Clear();
    int rowid = -1;
    for (int i = 0; i < Query->FieldCount(); ++i) {
      ComboBox1->Items.Add(Query->Fields(i).FieldName());
      // Remembers the position and leaves the entry in for now, so that list and field positions
      // agree until the default column has been selected.
      if (UpperCase(Query->Fields(i).FieldName()) == "ROWID") rowid = i;
    }
    ComboBox1->SetItemIndex(DefaultField - 1);
    if (rowid >= 0) {
      // The ROWID column cannot be searched; the column chosen stays chosen.
      int chosen = ComboBox1->ItemIndex();
      ComboBox1->Items.Delete(rowid);
      // With Nome, ROWID, Cidade and DefaultField 3, chosen is 2 and rowid is 1, so after the
      // deletion Cidade is selected again at 1. With DefaultField 2 the ROWID column itself was
      // chosen and nothing stays selected.
      ComboBox1->SetItemIndex(chosen == rowid ? -1 : chosen > rowid ? chosen - 1 : chosen);
    }
    ComboBox2->SetItemIndex(DefaultOperator - 1);
    // Must be set before ShowModal, since FormShow decides by it which control gets the focus.
    Tag = 1;
  } else {
    B_Localiza->SetVisible(false);
    Panel1->SetVisible(false);
    Pesquisar1->Enabled = false;
    Tag = 0;
  }

  Variant result = Variant::Null();
  if (ShowModal() == mrOk && Query->Active()) {
    // Counts the fields of Query, not the entries of ComboBox1, so a ROWID column removed from the
    // list still has its place in ResultField.
    const db::TField& field = Query->Fields(ResultField - 1);
    if (!Query->IsEmpty()) result = field.Value();
  }
  Query->Close();
  return result;
}

std::string TF_PesquisaGlobal5::Predicado(const std::string& operador, const std::string& valor) {
  // The qualified name is needed: a plain Predicado would find this method again and call itself
  // without end.
  return pesquisa::Predicado(operador, valor);
}

void TF_PesquisaGlobal5::B_OKClick(TObject*) { SetModalResult(mrOk); }
void TF_PesquisaGlobal5::B_CancelaClick(TObject*) { SetModalResult(mrCancel); }
void TF_PesquisaGlobal5::DBGrid1DblClick(TObject*) { B_OK->Click(); }
void TF_PesquisaGlobal5::OK1Click(TObject*) { B_OK->Click(); }
void TF_PesquisaGlobal5::Cancela1Click(TObject*) { B_Cancela->Click(); }
void TF_PesquisaGlobal5::Pesquisar1Click(TObject*) { B_Localiza->Click(); }

void TF_PesquisaGlobal5::Localizar1Click(TObject*) {
  B_Localiza->Click();  // the silent abort of a search with several rows skips the focus change
  DBGrid1->SetFocus();
}

void TF_PesquisaGlobal5::B_LocalizaClick(TObject*) {
  {
    // The inner block ends the hourglass before a row is confirmed or the search is aborted.
    TCursorGuard ampulheta(crHourGlass);
    // The word travels as a parameter: it can never change what the statement does.
    const pesquisa::TFiltro filtro = pesquisa::FiltroComParametro(
        pesquisa::TextoSelecionado(ComboBox1), pesquisa::CaixaEscolhida(RadioMaiuscula, RadioMinuscula),
        pesquisa::TextoSelecionado(ComboBox2), Word_Search->Text(), pesquisa::kParametroPalavra);
    clause::ReplaceFilter(Query->SQL(), filtro.linha);
    // Comes after the filter line is in place, because that line is what names the parameter.
    Query->ParamByName(pesquisa::kParametroPalavra).SetAsString(filtro.valor);
    Query->Open();
  }
  pesquisa::ConfirmarUnicaLinha(*Query, B_OK);
}

void TF_PesquisaGlobal5::DBGrid1TitleClick(TColumn* Column) {
  TCursorGuard ampulheta(crHourGlass);
  // Replaces the ordering, including a starting order given to Open, and leaves the direction to
  // the SQL default, ascending.
  clause::ReplaceOrdering(Query->SQL(), "ORDER BY " + clause::QuoteIdentifier(Column->FieldName));
  Query->Open();
}

// Looks at the text before trimming, so a single blank already enables the button.
void TF_PesquisaGlobal5::Word_SearchChange(TObject*) { B_Localiza->SetEnabled(!Word_Search->Text().empty()); }

void TF_PesquisaGlobal5::Word_SearchKeyDown(TObject*, Word& Key, TShiftState) {
  if (Key == VK_RETURN) B_Localiza->Click();
}

void TF_PesquisaGlobal5::FormShow(TObject*) {
  if (Tag == 1) {
    Word_Search->SetFocus();
    // The word of the last search is selected, so typing replaces it; the grid gets the focus when
    // there is no word search.
    Word_Search->SelectAll();
  } else {
    DBGrid1->SetFocus();
  }
}

void TF_PesquisaGlobal5::QueryAfterOpen(db::TDataSet*) {
  // Hides the grid column and leaves the field in Query, where Open can still return its value.
  // The name is compared in upper case, so "RowId" is hidden too.
  for (int i = 0; i < DBGrid1->ColumnCount(); ++i)
    if (UpperCase(DBGrid1->Columns(i)->FieldName) == "ROWID") DBGrid1->Columns(i)->Visible = false;
}

}  // namespace korva
