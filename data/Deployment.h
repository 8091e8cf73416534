// Deployment settings of an installation: the parameters of an own
// connection (server, user, password) and the password of the KORVA_USER
// role. They live outside the code: in the file named by KORVA_SETTINGS
// (default ~/.config/korva/ven122.conf; "NAME=value" lines, # comments),
// each overridable by an environment variable (KORVA_SERVER_NAME,
// KORVA_USER_NAME, KORVA_PASSWORD, KORVA_ROLE_PASSWORD). Passwords are
// never logged or shown.
#pragma once
#include <string>

namespace ven122 {

struct DeploymentSettings {
  std::string serverName;
  std::string userName;
  std::string password;
  std::string rolePassword;
};

// Read once, on first use.
const DeploymentSettings& Deployment();
// The settings file read (empty when there is none to name: no KORVA_SETTINGS
// and no home folder).
std::string DeploymentSettingsPath();
// Reads the settings again (after the environment or the file changed).
void ReloadDeployment();

}  // namespace ven122
