// Numbers as Oracle shows and reads them: the implicit NUMBER -> text form
// (120, 3.5, .5, -.25: no trailing zeros, no leading zero), number format
// models of TO_CHAR ("fm09", "999G990D00", ...), and text -> number
// conversion (TO_NUMBER and implicit) with ORA-01722 on bad text.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace korva::dbe::oracle {

// `decimal` is the decimal character (first of NLS_NUMERIC_CHARACTERS).
std::string NumberText(double v, char decimal = '.');
std::string NumberText(std::int64_t v);

// TO_CHAR(number, format). `nls` = NLS_NUMERIC_CHARACTERS (decimal, group).
// Throws EDatabaseError ORA-01481 for a format it does not know.
std::string FormatNumber(double v, std::string_view format, std::string_view nls = ".,");

// Text to number: blanks around are allowed, then an optional sign, digits
// with at most one decimal character, an optional exponent. False on
// anything else.
bool ParseNumber(std::string_view text, double& out, char decimal = '.');
// TO_NUMBER(text, format): group separators, currency and sign positions of
// the format are accepted in the text.
bool ParseNumberWithFormat(std::string_view text, std::string_view format, double& out,
                           std::string_view nls = ".,");

}  // namespace korva::dbe::oracle
