// The grid search dialog on a demo database, driven by component name: the
// statement it builds, searches by word, case choice and mode, automatic
// confirmation, title-click ordering, the single style and ROWID columns.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "C_PesquisaGlobal5.h"
#include "SearchTestSupport.h"
#include "rtl/Exceptions.h"

using namespace korva;
using ven122::search_test::kNomesTeste;

namespace {

class PesquisaGlobal5 : public ven122::search_test::SearchDialog<TF_PesquisaGlobal5> {};

TEST_F(PesquisaGlobal5, OneRowFoundConfirmsAtOnceWithTheNaturalType) {
  Then([&] { User().Type("Word_Search", "d'avila"); });
  Then([&] { User().PressKeys("Word_Search", "Enter"); });
  Variant v = f->Open(kNomesTeste, 1, 2, 3, pgWordSearch, "");
  ASSERT_FALSE(v.IsNull());
  EXPECT_EQ(v.ToInt(), 900004);
  EXPECT_NE(v.Type(), VarType::String);
  // The word travels as a bound value, never in the text; the query is closed on return.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"SELECT * FROM (", kNomesTeste, ")", "/* Clausula WHERE */",
                                               "WHERE Upper(\"Nome\") LIKE :PALAVRA_PESQUISA ",
                                               "/* Clausula ORDER BY */"}));
  EXPECT_EQ(f->Query->ParamByName("PALAVRA_PESQUISA").AsString(), "%D'AVILA%");
  EXPECT_FALSE(f->Query->Active());
  EXPECT_TRUE(Application().Reports.empty());
  EXPECT_EQ(Screen().Cursor(), crDefault);
}

TEST_F(PesquisaGlobal5, SeveralRowsAbortSilentlyAndKeepTheFocusThenTitleClickKeepsTheFilter) {
  std::vector<std::string> afterSearch, afterTitle, linesAfterTitle;
  bool focusInWord = false;
  int current = -1;
  Then([&] { User().Type("Word_Search", "abc"); });
  Then([&] {
    User().PressKeys("Word_Search", "Enter");
    focusInWord = f->ActiveControl() == f->Word_Search;
    current = f->DBGrid1->DataView()->CurrentRow();
    afterSearch = Shown(1);
  });
  Then([&] { User().Title("DBGrid1", "Nome"); });
  Then([&] { User().Title("DBGrid1", "Código"); afterTitle = Shown(1); linesAfterTitle = Lines(); });
  Then([&] { User().PressKeys("DBGrid1", "Esc"); });
  EXPECT_TRUE(f->Open(kNomesTeste, 1, 2, 3, pgWordSearch, "").IsNull());
  EXPECT_TRUE(focusInWord);
  EXPECT_EQ(current, 0);
  EXPECT_EQ(afterSearch, (std::vector<std::string>{"TESTE ABC", "TESTE Abc", "TESTE abc"}));
  EXPECT_EQ(afterTitle, afterSearch);
  // One filter and exactly one ordering line, the last click's.
  EXPECT_EQ(linesAfterTitle, (std::vector<std::string>{"SELECT * FROM (", kNomesTeste, ")", "/* Clausula WHERE */",
                                                       "WHERE Upper(\"Nome\") LIKE :PALAVRA_PESQUISA ",
                                                       "/* Clausula ORDER BY */", "ORDER BY \"Código\""}));
  EXPECT_TRUE(ShownMessages().empty());
  EXPECT_TRUE(Application().Reports.empty());
}

// Each case searches with F3 (so one row confirms, several abort, none stays).
struct WordCase {
  const char* radio;
  const char* mode;
  const char* word;
  std::vector<std::string> names;  // rows listed, or the one row confirmed
};

TEST_F(PesquisaGlobal5, CaseChoiceAndModesFilterAsTheUserExpects) {
  const WordCase cases[] = {
      {"RadioMaiuscula", "Contendo", "abc", {"TESTE ABC", "TESTE Abc", "TESTE abc"}},
      {"RadioMinuscula", "Finalizado", "ABC", {"TESTE ABC", "TESTE Abc", "TESTE abc"}},
      {"RadioIdentico", "Contendo", "Abc", {"TESTE Abc"}},
      {"RadioIdentico", "Iniciado", "teste", {}},
      {"RadioIdentico", "=", "  TESTE ABC  ", {"TESTE ABC"}},   // trimmed
      {"RadioIdentico", "<>", "TESTE ABC", {"TESTE Abc", "TESTE abc", "TESTE D'AVILA", "TESTE ÁGUA", "TESTE ÚNICO"}},
      {"RadioIdentico", ">=", "TESTE a", {"TESTE abc", "TESTE ÁGUA", "TESTE ÚNICO"}},  // byte order
      // Accented letters change case too, as the engine's Upper and Lower do.
      {"RadioMaiuscula", "Contendo", "água", {"TESTE ÁGUA"}},
      {"RadioMaiuscula", "Contendo", "ÁGUA", {"TESTE ÁGUA"}},
      {"RadioMinuscula", "Iniciado", "TESTE Úni", {"TESTE ÚNICO"}},
      // Blanks inside the word belong to it.
      {"RadioMaiuscula", "Iniciado", "teste a", {"TESTE ABC", "TESTE Abc", "TESTE abc"}},
      // An empty word: the LIKE modes match every value, a comparison none.
      {"RadioMaiuscula", "Contendo", "", {"TESTE ABC", "TESTE Abc", "TESTE abc", "TESTE D'AVILA", "TESTE ÁGUA", "TESTE ÚNICO"}},
      {"RadioMaiuscula", "=", "", {}},
      // Wildcards typed by the user act as wildcards.
      {"RadioIdentico", "Iniciado", "TESTE _bc", {"TESTE Abc", "TESTE abc"}},
      // A word shaped like SQL is only a word.
      {"RadioIdentico", "=", "x' OR '1'='1", {}},
      {"RadioIdentico", "Contendo", "') OR 1=1 --", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.radio) + " " + c.mode + " [" + c.word + "]");
    std::vector<std::string> listed;
    Then([&] {
      User().Click(c.radio);
      User().Pick("ComboBox2", c.mode);
      if (*c.word) User().Type("Word_Search", c.word);
      else dynamic_cast<TEdit*>(User().Find("Word_Search"))->Clear();
    });
    Then([&] { User().PressKeys("Word_Search", "F3"); listed = Shown(1); });
    Then([&] { User().PressKeys("DBGrid1", "Esc"); });
    Variant v = f->Open(kNomesTeste, 2, 2, 3, pgWordSearch, "");
    if (!v.IsNull()) listed = {v.ToString()};
    EXPECT_EQ(listed, c.names);
    Headless()->ClearSteps();
  }
  EXPECT_TRUE(ShownMessages().empty());
}

// A Portuguese name typed in lower case finds it stored in capitals.
TEST_F(PesquisaGlobal5, MaiusculasFindsAccentedNamesTypedInLowerCase) {
  const std::string sql =
      "SELECT 'MARIA DA CONCEIÇÃO' \"Nome\" FROM dual UNION ALL SELECT 'JOAO DA CONCEICAO' FROM dual";
  std::string word;
  Then([&] { User().Type("Word_Search", "conceição"); });
  Then([&] {
    word = f->Word_Search->Text();
    User().PressKeys("Word_Search", "Enter");
  });
  Then([&] { User().PressKeys("DBGrid1", "Esc"); });
  Variant v = f->Open(sql, 1, 1, 3, pgWordSearch, "");
  EXPECT_EQ(v.ToString(), "MARIA DA CONCEIÇÃO");
  EXPECT_EQ(word, "conceição");  // the field keeps what was typed
}

TEST_F(PesquisaGlobal5, NoRowFoundMovesToTheGridAndConfirmingGivesNull) {
  bool focusInGrid = false;
  Then([&] { User().Type("Word_Search", "não existe"); });
  Then([&] { User().PressKeys("Word_Search", "Enter"); focusInGrid = f->ActiveControl() == f->DBGrid1; });
  Then([&] { User().PressKeys("DBGrid1", "Enter"); });
  EXPECT_TRUE(f->Open(kNomesTeste, 1, 2, 1, pgWordSearch, "").IsNull());
  EXPECT_TRUE(focusInGrid);
  EXPECT_TRUE(Application().Reports.empty());  // closed by Enter, not by the end of input
}

TEST_F(PesquisaGlobal5, SingleStyleHidesTheSearchAndConfirmsTheCurrentRow) {
  bool panelShown = true, localizaShown = true, focusInGrid = false;
  int linesBefore = 0, linesAfterF3 = 0;
  Then([&] {
    panelShown = f->Panel1->Visible();
    localizaShown = f->B_Localiza->Visible();
    focusInGrid = f->ActiveControl() == f->DBGrid1;
    linesBefore = f->Query->SQL().Count();
    User().PressKeys("DBGrid1", "F3");
    linesAfterF3 = f->Query->SQL().Count();
    User().Row("DBGrid1", 2);
  });
  Then([&] { User().PressKeys("DBGrid1", "Enter"); });
  Variant v = f->Open(kNomesTeste, 2, 2, 1, pgSingle, "");
  EXPECT_EQ(v.ToString(), "TESTE abc");
  EXPECT_FALSE(panelShown);
  EXPECT_FALSE(localizaShown);
  EXPECT_TRUE(focusInGrid);
  EXPECT_EQ(linesAfterF3, linesBefore);  // F3 does nothing
  EXPECT_EQ(f->Tag, 0);

  Then([&] { User().DblClick("DBGrid1"); });
  EXPECT_EQ(f->Open(kNomesTeste, 1, 2, 1, pgSingle, "").ToInt(), 900001);
}

TEST_F(PesquisaGlobal5, RowidColumnIsNeitherShownNorListedButStillCounted) {
  const std::string sql =
      "SELECT id_entidade \"ROWID\", nome \"Nome\", id_entidade \"Código\" FROM korva.entidade "
      "WHERE nome LIKE 'TESTE%'";
  std::vector<std::string> listed;
  std::string chosen;
  bool rowidVisible = true;
  Then([&] {
    for (int i = 0; i < f->ComboBox1->ItemCount(); ++i) listed.push_back(f->ComboBox1->ItemText(i));
    chosen = ven122::search_test::SearchDb::Text(f->ComboBox1);
    rowidVisible = f->DBGrid1->Columns(0)->Visible;
    User().Type("Word_Search", "ÁGUA");
    User().Click("RadioIdentico");
  });
  Then([&] { User().PressKeys("Word_Search", "Enter"); });
  Variant v = f->Open(sql, 1, 2, 3, pgWordSearch, "");
  EXPECT_EQ(listed, (std::vector<std::string>{"Nome", "Código"}));
  EXPECT_EQ(chosen, "Nome");
  EXPECT_FALSE(rowidVisible);
  EXPECT_EQ(v.ToInt(), 900005);
}

TEST_F(PesquisaGlobal5, OrderFieldOrdersTheFirstDisplayAndATitleClickReplacesIt) {
  std::vector<std::string> first, afterClick, lines;
  Then([&] {
    first = Shown(1);
    User().Title("DBGrid1", "Código");
    afterClick = Shown(1);
    lines = Lines();
  });
  Then([&] { User().PressKeys("DBGrid1", "Esc"); });
  f->Open(kNomesTeste, 1, 2, 3, pgSingle, "  Nome ");
  EXPECT_EQ(first, (std::vector<std::string>{"TESTE ABC", "TESTE Abc", "TESTE D'AVILA", "TESTE abc", "TESTE ÁGUA",
                                             "TESTE ÚNICO"}));
  EXPECT_EQ(afterClick.front(), "TESTE ABC");
  EXPECT_EQ(afterClick.back(), "TESTE ÚNICO");
  EXPECT_EQ(lines.back(), "ORDER BY \"Código\"");
  EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string("/* Clausula ORDER BY */")), 1);
}

TEST_F(PesquisaGlobal5, OpeningAgainSelectsThePreviousWordAndResetsColumnAndMode) {
  Then([&] {
    User().Pick("ComboBox1", "ATIVO");
    User().Pick("ComboBox2", ">");
    User().Click("RadioMinuscula");
    User().Type("Word_Search", "palavra");
  });
  Then([&] { User().PressKeys("Word_Search", "Esc"); });
  EXPECT_TRUE(f->Open(kNomesTeste, 1, 2, 3, pgWordSearch, "").IsNull());

  std::string word, selected, column, mode;
  bool minuscula = false, localizaEnabled = false;
  Then([&] {
    word = f->Word_Search->Text();
    selected = f->Word_Search->SelText();
    column = ven122::search_test::SearchDb::Text(f->ComboBox1);
    mode = ven122::search_test::SearchDb::Text(f->ComboBox2);
    minuscula = f->RadioMinuscula->Checked();
    localizaEnabled = f->B_Localiza->Enabled();
    User().TypeText("x");  // typing replaces the selected word
    word += "|" + f->Word_Search->Text();
  });
  Then([&] { User().PressKeys("Word_Search", "Esc"); });
  f->Open(kNomesTeste, 1, 2, 1, pgWordSearch, "");
  EXPECT_EQ(word, "palavra|x");
  EXPECT_EQ(selected, "palavra");
  EXPECT_EQ(column, "Nome");
  EXPECT_EQ(mode, "Iniciado");
  EXPECT_TRUE(minuscula);
  EXPECT_TRUE(localizaEnabled);
}

// A short word typed over a long one kept from the last opening shows from
// its start, and Backspace keeps it so: the field looks as it does when the
// same letters are typed into an empty field.
TEST_F(PesquisaGlobal5, AShortWordTypedOverALongOneShowsFromItsStart) {
  std::string longWord;
  while (longWord.size() < 300) longWord += "palavracomprida";
  using ven122::search_test::PaintedPixels;
  std::vector<std::vector<std::uint32_t>> seen, expected;
  std::vector<std::string> texts;
  auto typeThenErase = [&](std::vector<std::vector<std::uint32_t>>& pictures) {
    User().TypeText("maria");
    pictures.push_back(PaintedPixels(f, f->Word_Search));
    texts.push_back(f->Word_Search->Text());
    for (int i = 0; i < 3; ++i) User().PressKeys("Word_Search", "Backspace");
    pictures.push_back(PaintedPixels(f, f->Word_Search));
    texts.push_back(f->Word_Search->Text());
  };
  Then([&] { User().Type("Word_Search", longWord); });
  Then([&] { User().PressKeys("Word_Search", "Esc"); });
  f->Open(kNomesTeste, 1, 2, 3, pgWordSearch, "");
  Then([&] { typeThenErase(seen); });  // over the long word, selected at the showing
  Then([&] { User().PressKeys("Word_Search", "Esc"); });
  f->Open(kNomesTeste, 1, 2, 3, pgWordSearch, "");
  Then([&] {
    f->Word_Search->Clear();
    typeThenErase(expected);
  });
  Then([&] { User().PressKeys("Word_Search", "Esc"); });
  f->Open(kNomesTeste, 1, 2, 3, pgWordSearch, "");
  EXPECT_EQ(texts, (std::vector<std::string>{"maria", "ma", "maria", "ma"}));
  ASSERT_EQ(seen.size(), 2u);
  ASSERT_EQ(expected.size(), 2u);
  // The pictures have ink (the letters and the caret) to compare.
  const auto dark = [](std::uint32_t p) {
    return ((p >> 16) & 0xFF) < 0x60 && ((p >> 8) & 0xFF) < 0x60 && (p & 0xFF) < 0x60;
  };
  EXPECT_GT(std::count_if(expected[0].begin(), expected[0].end(), dark), 20);
  EXPECT_TRUE(seen[0] == expected[0]) << "\"maria\" over the long word is not drawn from its start";
  EXPECT_TRUE(seen[1] == expected[1]) << "\"ma\" after Backspace is not drawn from its start";
}

TEST_F(PesquisaGlobal5, EmptyWordDisablesLocalizarButF3StillSearches) {
  bool enabled = true;
  std::vector<std::string> listed;
  Then([&] {
    dynamic_cast<TEdit*>(User().Find("Word_Search"))->Clear();
    enabled = f->B_Localiza->Enabled();
    User().PressKeys("Word_Search", "F3");
    listed = Shown(0);
  });
  Then([&] { User().PressKeys("DBGrid1", "Esc"); });
  f->Open(kNomesTeste, 1, 2, 3, pgWordSearch, "");
  EXPECT_FALSE(enabled);
  EXPECT_EQ(listed.size(), 6u);
}

TEST_F(PesquisaGlobal5, FailuresOfTheStatementAndOfASearch) {
  // Before the dialog shows: the failure leaves Open to its caller.
  EXPECT_THROW(f->Open("SELECT nada FROM tabela_inexistente", 1, 1, 1, pgWordSearch, ""), EDatabaseError);
  EXPECT_FALSE(f->Visible());

  // During a search: shown by the application, the dialog stays and can search again.
  std::string shown;
  bool activeAfterFailure = true;
  Then([&] {
    f->ComboBox1->SetItemIndex(-1);  // no column: the filter names an empty column
    User().PressKeys("Word_Search", "F3");
    activeAfterFailure = f->Query->Active();
    User().Pick("ComboBox1", "Nome");
    User().Type("Word_Search", "ÚNICO");
    User().PressKeys("Word_Search", "Enter");
  });
  Variant v = f->Open(kNomesTeste, 1, 2, 3, pgWordSearch, "");
  EXPECT_FALSE(activeAfterFailure);
  ASSERT_EQ(ShownMessages().size(), 1u);
  EXPECT_EQ(v.ToInt(), 900006);
  EXPECT_EQ(Screen().Cursor(), crDefault);
}

// A search run while the caller shows the hourglass (a window busy opening
// the dialog) gives the cursor back as it found it, not as the arrow.
TEST_F(PesquisaGlobal5, ASearchGivesBackTheCursorItFound) {
  Screen().SetCursor(crHourGlass);
  TCursor afterSearch = crDefault, afterOrdering = crDefault;
  Then([&] { User().Type("Word_Search", "abc"); });
  Then([&] {
    User().PressKeys("Word_Search", "Enter");  // several rows: the dialog stays
    afterSearch = Screen().Cursor();
  });
  Then([&] {
    User().Title("DBGrid1", "Nome");
    afterOrdering = Screen().Cursor();
  });
  Then([&] { User().PressKeys("DBGrid1", "Esc"); });
  f->Open(kNomesTeste, 1, 2, 3, pgWordSearch, "");
  Screen().SetCursor(crDefault);
  EXPECT_EQ(afterSearch, crHourGlass);
  EXPECT_EQ(afterOrdering, crHourGlass);
}

TEST_F(PesquisaGlobal5, ResultFieldOutsideTheColumnsFailsAfterTheDialogClosed) {
  Then([&] { User().PressKeys("DBGrid1", "Enter"); });
  EXPECT_THROW(f->Open(kNomesTeste, 9, 2, 3, pgSingle, ""), EListError);
}

TEST(Predicado, ComparisonForEachMode) {
  const struct { const char* mode; const char* word; const char* expected; } cases[] = {
      {"Contendo", " a'b ", "LIKE '%a''b%' "},
      {"Iniciado", "ab", "LIKE 'ab%' "},
      {"Finalizado", "\tab\n", "LIKE '%ab' "},
      {"=", "x", "= 'x' "},
      {"<>", "", "<> '' "},
      {">=", "10", ">= '10' "},
  };
  for (const auto& c : cases) EXPECT_EQ(pesquisa::Predicado(c.mode, c.word), c.expected) << c.mode;
}

}  // namespace
