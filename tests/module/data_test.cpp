// The data module and the shared lookups against a demo database, in the
// host's session as the module runs them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "ModuleTestSupport.h"
#include "data/Deployment.h"
#include "data/U_Datamodule_Library.h"
#include "data/U_KORVA.h"
#include "dbe/Engine.h"
#include "demo/Bitmap.h"
#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"
#include "ui/Application.h"
#include "ui/Graphics.h"

using namespace ven122;
using korva::Variant;
using korva::dbe::Connection;

namespace {

// The module adopts the handle of a connection the test opened, so both work in one session: rows
// and uncommitted updates made through conn_ are what the module's lookups read.
class ModuleData : public ::testing::Test {
protected:
  void SetUp() override {
    const auto& demo = fixture::DemoDb::Get();
    conn_ = Connection::Open(demo.Path(), {.create = false});
    module_ = new TDataModule_Library(&korva::Application());
    module_->Database1.SetHandle(conn_->Handle());
  }
  void TearDown() override {
    // The module goes first: its Database1 still holds the handle that conn_ owns.
    delete module_;
    conn_.reset();
  }
  // An empty value is stored as an explicit null; `order` goes to n_value, which decides the
  // reading order.
  void AddHandOver(const std::string& name, const std::string& value, int order) {
    conn_->Execute("insert into korva.korva_session (name, c_value, n_value) values (:n, :v, :o)",
                   {{"n", Variant(name)}, {"v", value.empty() ? Variant::Null() : Variant(value)},
                    {"o", Variant(order)}});
  }
  std::unique_ptr<Connection> conn_;
  TDataModule_Library* module_ = nullptr;
};

TEST_F(ModuleData, HandOverReadsInOrderStripsEveryMarkAndConsumesItsRows) {
  // Rows left by an earlier run would upset both the exact text and the final count.
  conn_->Execute("delete korva.korva_session");
  // Inserted before the row numbered 1, so LANGUAGE coming first in the result proves sorting by
  // n_value and not by insertion.
  AddHandOver("*BDE*DEFAULT COMPANY", "5", 2);
  AddHandOver("*BDE*LANGUAGE", "2", 1);
  // Both marks go, leaving "AB" as the name.
  AddHandOver("*BDE*A*BDE*B", "x", 3);
  AddHandOver("*BDE*SQL", "a=b", 4);
  AddHandOver("*BDE*EMPTY", "", 5);
  AddHandOver("X*BDE*LATE", "y", 6);          // prefix not at the start: left alone
  AddHandOver("*bde*LOWER", "z", 7);          // the mark is case-sensitive
  const std::string text = ParametrosSessao();
  EXPECT_EQ(text, "LANGUAGE=2\r\nDEFAULT COMPANY=5\r\nAB=x\r\nSQL=a=b\r\nEMPTY=\r\n");
  korva::TStringList list(text);
  // Only the first "=" separates name from value, and the name is found whatever its case.
  EXPECT_EQ(list.Values("sql"), "a=b");
  // Of the seven rows, the two without the exact mark at the start stay in the table.
  EXPECT_EQ(conn_->QueryValue("select count(*) from korva.korva_session").ToInt(), 2);
  EXPECT_EQ(ParametrosSessao(), "");  // consumed
}

TEST_F(ModuleData, CompanyNameAndCurrentCompany) {
  const auto& facts = fixture::DemoDb::Get().Facts();
  ASSERT_FALSE(facts.companies.empty());
  // Zero and negative codes stand for all companies, while an unknown positive code gives an empty
  // name without an exception.
  EXPECT_EQ(NomeEmpresa(0), "<Todas>");
  EXPECT_EQ(NomeEmpresa(-3), "<Todas>");
  EXPECT_EQ(NomeEmpresa(987654), "");
  const int code = facts.companies.front();
  const std::string stored =
      conn_->QueryValue("select razao_social from korva_fis.empresa where codigo_empresa = :c",
                        {{"c", Variant(code)}}).ToString();
  EXPECT_EQ(NomeEmpresa(code), korva::AnsiUpperCase(stored));

  // Each test opens a new connection, so no company carries over from another test.
  EXPECT_EQ(EmpresaAtual().ToInt(), 0);  // no company set in this session yet
  module_->SetEmpresa(code);
  EXPECT_EQ(EmpresaAtual().Type(), korva::VarType::Integer);
  EXPECT_EQ(EmpresaAtual().ToInt(), code);
}

// BuscaValor takes the table, the column wanted, the key column, an extra condition (empty for
// none) and the key's value.
TEST_F(ModuleData, LookupByKeyReturnsTheFirstColumnOrNull) {
  const auto& facts = fixture::DemoDb::Get().Facts();
  const Variant driver = Variant(static_cast<std::int64_t>(facts.driverEntity));
  const Variant name = BuscaValor("KORVA_RH.FUNCIONARIO", "NOME", "CODIGO_FUNCIONARIO", "", driver);
  ASSERT_FALSE(name.IsNull());
  EXPECT_EQ(name.ToString(),
            conn_->QueryValue("select nome from korva_rh.funcionario where codigo_funcionario = :c",
                              {{"c", driver}}).ToString());
  // The key travels as text: a whole float is written without decimals.
  EXPECT_EQ(BuscaValor("KORVA_RH.FUNCIONARIO", "NOME", "CODIGO_FUNCIONARIO", "",
                       Variant(static_cast<double>(facts.driverEntity))).ToString(), name.ToString());
  EXPECT_TRUE(BuscaValor("KORVA_RH.FUNCIONARIO", "NOME", "CODIGO_FUNCIONARIO", "", Variant(-42)).IsNull());
  // This key found a name above, so only the extra condition can have excluded the row.
  EXPECT_TRUE(BuscaValor("KORVA_RH.FUNCIONARIO", "NOME", "CODIGO_FUNCIONARIO", "1 = 0", driver).IsNull());
  // The key 1 = 1 matches DUAL's row; a null column therefore looks the same to the caller as no
  // row.
  EXPECT_TRUE(BuscaValor("DUAL", "NULL", "1", "", Variant(1)).IsNull());  // a null column
  // A missing table raises, unlike a missing row.
  EXPECT_THROW(BuscaValor("KORVA_RH.NAO_EXISTE", "NOME", "X", "", driver), korva::EDatabaseError);
}

TEST_F(ModuleData, LogoOfTheCurrentCompanyOrNothing) {
  const int code = fixture::DemoDb::Get().Facts().companies.front();
  EXPECT_EQ(LogotipoEmpresa(), nullptr);  // no current company
  module_->SetEmpresa(code);
  auto logo = LogotipoEmpresa();
  ASSERT_NE(logo, nullptr);
  // Every pixel of the stored picture, as the report page will draw it.
  const korva::host::Image stored = korva::host::DecodeBmp(
      conn_->QueryValue("select logotipo from korva_fis.empresa where codigo_empresa = :c", {{"c", Variant(code)}})
          .AsBytes());
  // Equal sizes are required first, as the loop reads both pictures at the same coordinates.
  ASSERT_EQ(logo->Width(), stored.Width());
  ASSERT_EQ(logo->Height(), stored.Height());
  int differing = 0;
  for (int y = 0; y < stored.Height(); ++y)
    for (int x = 0; x < stored.Width(); ++x) {
      const korva::host::Rgb c = stored.At(x, y);
      // Opaque alpha in the top byte, then red, green and blue: 0x12, 0x34, 0x56 give 0xFF123456.
      const std::uint32_t expected = 0xFF000000u | (c.r << 16) | (c.g << 8) | c.b;
      differing += logo->Pixel(x, y) != expected;
    }
  EXPECT_EQ(differing, 0);

  fixture::LoginMayChange mayChange("KORVA_FIS.EMPRESA");
  // The module sees these updates uncommitted, being in the same session, and the rollback gives
  // the shared demo database its logo back.
  conn_->StartTransaction();
  // The bytes begin with the BMP signature but end long before a complete header.
  conn_->Execute("update korva_fis.empresa set logotipo = :b where codigo_empresa = :c",
                 {{"b", Variant(Variant::Bytes{'B', 'M', 1, 2, 3})}, {"c", Variant(code)}});
  EXPECT_EQ(LogotipoEmpresa(), nullptr);  // unreadable image: nothing, no exception
  conn_->Execute("update korva_fis.empresa set logotipo = null where codigo_empresa = :c",
                 {{"c", Variant(code)}});
  EXPECT_EQ(LogotipoEmpresa(), nullptr);
  conn_->Rollback();
}

TEST_F(ModuleData, ServerClockIsTheSessionsSysdate) {
  const korva::TDateTime server = DataHoraServidor();
  // A TDateTime counts days, so the tolerance is five seconds.
  EXPECT_NEAR(server, korva::Now(), 5.0 / 86400);
}

// Here the module logs in by itself instead of adopting a handle, so the steps that follow a
// connection run: role, date format and default company.
class OwnConnection : public ::testing::Test {
protected:
  void SetUp() override {
    ::setenv("KORVA_SETTINGS", "/nonexistent/ven122.conf", 1);
    ::setenv("KORVA_ROLE_PASSWORD", fixture::kRolePassword, 1);
    // The deployment settings are read again after each change to the environment; otherwise Login
    // would use the earlier values.
    ReloadDeployment();
    module_ = new TDataModule_Library(&korva::Application());
  }
  void TearDown() override {
    delete module_;
    ::unsetenv("KORVA_ROLE_PASSWORD");
    ReloadDeployment();
  }
  void Login(const std::string& extra) {
    // Replaces the whole parameter list, so nothing from an earlier Login remains.
    module_->Database1.Params().SetText("SERVER NAME=" + fixture::DemoDb::Get().Path() + "\r\n" + extra);
    module_->Database1.Open();
  }
  TDataModule_Library* module_ = nullptr;
};

TEST_F(OwnConnection, AfterConnectSetsRoleNlsAndTheDefaultCompany) {
  const int code = fixture::DemoDb::Get().Facts().companies.back();
  Login("DEFAULT COMPANY=" + std::to_string(code));
  korva::dbe::Connection& c = module_->Database1.Connection();
  EXPECT_EQ(EmpresaAtual().ToInt(), code);
  EXPECT_EQ(c.Session().nlsDateFormat, "DD/MM/RR");
  // to_char has no mask here, so the session's format shows: year 2026 comes out as 26.
  EXPECT_EQ(c.QueryValue("select to_char(to_date('05/03/2026','DD/MM/YYYY')) d from dual").ToString(),
            "05/03/26");
}

TEST_F(OwnConnection, DefaultCompanyMissingOrNotANumberGivesOne) {
  for (const char* extra : {"", "DEFAULT COMPANY=abc"}) {
    Login(extra);
    EXPECT_EQ(EmpresaAtual().ToInt(), 1) << extra;
    // Closed so that the next round's Open goes through the login steps again.
    module_->Database1.Close();
  }
}

TEST_F(OwnConnection, WrongRolePasswordFailsTheLoginStepAndStopsTheSetUp) {
  ::setenv("KORVA_ROLE_PASSWORD", "outra", 1);
  ReloadDeployment();
  EXPECT_THROW(Login("DEFAULT COMPANY=3"), korva::EDatabaseError);
  // Whether the connection stays open after the failure is left open; if it does, the company must
  // be 0, not the 3 asked for.
  if (module_->Database1.Connected()) {
    EXPECT_EQ(EmpresaAtual().ToInt(), 0);  // the later steps did not run
  }
}

TEST_F(OwnConnection, AMissingRolePasswordIsNamedWithoutShowingAnySecret) {
  const std::string settings = ::testing::TempDir() + "ven122-sem-senha-de-papel.conf";
  ::unsetenv("KORVA_ROLE_PASSWORD");
  // Two forms of missing: no line at all, and a value of blanks only. The user's password is there
  // so a leak into the message would show.
  for (const char* content : {"PASSWORD=segredo-do-usuario\n", "PASSWORD=segredo-do-usuario\nROLE PASSWORD=  \n"}) {
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is read.
    std::ofstream(settings) << content;
    ::setenv("KORVA_SETTINGS", settings.c_str(), 1);
    ReloadDeployment();
    // Stays empty if Login does not throw, which makes the first three checks below fail.
    std::string message;
    try {
      Login("");
    } catch (const korva::Exception& e) {
      message = e.Message;
    }
    EXPECT_NE(message.find("KORVA_ROLE_PASSWORD"), std::string::npos) << message;
    EXPECT_NE(message.find("ROLE PASSWORD"), std::string::npos) << message;
    EXPECT_NE(message.find(settings), std::string::npos) << message;
    // The server's complaint about a zero-length identifier must not reach the user in place of
    // the named setting.
    EXPECT_EQ(message.find("ORA-01741"), std::string::npos) << message;
    EXPECT_EQ(message.find("segredo"), std::string::npos) << message;
    module_->Database1.Close();
  }
  std::remove(settings.c_str());
}

}  // namespace
