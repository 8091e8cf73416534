// The whole numbers korva-host's commands read from their options: every
// character must belong to the number, and what is refused names the option
// and the text as typed.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "korva-host/Arguments.h"

using korva::host::UsageError;
using korva::host::WholeNumber;

namespace {

// Checks how WholeNumber turns option text into a number, with the limits of the type or with
// limits given by the caller. Refusal runs one read and returns the UsageError's message, or
// "(accepted)" when nothing was thrown, so a wrongly accepted text shows up as a plain string
// mismatch.
template <typename F>
std::string Refusal(F read) {
  try {
    read();
  } catch (const UsageError& e) {
    return e.message;
  }
  return "(accepted)";
}

TEST(WholeNumberOption, AcceptsOnlyTheWholeTextAsANumberOfItsType) {
  EXPECT_EQ(WholeNumber<int>("--months", "6"), 6);
  EXPECT_EQ(WholeNumber<std::uint64_t>("--seed", "18446744073709551615"), UINT64_MAX);
  // The last row is well formed but one above the largest 32-bit int, 2147483647; overflow gets
  // the same wording as stray characters.
  struct {
    const char* text;
    std::string message;
  } const refused[] = {
      {"", "--months needs a whole number, not ''"},
      {"6x", "--months needs a whole number, not '6x'"},
      {" 6", "--months needs a whole number, not ' 6'"},
      {"6.0", "--months needs a whole number, not '6.0'"},
      {"2147483648", "--months needs a whole number, not '2147483648'"},
  };
  for (const auto& c : refused) EXPECT_EQ(Refusal([&] { WholeNumber<int>("--months", c.text); }), c.message) << c.text;
  // A minus sign must be refused for an unsigned type, not wrapped round to 18446744073709551615.
  EXPECT_EQ(Refusal([] { WholeNumber<std::uint64_t>("--seed", "-1"); }), "--seed needs a whole number, not '-1'");
}

TEST(WholeNumberOption, WithinLimitsNamesThemWhenRefusing) {
  // Both limits belong to the accepted range.
  EXPECT_EQ(WholeNumber("--copies", "1", 1, 9999), 1);
  EXPECT_EQ(WholeNumber("--copies", "9999", 1, 9999), 9999);
  for (const char* text : {"0", "10000", "-1", "abc", "99999999999999999999"})
    EXPECT_EQ(Refusal([&] { WholeNumber("--copies", text, 1, 9999); }),
              std::string("--copies needs a whole number from 1 to 9999, not '") + text + "'");
}

}  // namespace
