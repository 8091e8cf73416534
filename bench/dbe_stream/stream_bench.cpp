// Streaming benchmark: for tables of several sizes, the time until a query's
// first row is readable (it must not grow with the table) and the rate of
// reading every row to the end, through the engine's cursor and through the
// query component the module uses; and how long RecordCount takes on a
// freshly opened query (it counts by running the query apart).
//
//   dbe_stream_bench [--sizes 10000,100000,1000000] [--dir /tmp] [--repeat 5]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "db/Database.h"
#include "db/Query.h"
#include "dbe/Engine.h"
#include "rtl/DateTime.h"

using namespace korva;
using korva::bench::Clock;
using korva::bench::Median;
using korva::bench::Ms;

namespace {

const char* kQuery = "SELECT ID, NOME, VALOR, DIA FROM KORVA.ITEM ORDER BY ID";

void Fill(dbe::Connection& c, long rows) {
  c.Execute("CREATE TABLE KORVA.ITEM (ID NUMBER NOT NULL, NOME VARCHAR2(40), VALOR NUMBER, DIA DATE, "
            "CONSTRAINT PK_ITEM PRIMARY KEY (ID))");
  auto ins = c.Prepare("INSERT INTO KORVA.ITEM (ID, NOME, VALOR, DIA) VALUES (:i, :n, :v, :d)");
  TDateTime base = EncodeDate(2024, 1, 1);
  c.StartTransaction();
  for (long i = 1; i <= rows; ++i) {
    ins->Bind("i", Variant(static_cast<std::int64_t>(i)));
    ins->Bind("n", Variant("Cliente " + std::to_string(i % 9973)));
    ins->Bind("v", Variant(static_cast<double>(i % 100000) / 100.0));
    ins->Bind("d", Variant::FromDateTime(base + static_cast<double>(i % 365)));
    ins->Execute();
  }
  c.Commit();
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<long> sizes{10000, 100000, 1000000};
  std::string dir = "/tmp";
  int repeat = 5;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string a = argv[i];
    if (a == "--sizes") {
      sizes = korva::bench::ParseSizes(argv[i + 1]);
    } else if (a == "--dir") {
      dir = argv[i + 1];
    } else if (a == "--repeat") {
      repeat = std::max(1, std::atoi(argv[i + 1]));
    }
  }

  std::printf("%10s %12s %14s %16s %14s %16s %12s\n", "rows", "fill s", "cursor 1st ms", "cursor rows/s",
              "TQuery 1st ms", "TQuery rows/s", "count ms");
  for (long n : sizes) {
    std::string path = dir + "/korva_stream_bench_" + std::to_string(n) + ".db";
    for (const char* s : {"", "-wal", "-shm"}) std::remove((path + s).c_str());
    auto conn = dbe::Connection::Open(path);
    auto t0 = Clock::now();
    Fill(*conn, n);
    double fillS = Ms(Clock::now() - t0) / 1000.0;

    // Engine cursor: prepare + open + first row, then the whole stream.
    std::vector<double> first, rate;
    for (int r = 0; r < repeat; ++r) {
      auto a = Clock::now();
      auto st = conn->Prepare(kQuery);
      auto cur = st->Open();
      if (!cur->Next()) return 1;
      Variant v = cur->Value(1);
      first.push_back(Ms(Clock::now() - a));
      long rows = 1;
      double sum = 0;
      while (cur->Next()) {
        ++rows;
        sum += cur->Value(2).ToFloat();
        (void)cur->Value(0);
        (void)cur->Value(1);
        (void)cur->Value(3);
      }
      double secs = Ms(Clock::now() - a) / 1000.0;
      if (rows != n || sum < 0) return 2;
      rate.push_back(static_cast<double>(rows) / secs);
    }

    // Query component, as the module's windows read.
    std::vector<double> qFirst, qRate, count;
    db::TDatabase database;
    database.SetDatabaseName("Bench_Base");
    database.SetHandle(conn->Handle());
    for (int r = 0; r < repeat; ++r) {
      db::TQuery q;
      q.SetDatabaseName("Bench_Base");
      q.SQL().SetText(kQuery);
      auto a = Clock::now();
      q.Open();
      std::string name = q.FieldByName("NOME").AsString();
      qFirst.push_back(Ms(Clock::now() - a));
      long rows = 0;
      for (; !q.Eof(); q.Next()) {
        ++rows;
        (void)q.Fields(2).AsFloat();
      }
      double secs = Ms(Clock::now() - a) / 1000.0;
      if (rows != n) return 3;
      qRate.push_back(static_cast<double>(rows) / secs);
      q.Close();
      q.Open();
      auto c = Clock::now();
      if (q.RecordCount() != n) return 4;
      count.push_back(Ms(Clock::now() - c));
    }
    std::printf("%10ld %12.2f %14.3f %16.0f %14.3f %16.0f %12.2f\n", n, fillS, Median(first), Median(rate),
                Median(qFirst), Median(qRate), Median(count));
    std::fflush(stdout);
    database.SetHandle(nullptr);
    conn.reset();
    for (const char* s : {"", "-wal", "-shm"}) std::remove((path + s).c_str());
  }
  return 0;
}
