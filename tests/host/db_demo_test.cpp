// The demo database as the module meets it: tables, views, server routines
// and the role, on a file built by the generator.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "../FileWriteChecks.h"
#include "DbTestSupport.h"
#include <libpq-fe.h>

#include "../ServerTestSupport.h"
#include "dbe/Engine.h"
#include "dbe/Routines.h"
#include "demo/Bitmap.h"
#include "demo/DemoDatabase.h"
#include "routines/ErrorMessages.h"
#include "routines/HostRoutines.h"
#include "routines/ServerRoutines.h"
#include "routines/SessionHandOver.h"
#include "rtl/Exceptions.h"

namespace korva::host {
namespace {

using testing::AdminUrl;
using testing::Backend;
using testing::kNoServer;
using testing::ScratchDir;
using testing::ScratchServerDb;
using testing::ServerUrl;

// The first value of a query in the server's own SQL (its catalogs), read
// past the engine; "" for none or NULL.
std::string ServerValue(const std::string& url, const std::string& serverSql) {
  PGconn* c = PQconnectdb(url.c_str());
  std::string v;
  if (PQstatus(c) == CONNECTION_OK) {
    PGresult* r = PQexec(c, serverSql.c_str());
    if (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0 && !PQgetisnull(r, 0, 0)) v = PQgetvalue(r, 0, 0);
    PQclear(r);
  }
  PQfinish(c);
  return v;
}


// The same cases on a database file and on a PostgreSQL server (where each
// ERP user is a login of its own).
class DemoDb : public ::testing::TestWithParam<Backend> {
protected:
  struct Built {
    std::unique_ptr<ScratchDir> dir;
    std::unique_ptr<ScratchServerDb> server;
    std::vector<std::unique_ptr<ScratchServerDb>> copies;
    DemoFacts facts;
    std::string password;
  };

  void SetUp() override {
    if (GetParam() == Backend::Server && AdminUrl().empty()) GTEST_SKIP() << kNoServer;
    auto& b = Of(GetParam());
    if (!b) {
      b = std::make_unique<Built>();
      b->password = "pw-" + std::to_string(::getpid()) + "-" + std::to_string(std::time(nullptr));
      DemoDatabaseOptions o;
      o.data.seed = 11;
      o.data.invoices = 400;
      o.rolePassword = b->password;
      if (GetParam() == Backend::File) {
        b->dir = std::make_unique<ScratchDir>();
        b->facts = BuildDemoDatabase(b->dir->File("demo.db"), o);
      } else {
        b->server = std::make_unique<ScratchServerDb>("korva_demo_test");
        b->facts = BuildDemoDatabase(b->server->Url(), o);
        // A user who may see no company.
        CreateErpLogin(*dbe::Connection::Open(b->server->Url()), "NINGUEM");
      }
    }
    built_ = b.get();
    facts_ = &b->facts;
    password_ = b->password;
  }
  static void TearDownTestSuite() {
    Of(Backend::File).reset();
    Of(Backend::Server).reset();
  }
  static std::unique_ptr<Built>& Of(Backend backend) {
    static std::unique_ptr<Built> file, server;
    return backend == Backend::File ? file : server;
  }

  bool Server() const { return GetParam() == Backend::Server; }
  std::string Demo() const { return Server() ? built_->server->Url() : built_->dir->File("demo.db"); }

  // A private copy for tests that change data.
  std::string Copy(const std::string& name) {
    if (Server()) {
      built_->copies.push_back(std::make_unique<ScratchServerDb>(name.substr(0, name.find('.')), built_->server->Name()));
      return built_->copies.back()->Url();
    }
    const std::string to = built_->dir->File(name);
    std::filesystem::copy_file(Demo(), to, std::filesystem::copy_options::overwrite_existing);
    return to;
  }
  // The session of an ERP user: on a server, that user's login.
  std::unique_ptr<dbe::Connection> Open(const std::string& user = "KORVA", std::string db = {}) {
    if (db.empty()) db = Demo();
    dbe::ConnectOptions co;
    co.user = user;
    co.create = false;
    if (Server()) return dbe::Connection::Open(ServerUrl(db, user, db.substr(db.rfind('/') + 1)), co);
    return dbe::Connection::Open(db, co);
  }
  // The owner's session, which sees every user's rows.
  std::unique_ptr<dbe::Connection> Owner(std::string db = {}) {
    if (db.empty()) db = Demo();
    return Server() ? dbe::Connection::Open(db) : Open("KORVA", db);
  }
  static std::vector<Variant> Column(dbe::Connection& c, const std::string& sql, const dbe::ParamValues& p = {}) {
    auto st = c.Prepare(sql);
    st->Bind(p);
    auto cur = st->Open();
    std::vector<Variant> out;
    while (cur->Next()) out.push_back(cur->Value(0));
    return out;
  }

  Built* built_ = nullptr;
  DemoFacts* facts_ = nullptr;
  std::string password_;
};

TEST_P(DemoDb, EveryGeneratedRowIsInTheFile) {
  auto c = Owner();
  for (const auto& t : DemoTables())
    EXPECT_EQ(c->QueryValue("SELECT COUNT(*) FROM " + std::string(t.name)).ToInt64(), facts_->rows.at(t.id)) << t.name;
  EXPECT_EQ(c->QueryValue("SELECT COUNT(*) FROM korva.mensagem_erro").ToInt64(),
            static_cast<std::int64_t>(StandardErrorMessages().size()));
  EXPECT_EQ(c->QueryValue("SELECT COUNT(*) FROM korva.korva_session").ToInt64(), 0);
}

TEST_P(DemoDb, FactsHoldInTheFile) {
  auto c = Open();
  const auto manifest = [&](std::int64_t id, const char* col) {
    return c->QueryValue(std::string("SELECT ") + col + " FROM korva_ven.romaneio WHERE sequencial_romaneio = :id",
                         {{"id", Variant(id)}});
  };
  EXPECT_TRUE(manifest(facts_->manifestWithoutPlate, "placa_veiculo").IsNull());
  EXPECT_TRUE(manifest(facts_->manifestWithoutDriver, "codigo_motorista").IsNull());
  EXPECT_EQ(manifest(facts_->manifestUnknownDriver, "codigo_motorista").ToInt64(), facts_->unknownDriverCode);
  EXPECT_EQ(c->QueryValue("SELECT COUNT(*) FROM korva_rh.funcionario WHERE codigo_funcionario = :c",
                          {{"c", Variant(facts_->unknownDriverCode)}}).ToInt64(), 0);
  EXPECT_EQ(c->QueryValue("SELECT situacao FROM korva_mat.nota_saida WHERE id_nota_saida = :id",
                          {{"id", Variant(facts_->cancelledInvoice)}}).ToString(), "C");
  // The driver search lists employees that are active entities only.
  std::set<std::int64_t> drivers;
  for (const auto& v : Column(*c, " SELECT F.codigo_funcionario \"Código\", F.Nome \"Nome\"    FROM KORVA_RH.funcionario F,"
                                  " korva_ven.v_entidade e    WHERE f.id_entidade = e.id_entidade       "))
    drivers.insert(v.ToInt64());
  EXPECT_TRUE(drivers.count(facts_->driverEntity));
  EXPECT_FALSE(drivers.count(facts_->employeeWithoutEntity));
  EXPECT_FALSE(drivers.count(facts_->employeeInactiveEntity));
  // Access keys are 44 digits, stored as text.
  EXPECT_EQ(c->QueryValue("SELECT COUNT(*) FROM korva_nfe.nota_fiscal WHERE LENGTH(chave_acesso) <> 44").ToInt64(), 0);
}

TEST_P(DemoDb, PermittedCompaniesFollowTheUser) {
  struct Case { const char* user; std::vector<int> visible; };
  const Case cases[] = {{"KORVA", facts_->visibleCompanies}, {"VENDAS", {1}}, {"CONTABIL", facts_->companies}, {"NINGUEM", {}}};
  for (const auto& k : cases) {
    auto c = Open(k.user);
    std::vector<int> view;
    for (const auto& v : Column(*c, "SELECT codigo_empresa FROM korva.empresas_permitidas ORDER BY codigo_empresa"))
      view.push_back(v.ToInt());
    EXPECT_EQ(view, k.visible) << k.user;
    // The function agrees with the view, also for codes without a company.
    for (int code : {0, 1, 2, 3, 4, 99}) {
      const bool permitted = std::find(view.begin(), view.end(), code) != view.end();
      EXPECT_EQ(c->QueryValue("SELECT KORVA.PERMISSAO_EMPRESA(:c) FROM dual", {{"c", Variant(code)}}).ToInt(),
                permitted ? 1 : 0) << k.user << " " << code;
    }
  }
  // The company list of the report window: the permitted companies and "all".
  auto c = Open();
  const auto names = Column(*c,
      "SELECT * FROM (SELECT CODIGO_EMPRESA, '(' || TO_CHAR(CODIGO_EMPRESA, 'fm09') || ') ' || RAZAO_SOCIAL RAZAO_SOCIAL"
      " FROM KORVA_FIS.EMPRESA WHERE KORVA.PERMISSAO_EMPRESA(EMPRESA.CODIGO_EMPRESA) = 1"
      " UNION ALL SELECT 0 CODIGO_EMPRESA, '(' || TO_CHAR(0, 'fm09') || ') ' || '< Todas >' RAZAO_SOCIAL FROM DUAL)"
      " ORDER BY CODIGO_EMPRESA");
  EXPECT_EQ(names.size(), facts_->visibleCompanies.size() + 1);
}

TEST_P(DemoDb, SessionCompanyAndLogo) {
  auto c = Open();
  EXPECT_TRUE(c->QueryValue("select KORVA.PKG_KORVA.Get_Empresa EMPRESA from dual").IsNull());
  const std::string logo = "SELECT LOGOTIPO FROM KORVA_FIS.EMPRESA\n WHERE CODIGO_EMPRESA = KORVA.PKG_KORVA.GET_EMPRESA";
  EXPECT_TRUE(c->QueryValue(logo).IsNull());   // no current company: no row
  c->Execute("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:empresa); END;", {{"empresa", Variant(2.0)}});
  EXPECT_EQ(c->QueryValue("select KORVA.PKG_KORVA.Get_Empresa EMPRESA from dual").ToInt(), 2);
  const Variant bytes = c->QueryValue(logo);
  ASSERT_EQ(bytes.Type(), VarType::Bytes);
  const Image img = DecodeBmp(bytes.AsBytes());
  EXPECT_EQ(img.Width(), 200);
  EXPECT_EQ(img.Height(), 80);
  // Another session of the same file has its own current company.
  auto other = Open();
  EXPECT_TRUE(other->QueryValue("select KORVA.PKG_KORVA.Get_Empresa from dual").IsNull());
}

TEST_P(DemoDb, NlsParametersGiveBrazilianDates) {
  auto c = Open();
  const std::string sql = "SELECT DATA || ' - ' || PLACA_VEICULO FROM KORVA_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = :1";
  const dbe::ParamValues p{{"1", Variant(std::int64_t{4})}};
  const TDateTime day = c->QueryValue("SELECT data FROM korva_ven.romaneio WHERE sequencial_romaneio = 4").ToDateTime();
  const std::string plate = c->QueryValue("SELECT placa_veiculo FROM korva_ven.romaneio WHERE sequencial_romaneio = 4").ToString();
  c->Execute("BEGIN KORVA.SET_NLS_PARAMETERS; END;");
  EXPECT_EQ(c->Session().nlsDateFormat, "DD/MM/RR");
  EXPECT_EQ(c->QueryValue(sql, p).ToString(), FormatDateTime("dd/mm/yy", day) + " - " + plate);
}

TEST_P(DemoDb, ErrorFunctionWordsServerErrors) {
  auto c = Open();
  const std::string sql = "select korva.pkg_erro.mensagem_erro(:1) mensagem from dual";
  auto word = [&](const std::string& text) { return c->QueryValue(sql, {{"1", Variant(text)}}); };
  EXPECT_EQ(word("ORA-01476: divisor is equal to zero").ToString(), "Divisão por zero.");
  EXPECT_EQ(word("ORA-20001: Pedido bloqueado.\nORA-06512: at line 3").ToString(), "Pedido bloqueado.");
  EXPECT_EQ(word("Arquivo não encontrado\nlinha 2").ToString(), "Arquivo não encontrado");
  EXPECT_EQ(word("").ToString(), "Ocorreu um erro sem descrição.");  // '' arrives as NULL
  // A real failure of this engine is worded the same way.
  std::string text;
  try {
    c->QueryValue("SELECT x FROM korva.nao_existe");
  } catch (const EDatabaseError& e) {
    text = e.Message;
  }
  ASSERT_NE(text.find("ORA-00942"), std::string::npos) << text;
  EXPECT_EQ(word(text).ToString(), "Tabela ou visão inexistente.");
  // A message that gained a row in the table is used from then on.
  Owner()->Execute("INSERT INTO korva.mensagem_erro (codigo_erro, mensagem) VALUES (4043, 'Objeto inexistente.')");
  EXPECT_EQ(word("ORA-04043: object X does not exist").ToString(), "Objeto inexistente.");
  Owner()->Execute("DELETE FROM korva.mensagem_erro WHERE codigo_erro = 4043");
}

TEST_P(DemoDb, AccountingRefusalRoundTrip) {
  const std::string file = Copy("accounting.db");
  auto c = Open("KORVA", file);
  auto count = [&](const std::string& sql) { return c->QueryValue(sql).ToInt64(); };
  // The refusal carries the mark and leaves the pending inconsistencies.
  std::string refusal;
  try {
    c->Execute("BEGIN KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.VALIDA_CONTABILIZACAO; END;");
  } catch (const EDatabaseError& e) {
    refusal = e.Message;
  }
  EXPECT_NE(refusal.find("CTB_ONLINE"), std::string::npos) << refusal;
  EXPECT_NE(refusal.find("ORA-20100"), std::string::npos) << refusal;
  // The error window's statements, as it sends them.
  c->Execute("BEGIN  KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;");
  EXPECT_EQ(count("SELECT COUNT(*) FROM korva_fis.inconsistencia_contabilizacao"), facts_->pendingInconsistencies);
  auto listing = c->Prepare("select i.*,\n       substr(i.descricao_erro, 1, 250) descricao\n"
                            "  from korva_fis.inconsistencia_contabilizacao i\n where i.usuario = user\n"
                            "order by i.data,\n         i.especie\n ");
  auto cur = listing->Open();
  int rows = 0, cut = 0;
  while (cur->Next()) {
    ++rows;
    const std::string full = cur->Value(5).ToString(), shown = cur->Value(8).ToString();
    EXPECT_EQ(full.rfind(shown, 0), 0u);
    cut += full.size() > shown.size();
  }
  EXPECT_EQ(rows, facts_->pendingInconsistencies);
  EXPECT_GT(cut, 0);   // some descriptions are longer than the grid shows
  c->Execute("BEGIN  KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;"
             "  DELETE KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO WHERE USUARIO = USER;END;");
  EXPECT_EQ(count("SELECT COUNT(*) FROM korva_fis.inconsistencia_contabilizacao"), 0);
  auto owner = Owner(file);
  auto ownerCount = [&](const std::string& sql) { return owner->QueryValue(sql).ToInt64(); };
  EXPECT_EQ(ownerCount("SELECT COUNT(*) FROM korva_fis.inconsistencia_pendente WHERE usuario = 'KORVA'"), 0);
  EXPECT_EQ(ownerCount("SELECT COUNT(*) FROM korva_fis.inconsistencia_pendente WHERE usuario = 'CONTABIL'"), 2);
  // Nothing pending: the posting goes through; one new inconsistency refuses it again.
  EXPECT_NO_THROW(c->Execute("BEGIN KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.VALIDA_CONTABILIZACAO; END;"));
  c->Execute("BEGIN KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.REGISTRA_INCONSISTENCIA(:e, :d, :k, :s, :doc, :t); END;",
             {{"e", Variant(1)}, {"d", Variant::FromDateTime(EncodeDate(2026, 12, 1))}, {"k", Variant(77)},
              {"s", Variant("NOTA FISCAL DE SAÍDA")}, {"doc", Variant("123/1")}, {"t", Variant("Conta sem centro de custo.")}});
  try {
    c->Execute("BEGIN KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.VALIDA_CONTABILIZACAO; END;");
    ADD_FAILURE() << "no refusal";
  } catch (const EDatabaseError& e) {
    EXPECT_NE(e.Message.find("CTB_ONLINE - Contabilização on-line recusada: 1 inconsistência"), std::string::npos) << e.Message;
  }
}

// Two sessions of one user: what the second records while the first shows
// its listing stays pending until a listing has shown it.
TEST_P(DemoDb, ClearingAListingKeepsWhatItDidNotShow) {
  const std::string file = Copy("sessions.db");
  auto first = Open("KORVA", file), second = Open("KORVA", file);
  const auto count = [&](const char* table) {
    return first->QueryValue(std::string("SELECT COUNT(*) FROM ") + table + " WHERE usuario = USER").ToInt64();
  };
  const std::string grava = "BEGIN  KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;";
  const std::string zera =
      "BEGIN  KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;"
      "  DELETE KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO WHERE USUARIO = USER;END;";
  first->Execute(grava);
  ASSERT_EQ(count("korva_fis.inconsistencia_contabilizacao"), facts_->pendingInconsistencies);
  second->Execute("BEGIN KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.REGISTRA_INCONSISTENCIA(:e, :d, :k, :s, :doc, :t); END;",
                  {{"e", Variant(1)},
                   {"d", Variant::FromDateTime(EncodeDate(2026, 12, 1))},
                   {"k", Variant(78)},
                   {"s", Variant("NOTA FISCAL DE SAÍDA")},
                   {"doc", Variant("124/1")},
                   {"t", Variant("Registrada enquanto a listagem estava aberta.")}});
  first->Execute(zera);
  EXPECT_EQ(count("korva_fis.inconsistencia_pendente"), 1);
  // The next refusal's listing shows it; closing that one leaves nothing.
  first->Execute(grava);
  EXPECT_EQ(first->QueryValue("SELECT documento FROM korva_fis.inconsistencia_contabilizacao WHERE usuario = USER")
                .ToString(),
            "124/1");
  first->Execute(zera);
  EXPECT_EQ(count("korva_fis.inconsistencia_pendente"), 0);
  EXPECT_EQ(count("korva_fis.inconsistencia_contabilizacao"), 0);
}

TEST_P(DemoDb, HandOverRowsAreWhatTheModuleReads) {
  const std::string file = Copy("handover.db");
  auto c = Open("KORVA", file);
  c->Execute("INSERT INTO korva.korva_session (name, c_value, n_value) VALUES ('*BDE*OLD', 'x', 9)");
  c->Execute("INSERT INTO korva.korva_session (name, c_value, n_value) VALUES ('OUTRO*BDE*', 'y', 1)");
  LeaveHandOverRows(*c, {{"LANGUAGE", "2"}, {"DEFAULT COMPANY", "5"}, {"SERVER NAME", ""}, {"PASSWORD", "a=b"}});
  const std::string read = "select * from korva.korva_session where name like '*BDE*%' order by n_value";
  auto rows = [&] {
    std::vector<std::string> out;
    auto st = c->Prepare(read);
    auto cur = st->Open();
    while (cur->Next()) out.push_back(cur->Value(0).ToString() + "=" + (cur->IsNull(1) ? "<null>" : cur->Value(1).ToString()));
    return out;
  };
  EXPECT_EQ(rows(), (std::vector<std::string>{"*BDE*LANGUAGE=2", "*BDE*DEFAULT COMPANY=5", "*BDE*SERVER NAME=<null>",
                                              "*BDE*PASSWORD=a=b"}));
  // A name the parameter list could not carry is refused and changes nothing.
  EXPECT_THROW(LeaveHandOverRows(*c, {{"A=B", "1"}}), EDatabaseError);
  EXPECT_THROW(LeaveHandOverRows(*c, {{"", "1"}}), EDatabaseError);
  EXPECT_EQ(rows().size(), 4u);
  LeaveHandOverRows(*c, {{"LANGUAGE", "3"}});
  EXPECT_EQ(rows(), std::vector<std::string>{"*BDE*LANGUAGE=3"});
  // Rows of others stay.
  EXPECT_EQ(c->QueryValue("SELECT COUNT(*) FROM korva.korva_session WHERE name = 'OUTRO*BDE*'").ToInt(), 1);
}

TEST_P(DemoDb, RoleNeedsTheInstallationPassword) {
  auto c = Open();
  EXPECT_THROW(c->Execute("SET ROLE KORVA_USER IDENTIFIED BY errada"), EDatabaseError);
  EXPECT_NO_THROW(c->Execute("SET ROLE KORVA_USER IDENTIFIED BY \"" + password_ + "\""));
  if (Server()) {
    // The server keeps a SCRAM verifier, never the password.
    const std::string kept = ServerValue(Demo(), "SELECT rolpassword FROM pg_authid WHERE rolname = 'korva_user'");
    EXPECT_EQ(kept.rfind("SCRAM-SHA-256$", 0), 0u);
    EXPECT_EQ(kept.find(password_), std::string::npos);
    return;
  }
  // The password is not kept in clear anywhere in the file.
  EXPECT_EQ(testing::ReadAll(Demo()).find(password_), std::string::npos);
}

// On a server every user is a login: what one login's session leaves (work
// rows, hand-over rows, the company, the user it claims) never reaches another.
// (A file has one user per session: the server's logins only.)
class ServerDemoDb : public DemoDb {};

TEST_P(ServerDemoDb, EachLoginSeesOnlyItsOwnRows) {
  const std::string db = Copy("logins.db");
  auto korva = Open("KORVA", db), contabil = Open("CONTABIL", db);
  const std::string grava = "BEGIN KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA; END;";
  korva->Execute(grava);
  contabil->Execute(grava);
  const std::string work = "SELECT COUNT(*) FROM korva_fis.inconsistencia_contabilizacao";
  EXPECT_EQ(korva->QueryValue(work).ToInt64(), facts_->pendingInconsistencies);
  EXPECT_EQ(contabil->QueryValue(work).ToInt64(), 2);
  // Clearing one's own leaves the other's whole.
  korva->Execute("DELETE KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO");
  EXPECT_EQ(contabil->QueryValue(work).ToInt64(), 2);
  EXPECT_EQ(Owner(db)->QueryValue(work).ToInt64(), 2);
  // Naming another user changes nothing: USER is the login.
  korva->Session().user = "CONTABIL";
  EXPECT_EQ(korva->QueryValue("SELECT USER FROM dual").ToString(), "KORVA");
  EXPECT_EQ(korva->QueryValue(work).ToInt64(), 0);
  // Hand-over rows belong to the session that left them.
  LeaveHandOverRows(*korva, {{"LANGUAGE", "2"}});
  auto second = Open("KORVA", db);
  EXPECT_EQ(second->QueryValue("SELECT COUNT(*) FROM korva.korva_session").ToInt64(), 0);
  second->Execute("DELETE korva.korva_session WHERE name LIKE '*BDE*%'");
  EXPECT_EQ(korva->QueryValue("SELECT c_value FROM korva.korva_session WHERE name = '*BDE*LANGUAGE'").ToString(), "2");
}

INSTANTIATE_TEST_SUITE_P(Backends, DemoDb, ::testing::Values(Backend::File, Backend::Server),
                         [](const ::testing::TestParamInfo<Backend>& i) { return std::string(testing::BackendName(i.param)); });
INSTANTIATE_TEST_SUITE_P(Backends, ServerDemoDb, ::testing::Values(Backend::Server),
                         [](const ::testing::TestParamInfo<Backend>& i) {
                           return std::string(testing::BackendName(i.param));
                         });

TEST(DemoDbBuild, NoPasswordNoRoleAndFailuresLeaveNoFile) {
  ScratchDir dir;
  DemoDatabaseOptions o;
  o.data.invoices = 20;
  const std::string file = dir.File("plain.db");
  BuildDemoDatabase(file, o);
  dbe::ConnectOptions co;
  co.create = false;
  {
    auto c = dbe::Connection::Open(file, co);
    EXPECT_FALSE(dbe::RoleExists(*c, kUserRole));
  }
  // An existing file is kept unless replacing is asked for.
  const auto before = std::filesystem::last_write_time(file);
  EXPECT_THROW(BuildDemoDatabase(file, o), EInOutError);
  EXPECT_EQ(std::filesystem::last_write_time(file), before);
  o.replace = true;
  o.data.invoices = 30;
  const DemoFacts f = BuildDemoDatabase(file, o);
  {
    auto c = dbe::Connection::Open(file, co);
    EXPECT_EQ(c->QueryValue("SELECT COUNT(*) FROM korva_mat.nota_saida").ToInt64(), 30);
  }
  // A failing build leaves neither the file nor its temporary.
  o.data.invoices = 0;
  EXPECT_THROW(BuildDemoDatabase(dir.File("bad.db"), o), EConvertError);
  EXPECT_THROW(BuildDemoDatabase(dir.File("missing/dir/x.db"), DemoDatabaseOptions{}), Exception);
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(dir.Path())) left.push_back(e.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"plain.db"});
}

// On a server: the ERP's schemas are replaced only when asked, and a build
// that fails drops what it made (rows loaded by other connections included).
TEST(DemoDbBuild, AServerIsFilledWholeOrLeftEmpty) {
  if (AdminUrl().empty()) GTEST_SKIP() << kNoServer;
  ScratchServerDb server("korva_build_test");
  DemoDatabaseOptions o;
  o.data.invoices = 20;
  BuildDemoDatabase(server.Url(), o);
  EXPECT_THROW(BuildDemoDatabase(server.Url(), o), EInOutError);
  EXPECT_EQ(dbe::Connection::Open(server.Url())->QueryValue("SELECT COUNT(*) FROM korva_mat.nota_saida").ToInt64(), 20);
  o.replace = true;
  o.data.invoices = 30;
  BuildDemoDatabase(server.Url(), o);
  EXPECT_EQ(dbe::Connection::Open(server.Url())->QueryValue("SELECT COUNT(*) FROM korva_mat.nota_saida").ToInt64(), 30);
  o.data.invoices = 0;
  EXPECT_THROW(BuildDemoDatabase(server.Url(), o), EConvertError);
  EXPECT_TRUE(dbe::Connection::Open(server.Url())->Schemas().empty());
  EXPECT_EQ(ServerValue(server.Url(), "SELECT count(*) FROM pg_namespace WHERE nspname LIKE 'KORVA%'"), "0");
}

TEST(DemoDbBuild, TheFileFollowsTheUmaskKeepsItsModeAndIsBuiltThroughALink) {
  ScratchDir dir;
  DemoDatabaseOptions o;
  o.data.invoices = 5;
  o.replace = true;
  korva::testing::ExpectWrittenLikeAnyFile(
      dir.Path().string(), [&](const std::string& p) { BuildDemoDatabase(p, o); }, "SQLite format 3");
}

}  // namespace
}  // namespace korva::host
