// korva-host report end to end on a demo database: the PDF is the one the
// window prints for the same filters filled in by hand, the workbook holds
// the report statement's rows (read back by openpyxl and LibreOffice), and
// every refusal comes with the window's message (or the command's) and its
// exit status, writing nothing.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <thread>

#include "../LocaleSupport.h"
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

std::string Data(korva::TDateTime d) { return korva::FormatDateTime("dd/mm/yyyy", d); }

class Comando : public Ven122Window {
protected:
  void SetUp() override {
    Ven122Window::SetUp();
    conn_->Execute("BEGIN KORVA.SET_NLS_PARAMETERS; END;");
  }
  korva::testing::Run Report(std::vector<std::string> args, const std::vector<std::string>& env = {}) {
    args.insert(args.begin(), {KORVA_HOST_EXE, "report", "--db", fixture::DemoDb::Get().Path()});
    return RunProgram(args, env);
  }
  // The same report through `korva-host run`, with the steps written by hand.
  korva::testing::Run ByHand(const std::string& steps, const std::string& pdf, int company) {
    const std::string script = dir_.File("maos.script");
    std::ofstream(script) << steps << "click B_Imprime\nprint file " << pdf << "\nclick B_Sair\n";
    return RunProgram({KORVA_HOST_EXE, "run", "--db", fixture::DemoDb::Get().Path(), "--company",
                       std::to_string(company)},
                      {"KORVA_UI_BACKEND=headless", "KORVA_UI_SCRIPT=" + script});
  }
  static int PdfPages(const std::string& pdf) {
    return korva::testing::PdfInfoPages(RunProgram({"/usr/bin/pdfinfo", pdf}).out);
  }

  korva::testing::Scratch dir_{"korva-report-cmd"};
};

TEST_F(Comando, ThePdfIsTheOneTheWindowPrintsForTheSameFilters) {
  const auto& facts = fixture::DemoDb::Get().Facts();
  const std::string ini = Data(facts.periodStart), fim = Data(facts.periodEnd);
  // A manifest of the session's company with a plate and a registered driver.
  const std::string onde =
      " from korva_ven.romaneio ro, korva_rh.funcionario f where f.codigo_funcionario = ro.codigo_motorista "
      "and ro.placa_veiculo is not null and ro.codigo_empresa = :c";
  const Variant m = conn_->QueryValue("select min(ro.sequencial_romaneio)" + onde, {{"c", Variant(company_)}});
  ASSERT_FALSE(m.IsNull());
  const korva::dbe::ParamValues deste = {{"c", Variant(company_)}, {"m", m}};
  const std::string manifesto = m.ToString(),
                    motorista = conn_->QueryValue("select max(ro.codigo_motorista)" + onde + " and ro.sequencial_romaneio = :m", deste).ToString(),
                    placa = conn_->QueryValue("select max(ro.placa_veiculo)" + onde + " and ro.sequencial_romaneio = :m", deste).ToString();
  const std::string empresa = std::to_string(company_);
  const struct {
    const char* nome;
    std::vector<std::string> args;
    std::string passos;
    int sessao;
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
    EXPECT_EQ(feito.out, "wrote " + pdf + ": " + std::to_string(paginas) + (paginas == 1 ? " page\n" : " pages\n"));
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
  EXPECT_EQ(nada.out, "wrote " + vazio + ": 0 rows\n");

  form_->cmbEmpresa->SetKeyValue(Variant(0));
  form_->edtDataInicial->SetDate(facts.periodStart);
  form_->edtDataFinal->SetDate(facts.periodEnd);
  form_->PrepararRelatorio();
  korva::TQuery& q = *form_->Q_Relatorio;
  const auto sheets = ReadWithOpenpyxl(xlsx);
  ASSERT_EQ(sheets.size(), 2u);
  EXPECT_EQ(sheets[0].name, "Relatório");
  const auto& s = sheets[0];
  const auto csv = ConvertWithLibreOffice({xlsx, vazio}, dir_.File("lo"));
  const CsvRows& shown = csv.at(xlsx);
  ASSERT_GE(shown.size(), 1u);
  const int campos = q.FieldCount();
  std::vector<std::string> cabecalho;
  for (int c = 0; c < campos; ++c) {
    cabecalho.push_back(q.Fields(c).DisplayName());
    ASSERT_NE(s.At(1, c + 1), nullptr);
    EXPECT_EQ(s.At(1, c + 1)->value, q.Fields(c).DisplayName());
  }
  EXPECT_EQ(shown[0], cabecalho);
  EXPECT_EQ(csv.at(vazio), CsvRows{cabecalho});
  const std::map<std::string, std::string> formatos = {
      {"VALOR_TOTAL", "#,0.00;-#,0.00"}, {"VALOR_FRETE", "#,0.00;-#,0.00"}, {"PESO_BRUTO", "#,0.000;-#,0.000"}};
  for (int c = 0; c < campos; ++c)
    EXPECT_GE(s.widths.count(c + 1) ? s.widths.at(c + 1) : 0.0, double(korva::Utf8Length(cabecalho[c])))
        << cabecalho[c];
  int linha = 1;
  for (q.First(); !q.Eof(); q.Next()) {
    ++linha;
    SCOPED_TRACE("row " + std::to_string(linha));
    ASSERT_LT(static_cast<std::size_t>(linha - 1), shown.size());
    for (int c = 0; c < campos; ++c) {
      const korva::db::TField& f = q.Fields(c);
      const korva::testing::WorkbookCell* cell = s.At(linha, c + 1);
      const std::string& visto = shown[linha - 1][c];
      // The column is wide enough for what it shows.
      EXPECT_GE(s.widths.count(c + 1) ? s.widths.at(c + 1) : 0.0, double(korva::Utf8Length(visto))) << f.FieldName();
      if (f.IsNull()) {
        EXPECT_EQ(cell, nullptr) << f.FieldName();
        EXPECT_EQ(visto, "") << f.FieldName();
        continue;
      }
      ASSERT_NE(cell, nullptr) << f.FieldName();
      switch (f.DataType()) {
        case korva::db::ftFloat: {
          EXPECT_EQ(cell->kind, "number") << f.FieldName();
          const double v = korva::testing::NumberIn(cell->value);
          EXPECT_NEAR(v, f.AsFloat(), 1e-12 * std::max(1.0, std::fabs(f.AsFloat()))) << f.FieldName();
          // Shown as the report prints it: money with two decimals, weights
          // with three, both with the thousands separator.
          if (const auto formato = formatos.find(f.FieldName()); formato != formatos.end()) {
            EXPECT_EQ(cell->format, formato->second) << f.FieldName();
          }
          break;
        }
        case korva::db::ftDateTime:
          EXPECT_EQ(cell->kind, "date") << f.FieldName();
          EXPECT_EQ(cell->value, korva::FormatDateTime("yyyy-mm-dd'T'hh:nn:ss", f.AsDateTime())) << f.FieldName();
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
  EXPECT_EQ(s.Rows(), linha);
  EXPECT_EQ(shown.size(), static_cast<std::size_t>(linha));
  EXPECT_GT(linha, 10);
  EXPECT_EQ(feito.out, "wrote " + xlsx + ": " + std::to_string(linha - 1) + " rows\n");
}

TEST_F(Comando, WhatTheWindowRefusesComesWithItsMessageAndStatusAndWritesNothing) {
  const auto& facts = fixture::DemoDb::Get().Facts();
  const std::string outra = std::to_string(facts.companies.back() == company_ ? facts.companies.front()
                                                                                : facts.companies.back());
  const Variant deOutra = conn_->QueryValue(
      "select min(sequencial_romaneio) from korva_ven.romaneio where codigo_empresa = :c", {{"c", Variant(outra)}});
  const std::string pdf = dir_.File("nunca.pdf"), xlsx = dir_.File("nunca.xlsx");
  const struct {
    const char* nome;
    std::vector<std::string> args;
    int status;
    std::string mensagem;
  } casos[] = {
      {"unknown driver",
       {"--driver", std::to_string(facts.unknownDriverCode), "--pdf", pdf},
       2,
       "Atenção! Esse Motorista encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "},
      {"unknown driver, workbook",
       {"--driver", std::to_string(facts.unknownDriverCode), "--xlsx", xlsx},
       2,
       "Atenção! Esse Motorista encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "},
      {"hidden company",
       {"--company", std::to_string(facts.hiddenCompany), "--pdf", pdf},
       2,
       "A empresa " + std::to_string(facts.hiddenCompany) + " não está entre as empresas do usuário."},
      {"unknown company",
       {"--company", "9999", "--pdf", pdf},
       2,
       "A empresa 9999 não está entre as empresas do usuário."},
      {"unknown manifest",
       {"--manifest", "987654321", "--pdf", pdf},
       2,
       "O romaneio 987654321 não existe na empresa 1."},
      {"manifest of another company",
       {"--company", std::to_string(company_), "--manifest", deOutra.ToString(), "--pdf", pdf},
       2,
       "O romaneio " + deOutra.ToString() + " não existe na empresa " + std::to_string(company_) + "."},
      {"no such folder",
       {"--xlsx", dir_.File("nao/existe.xlsx")},
       3,
       "Não foi possível gravar o arquivo " + dir_.File("nao/existe.xlsx") + ": a pasta não existe."},
      {"a folder",
       {"--pdf", dir_.Path().string()},
       3,
       "Não foi possível gravar o arquivo " + dir_.Path().string() + ": o caminho é de uma pasta, não de um arquivo."},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    const auto r = Report(c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, "korva-host report: " + c.mensagem + "\n");
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(fs::exists(pdf));
    EXPECT_FALSE(fs::exists(xlsx));
  }
  // An existing file is left as it was.
  std::ofstream(pdf) << "anterior";
  const auto r = Report({"--driver", std::to_string(facts.unknownDriverCode), "--pdf", pdf});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(ReadFile(pdf), "anterior");
}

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
      {{"--from", "31/02/2026", "--pdf", pdf}, "--from: '31/02/2026' Data inválida"},
      {{"--to", "01/13/2026", "--pdf", pdf}, "--to: '01/13/2026' Data inválida"},
      {{"--from", "30/11/2026", "--to", "01/11/2026", "--pdf", pdf}, "--from 30/11/2026 is after --to 01/11/2026"},
      {{"--plate", "ABC", "--plate", "XYZ", "--pdf", pdf}, "--plate is given twice"},
      {{"--no-address", "--pdf", pdf, "--no-address"}, "--no-address is given twice"},
      {{"--pdf", "-"},
       "--pdf writes a file; '-' is not one (standard output is not supported: give a file and read it from there)"},
      {{"--xlsx", "/dev/stdout"},
       "--xlsx writes a file; '/dev/stdout' is not one (standard output is not supported: give a file and read it from there)"},
      {{"--pdf"}, "--pdf needs a value"},
      {{"--colour", "--pdf", pdf}, "unknown option '--colour'"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.mensagem);
    const auto r = Report(c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')), std::string("korva-host report: ") + c.mensagem);
    EXPECT_NE(r.err.find("usage: korva-host report [--db FILE]"), std::string::npos);
    EXPECT_FALSE(fs::exists(pdf));
  }
  const auto semBase = RunProgram({KORVA_HOST_EXE, "report", "--db", dir_.File("nao.db"), "--pdf", pdf});
  EXPECT_EQ(semBase.status, 2);
  EXPECT_EQ(semBase.err, "korva-host report: the database file " + dir_.File("nao.db") + " does not exist\n");
  const auto ajuda = RunProgram({KORVA_HOST_EXE, "report", "--help"});
  EXPECT_EQ(ajuda.status, 0);
  EXPECT_EQ(ajuda.out.rfind("usage: korva-host report", 0), 0u);
}

// A write that fails is told with its cause in Portuguese, and the earlier
// file stays: a PDF that cannot grow past a size (as on a full disk), a
// workbook whose name the system refuses.
TEST_F(Comando, AWriteThatFailsIsToldAndKeepsTheEarlierFile) {
  const auto& facts = fixture::DemoDb::Get().Facts();
  const std::vector<std::string> filtros = {"--company", "0", "--from", Data(facts.periodStart), "--to",
                                            Data(facts.periodEnd)};
  auto args = [&](const char* saida, const std::string& arquivo) {
    std::vector<std::string> a = {KORVA_HOST_EXE, "report", "--db", fixture::DemoDb::Get().Path()};
    a.insert(a.end(), filtros.begin(), filtros.end());
    a.insert(a.end(), {saida, arquivo});
    return a;
  };
  // The limit holds for the child: raised here, put back at once.
  auto limited = [&](const char* saida, const std::string& arquivo, rlim_t bytes) {
    struct rlimit old;
    ::getrlimit(RLIMIT_FSIZE, &old);
    struct sigaction ignore = {}, previous = {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGXFSZ, &ignore, &previous);
    struct rlimit limit = old;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const auto r = RunProgram(args(saida, arquivo));
    ::setrlimit(RLIMIT_FSIZE, &old);
    ::sigaction(SIGXFSZ, &previous, nullptr);
    return r;
  };
  const std::string pdf = dir_.File("grande.pdf");
  std::ofstream(pdf) << "anterior";
  const auto cheio = limited("--pdf", pdf, 40 * 1024);
  EXPECT_EQ(cheio.status, 3);
  EXPECT_EQ(cheio.err, "korva-host report: Não foi possível gravar o arquivo " + pdf +
                           ": o arquivo passou do tamanho permitido.\n");
  EXPECT_EQ(ReadFile(pdf), "anterior");

  // The workbook's failure: the cause first, then the window's own words.
  const std::string xlsx = dir_.File("grande.xlsx");
  const auto planilha = limited("--xlsx", xlsx, 8 * 1024);
  EXPECT_EQ(planilha.status, 3);
  EXPECT_EQ(planilha.err, "korva-host report: Não foi possível gravar o arquivo " + xlsx +
                              ": o arquivo passou do tamanho permitido.\nErro ao Gerar Arquivo! Por favor verifique se "
                              "esta instalado o programa: Office ou OpenOffice.\n");
  EXPECT_EQ(planilha.out, "");
  EXPECT_FALSE(fs::exists(xlsx));

  // A name the folder cannot hold is told before the report runs.
  const std::string longo = dir_.File(std::string(300, 'a') + ".xlsx");
  const auto nome = RunProgram(args("--xlsx", longo));
  EXPECT_EQ(nome.status, 3);
  EXPECT_EQ(nome.err,
            "korva-host report: Não foi possível gravar o arquivo " + longo + ": o nome do arquivo é longo demais.\n");
  EXPECT_EQ(nome.out, "");
}

// What follows runs the command as the unprivileged user nobody (root skips
// every permission check). The database is a copy in a folder of nobody's.
class ComoUsuario : public Comando {
protected:
  void SetUp() override {
    Comando::SetUp();
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run the command as another user";
    base_ = dir_.File("base/demo.db");
    fs::create_directory(dir_.File("base"));
    fs::copy_file(fixture::DemoDb::Get().Path(), base_);
    for (const std::string& p : {dir_.Path().string(), dir_.File("base"), base_})
      ASSERT_EQ(::chown(p.c_str(), 65534, 65534), 0) << p;
  }
  korva::testing::Run AsNobody(std::vector<std::string> args, const std::vector<std::string>& env = {}) {
    args.insert(args.begin(), {"/usr/bin/setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups",
                               KORVA_HOST_EXE, "report", "--db", base_});
    return RunProgram(args, env);
  }
  std::string base_;
};

TEST_F(ComoUsuario, AnOutputTheUserMayNotWriteIsRefusedWithStatus3AndStaysAsItWas) {
  const auto& facts = fixture::DemoDb::Get().Facts();
  const std::string fechada = dir_.File("fechada");
  fs::create_directory(fechada);
  const std::string soLeitura = dir_.File("so-leitura.pdf"), dentro = fechada + "/dentro.xlsx";
  for (const std::string& f : {soLeitura, dentro}) std::ofstream(f) << "anterior";
  ASSERT_EQ(::chown(soLeitura.c_str(), 65534, 65534), 0);
  ::chmod(soLeitura.c_str(), 0444);
  ASSERT_EQ(::chown(fechada.c_str(), 65534, 65534), 0);
  ::chmod(fechada.c_str(), 0555);
  ::chmod(dentro.c_str(), 0666);
  ASSERT_EQ(::symlink("nao/existe.pdf", dir_.File("atalho.pdf").c_str()), 0);
  const struct {
    const char* saida;
    std::string arquivo, causa;
  } casos[] = {
      {"--pdf", soLeitura, "não há permissão para gravar nesse local"},
      {"--xlsx", dentro, "não há permissão para gravar nesse local"},
      {"--pdf", dir_.File("nao/existe.pdf"), "a pasta não existe"},
      {"--xlsx", dir_.File("atalho.pdf"), "a pasta não existe"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.arquivo);
    const auto r = AsNobody(
        {"--company", "0", "--from", Data(facts.periodStart), "--to", Data(facts.periodEnd), c.saida, c.arquivo});
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.err, "korva-host report: Não foi possível gravar o arquivo " + c.arquivo + ": " + c.causa + ".\n");
    EXPECT_EQ(r.out, "");
  }
  EXPECT_EQ(ReadFile(soLeitura), "anterior");
  EXPECT_EQ(ReadFile(dentro), "anterior");
  EXPECT_FALSE(fs::exists(dir_.File("nao")));
}

// Stopped half-way (Ctrl+C, a stop, a closed terminal): nothing of the run
// is left, beside the target or in the temporary folder.
TEST_F(ComoUsuario, ARunStoppedBySignalLeavesNothingBehind) {
  const auto& facts = fixture::DemoDb::Get().Facts();
  const std::string saida = dir_.File("saida"), tmp = dir_.File("tmp");
  fs::create_directory(saida);
  fs::create_directory(tmp);
  for (const std::string& p : {saida, tmp}) ASSERT_EQ(::chown(p.c_str(), 65534, 65534), 0);
  const std::string pdf = saida + "/relatorio.pdf";
  std::ofstream(pdf) << "anterior";
  ASSERT_EQ(::chown(pdf.c_str(), 65534, 65534), 0);
  const struct {
    int signal;
    int afterMs;
  } casos[] = {{SIGINT, 150}, {SIGTERM, 400}, {SIGHUP, 800}, {SIGINT, 1200}};
  for (const auto& c : casos) {
    SCOPED_TRACE(strsignal(c.signal) + std::string(" after ") + std::to_string(c.afterMs) + " ms");
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::setenv("TMPDIR", tmp.c_str(), 1);
      if (!std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr)) ::_exit(127);
      ::execl("/usr/bin/setpriv", "setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", KORVA_HOST_EXE,
              "report", "--db", base_.c_str(), "--company", "0", "--from", Data(facts.periodStart).c_str(), "--to",
              Data(facts.periodEnd).c_str(), "--pdf", pdf.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::usleep(static_cast<useconds_t>(c.afterMs) * 1000);
    ::kill(pid, c.signal);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Ended by the signal, or done before it came.
    EXPECT_TRUE((WIFSIGNALED(status) && WTERMSIG(status) == c.signal) ||
                (WIFEXITED(status) && WEXITSTATUS(status) == 0))
        << status;
    const std::string content = ReadFile(pdf);
    EXPECT_TRUE(content == "anterior" || content.rfind("%PDF", 0) == 0);
    std::vector<std::string> left;
    for (const auto& folder : {saida, tmp})
      for (const auto& e : fs::directory_iterator(folder))
        if (e.path() != pdf) left.push_back(e.path().string());
    EXPECT_EQ(left, std::vector<std::string>{});
  }
}

// Eight scheduled runs started at once on one database file all print.
TEST_F(ComoUsuario, EightRunsAtOnceOnOneFileAllSucceed) {
  const auto& facts = fixture::DemoDb::Get().Facts();
  std::vector<std::thread> runs;
  std::vector<korva::testing::Run> results(8);
  for (std::size_t i = 0; i < results.size(); ++i)
    runs.emplace_back([&, i] {
      results[i] = AsNobody({"--company", "0", "--from", Data(facts.periodStart), "--to", Data(facts.periodEnd),
                             "--pdf", dir_.File("junto-" + std::to_string(i) + ".pdf")});
    });
  for (auto& t : runs) t.join();
  for (std::size_t i = 0; i < results.size(); ++i) {
    EXPECT_EQ(results[i].status, 0) << i << ": " << results[i].err;
    EXPECT_EQ(PdfText(dir_.File("junto-" + std::to_string(i) + ".pdf")), PdfText(dir_.File("junto-0.pdf")));
  }
}

// A user who may read the database file but not write it prints and
// exports; the run's own rows never reach the file. Without --db the
// settings' SERVER NAME is the file.
TEST_F(ComoUsuario, ADatabaseTheUserMayOnlyReadIsEnoughAndTheSettingsNameIt) {
  const auto& facts = fixture::DemoDb::Get().Facts();
  ASSERT_EQ(::chown(base_.c_str(), 0, 0), 0);
  ::chmod(base_.c_str(), 0644);
  const std::string antes = ReadFile(base_);
  const std::string conf = dir_.File("ven122.conf");
  std::ofstream(conf) << "SERVER NAME=" << base_ << "\n";
  for (const char* saida : {"--pdf", "--xlsx"}) {
    SCOPED_TRACE(saida);
    const std::string arquivo = dir_.File(std::string("leitura") + (saida[2] == 'p' ? ".pdf" : ".xlsx"));
    const auto r =
        RunProgram({"/usr/bin/setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", KORVA_HOST_EXE, "report",
                    "--company", "0", "--from", Data(facts.periodStart), "--to", Data(facts.periodEnd), saida, arquivo},
                   {"KORVA_SETTINGS=" + conf, "KORVA_SERVER_NAME="});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.rfind("wrote " + arquivo, 0), 0u) << r.out;
  }
  EXPECT_TRUE(ReadFile(base_) == antes) << "the file changed";
}

}  // namespace
}  // namespace ven122::testing
