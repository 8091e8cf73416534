// Locale-independent number text (see FloatText.h).
#include "rtl/FloatText.h"

#include <algorithm>
#include <charconv>

namespace korva {

namespace {

constexpr int kMaxDecimals = 100;

template <typename Float>
std::string Scientific(Float value, int decimals) {
  char buf[48 + kMaxDecimals];
  const auto r =
      std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, std::clamp(decimals, 0, kMaxDecimals));
  return std::string(buf, r.ptr);
}

// Whether a number text that std::from_chars found out of range is too
// large rather than too small: where its first significant digit sits,
// moved by the exponent.
bool TooLarge(std::string_view t) {
  long magnitude = 0;  // 1 = the units digit, 0 = the first decimal, -1 the next
  bool seen = false, point = false;
  std::size_t i = 0;
  for (; i < t.size() && t[i] != 'e' && t[i] != 'E'; ++i) {
    if (t[i] == '.') {
      point = true;
    } else if (t[i] >= '0' && t[i] <= '9') {
      seen = seen || t[i] != '0';
      if (!point && seen) ++magnitude;
      if (point && !seen) --magnitude;
    }
  }
  long exponent = 0;
  if (i + 1 < t.size()) {
    const std::size_t from = t[i + 1] == '+' ? i + 2 : i + 1;
    std::from_chars(t.data() + from, t.data() + t.size(), exponent);
  }
  return magnitude + exponent > 0;
}

}  // namespace

std::string FloatText(double value) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

std::string FixedText(double value, int decimals) {
  // At most 309 integer digits, a sign, the point and the decimals.
  char buf[312 + kMaxDecimals];
  const auto r =
      std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, std::clamp(decimals, 0, kMaxDecimals));
  return std::string(buf, r.ptr);
}

std::string ScientificText(double value, int decimals) { return Scientific(value, decimals); }
std::string ScientificText(long double value, int decimals) { return Scientific(value, decimals); }

bool ReadFloat(std::string_view text, double& out) {
  std::string_view t = text;
  // std::from_chars takes no '+' of its own.
  if (!t.empty() && t[0] == '+') {
    t.remove_prefix(1);
    if (!t.empty() && t[0] == '-') return false;
  }
  if (t.empty()) return false;
  double v = 0;
  const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
  if (r.ptr != t.data() + t.size()) return false;
  if (r.ec == std::errc::result_out_of_range) {
    if (TooLarge(t)) return false;
    v = t[0] == '-' ? -0.0 : 0.0;
  } else if (r.ec != std::errc()) {
    return false;
  }
  out = v;
  return true;
}

TCNumericScope::TCNumericScope() {
  locale_t base = duplocale(uselocale(nullptr));
  if (!base) return;
  own_ = newlocale(LC_NUMERIC_MASK, "C", base);
  if (!own_) {
    freelocale(base);
    return;
  }
  previous_ = uselocale(own_);
}

TCNumericScope::~TCNumericScope() {
  if (!own_) return;
  uselocale(previous_);
  freelocale(own_);
}

}  // namespace korva
