// Number and date format models as Oracle applies them (TO_CHAR, TO_DATE,
// implicit number text), and LIKE's escape rules.
#include <gtest/gtest.h>

#include "oracle/OraDate.h"
#include "oracle/OraNumber.h"
#include "oracle_harness.h"
#include "rtl/DateTime.h"

using namespace korva;
using namespace korva::dbe::oracle;

// NumberText rounds to 15 significant digits, drops the zero before a decimal point and writes
// these sizes without an exponent: 123456789012345678 becomes 123456789012346000 and 1e-5 becomes
// .00001.
TEST(OracleNumbers, ShownAsOracleShowsThem) {
  const std::pair<double, const char*> cases[] = {
      {120.0, "120"},       {0.5, ".5"},           {-0.25, "-.25"},      {7.5, "7.5"},
      {1e20, "100000000000000000000"},             {1.0 / 3, ".333333333333333"},
      {1e-5, ".00001"},     {123456789012345678.0, "123456789012346000"}, {-3, "-3"},
  };
  for (const auto& [v, text] : cases) EXPECT_EQ(NumberText(v), text) << v;
  EXPECT_EQ(NumberText(2.5, ','), "2,5");
}

// Without fm the output keeps a place for the sign, so 5 under 09 gives a blank and 05. A number
// with too many integer digits for the model comes out as # signs instead of being cut: 123 under
// fm09 gives ###.
TEST(OracleNumbers, FormatModels) {
  struct Case {
    double v;
    const char* fmt;
    const char* out;
  };
  // The double nearest to 2.675 lies slightly below it, so 2.68 comes out only if rounding works
  // on the decimal digits and not on the binary value. Halves move away from zero, as -2.5 to -3
  // shows.
  const Case cases[] = {
      {5, "fm09", "05"},           {123, "fm09", "###"},          {5, "09", " 05"},
      {1234.5, "9,999.99", " 1,234.50"},                           {1234.5, "fm999G990D00", "1,234.50"},
      {0, "999", "   0"},         {0.5, "999.99", "    .50"},      {0.5, "990.99", "   0.50"},
      {-1234.5, "9999.9", "-1234.5"},                              {1, "fm9.99", "1."},
      {1.5, "fm9.99", "1.5"},     {-5, "S999", "  -5"},          {5, "S999", "  +5"},
      {5, "999MI", "  5 "},       {-5, "999MI", "  5-"},         {-5, "999PR", "  <5>"},
      {2.675, "9.99", " 2.68"},   {-2.5, "99", " -3"},           {12345, "9.9EEEE", " 1.2E+04"},
      {1000, "$9,999", " $1,000"}, {0, "B999", "    "},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatNumber(c.v, c.fmt), c.out) << c.v << " " << c.fmt;
  // The two characters are the decimal mark first and the group mark second, so D prints a comma
  // and G a point.
  EXPECT_EQ(FormatNumber(1234.5, "9G999D99", ",."), " 1.234,50");
  EXPECT_THROW(FormatNumber(1, "99Q"), EDatabaseError);
}

TEST(OracleNumbers, ReadFromText) {
  double v = 0;
  EXPECT_TRUE(ParseNumber(" 12.5 ", v));
  EXPECT_EQ(v, 12.5);
  EXPECT_TRUE(ParseNumber("-.5", v));
  EXPECT_EQ(v, -0.5);
  EXPECT_TRUE(ParseNumber("1e3", v));
  EXPECT_EQ(v, 1000);
  EXPECT_TRUE(ParseNumber("2,5", v, ','));
  EXPECT_EQ(v, 2.5);
  // A sign, a point or an e needs digits to go with it, and text left over after the number makes
  // the whole parse fail.
  for (const char* bad : {"", " ", "1.2.3", "12a", "--1", "1e", "."}) EXPECT_FALSE(ParseNumber(bad, v)) << bad;
  EXPECT_TRUE(ParseNumberWithFormat("1,234.50", "9,999.99", v));
  EXPECT_EQ(v, 1234.5);
  EXPECT_TRUE(ParseNumberWithFormat("<5>", "999PR", v));
  EXPECT_EQ(v, -5);
}

// 5 March 2026 is a Thursday and day 31 + 28 + 5 = 64 of the year. WW counts weeks from 1 January,
// (64 - 1) / 7 + 1 = 10, W counts them from the first of the month, and D is 5 with Sunday as 1.
// Day and RM are padded with blanks to nine and four characters.
TEST(OracleDates, FormatModels) {
  const TDateTime d = EncodeDate(2026, 3, 5) + EncodeTime(14, 30, 15, 0);
  const std::pair<const char*, const char*> cases[] = {
      {"DD-MON-RR", "05-MAR-26"},
      {"DD/MM/YYYY HH24:MI:SS", "05/03/2026 14:30:15"},
      {"fmDay, DD Month YYYY", "Thursday, 5 March 2026"},
      {"Day", "Thursday "},
      {"HH12:MI AM", "02:30 PM"},
      {"hh:mi a.m.", "02:30 p.m."},
      {"DDD Q WW W D", "064 1 10 1 5"},
      {"J", "2461105"},
      {"\"dia\" DD", "dia 05"},
      {"Y,YYY", "2,026"},
      {"RM", "III "},
  };
  for (const auto& [fmt, out] : cases) EXPECT_EQ(FormatDate(d, fmt), out) << fmt;
  // fm acts from where it stands: DD before it keeps its zero, while Month after it loses its
  // padding.
  EXPECT_EQ(FormatDate(d, "DD \"de\" fmMonth \"de\" YYYY", DateLanguage::Portuguese), "05 de Março de 2026");
  EXPECT_EQ(FormatDate(d, "DY", DateLanguage::Portuguese), "QUI");
  EXPECT_THROW(FormatDate(d, "DD/ZZ"), EDatabaseError);
}

// now supplies the year and month that a model leaves out, and a missing day becomes 1. A time
// alone therefore lands on 1 July 2026, not on 20 July.
TEST(OracleDates, ReadWithFormatModels) {
  const TDateTime now = EncodeDate(2026, 7, 20);
  struct Case {
    const char* text;
    const char* fmt;
    TDateTime value;
  };
  const Case cases[] = {
      {"5/3/26", "DD/MM/RR", EncodeDate(2026, 3, 5)},
      {"01/01/49", "DD/MM/RR", EncodeDate(2049, 1, 1)},
      {"01/01/50", "DD/MM/RR", EncodeDate(1950, 1, 1)},
      {"05-mar-1999", "DD-MON-YYYY", EncodeDate(1999, 3, 5)},
      {"05 March 1999", "DD MON YYYY", EncodeDate(1999, 3, 5)},
      {"2026-03-05 14:30:15", "YYYY-MM-DD HH24:MI:SS", EncodeDate(2026, 3, 5) + EncodeTime(14, 30, 15, 0)},
      {"02:30 PM", "HH:MI AM", EncodeDate(2026, 7, 1) + EncodeTime(14, 30, 0, 0)},
      {"20260305", "YYYYMMDD", EncodeDate(2026, 3, 5)},
      {"2026", "YYYY", EncodeDate(2026, 7, 1)},
      {"05/março/2026", "DD/MON/YYYY", 0},  // Portuguese below
  };
  for (const Case& c : cases) {
    // Zero marks the row that needs Portuguese month names; the separate call after the loop reads
    // it.
    if (c.value == 0) continue;
    EXPECT_DOUBLE_EQ(ParseDate(c.text, c.fmt, now), c.value) << c.text << " " << c.fmt;
  }
  EXPECT_DOUBLE_EQ(ParseDate("05/março/2026", "DD/MON/YYYY", now, DateLanguage::Portuguese), EncodeDate(2026, 3, 5));
  // A trailing x is ORA-01830 when the model is used up, but ORA-01858 when HH24 still expects
  // digits there. Day 31 in April is ORA-01839, while day 0 fits no month and is ORA-01847.
  const std::tuple<const char*, const char*, const char*> errors[] = {
      {"31/04/2026", "DD/MM/YYYY", "ORA-01839"},       {"13/13/2026", "DD/MM/YYYY", "ORA-01843"},
      {"05/03/2026 x", "DD/MM/YYYY", "ORA-01830"},     {"xx/03/2026", "DD/MM/YYYY", "ORA-01858"},
      {"00/03/2026", "DD/MM/YYYY", "ORA-01847"},       {"05/03/2026 25:00", "DD/MM/YYYY HH24:MI", "ORA-01850"},
      {"05/03/2026 x", "DD/MM/YYYY HH24:MI", "ORA-01858"}, {"05/abc/2026", "DD/MON/YYYY", "ORA-01843"},
  };
  for (const auto& [text, fmt, code] : errors) {
    try {
      ParseDate(text, fmt, now);
      ADD_FAILURE() << text;
    } catch (const EDatabaseError& e) {
      EXPECT_EQ(e.Message.substr(0, 9), code) << text << ": " << e.Message;
    }
  }
}

// Rounding goes up from noon, from the 16th of the month and from 1 July, and this date lies past
// all three.
TEST(OracleDates, TruncAndRound) {
  const TDateTime d = EncodeDate(2026, 8, 20) + EncodeTime(13, 45, 0, 0);
  EXPECT_DOUBLE_EQ(TruncDate(d, "DD"), EncodeDate(2026, 8, 20));
  EXPECT_DOUBLE_EQ(TruncDate(d, "MM"), EncodeDate(2026, 8, 1));
  EXPECT_DOUBLE_EQ(TruncDate(d, "YYYY"), EncodeDate(2026, 1, 1));
  EXPECT_DOUBLE_EQ(TruncDate(d, "Q"), EncodeDate(2026, 7, 1));
  EXPECT_DOUBLE_EQ(TruncDate(d, "HH24"), EncodeDate(2026, 8, 20) + EncodeTime(13, 0, 0, 0));
  EXPECT_DOUBLE_EQ(RoundDate(d, "DD"), EncodeDate(2026, 8, 21));
  EXPECT_DOUBLE_EQ(RoundDate(d, "MM"), EncodeDate(2026, 9, 1));
  EXPECT_DOUBLE_EQ(RoundDate(d, "YYYY"), EncodeDate(2027, 1, 1));
}

// The count is 1 only when all conditions hold; one wrong match turns it into 0. In _ç_o each
// underscore must stand for one character and not one byte, because ã takes two bytes in UTF-8.
TEST(OracleLike, EscapesAndCharacters) {
  korva::dbe::oracle::testing::Bench b;
  EXPECT_EQ(b.Run("select count(*) from dual where '50%' like '50\\%' escape '\\' and 'a_b' like 'a\\_b' escape '\\' "
                  "and not 'axb' like 'a\\_b' escape '\\' and 'ação' like '_ç_o' and 'aXbXc' like 'a%b%c'"),
            (korva::dbe::oracle::testing::Rows{{"1"}}));
  EXPECT_EQ(b.ErrorOf("select 1 from dual where 'a' like 'a' escape 'xy'").substr(0, 9), "ORA-01425");
  EXPECT_EQ(b.ErrorOf("select 1 from dual where 'a' like 'a\\' escape '\\'").substr(0, 9), "ORA-01424");
}
