// Strict UTF-8 check: shortest forms only, no surrogates, nothing past
// U+10FFFF, as the text libraries that draw and print the text demand.
#include "routines/DisplayText.h"

namespace korva::host {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

bool Continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Length of the valid sequence at the start of `s`, 0 when it is not one.
std::size_t SequenceLength(std::string_view s) {
  const auto at = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char c = at(0);
  if (c == 0) return 0;
  if (c < 0x80) return 1;
  std::size_t len;
  unsigned char low = 0x80, high = 0xBF;  // range of the second byte
  if (c >= 0xC2 && c <= 0xDF) len = 2;
  else if (c >= 0xE0 && c <= 0xEF) {
    len = 3;
    if (c == 0xE0) low = 0xA0;           // no overlong forms
    if (c == 0xED) high = 0x9F;          // no surrogates
  } else if (c >= 0xF0 && c <= 0xF4) {
    len = 4;
    if (c == 0xF0) low = 0x90;
    if (c == 0xF4) high = 0x8F;          // nothing past U+10FFFF
  } else {
    return 0;
  }
  if (s.size() < len || at(1) < low || at(1) > high) return 0;
  for (std::size_t i = 2; i < len; ++i)
    if (!Continuation(at(i))) return 0;
  return len;
}

}  // namespace

std::string DisplayableText(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  while (!bytes.empty()) {
    const std::size_t len = SequenceLength(bytes);
    if (len == 0) {
      out += kReplacement;
      bytes.remove_prefix(1);
    } else {
      out.append(bytes.substr(0, len));
      bytes.remove_prefix(len);
    }
  }
  return out;
}

}  // namespace korva::host
