// korva-host report end to end on a demo database: the PDF is the one the
// window prints for the same filters filled in by hand, the workbook holds
// the report statement's rows (read back by openpyxl and LibreOffice), and
// every refusal comes with the window's message (or the command's) and its
// exit status, writing nothing.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cmath>

#include "OfficeReaders.h"
#include "Ven122Fixture.h"
#include "rtl/SysUtils.h"

namespace ven122::testing {
namespace {

namespace fs = std::filesystem;
using korva::testing::ConvertWithLibreOffice;
using korva::testing::PdfText;
using korva::testing::CsvRows;
using korva::testing::ReadFile;
using korva::testing::ReadWithOpenpyxl;
using korva::testing::RunProgram;
using korva::Variant;

// Gives the DD/MM/YYYY form that --from and --to accept, and that the scripts type into the
// window's date fields, so one string serves both sides of a comparison.
std::string Data(korva::TDateTime d) { return korva::FormatDateTime("dd/mm/yyyy", d); }

// Cases start korva-host as a child process, through Report, ByHand or RunProgram, on the demo
// database's file. The members inherited from Ven122Window (conn_, form_, company_) work inside
// the test process and supply expected values, so what a child writes is compared with something
// it did not produce.
class Comando : public Ven122Window {
protected:
  void SetUp() override {
    // The base comes first: the next statement already uses the conn_ that this class inherits.
    Ven122Window::SetUp();
    conn_->Execute("BEGIN KORVA.SET_NLS_PARAMETERS; END;");
  }
  // Puts the program, the subcommand and the demo database in front, so that a case lists just the
  // options it is about. args is taken by value because it is changed here.
  korva::testing::Run Report(std::vector<std::string> args, const std::vector<std::string>& env = {}) {
    args.insert(args.begin(), {KORVA_HOST_EXE, "report", "--db", fixture::DemoDb::Get().Path()});
    return RunProgram(args, env);
  }
  // The same report through `korva-host run`, with the steps written by hand.
  korva::testing::Run ByHand(const std::string& steps, const std::string& pdf, int company) {
    // The script has one fixed name in the test's folder, so a later call overwrites the earlier
    // script.
    const std::string script = dir_.File("maos.script");
    // steps must be empty or end with a line break, since the first click is glued straight to it.
    // The unnamed stream closes at the end of this statement, which puts the script on disk before
    // the child starts.
    std::ofstream(script) << steps << "click B_Imprime\nprint file " << pdf << "\nclick B_Sair\n";
    // --company here is the company of the session, not the report's filter; the filter is what
    // the steps pick in cmbEmpresa.
    return RunProgram({KORVA_HOST_EXE, "run", "--db", fixture::DemoDb::Get().Path(), "--company",
                       std::to_string(company)},
                      {"KORVA_UI_BACKEND=headless", "KORVA_UI_SCRIPT=" + script});
  }
  // Counts with pdfinfo, so the page count that the command announces is checked against a
  // separate reader of the file.
  static int PdfPages(const std::string& pdf) {
    return korva::testing::PdfInfoPages(RunProgram({"/usr/bin/pdfinfo", pdf}).out);
  }

  // gtest builds a new fixture object for each test, so this member is constructed anew for each
  // one too.
  korva::testing::Scratch dir_{"korva-report-cmd"};
};

// Runs the same filters twice, as options of the command and as steps in the scripted window, and
// compares the text extracted from both PDFs rather than their bytes.
TEST_F(Comando, ThePdfIsTheOneTheWindowPrintsForTheSameFilters) {
  const auto& facts = fixture::DemoDb::Get().Facts();
  const std::string ini = Data(facts.periodStart), fim = Data(facts.periodEnd);
  // A manifest of the session's company with a plate and a registered driver.
  const std::string onde =
      " from korva_ven.romaneio ro, korva_rh.funcionario f where f.codigo_funcionario = ro.codigo_motorista "
      "and ro.placa_veiculo is not null and ro.codigo_empresa = :c";
  // min over no rows still returns one row, holding null. The check below therefore stops the test
  // when the demo data has no such manifest, before an empty number could slip into the filters.
  const Variant m = conn_->QueryValue("select min(ro.sequencial_romaneio)" + onde, {{"c", Variant(company_)}});
  ASSERT_FALSE(m.IsNull());
  // Ties the next two queries to the manifest just found. Without :m, max could take the driver
  // from one manifest and the plate from another, and the combined filters might match nothing.
  const korva::dbe::ParamValues deste = {{"c", Variant(company_)}, {"m", m}};
  const std::string manifesto = m.ToString(),
                    motorista = conn_->QueryValue("select max(ro.codigo_motorista)" + onde + " and ro.sequencial_romaneio = :m", deste).ToString(),
                    placa = conn_->QueryValue("select max(ro.placa_veiculo)" + onde + " and ro.sequencial_romaneio = :m", deste).ToString();
  const std::string empresa = std::to_string(company_);
  const struct {
    const char* nome;
    // In the last case the plate has a space on either side here but none in passos, so equal
    // texts also show that the command disregards those spaces.
    std::vector<std::string> args;
    // Script lines doing by hand what args asks for; a filter added to one must be added to the
    // other.
    std::string passos;
    // The session's company for ByHand. It is 1 where args names no company, the same company the
    // command falls back on, and also where the filter is 0, which is picked in the window
    // instead.
    int sessao;
    // False for the defaults, whose period is not taken from the demo data, so rows cannot be
    // demanded there.
    bool comLinhas = true;
  } casos[] = {
      {"the window's defaults", {}, "", 1, false},
      {"all companies, the whole period",
       {"--company", "0", "--from", ini, "--to", fim},
       "pick cmbEmpresa 0\ntype edtDataInicial " + ini + "\ntype edtDataFinal " + fim + "\n", 1},
      {"both options off",
       {"--company", empresa, "--from", ini, "--to", fim, "--no-address", "--no-page-per-manifest"},
       "type edtDataInicial " + ini + "\ntype edtDataFinal " + fim + "\nclick chkExibirRomaneio\nclick chkEnderecoEntrega\n",
       company_},
      {"one manifest, driver and plate",
       {"--company", empresa, "--manifest", manifesto, "--driver", motorista, "--plate", " " + placa + " ", "--from",
        ini, "--to", fim},
       "type edtDataInicial " + ini + "\ntype edtDataFinal " + fim + "\ntype edtRomaneio " + manifesto +
           "\ntype edtMotorista " + motorista + "\ntype edtPlaca " + placa + "\n",
       company_},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    const std::string pdf = dir_.File("comando.pdf"), referencia = dir_.File("janela.pdf");
    // Both names are reused from case to case. Without the removal, a run that ended with status 0
    // but wrote nothing would be compared through the previous case's file.
    fs::remove(pdf);
    fs::remove(referencia);
    const auto feito = Report([&] {
      auto a = c.args;
      a.insert(a.end(), {"--pdf", pdf});
      return a;
    }());
    ASSERT_EQ(feito.status, 0) << feito.err;
    EXPECT_EQ(feito.err, "");
    const auto maos = ByHand(c.passos, referencia, c.sessao);
    ASSERT_EQ(maos.status, 0) << maos.err;
    const std::string texto = PdfText(pdf);
    EXPECT_EQ(texto, PdfText(referencia));
    const int paginas = PdfPages(pdf);
    // The noun follows the number: 1 gives "1 page", 3 gives "3 pages".
    EXPECT_EQ(feito.out, "wrote " + pdf + ": " + std::to_string(paginas) + (paginas == 1 ? " page\n" : " pages\n"));
    // Two reports without rows would have equal texts as well, so the total line is what shows
    // that the filters matched something.
    if (c.comLinhas) {
      EXPECT_NE(texto.find("TOTAL"), std::string::npos) << "a report with rows";
    }
  }
}

// Cell by cell against the window's own statement for the same filters.
TEST_F(Comando, TheWorkbookHoldsTheReportStatementsRows) {
  const auto& facts = fixture::DemoDb::Get().Facts();
  const std::string xlsx = dir_.File("relatorio.xlsx"), vazio = dir_.File("vazio.xlsx");
  std::ofstream(xlsx) << "um arquivo anterior";
  const auto feito = Report({"--company", "0", "--from", Data(facts.periodStart), "--to", Data(facts.periodEnd),
                             "--xlsx", xlsx});
  ASSERT_EQ(feito.status, 0) << feito.err;
  EXPECT_EQ(feito.err, "");
  // A period without invoices: the header alone.
  const auto nada = Report({"--from", "01/01/2001", "--to", "31/01/2001", "--xlsx", vazio});
  ASSERT_EQ(nada.status, 0) << nada.err;
  // The header is not counted as a row, which is why the full workbook is expected to announce
  // linha - 1 further down.
  EXPECT_EQ(nada.out, "wrote " + vazio + ": 0 rows\n");

  // Key 0 stands for all companies, like --company 0 above. The three filters have to be set
  // before PrepararRelatorio, which prepares Q_Relatorio from them for the walk below.
  form_->cmbEmpresa->SetKeyValue(Variant(0));
  form_->edtDataInicial->SetDate(facts.periodStart);
  form_->edtDataFinal->SetDate(facts.periodEnd);
  form_->PrepararRelatorio();
  korva::TQuery& q = *form_->Q_Relatorio;
  const auto sheets = ReadWithOpenpyxl(xlsx);
  ASSERT_EQ(sheets.size(), 2u);
  EXPECT_EQ(sheets[0].name, "Relatório");
  const auto& s = sheets[0];
  // openpyxl gives the stored type and value of a cell, LibreOffice the text a user would see; the
  // loop below checks both.
  const auto csv = ConvertWithLibreOffice({xlsx, vazio}, dir_.File("lo"));
  const CsvRows& shown = csv.at(xlsx);
  ASSERT_GE(shown.size(), 1u);
  const int campos = q.FieldCount();
  std::vector<std::string> cabecalho;
  for (int c = 0; c < campos; ++c) {
    cabecalho.push_back(q.Fields(c).DisplayName());
    // At counts rows and columns from 1 while Fields counts from 0, so field 0 is looked up at row
    // 1, column 1.
    ASSERT_NE(s.At(1, c + 1), nullptr);
    EXPECT_EQ(s.At(1, c + 1)->value, q.Fields(c).DisplayName());
  }
  EXPECT_EQ(shown[0], cabecalho);
  EXPECT_EQ(csv.at(vazio), CsvRows{cabecalho});
  // The sheet's row number, starting on the header. The first record becomes row 2, which is
  // shown[1] in the zero-based CSV rows.
  int linha = 1;
  for (q.First(); !q.Eof(); q.Next()) {
    ++linha;
    SCOPED_TRACE("row " + std::to_string(linha));
    // Stops before shown is indexed past its end, in case the workbook has fewer rows than the
    // query.
    ASSERT_LT(static_cast<std::size_t>(linha - 1), shown.size());
    for (int c = 0; c < campos; ++c) {
      const korva::db::TField& f = q.Fields(c);
      const korva::testing::WorkbookCell* cell = s.At(linha, c + 1);
      const std::string& visto = shown[linha - 1][c];
      // A null field has to leave no cell at all, not a cell with an empty text; the CSV shows
      // both the same way, so the openpyxl check tells them apart.
      if (f.IsNull()) {
        EXPECT_EQ(cell, nullptr) << f.FieldName();
        EXPECT_EQ(visto, "") << f.FieldName();
        continue;
      }
      ASSERT_NE(cell, nullptr) << f.FieldName();
      switch (f.DataType()) {
        case korva::db::ftFloat: {
          EXPECT_EQ(cell->kind, "number") << f.FieldName();
          const double v = std::stod(cell->value);
          // The tolerance grows with the value but does not drop below 1e-12: 250000 may be off by
          // 2.5e-7, while 0.5 may be off by 1e-12.
          EXPECT_NEAR(v, f.AsFloat(), 1e-12 * std::max(1.0, std::fabs(f.AsFloat()))) << f.FieldName();
          break;
        }
        case korva::db::ftDateTime:
          EXPECT_EQ(cell->kind, "date") << f.FieldName();
          EXPECT_EQ(cell->value, korva::FormatDateTime("yyyy-mm-dd'T'hh:nn:ss", f.AsDateTime())) << f.FieldName();
          // A date without a fraction has no time of day and is shown as the day alone: 46027
          // gives 05/01/2026, while 46027.5 adds 12:00:00.
          EXPECT_EQ(visto, korva::FormatDateTime(f.AsDateTime() != std::floor(f.AsDateTime()) ? "dd/mm/yyyy hh:nn:ss" : "dd/mm/yyyy",
                                                 f.AsDateTime()))
              << f.FieldName();
          break;
        default:
          EXPECT_EQ(cell->kind, "text") << f.FieldName();
          EXPECT_EQ(cell->value, f.DisplayText()) << f.FieldName();
          EXPECT_EQ(visto, f.DisplayText()) << f.FieldName();
      }
    }
  }
  // The loop checks just the rows the query has; these two counts rule out extra rows after the
  // last record.
  EXPECT_EQ(s.Rows(), linha);
  EXPECT_EQ(shown.size(), static_cast<std::size_t>(linha));
  // Guards against a comparison that passes on nearly no data: linha includes the header, so at
  // least ten records must have been walked.
  EXPECT_GT(linha, 10);
  EXPECT_EQ(feito.out, "wrote " + xlsx + ": " + std::to_string(linha - 1) + " rows\n");
}

TEST_F(Comando, WhatTheWindowRefusesComesWithItsMessageAndStatusAndWritesNothing) {
  const auto& facts = fixture::DemoDb::Get().Facts();
  // Takes the last company of the list, or the first when the last is the session's own. With 1,
  // 2, 3 and session 3 this gives 1.
  const std::string outra = std::to_string(facts.companies.back() == company_ ? facts.companies.front()
                                                                                : facts.companies.back());
  // A manifest that does exist, but under the other company. The refusal must read the same as for
  // a number that exists nowhere.
  const Variant deOutra = conn_->QueryValue(
      "select min(sequencial_romaneio) from korva_ven.romaneio where codigo_empresa = :c", {{"c", Variant(outra)}});
  // Shared by the cases below and looked for after each of them, so a refused run that still
  // created its file is noticed.
  const std::string pdf = dir_.File("nunca.pdf"), xlsx = dir_.File("nunca.xlsx");
  const struct {
    const char* nome;
    std::vector<std::string> args;
    int status;
    std::string mensagem;
  } casos[] = {
      {"unknown driver", {"--driver", std::to_string(facts.unknownDriverCode), "--pdf", pdf}, 2,
       "Atenção! Esse Motorista encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "},
      {"unknown driver, workbook", {"--driver", std::to_string(facts.unknownDriverCode), "--xlsx", xlsx}, 2,
       "Atenção! Esse Motorista encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "},
      {"a day that is not", {"--from", "31/02/2026", "--pdf", pdf}, 2, "'31/02/2026' Data inválida"},
      {"a month that is not", {"--to", "01/13/2026", "--xlsx", xlsx}, 2, "'01/13/2026' Data inválida"},
      {"hidden company", {"--company", std::to_string(facts.hiddenCompany), "--pdf", pdf}, 2,
       "A empresa " + std::to_string(facts.hiddenCompany) + " não está entre as empresas do usuário."},
      {"unknown company", {"--company", "9999", "--pdf", pdf}, 2,
       "A empresa 9999 não está entre as empresas do usuário."},
      {"unknown manifest", {"--manifest", "987654321", "--pdf", pdf}, 2, "O romaneio 987654321 não existe na empresa 1."},
      {"manifest of another company", {"--company", std::to_string(company_), "--manifest", deOutra.ToString(), "--pdf", pdf},
       2, "O romaneio " + deOutra.ToString() + " não existe na empresa " + std::to_string(company_) + "."},
      {"no such folder", {"--xlsx", dir_.File("nao/existe.xlsx")}, 2,
       "Não foi possível gravar o arquivo " + dir_.File("nao/existe.xlsx") + ": a pasta não existe."},
      {"a folder", {"--pdf", dir_.Path().string()}, 2,
       "Não foi possível gravar o arquivo " + dir_.Path().string() + ": o caminho é de uma pasta, não de um arquivo."},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    const auto r = Report(c.args);
    EXPECT_EQ(r.status, c.status);
    // The whole error output is compared, so a refusal must come without the usage text that bad
    // arguments bring.
    EXPECT_EQ(r.err, "korva-host report: " + c.mensagem + "\n");
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(fs::exists(pdf));
    EXPECT_FALSE(fs::exists(xlsx));
  }
  // An existing file is left as it was.
  std::ofstream(pdf) << "anterior";
  // Comes after the loop because the loop demands that this same file does not exist.
  const auto r = Report({"--driver", std::to_string(facts.unknownDriverCode), "--pdf", pdf});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(ReadFile(pdf), "anterior");
}

// These are errors of form, told in English. 2026-01-31 is refused here for its shape, whereas
// 31/02/2026 has the right shape and is refused in the test above as a day that does not exist.
TEST_F(Comando, BadArgumentsAreToldWithTheUsageAndStatus2) {
  const std::string pdf = dir_.File("x.pdf");
  const struct {
    std::vector<std::string> args;
    const char* mensagem;
  } casos[] = {
      {{}, "say where the report goes: --pdf, --xlsx or --printer"},
      {{"--pdf", pdf, "--xlsx", dir_.File("x.xlsx")}, "give only one of --pdf, --xlsx and --printer"},
      {{"--pdf", pdf, "--copies", "2"}, "--copies goes with --printer"},
      {{"--printer", "laser", "--copies", "0"}, "--copies needs a whole number from 1 to 9999, not '0'"},
      {{"--printer", "duas palavras"}, "--printer needs a printer's name, not 'duas palavras'"},
      {{"--manifest", "-1", "--pdf", pdf}, "--manifest needs a whole number from 0 to 999999999999, not '-1'"},
      {{"--driver", "abc", "--pdf", pdf}, "--driver needs a whole number from 0 to 999999999999, not 'abc'"},
      {{"--language", "4", "--pdf", pdf}, "--language needs a whole number from 1 to 3, not '4'"},
      {{"--from", "2026-01-31", "--pdf", pdf}, "--from needs a date as DD/MM/YYYY, not '2026-01-31'"},
      {{"--to", "1/1/2026", "--pdf", pdf}, "--to needs a date as DD/MM/YYYY, not '1/1/2026'"},
      {{"--plate", "ABC\n123", "--pdf", pdf}, "--plate cannot span lines"},
      {{"--pdf"}, "--pdf needs a value"},
      {{"--colour", "--pdf", pdf}, "unknown option '--colour'"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.mensagem);
    const auto r = Report(c.args);
    EXPECT_EQ(r.status, 2);
    // Compares the first line alone, since the usage follows it.
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')), std::string("korva-host report: ") + c.mensagem);
    EXPECT_NE(r.err.find("usage: korva-host report --db FILE"), std::string::npos);
    EXPECT_FALSE(fs::exists(pdf));
  }
  // Spelled out in full because Report would put in the demo database, which exists.
  const auto semBase = RunProgram({KORVA_HOST_EXE, "report", "--db", dir_.File("nao.db"), "--pdf", pdf});
  EXPECT_EQ(semBase.status, 2);
  EXPECT_EQ(semBase.err, "korva-host report: the database file " + dir_.File("nao.db") + " does not exist\n");
  const auto ajuda = RunProgram({KORVA_HOST_EXE, "report", "--help"});
  EXPECT_EQ(ajuda.status, 0);
  // Help that was asked for goes to the standard output with status 0, and needs no --db; rfind
  // with position 0 checks that the output begins with the usage.
  EXPECT_EQ(ajuda.out.rfind("usage: korva-host report", 0), 0u);
}

// A write that fails is told with its cause in Portuguese, and the earlier
// file stays: a PDF that cannot grow past a size (as on a full disk), a
// workbook whose name the system refuses.
TEST_F(Comando, AWriteThatFailsIsToldAndKeepsTheEarlierFile) {
  const auto& facts = fixture::DemoDb::Get().Facts();
  // All companies over the whole period, so that the PDF outgrows the size limit set below.
  const std::vector<std::string> filtros = {"--company", "0", "--from", Data(facts.periodStart), "--to",
                                            Data(facts.periodEnd)};
  auto args = [&](const char* saida, const std::string& arquivo) {
    std::vector<std::string> a = {KORVA_HOST_EXE, "report", "--db", fixture::DemoDb::Get().Path()};
    a.insert(a.end(), filtros.begin(), filtros.end());
    a.insert(a.end(), {saida, arquivo});
    return a;
  };
  const std::string pdf = dir_.File("grande.pdf");
  std::ofstream(pdf) << "anterior";
  // The limit holds for the child: raised here, put back at once.
  struct rlimit old;
  ::getrlimit(RLIMIT_FSIZE, &old);
  struct sigaction ignore = {}, previous = {};
  // By default SIGXFSZ ends a process that writes past the limit. An ignored signal stays ignored
  // across fork and exec, so in the child the write fails with an error that it can report.
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGXFSZ, &ignore, &previous);
  struct rlimit limit = old;
  // Lowers the soft limit to 40960 bytes and keeps the hard one copied from old, so it can be
  // raised again without privileges.
  limit.rlim_cur = 40 * 1024;
  ::setrlimit(RLIMIT_FSIZE, &limit);
  // Nothing but the child's run stands between setting the limit and restoring it; the checks wait
  // until afterwards, because the limit binds the test process too.
  const auto cheio = RunProgram(args("--pdf", pdf));
  ::setrlimit(RLIMIT_FSIZE, &old);
  ::sigaction(SIGXFSZ, &previous, nullptr);
  // Status 1 marks a write that failed on the way, as opposed to the 2 given for filters and paths
  // refused beforehand.
  EXPECT_EQ(cheio.status, 1);
  EXPECT_EQ(cheio.err, "korva-host report: Não foi possível gravar o arquivo " + pdf +
                           ": o arquivo passou do tamanho permitido.\n");
  EXPECT_EQ(ReadFile(pdf), "anterior");

  // With its extension the name has 305 characters, above the 255 bytes that common Linux file
  // systems allow. The folder itself exists, so the refusal comes from the system.
  const std::string longo = dir_.File(std::string(300, 'a') + ".xlsx");
  const auto nome = RunProgram(args("--xlsx", longo));
  EXPECT_EQ(nome.status, 1);
  // A workbook failure opens with a general message and gives the cause after a blank line,
  // whereas the PDF failure above gives the cause directly.
  EXPECT_EQ(nome.err,
            "korva-host report: Erro ao Gerar Arquivo! Por favor verifique se esta instalado o programa: Office ou "
            "OpenOffice.\n\nNão foi possível gravar o arquivo " + longo + ": o nome do arquivo é longo demais.\n");
  EXPECT_EQ(nome.out, "");
}

}  // namespace
}  // namespace ven122::testing
