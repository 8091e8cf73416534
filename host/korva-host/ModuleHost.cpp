#include "ModuleHost.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <filesystem>

#include "dbe/Engine.h"
#include "rtl/Exceptions.h"

namespace korva::host {

std::string DefaultModule() {
  char buf[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n > 0) {
    buf[n] = 0;
    const std::filesystem::path exe(buf);
    // Installed: ../lib beside bin; build tree: the module's own folder.
    for (const auto& p : {exe.parent_path() / "libven122.so", exe.parent_path().parent_path() / "lib" / "libven122.so"})
      if (std::filesystem::exists(p)) return p.string();
  }
  return KORVA_BUILT_MODULE;
}

void PrepareHostSession(dbe::Connection& c, int company) {
  c.Execute("BEGIN KORVA.SET_NLS_PARAMETERS; END;");
  c.Execute("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:empresa); END;", {{"empresa", Variant(static_cast<double>(company))}});
}

LoadedModule::LoadedModule(const std::string& path) {
  if (!std::filesystem::exists(path)) throw Exception("the module " + path + " does not exist");
  handle_ = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle_) throw Exception(std::string("cannot load the module: ") + ::dlerror());
  DBSync = reinterpret_cast<DBSyncProc>(Find("DBSync"));
  Ex_F_RMontagemCargas = reinterpret_cast<Ex_F_RMontagemCargasProc>(Find("Ex_F_RMontagemCargas"));
  LibExit = reinterpret_cast<LibExitProc>(Find("LibExit"));
}

LoadedModule::~LoadedModule() {
  if (handle_) ::dlclose(handle_);
}

void* LoadedModule::Find(const char* name) {
  ::dlerror();
  void* p = ::dlsym(handle_, name);
  if (!p) {
    ::dlclose(handle_);
    handle_ = nullptr;
    throw Exception(std::string("the module has no export ") + name);
  }
  return p;
}

}  // namespace korva::host
