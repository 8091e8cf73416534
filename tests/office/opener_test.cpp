// Opening a file for the user: the desktop's application registered for
// the type, else LibreOffice, each found the way the desktop finds them (its
// application entries, the PATH). Each case runs in a child process with its
// own desktop folders, since the desktop's registry is read once per process.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "FakeDesktop.h"
#include "office/Opener.h"
#include "rtl/Exceptions.h"

namespace korva::testing {
namespace {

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

// The program opened for the user inherits no secret of ours.
TEST(Opener, TheOpenedProgramGetsNoPasswordOfOurs) {
  Desktop d;
  d.RegisterSpreadsheetApplication();
  d.InstallLibreOffice();
  for (const auto open : {&office::AbrirComAplicativoPadrao, &office::AbrirComLibreOffice}) {
    const auto [code, text] = d.InChild([open] {
      ::setenv("KORVA_PASSWORD", "senha-1", 1);
      ::setenv("KORVA_ROLE_PASSWORD", "senha-2", 1);
      ::setenv("PGPASSWORD", "senha-3", 1);
      ::setenv("KORVA_SERVER_NAME", "postgresql://ana:senha-4@db/korva", 1);
      return open("/tmp/a.xlsx").Programa;
    });
    EXPECT_EQ(code, 0) << text;
  }
  // Each program writes its name, then its environment: both are awaited.
  const auto whole = [](const std::string& log) {
    std::size_t names = 0;
    for (auto at = log.find("KORVA_SERVER_NAME="); at != std::string::npos; at = log.find("KORVA_SERVER_NAME=", at + 1))
      ++names;
    return log.find("desktop") != std::string::npos && log.find("soffice") != std::string::npos && names == 2;
  };
  std::string log = d.WaitForLog();
  for (int i = 0; i < 500 && !whole(log); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    log = d.WaitForLog();
  }
  ASSERT_NE(log.find("soffice"), std::string::npos) << log;
  EXPECT_EQ(log.find("senha"), std::string::npos) << log;
  EXPECT_NE(log.find("KORVA_SERVER_NAME=postgresql://ana@db/korva"), std::string::npos) << log;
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
