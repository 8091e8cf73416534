// A host that ends with the module still loaded, as hosts that keep their
// plug-ins until they end do: it opens its database, hands the module its
// connection, opens a modeless window and returns from main without
// unloading the library, after LibExit or not. The process must end as
// cleanly as after an unload.
// usage: module_exit_host LIBRARY DATABASE [libexit]
#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "dbe/Engine.h"
#include "module/ven122.h"
#include "routines/HostRoutines.h"

// The font libraries keep their caches for the life of the process (the
// module's windows never release the default font map): the leak checker of
// a sanitizer build is told they are not leaks.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\nleak:libpango-1.0.so\nleak:libpangoft2-1.0.so\nleak:libpangocairo-1.0.so\n"
         "leak:libcairo.so\nleak:libharfbuzz.so\n";
}

namespace {
bool Ok(const char* call, const char* answer) {
  if (answer) std::fprintf(stderr, "%s: %s\n", call, answer);
  return answer == nullptr;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4 || (argc == 4 && std::strcmp(argv[3], "libexit") != 0)) {
    std::fprintf(stderr, "usage: %s LIBRARY DATABASE [libexit]\n", argv[0]);
    return 2;
  }
  korva::host::InstallHostRoutines();
  // The host's connection stays open until the process ends.
  static std::unique_ptr<korva::dbe::Connection> connection;
  connection = korva::dbe::Connection::Open(argv[2], {.create = false});
  void* library = ::dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    std::fprintf(stderr, "%s\n", ::dlerror());
    return 2;
  }
  auto dbSync = reinterpret_cast<DBSyncProc>(::dlsym(library, "DBSync"));
  auto open = reinterpret_cast<Ex_F_RMontagemCargasProc>(::dlsym(library, "Ex_F_RMontagemCargas"));
  auto libExit = reinterpret_cast<LibExitProc>(::dlsym(library, "LibExit"));
  if (!dbSync || !open || !libExit) return 2;
  bool ok = Ok("DBSync", dbSync(0, connection->Handle(), 0)) && Ok("Ex_F_RMontagemCargas", open(0, 0));
  if (argc == 4) ok = Ok("LibExit", libExit()) && ok;
  return ok ? 0 : 1;
}
