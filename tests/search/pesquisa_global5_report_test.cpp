// The multi-selection search dialog on a demo database: ticking rows, bulk
// ticking, the active/inactive filter, the parameter record's one-call
// life and the failures that end in no list.
#include <cairo.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include "C_PesquisaGlobal5Report.h"
#include "SearchTestSupport.h"
#include "ui/Graphics.h"

using namespace korva;

namespace {

// Drives the multi-selection search dialog headlessly and checks what it lists, draws and returns.
// A test fills the parameter record, queues its user steps with Then, and calls Open, which runs
// them while the dialog is up; values captured in the steps are asserted after Open returns. The
// record is emptied by every opening, so it must be filled again before the next one. Ticks are
// read back both from the returned list and from the painted pixels, so the drawing and the data
// are held to each other. A second fixture repeats the tick checks on a generated result large
// enough to need scrolling.
const char kComSel[] =
    "SELECT 0 SEL, id_entidade \"Código\", nome \"Nome\", ativo FROM korva.entidade WHERE nome LIKE 'TESTE%' "
    "ORDER BY id_entidade";

class PesquisaGlobal5Report : public ven122::search_test::SearchDialog<TF_PesquisaGlobal5Report> {
protected:
  // Reads through the grid's data view, so the filter and row order in force at that moment apply;
  // call it from a queued step, while the dialog is open.
  std::vector<std::string> Column(int field) const { return ShownRows(f->cxGrid1DBTableView1->DataView(), field); }
  // Writes field 0 directly, without a mouse or key event. ClickTick is the one that goes through
  // the grid's own click handling.
  void Tick(int row) { f->cxGrid1DBTableView1->DataView()->SetValue(row, 0, Variant(1)); }
  // A null list and an empty one both come out as an empty vector; tests that must tell them apart
  // check the pointer itself.
  static std::vector<std::string> Items(const std::unique_ptr<TStringList>& l) {
    std::vector<std::string> out;
    for (int i = 0; l && i < l->Count(); ++i) out.push_back((*l)[i]);
    return out;
  }
  // The dialog as the screen shows it.
  TBitmap Paint() const {
    TBitmap b(f->Width(), f->Height());
    // The inner scope ends the canvas before its cairo context is destroyed. The flush completes
    // pending drawing before the callers read the pixels directly.
    cairo_t* cr = cairo_create(b.Surface());
    {
      TCanvas canvas(cr);
      f->PaintTo(canvas);
    }
    cairo_destroy(cr);
    cairo_surface_flush(b.Surface());
    return b;
  }
  // A grid cell on the dialog, in the dialog's pixels.
  TRect Cell(int row, int column) const {
    TDBTableView* g = f->cxGrid1DBTableView1;
    // Valid only for a row scrolled into view. With TopRow 10 and a row height of 18, row 12
    // starts 36 pixels below the top of the data area; a row above TopRow would land over the
    // header or beyond. The bottom edge stops one pixel short of the next row.
    TPoint o = g->FormOrigin();
    int l = g->ColumnLeft(column), rh = g->DefaultRowHeight();
    int y = g->DataRect().Top + (row - g->TopRow()) * rh;
    return Rect(o.X + l, o.Y + y, o.X + l + g->Columns(column)->Width, o.Y + y + rh - 1);
  }
  static int Count(const TBitmap& b, const TRect& r, const std::function<bool(int, int, int)>& rgb) {
    return ven122::search_test::CountPixels(b, r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top, rgb);
  }
  // All three channels must be low, which keeps the navy of the current row (10, 36, 106) from
  // counting as dark: its blue is above 90.
  static bool Dark(int r, int g, int b) { return r < 90 && g < 90 && b < 90; }
  // The tick marks the check-box column shows, row by row.
  std::vector<int> ShownTicks() const {
    TBitmap b = Paint();
    std::vector<int> out;
    // Walks every row of the view without regard to scrolling, so it fits only results that show
    // whole. The large fixture has its own version, limited to the screen.
    TDataView* v = f->cxGrid1DBTableView1->DataView();
    for (int r = 0; v->HasRow(r); ++r) {
      TRect c = Cell(r, 0);
      // The box is taken as 13 pixels square, centred in the cell: in a cell 33 wide it starts 10
      // pixels in. Counting starts 2 pixels further, so the 9 by 9 interior is examined and the
      // frame cannot pass for a tick.
      int x = c.Left + (c.Width() - 13) / 2, y = c.Top + (c.Height() - 13) / 2;
      out.push_back(Count(b, Rect(x + 2, y + 2, x + 11, y + 11), Dark) > 3 ? 1 : 0);
    }
    return out;
  }
  // A click on a row's check box.
  void ClickTick(int row) const {
    TDBTableView* g = f->cxGrid1DBTableView1;
    TRect c = Cell(row, 0);
    TPoint o = g->FormOrigin();
    // Cell answers in dialog pixels while ClickAt is given the grid's own, hence the subtraction
    // of the grid's origin.
    TScriptedUser::ClickAt(g, (c.Left + c.Right) / 2 - o.X, (c.Top + c.Bottom) / 2 - o.Y, false, false);
  }
};

TEST_F(PesquisaGlobal5Report, TickedRowsComeBackInResultOrder) {
  f->parametrosPesquisa.Sql = kComSel;
  f->parametrosPesquisa.utilizaMultiplasSelecao = true;
  std::vector<std::string> listed, entries, lines;
  // Starts at the opposite of the expected value, so a step that did not run fails the test
  // instead of passing it.
  bool flagColumnShown = true;
  Then([&] {
    listed = Column(2);
    for (int i = 0; i < f->ComboBox1->ItemCount(); ++i) entries.push_back(f->ComboBox1->ItemText(i));
    flagColumnShown = f->cxGrid1DBTableView1->Columns(3)->Visible;
    for (const auto& l : f->Query->SQL()) lines.push_back(l);
    // Ticked in reverse, row 2 before row 0, so the expected 900001, 900004 can only come from the
    // order of the result and not from the order of ticking.
    Tick(2);
    Tick(0);
  });
  Then([&] { User().PressKeys("cxGrid1DBTableView1", "Enter"); });
  auto list = f->Open();
  // The flag column is found by its name in the text, hidden, and filters to active rows.
  EXPECT_EQ(listed, (std::vector<std::string>{"TESTE ABC", "TESTE Abc", "TESTE D'AVILA", "TESTE ÁGUA"}));
  // Neither the tick column nor the flag column is offered as a field to search by.
  EXPECT_EQ(entries, (std::vector<std::string>{"Código", "Nome"}));
  EXPECT_FALSE(flagColumnShown);
  // The flag condition comes after the ORDER BY marker, but that marker is only an SQL comment, so
  // the condition still continues the WHERE clause.
  EXPECT_EQ(lines, (std::vector<std::string>{"SELECT T.*  FROM (", kComSel, ") T ", "/* Clausula WHERE */",
                                             "WHERE Upper(\"Nome\") LIKE :PALAVRA_PESQUISA ", "/* Clausula ORDER BY */",
                                             " AND ATIVO = 1 "}));
  EXPECT_EQ(Items(list), (std::vector<std::string>{"900001", "900004"}));
  // The record went back to its defaults.
  EXPECT_EQ(f->parametrosPesquisa.Sql, "");
  EXPECT_FALSE(f->parametrosPesquisa.utilizaMultiplasSelecao);
  // 3 is the default the record returns to; the cancel test sets 1 first to show that it is really
  // restored.
  EXPECT_EQ(f->parametrosPesquisa.DefaultOperator.ToInt(), 3);
  EXPECT_TRUE(ShownMessages().empty());
}

TEST_F(PesquisaGlobal5Report, BulkButtonsAndDoubleClick) {
  // The double click ticks its row and confirms; it does not toggle. In the first case row 0 is
  // ticked, inverting leaves rows 1 to 3 ticked, and row 3 is still returned after being
  // double-clicked. In the last case nothing is ticked until the double click adds row 3, id
  // 900005.
  struct Case {
    std::vector<const char*> buttons;
    std::vector<std::string> expected;  // ticked after a double click on row 3
  } cases[] = {
      {{"b_InverterSelecao"}, {"900002", "900004", "900005"}},  // row 0 was ticked
      {{"b_SelecionarTodos"}, {"900001", "900002", "900004", "900005"}},
      {{"b_SelecionarTodos", "b_DesmarcarTodos"}, {"900005"}},
  };
  for (const auto& c : cases) {
    f->parametrosPesquisa.Sql = kComSel;
    f->parametrosPesquisa.utilizaMultiplasSelecao = true;
    Then([&] {
      Tick(0);
      for (const char* b : c.buttons) User().Click(b);
      User().Row("cxGrid1DBTableView1", 3);
      User().DblClick("cxGrid1DBTableView1");
    });
    EXPECT_EQ(Items(f->Open()), c.expected) << c.buttons.front();
    // Drops steps a failed pass may have left queued, so they cannot run in the next case's
    // dialog.
    Headless()->ClearSteps();
  }
}

// The grid shows the ticks the bulk buttons set, a click toggles what it
// shows, and OK returns the rows shown ticked.
TEST_F(PesquisaGlobal5Report, TheGridShowsTheTicksItReturns) {
  f->parametrosPesquisa.Sql = kComSel;
  f->parametrosPesquisa.utilizaMultiplasSelecao = true;
  std::vector<std::vector<int>> seen;
  Then([&] {
    // One snapshot after each action, compared as a whole at the end, so a failure shows at which
    // action the drawing went astray.
    seen.push_back(ShownTicks());
    ClickTick(0);
    seen.push_back(ShownTicks());
    User().Click("b_SelecionarTodos");
    seen.push_back(ShownTicks());
    ClickTick(2);
    seen.push_back(ShownTicks());
    User().Click("b_InverterSelecao");
    seen.push_back(ShownTicks());
    User().Click("b_DesmarcarTodos");
    seen.push_back(ShownTicks());
    ClickTick(1);
    ClickTick(3);
    seen.push_back(ShownTicks());
    f->SaveToPng(std::string(KORVA_BINARY_DIR) + "/tests/search/pesquisa_report_marcas.png");
    User().Click("B_OK");
  });
  auto list = f->Open();
  // In order: untouched, row 0 clicked, select all, row 2 clicked off, inverted so that only row 2
  // remains, cleared, then rows 1 and 3 clicked. Those last two are ids 900002 and 900005, because
  // the inactive 900003 is filtered out.
  const std::vector<std::vector<int>> expected{{0, 0, 0, 0}, {1, 0, 0, 0}, {1, 1, 1, 1}, {1, 1, 0, 1},
                                               {0, 0, 1, 0}, {0, 0, 0, 0}, {0, 1, 0, 1}};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(Items(list), (std::vector<std::string>{"900002", "900005"}));
}

// The three bulk buttons show pictures of their own; their hints stay.
TEST_F(PesquisaGlobal5Report, TheBulkButtonsShowTheirPictures) {
  f->parametrosPesquisa.Sql = kComSel;
  f->parametrosPesquisa.utilizaMultiplasSelecao = true;
  std::vector<int> ink;
  std::vector<std::vector<std::uint32_t>> pictures;
  Then([&] {
    TBitmap b = Paint();
    for (TSpeedButton* s : {f->b_SelecionarTodos, f->b_DesmarcarTodos, f->b_InverterSelecao}) {
      TPoint o = s->FormOrigin();
      // Inside the button, clear of the strip's edges.
      TRect r = Rect(o.X + 2, o.Y + 3, o.X + s->Width() - 2, std::min(f->Height(), o.Y + s->Height()) - 2);
      // A pixel near the corner stands for the button's face colour; ink is whatever differs from
      // it by more than 60 summed over the three channels. Differences of 20, 20 and 20 do not
      // count, 20, 20 and 21 do.
      std::uint32_t face = b.Pixel(r.Left + 1, r.Top + 1);
      ink.push_back(Count(b, r, [&](int R, int G, int B) {
        return std::abs(R - int((face >> 16) & 0xFF)) + std::abs(G - int((face >> 8) & 0xFF)) +
                   std::abs(B - int(face & 0xFF)) > 60;
      }));
      std::vector<std::uint32_t> px;
      for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x) px.push_back(b.Pixel(x, y));
      pictures.push_back(px);
    }
    f->SaveToPng(std::string(KORVA_BINARY_DIR) + "/tests/search/pesquisa_report_botoes.png");
    // Hovering comes after the pixels were collected, so neither the hint nor a hover effect can
    // enter the compared pictures.
    User().Hover("b_InverterSelecao");
    f->SaveToPng(std::string(KORVA_BINARY_DIR) + "/tests/search/pesquisa_report_dica.png");
    User().PressKeys("Word_Search", "Esc");
  });
  f->Open();
  // ink and pictures grow together in one loop, so this check also guards the indexing of pictures
  // below.
  ASSERT_EQ(ink.size(), 3u);
  for (int n : ink) EXPECT_GT(n, 30);
  EXPECT_TRUE(pictures[0] != pictures[1]);
  EXPECT_TRUE(pictures[1] != pictures[2]);
  EXPECT_TRUE(pictures[0] != pictures[2]);
  EXPECT_EQ(f->b_SelecionarTodos->Hint, "Selecionar Todos");
  EXPECT_EQ(f->b_DesmarcarTodos->Hint, "Desmarcar Todos");
  EXPECT_EQ(f->b_InverterSelecao->Hint, "Inverter Seleção");
}

// With more than three columns the widths fit the values shown, not only
// the titles.
TEST_F(PesquisaGlobal5Report, BestFitCoversTheRowsShown) {
  f->parametrosPesquisa.Sql =
      "SELECT 0 SEL, id_entidade \"Código\", nome \"Nome\", tipo_pessoa \"T\", ativo FROM korva.entidade "
      "WHERE nome LIKE 'TESTE%' ORDER BY id_entidade";
  f->parametrosPesquisa.utilizaMultiplasSelecao = true;
  // Collects the texts that do not fit rather than a flag, so a failure prints the values that
  // were cut.
  std::vector<std::string> cut;
  bool autoWidth = true;
  Then([&] {
    TDBTableView* g = f->cxGrid1DBTableView1;
    autoWidth = g->ColumnAutoWidth;
    TDataView* v = g->DataView();
    // Columns 1 to 3 are the visible data; column 0 is the tick and column 4 the flag.
    for (int c = 1; c <= 3; ++c)
      for (int r = 0; v->HasRow(r); ++r) {
        // Goes through the column's Field, since a column's position need not be the field's index
        // in the view.
        std::string text = v->DisplayText(r, g->Columns(c)->Field());
        // Four pixels are allowed for the cell's margins: a text 96 wide needs a column of at
        // least 100.
        if (TextWidthOf(g->Font(), text) + 4 > g->Columns(c)->Width) cut.push_back(text);
      }
    f->SaveToPng(std::string(KORVA_BINARY_DIR) + "/tests/search/pesquisa_report_ajuste.png");
    User().PressKeys("Word_Search", "Esc");
  });
  f->Open();
  EXPECT_FALSE(autoWidth);
  EXPECT_EQ(cut, std::vector<std::string>{});
}

// Inactive rows are drawn in red while the active filter is offered; the
// current row in white on navy; rows of a statement without a flag in black.
TEST_F(PesquisaGlobal5Report, InactiveRowsAreRed) {
  auto red = [](int r, int g, int b) { return r > 180 && g < 80 && b < 80; };
  // Matched exactly because it is a flat background, whereas red is matched by range to take in
  // the softened edges of letters.
  auto navy = [](int r, int g, int b) { return r == 10 && g == 36 && b == 106; };
  struct Seen { std::vector<std::string> nomes; std::vector<int> red, dark, navy; };
  auto look = [&](Seen& s) {
    TBitmap b = Paint();
    TDataView* v = f->cxGrid1DBTableView1->DataView();
    for (int r = 0; v->HasRow(r); ++r) {
      TRect c = Cell(r, 2);
      s.nomes.push_back(v->DisplayText(r, f->cxGrid1DBTableView1->Columns(2)->Field()));
      s.red.push_back(Count(b, c, red) > 10);
      s.dark.push_back(Count(b, c, Dark) > 10);
      // Navy must fill over half the cell, which is a background; for red and dark a little more
      // than 10 pixels is enough, which is lettering.
      s.navy.push_back(Count(b, c, navy) > c.Width() * c.Height() / 2);
    }
  };
  f->parametrosPesquisa.Sql = kComSel;
  f->parametrosPesquisa.utilizaMultiplasSelecao = true;
  Seen both;
  Then([&] {
    User().Click("chkInativos");  // every row, the inactive ones in red
    User().Row("cxGrid1DBTableView1", 1);
    look(both);
    f->SaveToPng(std::string(KORVA_BINARY_DIR) + "/tests/search/pesquisa_report_vermelhas.png");
    User().PressKeys("cxGrid1DBTableView1", "Esc");
  });
  f->Open();
  EXPECT_EQ(both.nomes, (std::vector<std::string>{"TESTE ABC", "TESTE Abc", "TESTE abc", "TESTE D'AVILA",
                                                  "TESTE ÁGUA", "TESTE ÚNICO"}));
  EXPECT_EQ(both.red, (std::vector<int>{0, 0, 1, 0, 0, 1}));
  // Row 1 is the current row, white on navy, so it counts neither as dark nor as red; rows 2 and 5
  // are the inactive ones.
  EXPECT_EQ(both.dark, (std::vector<int>{1, 0, 0, 1, 1, 0}));
  EXPECT_EQ(both.navy, (std::vector<int>{0, 1, 0, 0, 0, 0}));

  // No flag column: nothing is red.
  f->parametrosPesquisa.Sql =
      "SELECT 0 SEL, id_entidade \"Código\", nome \"Nome\" FROM korva.entidade WHERE nome LIKE 'TESTE%' "
      "ORDER BY id_entidade";
  f->parametrosPesquisa.utilizaMultiplasSelecao = true;
  Seen plain;
  Then([&] {
    look(plain);
    User().PressKeys("cxGrid1DBTableView1", "Esc");
  });
  f->Open();
  // All six rows are listed, the inactive ones included, as the statement has no flag to filter
  // by.
  ASSERT_EQ(plain.red.size(), 6u);
  EXPECT_EQ(plain.red, std::vector<int>(6, 0));
}

TEST_F(PesquisaGlobal5Report, ActiveAndInactiveBoxes) {
  f->parametrosPesquisa.Sql = kComSel;
  f->parametrosPesquisa.utilizaMultiplasSelecao = true;
  std::vector<std::string> inactive, afterMessage;
  std::string message;
  Then([&] {
    User().Click("chkInativos");   // both: every row
    User().Click("chkAtivos");     // only the inactive ones
    inactive = Column(2);
    f->SaveToPng(std::string(KORVA_BINARY_DIR) + "/tests/search/pesquisa_report_inativos.png");
  });
  Then([&] { User().Click("chkInativos"); });  // none: the message, rows kept
  Then([&] {
    // Without this guard a missing message would make back() read an empty container; with it,
    // message stays empty and the comparison below fails cleanly.
    if (!ShownMessages().empty()) message = ShownMessages().back().Text;
    User().Answer("OK");
  });
  Then([&] {
    afterMessage = Column(2);
    User().PressKeys("cxGrid1DBTableView1", "Esc");
  });
  EXPECT_EQ(f->Open(), nullptr);
  EXPECT_EQ(inactive, (std::vector<std::string>{"TESTE abc", "TESTE ÚNICO"}));
  EXPECT_EQ(message, "Informe uma das situações, \"Ativo\" ou \"Inativo\" !");
  // Clearing both boxes runs no new search: the list from before the message stays.
  EXPECT_EQ(afterMessage, inactive);
  EXPECT_TRUE(Application().Reports.empty());

  // Showing again: the boxes come back to "active only" without a message.
  ShownMessages().clear();
  f->parametrosPesquisa.Sql = kComSel;
  bool ativos = false, inativos = true;
  Then([&] {
    ativos = f->chkAtivos->Checked();
    inativos = f->chkInativos->Checked();
    User().PressKeys("cxGrid1DBTableView1", "Esc");
  });
  f->Open();
  EXPECT_TRUE(ativos);
  EXPECT_FALSE(inativos);
  EXPECT_TRUE(ShownMessages().empty());
}

TEST_F(PesquisaGlobal5Report, OneRowAtShowingStaysOpenButAUserSearchConfirms) {
  // Single selection: the grid's first column is the tick, left unused.
  f->parametrosPesquisa.Sql =
      "SELECT nome \"Nome\", id_entidade \"Código\" FROM korva.entidade WHERE nome = 'TESTE D''AVILA'";
  // Counted from 1 over the statement's own columns, without the grid's added tick column: 2 is
  // the code, and the test gets 900004 back.
  f->parametrosPesquisa.ResultField = Variant(2);
  f->parametrosPesquisa.DefaultField = Variant(1);
  bool stillOpen = false;
  // A single row is already listed when the dialog shows, yet it is still modal. The F3 in the
  // next step is what confirms that row.
  Then([&] { stillOpen = f->Modal() && Column(1).size() == 1; });
  Then([&] { User().PressKeys("cxGrid1DBTableView1", "F3"); });
  EXPECT_EQ(Items(f->Open()), (std::vector<std::string>{"900004"}));
  EXPECT_TRUE(stillOpen);
  EXPECT_FALSE(f->pnlAtivo->Visible());
  EXPECT_FALSE(f->grdColunSelecionado()->Visible);
}

TEST_F(PesquisaGlobal5Report, CancelAndFailuresGiveNoListAndResetTheRecord) {
  f->parametrosPesquisa.Sql = kComSel;
  f->parametrosPesquisa.nomeCampoAtivo = "ATIVO";
  f->parametrosPesquisa.DefaultOperator = Variant(1);
  Then([&] { User().PressKeys("Word_Search", "Esc"); });
  EXPECT_EQ(f->Open(), nullptr);
  EXPECT_EQ(f->parametrosPesquisa.nomeCampoAtivo, "");
  EXPECT_EQ(f->parametrosPesquisa.DefaultOperator.ToInt(), 3);

  const std::string rejected = "SELECT coluna_inexistente FROM korva.entidade";
  const std::string tooWide =
      "SELECT 1 a, 2 b, 3 c, 4 d, 5 e, 6 f, 7 g, 8 h, 9 i, 10 j, 11 k FROM korva.entidade";
  // No steps are queued here, so Open has to return by itself, both for a statement the database
  // rejects and for one of eleven columns.
  for (const auto& sql : {rejected, tooWide}) {
    f->parametrosPesquisa.Sql = sql;
    EXPECT_EQ(f->Open(), nullptr) << sql;
    EXPECT_EQ(f->parametrosPesquisa.Sql, "");
  }
  EXPECT_TRUE(ShownMessages().empty());
  // A dialog closed because the input ran out would leave a report, so an empty list shows that
  // each opening ended on its own.
  EXPECT_TRUE(Application().Reports.empty());
}

// The dialog over a result of 200,000 invoices, where a cost per row shows:
// confirming walks the whole result, the bulk buttons tick every row.
class PesquisaGlobal5ReportGrande : public PesquisaGlobal5Report {
protected:
  static constexpr int kLinhas = 200000;
  static std::string& Path() {
    // The process id keeps test processes running side by side off each other's file.
    static std::string path = ::testing::TempDir() + "/korva_pesquisa_grande_" + std::to_string(::getpid()) + ".db";
    return path;
  }
  static void Remove() {
    // The suffixes are the side files SQLite may keep next to a database. Removing one that does
    // not exist merely fails, and the result is ignored.
    for (const char* s : {"", "-wal", "-shm", "-journal"}) std::remove((Path() + s).c_str());
  }
  static bool OnServer() { return korva::host::testing::TestBackend() == korva::host::testing::Backend::Server; }
  static void SetUpTestSuite() {
    if (OnServer()) return;
    Remove();
    auto c = dbe::Connection::Open(Path());
    c->Execute(
        "CREATE TABLE KORVA.NOTA (ID NUMBER NOT NULL, CLIENTE VARCHAR2(60), VALOR NUMBER, "
        "CONSTRAINT PK_NOTA PRIMARY KEY (ID))");
    auto ins = c->Prepare("INSERT INTO KORVA.NOTA VALUES (:i, :c, :v)");
    // One transaction around all the inserts; committing each of 200,000 rows by itself would make
    // the set-up very slow.
    c->StartTransaction();
    for (std::int64_t i = 1; i <= kLinhas; ++i) {
      ins->Bind("i", Variant(i));
      ins->Bind("c", Variant("Transportadora e Comércio de Cereais Irmãos Figueiredo " + std::to_string(i % 997)));
      // Amounts in the millions, every seventh one a return (negative).
      ins->Bind("v", Variant((i % 7 == 0 ? -1.0 : 1.0) * (1000000.0 + static_cast<double>(i) * 13.37)));
      ins->Execute();
    }
    c->Commit();
  }
  static void TearDownTestSuite() { Remove(); }
  void SetUp() override {
    // The cases are about the grid, the data set and the dialog: the embedded
    // file serves both runs.
    if (OnServer()) GTEST_SKIP() << "the large result is read from an embedded file";
    PesquisaGlobal5Report::SetUp();
    grande_ = dbe::Connection::Open(Path(), {.create = false});
    database_->SetHandle(nullptr);
    // The dialog's database now works on the large file through grande_'s handle, so grande_ has
    // to stay open as long as database_ may use it.
    database_->SetHandle(grande_->Handle());
    Prepare();
  }
  // The record is good for one opening.
  void Prepare() {
    f->parametrosPesquisa.Sql =
        "SELECT 0 SEL, ID \"Nota\", CLIENTE \"Cliente\", VALOR \"Valor\" FROM KORVA.NOTA ORDER BY ID";
    f->parametrosPesquisa.utilizaMultiplasSelecao = true;
  }
  void TearDown() override {
    // The base teardown comes first, while the connection behind the borrowed handle is still
    // open.
    PesquisaGlobal5Report::TearDown();
    grande_.reset();
  }
  // The tick marks of the rows on screen, top to bottom.
  std::vector<int> TicksOnScreen() const {
    TBitmap b = Paint();
    TDBTableView* g = f->cxGrid1DBTableView1;
    std::vector<int> out;
    // Stops at the last visible row or at the end of the data, whichever comes first, so a screen
    // that is not full gives a shorter vector.
    for (int r = g->TopRow(); r < g->TopRow() + g->VisibleRows() && g->DataView()->HasRow(r); ++r) {
      TRect c = Cell(r, 0);
      int x = c.Left + (c.Width() - 13) / 2, y = c.Top + (c.Height() - 13) / 2;
      out.push_back(Count(b, Rect(x + 2, y + 2, x + 11, y + 11), Dark) > 3 ? 1 : 0);
    }
    return out;
  }
  std::unique_ptr<dbe::Connection> grande_;
};

TEST_F(PesquisaGlobal5ReportGrande, OkReturnsTheTickedRowsOfTheWholeResult) {
  std::vector<int> top, bottom;
  int lastRow = -1;
  Then([&] {
    ClickTick(0);
    top = TicksOnScreen();
    User().PressKeys("cxGrid1DBTableView1", "Ctrl+End");
    lastRow = f->cxGrid1DBTableView1->Row();
    // Row indexes count from 0, so this is ID 200000. It can be clicked only because Ctrl+End has
    // just scrolled it into view.
    ClickTick(kLinhas - 1);
    bottom = TicksOnScreen();
  });
  Then([&] { User().Click("B_OK"); });
  auto list = f->Open();
  EXPECT_EQ(lastRow, kLinhas - 1);
  ASSERT_FALSE(top.empty());
  ASSERT_FALSE(bottom.empty());
  EXPECT_EQ(top.front(), 1);
  // Exactly one tick on each screen shows that a click marks its own row and no neighbour.
  EXPECT_EQ(std::count(top.begin(), top.end(), 1), 1);
  EXPECT_EQ(bottom.back(), 1);
  EXPECT_EQ(std::count(bottom.begin(), bottom.end(), 1), 1);
  EXPECT_EQ(Items(list), (std::vector<std::string>{"1", "200000"}));
}

TEST_F(PesquisaGlobal5ReportGrande, BulkButtonsTickEveryRow) {
  const struct Case {
    const char* what;
    std::function<void()> steps;                   // ending on the last screen
    // The expected vector is built from this and the number of rows actually on screen, so the
    // test does not depend on the grid's height.
    enum { None, Every, OnlyTheLast } lastScreen;  // the ticks shown on the last screen
    std::size_t returned;
    std::string first, last;
  } cases[] = {
      {"all",
       [] {
         User().Click("b_SelecionarTodos");
         User().PressKeys("cxGrid1DBTableView1", "Ctrl+End");
       },
       Case::Every, kLinhas, "1", "200000"},
      {"all, none",
       [] {
         User().Click("b_SelecionarTodos");
         User().Click("b_DesmarcarTodos");
         User().PressKeys("cxGrid1DBTableView1", "Ctrl+End");
       },
       Case::None, 0, "", ""},
      {"all, untick the last, invert",
       [this] {
         User().Click("b_SelecionarTodos");
         User().PressKeys("cxGrid1DBTableView1", "Ctrl+End");
         ClickTick(kLinhas - 1);
         User().Click("b_InverterSelecao");
       },
       Case::OnlyTheLast, 1, "200000", "200000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Prepare();
    std::vector<int> shown;
    Then([&] {
      c.steps();
      shown = TicksOnScreen();
      User().Click("B_OK");
    });
    auto list = f->Open();
    ASSERT_FALSE(shown.empty());
    std::vector<int> expected(shown.size(), c.lastScreen == Case::Every ? 1 : 0);
    if (c.lastScreen == Case::OnlyTheLast) expected.back() = 1;
    EXPECT_EQ(shown, expected);
    // OK with nothing ticked gives an empty list, not a null one; null is what cancelling and
    // failures return.
    ASSERT_TRUE(list);
    EXPECT_EQ(static_cast<std::size_t>(list->Count()), c.returned);
    if (list->Count() > 0) {
      EXPECT_EQ((*list)[0], c.first);
      EXPECT_EQ((*list)[list->Count() - 1], c.last);
    }
    Headless()->ClearSteps();
  }
}

}  // namespace
