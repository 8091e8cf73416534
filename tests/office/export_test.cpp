// A report window's spreadsheet exports, read back by LibreOffice and
// openpyxl: exportar_excel2 types cells by field type and grows a sheet
// per export; exportar_excel types them by what the text reads as and
// sizes the columns; the questions, messages and failures a user meets;
// and opening the saved file.
#include <gtest/gtest.h>

#include "ExportFixture.h"
#include "FakeDesktop.h"
#include "FileWriteChecks.h"
#include "office/WorkbookInfo.h"
#include "rtl/Progress.h"
#include "rtl/SysUtils.h"

namespace korva::testing {
namespace {

class Exportacao : public ExportFixture {};

TEST_F(Exportacao, WorkbooksReadBackAsTheUserSeesThem) {
  const std::string excel2 = Saida("excel2.xlsx"), segunda = Saida("excel2-segunda.xlsx"),
                    existente = Saida("existente.xlsx"), vazia2 = Saida("vazia2.xlsx"),
                    excel = Saida("excel.xlsx"), duas = Saida("excel-duas.xlsx"),
                    vazia = Saida("vazia.xlsx");
  Responder({"No"});
  form_->exportar_excel2(&query_, excel2);
  EXPECT_EQ(Mensagens(), std::vector<std::string>{kConcluida});
  // The same window again: its workbook has one more sheet.
  Responder({"No"});
  form_->exportar_excel2(&query_, segunda);
  // A file already there is replaced without a question.
  std::ofstream(existente) << "antes";
  Responder({"No"});
  form_->exportar_excel2(&query_, existente);
  EXPECT_EQ(Mensagens(), (std::vector<std::string>{kConcluida, kConcluida}));
  Responder({"OK"});
  form_->exportar_excel(&query_, excel, 0);
  Responder({"OK"});
  form_->exportar_excel(&query_, duas, 2);
  EXPECT_EQ(Mensagens(), (std::vector<std::string>{kExportado, kExportado}));
  Consultar("WHERE 1 = 0");
  Responder({"No"});
  form_->exportar_excel2(&query_, vazia2);
  Responder({"OK"});
  form_->exportar_excel(&query_, vazia, 0);
  EXPECT_EQ(Mensagens(), (std::vector<std::string>{kConcluida, kExportado}));

  // openpyxl: sheet names and the kind of each cell.
  auto nomes = [](const std::vector<WorkbookSheet>& sheets) {
    std::vector<std::string> n;
    for (const auto& s : sheets) n.push_back(s.name);
    return n;
  };
  const auto s2 = ReadWithOpenpyxl(excel2);
  EXPECT_EQ(nomes(s2), (std::vector<std::string>{"Relatório", "Sheet2"}));
  EXPECT_EQ(nomes(ReadWithOpenpyxl(segunda)), (std::vector<std::string>{"Relatório", "Sheet2", "Sheet3"}));
  EXPECT_EQ(nomes(ReadWithOpenpyxl(existente)), (std::vector<std::string>{"Relatório", "Sheet2", "Sheet3", "Sheet4"}));
  const auto s1 = ReadWithOpenpyxl(excel);
  EXPECT_EQ(nomes(s1), std::vector<std::string>{"Sheet1"});
  const struct {
    int row, col;
    const char* excel2Kind;  // by the field's type
    const char* excelKind;   // by what the text reads as
  } tipos[] = {
      {1, 1, "text", "text"},    // display names
      {2, 1, "text", "number"},  // "00123": a code of digits
      {2, 2, "text", "text"},
      {2, 3, "number", "number"},
      {2, 4, "date", "date"},
      {2, 5, "text", "text"},
      {2, 6, "text", "date"},    // "05/01/2026" in a text column
      {3, 1, "text", "text"},    // "4A"
      {3, 4, "date", "date"},    // with a time of day
      {3, 6, "text", "text"},
      {4, 1, "text", "number"},
      {4, 3, "number", "number"},
  };
  for (const auto& t : tipos) {
    SCOPED_TRACE(std::to_string(t.row) + "," + std::to_string(t.col));
    const WorkbookCell* a = s2[0].At(t.row, t.col);
    const WorkbookCell* b = s1[0].At(t.row, t.col);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->kind, t.excel2Kind);
    EXPECT_EQ(b->kind, t.excelKind);
  }
  EXPECT_EQ(s2[0].At(3, 4)->format, "dd/mm/yyyy hh:mm:ss");
  EXPECT_EQ(s2[0].At(2, 4)->format, "dd/mm/yyyy");
  // Null values leave their cells empty.
  for (const auto& [r, c] : {std::pair{3, 3}, {3, 5}, {4, 2}, {4, 4}, {4, 6}}) {
    EXPECT_EQ(s2[0].At(r, c), nullptr) << r << "," << c;
    EXPECT_EQ(s1[0].At(r, c), nullptr) << r << "," << c;
  }
  EXPECT_TRUE(s2[1].cells.empty());
  // exportar_excel widens a column to its longest name (+3) or value (+10).
  const std::map<int, double> larguras = {{2, 19}, {4, 20}, {5, 24}, {6, 13}};
  ASSERT_EQ(s1[0].widths.size(), larguras.size());
  for (const auto& [c, w] : larguras) EXPECT_NEAR(s1[0].widths.at(c), w, 0.75) << "column " << c;

  // LibreOffice: the values as shown.
  const auto csv = ConvertWithLibreOffice({excel2, segunda, excel, duas, vazia2, vazia}, dir_.File("lo"));
  const CsvRows porTipo = {
      {"Código", "NOME", "VALOR", "EMISSAO", "OBS", "DATA_TEXTO"},
      {"00123", "Conceição", "1234.5", "05/01/2026", "primeira", "05/01/2026"},
      {"4A", "Zé \"aspas\"", "", "31/12/2026 10:30:15", "", "não é data"},
      {"0042", "", "-0.25", "", "terceira\nlinha", ""},
  };
  EXPECT_EQ(csv.at(excel2), porTipo);
  EXPECT_EQ(csv.at(segunda), porTipo);
  const CsvRows porTexto = {
      {"Código", "NOME", "VALOR", "EMISSAO", "OBS", "DATA_TEXTO"},
      {"123", "Conceição", "1234.5", "05/01/2026", "primeira", "05/01/2026"},
      {"4A", "Zé \"aspas\"", "", "31/12/2026 10:30:15", "", "não é data"},
      {"42", "", "-0.25", "", "terceira\nlinha", ""},
  };
  EXPECT_EQ(csv.at(excel), porTexto);
  EXPECT_EQ(csv.at(duas), (CsvRows{{"Código", "NOME"}, {"123", "Conceição"}, {"4A", "Zé \"aspas\""}, {"42", ""}}));
  EXPECT_EQ(csv.at(vazia2), CsvRows{porTipo.front()});
  // No rows, no header: the empty workbook is still saved.
  EXPECT_EQ(csv.at(vazia), CsvRows{{""}});
}

TEST_F(Exportacao, ExportarExcelAsksBeforeReplacingAFile) {
  const std::string arquivo = Saida("existente.xlsx");
  const struct {
    const char* resposta;
    bool substituido;
    std::vector<std::string> mensagens;
  } casos[] = {
      {"No", false, {kSobrescrever}},
      {"Yes", true, {kSobrescrever, kExportado}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.resposta);
    std::ofstream(arquivo) << "antes";
    Responder({c.resposta, "OK"});
    form_->exportar_excel(&query_, arquivo, 0);
    EXPECT_EQ(Mensagens(), c.mensagens);
    EXPECT_EQ(ReadFile(arquivo) == "antes", !c.substituido);
    Headless()->ClearSteps();
  }
}

TEST_F(Exportacao, FailuresAreToldInPortugueseAndLeaveNoFile) {
  // exportar_excel2 shows its one message with the cause; nothing escapes.
  const std::string semPasta = Saida("nao-existe/saida.xlsx");
  Responder({"OK"});
  form_->exportar_excel2(&query_, semPasta);
  EXPECT_EQ(Mensagens(), std::vector<std::string>{kErroExcel2 + "\r\n\r\nNão foi possível gravar o arquivo " + semPasta +
                                                  ": a pasta não existe."});

  // exportar_excel shows the wait cursor on the window while rows are read,
  // lets a failure go on to the error window and puts the cursor back on
  // every path.
  std::vector<TCursor> cursores;
  query_.AfterScroll = [&](db::TDataSet*) { cursores.push_back(form_->Cursor); };
  Responder({"OK"});
  form_->exportar_excel(&query_, Saida("cursor.xlsx"), 0);
  query_.AfterScroll = nullptr;
  EXPECT_EQ(cursores, std::vector<TCursor>(2, crSQLWait));  // moving to rows 2 and 3
  EXPECT_EQ(form_->Cursor, crDefault);
  std::filesystem::remove(Saida("cursor.xlsx"));
  Mensagens();
  std::string falha;
  try {
    form_->exportar_excel(&query_, Saida("colunas.xlsx"), 7);
  } catch (const Exception& e) {
    falha = e.Message;
  }
  EXPECT_EQ(falha, "List index out of bounds (6)");
  EXPECT_EQ(form_->Cursor, crDefault);
  EXPECT_EQ(filecheck::Others(Saida(), {}), std::vector<std::string>{});
  query_.AfterScroll = nullptr;

  try {
    form_->exportar_excel(&query_, semPasta, 0);
    falha.clear();
  } catch (const EInOutError& e) {
    falha = e.Message;
  }
  EXPECT_EQ(falha, "Não foi possível gravar o arquivo " + semPasta + ": a pasta não existe.");
  EXPECT_EQ(Mensagens(), std::vector<std::string>{});
}

TEST_F(Exportacao, ExportarExcelWritesLikeAnyFileOfTheUser) {
  ExpectWrittenLikeAnyFile(
      Saida(),
      [this](const std::string& path) {
        Headless()->ClearSteps();
        if (FileExists(path)) Responder({"Yes"});
        Responder({"OK"});
        form_->exportar_excel(&query_, path, 0);
      },
      std::string_view("PK\x03\x04", 4));
}

// Yes to "Deseja visualizar a planilha?" opens the saved file: in the
// desktop's application for the type, else in LibreOffice, else a warning.
TEST_F(Exportacao, TheSavedWorkbookOpensInTheDesktopsApplicationElseLibreOfficeElseAWarning) {
  const std::string arquivo = Saida("aberta.xlsx");
  const std::string aviso =
      "Não foi possível iniciar o Microsoft Excel ou o OpenOffice.\r\nVerifique se algum destes softwares estão "
      "instalado!";
  const struct {
    const char* nome;
    bool aplicativo, libreOffice;
    const char* resposta;
    std::string mensagens;  // caption: text, one a line
    std::string iniciados;
  } casos[] = {
      {"desktop application", true, true, "Yes", ".:: Processo Concluído ::.: " + kConcluida + "\n",
       "desktop " + arquivo + "\n"},
      {"LibreOffice", false, true, "Yes", ".:: Processo Concluído ::.: " + kConcluida + "\n",
       "soffice " + office::UrlDoArquivo(arquivo) + "\n"},
      {"neither", false, false, "Yes",
       ".:: Processo Concluído ::.: " + kConcluida + "\n.:: Advertência ::.: " + aviso + "\n", ""},
      {"not wanted", true, true, "No", ".:: Processo Concluído ::.: " + kConcluida + "\n", ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    Desktop d;
    if (c.aplicativo) d.RegisterSpreadsheetApplication();
    if (c.libreOffice) d.InstallLibreOffice();
    std::filesystem::remove(arquivo);
    const auto [code, shown] = d.InChild([&] {
      Responder({c.resposta, "OK"});
      form_->exportar_excel2(&query_, arquivo);
      std::string t;
      for (const auto& m : ShownMessages()) t += m.Caption + ": " + m.Text + "\n";
      return t;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(shown, c.mensagens);
    EXPECT_EQ(office::LinhasDaPlanilha(arquivo), 4) << "the file is saved in every case";
    EXPECT_EQ(c.iniciados.empty() ? ReadFile(d.Log()) : d.WaitForLog(), c.iniciados);
  }
}

}  // namespace
}  // namespace korva::testing

namespace korva::testing {
namespace {

TEST_F(Exportacao, TheBarCountsTheQuerysRowsAndClosesBeforeTheQuestion) {
  // What the progress window is told, and how many messages were up when it closed.
  struct Olho : ProgressMonitor {
    std::vector<std::pair<int, int>> passos;
    int mensagensAoFechar = -1;
    ProgressMonitor* anterior = SetProgressMonitor(this);
    ~Olho() override { SetProgressMonitor(anterior); }
    void Begin(const ProgressState&) override {}
    void End() override { mensagensAoFechar = static_cast<int>(ShownMessages().size()); }
    bool Step(const ProgressState& s) override {
      if (s.Current > 0) passos.emplace_back(s.Current, s.Total);
      return true;
    }
  };
  for (const bool segunda : {false, true}) {
    SCOPED_TRACE(segunda ? "exportar_excel2" : "exportar_excel");
    Olho olho;
    Responder({segunda ? "No" : "OK"});
    if (segunda) form_->exportar_excel2(&query_, Saida("barra2.xlsx"));
    else form_->exportar_excel(&query_, Saida("barra.xlsx"), 0);
    EXPECT_EQ(olho.passos, (std::vector<std::pair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));
    EXPECT_EQ(olho.mensagensAoFechar, 0) << "the progress window stayed under the question";
    EXPECT_EQ(Mensagens().size(), 1u);
  }
}

TEST_F(Exportacao, ACancelledExportLeavesNoFileAndTellsNothing) {
  // The user cancels the progress window on the second row.
  struct Cancela : ProgressMonitor {
    int passos = 0;
    ProgressMonitor* anterior = SetProgressMonitor(this);
    ~Cancela() override { SetProgressMonitor(anterior); }
    void Begin(const ProgressState&) override {}
    void End() override {}
    bool Step(const ProgressState& s) override {
      EXPECT_EQ(s.Work, ProgressWork::Exporting);
      return ++passos < 2;
    }
  };
  for (const bool segunda : {false, true}) {
    SCOPED_TRACE(segunda ? "exportar_excel2" : "exportar_excel");
    Cancela cancela;
    const std::string arquivo = Saida("cancelada.xlsx");
    if (segunda) EXPECT_THROW(form_->exportar_excel2(&query_, arquivo), EAbort);
    else EXPECT_THROW(form_->exportar_excel(&query_, arquivo, 0), EAbort);
    EXPECT_EQ(cancela.passos, 2);
    EXPECT_EQ(Mensagens(), std::vector<std::string>{});
    EXPECT_EQ(filecheck::Others(Saida(), {}), std::vector<std::string>{});
    EXPECT_EQ(form_->Cursor, crDefault);
  }
}

}  // namespace
}  // namespace korva::testing
