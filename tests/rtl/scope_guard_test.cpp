// The scope guard: its clean-up runs on every way out of the scope, and of
// two failures the first one reaches the caller.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "rtl/ScopeGuard.h"

using korva::ScopeGuard;

namespace {

// Runs a scope that may fail and whose clean-up may fail; returns what came
// out of it ("" when nothing did) and counts the clean-ups.
std::string RunScope(bool bodyFails, bool cleanupFails, int& cleanups) {
  try {
    ScopeGuard guard([&] {
      ++cleanups;
      if (cleanupFails) throw std::runtime_error("clean-up");
    });
    if (bodyFails) throw std::runtime_error("body");
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

TEST(ScopeGuard, CleansUpOnEveryWayOutAndTheFirstFailureWins) {
  const struct {
    bool bodyFails, cleanupFails;
    const char* out;
  } cases[] = {
      {false, false, ""},
      {true, false, "body"},
      {false, true, "clean-up"},
      {true, true, "body"},
  };
  for (const auto& c : cases) {
    int cleanups = 0;
    EXPECT_EQ(RunScope(c.bodyFails, c.cleanupFails, cleanups), c.out) << c.bodyFails << c.cleanupFails;
    EXPECT_EQ(cleanups, 1) << c.bodyFails << c.cleanupFails;
  }
}

// A guard in a clean-up that itself runs while an exception is on its way
// (a destructor during unwinding) still lets its own scope's failure out.
TEST(ScopeGuard, InsideAnUnwindingDestructorItsOwnScopeStillReports) {
  std::string seen;
  struct Unwinder {
    std::string& seen;
    ~Unwinder() {
      int cleanups = 0;
      seen = RunScope(false, true, cleanups);
    }
  };
  try {
    Unwinder u{seen};
    throw std::runtime_error("outer");
  } catch (const std::exception&) {
  }
  EXPECT_EQ(seen, "clean-up");
}

}  // namespace
