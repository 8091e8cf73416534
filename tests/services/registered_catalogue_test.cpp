// The whole registered catalogue against its reviewed text,
// tests/services/registered_catalogue.txt: any change to an interface, an
// operation, an entry, a class, a namespace or a key-table row shows as a
// difference. After a deliberate change, rewrite the text with
//   KORVA_UPDATE_GOLDEN=1 <build>/tests/services/services_tests --gtest_filter='RegisteredCatalogue.*'
// and review the difference (git diff) before committing it.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "CatalogueDump.h"
#include "services/ServiceUnits.h"

namespace {

const std::string kReviewed = KORVA_SOURCE_DIR "/tests/services/registered_catalogue.txt";
const std::string kActual = KORVA_BINARY_DIR "/registered_catalogue.actual.txt";
const std::string kHeader =
    "# The service catalogue as the module registers it, reviewed line by line. Compared\n"
    "# whole by tests/services/registered_catalogue_test.cpp; after a deliberate change run\n"
    "#   KORVA_UPDATE_GOLDEN=1 <build>/tests/services/services_tests --gtest_filter='RegisteredCatalogue.*'\n"
    "# and review the difference before committing it.\n\n";

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// A line difference: the common head and tail are skipped, the part between
// is matched by longest common subsequence when it is small enough, else
// shown whole. At most `limit` changed lines are listed.
std::string Difference(const std::vector<std::string>& want, const std::vector<std::string>& got,
                       std::size_t limit = 80) {
  std::size_t head = 0;
  while (head < want.size() && head < got.size() && want[head] == got[head]) ++head;
  std::size_t tail = 0;
  while (tail < want.size() - head && tail < got.size() - head &&
         want[want.size() - 1 - tail] == got[got.size() - 1 - tail])
    ++tail;
  const std::size_t n = want.size() - head - tail, m = got.size() - head - tail;
  std::vector<std::string> rows;
  auto removed = [&](std::size_t i) { rows.push_back("-" + std::to_string(i + 1) + ": " + want[i]); };
  auto added = [&](std::size_t j) { rows.push_back("+" + std::to_string(j + 1) + ": " + got[j]); };
  if (n * m <= 4'000'000) {
    std::vector<std::vector<unsigned>> lcs(n + 1, std::vector<unsigned>(m + 1, 0));
    for (std::size_t i = n; i-- > 0;)
      for (std::size_t j = m; j-- > 0;)
        lcs[i][j] = want[head + i] == got[head + j] ? lcs[i + 1][j + 1] + 1 : std::max(lcs[i + 1][j], lcs[i][j + 1]);
    std::size_t i = 0, j = 0;
    while (i < n || j < m) {
      if (i < n && j < m && want[head + i] == got[head + j]) ++i, ++j;
      else if (i < n && (j == m || lcs[i + 1][j] >= lcs[i][j + 1])) removed(head + i++);
      else added(head + j++);
    }
  } else {
    for (std::size_t i = 0; i < n; ++i) removed(head + i);
    for (std::size_t j = 0; j < m; ++j) added(head + j);
  }
  std::string out;
  for (std::size_t k = 0; k < rows.size() && k < limit; ++k) out += rows[k] + "\n";
  if (rows.size() > limit) out += "... and " + std::to_string(rows.size() - limit) + " more changed lines\n";
  return out;
}

class RegisteredCatalogue : public ::testing::Test {
protected:
  void SetUp() override { korva::services::InitializeServiceUnits(); }
  void TearDown() override { korva::services::FinalizeServiceUnits(); }
};

TEST_F(RegisteredCatalogue, MatchesTheReviewedTextWhole) {
  const std::string actual = kHeader + korva::services::DumpRegisteredCatalogue();
  if (const char* u = std::getenv("KORVA_UPDATE_GOLDEN"); u && *u == '1') {
    std::ofstream(kReviewed, std::ios::binary) << actual;
    GTEST_SKIP() << "rewrote " << kReviewed << "; review the difference before committing it";
  }
  std::ifstream in(kReviewed, std::ios::binary);
  ASSERT_TRUE(in) << "missing " << kReviewed;
  std::stringstream reviewed;
  reviewed << in.rdbuf();
  if (reviewed.str() == actual) return;
  std::ofstream(kActual, std::ios::binary) << actual;
  ADD_FAILURE() << "The registered catalogue differs from " << kReviewed << " (- reviewed, + registered now):\n"
                << Difference(Lines(reviewed.str()), Lines(actual)) << "Whole text: " << kActual
                << "\nA deliberate change: rerun with KORVA_UPDATE_GOLDEN=1 and review the difference.";
}

TEST(CatalogueDifference, ShowsOnlyTheChangedLines) {
  const std::vector<std::string> want = {"a", "b", "c", "d", "e"}, got = {"a", "b", "x", "d", "e", "f"};
  EXPECT_EQ(Difference(want, got), "-3: c\n+3: x\n+6: f\n");
  EXPECT_EQ(Difference(want, want), "");
  EXPECT_EQ(Difference({"a"}, {}), "-1: a\n");
}

}  // namespace
