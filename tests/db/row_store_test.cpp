// The rows a dataset keeps: every kind of value comes back as it went in,
// whole rows and single values, from memory and from the temporary file
// past the bound, and a file that
// cannot be written loses no row.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "db/RowStore.h"
#include "rtl/Exceptions.h"

using namespace korva;
using korva::db::TRowStore;

namespace {

std::vector<Variant> RowOf(int i) {
  const std::int64_t big = std::numeric_limits<std::int64_t>::max();
  std::vector<Variant> values{
      Variant(static_cast<std::int64_t>(i)),
      Variant(i % 3 == 0 ? -big - 1 : i % 3 == 1 ? big : -static_cast<std::int64_t>(i)),
      Variant(i * 0.125 - 7),
      Variant::FromDateTime(45000.5 + i),
      Variant(i % 2 == 0),
      Variant("Conceição " + std::to_string(i)),
      Variant(std::string("a\0b", 3)),
      Variant(""),
      Variant::Null(),
      Variant(),
      Variant(Variant::Bytes{0, 255, static_cast<std::uint8_t>(i & 0xFF)}),
      Variant(Variant::Bytes{}),
  };
  if (i % 7 == 0) values.push_back(Variant(std::string(3000 + i, 'x')));  // longer than a block
  return values;
}

void ExpectRow(const TRowStore& store, int i) {
  std::vector<Variant> row;
  store.Get(i, row);
  std::vector<Variant> want = RowOf(i);
  ASSERT_EQ(row.size(), want.size()) << i;
  for (std::size_t c = 0; c < want.size(); ++c) {
    EXPECT_EQ(row[c].Type(), want[c].Type()) << i << "/" << c;
    EXPECT_TRUE(row[c] == want[c] || (row[c].IsNullOrEmpty() && want[c].IsNullOrEmpty())) << i << "/" << c;
    if (want[c].Type() == VarType::Bytes) {
      EXPECT_EQ(row[c].AsBytes(), want[c].AsBytes()) << i << "/" << c;
    }
    // One value read alone, the others skipped, is the same value.
    const Variant one = store.GetValue(i, static_cast<int>(c));
    EXPECT_EQ(one.Type(), row[c].Type()) << i << "/" << c;
    EXPECT_TRUE(one == row[c] || one.IsNullOrEmpty()) << i << "/" << c;
  }
  EXPECT_TRUE(store.GetValue(i, static_cast<int>(want.size())).IsNull());  // past the row's end
}

}  // namespace

TEST(RowStore, ValuesComeBackFromMemoryAndFromTheFile) {
  struct Case {
    std::size_t bound;
    bool spills;
  } cases[] = {{TRowStore::kDefaultMemoryBound, false}, {4096, true}};
  for (const auto& c : cases) {
    TRowStore store(c.bound);
    const int n = 3000;
    for (int i = 0; i < n; ++i) store.Append(RowOf(i));
    EXPECT_EQ(store.Count(), n);
    EXPECT_EQ(store.Spilled(), c.spills) << c.bound;
    // What stays in memory is the bound and the rows of one block (the
    // longest row here is about 5 kB).
    if (c.spills) {
      EXPECT_LE(store.MemoryBytes(), c.bound + 6000);
    }
    for (int i = n - 1; i >= 0; i -= 7) ExpectRow(store, i);
    for (int i = 0; i < n; i += 13) ExpectRow(store, i);
    ExpectRow(store, 0);
    ExpectRow(store, n - 1);
    std::vector<Variant> row;
    EXPECT_THROW(store.Get(n, row), EListError);
    EXPECT_THROW(store.Get(-1, row), EListError);
    store.Clear();
    EXPECT_EQ(store.Count(), 0);
    EXPECT_FALSE(store.Spilled());
  }
}

TEST(RowStore, AFileThatCannotBeWrittenLosesNoRow) {
  const char* old = std::getenv("TMPDIR");
  std::string saved = old ? old : "";
  ::setenv("TMPDIR", "/nonexistent/korva-rows", 1);
  TRowStore store(1024);
  std::string message;
  int i = 0;
  for (; i < 200 && message.empty(); ++i) {
    try {
      store.Append(RowOf(i));
    } catch (const EDatabaseError& e) {
      message = e.Message;
    }
  }
  if (old) ::setenv("TMPDIR", saved.c_str(), 1);
  else ::unsetenv("TMPDIR");
  EXPECT_NE(message.find("temporary file"), std::string::npos) << message;
  EXPECT_EQ(store.Count(), i);
  for (int k = 0; k < i; ++k) ExpectRow(store, k);
  // With a usable folder again, the next rows go on and the old ones move out.
  for (int k = i; k < i + 100; ++k) store.Append(RowOf(k));
  EXPECT_TRUE(store.Spilled());
  for (int k = 0; k < i + 100; ++k) ExpectRow(store, k);
}
