// Value formatting of korva-sql's CSV output.
#include "CsvOutput.h"

#include <cmath>
#include <cstdio>

#include "rtl/DateTime.h"
#include "rtl/FloatDigits.h"
#include "rtl/FloatText.h"

namespace korva::sqltool {

// Turns database values into CSV text, and typed parameters into values. ValueText sends floats
// and dates to PlainNumber or IsoDateTime, and CsvLine quotes each cell through CsvField and joins
// them. The two parsers go the other way and write their output argument only on success. CsvField
// quotes text only when it holds a comma, a quote or a line break, and doubles inner quotes: a"b
// becomes "a""b".
std::string CsvField(std::string_view text) {
  bool quote = text.find_first_of(",\"\r\n") != std::string_view::npos;
  if (!quote) return std::string(text);
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

// Places the decimal point by the exponent, the power of ten of the first digit. Digits "5" with
// exponent -2 give 0.05, "15" with 3 gives 1500, and "125" with 1 gives 12.5.
std::string PlainNumber(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  FloatDigits d = FloatDigits::Of(value, 15);
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  // Returning before the sign is written makes negative zero print as 0.
  if (d.digits == "0") return "0";
  std::string out = d.negative ? "-" : "";
  int n = static_cast<int>(d.digits.size());
  if (d.exponent < 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-d.exponent - 1), '0');
    out += d.digits;
  } else if (d.exponent + 1 >= n) {
    out += d.digits;
    out.append(static_cast<std::size_t>(d.exponent + 1 - n), '0');
  } else {
    out += d.digits.substr(0, static_cast<std::size_t>(d.exponent + 1));
    out += '.';
    out += d.digits.substr(static_cast<std::size_t>(d.exponent + 1));
  }
  return out;
}

std::string IsoDateTime(double oleDays) {
  // Oracle dates hold whole seconds: round to the nearest one.
  double seconds = std::round(oleDays * 86400.0);
  // The rounding came first, so 23:59:59.6 moves on to 00:00:00 of the next day instead of showing
  // 60 seconds. Using floor keeps secOfDay between 0 and 86399 for negative values too.
  double day = std::floor(seconds / 86400.0);
  long long secOfDay = static_cast<long long>(seconds - day * 86400.0);
  DateParts p = DecodeDateTime(day);
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02lld:%02lld:%02lld", p.Year, p.Month, p.Day, secOfDay / 3600,
                (secOfDay / 60) % 60, secOfDay % 60);
  return buf;
}

// The column's type matters only for floats, where a DateTime column prints a date instead of a
// number. NULL and an empty string give the same empty text.
std::string ValueText(const Variant& v, dbe::FieldType type) {
  switch (v.Type()) {
    case VarType::Empty:
    case VarType::Null: return "";
    case VarType::Integer: return std::to_string(v.ToInt64());
    case VarType::Boolean: return v.ToBool() ? "1" : "0";
    case VarType::Float:
      return type == dbe::FieldType::DateTime ? IsoDateTime(v.ToFloat()) : PlainNumber(v.ToFloat());
    case VarType::DateTime: return IsoDateTime(v.ToDateTime());
    case VarType::Bytes: {
      static const char* hex = "0123456789ABCDEF";
      std::string out;
      for (auto b : v.AsBytes()) {
        out += hex[b >> 4];
        out += hex[b & 15];
      }
      return out;
    }
    case VarType::String: return v.ToString();
  }
  return "";
}

std::string CsvLine(const std::vector<std::string>& fields) {
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i) line += ',';
    line += CsvField(fields[i]);
  }
  line += '\n';
  return line;
}

bool ParseNumber(std::string_view text, double& out) {
  double v = 0;
  if (!ReadFloat(text, v) || !std::isfinite(v)) return false;
  out = v;
  return true;
}

bool ParseIsoDateTime(std::string_view t, double& out) {
  // Exactly YYYY-MM-DD or YYYY-MM-DD HH:MM:SS.
  const std::string_view shape = "dddd-dd-dd dd:dd:dd";
  // The length test keeps shape[i] in bounds and lets the first 10 characters of shape serve for a
  // date alone.
  if (t.size() != 10 && t.size() != 19) return false;
  for (std::size_t i = 0; i < t.size(); ++i) {
    bool digit = t[i] >= '0' && t[i] <= '9';
    if (shape[i] == 'd' ? !digit : t[i] != shape[i]) return false;
  }
  auto num = [&](std::size_t pos, std::size_t len) {
    int v = 0;
    for (std::size_t i = pos; i < pos + len; ++i) v = v * 10 + (t[i] - '0');
    return v;
  };
  int h = 0, mi = 0, s = 0;
  if (t.size() == 19) {
    h = num(11, 2);
    mi = num(14, 2);
    s = num(17, 2);
  }
  TDateTime date, time;
  // The shape proves only digits and separators, so a month of 13 gets this far and is refused by
  // the encoding.
  if (!TryEncodeDate(num(0, 4), num(5, 2), num(8, 2), date) || !TryEncodeTime(h, mi, s, 0, time)) return false;
  out = date + time;
  return true;
}

}  // namespace korva::sqltool
