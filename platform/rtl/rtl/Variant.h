// Variant: the dynamically typed value that fields, parameters and lookups
// pass around. Conversions follow the platform: Null to text is empty, a whole
// float prints without decimals, a date prints as short date (+ long time
// when not midnight).
#pragma once
#include <cstdint>
#include <string>
#include <variant>
#include <vector>
#include "rtl/DateTime.h"

namespace korva {

enum class VarType { Empty, Null, Integer, Float, Boolean, String, DateTime, Bytes };

class Variant {
public:
  using Bytes = std::vector<std::uint8_t>;

  Variant() = default;                                // Unassigned (Empty)
  static Variant Null() { Variant v; v.type_ = VarType::Null; return v; }
  Variant(int v) : type_(VarType::Integer), i_(v) {}
  Variant(std::int64_t v) : type_(VarType::Integer), i_(v) {}
  Variant(double v) : type_(VarType::Float), d_(v) {}
  // Variants hold doubles: an extended value is narrowed to the nearest one.
  Variant(long double v) : type_(VarType::Float), d_(static_cast<double>(v)) {}
  Variant(bool v) : type_(VarType::Boolean), i_(v ? 1 : 0) {}
  Variant(const char* s) : type_(VarType::String), s_(s) {}
  Variant(std::string s) : type_(VarType::String), s_(std::move(s)) {}
  Variant(Bytes b) : type_(VarType::Bytes), b_(std::move(b)) {}
  static Variant FromDateTime(TDateTime d) { Variant v; v.type_ = VarType::DateTime; v.d_ = d; return v; }

  VarType Type() const { return type_; }
  bool IsNull() const { return type_ == VarType::Null; }
  bool IsEmpty() const { return type_ == VarType::Empty; }
  bool IsNullOrEmpty() const { return type_ == VarType::Null || type_ == VarType::Empty; }
  bool IsNumeric() const { return type_ == VarType::Integer || type_ == VarType::Float; }

  // Text form (VarToStr): Null and Empty give "".
  std::string ToString(const TFormatSettings& fs = FormatSettings()) const;
  // Numeric forms raise EVariantError for Null and for text that is no number;
  // Empty converts to 0 as the platform does.
  double ToFloat(const TFormatSettings& fs = FormatSettings()) const;
  std::int64_t ToInt64(const TFormatSettings& fs = FormatSettings()) const;
  int ToInt(const TFormatSettings& fs = FormatSettings()) const;
  bool ToBool() const;
  TDateTime ToDateTime(const TFormatSettings& fs = FormatSettings()) const;
  const Bytes& AsBytes() const { return b_; }

  bool operator==(const Variant& o) const;
  bool operator!=(const Variant& o) const { return !(*this == o); }

private:
  VarType type_ = VarType::Empty;
  std::int64_t i_ = 0;
  double d_ = 0;
  std::string s_;
  Bytes b_;
};

// VarToStr / VarIsNull as the platform names them.
inline std::string VarToStr(const Variant& v) { return v.ToString(); }
inline bool VarIsNull(const Variant& v) { return v.IsNull(); }

}  // namespace korva
