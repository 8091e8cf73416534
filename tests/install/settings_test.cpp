// Where an installation's settings come from: the machine's file, the user's
// file in the XDG configuration folder (each name of the user's file wins),
// the environment over both, and KORVA_SETTINGS naming the one file instead.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "data/Deployment.h"
#include "rtl/Exceptions.h"

namespace ven122 {
namespace {

namespace fs = std::filesystem;

// Sets (or, with nullopt, removes) an environment variable for one scope.
class ScopedEnv {
public:
  // The old value is copied into a string before the change, since the pointer from getenv may not
  // survive setenv. The name is kept as a bare pointer and must outlive the object, as a literal
  // does. An empty string sets the variable to empty, which is not the same as removing it.
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) ::setenv(name, value->c_str(), 1);
    else ::unsetenv(name);
  }
  // A variable that was not set before is removed again rather than left empty. Nested scopes
  // unwind in reverse order, so each finds the value it replaced.
  ~ScopedEnv() {
    if (old_) ::setenv(name_, old_->c_str(), 1);
    else ::unsetenv(name_);
  }
  // A copy would put the old value back a second time, possibly over a later change.
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
  const char* name_;
  std::optional<std::string> old_;
};

constexpr const char* kMachine = "/etc/korva/ven122.conf";

TEST(DeploymentSettings, FilesFollowTheXdgBaseDirectoriesAfterTheMachinesFile) {
  using V = std::optional<std::string>;
  // In these columns {} means the variable is not set and "" means it is set but empty; the cases
  // expect both to lead to the same files.
  const struct {
    V settings, xdg, home;
    std::vector<std::string> files;
  } cases[] = {
      {{}, "/x/cfg", "/h", {kMachine, "/x/cfg/korva/ven122.conf"}},
      {{}, {}, "/h", {kMachine, "/h/.config/korva/ven122.conf"}},
      {{}, "", "/h", {kMachine, "/h/.config/korva/ven122.conf"}},
      // A relative XDG_CONFIG_HOME is invalid and ignored.
      {{}, "cfg", "/h", {kMachine, "/h/.config/korva/ven122.conf"}},
      {{}, {}, {}, {kMachine}},
      {{}, "/x/cfg", {}, {kMachine, "/x/cfg/korva/ven122.conf"}},
      {"/s/um.conf", "/x/cfg", "/h", {"/s/um.conf"}},
      {"", "/x/cfg", "/h", {kMachine, "/x/cfg/korva/ven122.conf"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.settings.value_or("(unset)") + " " + c.xdg.value_or("(unset)") + " " + c.home.value_or("(unset)"));
    // All three variables are set or removed in every pass, so the machine's own environment
    // cannot decide a case, and they hold until both expectations have run.
    ScopedEnv s("KORVA_SETTINGS", c.settings), x("XDG_CONFIG_HOME", c.xdg), h("HOME", c.home);
    // The order counts as well as the names, because a later file overrides an earlier one.
    EXPECT_EQ(DeploymentSettingsFiles(), c.files);
    // The file named to a user who must fill in a setting is the last one read.
    EXPECT_EQ(DeploymentSettingsPath(), c.files.back());
  }
}

class SettingsFiles : public ::testing::Test {
protected:
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) / "korva-settings-test";
    // The folder's name is fixed, so files left by a run that broke off are cleared first.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  // The stream is a temporary that closes at the end of its statement, so the text is on disk
  // before the path is returned. Binary mode keeps the line ends exactly as given. A folder within
  // the name must already exist.
  std::string Write(const char* name, const std::string& text) {
    const std::string path = (dir_ / name).string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  fs::path dir_;
  // The environment wins over the files, so these four are removed while a test runs; otherwise a
  // value set on the developer's machine would hide what the files say. As members they go back
  // only after TearDown.
  ScopedEnv server_{"KORVA_SERVER_NAME", std::nullopt}, user_{"KORVA_USER_NAME", std::nullopt},
      password_{"KORVA_PASSWORD", std::nullopt}, role_{"KORVA_ROLE_PASSWORD", std::nullopt};
};

TEST_F(SettingsFiles, TheUsersLinesWinNameByNameAndTheEnvironmentWinsOverBoth) {
  // The machine's file has a comment line and CRLF line ends; neither may show up in a value.
  const std::string machine = Write("machine.conf",
                                    "# the whole machine\r\n"
                                    "SERVER NAME=/srv/korva/empresa.db\r\n"
                                    "USER NAME=maquina\r\n"
                                    "PASSWORD=senha-da-maquina\r\n"
                                    "ROLE PASSWORD=papel-da-maquina\r\n");
  // Names match in any case, and blanks around the name, the equals sign and the value are
  // dropped, while those inside the password stay.
  const std::string user = Write("user.conf",
                                 "user name = usuario\n"
                                 "  PASSWORD=senha do usuario  \n"
                                 "ROLE PASSWORD=\n");
  const std::string missing = (dir_ / "missing.conf").string();

  // A file that does not exist is passed over, even between two others. The server name appears
  // only in the machine's file and so comes through.
  DeploymentSettings s = ReadDeploymentSettings({machine, missing, user});
  EXPECT_EQ(s.serverName, "/srv/korva/empresa.db");
  EXPECT_EQ(s.userName, "usuario");
  EXPECT_EQ(s.password, "senha do usuario");
  EXPECT_EQ(s.rolePassword, "");  // a name the user leaves blank clears the machine's value

  // With the order turned round the machine's lines win: position in the list decides, and a value
  // that was blanked earlier can be filled again.
  s = ReadDeploymentSettings({user, machine});
  EXPECT_EQ(s.userName, "maquina");
  EXPECT_EQ(s.rolePassword, "papel-da-maquina");

  // Set only now, so the two reads above saw the files alone. The user name has no variable here
  // and still comes from the user's file.
  ScopedEnv server("KORVA_SERVER_NAME", "/tmp/outro.db"), role("KORVA_ROLE_PASSWORD", "papel-do-ambiente");
  s = ReadDeploymentSettings({machine, user});
  EXPECT_EQ(s.serverName, "/tmp/outro.db");
  EXPECT_EQ(s.rolePassword, "papel-do-ambiente");
  EXPECT_EQ(s.userName, "usuario");
}

TEST_F(SettingsFiles, DeploymentReadsTheFilesOfTheEnvironment) {
  // Write creates the file but not its folder.
  fs::create_directories(dir_ / "korva");
  Write("korva/ven122.conf", "SERVER NAME=/dados/da-usuaria.db\n");
  {
    ScopedEnv s("KORVA_SETTINGS", std::nullopt), x("XDG_CONFIG_HOME", dir_.string());
    // The reload has to come after the variables are set, for it is what makes Deployment() follow
    // them.
    ReloadDeployment();
    EXPECT_EQ(Deployment().serverName, "/dados/da-usuaria.db");
  }
  {
    // The file from the first block is still in place under XDG_CONFIG_HOME; KORVA_SETTINGS must
    // keep it from being used.
    ScopedEnv s("KORVA_SETTINGS", Write("only.conf", "SERVER NAME=/dados/so-este.db\n")), x("XDG_CONFIG_HOME", dir_.string());
    ReloadDeployment();
    EXPECT_EQ(Deployment().serverName, "/dados/so-este.db");
  }
  // Both scopes have put their variables back by now; without this reload, later tests in the
  // program would go on seeing settings from a folder that TearDown deletes.
  ReloadDeployment();
}

TEST_F(SettingsFiles, AFileThatIsThereButCannotBeReadIsNamed) {
  const std::string user = Write("user.conf", "SERVER NAME=/dados/empresa.db\n");
  // A folder where a file is expected exists but cannot be read as one, whoever runs the test,
  // root included.
  const fs::path folder = dir_ / "ven122.conf";
  fs::create_directories(folder);
  // Tried first and last in the list: a readable file before or after it must not hide the
  // failure.
  for (const std::vector<std::string>& files :
       {std::vector<std::string>{folder.string(), user}, std::vector<std::string>{user, folder.string()}}) {
    try {
      ReadDeploymentSettings(files);
      ADD_FAILURE() << "a folder read as settings";
    } catch (const korva::Exception& e) {
      EXPECT_NE(e.Message.find(folder.string()), std::string::npos) << e.Message;
    }
  }
  // Without the right to read it (an unprivileged user; root reads anything).
  if (::geteuid() != 0) {
    const std::string closed = Write("closed.conf", "SERVER NAME=/dados/fechado.db\n");
    // Taking away the file's own rights does not hinder TearDown, since deleting it depends on the
    // rights of the folder.
    fs::permissions(closed, fs::perms::none);
    EXPECT_THROW(ReadDeploymentSettings({closed}), korva::Exception);
  }
}

}  // namespace
}  // namespace ven122
