// Day counts, date formatting and short-date parsing.
#include <gtest/gtest.h>

#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"

using namespace korva;

// The whole part counts days from 30/12/1899 as 0, so 31/12/1899 is 1 and 01/01/1900 is 2; the
// fraction is the time of day, 18:00 being 0.75.
TEST(DateTime, OleDayCount) {
  EXPECT_DOUBLE_EQ(EncodeDate(1899, 12, 30), 0);
  EXPECT_DOUBLE_EQ(EncodeDate(1900, 1, 1), 2);
  EXPECT_DOUBLE_EQ(EncodeDate(2026, 12, 15), 46371);
  EXPECT_DOUBLE_EQ(EncodeDate(2000, 2, 29) + EncodeTime(18, 0, 0, 0), 36585.75);
  // One second is 1/86400 of a day, which a double cannot hold exactly, so decoding must absorb
  // the rounding error to give second 1.
  const DateParts p = DecodeDateTime(46371.5 + 1.0 / 86400);
  EXPECT_EQ(p.Year, 2026);
  EXPECT_EQ(p.Month, 12);
  EXPECT_EQ(p.Day, 15);
  EXPECT_EQ(p.Hour, 12);
  EXPECT_EQ(p.Second, 1);
  // Days of the week count from Sunday as 1.
  EXPECT_EQ(DayOfWeek(EncodeDate(2026, 12, 15)), 3);  // a Tuesday
  EXPECT_THROW(EncodeDate(2025, 2, 29), EConvertError);
}

TEST(DateTime, FormatsAsTheSettingsSay) {
  const TDateTime d = EncodeDate(2026, 3, 5);
  const TDateTime dt = d + EncodeTime(14, 7, 9, 0);
  EXPECT_EQ(DateToStr(d), "05/03/2026");
  EXPECT_EQ(DateTimeToStr(d), "05/03/2026");              // midnight: date only
  EXPECT_EQ(DateTimeToStr(dt), "05/03/2026 14:07:09");
  EXPECT_EQ(FormatDateTime("dd/mm/yy hh:nn", dt), "05/03/26 14:07");
  EXPECT_EQ(FormatDateTime("d 'de' mmmm 'de' yyyy", d), "5 de março de 2026");
  // After an hour, mm means minutes (07), not the month (03) it gives in a date; am/pm turns hour
  // 14 into 2.
  EXPECT_EQ(FormatDateTime("h:mm am/pm", dt), "2:07 pm");
  EXPECT_EQ(FormatDateTime("DD/MM/YYYY", d), "05/03/2026");
}

TEST(DateTime, ParsesShortDates) {
  EXPECT_DOUBLE_EQ(StrToDate("05/03/2026"), EncodeDate(2026, 3, 5));
  EXPECT_DOUBLE_EQ(StrToDate(" 5/3/2026 "), EncodeDate(2026, 3, 5));
  // Two-digit years fall in either century: 26 gives 2026, 99 gives 1999.
  EXPECT_DOUBLE_EQ(StrToDate("05/03/26"), EncodeDate(2026, 3, 5));
  EXPECT_DOUBLE_EQ(StrToDate("05/03/99"), EncodeDate(1999, 3, 5));
  EXPECT_DOUBLE_EQ(StrToDateTime("05/03/2026 10:30:00"), EncodeDate(2026, 3, 5) + EncodeTime(10, 30, 0, 0));
  for (const char* bad : {"", "31/02/2026", "  /  /    ", "05-03-2026", "aa/bb/cccc", "1/2/3/4"})
    EXPECT_THROW(StrToDate(bad), EConvertError) << bad;
  // Part order and separator both come from the settings passed in; the default ones refuse
  // dashes, as above.
  TFormatSettings iso;
  iso.ShortDateFormat = "yyyy-mm-dd";
  iso.DateSeparator = '-';
  EXPECT_DOUBLE_EQ(StrToDate("2026-03-05", iso), EncodeDate(2026, 3, 5));
}
