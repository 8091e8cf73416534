// Dates as Oracle shows and reads them: datetime format models (DD, MM,
// YYYY, RR, MON, MONTH, DY, DAY, HH24, MI, SS, AM, FM, "text", ...) for
// TO_CHAR, TO_DATE and the session's NLS_DATE_FORMAT, and TRUNC/ROUND of a
// date to a unit. Dates are OLE day counts (TDateTime).
#pragma once
#include <string>
#include <string_view>

#include "rtl/DateTime.h"

namespace korva::dbe::oracle {

enum class DateLanguage { English, Portuguese };

// Language named by NLS_DATE_LANGUAGE / NLS_LANGUAGE ("AMERICAN",
// "ENGLISH", "BRAZILIAN PORTUGUESE", "PORTUGUESE"); false when unknown.
bool DateLanguageOf(std::string_view name, DateLanguage& out);

// Throws EDatabaseError (ORA-01821 for an element it does not know).
std::string FormatDate(TDateTime d, std::string_view format, DateLanguage lang = DateLanguage::English);

// Throws EDatabaseError with Oracle's codes (ORA-01861, ORA-01843,
// ORA-01847, ORA-01858, ORA-01830, ...). `now` supplies the year and month
// the format does not give.
TDateTime ParseDate(std::string_view text, std::string_view format, TDateTime now,
                    DateLanguage lang = DateLanguage::English);

// True when every element of the format is known; otherwise the error text
// ("ORA-01821: date format not recognized").
bool ValidDateFormat(std::string_view format, std::string* error);

// TRUNC(date, unit) and ROUND(date, unit): units "DD" (default), "MM"/"MON",
// "YYYY"/"YEAR", "Q", "HH"/"HH24", "MI", "D"/"DY"/"DAY" (week start).
TDateTime TruncDate(TDateTime d, std::string_view unit);
TDateTime RoundDate(TDateTime d, std::string_view unit);

}  // namespace korva::dbe::oracle
