// File names kept in stored layouts, made paths of this system.
#include <cstdlib>
#include <fstream>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "report/Report.h"
#include "rtl/SysUtils.h"

namespace korva::report {

namespace {
// Turns a stored file name that begins with this placeholder into a path under the user's
// documents folder, and returns other names unchanged. The folder is the one the desktop
// configures, else "Documents" in the home folder, else the home folder itself.
constexpr std::string_view kMyDocuments = "($MyDocuments)";

bool IsFolder(const std::string& path) {
  struct stat st;
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  // Without a usable HOME, the system's user database supplies the folder.
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return "/";
}

// The documents folder named in the desktop's user-dirs.dirs: a line
// XDG_DOCUMENTS_DIR="$HOME/Documentos" or with an absolute path.
std::string DesktopDocumentsFolder(const std::string& home) {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is ignored, as the XDG rules ask.
  const std::string dir = config && *config == '/' ? config : home + "/.config";
  std::ifstream in(dir + "/user-dirs.dirs");
  std::string line;
  while (std::getline(in, line)) {
    const std::string t = Trim(line);
    const std::string key = "XDG_DOCUMENTS_DIR=";
    if (t.rfind(key, 0) != 0) continue;
    std::string value = t.substr(key.size());
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') continue;
    value = value.substr(1, value.size() - 2);
    // With home "/home/u", the value "$HOME/Documentos" drops its first 5 characters and becomes
    // "/home/u/Documentos".
    if (value.rfind("$HOME", 0) == 0) return home + value.substr(5);
    if (!value.empty() && value.front() == '/') return value;
  }
  return {};
}
}  // namespace

std::string DocumentsFolder() {
  const std::string home = HomeFolder();
  // The configured folder may no longer exist, so it is checked before use; an empty answer fails
  // the same check.
  if (std::string desktop = DesktopDocumentsFolder(home); IsFolder(desktop)) return desktop;
  if (IsFolder(home + "/Documents")) return home + "/Documents";
  return home;
}

std::string ExpandFileName(const std::string& stored) {
  if (stored.size() < kMyDocuments.size() || !SameText(stored.substr(0, kMyDocuments.size()), kMyDocuments))
    return stored;
  std::string rest = stored.substr(kMyDocuments.size());
  for (char& c : rest)
    if (c == '\\') c = '/';
  std::string folder = DocumentsFolder();
  // Exactly one slash must join the two parts: "($MyDocuments)\a\b.txt" leaves "/a/b.txt", and a
  // remainder without a leading slash gains one here.
  if (!rest.empty() && rest.front() != '/') rest.insert(rest.begin(), '/');
  if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder == "/" ? rest : folder + rest;
}

}  // namespace korva::report
