// Deployment settings of an installation: the parameters of an own
// connection (server, user, password), the password of the KORVA_USER
// role, and whether report windows offer their Exportar button. They live outside the code, in "NAME=value" lines (# comments) of
// the machine's /etc/korva/ven122.conf and then the user's
// $XDG_CONFIG_HOME/korva/ven122.conf (~/.config/korva/ven122.conf), a name
// in the user's file replacing the machine's; KORVA_SETTINGS names one file
// to read instead of both. Each is overridable by an environment variable
// (KORVA_SERVER_NAME, KORVA_USER_NAME, KORVA_PASSWORD, KORVA_ROLE_PASSWORD,
// KORVA_EXPORT_BUTTON).
// Passwords are never logged or shown.
#pragma once
#include <string>
#include <vector>

namespace ven122 {

struct DeploymentSettings {
  std::string serverName;
  std::string userName;
  std::string password;
  std::string rolePassword;
  // "EXPORT BUTTON=yes": the VEN122 window shows Exportar (hidden by default,
  // as the company's other report windows keep it).
  bool exportButton = false;
};

// Read once, on first use.
const DeploymentSettings& Deployment();
// The settings files in the order they are read, later names replacing
// earlier ones (files that do not exist are skipped).
std::vector<std::string> DeploymentSettingsFiles();
// The file to name to a user who must fill in a setting: the last one read
// (the user's own, or the machine's when there is no home folder to name).
std::string DeploymentSettingsPath();
// The settings of the given files, then of the environment.
DeploymentSettings ReadDeploymentSettings(const std::vector<std::string>& files);
// Reads the settings again (after the environment or the files changed).
void ReloadDeployment();

}  // namespace ven122
