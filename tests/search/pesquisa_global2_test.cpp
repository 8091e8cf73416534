// The second-generation grid search dialog on a demo database: its own mode
// order, a search that never confirms by itself, the word bound as a
// parameter, ROWID columns shown and listed, title-click ordering, the
// single style, and the window as painted.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "C_PesquisaGlobal2.h"
#include "SearchTestSupport.h"
#include "ui/Graphics.h"

using namespace korva;
using ven122::search_test::CountPixels;
using ven122::search_test::kNomesTeste;
using ven122::search_test::LoadPicture;
using ven122::search_test::SearchDb;

namespace {

class PesquisaGlobal2 : public ven122::search_test::SearchDialog<TF_PesquisaGlobal2> {};

TEST_F(PesquisaGlobal2, OneRowFoundStaysOpenAndEnterInTheGridConfirms) {
  std::string mode;
  std::vector<std::string> found;
  bool focusInGrid = false, open = false;
  Then([&] {
    mode = SearchDb::Text(f->ComboBox2);
    User().Type("Word_Search", "d'avila");
  });
  Then([&] {
    User().PressKeys("Word_Search", "Enter");
    found = Shown(1);
    focusInGrid = f->ActiveControl() == f->DBGrid1;
    open = f->Visible();
  });
  Then([&] { User().PressKeys("DBGrid1", "Enter"); });
  Variant v = f->Open(kNomesTeste, 1, 2, 1, pgWordSearch);
  EXPECT_EQ(mode, "Contendo");  // entry 1 of this dialog's list
  EXPECT_EQ(found, std::vector<std::string>{"TESTE D'AVILA"});
  EXPECT_TRUE(open);
  EXPECT_TRUE(focusInGrid);
  EXPECT_EQ(v.ToInt(), 900004);
  EXPECT_NE(v.Type(), VarType::String);
  // The word is bound, never written into the statement.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"SELECT * FROM (", kNomesTeste, ")", "/* Clausula WHERE */",
                                               "WHERE Upper(\"Nome\") LIKE :Word_Search ",
                                               "/* Clausula ORDER BY */"}));
  EXPECT_FALSE(f->Query->Active());
  EXPECT_TRUE(Application().Reports.empty());
  EXPECT_EQ(Screen().Cursor(), crDefault);
}

struct WordCase {
  const char* radio;
  const char* mode;
  const char* word;
  std::vector<std::string> names;  // rows listed after the search
};

TEST_F(PesquisaGlobal2, WordsModesAndCaseChoiceFindWhatTheUserMeans) {
  const WordCase cases[] = {
      {"RadioMaiuscula", "Contendo", "abc", {"TESTE ABC", "TESTE Abc", "TESTE abc"}},
      {"RadioMinuscula", "Finalizado", "ABC", {"TESTE ABC", "TESTE Abc", "TESTE abc"}},
      {"RadioIdentico", "Contendo", "Abc", {"TESTE Abc"}},
      {"RadioIdentico", "=", "  TESTE ABC  ", {"TESTE ABC"}},  // trimmed
      {"RadioIdentico", "<>", "TESTE ABC", {"TESTE Abc", "TESTE abc", "TESTE D'AVILA", "TESTE ÁGUA", "TESTE ÚNICO"}},
      // Apostrophes are matched literally; a word shaped like SQL is only a word.
      {"RadioMaiuscula", "Finalizado", "d'avila", {"TESTE D'AVILA"}},
      {"RadioIdentico", "=", "x' OR '1'='1", {}},
      // Accented letters change case like the others.
      {"RadioMaiuscula", "Contendo", "água", {"TESTE ÁGUA"}},
      {"RadioMinuscula", "Contendo", "ÚNICO", {"TESTE ÚNICO"}},
      // Wildcards typed by the user act as wildcards.
      {"RadioIdentico", "Iniciado", "TESTE _bc", {"TESTE Abc", "TESTE abc"}},
      {"RadioMaiuscula", "Iniciado", "te%gua", {"TESTE ÁGUA"}},
      // An empty word: the LIKE modes match every value, a comparison none.
      {"RadioMaiuscula", "Contendo", "", {"TESTE ABC", "TESTE Abc", "TESTE abc", "TESTE D'AVILA", "TESTE ÁGUA", "TESTE ÚNICO"}},
      {"RadioMaiuscula", "=", "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.radio) + " " + c.mode + " [" + c.word + "]");
    std::vector<std::string> listed = {"not searched"};
    Then([&] {
      User().Click(c.radio);
      User().Pick("ComboBox2", c.mode);
      if (*c.word) User().Type("Word_Search", c.word);
      else dynamic_cast<TEdit*>(User().Find("Word_Search"))->Clear();
    });
    Then([&] { User().PressKeys("Word_Search", "F3"); listed = Shown(1); });
    Then([&] { User().PressKeys("DBGrid1", "Esc"); });
    EXPECT_TRUE(f->Open(kNomesTeste, 2, 2, 1, pgWordSearch).IsNull());
    EXPECT_EQ(listed, c.names);
    Headless()->ClearSteps();
  }
  EXPECT_TRUE(ShownMessages().empty());
  EXPECT_TRUE(Application().Reports.empty());
}

// A number column compared with the word the user typed, as the database
// converts it: codes found by "=", ranges by ">=" and "<".
TEST_F(PesquisaGlobal2, CodesAreComparedAsNumbers) {
  const struct { const char* mode; const char* word; std::vector<std::string> names; } cases[] = {
      {"=", "900004", {"TESTE D'AVILA"}},
      {">=", " 900005", {"TESTE ÁGUA", "TESTE ÚNICO"}},
      {"<", "900002", {"TESTE ABC"}},
      {"Iniciado", "90000", {"TESTE ABC", "TESTE Abc", "TESTE abc", "TESTE D'AVILA", "TESTE ÁGUA", "TESTE ÚNICO"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " " + c.word);
    std::vector<std::string> listed = {"not searched"};
    Then([&] {
      User().Pick("ComboBox1", "Código");
      User().Pick("ComboBox2", c.mode);
      User().Click("RadioIdentico");
      User().Type("Word_Search", c.word);
      User().PressKeys("Word_Search", "F3");
      listed = Shown(1);
    });
    Then([&] { User().PressKeys("DBGrid1", "Esc"); });
    f->Open(kNomesTeste, 1, 2, 1, pgWordSearch);
    EXPECT_EQ(listed, c.names);
    Headless()->ClearSteps();
  }
  EXPECT_TRUE(ShownMessages().empty());
}

TEST_F(PesquisaGlobal2, RowidIsShownListedAndCounted) {
  const std::string sql =
      "SELECT id_entidade \"ROWID\", nome \"Nome\" FROM korva.entidade WHERE nome LIKE 'TESTE%' ORDER BY 1";
  std::vector<std::string> listed;
  std::string chosen;
  bool rowidVisible = false;
  Then([&] {
    for (int i = 0; i < f->ComboBox1->ItemCount(); ++i) listed.push_back(f->ComboBox1->ItemText(i));
    chosen = SearchDb::Text(f->ComboBox1);
    rowidVisible = f->DBGrid1->Columns(0)->Visible;
    User().Row("DBGrid1", 4);
    User().DblClick("DBGrid1");
  });
  Variant v = f->Open(sql, 1, 2, 1, pgWordSearch);
  EXPECT_EQ(listed, (std::vector<std::string>{"ROWID", "Nome"}));
  EXPECT_EQ(chosen, "Nome");
  EXPECT_TRUE(rowidVisible);
  EXPECT_EQ(v.ToInt(), 900005);
}

TEST_F(PesquisaGlobal2, TitleClicksOrderAscendingAndKeepTheFilter) {
  std::vector<std::string> byName, again, afterSearch, lines;
  Then([&] {
    User().Type("Word_Search", "a");
    User().PressKeys("Word_Search", "F3");
    User().Title("DBGrid1", "Nome");
    byName = Shown(1);
    User().Title("DBGrid1", "Nome");  // always ascending
    again = Shown(1);
    User().Click("RadioIdentico");
    User().Type("Word_Search", "TESTE A");
    User().PressKeys("Word_Search", "F3");  // a search keeps the ordering
    afterSearch = Shown(1);
    lines = Lines();
  });
  Then([&] { User().PressKeys("DBGrid1", "Esc"); });
  f->Open(kNomesTeste, 1, 2, 1, pgWordSearch);
  EXPECT_EQ(byName, (std::vector<std::string>{"TESTE ABC", "TESTE Abc", "TESTE D'AVILA", "TESTE abc", "TESTE ÁGUA"}));
  EXPECT_EQ(again, byName);
  EXPECT_EQ(afterSearch, (std::vector<std::string>{"TESTE ABC", "TESTE Abc"}));
  EXPECT_EQ(lines, (std::vector<std::string>{"SELECT * FROM (", kNomesTeste, ")", "/* Clausula WHERE */",
                                             "WHERE \"Nome\" LIKE :Word_Search ", "/* Clausula ORDER BY */",
                                             "ORDER BY \"Nome\""}));
}

TEST_F(PesquisaGlobal2, SingleStyleHidesTheSearchAndConfirmsTheCurrentRow) {
  bool panelShown = true, pesquisaShown = true, focusInGrid = false;
  int linesBefore = 0, linesAfterF3 = 0;
  Then([&] {
    panelShown = f->Panel1->Visible();
    pesquisaShown = f->B_Pesquisa->Visible();
    focusInGrid = f->ActiveControl() == f->DBGrid1;
    linesBefore = f->Query->SQL().Count();
    User().PressKeys("DBGrid1", "F3");
    linesAfterF3 = f->Query->SQL().Count();
    User().Row("DBGrid1", 2);
  });
  Then([&] { User().PressKeys("DBGrid1", "Enter"); });
  EXPECT_EQ(f->Open(kNomesTeste, 2, 2, 1, pgSingle).ToString(), "TESTE abc");
  EXPECT_FALSE(panelShown);
  EXPECT_FALSE(pesquisaShown);
  EXPECT_TRUE(focusInGrid);
  EXPECT_EQ(linesAfterF3, linesBefore);  // F3 does nothing
}

// However the last opening ended - Esc in the word, or Enter in the word
// (which moves the focus to the grid) and Esc there - the next one focuses
// the kept word with the caret after it and nothing selected, so typing
// goes on after the word.
TEST_F(PesquisaGlobal2, OpeningAgainFocusesTheKeptWordWithoutSelectingIt) {
  const struct {
    const char* how;
    std::vector<std::pair<const char*, const char*>> leave;  // control, keys
  } cases[] = {
      {"Esc in the word", {{"Word_Search", "Esc"}}},
      {"Enter in the word, Esc in the grid", {{"Word_Search", "Enter"}, {"DBGrid1", "Esc"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    f->Word_Search->Clear();
    Then([&] {
      User().Pick("ComboBox1", "ATIVO");
      User().Pick("ComboBox2", ">");
      User().Click("RadioMinuscula");
      User().Type("Word_Search", "palavra");
    });
    for (const auto& step : c.leave) Then([step] { User().PressKeys(step.first, step.second); });
    EXPECT_TRUE(f->Open(kNomesTeste, 1, 2, 3, pgWordSearch).IsNull());

    std::string word, selected, column, mode, typed;
    int caret = -1;
    bool focusInWord = false, minuscula = false;
    Then([&] {
      word = f->Word_Search->Text();
      selected = f->Word_Search->SelText();
      caret = f->Word_Search->CaretPos();
      focusInWord = f->ActiveControl() == f->Word_Search;
      column = SearchDb::Text(f->ComboBox1);
      mode = SearchDb::Text(f->ComboBox2);
      minuscula = f->RadioMinuscula->Checked();
      User().TypeText("s");
      typed = f->Word_Search->Text();
    });
    Then([&] { User().PressKeys("Word_Search", "Esc"); });
    f->Open(kNomesTeste, 1, 2, 3, pgWordSearch);
    EXPECT_EQ(word, "palavra");
    EXPECT_EQ(selected, "");
    EXPECT_EQ(caret, 7);
    EXPECT_EQ(typed, "palavras");
    EXPECT_TRUE(focusInWord);
    EXPECT_EQ(column, "Nome");
    EXPECT_EQ(mode, "Finalizado");
    EXPECT_TRUE(minuscula);
    Headless()->ClearSteps();
  }
}

TEST_F(PesquisaGlobal2, ASearchTheDatabaseRefusesIsShownAndTheDialogStays) {
  bool activeAfterFailure = true;
  std::string shown;
  Then([&] {
    f->ComboBox1->SetItemIndex(-1);  // no column chosen
    User().PressKeys("Word_Search", "F3");
  });
  Then([&] {
    shown = ShownMessages().empty() ? "" : ShownMessages().back().Text;
    User().Answer("OK");
  });
  Then([&] {
    activeAfterFailure = f->Query->Active();
    User().Pick("ComboBox1", "Nome");
    User().Type("Word_Search", "único");
    User().PressKeys("Word_Search", "Enter");
  });
  Then([&] { User().PressKeys("DBGrid1", "Enter"); });
  Variant v = f->Open(kNomesTeste, 1, 2, 1, pgWordSearch);
  EXPECT_FALSE(activeAfterFailure);
  EXPECT_NE(shown, "");
  EXPECT_EQ(ShownMessages().size(), 1u);
  EXPECT_TRUE(Application().Reports.empty());
  EXPECT_EQ(v.ToInt(), 900006);
  EXPECT_EQ(Screen().Cursor(), crDefault);
}

// The window as a user sees it: the toolbar, the search row with the
// magnifier button, the three case choices in one row, and the rows.
TEST_F(PesquisaGlobal2, WindowAsPainted) {
  const std::string png = std::string(KORVA_BINARY_DIR) + "/tests/search/pesquisa_global2.png";
  Then([&] {
    User().Type("Word_Search", "teste");
    User().PressKeys("Word_Search", "F3");
    f->SaveToPng(png);
  });
  Then([&] { User().PressKeys("DBGrid1", "Esc"); });
  f->Open(kNomesTeste, 2, 2, 1, pgWordSearch);
  const TBitmap picture = LoadPicture(png);
  ASSERT_EQ(picture.Width(), 705);
  ASSERT_EQ(picture.Height(), 440);
  // Navy ink: the magnifier inside B_Pesquisa, the toolbar captions, and
  // nothing where the hidden B_Tabela would be.
  auto navyIn = [&](int x0, int y0, int w, int h) {
    return CountPixels(picture, x0, y0, w, h, [](int r, int g, int b) { return r < 0x40 && g < 0x40 && b > 0x60; });
  };
  EXPECT_GT(navyIn(350, 37 + 27, 24, 21), 10);
  EXPECT_EQ(navyIn(160, 5, 76, 26), 0);
  EXPECT_GT(navyIn(0, 5, 152, 26), 20);  // the OK and Cancela captions
}

}  // namespace
