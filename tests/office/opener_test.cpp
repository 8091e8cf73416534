// Opening a file for the user: the desktop's application registered for
// the type, else LibreOffice, each found the way the desktop finds them (its
// application entries, the PATH). Each case runs in a child process with its
// own desktop folders, since the desktop's registry is read once per process.
#include <gtest/gtest.h>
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
namespace {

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

  // What the started programs noted, once they have (they run on their own).
  std::string WaitForLog() const {
    for (int i = 0; i < 100 && !fs::exists(Log()); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return ReadFile(Log());
  }

private:
  std::string Program(const std::string& name, const std::string& tag) {
    const std::string path = dir_.File(name);
    std::ofstream(path) << "#!/bin/sh\necho \"" << tag << " $*\" >> '" << Log() << "'\n";
    ::chmod(path.c_str(), 0755);
    return path;
  }
  Scratch dir_{"korva-desktop"};
};

TEST(Opener, TheDesktopsApplicationForTheTypeOpensTheFile) {
  Desktop d;
  d.RegisterSpreadsheetApplication();
  d.InstallLibreOffice();
  const auto [code, text] = d.InChild([] {
    const office::TAplicativo a = office::AbrirComAplicativoPadrao("/tmp/relatorio mensal.xlsx");
    return a.Programa + "|" + a.Documento;
  });
  EXPECT_EQ(code, 0) << text;
  EXPECT_EQ(text, "planilha-teste.desktop|/tmp/relatorio mensal.xlsx");
  EXPECT_EQ(d.WaitForLog(), "desktop /tmp/relatorio mensal.xlsx\n");
}

TEST(Opener, WithoutARegisteredApplicationTheDesktopOpeningFailsAndLibreOfficeOpensTheFileAsAUrl) {
  Desktop d;
  d.InstallLibreOffice();
  const auto [code, text] = d.InChild([] { return office::AbrirComAplicativoPadrao("/tmp/a.xlsx").Programa; });
  EXPECT_EQ(code, 1);
  EXPECT_EQ(text, std::string("A área de trabalho não registra um aplicativo para arquivos ") + office::kXlsxMimeType);
  const auto [code2, text2] = d.InChild([] {
    const office::TAplicativo a = office::AbrirComLibreOffice("/tmp/relatório de maio.xlsx");
    return a.Documento;
  });
  EXPECT_EQ(code2, 0) << text2;
  EXPECT_EQ(text2, "file:///tmp/relat%C3%B3rio%20de%20maio.xlsx");
  EXPECT_EQ(d.WaitForLog(), "soffice file:///tmp/relat%C3%B3rio%20de%20maio.xlsx\n");
}

TEST(Opener, WithoutLibreOfficeItsOpeningFails) {
  Desktop d;
  const auto [code, text] = d.InChild([] { return office::AbrirComLibreOffice("/tmp/a.xlsx").Programa; });
  EXPECT_EQ(code, 1);
  EXPECT_EQ(text, "O LibreOffice não está instalado");
}

TEST(Opener, FileTypesAndUrls) {
  EXPECT_EQ(office::TipoDoArquivo("/tmp/A.XLSX"), office::kXlsxMimeType);
  EXPECT_EQ(office::TipoDoArquivo("/tmp/a.pdf"), "application/pdf");
  const std::string cwd = fs::current_path().string();
  EXPECT_EQ(office::UrlDoArquivo("/tmp/x/../a#1.xlsx"), "file:///tmp/a%231.xlsx");
  EXPECT_EQ(office::UrlDoArquivo("b.xlsx"), office::UrlDoArquivo(cwd + "/b.xlsx"));
}

}  // namespace
}  // namespace korva::testing
