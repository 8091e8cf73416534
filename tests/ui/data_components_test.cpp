// The database layer's query and data source as window components: a
// window definition opens a query, its grid and lookup combo read it, and a
// title click orders it on the database.
#include <gtest/gtest.h>
#include "../db/db_fixture.h"
#include "C_Consult_Form5.h"
#include "dbe/Routines.h"
#include "ui/Application.h"
#include "ui/ComboBox.h"
#include "ui/DataComponents.h"
#include "ui/Dialogs.h"
#include "ui/Headless.h"
#include "ui/Reader.h"
#include "ui/ScriptedUser.h"

using namespace korva;

// Runs a query's rows through the whole chain from database to screen, with the window built once
// from definition text and once by hand. Rows go from the query through a data source to the grid
// or lookup combo, and the scripted user sends clicks and keys back the other way. The tests then
// compare what the grid shows, where the query's record stands and how often the statement ran.
// The definition and the class registration must both be in place before a window is created,
// because components and handlers are matched by name.
class TF_TestRomaneios : public TF_Consult_Form5 {
  KORVA_CLASS(TF_TestRomaneios)
public:
  using TF_Consult_Form5::TF_Consult_Form5;
  TQuery* Q_Romaneio = nullptr;
  TDataSource* DS_Romaneio = nullptr;
  TDBGrid* DBGrid1 = nullptr;
  TDBLookupComboBox* cmbRomaneio = nullptr;
  int opened = 0;
  void Q_RomaneioAfterOpen(db::TDataSet*) { ++opened; }
};
KORVA_REGISTER_CLASS(TF_TestRomaneios, TF_Consult_Form5, [](auto& c) {
  c.Method("Q_RomaneioAfterOpen", &TF_TestRomaneios::Q_RomaneioAfterOpen);
  c.Field("Q_Romaneio", &TF_TestRomaneios::Q_Romaneio);
  c.Field("DS_Romaneio", &TF_TestRomaneios::DS_Romaneio);
  c.Field("DBGrid1", &TF_TestRomaneios::DBGrid1);
  c.Field("cmbRomaneio", &TF_TestRomaneios::cmbRomaneio);
})

namespace {
// The combo and the grid name DS_Romaneio before its own object appears, so the reader has to
// resolve such references after the components exist. In the same way Active = True stands before
// AfterOpen, and the handler still has to see the opening.
const char kDefinition[] =
    "inherited F_TestRomaneios: TF_TestRomaneios\n"
    "  Caption = 'Romaneios'\n"
    "  ClientWidth = 500\n"
    "  ClientHeight = 300\n"
    "  object cmbRomaneio: TDBLookupComboBox\n"
    "    Left = 8\n    Top = 44\n    Width = 200\n"
    "    KeyField = 'NUMERO'\n    ListField = 'PLACA'\n    ListSource = DS_Romaneio\n"
    "  end\n"
    "  object DBGrid1: TDBGrid\n"
    "    Left = 8\n    Top = 72\n    Width = 480\n    Height = 200\n"
    "    DataSource = DS_Romaneio\n    ReadOnly = True\n    OnTitleClick = CliqueTitulo\n"
    "  end\n"
    "  object Q_Romaneio: TQuery\n"
    "    DatabaseName = 'Data_Base'\n"
    "    SQL.Strings = (\n"
    "      'select numero, placa, peso'\n"
    "      '  from korva_ven.romaneio')\n"
    "    Active = True\n"
    "    AfterOpen = Q_RomaneioAfterOpen\n"
    "  end\n"
    "  object DS_Romaneio: TDataSource\n    DataSet = Q_Romaneio\n  end\n"
    "end\n";
// The comma expression registers the text while the program initialises, before a test can create
// the window. The size leaves out the literal's closing zero byte.
[[maybe_unused]] const bool registered =
    (RegisterDefinition("U_TestRomaneios.dfm", kDefinition, sizeof kDefinition - 1), true);

class DataComponentsTest : public db::testing::HostDb {};
}  // namespace

TEST_F(DataComponentsTest, DefinitionQueriesFeedGridAndLookupAndTitleClickOrders) {
  Headless()->ClearSteps();
  // Emptied first, so that the check for no messages at the end speaks of this test alone.
  ShownMessages().clear();
  auto* f = TCustomForm::Create<TF_TestRomaneios>(&Application());
  // The window goes through Free() instead of a plain delete, also when a failed ASSERT leaves the
  // test early.
  struct Freer { void operator()(TComponent* c) const { c->Free(); } };
  std::unique_ptr<TF_TestRomaneios, Freer> guard(f);
  ASSERT_TRUE(f->Q_Romaneio->Active());   // stored as active: opened with the window
  EXPECT_EQ(f->opened, 1);
  f->Show();
  TDataView* v = f->DBGrid1->DataView();
  ASSERT_NE(v, nullptr);
  ASSERT_EQ(f->DBGrid1->ColumnCount(), 3);
  EXPECT_EQ(f->DBGrid1->Columns(1)->FieldName, "PLACA");
  // Rows count from 0, so four records give rows 0 to 3 and row 4 does not exist.
  ASSERT_TRUE(v->HasRow(3));
  EXPECT_FALSE(v->HasRow(4));
  EXPECT_EQ(v->DisplayText(0, 1), "ABC1D23");
  EXPECT_EQ(v->CurrentRow(), 0);                    // reading did not move the record
  // The grid's row 2 is the third record, and RecNo counts from 1, hence 3.
  User().Row("DBGrid1", 2);
  EXPECT_EQ(f->Q_Romaneio->RecNo(), 3);

  // The key is looked up in NUMERO, while the item's text comes from PLACA.
  f->cmbRomaneio->SetKeyValue(Variant(3));
  EXPECT_EQ(f->cmbRomaneio->ItemText(f->cmbRomaneio->ItemIndex()), "XYZ9876");

  // The definition binds the title click to CliqueTitulo, which this class does not publish
  // itself, so the handler comes from its base class.
  User().Title("DBGrid1", "PLACA");
  ASSERT_TRUE(f->Q_Romaneio->Active());
  // One more opening, so the new order came from running the statement again.
  EXPECT_EQ(f->opened, 2);
  std::string sql = f->Q_Romaneio->SQL().Text();
  EXPECT_NE(sql.find("ORDER BY \"PLACA\""), std::string::npos) << sql;
  // A statement without markers got a WHERE marker, an ORDER BY marker and the ordering.
  EXPECT_EQ(f->Q_Romaneio->SQL().Count(), 5);
  // The view is fetched again because the query was reopened since the last one was taken.
  v = f->DBGrid1->DataView();
  std::vector<std::string> placas;
  // One of the four rows has no plate. Skipping it keeps the expected order independent of where
  // the database sorts empty values.
  for (int r = 0; v->HasRow(r); ++r)
    if (!v->DisplayText(r, 1).empty()) placas.push_back(v->DisplayText(r, 1));
  EXPECT_EQ(placas, (std::vector<std::string>{"ABC1D23", "QWE1234", "XYZ9876"}));
  EXPECT_TRUE(ShownMessages().empty());
  EXPECT_TRUE(Application().Reports.empty());
}

// A grid over a long result: Ctrl+End shows the last rows, Ctrl+Home the
// first, a row already read keeps the values it was read with, and the
// statement runs once (a routine in the select list counts the rows the
// database produces).
TEST_F(DataComponentsTest, TheEndOfALongResultIsReachedInOneRun) {
  // Static, so the lambda can count without a capture; it keeps its value between runs and is
  // therefore reset below.
  static int produced = 0;
  produced = 0;
  dbe::RoutineRegistry::Global().DefineFunction("KORVA", "TESTE", "CONTA_GRADE", dbe::FieldType::Float, 1, 1,
                                                [](dbe::CallContext& c) {
                                                  ++produced;
                                                  // The argument comes back unchanged, so counting
                                                  // alters neither the values nor their order.
                                                  return c.Arg(0);
                                                });
  const int rows = 1500;
  host->Execute("CREATE TABLE KORVA_VEN.MANIFESTO (NUMERO NUMBER NOT NULL PRIMARY KEY, PLACA VARCHAR2(20))");
  // One transaction around all the inserts avoids a commit for each of the 1500 rows.
  host->StartTransaction();
  for (int i = 1; i <= rows; ++i)
    host->Execute("INSERT INTO KORVA_VEN.MANIFESTO (NUMERO, PLACA) VALUES (:n, :p)",
                  {{"n", i}, {"p", Variant("PLACA " + std::to_string(i))}});
  host->Commit();

  auto* f = new TForm(&Application());
  struct Freer { void operator()(TComponent* c) const { c->Free(); } };
  std::unique_ptr<TForm, Freer> guard(f);
  f->SetName("F_Manifestos");
  f->SetClientSize(400, 300);
  auto* q = new TQuery(f);
  q->SetDatabaseName("Data_Base");
  q->SQL().SetText("SELECT KORVA.TESTE.CONTA_GRADE(NUMERO) NUMERO, PLACA FROM KORVA_VEN.MANIFESTO ORDER BY NUMERO");
  auto* ds = new TDataSource(f);
  ds->SetDataSet(q);
  auto* g = new TDBGrid(f);
  g->SetName("DBGrid1");
  g->SetParent(f);
  g->SetBounds(0, 0, 400, 300);
  g->SetDataSource(ds);
  q->Open();
  f->Show();
  f->SaveToPng(KORVA_BINARY_DIR "/tests/ui/grade_longa_inicio.png");

  // The texts the grid shows, top to bottom, in the plate column.
  auto shown = [&] {
    std::vector<std::string> out;
    TDataView* v = g->DataView();
    // Stops at the last visible row or at the end of the data, whichever comes first.
    for (int r = g->TopRow(); r < g->TopRow() + g->VisibleRows() && v->HasRow(r); ++r)
      out.push_back(v->DisplayText(r, g->Columns(1)->Field()));
    return out;
  };
  // Has to be an ASSERT, since front() on an empty vector is undefined.
  ASSERT_FALSE(shown().empty());
  EXPECT_EQ(shown().front(), "PLACA 1");

  // Changes rows the grid has already shown. If they were read again on the way back, the first
  // would say MUDOU instead of PLACA 1.
  host->Execute("UPDATE KORVA_VEN.MANIFESTO SET PLACA = 'MUDOU' WHERE NUMERO <= 3");
  User().PressKeys("DBGrid1", "Ctrl+End");
  // Grid rows count from 0, so the last of 1500 is row 1499.
  EXPECT_EQ(g->Row(), rows - 1);
  EXPECT_EQ(q->FieldByName("PLACA").AsString(), "PLACA " + std::to_string(rows));
  EXPECT_EQ(shown().back(), "PLACA " + std::to_string(rows));
  f->SaveToPng(KORVA_BINARY_DIR "/tests/ui/grade_longa_fim.png");

  User().PressKeys("DBGrid1", "Ctrl+Home");
  EXPECT_EQ(g->TopRow(), 0);
  EXPECT_EQ(shown().front(), "PLACA 1");   // as it was read
  EXPECT_EQ(q->FieldByName("PLACA").AsString(), "PLACA 1");
  User().PressKeys("DBGrid1", "PgDn");
  User().PressKeys("DBGrid1", "Up");
  // Moving about in rows already read must not produce them again; a second full run would bring
  // the count to 3000.
  EXPECT_EQ(produced, rows);
  // The query is closed before the routine its statement calls leaves the global registry.
  q->Close();
  dbe::RoutineRegistry::Global().Remove("KORVA", "TESTE", "CONTA_GRADE");
}
