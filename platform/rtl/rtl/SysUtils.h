// Number and text conversions of the run-time library.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include "rtl/FormatSettings.h"

namespace korva {

// General format, 15 significant digits, trailing zeros removed; scientific
// notation when the exponent is below -5 or above 14.
std::string FloatToStr(double value, const TFormatSettings& fs = FormatSettings());
// Format patterns: sections "positive;negative;zero", digit placeholders 0 and
// #, "." decimal point, "," anywhere in the integer part = thousands grouping,
// quoted literals, E+/E- exponents. Rounds half away from zero after taking
// the value to 15 significant digits, so 2.675 formats as 2,68.
std::string FormatFloat(const std::string& format, double value,
                        const TFormatSettings& fs = FormatSettings());
bool TryStrToFloat(const std::string& text, double& out, const TFormatSettings& fs = FormatSettings());
double StrToFloat(const std::string& text, const TFormatSettings& fs = FormatSettings());
bool TryStrToInt(const std::string& text, int& out);
int StrToInt(const std::string& text);
int StrToIntDef(const std::string& text, int def);
bool TryStrToInt64(const std::string& text, std::int64_t& out);
std::string IntToStr(std::int64_t value);

// Text helpers. UpperCase/LowerCase change ASCII letters only;
// AnsiUpperCase/AnsiLowerCase change every letter (accented ones too).
std::string Trim(std::string_view s);
std::string TrimLeft(std::string_view s);
std::string TrimRight(std::string_view s);
std::string UpperCase(std::string_view s);
std::string LowerCase(std::string_view s);
std::string AnsiUpperCase(std::string_view s);
std::string AnsiLowerCase(std::string_view s);
bool SameText(std::string_view a, std::string_view b);        // ASCII case-insensitive
int CompareText(std::string_view a, std::string_view b);
bool AnsiSameText(std::string_view a, std::string_view b);    // Unicode case-insensitive
// All occurrences of `from` replaced by `to` (case-sensitive unless told).
std::string StringReplaceAll(std::string_view s, std::string_view from, std::string_view to,
                             bool ignoreCase = false);
// Position (1-based) of `sub` in `s`, 0 when absent.
std::size_t Pos(std::string_view sub, std::string_view s);
std::string QuotedStr(std::string_view s);
std::string IncludeTrailingPathDelimiter(std::string_view path);
std::string ExtractFilePath(std::string_view path);
std::string ExtractFileName(std::string_view path);
std::string ExtractFileExt(std::string_view path);
bool FileExists(const std::string& path);

// UTF-8 helpers.
std::u32string Utf8ToUtf32(std::string_view s);
std::string Utf32ToUtf8(std::u32string_view s);
std::size_t Utf8Length(std::string_view s);                      // code points
// Text the screen, the printed page and the clipboard can take: bytes that
// are not UTF-8 and NUL bytes (which would end the text early wherever it
// is handed on as a C string) become U+FFFD, one for each byte; valid text
// is returned unchanged.
std::string DisplayableText(std::string_view bytes);
char32_t UnicodeUpper(char32_t c);
char32_t UnicodeLower(char32_t c);

}  // namespace korva
