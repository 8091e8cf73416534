// Loads the report module, prepares the host's own session and calls the module's exports.
#include "ModuleHost.h"

#include <dlfcn.h>
#include <filesystem>

#include "Installation.h"

#include "dbe/Engine.h"
#include "rtl/Exceptions.h"

namespace korva::host {

// A bare name, so ModuleFile searches the library folders for it instead of taking it as a path.
std::string DefaultModule() { return "libven122.so"; }

void PrepareHostSession(dbe::Connection& c, int company) {
  c.Execute("BEGIN KORVA.SET_NLS_PARAMETERS; END;");
  c.Execute("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:empresa); END;", {{"empresa", Variant(static_cast<double>(company))}});
}

int FirstPermittedCompany(dbe::Connection& c) {
  // MIN over no rows still gives one row holding NULL, which becomes the 0 that callers read as
  // "no company".
  const Variant first = c.QueryValue("SELECT MIN(codigo_empresa) FROM korva.empresas_permitidas");
  return first.IsNull() ? 0 : first.ToInt();
}

LoadedModule::LoadedModule(const std::string& module) {
  const std::string path = ModuleFile(module);
  if (!std::filesystem::exists(path)) throw Exception("the module " + path + " does not exist");
  // RTLD_NOW makes an unresolved function fail here, not halfway through a report; RTLD_LOCAL
  // keeps the module's symbols from libraries loaded later.
  handle_ = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle_) throw Exception(std::string("cannot load the module: ") + ::dlerror());
  DBSync = reinterpret_cast<DBSyncProc>(Find("DBSync"));
  Ex_F_RMontagemCargas = reinterpret_cast<Ex_F_RMontagemCargasProc>(Find("Ex_F_RMontagemCargas"));
  LibExit = reinterpret_cast<LibExitProc>(Find("LibExit"));
}

LoadedModule::~LoadedModule() {
  if (handle_) UnloadModule(handle_);
}

void* LoadedModule::Find(const char* name) {
  ::dlerror();
  void* p = ::dlsym(handle_, name);
  if (!p) {
    // Find runs inside the constructor, and a constructor that throws gets no destructor call, so
    // the handle must be released here.
    UnloadModule(handle_);
    handle_ = nullptr;
    throw Exception(std::string("the module has no export ") + name);
  }
  return p;
}

}  // namespace korva::host
