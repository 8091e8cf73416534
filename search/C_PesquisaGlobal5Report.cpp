// The search dialog that returns several ticked rows.
#include "C_PesquisaGlobal5Report.h"

#include "ClauseMarkers.h"
#include "rtl/Exceptions.h"
#include "rtl/ScopeGuard.h"
#include "rtl/SysUtils.h"
#include "ui/Application.h"
#include "ui/Dialogs.h"
#include "ui/Reader.h"
#include "C_PesquisaGlobal5Report.dfm.inc"

namespace korva {

// Lets the user search a caller's SQL statement and pick rows from a grid. The caller fills
// parametrosPesquisa and calls Open, which builds the statement, binds its fields to grid columns
// by position and shows the dialog. FormShow triggers the first search; B_LocalizaClick rebuilds
// the statement, adds the filters and reopens the query. Open then reads the result from that same
// query. The record is reset after OK and after cancel, so it must be filled before each call.
TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report = nullptr;

KORVA_REGISTER_CLASS(TUpdateSQL, TComponent, [](auto& c) { c.Creatable(); })

KORVA_REGISTER_CLASS(TF_PesquisaGlobal5Report, TForm, [](auto& c) {
  using F = TF_PesquisaGlobal5Report;
  // Handlers and components are registered by text name. The compiler does not compare the text
  // with the member, so a rename has to be made in both places.
  c.Method("FormCreate", &F::FormCreate);
  c.Method("FormShow", &F::FormShow);
  c.Method("FormCloseQuery", &F::FormCloseQuery);
  c.Method("B_OKClick", &F::B_OKClick);
  c.Method("B_CancelaClick", &F::B_CancelaClick);
  c.Method("OK1Click", &F::OK1Click);
  c.Method("Cancela1Click", &F::Cancela1Click);
  c.Method("Pesquisar1Click", &F::Pesquisar1Click);
  c.Method("Localizar1Click", &F::Localizar1Click);
  c.Method("B_LocalizaClick", &F::B_LocalizaClick);
  c.Method("Word_SearchChange", &F::Word_SearchChange);
  c.Method("Word_SearchKeyDown", &F::Word_SearchKeyDown);
  c.Method("chkAtivosClick", &F::chkAtivosClick);
  c.Method("chkInativosClick", &F::chkInativosClick);
  c.Method("cxGrid1DBTableView1DblClick", &F::cxGrid1DBTableView1DblClick);
  c.Method("b_SelecionarTodosClick", &F::b_SelecionarTodosClick);
  c.Method("b_DesmarcarTodosClick", &F::b_DesmarcarTodosClick);
  c.Method("b_InverterSelecaoClick", &F::b_InverterSelecaoClick);
  c.Method("cxGrid1DBTableView1CustomDrawCell", &F::cxGrid1DBTableView1CustomDrawCell);
  // The header starts these pointers at nullptr and the code uses them without a check, so the
  // ones it touches must be filled before Open runs.
  c.Field("B_OK", &F::B_OK);
  c.Field("B_Cancela", &F::B_Cancela);
  c.Field("B_Localiza", &F::B_Localiza);
  c.Field("B_Tabela", &F::B_Tabela);
  c.Field("Panel1", &F::Panel1);
  c.Field("ComboBox1", &F::ComboBox1);
  c.Field("ComboBox2", &F::ComboBox2);
  c.Field("Word_Search", &F::Word_Search);
  c.Field("RadioMaiuscula", &F::RadioMaiuscula);
  c.Field("RadioMinuscula", &F::RadioMinuscula);
  c.Field("RadioIdentico", &F::RadioIdentico);
  c.Field("pnlAtivo", &F::pnlAtivo);
  c.Field("chkAtivos", &F::chkAtivos);
  c.Field("chkInativos", &F::chkInativos);
  c.Field("pnlMultiplasSelecao", &F::pnlMultiplasSelecao);
  c.Field("b_SelecionarTodos", &F::b_SelecionarTodos);
  c.Field("b_DesmarcarTodos", &F::b_DesmarcarTodos);
  c.Field("b_InverterSelecao", &F::b_InverterSelecao);
  c.Field("cxGrid1", &F::cxGrid1);
  c.Field("cxGrid1DBTableView1", &F::cxGrid1DBTableView1);
  c.Field("Query", &F::Query);
  c.Field("UPD_Query", &F::UPD_Query);
  c.Field("DataSource1", &F::DataSource1);
  c.Field("PopupMenu1", &F::PopupMenu1);
  c.Field("Pesquisar1", &F::Pesquisar1);
  c.Field("OK1", &F::OK1);
  c.Field("Cancela1", &F::Cancela1);
  c.Field("PopupMenu2", &F::PopupMenu2);
  c.Field("Localizar1", &F::Localizar1);
})

TF_PesquisaGlobal5Report::~TF_PesquisaGlobal5Report() = default;

// Assigning a fresh record also clears the statement, the flag column and the multiple-selection
// switch. The three numbers count from 1: result from the first field, second entry of ComboBox1,
// third entry of ComboBox2.
void TF_PesquisaGlobal5Report::RestaurarParametros() {
  parametrosPesquisa = TParametrosPesquisa{};
  parametrosPesquisa.ResultField = Variant(1);
  parametrosPesquisa.DefaultField = Variant(2);
  parametrosPesquisa.DefaultOperator = Variant(3);
}

void TF_PesquisaGlobal5Report::MontarConsulta() {
  Query->Close();
  auto& sql = Query->SQL();
  sql.BeginUpdate();
  sql.Clear();
  // The caller's statement becomes a derived table, so a filter can be added outside it whatever
  // joins or conditions it has. It must therefore be valid inside parentheses, without a closing
  // semicolon.
  sql.Add("SELECT T.*  FROM (");
  sql.Add(parametrosPesquisa.Sql);
  sql.Add(") T ");
  sql.Add(clause::kWhereMarker);
  sql.Add(clause::kOrderByMarker);
  sql.EndUpdate();
  Query->Open();
}

std::unique_ptr<TStringList> TF_PesquisaGlobal5Report::Open() {
  std::unique_ptr<TStringList> lista;
  // Clears what an earlier opening may have left set if it ended before its first search.
  ajustarColunas_ = false;
  try {
    TParametrosPesquisa& p = parametrosPesquisa;
    const bool multipla = p.utilizaMultiplasSelecao;
    pnlMultiplasSelecao->SetVisible(multipla);
    grdColunSelecionado()->Visible = multipla;
    // With no flag column named, the letters ATIVO in any case and at any place in the statement
    // text are enough to choose that name.
    if (p.nomeCampoAtivo.empty() && UpperCase(p.Sql).find("ATIVO") != std::string::npos) p.nomeCampoAtivo = "ATIVO";
    pnlAtivo->SetVisible(!p.nomeCampoAtivo.empty());
    if (pnlAtivo->Visible()) grdAtivo()->FieldName = p.nomeCampoAtivo;

    // The query must be open before the loop below, which takes the field names from it.
    MontarConsulta();
    B_Localiza->SetVisible(true);
    Panel1->SetVisible(true);
    Pesquisar1->Enabled = true;

    TDBTableView* view = cxGrid1DBTableView1;
    ComboBox1->Items.Clear();
    bool temAtivo = false, temSel = false;
    for (int i = 0; i < Query->FieldCount(); ++i) {
      const std::string nome = Query->Fields(i).FieldName();
      ComboBox1->Items.Add(nome);
      if (UpperCase(nome) == p.nomeCampoAtivo) temAtivo = true;
      if (multipla && UpperCase(nome) == "SEL") temSel = true;
      // The view offers eleven columns, bound by position.
      const int coluna = multipla ? i : i + 1;
      // Column 0 holds the tick box. With multiple selection the fields start there, so SEL is
      // expected first; otherwise field 0 goes to column 1. A field beyond the last column throws,
      // and the catch below turns that into a result without values.
      if (coluna >= view->ColumnCount())
        throw EListError("The search grid has no column for field " + nome);
      view->Columns(coluna)->FieldName = nome;
      // A column hidden by an earlier call with fewer fields shows again.
      if (coluna > 0 && coluna < 10) view->Columns(coluna)->Visible = true;
    }
    // Entries are deleted by name, so the order of the two columns does not matter.
    auto apagar = [&](const std::string& nomeMaiusculo) {
      // Walks backwards and stops at the first match, so one call removes at most one entry.
      for (int i = ComboBox1->Items.Count() - 1; i >= 0; --i)
        if (UpperCase(ComboBox1->Items[i]) == nomeMaiusculo) {
          ComboBox1->Items.Delete(i);
          return;
        }
    };
    if (temAtivo) apagar(p.nomeCampoAtivo);
    const int c = ComboBox1->Items.Count();
    // Hides the positional columns left without a field; column 10, the flag column, is outside
    // the range. Example without multiple selection: four fields with the flag last fill columns 1
    // to 4, c is 3, and columns 4 to 9 are hidden, including the flag's positional copy.
    for (int i = multipla ? c : c + 1; i <= 9; ++i) view->Columns(i)->Visible = false;
    if (multipla) grdColunSelecionado()->Title = " ";
    // The fit waits for the first search, so it measures the rows shown.
    view->ColumnAutoWidth = c <= 3;
    // c still counts SEL here, because its column takes up room too: SEL and three other fields
    // give 4, so the best fit is used instead of automatic width.
    ajustarColunas_ = c > 3;
    // SEL leaves the list only after the column arithmetic above, which needs it counted.
    if (temSel) apagar("SEL");
    // DefaultField counts from 1 in the list without SEL and the flag. With SEL, CODIGO and NOME,
    // a value of 2 gives index 1, which is NOME.
    ComboBox1->SetItemIndex(p.DefaultField.ToInt() - 1);
    ComboBox2->SetItemIndex(p.DefaultOperator.ToInt() - 1);
    // FormShow reads this mark to put the focus in the search box instead of the grid.
    Tag = 1;

    if (ShowModal() == mrOk) {
      lista = std::make_unique<TStringList>();
      // Must be read before RestaurarParametros puts the default back.
      const int resultado = p.ResultField.ToInt();
      if (multipla) {
        // The walk moves the current row; the grid is not told of each move.
        Query->DisableControls();
        // Turns the grid's updates on again even when reading a row throws.
        ScopeGuard religar([this] { Query->EnableControls(); });
        Query->First();
        // Exactly one row when there is a first and no second, without
        // counting the rows apart.
        if (!Query->IsEmpty() && !Query->ReadAhead(2)) {
          // A single row is returned whether or not it is ticked. SEL is field 0 here, so the
          // 1-based number is used unchanged: 1 means the field after SEL.
          lista->Add(VarToStr(Query->Fields(resultado).Value()));
        } else {
          db::TField& sel = Query->FieldByName("SEL");
          while (!Query->Eof()) {
            // Takes the rows whose tick is exactly 1. When several rows are shown and none is
            // ticked, OK returns an empty list, not nullptr.
            if (sel.AsInteger() == 1) lista->Add(VarToStr(Query->Fields(resultado).Value()));
            Query->Next();
          }
        }
      } else if (!Query->IsEmpty()) {
        // Without SEL in front the 1-based number needs the minus one: 1 reads field 0 of the
        // current row.
        lista->Add(VarToStr(Query->Fields(resultado - 1).Value()));
      }
      // FormCloseQuery skips the reset on OK because the record is still needed above, so it
      // happens here.
      RestaurarParametros();
    }
    Query->Close();
  } catch (...) {
    // The routine never fails: the record goes back to its defaults and the
    // caller gets what was gathered so far (usually nothing).
    RestaurarParametros();
  }
  // Still nullptr when the dialog closed with anything but OK.
  return lista;
}

void TF_PesquisaGlobal5Report::FormCreate(TObject*) { RestaurarParametros(); }

void TF_PesquisaGlobal5Report::FormShow(TObject*) {
  if (Tag == 1) {
    Word_Search->SetFocus();
    Word_Search->SelectAll();
  } else {
    cxGrid1DBTableView1->SetFocus();
  }
  // Setting the boxes can fire their click handlers, which would each start a search. The flag
  // holds them back, so the one click below does the opening search with active rows chosen.
  resetandoSituacao_ = true;
  chkInativos->SetChecked(false);
  chkAtivos->SetChecked(true);
  resetandoSituacao_ = false;
  B_Localiza->Click();
}

void TF_PesquisaGlobal5Report::FormCloseQuery(TObject*, bool& CanClose) {
  // On OK the record must survive the closing, since Open still reads ResultField from it.
  if (ModalResult() != mrOk) RestaurarParametros();
  CanClose = true;
}

void TF_PesquisaGlobal5Report::B_OKClick(TObject*) { SetModalResult(mrOk); }
void TF_PesquisaGlobal5Report::B_CancelaClick(TObject*) { SetModalResult(mrCancel); }
// The menu items click the buttons, so both ways run the same handler.
void TF_PesquisaGlobal5Report::OK1Click(TObject*) { B_OK->Click(); }
void TF_PesquisaGlobal5Report::Cancela1Click(TObject*) { B_Cancela->Click(); }
void TF_PesquisaGlobal5Report::Pesquisar1Click(TObject*) { B_Localiza->Click(); }

void TF_PesquisaGlobal5Report::Localizar1Click(TObject*) {
  B_Localiza->Click();
  cxGrid1DBTableView1->SetFocus();
}

void TF_PesquisaGlobal5Report::B_LocalizaClick(TObject*) {
  // With both boxes clear no row could match, so the search stops here and the rows on show stay
  // as they are. The boxes do not count while the panel is hidden.
  if (pnlAtivo->Visible() && !chkAtivos->Checked() && !chkInativos->Checked()) {
    MessageDlg("Informe uma das situa\xC3\xA7\xC3\xB5" "es, \"Ativo\" ou \"Inativo\" !", TMsgDlgType::mtInformation, mbOK);
    return;
  }
  // Rebuilt from the caller's text every time, so conditions never pile up.
  MontarConsulta();
  {
    TCursorGuard ampulheta(crHourGlass);
    // The word travels as a parameter: it can never change what the statement does.
    const pesquisa::TFiltro filtro = pesquisa::FiltroComParametro(
        pesquisa::TextoSelecionado(ComboBox1), pesquisa::CaixaEscolhida(RadioMaiuscula, RadioMinuscula),
        pesquisa::TextoSelecionado(ComboBox2), Word_Search->Text(), pesquisa::kParametroPalavra);
    clause::ReplaceFilter(Query->SQL(), filtro.linha);
    if (pnlAtivo->Visible()) {
      // No ordering follows the marker here, so this continues the filter.
      const std::string& campo = parametrosPesquisa.nomeCampoAtivo;
      // One ticked box adds a condition, such as AND ATIVO = 1; two ticked boxes add none. Rows
      // whose flag is NULL match neither comparison, so they show up only with both ticked.
      if (chkAtivos->Checked() && !chkInativos->Checked()) Query->SQL().Add(" AND " + campo + " = 1 ");
      else if (chkInativos->Checked() && !chkAtivos->Checked()) Query->SQL().Add(" AND " + campo + " = 0 ");
      else Query->SQL().Add("");
    }
    // The word is set after the filter line is in place and before the reopening, so the new run
    // uses both.
    Query->ParamByName(pesquisa::kParametroPalavra).SetAsString(filtro.valor);
    Query->Close();
    Query->Open();
  }
  // Runs once per opening, after the rows have been fetched. Later searches keep the column
  // widths.
  if (ajustarColunas_) {
    ajustarColunas_ = false;
    cxGrid1DBTableView1->BestFit();
  }
  pesquisa::ConfirmarUnicaLinha(*Query, B_OK);
}

void TF_PesquisaGlobal5Report::Word_SearchChange(TObject*) { B_Localiza->SetEnabled(!Word_Search->Text().empty()); }

void TF_PesquisaGlobal5Report::Word_SearchKeyDown(TObject*, Word& Key, TShiftState) {
  if (Key == VK_RETURN) B_Localiza->Click();
}

void TF_PesquisaGlobal5Report::chkAtivosClick(TObject*) {
  if (!resetandoSituacao_) B_Localiza->Click();
}

void TF_PesquisaGlobal5Report::chkInativosClick(TObject*) {
  if (!resetandoSituacao_) B_Localiza->Click();
}

void TF_PesquisaGlobal5Report::cxGrid1DBTableView1DblClick(TObject*) {
  if (!Query->Active() || Query->IsEmpty()) return;
  // Ticks the current row so that Open finds it along with rows ticked before. With single
  // selection the current row is itself the result.
  if (parametrosPesquisa.utilizaMultiplasSelecao) {
    Query->Edit();
    Query->FieldByName("SEL").SetAsInteger(1);
    Query->Post();
  }
  B_OK->Click();
}

void TF_PesquisaGlobal5Report::Marcar(TMarca marca) {
  if (!Query->Active() || Query->IsEmpty()) return;
  // Every row of the result, the current one staying current; the ticks are
  // cached edits of the SEL field.
  db::TField& sel = Query->FieldByName("SEL");
  // Inverting depends on the value in each row, so it needs a function; the other two marks write
  // one fixed value. Results are 0 or 1 because Open compares with 1.
  if (marca == TMarca::Inverter)
    Query->EditEveryRecord(sel, [&sel](const Variant& valor) { return Variant(sel.IntegerOf(valor) != 0 ? 0 : 1); });
  else
    Query->SetEveryRecord(sel, Variant(marca == TMarca::Todos ? 1 : 0));
}

void TF_PesquisaGlobal5Report::b_SelecionarTodosClick(TObject*) { Marcar(TMarca::Todos); }
void TF_PesquisaGlobal5Report::b_DesmarcarTodosClick(TObject*) { Marcar(TMarca::Nenhum); }
void TF_PesquisaGlobal5Report::b_InverterSelecaoClick(TObject*) { Marcar(TMarca::Inverter); }

void TF_PesquisaGlobal5Report::cxGrid1DBTableView1CustomDrawCell(TObject*, TCanvas& ACanvas, const TRect& Rect,
                                                                 int Row, TColumn*, bool Selected, bool&) {
  if (Selected) {
    ACanvas.Font.Color = clWhite;
    // The red part is the low byte: 10 + 36 * 256 + 106 * 65536 = 6956042.
    ACanvas.BrushColor = static_cast<TColor>(6956042);  // RGB(10, 36, 106)
  } else {
    TDataView* view = cxGrid1DBTableView1->DataView();
    const int campo = grdAtivo()->Field();
    // A missing view or an unbound flag column gives an empty text, which is drawn red like an
    // inactive row while the panel is visible.
    const std::string flag = view && campo >= 0 ? view->DisplayText(Row, campo) : std::string();
    ACanvas.Font.Color = flag == "1" || !pnlAtivo->Visible() ? clBlack : clRed;
    ACanvas.BrushColor = cxGrid1DBTableView1->EffectiveColor();
  }
  ACanvas.FillRect(Rect);
}

}  // namespace korva
