// Number formatting and parsing under the format settings; case mapping.
#include <gtest/gtest.h>

#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"

using namespace korva;

struct FloatCase { const char* format; double value; const char* expected; };

TEST(FormatFloat, LayoutPatterns) {
  const FloatCase cases[] = {
      {"#,0.00;-#,0.00", 1234567.891, "1.234.567,89"},
      {"#,0.00;-#,0.00", -1234.5, "-1.234,50"},
      {"#,0.00;-#,0.00", 0, "0,00"},
      {"#,0.00;-#,0.00", -0.001, "0,00"},        // rounds to zero: no minus sign
      {"#,0.00;-#,0.00", 2.675, "2,68"},         // half away from zero after 15 digits
      {"#,0.00;-#,0.00", 0.125, "0,13"},
      {"#,0.00;-#,0.00", 999.995, "1.000,00"},
      {"#,0.000;-#,0.000", 12345.6785, "12.345,679"},
      {"#,0.000;-#,0.000", -0.5, "-0,500"},
      {",0", 1234567, "1.234.567"},
      {",0", 999.5, "1.000"},
      {",0", 12, "12"},
      {"0.00", 3, "3,00"},
      {"#.##", 3, "3"},
      {"#.##", 0.5, ",5"},
      {"000", 7, "007"},
      {"00-00", 1234, "12-34"},
      {"'R$ '#,0.00", 10, "R$ 10,00"},
      {"0.00E+00", 12345, "1,23E+04"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatFloat(c.format, c.value), c.expected) << c.format << " " << c.value;
}

TEST(FloatToStr, GeneralFifteenDigits) {
  const std::pair<double, const char*> cases[] = {
      {120.0, "120"}, {0.1 + 0.2, "0,3"}, {-3.5, "-3,5"}, {1e15, "1E15"},
      {123456789012345.0, "123456789012345"}, {0.00001, "0,00001"}, {0.000001, "1E-6"},
      {1.5e-7, "1,5E-7"}, {0, "0"}, {100.25, "100,25"}};
  for (const auto& [v, s] : cases) EXPECT_EQ(FloatToStr(v), s) << v;
}

TEST(StrToNumber, ParsesUnderSettingsAndRejectsGarbage) {
  EXPECT_DOUBLE_EQ(StrToFloat("1,5"), 1.5);
  EXPECT_DOUBLE_EQ(StrToFloat(" -2,25e2 "), -225);
  EXPECT_THROW(StrToFloat("1.000,5"), EConvertError);  // no grouping accepted
  EXPECT_THROW(StrToFloat("1.5"), EConvertError);
  EXPECT_THROW(StrToFloat(""), EConvertError);
  EXPECT_THROW(StrToFloat("inf"), EConvertError);
  TFormatSettings us;
  us.DecimalSeparator = '.';
  EXPECT_DOUBLE_EQ(StrToFloat("1.5", us), 1.5);

  EXPECT_EQ(StrToInt("42"), 42);
  EXPECT_EQ(StrToInt("-7"), -7);
  EXPECT_EQ(StrToInt("$1F"), 31);
  EXPECT_THROW(StrToInt("2147483648"), EConvertError);  // outside 32 bits
  EXPECT_THROW(StrToInt("12a"), EConvertError);
  EXPECT_THROW(StrToInt("1,0"), EConvertError);
  try {
    StrToInt("x");
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "'x' is not a valid integer value");
  }
}

TEST(TextHelpers, CaseMappingCoversAccentedLetters) {
  EXPECT_EQ(AnsiUpperCase("ação são paulo ñ"), "AÇÃO SÃO PAULO Ñ");
  EXPECT_EQ(AnsiLowerCase("ÉDEN ÇÃ"), "éden çã");
  EXPECT_EQ(UpperCase("ação"), "AçãO");
  EXPECT_TRUE(SameText("Data_Base", "data_base"));
  EXPECT_EQ(StringReplaceAll("*BDE*A*BDE*B", "*BDE*", ""), "AB");
  EXPECT_EQ(QuotedStr("d'agua"), "'d''agua'");
  EXPECT_EQ(Trim("  x \t"), "x");
}
