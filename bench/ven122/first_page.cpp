// The first preview page of the load assembly report, as a user waits for
// it: the VEN122 window over a database, every company and the whole
// period typed in, Visualiza clicked; timed until the preview window has
// painted its first page, then until every page is generated. The window
// and the preview are the module's own, driven by the scripted user. The
// query's share is told apart: its first row comes after its ordering.
//   ven122_first_page --db FILE [--from DD/MM/YYYY] [--to DD/MM/YYYY]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>

#include <cairo.h>

#include "BenchSupport.h"
#include "U_Preview.h"
#include "U_RMontagemCargas.h"
#include "data/U_Datamodule_Library.h"
#include "dbe/Engine.h"
#include "module/Instances.h"
#include "routines/HostRoutines.h"
#include "rtl/Exceptions.h"
#include "ui/Application.h"
#include "ui/Graphics.h"
#include "ui/Headless.h"
#include "ui/ScriptedUser.h"

namespace {

using korva::bench::Clock;
using korva::bench::Ms;
using korva::bench::PeakRssKb;

}  // namespace

int main(int argc, char** argv) {
  ::setenv("FONTCONFIG_FILE", KORVA_SOURCE_DIR "/fonts/fonts.conf", 0);
  ::setenv("KORVA_UI_BACKEND", "headless", 1);
  std::string db, from = "01/01/2000", to = "31/12/2030";
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--db")) db = argv[i + 1];
    else if (!std::strcmp(argv[i], "--from")) from = argv[i + 1];
    else if (!std::strcmp(argv[i], "--to")) to = argv[i + 1];
  }
  if (db.empty()) {
    std::fprintf(stderr, "usage: %s --db FILE [--from DD/MM/YYYY] [--to DD/MM/YYYY]\n", argv[0]);
    return 2;
  }
  try {
    korva::host::InstallHostRoutines();
    for (const ven122::LoadTimeInstance& i : ven122::LoadTimeInstances()) i.create(&korva::Application());
    auto conn = korva::dbe::Connection::Open(db, {.create = false});
    auto& database = ven122::DataModule_Library->Database1;
    database.SetHandle(conn->Handle());
    ven122::DataModule_Library->SetEmpresa(1);
    std::string failure;
    korva::Application().OnException = [&failure](korva::TObject*, korva::Exception& e) { failure = e.Message; };

    auto* form = korva::TCustomForm::Create<ven122::TF_RMontagemCargas>(&korva::Application());
    form->Show();
    korva::User().Pick("cmbEmpresa", "0");
    korva::User().Type("edtDataInicial", from);
    korva::User().Type("edtDataFinal", to);

    Clock::time_point start, opened, painted, generated;
    int pages = 0;
    // The query's share: from the click to its first row.
    auto before = form->Q_Relatorio->AfterOpen;
    form->Q_Relatorio->AfterOpen = [&](korva::db::TDataSet* ds) {
      opened = Clock::now();
      if (before) before(ds);
    };
    // A message posted before the click runs in the preview's own loop,
    // before the rest of the pages are generated in the background: there
    // the window paints, as the screen would.
    std::function<void()> paint = [&] {
      auto* preview = dynamic_cast<korva::TF_Preview*>(korva::Application().ActiveForm());
      if (!preview) {
        korva::Application().PostMessage(paint);
        return;
      }
      cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, preview->Width(), preview->Height());
      cairo_t* cr = cairo_create(s);
      {
        korva::TCanvas canvas(cr);
        preview->PaintTo(canvas);
      }
      cairo_destroy(cr);
      cairo_surface_destroy(s);
      painted = Clock::now();
    };
    korva::Application().PostMessage(paint);
    // Steps run once no message is waiting: every page has been generated.
    korva::User().Queue([&] {
      auto* preview = dynamic_cast<korva::TF_Preview*>(korva::Application().ActiveForm());
      if (!preview) {
        failure = "the preview did not open";
        return;
      }
      preview->ppViewer1->Viewer().FinishGeneration();
      generated = Clock::now();
      pages = preview->ppViewer1->Viewer().PageCount();
      korva::User().Press("", korva::VK_ESCAPE);
    });
    start = Clock::now();
    korva::User().Click("B_Visualiza");
    delete form;
    if (!failure.empty()) throw korva::Exception(failure);
    const double first = Ms(start, painted), all = Ms(start, generated);
    std::printf("first page painted %.1f ms (the query's first row %.1f ms of it); all %d pages generated %.1f ms;"
                " first/all %.3f; peak RSS %.1f MB\n",
                first, Ms(start, opened), pages, all, first / all, PeakRssKb() / 1024.0);
    database.Close();
    return 0;
  } catch (const korva::Exception& e) {
    std::fprintf(stderr, "ven122_first_page: %s\n", e.Message.c_str());
  }
  return 1;
}
