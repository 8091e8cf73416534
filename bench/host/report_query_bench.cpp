// The load assembly report's statement on a demo database: rows per second
// for one month and for the whole period. The correlated subqueries over the
// order items run once per row, so without the items' index on the order
// this is minutes instead of fractions of a second.
//   KORVA_BENCH_SCALE (default 100000) sets the invoices of the database.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "dbe/Engine.h"
#include "demo/DemoDatabase.h"

namespace {

namespace fs = std::filesystem;

struct Fixture {
  fs::path dir;
  std::string file, sql;
  korva::host::DemoFacts facts;

  Fixture() {
    dir = fs::temp_directory_path() / ("korva-report-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    file = (dir / "demo.db").string();
    korva::host::DemoDatabaseOptions o;
    const char* scale = std::getenv("KORVA_BENCH_SCALE");
    o.data.invoices = scale ? std::atoll(scale) : 100000;
    facts = korva::host::BuildDemoDatabase(file, o);
    std::ifstream in(std::string(KORVA_SOURCE_DIR) + "/tests/host/data/ven122_relatorio.sql");
    std::stringstream s;
    s << in.rdbuf();
    sql = s.str();
  }
  ~Fixture() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

Fixture& Data() {
  static Fixture f;
  return f;
}

void BM_ReportQuery(benchmark::State& state) {
  Fixture& f = Data();
  korva::dbe::ConnectOptions co;
  co.create = false;
  auto c = korva::dbe::Connection::Open(f.file, co);
  auto st = c->Prepare(f.sql);
  const double days = static_cast<double>(state.range(0));
  st->Bind({{"placa", korva::Variant("")},
            {"sequencial_romaneio", korva::Variant(0.0)},
            {"codigo_motorista", korva::Variant(0.0)},
            {"empresa", korva::Variant(0.0)},
            {"data_inicial", korva::Variant::FromDateTime(f.facts.periodEnd - days)},
            {"data_final", korva::Variant::FromDateTime(f.facts.periodEnd + 1)}});
  std::int64_t rows = 0;
  for (auto _ : state) {
    auto cur = st->Open();
    while (cur->Next()) ++rows;
  }
  state.counters["rows/s"] = benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReportQuery)->Arg(31)->Arg(190)->Unit(benchmark::kMillisecond);

}  // namespace
