// Variant conversions and string-list text and values.
#include <gtest/gtest.h>

#include "rtl/Exceptions.h"
#include "rtl/StringList.h"
#include "rtl/Variant.h"

using namespace korva;

TEST(Variant, ConvertsAsThePlatform) {
  EXPECT_EQ(Variant::Null().ToString(), "");
  EXPECT_EQ(Variant(12.0).ToString(), "12");
  EXPECT_EQ(Variant(12.5).ToString(), "12,5");
  EXPECT_EQ(Variant(7).ToString(), "7");
  EXPECT_EQ(Variant(true).ToString(), "True");
  EXPECT_EQ(Variant::FromDateTime(EncodeDate(2026, 1, 2)).ToString(), "02/01/2026");
  EXPECT_DOUBLE_EQ(Variant("3,25").ToFloat(), 3.25);
  EXPECT_EQ(Variant(2.5).ToInt(), 2);  // banker's rounding
  EXPECT_EQ(Variant(3.5).ToInt(), 4);
  EXPECT_THROW(Variant::Null().ToFloat(), EVariantError);
  EXPECT_THROW(Variant("abc").ToInt(), EVariantError);
  EXPECT_TRUE(Variant(3) == Variant(3.0));
  EXPECT_FALSE(Variant("3") == Variant(3));
}

TEST(StringList, TextAndValues) {
  TStringList l;
  l.Add("LANGUAGE=2");
  l.Add("DEFAULT COMPANY=5");
  l.Add("SQL=a=b");
  EXPECT_EQ(l.Text(), "LANGUAGE=2\r\nDEFAULT COMPANY=5\r\nSQL=a=b\r\n");
  EXPECT_EQ(l.Values("language"), "2");
  EXPECT_EQ(l.Values("sql"), "a=b");
  EXPECT_EQ(l.Values("missing"), "");
  l.SetValue("Language", "3");
  EXPECT_EQ(l[0], "Language=3");

  TStringList t("a\r\nb\nc\r\n");
  EXPECT_EQ(t.Count(), 3);
  EXPECT_EQ(TStringList("").Count(), 0);
  EXPECT_EQ(TStringList("x\r\n\r\n").Count(), 2);  // keeps the empty line
  EXPECT_THROW(t[3], EListError);
  EXPECT_THROW(t.Delete(-1), EListError);

  TStringList c;
  c.SetCommaText("a,\"b c\",\"d\"\"e\"");
  ASSERT_EQ(c.Count(), 3);
  EXPECT_EQ(c[1], "b c");
  EXPECT_EQ(c[2], "d\"e");
  EXPECT_EQ(c.CommaText(), "a,\"b c\",\"d\"\"e\"");
}
