// Rows per second of the demo-data generator without any database: the part
// of a demo-db run that is not the engine's.
#include <benchmark/benchmark.h>

#include "demo/Generator.h"

namespace {

struct NullSink : korva::host::DemoSink {
  std::int64_t rows = 0;
  void Row(korva::host::DemoTable, const std::vector<korva::Variant>& v) override {
    rows += 1;
    benchmark::DoNotOptimize(v.data());
  }
};

void BM_GenerateDemoData(benchmark::State& state) {
  std::int64_t rows = 0;
  for (auto _ : state) {
    NullSink sink;
    korva::host::DemoOptions o;
    o.invoices = state.range(0);
    korva::host::GenerateDemoData(o, sink);
    rows += sink.rows;
  }
  state.counters["rows/s"] = benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GenerateDemoData)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
