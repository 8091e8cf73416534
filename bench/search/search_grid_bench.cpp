// The multi-selection search dialog over a table of N rows, driven as a user
// drives it (headless). Medians of --repeat openings per size, one column per
// figure:
//
//   open       Open called -> the first rows painted (after the search the
//              dialog runs when shown)
//   base       the physical cost: the dialog's own statement read to its last
//              row through a query alone, no grid
//   Ctrl+End   the key in the grid -> the last rows painted
//   End/base   Ctrl+End over base (the aim: at most 2)
//   OK         B_OK with nothing ticked and only the first rows read ->
//              Open has returned (the walk over the result)
//   all        "Selecionar Todos" on rows not read yet -> painted
//   none       "Desmarcar Todos" -> painted
//   invert     "Inverter Seleção" -> painted (every row ticked again)
//   OK ticked  B_OK with every row ticked -> Open has returned the list
//   OK/End, bulk/End   the slowest of those over Ctrl+End (the aim: at most 1)
//   End MB     resident memory Ctrl+End adds (the rows read)
//   ticks MB   what the three buttons add at their peak beyond that
//   peak MB    the process's peak resident memory so far
//
//   search_grid_bench [--sizes 100000,1000000] [--repeat 3] [--dir /tmp]
#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "C_PesquisaGlobal5Report.h"
#include "db/Database.h"
#include "db/Query.h"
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

// The process's peak resident memory, across the resets below.
long peakKb = 0;
long PeakKb() { return peakKb = std::max(peakKb, korva::bench::PeakRssKb()); }
// The peak resident memory starts again from what is resident now.
void ResetPeak() {
  PeakKb();
  std::ofstream("/proc/self/clear_refs") << "5";
}
double Mb(long kb) { return static_cast<double>(kb) / 1024.0; }

struct Figures {
  std::vector<double> open, base, end, ok, all, none, invert, okTicked, endMb, ticksMb;
};

}  // namespace

int main(int argc, char** argv) {
  ::setenv("FONTCONFIG_FILE", KORVA_FONTS_CONF, 0);
  ::setenv("KORVA_UI_BACKEND", "headless", 0);
  std::vector<long> sizes{100000, 1000000};
  std::string dir = "/tmp";
  int repeat = 3;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string a = argv[i];
    if (a == "--sizes") sizes = korva::bench::ParseSizes(argv[i + 1]);
    else if (a == "--dir") dir = argv[i + 1];
    else if (a == "--repeat") repeat = std::max(1, std::atoi(argv[i + 1]));
  }

  auto* f = TCustomForm::Create<TF_PesquisaGlobal5Report>(&Application());
  std::printf("%9s %8s %8s %9s %8s %9s %8s %8s %8s %9s %7s %9s %7s %8s %8s\n", "rows", "open ms", "base ms", "Ctrl+End",
              "End/base", "OK ms", "all ms", "none ms", "inv ms", "OK tick", "OK/End", "bulk/End", "End MB", "ticks MB",
              "peak MB");
  for (long n : sizes) {
    std::string path = dir + "/korva_search_bench_" + std::to_string(n) + ".db";
    for (const char* s : {"", "-wal", "-shm"}) std::remove((path + s).c_str());
    auto conn = dbe::Connection::Open(path);
    Fill(*conn, n);
    db::TDatabase database;
    database.Name = "Database1";
    database.SetDatabaseName("Data_Base");
    database.SetHandle(conn->Handle());

    // Every fiftieth row is inactive and filtered out.
    const long shown = n - n / 50;
    Figures fig;
    bool ok = true;
    auto fail = [&](const char* what) {
      std::fprintf(stderr, "%s at %ld rows\n", what, n);
      ok = false;
    };
    auto prepare = [&] {
      f->parametrosPesquisa.Sql =
          "SELECT 0 SEL, ID \"Manifesto\", MOTORISTA \"Motorista\", PLACA \"Placa\", PESO \"Peso\", ATIVO "
          "FROM KORVA.MANIFESTO ORDER BY ID";
      f->parametrosPesquisa.utilizaMultiplasSelecao = true;
    };
    for (int r = 0; r < repeat && ok; ++r) {
      // 1. Opening, Ctrl+End, and OK with nothing ticked.
      prepare();
      Clock::time_point start, okAt;
      User().Queue([&] {
        PaintOnce(f);
        fig.open.push_back(Ms(Clock::now() - start));
        User().Click("B_OK");
        okAt = Clock::now();
      });
      start = Clock::now();
      auto list = f->Open();
      fig.ok.push_back(Ms(Clock::now() - okAt));
      if (!list || list->Count() != 0) fail("OK with nothing ticked returned rows");

      prepare();
      User().Queue([&] {
        PaintOnce(f);
        ResetPeak();
        const long before = korva::bench::StatusKb("VmRSS:");
        auto a = Clock::now();
        User().PressKeys("cxGrid1DBTableView1", "Ctrl+End");
        PaintOnce(f);
        fig.end.push_back(Ms(Clock::now() - a));
        fig.endMb.push_back(Mb(korva::bench::PeakRssKb() - before));
        if (f->cxGrid1DBTableView1->Row() != shown - 1) fail("Ctrl+End did not reach the last row");
        User().PressKeys("cxGrid1DBTableView1", "Esc");
      });
      f->Open();

      // 2. The physical baseline: the statement the dialog ran, alone.
      {
        db::TQuery q;
        q.SetDatabaseName("Data_Base");
        for (const auto& line : f->Query->SQL()) q.SQL().Add(line);
        q.SetParams(f->Query->Params());
        q.Open();
        auto a = Clock::now();
        q.Last();
        fig.base.push_back(Ms(Clock::now() - a));
        if (q.RecNo() != shown) fail("the baseline did not read every row");
      }

      // 3. The bulk buttons, then OK with every row ticked.
      prepare();
      User().Queue([&] {
        PaintOnce(f);
        ResetPeak();
        const long before = korva::bench::StatusKb("VmRSS:");
        auto press = [&](const char* button, std::vector<double>& into) {
          auto a = Clock::now();
          User().Click(button);
          PaintOnce(f);
          into.push_back(Ms(Clock::now() - a));
        };
        press("b_SelecionarTodos", fig.all);
        press("b_DesmarcarTodos", fig.none);
        press("b_InverterSelecao", fig.invert);
        fig.ticksMb.push_back(Mb(korva::bench::PeakRssKb() - before) - fig.endMb.back());
        User().Click("B_OK");
        okAt = Clock::now();
      });
      list = f->Open();
      fig.okTicked.push_back(Ms(Clock::now() - okAt));
      if (!list || list->Count() != shown) fail("OK with every row ticked did not return every row");
    }
    if (!ok) return 1;
    const double end = Median(fig.end), base = Median(fig.base);
    const double bulk = std::max({Median(fig.all), Median(fig.none), Median(fig.invert)});
    const double okWorst = std::max(Median(fig.ok), Median(fig.okTicked));
    std::printf("%9ld %8.1f %8.1f %9.1f %8.2f %9.1f %8.1f %8.1f %8.1f %9.1f %7.2f %9.2f %7.1f %8.1f %8.1f\n", n,
                Median(fig.open), base, end, end / base, Median(fig.ok), Median(fig.all), Median(fig.none),
                Median(fig.invert), Median(fig.okTicked), okWorst / end, bulk / end, Median(fig.endMb),
                Median(fig.ticksMb), Mb(PeakKb()));
    std::fflush(stdout);
    database.SetHandle(nullptr);
    conn.reset();
    for (const char* s : {"", "-wal", "-shm"}) std::remove((path + s).c_str());
  }
  delete f;
  return 0;
}
