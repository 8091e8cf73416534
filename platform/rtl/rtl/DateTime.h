// TDateTime: the OLE Automation day count. Whole part = days since
// 30/12/1899, fraction = time of day. Conversions to and from text follow
// the format settings.
#pragma once
#include <cstdint>
#include <string>
#include "rtl/FormatSettings.h"

namespace korva {

using TDateTime = double;

struct DateParts {
  int Year = 1899, Month = 12, Day = 30;
  int Hour = 0, Minute = 0, Second = 0, MilliSecond = 0;
};

bool IsValidDate(int year, int month, int day);
bool TryEncodeDate(int year, int month, int day, TDateTime& out);
bool TryEncodeTime(int hour, int minute, int second, int msec, TDateTime& out);
TDateTime EncodeDate(int year, int month, int day);            // EConvertError when invalid
TDateTime EncodeTime(int hour, int minute, int second, int msec);
TDateTime EncodeDateTime(const DateParts& p);
DateParts DecodeDateTime(TDateTime value);                     // rounded to the millisecond
int DayOfWeek(TDateTime value);                                // 1 = Sunday .. 7 = Saturday

TDateTime Now();    // local wall-clock time
TDateTime Date();   // today at midnight
TDateTime Time();   // time of day only

// Delphi-style format strings: d dd ddd dddd m mm mmm mmmm yy yyyy h hh n nn
// s ss z zzz am/pm ampm, "/" and ":" as the separators of the settings,
// quoted literals, "c" (short date + long time when not midnight).
std::string FormatDateTime(const std::string& format, TDateTime value,
                           const TFormatSettings& fs = FormatSettings());
std::string DateToStr(TDateTime value, const TFormatSettings& fs = FormatSettings());
std::string TimeToStr(TDateTime value, const TFormatSettings& fs = FormatSettings());
// Short date, plus the long time when the time of day is not midnight.
std::string DateTimeToStr(TDateTime value, const TFormatSettings& fs = FormatSettings());

bool TryStrToDate(const std::string& text, TDateTime& out, const TFormatSettings& fs = FormatSettings());
bool TryStrToTime(const std::string& text, TDateTime& out, const TFormatSettings& fs = FormatSettings());
bool TryStrToDateTime(const std::string& text, TDateTime& out, const TFormatSettings& fs = FormatSettings());
TDateTime StrToDate(const std::string& text, const TFormatSettings& fs = FormatSettings());
TDateTime StrToTime(const std::string& text, const TFormatSettings& fs = FormatSettings());
TDateTime StrToDateTime(const std::string& text, const TFormatSettings& fs = FormatSettings());

}  // namespace korva
