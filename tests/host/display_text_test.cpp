// Stored bytes that are no text, repaired for display.
#include <gtest/gtest.h>

#include "routines/DisplayText.h"

namespace korva::host {
namespace {

TEST(DisplayableText, BytesThatAreNoTextBecomeReplacementCharacters) {
  const std::string r = "\xEF\xBF\xBD";
  struct Case {
    std::string bytes, shown;
  } cases[] = {
      {"Descrição com acentos e € e 𝄞", "Descrição com acentos e € e 𝄞"},
      {"", ""},
      // One replacement for each byte that is not part of a character.
      {"inv\xE1lida", "inv" + r + "lida"},
      {"\xFF\xFE", r + r},
      {"fim cortado \xC3", "fim cortado " + r},
      {"\xE2\x82", r + r},
      // Overlong forms, surrogates and code points past U+10FFFF.
      {"\xC0\xAF", r + r},
      {"\xE0\x80\xAF", r + r + r},
      {"\xED\xA0\x80", r + r + r},
      {"\xF4\x90\x80\x80", r + r + r + r},
      // A NUL does not end the text.
      {std::string("antes\0depois", 12), "antes" + r + "depois"},
  };
  for (const Case& c : cases) EXPECT_EQ(DisplayableText(c.bytes), c.shown) << c.bytes;
}

}  // namespace
}  // namespace korva::host
