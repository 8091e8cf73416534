// A fresh database file per test, removed afterwards.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "dbe/Engine.h"
#include "rtl/Exceptions.h"

namespace korva::dbe::testing {

// Gives each test a database file of its own and an open connection to it. The path joins the tag,
// the test's suite and name, and the process id, so tests running in parallel processes do not
// share a file. Leftovers under that path, including the -wal, -shm and -journal companions, are
// removed before opening and again after the test.
inline std::string FreshPath(const std::string& tag) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "_" + info->name();
  for (char& c : name)
    if (c == '/') c = '_';
  std::string path = ::testing::TempDir() + "korva_" + tag + "_" + name + "_" + std::to_string(getpid()) + ".db";
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::remove((path + suffix).c_str());
  return path;
}

class DbTest : public ::testing::Test {
protected:
  void SetUp() override {
    path = FreshPath("engine");
    conn = Connection::Open(path);
  }
  void TearDown() override {
    // The connection is destroyed first, so that it no longer uses the files when they are
    // removed.
    conn.reset();
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::remove((path + suffix).c_str());
  }
  // Every row of a query, each value as Variant.
  std::vector<std::vector<Variant>> Rows(const std::string& sql, const ParamValues& params = {}) {
    auto st = conn->Prepare(sql);
    st->Bind(params);
    auto cur = st->Open();
    std::vector<std::vector<Variant>> out;
    while (cur->Next()) {
      std::vector<Variant> row;
      for (int i = 0; i < static_cast<int>(cur->Fields().size()); ++i) row.push_back(cur->Value(i));
      out.push_back(std::move(row));
    }
    return out;
  }

  std::string path;
  std::unique_ptr<Connection> conn;
};

// Runs `fn` and returns the EDatabaseError text it raised ("" if none).
template <typename Fn>
std::string ErrorOf(Fn fn) {
  // Other exception types pass through to the test framework, and an error with an empty Message
  // reads as no error.
  try {
    fn();
  } catch (const korva::EDatabaseError& e) {
    return e.Message;
  }
  return "";
}

}  // namespace korva::dbe::testing
