// Reads the deployment settings from the machine's file and the user's; environment variables win.
#include "data/Deployment.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"

namespace ven122 {

namespace {

constexpr const char* kMachineSettings = "/etc/korva/ven122.conf";

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// Names compare without regard to case, as a parameter list's do.
using Lines = std::map<std::string, std::string>;

// A file that is not there is skipped; one that is there but cannot be read
// (no permission, a folder) is named, not silently left out.
void ReadInto(const std::string& path, Lines& lines) {
  std::error_code absent;
  if (!std::filesystem::exists(path, absent)) return;
  std::ifstream in(path, std::ios::binary);
  const int cause = errno;
  if (std::filesystem::is_directory(path, absent))
    throw korva::Exception("the settings file " + path + " cannot be read: it is a folder");
  if (!in) throw korva::Exception("the settings file " + path + " cannot be read: " + std::strerror(cause));
  std::string line;
  while (in && std::getline(in, line)) {
    const std::string t = korva::Trim(line);
    const auto eq = t.find('=');
    if (t.empty() || t[0] == '#' || eq == std::string::npos) continue;
    lines[korva::UpperCase(korva::Trim(t.substr(0, eq)))] = korva::Trim(t.substr(eq + 1));
  }
}

std::optional<DeploymentSettings>& Cache() {
  static std::optional<DeploymentSettings> cache;
  return cache;
}

}  // namespace

std::vector<std::string> DeploymentSettingsFiles() {
  if (const std::string only = Env("KORVA_SETTINGS"); !only.empty()) return {only};
  std::vector<std::string> files{kMachineSettings};
  // XDG base directories: a relative XDG_CONFIG_HOME is invalid and ignored.
  if (const std::string xdg = Env("XDG_CONFIG_HOME"); !xdg.empty() && xdg[0] == '/')
    files.push_back(xdg + "/korva/ven122.conf");
  else if (const std::string home = Env("HOME"); !home.empty())
    files.push_back(home + "/.config/korva/ven122.conf");
  return files;
}

std::string DeploymentSettingsPath() { return DeploymentSettingsFiles().back(); }

DeploymentSettings ReadDeploymentSettings(const std::vector<std::string>& files) {
  Lines lines;
  for (const auto& f : files) ReadInto(f, lines);
  auto pick = [&](const char* env, const char* name) {
    if (std::string v = Env(env); !v.empty()) return v;
    const auto it = lines.find(name);
    return it == lines.end() ? std::string() : it->second;
  };
  DeploymentSettings s;
  s.serverName = pick("KORVA_SERVER_NAME", "SERVER NAME");
  s.userName = pick("KORVA_USER_NAME", "USER NAME");
  s.password = pick("KORVA_PASSWORD", "PASSWORD");
  s.rolePassword = pick("KORVA_ROLE_PASSWORD", "ROLE PASSWORD");
  const std::string exportButton = korva::LowerCase(pick("KORVA_EXPORT_BUTTON", "EXPORT BUTTON"));
  s.exportButton = exportButton == "yes" || exportButton == "sim" || exportButton == "1" || exportButton == "true";
  return s;
}

const DeploymentSettings& Deployment() {
  auto& c = Cache();
  if (!c) c = ReadDeploymentSettings(DeploymentSettingsFiles());
  return *c;
}

void ReloadDeployment() { Cache() = ReadDeploymentSettings(DeploymentSettingsFiles()); }

}  // namespace ven122
