// The three exports as C++: DBSync adopts the host's connection and reads
// the hand-over, Ex_F_RMontagemCargas opens the window, LibExit frees.
#include "module/Exports.h"

#include <string>

#include "data/U_Datamodule_Library.h"
#include "data/U_KORVA.h"
#include "module/Exibir.h"
#include "module/Instances.h"
#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"
#include "ui/Application.h"
#include "ui/Form.h"

namespace ven122 {

korva::TCustomForm* F_RMontagemCargas = nullptr;

namespace {

// Set by LibExit; a new load of the library starts without it.
bool released = false;

void RefuseAfterRelease(const char* exportName) {
  if (released)
    throw korva::EInvalidOperation(std::string(exportName) +
                                   " chamado depois de LibExit: o módulo já foi liberado e só volta a "
                                   "funcionar carregado de novo");
}

}  // namespace

void AttachToHost(void* databaseHandle) {
  RefuseAfterRelease("DBSync");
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

void OpenReportWindow(bool modal) {
  RefuseAfterRelease("Ex_F_RMontagemCargas");
  F_RMontagemCargas = CreateReportWindow(&korva::Application());
  Exibir(F_RMontagemCargas, modal);
}

void ReleaseModule() {
  RefuseAfterRelease("LibExit");
  released = true;
  RemoveExceptionHandler();
  for (const LoadTimeInstance& i : LoadTimeInstances()) i.free();
}

}  // namespace ven122
