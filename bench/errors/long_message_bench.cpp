// A long error message, the way a failing batch reports it: an application
// error followed by one line per item (7,000 lines are about 100 KB).
//   BM_PaintErrorWindow/N   one paint of the error window showing N lines
//   BM_WordError/N          the server's wording of a text of N lines
// Run: build/bench/errors/errors_bench
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstdlib>
#include <string>

#include "U_Erro.h"
#include "routines/ErrorMessages.h"
#include "ui/Application.h"
#include "ui/Graphics.h"

namespace {

std::string OwnText(int lines) {
  std::string text = "Lote recusado:";
  for (int i = 0; i < lines; ++i) text += "\nItem " + std::to_string(100000 + i) + ": ok";
  return text;
}

void BM_PaintErrorWindow(benchmark::State& state) {
  ven122::TF_Erro* window = korva::TCustomForm::Create<ven122::TF_Erro>(&korva::Application());
  window->Memo1->SetText(OwnText(static_cast<int>(state.range(0))));
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, window->Width(), window->Height());
  cairo_t* cr = cairo_create(surface);
  for (auto _ : state) {
    korva::TCanvas canvas(cr);
    window->PaintTo(canvas);
    cairo_surface_flush(surface);
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  delete window;
}
BENCHMARK(BM_PaintErrorWindow)->Arg(700)->Arg(7000)->Unit(benchmark::kMillisecond);

void BM_WordError(benchmark::State& state) {
  const std::string text = "ORA-20001: " + OwnText(static_cast<int>(state.range(0))) + "\nORA-06512: at line 1";
  const auto none = [](int) -> std::optional<std::string> { return std::nullopt; };
  for (auto _ : state) benchmark::DoNotOptimize(korva::host::WordError(text, none));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_WordError)->Arg(700)->Arg(7000)->Arg(70000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The project's fonts and no display, as the tests have them.
  ::setenv("FONTCONFIG_FILE", KORVA_FONTS_CONF, 0);
  ::setenv("KORVA_UI_BACKEND", "headless", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
