// The language dispatcher, translation tables and the localizer file of
// the grid and editor controls.
#include <gtest/gtest.h>
#include <cstdio>
#include <fstream>
#include "i18n/Language.h"

using namespace korva::i18n;

TEST(Language, DispatcherClampsAndTellsListeners) {
  TLanguageDispatcher d;
  std::vector<int> heard;
  int h = d.Subscribe([&](int l) { heard.push_back(l); });
  d.SetActiveLanguage(3);
  d.SetActiveLanguage(3);   // no change, no news
  d.SetActiveLanguage(9);   // clamped to the last language
  d.SetActiveLanguage(0);
  d.Unsubscribe(h);
  d.SetActiveLanguage(2);
  // The 9 clamps to 3, already active, so nobody is told; the 0 clamps up to 1 and is heard. The 2
  // comes after Unsubscribe, so it changes the language without reaching the list.
  EXPECT_EQ(heard, (std::vector<int>{3, 1}));
  EXPECT_EQ(d.Language(), "Spanish");

  TTranslationTable t;
  t.Add("B_Sair.Caption", {"&Sair", "&Salir", "E&xit"});
  EXPECT_EQ(t.Get("B_Sair.Caption", 3), "E&xit");
  EXPECT_EQ(t.Get("B_Sair.Caption", 7), "&Sair");       // missing language: the first
  // A key with no entry comes back as its own text.
  EXPECT_EQ(t.Get("unknown", 2), "unknown");
}

TEST(Language, LocalizerFilePicksItsSecondLanguageAndCustomStrings) {
  std::string path = ::testing::TempDir() + "korva_localizer.ini";
  struct Case { const char* text; int index; const char* today; const char* total; };
  const Case cases[] = {
      {"[1033]\nDateToday=Today\n[1046]\nDateToday=Hoje mesmo\n[Custom Resource Strings]\nGridTotal=Soma:\n", 1, "Hoje mesmo", "Soma:"},
      {"[1046]\nDateToday=Dia de hoje\n", 1, "Dia de hoje", "Total:"},   // one language: that one
  };
  for (const Case& c : cases) {
    // The control texts outlive a load, so each case starts from known ones; otherwise the second
    // case, whose file has no GridTotal, would still find "Soma:" from the first.
    SetControlText("DateToday", "Hoje");
    SetControlText("GridTotal", "Total:");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // load reads it.
    std::ofstream(path) << c.text;
    ASSERT_TRUE(LoadLocalizerFile(path, c.index));
    EXPECT_EQ(ControlText("DateToday"), c.today);
    EXPECT_EQ(ControlText("GridTotal"), c.total);
  }
  std::remove(path.c_str());
  EXPECT_FALSE(LoadLocalizerFile(path, 1));
  // Puts back the texts the loads changed, since they are shared by the whole process.
  SetControlText("DateToday", "Hoje");
  SetControlText("GridTotal", "Total:");
}
