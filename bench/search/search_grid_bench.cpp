// The multi-selection search dialog over a table of N rows, driven as a user
// drives it (headless): "open" is the time from calling Open to the first
// rows painted, after the search the dialog runs when shown; "Ctrl+End" is
// the key in the grid until the last rows are painted. Medians of several
// openings per size; the last column compares each size's Ctrl+End with the
// previous size's: time ratio / rows ratio (linear when they are close).
//
//   search_grid_bench [--sizes 10000,100000,1000000] [--repeat 5] [--dir /tmp]
//                     [--no-end N]   (no Ctrl+End from N rows on)
#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "C_PesquisaGlobal5Report.h"
#include "db/Database.h"
#include "dbe/Engine.h"
#include "ui/Application.h"
#include "ui/Graphics.h"
#include "ui/Headless.h"
#include "ui/ScriptedUser.h"

using namespace korva;
using korva::bench::Clock;
using korva::bench::Median;
using korva::bench::Ms;

namespace {

void Fill(dbe::Connection& c, long rows) {
  c.Execute("CREATE TABLE KORVA.MANIFESTO (ID NUMBER NOT NULL, MOTORISTA VARCHAR2(40), PLACA VARCHAR2(8), "
            "PESO NUMBER, ATIVO NUMBER, CONSTRAINT PK_MANIFESTO PRIMARY KEY (ID))");
  auto ins = c.Prepare("INSERT INTO KORVA.MANIFESTO VALUES (:i, :m, :p, :w, :a)");
  c.StartTransaction();
  for (long i = 1; i <= rows; ++i) {
    ins->Bind("i", Variant(static_cast<std::int64_t>(i)));
    ins->Bind("m", Variant("Motorista " + std::to_string(i % 9973)));
    ins->Bind("p", Variant("ABC" + std::to_string(1000 + i % 9000)));
    ins->Bind("w", Variant(static_cast<double>(i % 100000) / 10.0));
    ins->Bind("a", Variant(static_cast<std::int64_t>(i % 50 != 0)));
    ins->Execute();
  }
  c.Commit();
}

void PaintOnce(TCustomForm* f) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, f->Width(), f->Height());
  cairo_t* cr = cairo_create(s);
  {
    TCanvas canvas(cr);
    f->PaintTo(canvas);
  }
  cairo_destroy(cr);
  cairo_surface_destroy(s);
}

}  // namespace

int main(int argc, char** argv) {
  ::setenv("FONTCONFIG_FILE", KORVA_FONTS_CONF, 0);
  ::setenv("KORVA_UI_BACKEND", "headless", 0);
  std::vector<long> sizes{10000, 100000, 1000000};
  std::string dir = "/tmp";
  int repeat = 5;
  long noEnd = 0;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string a = argv[i];
    if (a == "--sizes") {
      sizes = korva::bench::ParseSizes(argv[i + 1]);
    } else if (a == "--dir") {
      dir = argv[i + 1];
    } else if (a == "--repeat") {
      repeat = std::max(1, std::atoi(argv[i + 1]));
    } else if (a == "--no-end") {
      noEnd = std::atol(argv[i + 1]);
    }
  }

  auto* f = TCustomForm::Create<TF_PesquisaGlobal5Report>(&Application());
  std::printf("%10s %14s %16s %14s %12s\n", "rows", "fill s", "open->paint ms", "Ctrl+End ms", "end ratio");
  double lastEnd = 0;
  long lastRows = 0;
  for (long n : sizes) {
    std::string path = dir + "/korva_search_bench_" + std::to_string(n) + ".db";
    for (const char* s : {"", "-wal", "-shm"}) std::remove((path + s).c_str());
    auto conn = dbe::Connection::Open(path);
    auto t0 = Clock::now();
    Fill(*conn, n);
    double fillS = Ms(Clock::now() - t0) / 1000.0;
    db::TDatabase database;
    database.Name = "Database1";
    database.SetDatabaseName("Data_Base");
    database.SetHandle(conn->Handle());

    const bool end = noEnd <= 0 || n < noEnd;
    std::vector<double> open, toEnd;
    bool ok = true;
    for (int r = 0; r < repeat; ++r) {
      f->parametrosPesquisa.Sql =
          "SELECT 0 SEL, ID \"Manifesto\", MOTORISTA \"Motorista\", PLACA \"Placa\", PESO \"Peso\", ATIVO "
          "FROM KORVA.MANIFESTO ORDER BY ID";
      f->parametrosPesquisa.utilizaMultiplasSelecao = true;
      Clock::time_point start;
      User().Queue([&] {
        PaintOnce(f);
        open.push_back(Ms(Clock::now() - start));
        if (end) {
          auto a = Clock::now();
          User().PressKeys("cxGrid1DBTableView1", "Ctrl+End");
          PaintOnce(f);
          toEnd.push_back(Ms(Clock::now() - a));
          // Every fiftieth row is inactive and filtered out.
          long shown = n - n / 50;
          if (f->cxGrid1DBTableView1->Row() != shown - 1) ok = false;
        }
        User().PressKeys("cxGrid1DBTableView1", "Esc");
      });
      start = Clock::now();
      f->Open();
    }
    if (!ok) {
      std::fprintf(stderr, "Ctrl+End did not reach the last row at %ld rows\n", n);
      return 1;
    }
    double e = Median(toEnd);
    char endText[32] = "-", ratio[32] = "-";
    if (end) std::snprintf(endText, sizeof endText, "%.2f", e);
    if (end && lastEnd > 0 && lastRows > 0)
      std::snprintf(ratio, sizeof ratio, "%.1fx/%.0fx", e / lastEnd,
                    static_cast<double>(n) / static_cast<double>(lastRows));
    std::printf("%10ld %14.2f %16.2f %14s %12s\n", n, fillS, Median(open), endText, ratio);
    std::fflush(stdout);
    if (end) {
      lastEnd = e;
      lastRows = n;
    }
    database.SetHandle(nullptr);
    conn.reset();
    for (const char* s : {"", "-wal", "-shm"}) std::remove((path + s).c_str());
  }
  delete f;
  return 0;
}
