// A host-side connection on a fresh file with a small table, and a
// database component "Data_Base" that has adopted it, as the module works.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "db/Database.h"
#include "db/Query.h"
#include "dbe/Engine.h"
#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"

namespace korva::db::testing {

// Gives each test its own database file, a host connection with a four-row table, and a component
// that has adopted that connection's handle. The file name is made from the running test and the
// process id, so parallel runs do not meet; it can therefore be built only while a test is
// running.
inline std::string FreshPath(const std::string& tag) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string path = ::testing::TempDir() + "korva_db_" + tag + "_" + info->test_suite_name() + "_" + info->name() +
                     "_" + std::to_string(getpid()) + ".db";
  // SQLite keeps its write-ahead log in these side files; a leftover one must not meet a new
  // database.
  for (const char* s : {"", "-wal", "-shm"}) std::remove((path + s).c_str());
  return path;
}

inline void RemoveDb(const std::string& path) {
  for (const char* s : {"", "-wal", "-shm"}) std::remove((path + s).c_str());
}

class HostDb : public ::testing::Test {
protected:
  void SetUp() override {
    path = FreshPath("host");
    host = dbe::Connection::Open(path);
    host->Execute(
        "CREATE TABLE KORVA_VEN.ROMANEIO (NUMERO NUMBER NOT NULL, PLACA VARCHAR2(20), SAIDA DATE, "
        "PESO NUMBER, OBS CLOB, FOTO BLOB)");
    // The tests count on these values: row 2 has no plate, and the dates run from 1 to 4 March at
    // 08:30.
    struct Row {
      int numero;
      const char* placa;
      int day;
      double peso;
    } rows[] = {{1, "ABC1D23", 1, 1500.5}, {2, nullptr, 2, 0}, {3, "XYZ9876", 3, 2.25}, {4, "QWE1234", 4, 10}};
    for (const auto& r : rows)
      host->Execute("INSERT INTO KORVA_VEN.ROMANEIO (NUMERO, PLACA, SAIDA, PESO) VALUES (:n, :p, :s, :w)",
                    {{"n", r.numero},
                     {"p", r.placa ? Variant(r.placa) : Variant::Null()},
                     {"s", Variant::FromDateTime(EncodeDate(2024, 3, r.day) + EncodeTime(8, 30, 0, 0))},
                     {"w", r.peso}});
    database = std::make_unique<TDatabase>();
    database->Name = "Database1";
    database->SetDatabaseName("Data_Base");
    database->SetHandle(host->Handle());
  }
  void TearDown() override {
    // The component borrows the host's handle, so it goes first, and the file only after both.
    database.reset();
    host.reset();
    RemoveDb(path);
  }

  std::string path;
  std::unique_ptr<dbe::Connection> host;
  std::unique_ptr<TDatabase> database;
};

// Returns "" when nothing is thrown. Exceptions of other kinds pass through and fail the test.
inline std::string ErrorOf(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const korva::Exception& e) {
    return e.Message;
  }
  return "";
}

}  // namespace korva::db::testing
