// What loading the service units costs: the time of InitializeServiceUnits
// (every catalogue parsed, described and registered, the key tables built)
// and the memory it leaves in use until unload. Target: under 5 ms.
//   soap_load_bench [--benchmark_repetitions=N]
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <new>
#include "services/ServiceUnits.h"
#include "soap/InterfaceRegistry.h"
#include "soap/TypeRegistry.h"

namespace {

// Live heap bytes, counted by the replaced global allocation functions below.
std::size_t gLiveBytes = 0;
std::size_t gAllocations = 0;

void* Allocate(std::size_t n) {
  // A 16-byte header keeps the size and the alignment of ordinary new.
  auto* p = static_cast<unsigned char*>(std::malloc(n + 16));
  if (!p) return nullptr;
  *reinterpret_cast<std::size_t*>(p) = n;
  gLiveBytes += n;
  ++gAllocations;
  return p + 16;
}

void Release(void* q) noexcept {
  if (!q) return;
  auto* p = static_cast<unsigned char*>(q) - 16;
  gLiveBytes -= *reinterpret_cast<std::size_t*>(p);
  std::free(p);
}

void* AllocateOrThrow(std::size_t n) {
  if (void* p = Allocate(n)) return p;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t n) { return AllocateOrThrow(n); }
void* operator new[](std::size_t n) { return AllocateOrThrow(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Release(p); }

namespace {

// One load: the registries already exist, as they do for every load after
// the first in a process.
void BM_LoadServiceUnits(benchmark::State& state) {
  korva::soap::InterfaceRegistry();
  korva::soap::TypeRegistry();
  std::size_t bytes = 0, allocations = 0;
  for (auto _ : state) {
    std::size_t before = gLiveBytes, allocsBefore = gAllocations;
    korva::services::InitializeServiceUnits();
    state.PauseTiming();
    bytes = gLiveBytes - before;
    allocations = gAllocations - allocsBefore;
    korva::services::FinalizeServiceUnits();
    state.ResumeTiming();
  }
  state.counters["live_KiB"] = benchmark::Counter(static_cast<double>(bytes) / 1024.0);
  state.counters["allocations"] = benchmark::Counter(static_cast<double>(allocations));
  state.counters["types"] = benchmark::Counter(0);
  korva::services::InitializeServiceUnits();
  state.counters["types"] = benchmark::Counter(static_cast<double>(korva::soap::TypeRegistry().Entries().size()));
  korva::services::FinalizeServiceUnits();
}
BENCHMARK(BM_LoadServiceUnits)->Unit(benchmark::kMillisecond);

// Unload alone.
void BM_UnloadServiceUnits(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    korva::services::InitializeServiceUnits();
    state.ResumeTiming();
    korva::services::FinalizeServiceUnits();
  }
}
BENCHMARK(BM_UnloadServiceUnits)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
