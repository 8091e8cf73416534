// Small helpers shared by the window library's sources.
#pragma once
#include <string_view>
#include "rtl/SysUtils.h"

namespace korva {
inline bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && SameText(s.substr(0, prefix.size()), prefix);
}
}  // namespace korva
