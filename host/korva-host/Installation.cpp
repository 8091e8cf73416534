#include "Installation.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>

namespace korva::host {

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
