#include "data/Deployment.h"

#include <cstdlib>
#include <fstream>
#include <optional>

#include "rtl/StringList.h"
#include "rtl/SysUtils.h"

namespace ven122 {

std::string DeploymentSettingsPath() {
  if (const char* p = std::getenv("KORVA_SETTINGS"); p && *p) return p;
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::string(home) + "/.config/korva/ven122.conf";
  return {};
}

namespace {

DeploymentSettings Read() {
  DeploymentSettings s;
  korva::TStringList lines;
  const std::string path = DeploymentSettingsPath();
  if (!path.empty()) {
    std::ifstream in(path, std::ios::binary);
    if (in) {
      std::string line;
      while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string t = korva::Trim(line);
        if (t.empty() || t[0] == '#') continue;
        lines.Add(t);
      }
    }
  }
  auto pick = [&](const char* env, const char* name) {
    if (const char* v = std::getenv(env); v && *v) return std::string(v);
    return korva::Trim(lines.Values(name));
  };
  s.serverName = pick("KORVA_SERVER_NAME", "SERVER NAME");
  s.userName = pick("KORVA_USER_NAME", "USER NAME");
  s.password = pick("KORVA_PASSWORD", "PASSWORD");
  s.rolePassword = pick("KORVA_ROLE_PASSWORD", "ROLE PASSWORD");
  return s;
}

std::optional<DeploymentSettings>& Cache() {
  static std::optional<DeploymentSettings> cache;
  return cache;
}

}  // namespace

const DeploymentSettings& Deployment() {
  auto& c = Cache();
  if (!c) c = Read();
  return *c;
}

void ReloadDeployment() { Cache() = Read(); }

}  // namespace ven122
