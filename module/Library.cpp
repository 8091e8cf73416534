// The library's main block: what loading and unloading do, and the three
// exports the host calls (DBSync, Ex_F_RMontagemCargas, LibExit).
#include <dlfcn.h>

#include <cstdint>

#include "data/U_Datamodule_Library.h"
#include "data/U_KORVA.h"
#include "module/Exibir.h"
#include "module/Instances.h"
#include "module/ven122.h"
#include "rtl/FormatSettings.h"
#include "rtl/SysUtils.h"
#include "services/ServiceUnits.h"
#include "ui/Application.h"
#include "ui/Form.h"

#define VEN122_EXPORT extern "C" __attribute__((visibility("default"))) VEN122_CALL

namespace ven122 {

// The module-wide reference to the most recently created VEN122 window; not
// cleared when that window is freed.
korva::TCustomForm* F_RMontagemCargas = nullptr;

namespace {

// Loading: every unit's initialisation (the service registrations and key
// tables), then the single instances in order, then the date format.
// The toolkit libraries register their types with the GObject type system,
// which lives as long as the process: unloading them with the module and
// loading them again later would find their types registered and hang. They
// stay loaded once the module has brought them in (a desktop host has them
// loaded anyway).
void PinToolkitLibraries() {
  for (const char* lib : {"libgtk-3.so.0", "libgdk-3.so.0", "libpangocairo-1.0.so.0", "libpangoft2-1.0.so.0",
                          "libpango-1.0.so.0", "libgdk_pixbuf-2.0.so.0", "libcairo-gobject.so.2",
                          "libatk-1.0.so.0", "libgio-2.0.so.0", "libharfbuzz.so.0"})
    ::dlopen(lib, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

__attribute__((constructor)) void LibraryAttach() {
  PinToolkitLibraries();
  korva::services::InitializeServiceUnits();
  for (const LoadTimeInstance& i : LoadTimeInstances()) i.create(&korva::Application());
  korva::FormatSettings().ShortDateFormat = "dd/mm/yyyy";
}

// Unloading: the units' finalisations in reverse order of initialisation.
// The application object goes with the library, with the windows it still owns.
__attribute__((destructor)) void LibraryDetach() {
  korva::services::FinalizeServiceUnits();
  korva::DestroyApplication();
}

}  // namespace
}  // namespace ven122

VEN122_EXPORT void DBSync(uintptr_t, void* databaseHandle, uintptr_t) {
  using namespace ven122;
  auto handle = static_cast<korva::dbe::DBHandle>(databaseHandle);
  korva::Application();  // the application object exists from here on
  InstallExceptionHandler();
  korva::db::TDatabase& db = DataModule_Library->Database1;
  db.CloseDataSets();
  db.Close();
  db.SetHandle(handle);
  const std::string parameters = ParametrosSessao();
  db.SetHandle(nullptr);
  db.Params().SetText(parameters);
  db.SetHandle(handle);
  int language = 1;
  if (!korva::TryStrToInt(db.Params().Values("LANGUAGE"), language)) language = 1;
  DataModule_Library->siLangDispatcher_Main.SetActiveLanguage(language);
}

VEN122_EXPORT void Ex_F_RMontagemCargas(uintptr_t, uintptr_t modal) {
  using namespace ven122;
  F_RMontagemCargas = CreateReportWindow(&korva::Application());
  Exibir(F_RMontagemCargas, (modal & 0xFF) != 0);
}

VEN122_EXPORT void LibExit(void) {
  using namespace ven122;
  RemoveExceptionHandler();
  for (const LoadTimeInstance& i : LoadTimeInstances()) i.free();
}
