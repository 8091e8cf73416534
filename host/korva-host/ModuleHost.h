// What korva-host does as the ERP around a report module: prepare its own
// session on the database, find and load the module, and reach its three
// exports. Shared by the commands that load the module.
#pragma once
#include <string>

#include "module/ven122.h"

namespace korva::dbe {
class Connection;
}

namespace korva::host {

// The module loaded when none is named: libven122.so of the modules folder
// (see ModuleFile).
std::string DefaultModule();

// The host's session: NLS settings and the current company.
void PrepareHostSession(dbe::Connection& c, int company);

// The lowest company the session's user may see; 0 when there is none.
int FirstPermittedCompany(dbe::Connection& c);

// The three exports of a loaded module; unloads it when it goes.
class LoadedModule {
public:
  // A path, or a name found by ModuleFile. Raises Exception when the file
  // is missing, cannot be loaded or lacks an export.
  explicit LoadedModule(const std::string& module);
  ~LoadedModule();
  LoadedModule(const LoadedModule&) = delete;
  LoadedModule& operator=(const LoadedModule&) = delete;

  DBSyncProc DBSync = nullptr;
  Ex_F_RMontagemCargasProc Ex_F_RMontagemCargas = nullptr;
  LibExitProc LibExit = nullptr;

private:
  void* Find(const char* name);
  void* handle_ = nullptr;
};

}  // namespace korva::host
