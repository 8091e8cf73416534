// The export dialog headless, as a user drives it: its layout and default
// format, an empty path, the PDF suffix, the format switch, the file button
// and its cancel, saving twice, the hidden report window it works through,
// and a PDF that cannot be written.
#include <gtest/gtest.h>

#include "ExportFixture.h"
#include "FileWriteChecks.h"
#include "Fixture.h"
#include "U_RelatorioExportar.h"
#include "i18n/Language.h"
#include "office/WorkbookInfo.h"

namespace korva::testing {
namespace {

// Plays a user's session with the export dialog. A test first queues its steps with Passo and
// Responder, then calls Exportar, which opens the dialog and returns once a step has closed it.
// Steps therefore run in queue order inside that call, and their last one has to close the dialog.
// Messages and written files are checked after it returns. The PDF failure test skips the dialog
// and calls the export method directly.
class Dialogo : public ExportFixture {
protected:
  // Steps played while the dialog is shown; a step raising fails the test.
  void Passo(std::function<void()> f) {
    // Owns the function, because the step runs long after Passo has returned. The exception is
    // caught here so that the remaining steps, including the one that closes the dialog, still get
    // their turn.
    User().Queue([f = std::move(f)] {
      try {
        f();
      } catch (const Exception& e) {
        ADD_FAILURE() << e.Message;
      }
    });
  }
  // Reads the global on each call because the dialog is created anew per opening; use it inside a
  // step, while the dialog exists.
  TF_RelatorioExportar& D() {
    EXPECT_NE(F_RelatorioExportar, nullptr);
    return *F_RelatorioExportar;
  }
  void Exportar() { form_->exportar_relatorio(&query_, &relatorio_.report, 5); }
  // Sorted, so comparisons do not depend on the order in which the folder is listed.
  std::vector<std::string> Gravados() {
    auto v = filecheck::Others(Saida(), {});
    std::sort(v.begin(), v.end());
    return v;
  }

  // The source of the PDFs, while the workbooks come from query_. The dialog keeps a pointer to
  // its report, so it has to live as long as the dialog does.
  fixture::OrdersReport relatorio_{fixture::SampleOrders()};
};

TEST_F(Dialogo, OpensWithExcelChosenOverAHiddenReportWindowItReleases) {
  // Its texts stay Portuguese in any language.
  i18n::Dispatcher().SetActiveLanguage(3);
  TF_Print_Form5* oculto = nullptr;
  Passo([&] {
    TF_RelatorioExportar& d = D();
    EXPECT_EQ(Application().ActiveForm(), &d);
    EXPECT_EQ(d.Caption(), "Exportar");
    EXPECT_EQ(d.ClientWidth(), 489);
    EXPECT_EQ(d.ClientHeight(), 168);
    EXPECT_EQ(d.B_Localiza->Caption(), "&Salvar");
    EXPECT_EQ(d.B_Localiza->Hint, "Salvar");
    EXPECT_TRUE(d.B_Localiza->Visible());
    EXPECT_FALSE(d.b_detalhe->Visible());
    EXPECT_FALSE(d.b_imprime->Visible());
    EXPECT_FALSE(d.b_grafico->Visible());
    EXPECT_EQ(d.Label1->Caption(), "Formato");
    EXPECT_EQ(d.Label11->Caption(), "Caminho");
    // A failed ASSERT leaves just this lambda: the checks below are skipped, but the Esc step
    // still runs and closes the dialog.
    ASSERT_EQ(d.cxComboFormaExportar->ItemCount(), 2);
    EXPECT_EQ(d.cxComboFormaExportar->ItemText(0), "Excel");
    EXPECT_EQ(d.cxComboFormaExportar->ItemText(1), "PDF");
    EXPECT_EQ(d.cxComboFormaExportar->ItemIndex(), 0);
    EXPECT_EQ(d.caminho->Text(), "");
    EXPECT_EQ(d.SaveDialog1->DefaultExt, "xlsx");
    EXPECT_EQ(d.Q_Registro, &query_);
    EXPECT_EQ(d.ppRelatorio, &relatorio_.report);
    EXPECT_EQ(d.NumeroTotalColunas, 5);
    // Kept for after the dialog closes. The checks below show that the dialog works through a
    // second, invisible window and not through form_, on which it was opened.
    oculto = F_Print_Form5;
    ASSERT_NE(oculto, nullptr);
    EXPECT_NE(oculto, form_);
    EXPECT_FALSE(oculto->Visible());
  });
  Passo([] { User().PressKeys("", "Esc"); });
  Exportar();
  // Leaves language 1 active for whatever runs next in this process.
  i18n::Dispatcher().SetActiveLanguage(1);
  EXPECT_EQ(Application().ActiveForm(), nullptr) << "Esc closes the dialog";
  // Released: both go once the pending messages have run.
  const std::string nome = oculto->Name();
  // The window's name had to be read before this call, since `oculto` points to a released window
  // afterwards.
  Application().ProcessMessages();
  EXPECT_EQ(F_Print_Form5, nullptr);
  EXPECT_EQ(F_RelatorioExportar, nullptr);
  EXPECT_EQ(Application().FindComponent(nome), nullptr);
  EXPECT_EQ(Application().FindComponent("F_RelatorioExportar"), nullptr);
  // A second opening creates them again under the same names.
  Passo([&] {
    EXPECT_NE(F_Print_Form5, nullptr);
    EXPECT_EQ(F_Print_Form5->Name(), nome);
    EXPECT_EQ(D().Name(), "F_RelatorioExportar");
    User().Click("B_Sair");
  });
  Exportar();
}

TEST_F(Dialogo, AnEmptyPathIsToldAndTheFocusGoesBackToIt) {
  // B_Localiza is the button captioned "&Salvar"; the one that chooses a file is b_arquivo.
  Passo([] { User().Click("B_Localiza"); });
  Responder({"OK"});
  Passo([&] {
    EXPECT_EQ(D().ActiveControl(), D().caminho);
    User().Click("B_Sair");
  });
  Exportar();
  EXPECT_EQ(Mensagens(),
            std::vector<std::string>{"Não foi informado o caminho para salvar o arquivo. Por favor, verifique!"});
  EXPECT_EQ(Gravados(), std::vector<std::string>{});
}

TEST_F(Dialogo, PdfAlwaysTakesItsSuffixExcelKeepsThePathAndTheDialogStaysOpen) {
  // The two Excel rows answer No to the question about viewing the workbook, so no application is
  // started.
  const struct {
    const char* formato;
    const char* caminho;
    const char* resposta;  // to the message after saving
  } salvar[] = {
      {"PDF", "saida", "OK"},
      {"PDF", "relatorio.pdf", "OK"},
      {"Excel", "planilha", "No"},
      {"Excel", "dados.xlsx", "No"},
  };
  // Queues four steps a round: pick the format, type the path and save, answer the message, check
  // the dialog. Holding `s` by reference is fine because `salvar` lives until Exportar has played
  // them.
  for (const auto& s : salvar) {
    Passo([&s] { User().Pick("cxComboFormaExportar", s.formato); });
    Passo([this, &s] {
      // Starts from an empty path, whatever the round before left there.
      D().caminho->SetText("");
      User().Type("caminho", Saida(s.caminho));
      User().Click("B_Localiza");
    });
    Responder({s.resposta});
    Passo([this] { EXPECT_EQ(Application().ActiveForm(), &D()) << "the dialog stays open"; });
  }
  Passo([] { User().Click("B_Sair"); });
  Exportar();
  EXPECT_EQ(Mensagens(), (std::vector<std::string>{kExportado, kExportado, kConcluida, kConcluida}));
  // The PDF suffix is added even to a path that has it: "saida" becomes "saida.pdf" and
  // "relatorio.pdf" becomes "relatorio.pdf.pdf". "planilha" stays without an extension.
  EXPECT_EQ(Gravados(), (std::vector<std::string>{"dados.xlsx", "planilha", "relatorio.pdf.pdf", "saida.pdf"}));
  EXPECT_EQ(ReadFile(Saida("saida.pdf")).rfind("%PDF", 0), 0u);
  // The header and the table's three rows.
  EXPECT_EQ(office::LinhasDaPlanilha(Saida("planilha")), 4);
  // The hidden window exported twice: its workbook grew by a sheet each time.
  EXPECT_EQ(ReadWithOpenpyxl(Saida("dados.xlsx")).size(), 3u);
}

TEST_F(Dialogo, TheFileButtonFillsThePathAndItsCancelChangesNothing) {
  Passo([] { User().Click("b_arquivo"); });
  // Chosen without an extension, so that the ".xlsx" seen in the next step must come from the
  // dialog's default.
  User().QueueSave(Saida("escolhido"));
  Passo([this] {
    EXPECT_EQ(D().caminho->Text(), Saida("escolhido.xlsx")) << "the default extension is added";
    User().Click("b_arquivo");
  });
  User().QueueSave("");
  Passo([this] {
    EXPECT_EQ(D().caminho->Text(), Saida("escolhido.xlsx"));
    EXPECT_EQ(D().cxComboFormaExportar->ItemIndex(), 0);
    User().Click("B_Sair");
  });
  Exportar();
  EXPECT_EQ(Mensagens(), std::vector<std::string>{});
  // Choosing a file fills in the path but writes nothing; saving is left to B_Localiza.
  EXPECT_EQ(Gravados(), std::vector<std::string>{});
}

TEST_F(Dialogo, APdfThatCannotBeWrittenSaysWhyInPortuguese) {
  const std::string semPasta = Saida("nao-existe/saida.pdf");
  // Stays empty if nothing is raised, which makes the comparison below fail.
  std::string falha;
  try {
    form_->exportar_pdf(&relatorio_.report, semPasta);
  } catch (const EInOutError& e) {
    falha = e.Message;
  }
  EXPECT_EQ(falha, "Não foi possível gravar o arquivo " + semPasta + ": a pasta não existe.");
  // The cause reaches the caller as an exception alone, with no message shown on the way.
  EXPECT_EQ(Mensagens(), std::vector<std::string>{});
}

}  // namespace
}  // namespace korva::testing
