// Variant: its kinds and the platform's conversions between them.
#include "rtl/Variant.h"

#include <cmath>

#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"

namespace korva {
namespace {

// Converts a tagged value to a requested C++ type and compares two such values; type_ tells which
// of i_, d_, s_ and b_ holds the content. Each conversion switches on that tag: Empty gives zero,
// false or empty text, while Null converts to text only. Pairs without a rule end in CastError,
// which throws EVariantError naming both types. ToInt narrows the result of ToInt64, and text is
// read by the parsers of the run-time library.
const char* TypeName(VarType t) {
  switch (t) {
    case VarType::Empty: return "Empty";
    case VarType::Null: return "Null";
    case VarType::Integer: return "Int64";
    case VarType::Float: return "Double";
    case VarType::Boolean: return "Boolean";
    case VarType::String: return "String";
    case VarType::DateTime: return "Date";
    case VarType::Bytes: return "Array Byte";
  }
  return "Unknown";
}

[[noreturn]] void CastError(VarType from, const char* to) {
  throw EVariantError(std::string("Could not convert variant of type (") + TypeName(from) +
                      ") into type (" + to + ")");
}

}  // namespace

std::string Variant::ToString(const TFormatSettings& fs) const {
  switch (type_) {
    case VarType::Empty:
    case VarType::Null: return {};
    case VarType::Integer: return std::to_string(i_);
    case VarType::Float: return FloatToStr(d_, fs);
    case VarType::Boolean: return i_ ? "True" : "False";
    case VarType::String: return s_;
    case VarType::DateTime: return DateTimeToStr(d_, fs);
    case VarType::Bytes: return std::string(b_.begin(), b_.end());
  }
  return {};
}

double Variant::ToFloat(const TFormatSettings& fs) const {
  switch (type_) {
    case VarType::Empty: return 0;
    case VarType::Integer: return static_cast<double>(i_);
    case VarType::Float:
    case VarType::DateTime: return d_;
    // True counts as -1 in numbers, here and in ToInt64, though ToString writes "True".
    case VarType::Boolean: return i_ ? -1 : 0;
    case VarType::String: {
      double v;
      if (TryStrToFloat(s_, v, fs)) return v;
      CastError(type_, "Double");
    }
    default: CastError(type_, "Double");
  }
}

std::int64_t Variant::ToInt64(const TFormatSettings& fs) const {
  switch (type_) {
    case VarType::Empty: return 0;
    case VarType::Integer: return i_;
    case VarType::Boolean: return i_ ? -1 : 0;
    case VarType::Float:
    case VarType::DateTime:
      // Casting a double outside the 64-bit range is undefined, so the limit lies just below 2^63,
      // about 9.22e18. NaN and infinities are refused too.
      if (!std::isfinite(d_) || std::fabs(d_) > 9.2e18) CastError(type_, "Int64");
      return static_cast<std::int64_t>(std::nearbyint(d_));  // banker's rounding, as Round
    case VarType::String: {
      std::int64_t v;
      // Tries whole numbers first, since a double cannot hold each integer above 2^53 exactly.
      // Text such as "2.5" then goes through the float parser and rounds to 2, as halves go to the
      // even neighbour in the default rounding mode.
      if (TryStrToInt64(s_, v)) return v;
      double d;
      if (TryStrToFloat(s_, d, fs) && std::fabs(d) < 9.2e18)
        return static_cast<std::int64_t>(std::nearbyint(d));
      CastError(type_, "Int64");
    }
    default: CastError(type_, "Int64");
  }
}

int Variant::ToInt(const TFormatSettings& fs) const {
  const std::int64_t v = ToInt64(fs);
  // Too large a value raises the cast error instead of losing its upper bits.
  if (v < INT32_MIN || v > INT32_MAX) CastError(type_, "Integer");
  return static_cast<int>(v);
}

bool Variant::ToBool() const {
  switch (type_) {
    case VarType::Empty: return false;
    case VarType::Integer:
    case VarType::Boolean: return i_ != 0;
    case VarType::Float:
    case VarType::DateTime: return d_ != 0;
    case VarType::String:
      if (SameText(s_, "True")) return true;
      if (SameText(s_, "False")) return false;
      {
        // Numeric text counts as well, read with the default format settings: "0" is false and "2"
        // is true.
        double d;
        if (TryStrToFloat(s_, d)) return d != 0;
      }
      CastError(type_, "Boolean");
    default: CastError(type_, "Boolean");
  }
}

// Numbers are taken directly as day counts, so 1.5 is noon one day after the base date.
TDateTime Variant::ToDateTime(const TFormatSettings& fs) const {
  switch (type_) {
    case VarType::Empty: return 0;
    case VarType::Integer: return static_cast<double>(i_);
    case VarType::Float:
    case VarType::DateTime: return d_;
    case VarType::String: {
      TDateTime d;
      if (TryStrToDateTime(s_, d, fs)) return d;
      CastError(type_, "Date");
    }
    default: CastError(type_, "Date");
  }
}

bool Variant::operator==(const Variant& o) const {
  if (type_ == o.type_) {
    switch (type_) {
      case VarType::Empty:
      case VarType::Null: return true;
      case VarType::Integer:
      case VarType::Boolean: return i_ == o.i_;
      case VarType::Float:
      case VarType::DateTime: return d_ == o.d_;
      case VarType::String: return s_ == o.s_;
      case VarType::Bytes: return b_ == o.b_;
    }
  }
  const auto numeric = [](VarType t) {
    return t == VarType::Integer || t == VarType::Float || t == VarType::DateTime;
  };
  // Different kinds are equal only when both are numeric, so Integer 2 equals Float 2.0 but not
  // the String "2". Booleans stay out, and Empty does not equal Null.
  if (numeric(type_) && numeric(o.type_)) return ToFloat() == o.ToFloat();
  return false;
}

}  // namespace korva
