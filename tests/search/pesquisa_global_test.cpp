// The first-generation search dialog on a demo database: the caller's
// statement filtered through its :WordSearch parameter, the three modes,
// the confirmed row kept for GetResults, title-click ordering that toggles
// its direction and puts the statement back when the database refuses it,
// and the window as painted.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "C_PesquisaGlobal.h"
#include "SearchTestSupport.h"
#include "rtl/Exceptions.h"
#include "ui/Graphics.h"

using namespace korva;
using ven122::search_test::CountPixels;
using ven122::search_test::LoadPicture;

namespace {

// A caller's statement: its own filter with the parameter, its own ordering.
const char kNomes[] =
    "SELECT id_entidade \"Código\", nome \"NOME\" FROM korva.entidade\r\n"
    "WHERE nome LIKE 'TESTE%' AND UPPER(nome) LIKE :WordSearch\r\n"
    "ORDER BY id_entidade";

const std::vector<std::string> kTodos = {"TESTE ABC", "TESTE Abc", "TESTE abc",
                                         "TESTE D'AVILA", "TESTE ÁGUA", "TESTE ÚNICO"};

class PesquisaGlobal : public ven122::search_test::SearchDialog<TF_PesquisaGlobal> {
protected:
  void SetUp() override {
    SearchDialog::SetUp();
    errors_.clear();
    Application().OnException = [this](TObject*, Exception& e) { errors_.push_back(e.Message); };
  }
  void TearDown() override {
    Application().OnException = nullptr;
    SearchDialog::TearDown();
  }
  void Prepare(const std::string& sql, bool wordSearch = true, int resultField = 2) {
    f->Query->SQL().SetText(sql);
    f->WordSearch = wordSearch;
    f->ResultField = resultField;
  }
  // The statement as one text, line breaks shown as "|".
  std::string Statement() const {
    std::string s = f->Query->SQL().Text();
    for (size_t p; (p = s.find("\r\n")) != std::string::npos;) s.replace(p, 2, "|");
    return s;
  }
  std::vector<std::string> errors_;
};

TEST_F(PesquisaGlobal, OpeningClearsTheWordAndListsEveryRow) {
  std::vector<std::string> listed;
  std::string word = "?";
  bool focusInWord = false, panelShown = false;
  Then([&] {
    listed = Shown(1);
    word = f->Word_Search->Text();
    focusInWord = f->ActiveControl() == f->Word_Search;
    panelShown = f->Panel1->Visible();
  });
  Then([&] { User().Row("DBGrid1", 3); User().PressKeys("DBGrid1", "Enter"); });
  Prepare(kNomes);
  Variant v = f->Open();
  EXPECT_EQ(word, "");  // the stored "%" and any earlier word are gone
  EXPECT_EQ(listed, kTodos);
  EXPECT_TRUE(focusInWord);
  EXPECT_TRUE(panelShown);
  EXPECT_EQ(v.ToString(), "TESTE D'AVILA");
  EXPECT_EQ(f->GetResults(1).ToInt(), 900004);
  EXPECT_EQ(f->GetResults(2).ToString(), "TESTE D'AVILA");
  EXPECT_FALSE(f->Query->Active());
  EXPECT_TRUE(errors_.empty());
}

struct WordCase {
  const char* radio;
  const char* word;
  std::vector<std::string> names;
};

TEST_F(PesquisaGlobal, ModesFindTheWordAsTheUserTypedIt) {
  const WordCase cases[] = {
      {"RadioButton1", "abc", {"TESTE ABC", "TESTE Abc", "TESTE abc"}},
      {"RadioButton2", "teste d", {"TESTE D'AVILA"}},
      {"RadioButton3", " ico ", {"TESTE ÚNICO"}},  // trimmed
      {"RadioButton2", "abc", {}},
      // An apostrophe is a letter like any other; a word shaped like SQL is only a word.
      {"RadioButton1", "d'av", {"TESTE D'AVILA"}},
      {"RadioButton1", "' OR 'X'='X", {}},
      // Every letter is upper-cased, accented ones too.
      {"RadioButton1", "água", {"TESTE ÁGUA"}},
      {"RadioButton3", "único", {"TESTE ÚNICO"}},
      // % and _ typed by the user act as wildcards.
      {"RadioButton2", "teste _bc", {"TESTE ABC", "TESTE Abc", "TESTE abc"}},
      {"RadioButton3", "a%a", {"TESTE D'AVILA"}},
      // An empty word lists every row, in every mode.
      {"RadioButton3", "", kTodos},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.radio) + " [" + c.word + "]");
    std::vector<std::string> listed = {"not searched"};
    bool focusInGrid = false;
    Then([&] {
      User().Click(c.radio);
      if (*c.word) User().Type("Word_Search", c.word);
    });
    Then([&] {
      User().PressKeys("Word_Search", "Enter");
      listed = Shown(1);
      focusInGrid = f->ActiveControl() == f->DBGrid1;
    });
    Then([&] { User().PressKeys("DBGrid1", "Esc"); });
    Prepare(kNomes);
    EXPECT_TRUE(f->Open().IsNull());
    EXPECT_EQ(listed, c.names);
    EXPECT_TRUE(focusInGrid);
    Headless()->ClearSteps();
  }
  EXPECT_TRUE(errors_.empty());
}

TEST_F(PesquisaGlobal, AnAccentedNameTypedInLowerCaseFindsItInCapitals) {
  Then([&] { User().Type("Word_Search", "conceição"); });
  Then([&] { User().PressKeys("Word_Search", "Enter"); });
  Then([&] { User().PressKeys("DBGrid1", "Enter"); });
  Prepare("SELECT * FROM (SELECT 'JOAO DA CONCEICAO' \"NOME\" FROM dual UNION ALL "
          "SELECT 'MARIA DA CONCEIÇÃO' FROM dual) WHERE \"NOME\" LIKE :WordSearch",
          true, 1);
  EXPECT_EQ(f->Open().ToString(), "MARIA DA CONCEIÇÃO");
}

TEST_F(PesquisaGlobal, TitleClicksToggleTheDirectionAndKeepTheSearch) {
  struct Click {
    const char* column;
    std::vector<std::string> names;  // what the grid shows after the click
    const char* ordering;             // how the statement ends
  };
  const Click clicks[] = {
      {"NOME", {"TESTE ABC", "TESTE Abc", "TESTE abc"}, "order by \"NOME\" ASC /* ORDER ASC */|"},
      {"NOME", {"TESTE abc", "TESTE Abc", "TESTE ABC"}, "order by \"NOME\" DESC /* ORDER DESC */|"},
      {"NOME", {"TESTE ABC", "TESTE Abc", "TESTE abc"}, "order by \"NOME\" ASC /* ORDER ASC */|"},
      {"Código", {"TESTE ABC", "TESTE Abc", "TESTE abc"}, "order by \"Código\" ASC /* ORDER ASC */|"},
      {"Código", {"TESTE abc", "TESTE Abc", "TESTE ABC"}, "order by \"Código\" DESC /* ORDER DESC */|"},
  };
  std::vector<std::vector<std::string>> seen;
  std::vector<std::string> statements;
  Then([&] { User().Type("Word_Search", "abc"); });
  Then([&] {
    User().PressKeys("Word_Search", "Enter");
    for (const auto& c : clicks) {
      User().Title("DBGrid1", c.column);
      seen.push_back(Shown(1));
      statements.push_back(Statement());
    }
  });
  Then([&] { User().PressKeys("DBGrid1", "Esc"); });
  Prepare(kNomes);
  f->Open();
  ASSERT_EQ(seen.size(), std::size(clicks));
  for (size_t i = 0; i < seen.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(seen[i], clicks[i].names);
    // The caller's filter once (each click puts one more blank before it),
    // its ordering gone, and the one ordering of the click.
    std::string s = statements[i];
    const size_t where = s.find(" where ");
    ASSERT_NE(where, std::string::npos) << s;
    EXPECT_EQ(s.substr(0, where).find_last_not_of(' '), s.find('|'));
    EXPECT_EQ(s.substr(where), std::string(" where nome LIKE 'TESTE%' AND UPPER(nome) LIKE :WordSearch ") +
                                   clicks[i].ordering);
  }
  EXPECT_TRUE(errors_.empty());
}

TEST_F(PesquisaGlobal, AnOrderingByExactlyTheClickedColumnIsDropped) {
  std::string first, second;
  Then([&] {
    User().Title("DBGrid1", "NOME");
    first = Statement();
    User().Title("DBGrid1", "NOME");
    second = Statement();
  });
  Then([&] { User().PressKeys("DBGrid1", "Esc"); });
  Prepare("SELECT nome \"NOME\" FROM korva.entidade WHERE UPPER(nome) LIKE :WordSearch ORDER BY \"NOME\"");
  f->Open();
  EXPECT_EQ(first, "SELECT nome \"NOME\" FROM korva.entidade  where UPPER(nome) LIKE :WordSearch|");
  EXPECT_EQ(second, "SELECT nome \"NOME\" FROM korva.entidade   where UPPER(nome) LIKE :WordSearch order by "
                    "\"NOME\" ASC /* ORDER ASC */|");
}

// "where" inside a column name splits the statement in the wrong place: the
// database refuses the result, the user is told, and the previous statement
// comes back with its rows and its search.
TEST_F(PesquisaGlobal, ARefusedOrderingIsToldAndThePreviousStatementComesBack) {
  const std::string sql =
      "SELECT nome \"NOME\", 'x' \"ELSEWHERE\" FROM korva.entidade\r\n"
      "WHERE nome LIKE 'TESTE%' AND UPPER(nome) LIKE :WordSearch\r\n";
  std::string before, after, message, cursorInDialog;
  std::vector<std::string> rowsBefore, rowsAfter;
  bool active = false;
  Then([&] { User().Type("Word_Search", "abc"); });
  Then([&] {
    User().PressKeys("Word_Search", "Enter");
    before = Statement();
    rowsBefore = Shown(0);
    User().Title("DBGrid1", "NOME");
  });
  Then([&] {
    message = ShownMessages().empty() ? "" : ShownMessages().back().Text;
    User().Answer("OK");
  });
  Then([&] {
    after = Statement();
    rowsAfter = Shown(0);
    active = f->Query->Active();
    User().PressKeys("DBGrid1", "Esc");
  });
  Prepare(sql);
  f->Open();
  EXPECT_EQ(message, "Erro no filtro!");
  EXPECT_EQ(after, before);
  EXPECT_TRUE(active);
  EXPECT_EQ(rowsBefore, (std::vector<std::string>{"TESTE ABC", "TESTE Abc", "TESTE abc"}));
  EXPECT_EQ(rowsAfter, rowsBefore);  // the search's value came back too
  EXPECT_EQ(ShownMessages().size(), 1u);
  EXPECT_TRUE(errors_.empty());  // the silent abort reaches no handler
  EXPECT_EQ(Screen().Cursor(), crDefault);
}

TEST_F(PesquisaGlobal, ResultsByIndexAcrossOpenings) {
  // Nothing confirmed yet: no index is valid.
  EXPECT_THROW(f->GetResults(1), EListError);

  Then([&] { User().Row("DBGrid1", 4); User().PressKeys("DBGrid1", "Enter"); });
  Prepare(kNomes, true, 1);
  EXPECT_EQ(f->Open().ToInt(), 900005);
  EXPECT_EQ(f->GetResults(2).ToString(), "TESTE ÁGUA");
  EXPECT_NE(f->GetResults(1).Type(), VarType::String);  // the column's own type
  EXPECT_THROW(f->GetResults(0), EListError);
  EXPECT_THROW(f->GetResults(3), EListError);

  // A cancelled opening and one confirmed on an empty result keep the row.
  Then([&] { User().PressKeys("DBGrid1", "Esc"); });
  Prepare(kNomes);
  EXPECT_TRUE(f->Open().IsNull());
  Then([&] { User().Type("Word_Search", "nada assim"); });
  Then([&] { User().PressKeys("Word_Search", "Enter"); });
  Then([&] { User().PressKeys("DBGrid1", "Enter"); });
  Prepare(kNomes);
  EXPECT_TRUE(f->Open().IsNull());
  EXPECT_EQ(f->GetResults(2).ToString(), "TESTE ÁGUA");

  // A column outside the row fails and changes nothing kept.
  Then([&] { User().PressKeys("DBGrid1", "Enter"); });
  Prepare(kNomes, true, 7);
  EXPECT_THROW(f->Open(), EListError);
  EXPECT_FALSE(f->Query->Active());
  EXPECT_EQ(f->GetResults(1).ToInt(), 900005);
}

TEST_F(PesquisaGlobal, WithoutWordSearchThePanelIsHiddenAndF3DoesNothing) {
  bool panelShown = true;
  std::vector<std::string> listed;
  Then([&] {
    panelShown = f->Panel1->Visible();
    User().PressKeys("DBGrid1", "F3");
    listed = Shown(1);
  });
  Then([&] { User().PressKeys("DBGrid1", "Enter"); });
  Prepare("SELECT id_entidade \"Código\", nome \"NOME\" FROM korva.entidade WHERE nome LIKE 'TESTE Á%'", false);
  EXPECT_EQ(f->Open().ToString(), "TESTE ÁGUA");
  EXPECT_FALSE(panelShown);
  EXPECT_EQ(listed, std::vector<std::string>{"TESTE ÁGUA"});
  EXPECT_TRUE(errors_.empty());
}

TEST_F(PesquisaGlobal, AStatementWithoutTheParameterFailsToShowAndTheDialogStays) {
  bool shown = false;
  Then([&] {
    shown = f->Visible();
    User().PressKeys("DBGrid1", "Esc");
  });
  Prepare("SELECT nome \"NOME\" FROM korva.entidade WHERE nome LIKE 'TESTE%'");
  EXPECT_TRUE(f->Open().IsNull());
  EXPECT_TRUE(shown);
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_[0].find("WordSearch"), std::string::npos) << errors_[0];
}

// The window as a user sees it: the "Modo de Pesquisa:" row, the word with
// the magnifier button under it, and the rows.
TEST_F(PesquisaGlobal, WindowAsPainted) {
  const std::string png = std::string(KORVA_BINARY_DIR) + "/tests/search/pesquisa_global.png";
  Then([&] {
    User().Type("Word_Search", "teste");
    User().PressKeys("Word_Search", "Enter");
    User().Hover("RadioButton2");
    f->SaveToPng(png);
  });
  Then([&] { User().PressKeys("DBGrid1", "Esc"); });
  Prepare(kNomes);
  f->Open();
  const TBitmap picture = LoadPicture(png);
  ASSERT_EQ(picture.Width(), 426);
  ASSERT_EQ(picture.Height(), 336);
  auto inkIn = [&](int x0, int y0, int w, int h) {
    return CountPixels(picture, x0, y0, w, h, [](int r, int g, int) { return r < 0x60 && g < 0x60; });
  };
  const int panel = 37;
  EXPECT_GT(inkIn(3, panel + 6, 94, 16), 30);      // "Modo de Pesquisa:"
  EXPECT_GT(inkIn(101, panel + 4, 300, 20), 60);   // the three modes
  EXPECT_GT(inkIn(319, panel + 39, 20, 21), 10);   // the magnifier
  EXPECT_EQ(f->CurrentHint(), "Considera o início do campo para executar a pesquisa");
}

}  // namespace
