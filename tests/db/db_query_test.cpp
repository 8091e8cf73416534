// The query component: statement lines and parameters, opening, moving,
// bookmarks, fields and their conversions, cached updates, ExecSQL.
#include <gtest/gtest.h>

#include "db/DataSet.h"
#include "db_fixture.h"
#include "dbe/Routines.h"
#include "rtl/Progress.h"
#include "rtl/SysUtils.h"

using namespace korva;
using namespace korva::db;
using korva::db::testing::ErrorOf;
using korva::db::testing::HostDb;

namespace {

// Tests the query component against the fixture's four-row table, from editing the statement to
// opening, moving, converting fields and editing in memory. The query finds its connection through
// the alias Data_Base, while the host's connection changes or reads the table behind its back.
// Several tests count the rows the database produces, which tells rows kept by the query from rows
// fetched by a new run. The query outlives the fixture's TearDown, so a test may leave it open:
// freeing the database closes it.
class Query : public HostDb {
protected:
  void SetUp() override {
    // The base creates the database component that the alias below refers to.
    HostDb::SetUp();
    q.Name = "Q_Teste";
    q.SetDatabaseName("Data_Base");
  }
  // KORVA.TESTE.CONTA_LINHA(x) returns x and counts each row the database
  // produces through it; the count starts at zero.
  static int& CountProducedRows() {
    static int produced = 0;
    produced = 0;
    dbe::RoutineRegistry::Global().DefineFunction("KORVA", "TESTE", "CONTA_LINHA", dbe::FieldType::Float, 1, 1,
                                                  [](dbe::CallContext& c) {
                                                    ++produced;
                                                    return c.Arg(0);
                                                  });
    return produced;
  }
  // Manifests `from` to `to`, plate "P<number>".
  void AddRows(int from, int to) {
    for (int i = from; i <= to; ++i)
      host->Execute("INSERT INTO KORVA_VEN.ROMANEIO (NUMERO, PLACA) VALUES (:n, :p)",
                    {{"n", i}, {"p", Variant("P" + std::to_string(i))}});
  }
  // Reads the query from the first row and leaves it at the end, so a test that cares about its
  // position must set it again.
  std::vector<double> Numbers() {
    std::vector<double> out;
    for (q.First(); !q.Eof(); q.Next()) out.push_back(q.FieldByName("NUMERO").AsFloat());
    return out;
  }
  TQuery q;
};

}  // namespace

TEST_F(Query, StatementLinesEditAndAChangeClosesAndReparses) {
  q.SQL().Add("SELECT NUMERO FROM KORVA_VEN.ROMANEIO");
  q.SQL().Add("WHERE NUMERO >= :minimo");
  q.SQL().Add("ORDER BY NUMERO");
  // Every line is closed by CR LF, the last one included.
  EXPECT_EQ(q.SQL().Text(), "SELECT NUMERO FROM KORVA_VEN.ROMANEIO\r\nWHERE NUMERO >= :minimo\r\nORDER BY NUMERO\r\n");
  ASSERT_EQ(q.ParamCount(), 1);
  q.ParamByName("MINIMO").SetAsFloat(3);
  q.Open();
  EXPECT_EQ(Numbers(), (std::vector<double>{3, 4}));

  // Goes between the WHERE line and the ORDER BY line. The change closes the query and reads the
  // parameters anew; those whose names are still there keep their values.
  q.SQL().Insert(2, "AND NUMERO <= :Maximo");
  EXPECT_FALSE(q.Active());
  ASSERT_EQ(q.ParamCount(), 2);
  EXPECT_EQ(q.Params()[1].Name(), "Maximo");
  EXPECT_EQ(q.ParamByName("minimo").AsFloat(), 3);  // kept through the change
  EXPECT_TRUE(q.ParamByName("maximo").IsNull());
  q.ParamByName("maximo").SetAsInteger(3);
  q.Open();
  EXPECT_EQ(Numbers(), (std::vector<double>{3}));

  // Without its WHERE line the statement is not valid for a moment. That does no harm, because it
  // is not run before Open.
  q.SQL().Delete(1);
  EXPECT_FALSE(q.Active());
  EXPECT_EQ(q.SQL().Count(), 3);
  EXPECT_EQ(q.SQL()[1], "AND NUMERO <= :Maximo");
  q.SQL().Put(1, "WHERE NUMERO <> :maximo");
  q.Open();
  // maximo still holds 3 from before, so every row but number 3 comes back.
  EXPECT_EQ(Numbers(), (std::vector<double>{1, 2, 4}));
  EXPECT_EQ(q.ParamCount(), 1);

  q.SQL().Clear();
  EXPECT_EQ(q.ParamCount(), 0);
  EXPECT_NE(ErrorOf([&] { q.Open(); }), "");
  EXPECT_NE(ErrorOf([&] { q.ParamByName("maximo"); }).find("maximo"), std::string::npos);
  EXPECT_THROW(q.SQL().Delete(5), EListError);
}

TEST_F(Query, TheParameterSetCanBeCopiedAndAssignedBack) {
  // c is never given a value. A comparison with NULL is not true for any row, not even for row 2,
  // whose plate is null.
  q.SQL().SetText("SELECT NUMERO FROM KORVA_VEN.ROMANEIO WHERE NUMERO IN (:a, :b) OR PLACA = :c ORDER BY 1");
  q.ParamByName("a").SetAsFloat(1);
  q.ParamByName("b").SetAsString("4");
  TParams saved;
  // Assign makes a copy, so the changes to the query's parameters below do not reach it.
  saved.Assign(q.Params());
  q.ParamByName("a").SetAsFloat(99);
  q.ParamByName("b").Clear();
  q.Params().Assign(saved);
  EXPECT_EQ(q.ParamByName("A").AsFloat(), 1);
  // The type comes back along with the value: Clear had emptied b, and it is a string again.
  EXPECT_EQ(q.ParamByName("B").DataType(), ftString);
  q.Open();
  EXPECT_EQ(Numbers(), (std::vector<double>{1, 4}));
}

TEST_F(Query, OpenStandsOnTheFirstRowAndFiresAfterOpen) {
  std::string seen;
  // Reading a field inside the handler shows that the first row is already current when the event
  // runs.
  q.AfterOpen = [&](TDataSet* ds) { seen = ds->FieldByName("placa").AsString(); };
  q.SQL().Add("SELECT NUMERO, PLACA FROM KORVA_VEN.ROMANEIO ORDER BY NUMERO");
  q.Open();
  EXPECT_EQ(seen, "ABC1D23");
  EXPECT_EQ(q.RecNo(), 1);
  EXPECT_TRUE(q.Bof());
  EXPECT_FALSE(q.Eof());
  EXPECT_FALSE(q.IsEmpty());
  q.Close();
  EXPECT_FALSE(q.Active());
  // A closed query counts as empty, but moving in it is an error.
  EXPECT_TRUE(q.IsEmpty());
  EXPECT_NE(ErrorOf([&] { q.Next(); }), "");
}

TEST_F(Query, AnEmptyResultIsEofAtOnce) {
  q.SQL().Add("SELECT NUMERO FROM KORVA_VEN.ROMANEIO WHERE NUMERO < 0");
  q.Open();
  EXPECT_TRUE(q.Eof());
  EXPECT_TRUE(q.IsEmpty());
  EXPECT_EQ(q.RecordCount(), 0);
  // With no record the fields still exist; they are null and read as zero.
  EXPECT_TRUE(q.FieldByName("NUMERO").IsNull());
  EXPECT_EQ(q.FieldByName("NUMERO").AsInteger(), 0);
  EXPECT_NE(ErrorOf([&] { q.GotoBookmark(TBookmark{1}); }), "");
}

TEST_F(Query, MovingCountingAndBookmarks) {
  q.SQL().Add("SELECT NUMERO FROM KORVA_VEN.ROMANEIO ORDER BY NUMERO");
  q.Open();
  // Counting may have to read the result to its end, which must not disturb the current row.
  EXPECT_EQ(q.RecordCount(), 4);
  EXPECT_EQ(q.RecNo(), 1);  // counting does not move
  q.Next();
  q.Next();
  TBookmark mark = q.GetBookmark();
  EXPECT_EQ(q.FieldByName("NUMERO").AsInteger(), 3);
  // The first Next reaches record 4. The second finds no further row and sets Eof.
  q.Next();
  q.Next();
  EXPECT_TRUE(q.Eof());
  EXPECT_EQ(q.FieldByName("NUMERO").AsInteger(), 4);  // the last record stays current
  q.GotoBookmark(mark);
  EXPECT_EQ(q.FieldByName("NUMERO").AsInteger(), 3);
  EXPECT_FALSE(q.Eof());
  q.Prior();
  EXPECT_EQ(q.FieldByName("NUMERO").AsInteger(), 2);
  q.First();
  EXPECT_EQ(q.FieldByName("NUMERO").AsInteger(), 1);
  EXPECT_TRUE(q.Bof());
  // Last sets Eof at once, whereas moving onto the last row with Next does not.
  q.Last();
  EXPECT_EQ(q.FieldByName("NUMERO").AsInteger(), 4);
  EXPECT_TRUE(q.Eof());
  // MoveBy returns the distance really moved, with its sign: from record 4 to record 2.
  EXPECT_EQ(q.MoveBy(-2), -2);
  EXPECT_EQ(q.FieldByName("NUMERO").AsInteger(), 2);
  EXPECT_TRUE(q.BookmarkValid(mark));
  EXPECT_FALSE(q.BookmarkValid(TBookmark{9}));
  EXPECT_NE(ErrorOf([&] { q.GotoBookmark(TBookmark{9}); }), "");
  // The result is 1 when the first bookmark lies behind the second, here 3 against 1.
  EXPECT_EQ(TDataSet::CompareBookmarks(mark, TBookmark{1}), 1);
}

// The table changes behind an open query: moving back, bookmarks and cached
// edits keep to the rows as they were read, and the statement runs once (a
// routine in the select list counts the rows the database produces).
TEST_F(Query, RowsReadStayPutWhenTheTableChangesBehindTheQuery) {
  // A reference to the live counter. Below, the value is copied at chosen moments and compared
  // later.
  int& produced = CountProducedRows();
  AddRows(5, 40);
  q.SetCachedUpdates(true);
  q.SetRowMemoryBound(256);  // most rows read go to the temporary file
  q.SQL().Add("SELECT KORVA.TESTE.CONTA_LINHA(NUMERO) NUMERO, PLACA FROM KORVA_VEN.ROMANEIO ORDER BY NUMERO");
  q.Open();
  // From record 1 to record 3, the one that is bookmarked and edited.
  q.MoveBy(2);
  TBookmark mark = q.GetBookmark();
  q.Edit();
  q.FieldByName("PLACA").SetAsString("MARCADA");
  q.Post();
  q.MoveBy(10);
  EXPECT_EQ(q.FieldByName("NUMERO").AsInteger(), 13);
  // Going back must not raise this number; a second run of the statement would.
  const int read = produced;

  // Two rows before the mark appear, another goes, the marked one is renamed.
  host->Execute("INSERT INTO KORVA_VEN.ROMANEIO (NUMERO, PLACA) VALUES (0, 'NOVA')");
  host->Execute("INSERT INTO KORVA_VEN.ROMANEIO (NUMERO, PLACA) VALUES (-1, 'NOVA')");
  host->Execute("DELETE FROM KORVA_VEN.ROMANEIO WHERE NUMERO = 2");
  host->Execute("UPDATE KORVA_VEN.ROMANEIO SET PLACA = 'OUTRA' WHERE NUMERO = 3");

  auto here = [&] { return std::to_string(q.FieldByName("NUMERO").AsInteger()) + " " + q.FieldByName("PLACA").AsString(); };
  // The table now says OUTRA for this row, but the query shows its own cached edit.
  q.GotoBookmark(mark);
  EXPECT_EQ(here(), "3 MARCADA");
  q.Prior();
  // Row 2 is deleted in the table and still here as it was read, with its null plate as empty
  // text.
  EXPECT_EQ(here(), "2 ");
  q.First();
  EXPECT_EQ(here(), "1 ABC1D23");
  EXPECT_TRUE(q.Bof());
  q.SetRecNo(12);
  EXPECT_EQ(here(), "12 P12");
  // From record 12 back to record 3. The two rows inserted in front have not shifted the
  // numbering.
  EXPECT_EQ(q.MoveBy(-9), -9);
  EXPECT_EQ(here(), "3 MARCADA");
  EXPECT_TRUE(q.BookmarkValid(mark));
  EXPECT_EQ(produced, read);  // going back used what was read

  // Further rows still stream from the same run.
  q.Last();
  EXPECT_EQ(here(), "40 P40");
  std::vector<int> ticked;
  // Walks the full result once more to see that the edit sits on record 3 and on no other.
  for (q.First(); !q.Eof(); q.Next())
    if (q.FieldByName("PLACA").AsString() == "MARCADA") ticked.push_back(q.RecNo());
  EXPECT_EQ(ticked, std::vector<int>{3});
  // One run over the table as it was at Open produces 40 rows at most; a second run would go
  // beyond that.
  EXPECT_LE(produced, 40);
  q.Close();
  // The registry is global and would keep the routine for later tests.
  dbe::RoutineRegistry::Global().Remove("KORVA", "TESTE", "CONTA_LINHA");
}

// A unidirectional query keeps none of the rows it passes: going back runs
// it again (new rows show, a routine in the select list counts again);
// switched off, it keeps rows from the current one on.
TEST_F(Query, AUniDirectionalQueryKeepsNoRowsAndRunsAgainToGoBack) {
  int& produced = CountProducedRows();
  AddRows(5, 12);
  q.SQL().Add("SELECT KORVA.TESTE.CONTA_LINHA(NUMERO) NUMERO, PLACA FROM KORVA_VEN.ROMANEIO ORDER BY NUMERO");
  q.SetUniDirectional(true);
  q.Open();
  auto here = [&] { return q.FieldByName("NUMERO").AsInteger(); };
  // Five steps from record 1 lead to record 6, which holds number 6 as long as no row is added in
  // front.
  q.MoveBy(5);
  EXPECT_EQ(here(), 6);
  const TBookmark mark = q.GetBookmark();
  const int once = produced;
  EXPECT_TRUE(q.RecordValue(3, 0).IsNull());  // passed, not kept
  EXPECT_EQ(q.RecordValue(6, 0).ToInt(), 6);  // the current record
  EXPECT_FALSE(q.ReadAhead(7));
  // The move on to record 7 does not run the statement again, so the counter stands still.
  q.Next();
  EXPECT_EQ(produced, once);

  host->Execute("INSERT INTO KORVA_VEN.ROMANEIO (NUMERO, PLACA) VALUES (0, 'NOVA')");
  // Goes from record 7 to record 6 by running the query again. The new row 0 is now record 1, so
  // record 6 holds number 5.
  q.Prior();
  EXPECT_EQ(here(), 5);  // the new row came before: the query ran again
  EXPECT_GT(produced, once);
  q.First();
  EXPECT_EQ(here(), 0);
  EXPECT_TRUE(q.Bof());
  // The bookmark marks a position, not a row: it was taken on number 6 and now leads to number 5.
  q.GotoBookmark(mark);
  EXPECT_EQ(here(), 5);

  // Made while record 6 is current. Rows from here on are kept, so three steps forward and back
  // need no new run.
  q.SetUniDirectional(false);
  const int kept = produced;
  q.MoveBy(3);
  q.MoveBy(-3);
  EXPECT_EQ(here(), 5);
  EXPECT_EQ(produced, kept);  // kept from the switch on
  q.Last();
  EXPECT_EQ(here(), 12);
  EXPECT_TRUE(q.Eof());
  // There are 13 rows now, 0 to 12, so twelve steps back from the last one reach the first. It
  // lies before the switch and has to be fetched again.
  EXPECT_EQ(q.MoveBy(-12), -12);
  EXPECT_EQ(here(), 0);
  EXPECT_GT(produced, kept);  // before the switch: read again
  q.Close();
  dbe::RoutineRegistry::Global().Remove("KORVA", "TESTE", "CONTA_LINHA");
}

TEST_F(Query, FieldsByIndexAndNameAndTheirConversions) {
  // The quoted alias keeps its case and its space, and it is a second field on the same column.
  q.SQL().Add("SELECT NUMERO, PLACA, SAIDA, PESO, OBS, FOTO, NUMERO \"Numero Dois\" FROM KORVA_VEN.ROMANEIO ORDER BY NUMERO");
  q.Open();
  EXPECT_EQ(q.FieldNames(), (std::vector<std::string>{"NUMERO", "PLACA", "SAIDA", "PESO", "OBS", "FOTO", "Numero Dois"}));
  TStringList names;
  q.GetFieldNames(names);
  EXPECT_EQ(names.Count(), 7);
  // Both ways lead to the same field object, so settings made through one are seen through the
  // other.
  EXPECT_EQ(&q.FieldByName("Placa"), &q.Fields(1));
  EXPECT_EQ(q.FindField("NAO_HA"), nullptr);
  EXPECT_NE(ErrorOf([&] { q.FieldByName("NAO_HA"); }).find("NAO_HA"), std::string::npos);
  // Seven fields have the indexes 0 to 6.
  EXPECT_THROW(q.Fields(7), EListError);

  // The size is the declared length for text, 20 for VARCHAR2(20), and 0 for the other types.
  struct Want {
    const char* name;
    TFieldType type;
    int size;
  } want[] = {{"NUMERO", ftFloat, 0}, {"PLACA", ftString, 20}, {"SAIDA", ftDateTime, 0},
              {"PESO", ftFloat, 0},   {"OBS", ftMemo, 0},      {"FOTO", ftBlob, 0}};
  for (const auto& w : want) {
    EXPECT_EQ(q.FieldByName(w.name).DataType(), w.type) << w.name;
    EXPECT_EQ(q.FieldByName(w.name).Size(), w.size) << w.name;
    EXPECT_EQ(q.FieldByName(w.name).DisplayName(), w.name);
  }

  TField& peso = q.FieldByName("PESO");
  // AsString writes the plain value with a decimal comma; a display format changes only
  // DisplayText.
  EXPECT_EQ(peso.AsString(), "1500,5");
  // 1500.5 is a tie and goes to the even neighbour, 1500.
  EXPECT_EQ(peso.AsInteger(), 1500);
  EXPECT_DOUBLE_EQ(peso.AsFloat(), 1500.5);
  EXPECT_EQ(peso.AsVariant().Type(), VarType::Float);
  peso.SetDisplayFormat("#,0.000;-#,0.000");
  EXPECT_EQ(peso.DisplayText(), "1.500,500");
  peso.SetDisplayLabel("Peso Bruto");
  EXPECT_EQ(peso.DisplayName(), "Peso Bruto");

  TField& saida = q.FieldByName("SAIDA");
  EXPECT_DOUBLE_EQ(saida.AsDateTime(), EncodeDate(2024, 3, 1) + EncodeTime(8, 30, 0, 0));
  EXPECT_EQ(saida.AsString(), "01/03/2024 08:30:00");
  saida.SetDisplayFormat("dd/mm/yyyy");
  EXPECT_EQ(saida.DisplayText(), "01/03/2024");

  q.Next();  // romaneio 2: no plate, weight 0
  TField& placa = q.FieldByName("PLACA");
  EXPECT_TRUE(placa.IsNull());
  EXPECT_TRUE(placa.AsVariant().IsNull());
  EXPECT_EQ(placa.AsString(), "");
  // A null field gives the empty value of the type asked for: 0, empty text or no bytes.
  EXPECT_EQ(q.FieldByName("OBS").AsInteger(), 0);
  EXPECT_EQ(q.FieldByName("FOTO").AsBytes().size(), 0u);
  EXPECT_EQ(q.FieldByName("numero dois").AsInteger(), 2);
}

TEST_F(Query, BlobBytesComeBackWhole) {
  // The zero bytes in the middle matter: read as a C string, the value would end at the first of
  // them.
  Variant::Bytes bmp{'B', 'M', 0x36, 0, 0, 0, 0, 0xff, 0x10};
  host->Execute("UPDATE KORVA_VEN.ROMANEIO SET FOTO = :f WHERE NUMERO = 3", {{"f", Variant(bmp)}});
  q.SQL().Add("SELECT FOTO FROM KORVA_VEN.ROMANEIO WHERE NUMERO = 3");
  q.Open();
  EXPECT_EQ(q.Fields(0).AsBytes(), bmp);
}

TEST_F(Query, IntegersRoundHalfToEven) {
  q.SQL().Add("SELECT 2.5 A, 3.5 B, -2.5 C, 1e12 D FROM DUAL");
  q.Open();
  // Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. 1e12 does not fit a
  // 32-bit integer and raises an error instead of wrapping round.
  EXPECT_EQ(q.FieldByName("A").AsInteger(), 2);
  EXPECT_EQ(q.FieldByName("B").AsInteger(), 4);
  EXPECT_EQ(q.FieldByName("C").AsInteger(), -2);
  EXPECT_THROW(q.FieldByName("D").AsInteger(), EConvertError);
}

TEST_F(Query, CachedEditsStayInMemoryAndAreNeverApplied) {
  q.SQL().Add("SELECT NUMERO, PLACA, 0 SEL FROM KORVA_VEN.ROMANEIO ORDER BY NUMERO");
  q.Open();
  // Without cached updates there is nowhere to keep an edit, so Edit itself is refused.
  EXPECT_NE(ErrorOf([&] { q.Edit(); }).find("read-only"), std::string::npos);
  q.Close();
  q.SetCachedUpdates(true);
  q.Open();
  // Even with cached updates a field takes a value only after Edit.
  EXPECT_NE(ErrorOf([&] { q.FieldByName("SEL").SetAsInteger(1); }), "");

  // Tick rows 2 and 4, as a multi-selection grid does.
  for (q.First(); !q.Eof(); q.Next()) {
    if (q.RecNo() % 2 == 0) {
      q.Edit();
      q.FieldByName("SEL").SetAsInteger(1);
      q.Post();
    }
  }
  // The loop ended on the last record, number 4. Cancel brings its plate back but leaves the ticks
  // posted before.
  q.Edit();
  q.FieldByName("PLACA").SetAsString("CANCELADA");
  q.Cancel();
  EXPECT_EQ(q.FieldByName("PLACA").AsString(), "QWE1234");
  EXPECT_TRUE(q.UpdatesPending());

  std::vector<int> ticked;
  for (q.First(); !q.Eof(); q.Next())
    if (q.FieldByName("SEL").AsInteger() == 1) ticked.push_back(q.FieldByName("NUMERO").AsInteger());
  EXPECT_EQ(ticked, (std::vector<int>{2, 4}));

  // Moving away while editing keeps the edit.
  q.First();
  q.Edit();
  q.FieldByName("PLACA").SetAsString("MUDOU");
  // Next posts the open edit by itself, without a call to Post.
  q.Next();
  q.First();
  EXPECT_EQ(q.FieldByName("PLACA").AsString(), "MUDOU");
  EXPECT_EQ(host->QueryValue("SELECT PLACA FROM KORVA_VEN.ROMANEIO WHERE NUMERO = 1").ToString(), "ABC1D23");

  // Closing drops the cached edits, and the new Open reads the table's own values.
  q.Close();
  q.Open();
  EXPECT_EQ(q.FieldByName("PLACA").AsString(), "ABC1D23");
  EXPECT_FALSE(q.UpdatesPending());
}

// One field of every record at once, as the bulk buttons of a
// multi-selection list set it: records not read yet included, the current
// record staying, the values read back per record - also past 254 different
// values in one field - and with a post handler each record goes through it.
TEST_F(Query, EditingEveryRecordGivesEachItsValueAndStaysPut) {
  // Prepared once and bound again for each of the 596 rows, which join the fixture's four to make
  // 600.
  auto ins = host->Prepare("INSERT INTO KORVA_VEN.ROMANEIO (NUMERO, PLACA, PESO) VALUES (:n, :p, :w)");
  for (int n = 5; n <= 600; ++n) {
    ins->Bind("n", Variant(n));
    ins->Bind("p", Variant("PLC" + std::to_string(n)));
    ins->Bind("w", Variant(-1234567.89 * n));
    ins->Execute();
  }
  q.SetCachedUpdates(true);
  q.SQL().Add("SELECT NUMERO, PLACA, 0 SEL FROM KORVA_VEN.ROMANEIO ORDER BY NUMERO");
  q.Open();
  q.Next();
  q.Next();
  // The field object follows the current record, so this reference serves the whole test.
  TField& sel = q.FieldByName("SEL");
  // Leaves the query on its last row, so a check of RecNo has to come before a call to it.
  auto ticked = [&] {
    std::vector<int> out;
    for (q.First(); !q.Eof(); q.Next())
      if (q.FieldByName("SEL").AsInteger() == 1) out.push_back(q.FieldByName("NUMERO").AsInteger());
    return out;
  };
  // Only the first rows have been visited so far; the remaining ones must get the value too.
  q.SetEveryRecord(sel, Variant(1));
  EXPECT_EQ(q.RecNo(), 3);
  EXPECT_EQ(sel.AsInteger(), 1);
  EXPECT_EQ(ticked().size(), 600u);

  // Untick record 2 by hand, then invert: only record 2 is ticked.
  q.SetRecNo(2);
  q.Edit();
  sel.SetAsInteger(0);
  q.Post();
  // IntegerOf reads a value by the field's own rules, outside the current record. Record 2 goes
  // from 0 to 1 and the other 599 go from 1 to 0.
  q.EditEveryRecord(sel, [&sel](const Variant& v) { return Variant(sel.IntegerOf(v) != 0 ? 0 : 1); });
  EXPECT_EQ(q.RecNo(), 2);
  EXPECT_EQ(ticked(), std::vector<int>{2});

  // A different text on every record; the null one reads as empty.
  TField& placa = q.FieldByName("PLACA");
  // Gives 600 different texts in one field. TextOf turns the null plate of row 2 into "", so its
  // result is "/x".
  q.EditEveryRecord(placa, [&placa](const Variant& v) { return Variant(placa.TextOf(v) + "/x"); });
  std::vector<std::string> wrong;
  for (q.First(); !q.Eof(); q.Next()) {
    const int n = q.FieldByName("NUMERO").AsInteger();
    const std::string want = n == 1   ? "ABC1D23/x"
                             : n == 2 ? "/x"
                             : n == 3 ? "XYZ9876/x"
                             : n == 4 ? "QWE1234/x"
                                      : "PLC" + std::to_string(n) + "/x";
    if (placa.AsString() != want) wrong.push_back(placa.AsString() + " for " + std::to_string(n));
  }
  EXPECT_EQ(wrong, std::vector<std::string>{});
  // The walk ended on record 600, whose tick was removed by the inversion; the edits to PLACA must
  // not bring it back.
  EXPECT_EQ(q.FieldByName("SEL").AsInteger(), 0);  // the other fields keep their edits

  // With a post handler every record is posted in turn.
  int posts = 0;
  // The handler must see each record, so setting them in bulk has to post 600 times and still
  // return to record 10.
  q.AfterPost = [&posts](TDataSet*) { ++posts; };
  q.SetRecNo(10);
  q.SetEveryRecord(sel, Variant(0));
  EXPECT_EQ(posts, 600);
  EXPECT_EQ(q.RecNo(), 10);
  EXPECT_EQ(ticked(), std::vector<int>{});
  // None of this reached the table.
  EXPECT_EQ(host->QueryValue("SELECT PLACA FROM KORVA_VEN.ROMANEIO WHERE NUMERO = 9").ToString(), "PLC9");
}

TEST_F(Query, ExecSqlRunsStatementsAndBlocks) {
  q.SQL().Add("UPDATE KORVA_VEN.ROMANEIO SET PESO = PESO + :mais WHERE NUMERO > :n");
  q.ParamByName("mais").SetAsFloat(1);
  q.ParamByName("n").SetAsFloat(2);
  q.ExecSQL();
  // Only rows 3 and 4 lie above 2. Row 3 goes from 2.25 to 3.25.
  EXPECT_EQ(q.RowsAffected(), 2);
  EXPECT_EQ(host->QueryValue("SELECT PESO FROM KORVA_VEN.ROMANEIO WHERE NUMERO = 3").ToFloat(), 3.25);

  q.SQL().SetText("delete korva_ven.romaneio where numero = :n");
  // The parameter is text while the column is a number; row 4 is still found.
  q.ParamByName("N").SetAsString("4");
  q.ExecSQL();
  EXPECT_EQ(q.RowsAffected(), 1);

  q.SQL().Clear();
  // The semicolons belong to the block, and the parameter inside it is found as in a plain
  // statement.
  q.SQL().Add("BEGIN");
  q.SQL().Add("DELETE FROM KORVA_VEN.ROMANEIO WHERE NUMERO = :n;");
  q.SQL().Add("END;");
  q.ParamByName("n").SetAsFloat(3);
  q.ExecSQL();
  // Of four rows, the plain DELETE took number 4 and the block number 3.
  EXPECT_EQ(host->QueryValue("SELECT COUNT(*) FROM KORVA_VEN.ROMANEIO").ToFloat(), 2);
}

TEST_F(Query, DateParametersAndOpenFailures) {
  q.SQL().Add("SELECT NUMERO FROM KORVA_VEN.ROMANEIO WHERE SAIDA BETWEEN :de AND :ate ORDER BY 1");
  q.ParamByName("de").SetAsDateTime(EncodeDate(2024, 3, 2));
  // Half a day is added because a bare date means midnight. Row 3 left at 08:30 on 3 March, so it
  // would miss an upper bound of midnight but lies before noon.
  q.ParamByName("ate").SetAsDateTime(EncodeDate(2024, 3, 3) + 0.5);
  q.Open();
  EXPECT_EQ(Numbers(), (std::vector<double>{2, 3}));
  q.Close();

  q.SQL().SetText("SELECT * FROM KORVA_VEN.NAO_EXISTE");
  EXPECT_EQ(ErrorOf([&] { q.Open(); }).substr(0, 9), "ORA-00942");
  EXPECT_FALSE(q.Active());
}

TEST_F(Query, ASlowQueryReportsItsWaitAndStopsWhenTheUserCancels) {
  // 4^12 rows counted: far longer than anyone waits for.
  std::string from = "KORVA_VEN.ROMANEIO r0";
  // Eleven more copies of the four-row table without a join condition give 4^12, that is
  // 16,777,216 combinations.
  for (int i = 1; i < 12; ++i) from += ", KORVA_VEN.ROMANEIO r" + std::to_string(i);
  // Puts itself in as the progress monitor when it is created and restores the previous one when
  // destroyed, so it cannot stay installed after the test, even when a check fails.
  struct Stopper : ProgressMonitor {
    int steps = 0;
    ProgressMonitor* previous = SetProgressMonitor(this);
    ~Stopper() override { SetProgressMonitor(previous); }
    void Begin(const ProgressState& s) override { EXPECT_EQ(s.Work, ProgressWork::Querying); }
    void End() override {}
    bool Step(const ProgressState& s) override {
      EXPECT_EQ(s.Work, ProgressWork::Querying);
      // Allows steps 1 and 2 and refuses the third, which cancels the query.
      return ++steps < 3;
    }
  } stopper;
  q.SQL().SetText("SELECT COUNT(*) AS N FROM " + from);
  EXPECT_THROW(q.Open(), EAbort);
  // No further step may be reported after the refusal.
  EXPECT_EQ(stopper.steps, 3);
  EXPECT_FALSE(q.Active());
  // The session goes on: the same query object and connection still work.
  q.SQL().SetText("SELECT NUMERO FROM KORVA_VEN.ROMANEIO ORDER BY NUMERO");
  q.Open();
  EXPECT_EQ(Numbers(), (std::vector<double>{1, 2, 3, 4}));
  // With nobody stopping it a statement's own failure stays what it was.
  q.Close();
  q.SQL().SetText("SELECT 1 / 0 AS X FROM DUAL");
  // The error keeps its own code and does not turn into the abort of a cancelled query.
  EXPECT_EQ(ErrorOf([&] { q.Open(); }).substr(0, 9), "ORA-01476");
}
