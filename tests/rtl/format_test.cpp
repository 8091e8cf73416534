// Number formatting and parsing under the format settings, the same under
// every C library locale; the program's own number text; case mapping.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "../LocaleSupport.h"
#include "rtl/Exceptions.h"
#include "rtl/FloatDigits.h"
#include "rtl/FloatText.h"
#include "rtl/SysUtils.h"
#include "rtl/Variant.h"

using namespace korva;

// What a person reads follows the session's settings (decimal comma), and
// the program's own number text a '.', whatever the process locale says.
class Numbers : public korva::testing::UnderLocale {};
KORVA_UNDER_EVERY_LOCALE(Numbers);

struct FloatCase { const char* format; double value; const char* expected; };

TEST_P(Numbers, FormatFloatLayoutPatterns) {
  const FloatCase cases[] = {
      {"#,0.00;-#,0.00", 1234567.891, "1.234.567,89"},
      {"#,0.00;-#,0.00", 5317.23, "5.317,23"},
      {"#,0.00;-#,0.00", 148.25, "148,25"},
      {"#,0.000;-#,0.000", 487.61, "487,610"},
      {"#,0.00;-#,0.00", -130086, "-130.086,00"},
      {"#,0.00;-#,0.00", 1248246.45, "1.248.246,45"},
      {"#,0.00;-#,0.00", 3, "3,00"},
      {"#,0.00;-#,0.00", 0.5, "0,50"},
      {"#,0.00;-#,0.00", -1234.5, "-1.234,50"},
      {"#,0.00;-#,0.00", 0, "0,00"},
      {"#,0.00;-#,0.00", -0.001, "0,00"},  // rounds to zero: no minus sign
      {"#,0.00;-#,0.00", 2.675, "2,68"},   // half away from zero after 15 digits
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

TEST_P(Numbers, FloatToStrGeneralFifteenDigits) {
  const std::pair<double, const char*> cases[] = {
      {120.0, "120"},       {3, "3"},           {51, "51"},         {5317.23, "5317,23"},
      {0.1 + 0.2, "0,3"},   {-3.5, "-3,5"},     {1e15, "1E15"},     {123456789012345.0, "123456789012345"},
      {0.00001, "0,00001"}, {0.000001, "1E-6"}, {1.5e-7, "1,5E-7"}, {0, "0"},
      {100.25, "100,25"}};
  for (const auto& [v, s] : cases) EXPECT_EQ(FloatToStr(v), s) << v;
}

TEST_P(Numbers, StrToFloatReadsUnderSettingsAndRejectsGarbage) {
  EXPECT_DOUBLE_EQ(StrToFloat("1,5"), 1.5);
  const std::pair<const char*, double> amounts[] = {
      {"5317,23", 5317.23}, {"-1248246,45", -1248246.45}, {"-130086,00", -130086}, {"3", 3}, {"0,5", 0.5}};
  for (const auto& [text, value] : amounts) EXPECT_DOUBLE_EQ(StrToFloat(text), value) << text;
  EXPECT_DOUBLE_EQ(StrToFloat(" -2,25e2 "), -225);
  EXPECT_THROW(StrToFloat("1.000,5"), EConvertError);  // no grouping accepted
  EXPECT_THROW(StrToFloat("1.5"), EConvertError);
  EXPECT_THROW(StrToFloat(""), EConvertError);
  EXPECT_THROW(StrToFloat("inf"), EConvertError);
  TFormatSettings us;
  us.DecimalSeparator = '.';
  EXPECT_DOUBLE_EQ(StrToFloat("1.5", us), 1.5);
  EXPECT_THROW(StrToFloat("1,5", us), EConvertError);
  EXPECT_DOUBLE_EQ(Variant("5317,23").ToFloat(), 5317.23);
  EXPECT_EQ(Variant(5317.23).ToString(), "5317,23");
}

// The digits behind every formatted amount, an extended value's too.
TEST_P(Numbers, FloatDigitsAreDigitsOnly) {
  const FloatDigits d = FloatDigits::Of(-5317.23, 15);
  EXPECT_TRUE(d.negative);
  EXPECT_EQ(d.digits, "531723000000000");
  EXPECT_EQ(d.exponent, 3);
  const FloatDigits x = FloatDigits::Of(1234567.891L, 18);
  EXPECT_EQ(x.digits, "123456789100000000");
  EXPECT_EQ(x.exponent, 6);
}

// The program's own text of numbers: SQL, window definitions, server values.
TEST_P(Numbers, FloatTextWritesAndReadsAPoint) {
  EXPECT_EQ(FloatText(5317.23), "5317.23");
  EXPECT_EQ(FloatText(-0.1), "-0.1");
  EXPECT_EQ(FloatText(1e300), "1e+300");
  EXPECT_EQ(FixedText(1248246.456, 2), "1248246.46");
  EXPECT_EQ(FixedText(1e6, 0), "1000000");
  EXPECT_EQ(ScientificText(5317.23, 3), "5.317e+03");

  struct ReadCase {
    const char* text;
    bool ok;
    double value;
  };
  const ReadCase cases[] = {
      {"1.5", true, 1.5},    {"-1248246.45", true, -1248246.45},
      {"+2.5e2", true, 250}, {".5", true, 0.5},
      {"5.", true, 5},       {"1e-400", true, 0},
      {"1,5", false, 0},     {"1.000,5", false, 0},
      {"", false, 0},        {"+", false, 0},
      {"+-1", false, 0},     {" 1", false, 0},
      {"1 ", false, 0},      {"0x10", false, 0},
      {"1e400", false, 0},   {"1.5x", false, 0},
  };
  for (const ReadCase& c : cases) {
    double v = -7;
    EXPECT_EQ(ReadFloat(c.text, v), c.ok) << c.text;
    EXPECT_DOUBLE_EQ(v, c.ok ? c.value : -7) << c.text;
  }
  double v = 0;
  EXPECT_TRUE(ReadFloat("-Infinity", v));
  EXPECT_TRUE(std::isinf(v) && v < 0);
  EXPECT_TRUE(ReadFloat("NaN", v));
  EXPECT_TRUE(std::isnan(v));
}

TEST(StrToInt, ReadsDecimalAndHexAndRejectsGarbage) {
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
