// korva-host run: what the ERP does with a report module. It opens the
// database, prepares its own session (NLS settings, current company), leaves
// the hand-over rows for the module in the session table, loads the module
// and calls its exports in order: DBSync, Ex_F_RMontagemCargas, LibExit.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Arguments.h"
#include "Commands.h"
#include "Connect.h"
#include "Desktop.h"
#include "HostLoop.h"
#include "ModuleHost.h"
#include "data/Deployment.h"
#include "dbe/Engine.h"
#include "routines/HostRoutines.h"
#include "routines/SessionHandOver.h"
#include "rtl/Exceptions.h"

namespace korva::host {

namespace {

constexpr const char* kUsage =
    "usage: korva-host run [--db FILE] [--language N] [--company N] [--module PATH]\n"
    "                      [--modal | --modeless]\n"
    "\n"
    "Opens the VEN122 report window the way the ERP does.\n"
    "  --db FILE|URL   the database file or PostgreSQL server (see 'korva-host demo-db'); without it,\n"
    "                  the SERVER NAME of the settings files (see korva-host(1))\n"
    "  --language N    1 Portuguese (default), 2 Spanish, 3 English\n"
    "  --company N     the session's current company (default: the first the user\n"
    "                  may see)\n"
    "  --module PATH   the module library (default: libven122.so of the modules\n"
    "                  folder)\n"
    "  --modal         open the window modally and wait for it (default)\n"
    "  --modeless      open it without waiting; run until every window is closed\n";

struct RunOptions {
  std::string db;
  std::string module;
  int language = 1;
  std::optional<int> company;  // none: the first the user may see
  bool modal = true;
};

RunOptions Parse(int argc, char** argv) {
  RunOptions o;
  for (int i = 0; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> const char* {
      if (i + 1 >= argc) throw UsageError{a + " needs a value"};
      return argv[++i];
    };
    if (a == "--db") o.db = value();
    else if (a == "--language") o.language = WholeNumber<int>("--language", value());
    else if (a == "--company") o.company = WholeNumber<int>("--company", value());
    else if (a == "--module") o.module = value();
    else if (a == "--modal") o.modal = true;
    else if (a == "--modeless") o.modal = false;
    else throw UsageError{"unknown option '" + a + "'"};
  }
  if (o.module.empty()) o.module = DefaultModule();
  return o;
}

}  // namespace

int RunCommand(int argc, char** argv) {
  RunOptions o;
  try {
    if (WantsHelp(argc, argv)) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    o = Parse(argc, argv);
  } catch (const UsageError& e) {
    std::fprintf(stderr, "korva-host run: %s\n\n%s", e.message.c_str(), kUsage);
    return 2;
  }
  UseDesktopIdentity();
  // Started from the menu nobody reads the error output: the failure shows
  // in a message window too.
  auto fail = [](const std::string& message) {
    std::fprintf(stderr, "korva-host run: %s\n", message.c_str());
    ShowFailureWindow(message);
    return 1;
  };
  try {
    if (o.db.empty()) o.db = ven122::Deployment().serverName;
    if (o.db.empty())
      throw Exception("no database to open: give --db FILE, or set \"SERVER NAME=FILE\" in the settings file " +
                      ven122::DeploymentSettingsPath());
    if (!dbe::IsServerUrl(o.db) && !std::filesystem::exists(o.db))
      throw Exception("the database file " + o.db + " does not exist");
    InstallHostRoutines();
    auto connection = dbe::Connection::Open(o.db, ConnectOptionsFor(o.db));
    // A user who may see no company still gets the window, which says so.
    if (!o.company) o.company = std::max(FirstPermittedCompany(*connection), 1);
    PrepareHostSession(*connection, *o.company);
    LeaveHandOverRows(*connection, {{"LANGUAGE", std::to_string(o.language)},
                                    {"DEFAULT COMPANY", std::to_string(*o.company)},
                                    {"SERVER NAME", connection->Path()},
                                    {"USER NAME", connection->Session().user}});

    LoadedModule module(o.module);
    // Each export answers with NULL or a message that lives until the next
    // call; LibExit runs before unloading in every case, as the module
    // requires.
    std::string failure;
    auto failed = [&failure](const char* message) {
      if (message && failure.empty()) failure = *message ? message : "the module failed without a message";
      return message != nullptr;
    };
    if (!failed(module.DBSync(0, connection->Handle(), 0)) &&
        !failed(module.Ex_F_RMontagemCargas(0, o.modal ? 1 : 0)) && !o.modal) {
      try {
        RunHostLoop();
      } catch (const std::exception& e) {
        failure = e.what();
      }
    }
    failed(module.LibExit());
    if (failure.empty()) return 0;
    return fail(failure);
  } catch (const Exception& e) {
    return fail(e.Message);
  } catch (const std::exception& e) {
    return fail(e.what());
  }
}

}  // namespace korva::host
