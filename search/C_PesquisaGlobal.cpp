// The first-generation record search dialog and its title-click ordering.
#include "C_PesquisaGlobal.h"

#include "ClauseMarkers.h"
#include "rtl/Exceptions.h"
#include "rtl/ScopeGuard.h"
#include "rtl/SysUtils.h"
#include "ui/Application.h"
#include "ui/Dialogs.h"
#include "ui/Reader.h"
#include "C_PesquisaGlobal.dfm.inc"

namespace korva {

// Shows the rows of a statement the caller has put into Query and returns one column of the row
// the user confirms. The caller sets the statement, ResultField and WordSearch before Open,
// because FormShow binds the first pattern and opens Query while the dialog comes up. The search
// button binds a new pattern and runs the same text again. A title click goes through OrdenarGrade
// instead, which rewrites the text, carries the parameter values over and puts the old text back
// when the new one fails.
TF_PesquisaGlobal* F_PesquisaGlobal = nullptr;

namespace {

// The SQL comment is part of the text that TextoOrdenado searches for to recognise an ascending
// order, so writing and searching must go on using this same constant.
constexpr const char* kAsc = " ASC /* ORDER ASC */";
constexpr const char* kDesc = " DESC /* ORDER DESC */";

// The statement re-ordered by `campo`. The text is split at the first
// "where" and the first "order by" in any case (also inside longer words);
// the filter keeps its place and the old ordering goes. The comment after
// the direction tells the next click which way the rows run now.
std::string TextoOrdenado(const std::string& texto, const std::string& campo) {
  // Positions found in the lower-case copy are used to cut the original text, which keeps the
  // caller's own spelling in the result.
  const std::string minusculo = LowerCase(texto);  // a to z only: positions stay the same
  const size_t w = minusculo.find("where");
  const size_t o = minusculo.find("order by");
  size_t fim = texto.size();  // the final line break is left out
  if (fim >= 2 && texto.compare(fim - 2, 2, "\r\n") == 0) fim -= 2;
  else if (fim >= 1 && texto[fim - 1] == '\n') fim -= 1;
  // Takes the half-open range from de to ate. An empty or inverted range gives "", which also
  // keeps substr from being called with a start beyond the end, as when the text stops right after
  // "where".
  auto trecho = [&](size_t de, size_t ate) { return de < ate ? texto.substr(de, ate - de) : std::string(); };

  std::string base = texto, filtro, ordenacao;
  if (w != std::string::npos) {
    base = texto.substr(0, w);
    // Six is the length of "where" plus the one character after it; the 9 used for "order by"
    // below is counted the same way.
    filtro = trecho(w + 6, o != std::string::npos ? o : fim);
  } else if (o != std::string::npos) {
    base = texto.substr(0, o);
  }
  if (o != std::string::npos) ordenacao = trecho(o + 9, fim);

  std::string novo = base;
  if (!Trim(filtro).empty()) novo += " where " + Trim(filtro);
  const std::string q = clause::QuoteIdentifier(campo);
  const bool ascendente = texto.find(" order by " + q + kAsc) != std::string::npos;
  // An ordering by exactly this column, with no direction, is dropped.
  if (ordenacao != q) novo += " order by " + q + (ascendente ? kDesc : kAsc);
  return novo;
}

// Replaces the whole statement as one update. The values go in last, when the new text with its
// parameters is complete; a null valores leaves the parameters alone.
void TrocarTexto(db::TQuery& query, const std::string& texto, const db::TParams* valores) {
  query.SQL().BeginUpdate();
  query.SQL().Clear();
  query.SQL().Add(texto);
  query.SQL().EndUpdate();
  if (valores) query.SetParams(*valores);
}

}  // namespace

// Pairs name strings with member pointers. The compiler checks the pointers but not the strings,
// so a renamed member needs its string looked at too.
KORVA_REGISTER_CLASS(TF_PesquisaGlobal, TForm, [](auto& c) {
  c.Method("FormShow", &TF_PesquisaGlobal::FormShow);
  c.Method("B_PesquisaClick", &TF_PesquisaGlobal::B_PesquisaClick);
  c.Method("B_OKClick", &TF_PesquisaGlobal::B_OKClick);
  c.Method("B_CancelaClick", &TF_PesquisaGlobal::B_CancelaClick);
  c.Method("DBGrid1DblClick", &TF_PesquisaGlobal::DBGrid1DblClick);
  c.Method("OK1Click", &TF_PesquisaGlobal::OK1Click);
  c.Method("Cancela1Click", &TF_PesquisaGlobal::Cancela1Click);
  c.Method("Pesquisar1Click", &TF_PesquisaGlobal::Pesquisar1Click);
  c.Method("Pesquisar2Click", &TF_PesquisaGlobal::Pesquisar2Click);
  c.Method("DBGrid1TitleClick", &TF_PesquisaGlobal::DBGrid1TitleClick);
  c.Field("Panel_ToolBar", &TF_PesquisaGlobal::Panel_ToolBar);
  c.Field("ToolBar1", &TF_PesquisaGlobal::ToolBar1);
  c.Field("B_OK", &TF_PesquisaGlobal::B_OK);
  c.Field("B_Cancela", &TF_PesquisaGlobal::B_Cancela);
  c.Field("B_Tabela", &TF_PesquisaGlobal::B_Tabela);
  c.Field("Panel1", &TF_PesquisaGlobal::Panel1);
  c.Field("Label1", &TF_PesquisaGlobal::Label1);
  c.Field("RadioButton1", &TF_PesquisaGlobal::RadioButton1);
  c.Field("RadioButton2", &TF_PesquisaGlobal::RadioButton2);
  c.Field("RadioButton3", &TF_PesquisaGlobal::RadioButton3);
  c.Field("Word_Search", &TF_PesquisaGlobal::Word_Search);
  c.Field("B_Pesquisa", &TF_PesquisaGlobal::B_Pesquisa);
  c.Field("DBGrid1", &TF_PesquisaGlobal::DBGrid1);
  c.Field("Query", &TF_PesquisaGlobal::Query);
  c.Field("DataSource1", &TF_PesquisaGlobal::DataSource1);
  c.Field("PopupMenu1", &TF_PesquisaGlobal::PopupMenu1);
  c.Field("Pesquisar1", &TF_PesquisaGlobal::Pesquisar1);
  c.Field("OK1", &TF_PesquisaGlobal::OK1);
  c.Field("Cancela1", &TF_PesquisaGlobal::Cancela1);
  c.Field("PopupMenu2", &TF_PesquisaGlobal::PopupMenu2);
  c.Field("Pesquisar2", &TF_PesquisaGlobal::Pesquisar2);
})

TF_PesquisaGlobal::~TF_PesquisaGlobal() = default;

Variant TF_PesquisaGlobal::Open() {
  // Closes Query on each way out, exceptions included. The values below are therefore copied out
  // before the function returns.
  ScopeGuard fechar([this] { Query->Close(); });
  // After a cancel or with an empty result, Results still holds the row of an earlier
  // confirmation.
  if (ShowModal() == mrOk && Query->Active() && !Query->IsEmpty()) {
    // The column asked for first: a bad ResultField leaves the kept row as it was.
    Variant result = Query->Fields(ResultField - 1).Value();
    std::vector<Variant> linha;
    for (int i = 0; i < Query->FieldCount(); ++i) linha.push_back(Query->Fields(i).Value());
    Results = std::move(linha);
    return result;
  }
  return Variant::Null();
}

Variant TF_PesquisaGlobal::GetResults(int index) const {
  // Before the first confirmation Results is empty, so each index throws. The message carries the
  // zero-based position: index 4 on a row of three columns reports (3).
  if (index < 1 || index > static_cast<int>(Results.size()))
    throw EListError("List index out of bounds (" + std::to_string(index - 1) + ")");
  return Results[static_cast<size_t>(index - 1)];
}

// The word travels as the parameter's value, upper-cased (every letter, as
// the engine's Upper does) and trimmed; % and _ typed by the user stay
// wildcards.
void TF_PesquisaGlobal::DefinirPalavra() {
  // Just the word is converted here. Whether the column is compared in upper case too is up to the
  // caller's statement.
  const std::string palavra = Trim(AnsiUpperCase(Word_Search->Text()));
  std::string padrao;
  // With " ana " typed, the patterns are "ANA%", "%ANA" and, when neither of these two buttons is
  // checked, "%ANA%". An empty word leaves only percent signs.
  if (RadioButton2->Checked()) padrao = palavra + "%";
  else if (RadioButton3->Checked()) padrao = "%" + palavra;
  else padrao = "%" + palavra + "%";
  Query->ParamByName("WordSearch").SetAsString(padrao);
}

void TF_PesquisaGlobal::FormShow(TObject*) {
  Pesquisar1->Enabled = WordSearch;
  // Each showing starts with an empty word, so the first pattern bound below does not narrow the
  // rows by a word from the last time.
  Word_Search->Clear();
  if (WordSearch) {
    // The panel has to be visible before the edit inside it can take the focus.
    Panel1->SetVisible(true);
    Word_Search->SetFocus();
    DefinirPalavra();
  } else {
    Panel1->SetVisible(false);
  }
  Query->Close();
  Query->Open();
}

void TF_PesquisaGlobal::B_PesquisaClick(TObject*) {
  // The statement text stays the same; closing and opening again is what makes the new parameter
  // value count.
  DefinirPalavra();
  Query->Close();
  Query->Open();
}

void TF_PesquisaGlobal::B_OKClick(TObject*) { SetModalResult(mrOk); }
void TF_PesquisaGlobal::B_CancelaClick(TObject*) { SetModalResult(mrCancel); }
// The double click and the menu entries press the buttons instead of setting the modal result, so
// confirming and cancelling each keep a single path.
void TF_PesquisaGlobal::DBGrid1DblClick(TObject*) { B_OK->Click(); }
void TF_PesquisaGlobal::OK1Click(TObject*) { B_OK->Click(); }
void TF_PesquisaGlobal::Cancela1Click(TObject*) { B_Cancela->Click(); }
void TF_PesquisaGlobal::Pesquisar1Click(TObject*) { B_Pesquisa->Click(); }

void TF_PesquisaGlobal::Pesquisar2Click(TObject*) {
  // If the search throws, the focus stays where it was.
  B_Pesquisa->Click();
  DBGrid1->SetFocus();
}

void TF_PesquisaGlobal::DBGrid1TitleClick(TColumn* Column) { OrdenarGrade(DBGrid1, Column); }

void OrdenarGrade(TDBGrid* Grid, TColumn* Column) {
  TCursorGuard ampulheta(crHourGlass);
  // A grid without a data source, or one showing something other than a TQuery, ends here with
  // nothing changed, since dynamic_cast gives null for both.
  auto* fonte = dynamic_cast<TDataSource*>(Grid->DataSource());
  auto* query = fonte ? dynamic_cast<db::TQuery*>(fonte->DataSet()) : nullptr;
  if (!query) return;

  // The text and the parameters are copied before anything changes, because both the new statement
  // and the way back need them.
  const std::string anterior = query->SQL().Text();
  const bool temParametros = query->ParamCount() > 0;
  const db::TParams valores = query->Params();
  TrocarTexto(*query, TextoOrdenado(anterior, Column->FieldName), temParametros ? &valores : nullptr);
  try {
    query->Close();
    // Opening is the test of the new statement: the text is not checked beforehand.
    query->Open();
  } catch (const EAbort&) {
    // This handler must stand before the general one, or a silent abort would be reported as a
    // filter error.
    throw;
  } catch (const Exception&) {
    MessageDlg("Erro no filtro!", TMsgDlgType::mtError, mbOK);
    query->SQL().SetText(anterior);
    if (temParametros) query->SetParams(valores);
    query->Close();
    query->Open();
    // Reached once the old statement is open again; it stops whatever the caller would have done
    // after a successful ordering.
    Abort();
  }
}

}  // namespace korva
