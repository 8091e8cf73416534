// A desktop of its own for a test: application entries, the user's choice
// of application per type, and a PATH, all in a scratch folder. Programs
// "installed" there only note how they were started. The desktop's
// registry is read once per process, so what uses it runs in a child.
// The programs also note any password their environment holds.
#pragma once
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

#include "OfficeReaders.h"
#include "office/Opener.h"
#include "rtl/Exceptions.h"

namespace korva::testing {

// A desktop with nothing registered and an empty PATH, to which a case adds
// a spreadsheet application entry and/or a LibreOffice program; both only
// note the arguments they were started with.
class Desktop {
public:
  Desktop() {
    for (const char* d : {"data/applications", "none", "config", "bin"}) fs::create_directories(dir_.Path() / d);
  }
  std::string Log() const { return dir_.File("log"); }

  void RegisterSpreadsheetApplication() {
    const std::string program = Program("planilha-teste", "desktop");
    std::ofstream(dir_.File("data/applications/planilha-teste.desktop"))
        << "[Desktop Entry]\nType=Application\nName=Planilha de Teste\nExec=" << program << " %f\n"
        << "MimeType=" << office::kXlsxMimeType << ";\n";
    // The user's choice of application for the type.
    std::ofstream(dir_.File("config/mimeapps.list"))
        << "[Default Applications]\n" << office::kXlsxMimeType << "=planilha-teste.desktop;\n";
  }
  void InstallLibreOffice() { Program("bin/soffice", "soffice"); }

  std::vector<std::string> Environment() const {
    return {"XDG_DATA_HOME=" + dir_.File("data"), "XDG_DATA_DIRS=" + dir_.File("none"),
            "XDG_CONFIG_HOME=" + dir_.File("config"), "XDG_CONFIG_DIRS=" + dir_.File("none"),
            "PATH=" + dir_.File("bin"), "GIO_USE_VFS=local", "DBUS_SESSION_BUS_ADDRESS=", "DISPLAY="};
  }

  // Runs `f` in a child with this desktop's environment; its exit code and
  // what it printed on standard output.
  std::pair<int, std::string> InChild(const std::function<std::string()>& f) const {
    const std::string out = dir_.File("child-out");
    const pid_t pid = ::fork();
    if (pid == 0) {
      for (const auto& e : Environment()) {
        const auto eq = e.find('=');
        if (eq + 1 == e.size()) ::unsetenv(e.substr(0, eq).c_str());
        else ::setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
      }
      int code = 0;
      std::string text;
      try {
        text = f();
      } catch (const Exception& e) {
        text = e.Message;
        code = 1;
      }
      std::ofstream(out) << text;
      ::_exit(code);
    }
    int st = 0;
    ::waitpid(pid, &st, 0);
    return {WIFEXITED(st) ? WEXITSTATUS(st) : -1, ReadFile(out)};
  }

  // What the started programs noted, once a whole line is there (they run on
  // their own and each notes one line in one write); gives up after 10 s.
  std::string WaitForLog() const {
    std::string log;
    for (int i = 0; i < 1000; ++i) {
      log = fs::exists(Log()) ? ReadFile(Log()) : std::string();
      if (!log.empty() && log.back() == '\n') break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return log;
  }

private:
  std::string Program(const std::string& name, const std::string& tag) {
    const std::string path = dir_.File(name);
    // Secrets it was started with would show after the arguments.
    std::ofstream(path) << "#!/bin/sh\necho \"" << tag << " $*\" >> '" << Log() << "'\n"
                        << "/usr/bin/env | /usr/bin/grep -E 'PASSWORD|^KORVA_SERVER_NAME=' >> '" << Log() << "'\n";
    ::chmod(path.c_str(), 0755);
    return path;
  }
  Scratch dir_{"korva-desktop"};
};

}  // namespace korva::testing
