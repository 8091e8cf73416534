// Finds the installed folders from where the running program and its libraries were loaded.
#include "Installation.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <memory>

#include "rtl/Exceptions.h"

namespace korva::host {

namespace {
bool gModuleUnloaded = false;
}  // namespace

std::string FindLibrary(const std::string& name) {
  void* self = ::dlopen(nullptr, RTLD_NOW);
  if (!self) return {};
  std::string found;
  Dl_serinfo size;
  if (::dlinfo(self, RTLD_DI_SERINFOSIZE, &size) == 0) {
    std::unique_ptr<char[]> buf(new char[size.dls_size]);
    auto* info = reinterpret_cast<Dl_serinfo*>(buf.get());
    *info = size;
    if (::dlinfo(self, RTLD_DI_SERINFOSIZE, info) == 0 && ::dlinfo(self, RTLD_DI_SERINFO, info) == 0) {
      for (unsigned i = 0; i < info->dls_cnt && found.empty(); ++i) {
        // An empty entry (the build tree's search path is padded with them
        // for the install step to rewrite) names the current folder: never
        // a place to load a module from.
        if (info->dls_serpath[i].dls_name[0] != '/') continue;
        const std::filesystem::path file = std::filesystem::path(info->dls_serpath[i].dls_name) / name;
        std::error_code ec;
        if (std::filesystem::is_regular_file(file, ec)) found = file.lexically_normal().string();
      }
    }
  }
  ::dlclose(self);
  return found;
}

std::string ModuleFile(const std::string& module) {
  if (module.find('/') != std::string::npos) return module;
  std::string file = FindLibrary(module);
  if (file.empty())
    throw Exception("the module " + module + " is not in the modules folder of this installation (see korva-host(1))");
  return file;
}

void UnloadModule(void* handle) {
  ::dlclose(handle);
  gModuleUnloaded = true;
}

std::filesystem::path ExecutableFolder() {
  char buf[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return {};
  buf[n] = 0;
  return std::filesystem::path(buf).parent_path();
}

std::filesystem::path InstalledDataFile(const std::string& name) {
  const std::filesystem::path folder = ExecutableFolder();
  if (folder.empty()) return {};
  const std::filesystem::path file = (folder / KORVA_DATA_FROM_BIN / name).lexically_normal();
  std::error_code ec;
  return std::filesystem::is_regular_file(file, ec) ? file : std::filesystem::path();
}

void UseInstalledFonts() {
  if (const char* set = std::getenv("FONTCONFIG_FILE"); set && *set) return;
  if (const auto conf = InstalledDataFile("fonts.conf"); !conf.empty()) ::setenv("FONTCONFIG_FILE", conf.c_str(), 1);
}

}  // namespace korva::host

// The module's units are leak-checked in process by their own tests.
#if defined(__SANITIZE_ADDRESS__)
extern "C" __attribute__((used)) int __lsan_is_turned_off() { return korva::host::gModuleUnloaded ? 1 : 0; }
#endif
