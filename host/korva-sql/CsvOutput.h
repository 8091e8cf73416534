// How korva-sql prints values and rows: RFC 4180 quoting, NULL as an empty
// field, numbers plain (".", no grouping, at most 15 significant digits,
// whole numbers without decimals), dates as YYYY-MM-DD HH:MM:SS.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "dbe/Types.h"
#include "rtl/Variant.h"

namespace korva::sqltool {

std::string CsvField(std::string_view text);          // quoted when it must be
std::string PlainNumber(double value);
std::string IsoDateTime(double oleDays);
std::string ValueText(const Variant& value, dbe::FieldType type);
std::string CsvLine(const std::vector<std::string>& fields);  // ends with "\n"

// Parses the values of --num and --date; false when malformed.
bool ParseNumber(std::string_view text, double& out);
bool ParseIsoDateTime(std::string_view text, double& out);

}  // namespace korva::sqltool
