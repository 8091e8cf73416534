// Numbers as the program's own text: '.' for the decimal point, no grouping,
// the same under every C locale. GTK sets the process locale from the desktop
// (pt_BR.UTF-8 writes and reads a decimal comma), and printf's %e/%f/%g,
// strtod, atof, std::stod and std::to_string(double) all follow it; these do
// not. What a person reads goes through FloatToStr/FormatFloat and the
// session's TFormatSettings instead.
#pragma once
#include <locale.h>

#include <string>
#include <string_view>

namespace korva {

// The shortest text that reads back as the same value: "5317.23", "1e+300".
std::string FloatText(double value);
// Fixed notation with `decimals` places (0 to 100): FixedText(0.5, 3) is "0.500".
std::string FixedText(double value, int decimals);
// Scientific notation with `decimals` places after the first digit:
// ScientificText(5317.23, 3) is "5.317e+03".
std::string ScientificText(double value, int decimals);
std::string ScientificText(long double value, int decimals);

// Reads a whole text of C syntax: an optional sign, digits with an optional
// '.', an optional exponent; "inf" and "nan" as well. False for anything
// else and for a value too large for a double; one too small to hold reads
// as zero.
bool ReadFloat(std::string_view text, double& out);

// For its lifetime this thread's C library writes and reads numbers with a
// '.' (LC_NUMERIC "C"; the other categories as they were), for libraries
// that read the program's number text with it: cairo 1.16 refuses a PDF
// page whose named destinations have a fractional coordinate under a
// decimal-comma locale ("invalid tag name, attributes, or nesting").
class TCNumericScope {
public:
  TCNumericScope();
  ~TCNumericScope();
  TCNumericScope(const TCNumericScope&) = delete;
  TCNumericScope& operator=(const TCNumericScope&) = delete;

private:
  locale_t own_ = nullptr;
  locale_t previous_ = nullptr;
};

}  // namespace korva
