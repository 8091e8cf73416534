// The base windows: Enter navigation, Esc through the exit button, the
// locate button's exit check, and title-click ordering with the clause
// markers.
#include <gtest/gtest.h>
#include "C_Consult_Form5.h"
#include "ClauseMarkers.h"
#include "rtl/StringList.h"
#include "ui/Application.h"
#include "ui/Edit.h"
#include "ui/Headless.h"
#include "ui/Reader.h"
#include "ui/ScriptedUser.h"

using namespace korva;

// A consultation window as a descendant would declare it.
class TF_TestConsult : public TF_Consult_Form5 {
  KORVA_CLASS(TF_TestConsult)
public:
  using TF_Consult_Form5::TF_Consult_Form5;
  // These pointers start null and are never assigned by the tests. Creating the window fills them
  // from the definition's objects, so they can be used only after Create.
  TEdit* edtA = nullptr;
  TEdit* edtB = nullptr;
  TMemo* Memo1 = nullptr;
  TDBGrid* DBGrid1 = nullptr;
  TDataViewSource* DataSource1 = nullptr;
};
// Ties each member to an object name. The strings must match the names in kTestConsult exactly,
// because the tests dereference these members straight after creation.
KORVA_REGISTER_CLASS(TF_TestConsult, TF_Consult_Form5, [](auto& c) {
  c.Field("edtA", &TF_TestConsult::edtA);
  c.Field("edtB", &TF_TestConsult::edtB);
  c.Field("Memo1", &TF_TestConsult::Memo1);
  c.Field("DBGrid1", &TF_TestConsult::DBGrid1);
  c.Field("DataSource1", &TF_TestConsult::DataSource1);
})

namespace {
// Only the controls added by the descendant are listed; the toolbar comes from the inherited
// definitions. The TabOrder values matter: edtA is 1 and edtB is 2, which is the step the Enter
// test expects. DBGrid1 names DataSource1 before that object appears, so the reference has to be
// resolved later than the line that holds it.
const char kTestConsult[] =
    "inherited F_TestConsult: TF_TestConsult\n"
    "  Caption = 'Consulta'\n"
    "  ClientWidth = 480\n"
    "  ClientHeight = 300\n"
    "  object edtA: TEdit\n    Left = 8\n    Top = 48\n    TabOrder = 1\n  end\n"
    "  object edtB: TEdit\n    Left = 140\n    Top = 48\n    TabOrder = 2\n  end\n"
    "  object Memo1: TMemo\n    Left = 8\n    Top = 76\n    Height = 50\n    TabOrder = 3\n  end\n"
    "  object DBGrid1: TDBGrid\n    Left = 8\n    Top = 132\n    Width = 460\n    Height = 150\n"
    "    DataSource = DataSource1\n    ReadOnly = True\n    TabOrder = 4\n    OnTitleClick = CliqueTitulo\n  end\n"
    "  object DataSource1: TDataViewSource\n  end\n"
    "end\n";
// The comma operator lets a call run as part of initializing a namespace constant, so the
// definition is registered before any test body creates the window. The size drops the literal's
// terminating zero.
[[maybe_unused]] const bool registered =
    (RegisterDefinition("U_TestConsult.dfm", kTestConsult, sizeof kTestConsult - 1), true);

class BaseFormsTest : public ::testing::Test {
protected:
  // The headless platform and the application object outlive a single test, so leftover steps and
  // reports are cleared first. The view gets its fields and rows and is activated before the
  // window is bound to it.
  void SetUp() override {
    Headless()->ClearSteps();
    Application().Reports.clear();
    data.SetFields({"CODIGO", "NOME", "CIDADE"});
    data.AddRow({Variant(1), Variant("Ana"), Variant("Recife")});
    data.AddRow({Variant(2), Variant("Bia"), Variant("Natal")});
    data.SetActive(true);
    f = TCustomForm::Create<TF_TestConsult>(&Application());
    f->DataSource1->SetDataView(&data);
    f->DBGrid1->SetDataSource(f->DataSource1);
  }
  // The form goes first: its data source was given the address of data, which lives until the
  // fixture itself is destroyed.
  void TearDown() override { f->Free(); }
  TMemoryDataView data;
  TF_TestConsult* f = nullptr;
};
}  // namespace

TEST_F(BaseFormsTest, DefinitionsBuildTheInheritedToolbar) {
  EXPECT_EQ(f->Name(), "F_TestConsult");
  EXPECT_EQ(f->Panel_ToolBar->Height(), 37);
  EXPECT_EQ(f->ToolBar1->Top(), 5);
  EXPECT_EQ(f->Bevel_Panel->Top(), 34);
  EXPECT_EQ(f->B_Sair->Left(), 1);
  EXPECT_EQ(f->B_Sair->Hint, "Fechar a janela");          // the consultation hint
  EXPECT_EQ(f->B_Localiza->Left(), 74);
  EXPECT_EQ(f->b_imprime->Left(), 204);
  EXPECT_FALSE(f->b_grafico->Visible());
  EXPECT_EQ(f->B_Sair->Font().Color, clNavy);
  EXPECT_TRUE(f->B_Sair->Font().Style & fsBold);
  EXPECT_EQ(f->Font().Color, clBlack);                     // set back to black by F_Single_Form5
  EXPECT_TRUE(f->KeyPreview);
  EXPECT_EQ(f->Sair1->ShortCut, VK_ESCAPE);
  EXPECT_EQ(f->PopupMenu(), f->PopupMenu3);
}

TEST_F(BaseFormsTest, EnterMovesToTheNextFieldWithoutACharacter) {
  f->Show();
  User().Type("edtA", "abc");
  // Zeroed after the typing, so that only a beep caused by Enter can fail the test.
  Headless()->beeps = 0;
  User().Press("", VK_RETURN);
  EXPECT_EQ(f->ActiveControl(), f->edtB);
  EXPECT_EQ(f->edtA->Text(), "abc");
  EXPECT_EQ(Headless()->beeps, 0);
}

TEST_F(BaseFormsTest, EnterInAMemoMakesANewLine) {
  f->Show();
  User().Type("Memo1", "um");
  User().Press("", VK_RETURN);
  User().TypeText("dois");
  EXPECT_EQ(f->ActiveControl(), f->Memo1);
  EXPECT_EQ(f->Memo1->Text(), "um\r\ndois");
  EXPECT_EQ(f->Memo1->Lines().Count(), 2);
}

// The fixture's view has three columns, so the selected index goes from 0 to 1 and 2, then wraps
// to 0 and reaches 1 on the fourth Enter. Focus must stay in the grid throughout.
TEST_F(BaseFormsTest, EnterInAGridStepsAndWrapsTheColumn) {
  f->Show();
  f->DBGrid1->SetFocus();
  std::vector<int> seen;
  int gridEnters = 0;
  f->DBGrid1->OnKeyDown = [&](TObject*, Word& k, TShiftState) { if (k == VK_RETURN) ++gridEnters; };
  for (int i = 0; i < 4; ++i) {
    User().Press("", VK_RETURN);
    seen.push_back(f->DBGrid1->SelectedIndex());
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 0, 1}));
  EXPECT_EQ(f->ActiveControl(), f->DBGrid1);
  EXPECT_EQ(gridEnters, 4);  // the grid still receives the Enter
}

TEST_F(BaseFormsTest, EscClosesThroughTheCurrentExitButtonHandler) {
  f->Show();
  User().Type("edtB", "x");
  User().Press("", VK_ESCAPE);
  // Closing only hides this window; the same object is shown again below.
  EXPECT_FALSE(f->Visible());

  // A descendant that replaces B_Sair's click gets Esc too.
  f->Show();
  int replaced = 0;
  // Assigned after the window has already handled one Esc, so the shortcut must look up the
  // button's handler at each press. This handler doesn't close anything, which is why the window
  // stays visible.
  f->B_Sair->OnClick = [&](TObject*) { ++replaced; };
  User().Press("edtA", VK_ESCAPE);
  EXPECT_EQ(replaced, 1);
  EXPECT_TRUE(f->Visible());
}

TEST_F(BaseFormsTest, LocateRunsTheExitCheckOfTheFocusedField) {
  f->Show();
  int exits = 0;
  f->edtA->OnExit = [&](TObject*) { ++exits; };
  User().Type("edtA", "1");
  User().Click("B_Localiza");
  EXPECT_EQ(exits, 1);
  // Focus is dropped altogether instead of moving to the button, and that is what makes edtA's
  // exit handler run, exactly once.
  EXPECT_EQ(f->ActiveControl(), nullptr);
}

TEST_F(BaseFormsTest, TitleClickOrdersTheQueryByTheColumn) {
  struct Case { std::vector<std::string> before; const char* field; std::vector<std::string> after; };
  const std::string W = clause::kWhereMarker, O = clause::kOrderByMarker;
  // When the ordering marker is found, everything after it is replaced, including an ordering
  // spread over two lines. When it isn't, both markers are appended and the old text is kept, so
  // the third case ends up with two where markers. In the fifth case the marker text shares the
  // first line with SQL and isn't taken as a marker. A quote inside a field name is doubled: A"B
  // becomes "A""B".
  const Case cases[] = {
      {{"SELECT * FROM T"}, "NOME", {"SELECT * FROM T", W, O, "ORDER BY \"NOME\""}},
      {{"SELECT * FROM T", W, O, "ORDER BY \"CODIGO\""}, "NOME", {"SELECT * FROM T", W, O, "ORDER BY \"NOME\""}},
      {{"SELECT * FROM T", W, "WHERE X = 1"}, "NOME", {"SELECT * FROM T", W, "WHERE X = 1", W, O, "ORDER BY \"NOME\""}},
      {{"SELECT * FROM T", W, O, "ORDER BY A,", "  B"}, "CIDADE", {"SELECT * FROM T", W, O, "ORDER BY \"CIDADE\""}},
      {{O + " SELECT 1"}, "NOME", {O + " SELECT 1", W, O, "ORDER BY \"NOME\""}},
      {{"SELECT * FROM T"}, "A\"B", {"SELECT * FROM T", W, O, "ORDER BY \"A\"\"B\""}},
  };
  f->Show();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    // This is a reference to the view's own lines, so the same list shows the click's rewrite
    // afterwards.
    TStringList& sql = data.StatementLines();
    sql.Clear();
    for (auto& l : c.before) sql.Add(l);
    // The grid's columns follow the fields and are rebuilt when the query
    // reopens, so the clicked column is not used after the click.
    TColumn* column = f->DBGrid1->ColumnByField("NOME");
    // The clicked column is relabelled, which lets a case order by a name the view doesn't have,
    // such as the one with a quote in it.
    column->FieldName = c.field;
    int opens = data.Opens();
    f->CliqueTitulo(column);
    EXPECT_EQ(sql.Lines(), c.after);
    // One click must reopen the query exactly once.
    EXPECT_EQ(data.Opens(), opens + 1);
    EXPECT_EQ(Headless()->cursor, crDefault);
  }
  // Twice on the same title: exactly one marker of each kind remains.
  data.StatementLines().Clear();
  data.StatementLines().Add("SELECT * FROM T");
  User().Title("DBGrid1", "NOME");
  User().Title("DBGrid1", "NOME");
  EXPECT_EQ(data.StatementLines().Lines(), (std::vector<std::string>{"SELECT * FROM T", W, O, "ORDER BY \"NOME\""}));
}

TEST_F(BaseFormsTest, TitleClickFailureRestoresTheCursorAndReachesTheApplication) {
  TMemoryDataView plain;
  plain.SetFields({"NOME"});
  class NoStatement : public TMemoryDataView {
  public:
    using TMemoryDataView::TMemoryDataView;
    // Reporting that there is no statement leaves the title click nothing to rewrite, which is how
    // the failure is provoked.
    bool Statement(TStringList&) const override { return false; }
  } broken(std::vector<std::string>{"NOME"});
  f->DataSource1->SetDataView(&broken);
  f->DBGrid1->SetDataSource(f->DataSource1);
  f->Show();
  std::vector<std::string> errors;
  Application().OnException = [&](TObject*, Exception& e) { errors.push_back(e.Message); };
  User().Title("DBGrid1", "NOME");
  // The handler captures the local errors list by reference, so it must be detached before the
  // list goes out of scope.
  Application().OnException = nullptr;
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_EQ(Headless()->cursor, crDefault);
}

TEST(ClauseMarkers, FilterAndOrderingRewrites) {
  const std::string W = clause::kWhereMarker, O = clause::kOrderByMarker;
  TStringList sql;
  for (auto* l : {"SELECT * FROM (", "select 1 x from dual", ")"}) sql.Add(l);
  sql.Add(W);
  sql.Add(O);
  // The filter goes between the two markers, and the ordering after the second. The later
  // ReplaceFilter call swaps only the lines between them, so the ordering written in the meantime
  // survives.
  clause::ReplaceFilter(sql, "WHERE \"X\" LIKE '1%' ");
  clause::ReplaceOrdering(sql, "ORDER BY \"X\"");
  clause::ReplaceFilter(sql, "WHERE \"X\" = '2' ");
  EXPECT_EQ(sql.Lines(), (std::vector<std::string>{"SELECT * FROM (", "select 1 x from dual", ")", W,
                                                   "WHERE \"X\" = '2' ", O, "ORDER BY \"X\""}));
  // Positions count from zero: three lines of SQL come before the marker.
  EXPECT_EQ(clause::FindMarker(sql, W), 3);
  // A marker on the first line counts as missing.
  TStringList first;
  first.Add(O);
  EXPECT_EQ(clause::FindMarker(first, O), 0);
  // Without any marker the ordering keeps every line.
  TStringList bare;
  bare.Add("SELECT 1 FROM DUAL");
  // Called directly, this adds just the ordering marker, whereas a title click on an unmarked
  // statement adds the where marker too.
  clause::ReplaceOrdering(bare, "ORDER BY \"A\"");
  EXPECT_EQ(bare.Lines(), (std::vector<std::string>{"SELECT 1 FROM DUAL", O, "ORDER BY \"A\""}));
}
