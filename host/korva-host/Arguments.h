// What the korva-host commands share in reading their arguments: the usage
// error each reports with its usage text, and the request for help.
#pragma once

#include <charconv>
#include <cstring>
#include <string>
#include <string_view>

namespace korva::host {

struct UsageError {
  std::string message;
};

// True when any argument asks for the command's help.
inline bool WantsHelp(int argc, char** argv) {
  for (int i = 0; i < argc; ++i)
    if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) return true;
  return false;
}

// The whole number an option's value spells, all of it; anything else is
// "<option> needs a whole number, not '<text>'".
template <typename T>
T WholeNumber(std::string_view option, const char* text) {
  T value{};
  const char* end = text + std::strlen(text);
  auto [p, ec] = std::from_chars(text, end, value);
  if (ec != std::errc() || p != end)
    throw UsageError{std::string(option) + " needs a whole number, not '" + text + "'"};
  return value;
}

// The same within [min, max]: "<option> needs a whole number from <min> to
// <max>, not '<text>'".
inline long long WholeNumber(std::string_view option, const char* text, long long min, long long max) {
  long long value = 0;
  const char* end = text + std::strlen(text);
  auto [p, ec] = std::from_chars(text, end, value);
  if (ec != std::errc() || p != end || value < min || value > max)
    throw UsageError{std::string(option) + " needs a whole number from " + std::to_string(min) + " to " +
                     std::to_string(max) + ", not '" + text + "'"};
  return value;
}

}  // namespace korva::host
