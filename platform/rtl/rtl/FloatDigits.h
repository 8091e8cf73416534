// Decimal digits of a double, taken to a number of significant digits, and
// rounding of such a digit string at a decimal position (half away from zero).
// The formatting routines share it so that every printed amount rounds alike.
#pragma once
#include <string>

namespace korva {

struct FloatDigits {
  bool negative = false;
  std::string digits;  // significant digits, no leading zeros ("0" for zero)
  int exponent = 0;    // scientific exponent of the first digit

  static FloatDigits Of(double value, int significant);
  static FloatDigits Of(long double value, int significant);

  // The value rounded to `decimals` places, split into integer digits
  // (no leading zeros; empty when the integer part is zero) and exactly
  // `decimals` fraction digits.
  void RoundToDecimals(int decimals, std::string& intPart, std::string& fracPart) const;
};

}  // namespace korva
