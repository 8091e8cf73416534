// The three exports as C++: DBSync adopts the host's connection and reads
// the hand-over, Ex_F_RMontagemCargas opens the window, LibExit frees.
#include "module/Exports.h"

#include <string>

#include "data/U_Datamodule_Library.h"
#include "data/U_KORVA.h"
#include "i18n/Language.h"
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

// A message to the host in the session's language (Portuguese until DBSync
// has read another from the hand-over).
std::string Texto(const std::string& pt, const std::string& es, const std::string& en) {
  switch (korva::i18n::Dispatcher().ActiveLanguage()) {
    case korva::i18n::Spanish: return es;
    case korva::i18n::English: return en;
    default: return pt;
  }
}

void RefuseAfterRelease(const char* exportName) {
  if (!released) return;
  const std::string name(exportName);
  throw korva::EInvalidOperation(
      Texto(name + " chamado depois de LibExit: o módulo já foi liberado e só volta a funcionar carregado de novo",
            name + " llamado después de LibExit: el módulo ya fue liberado y solo vuelve a funcionar cargado de nuevo",
            name + " called after LibExit: the module has been released and works again only once loaded anew"));
}

}  // namespace

void AttachToHost(void* databaseHandle) {
  RefuseAfterRelease("DBSync");
  // Without a handle the module would try a connection of its own and
  // report its missing server name, which says nothing to the host.
  if (!databaseHandle)
    throw korva::EDatabaseError(
        Texto("DBSync: nenhum handle de conexão foi informado; o segundo argumento deve ser o handle da conexão "
              "aberta do host",
              "DBSync: no se informó ningún handle de conexión; el segundo argumento debe ser el handle de la "
              "conexión abierta del host",
              "DBSync: no connection handle given; the second argument must be the handle of the host's open "
              "connection"));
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
