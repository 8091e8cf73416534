// What an ERP login may change on a shared server: rows of its own, nothing
// else. Every table, view and server routine with the rights each role has
// on it, read from the server's catalog, against the table below: a new
// table cannot arrive writable unnoticed. Then every change a login must not
// make, tried as a plain ERP login: each fails with ORA-01031 and the data
// stay as they were. Needs the server KORVA_PG_URL names.
#include <gtest/gtest.h>

#include <map>

#include "../ServerTestSupport.h"
#include "DbTestSupport.h"
#include "dbe/Engine.h"
#include "demo/DemoDatabase.h"
#include "routines/ServerRoutines.h"
#include "routines/SessionHandOver.h"
#include "rtl/Exceptions.h"

namespace korva::host {
namespace {

using testing::AdminUrl;
using testing::ErrorOf;
using testing::kNoServer;
using testing::ScratchServerDb;

std::string Lines(dbe::Connection& c, const std::string& serverSql) {
  std::string out;
  for (const auto& row : c.QueryServerSql(serverSql)) out += row[0] + "\n";
  return out;
}

class ServerRights : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    if (AdminUrl().empty()) return;
    server_ = new ScratchServerDb("korva_rights_test");
    DemoDatabaseOptions o;
    o.data.invoices = 120;
    o.rolePassword = "senha-do-papel";
    BuildDemoDatabase(server_->Url(), o);
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  void SetUp() override {
    if (AdminUrl().empty()) GTEST_SKIP() << kNoServer;
  }
  static std::unique_ptr<dbe::Connection> Admin() { return dbe::Connection::Open(server_->Url()); }
  static std::unique_ptr<dbe::Connection> As(const std::string& user) {
    return dbe::Connection::Open(server_->UrlAs(user));
  }

  // Every row of every ERP table, as the administrator sees them.
  static std::map<std::string, std::string> Snapshot() {
    auto admin = Admin();
    std::map<std::string, std::string> rows;
    for (const auto& t : admin->QueryServerSql(
             "SELECT format('%I.%I', schema_name, table_name) FROM korva_sys.\"korva$tables\" WHERE NOT is_view"))
      rows[t[0]] = admin->QueryServerSql(
          "SELECT count(*) || ' ' || md5(coalesce(string_agg(t::text, '|' ORDER BY "
          "t::text), '')) FROM " +
          t[0] + " t")[0][0];
    rows["roles"] = Lines(*admin,
                          "SELECT r.rolname || ' in ' || g.rolname FROM pg_auth_members m JOIN pg_roles r ON "
                          "r.oid = m.member JOIN pg_roles g ON g.oid = m.roleid ORDER BY 1");
    rows["routines"] = Lines(*admin,
                             "SELECT p.oid::regprocedure::text || md5(p.prosrc) FROM pg_proc p JOIN "
                             "pg_namespace n ON n.oid = p.pronamespace WHERE n.nspname LIKE 'KORVA%' ORDER BY 1");
    return rows;
  }

  static ScratchServerDb* server_;
};

ScratchServerDb* ServerRights::server_ = nullptr;

TEST_F(ServerRights, EveryTableAndRoutineHasTheRightsOfThisTable) {
  auto admin = Admin();
  // Grants other than the owner's; "-" for none. "(own rows)": row security.
  const std::string tables = Lines(*admin, R"(
    SELECT n.nspname || '.' || c.relname || CASE WHEN c.relrowsecurity THEN ' (own rows)' ELSE '' END || ':' ||
           coalesce((SELECT string_agg(' ' || w.who || '=' || w.privs, '' ORDER BY w.who)
                       FROM (SELECT CASE WHEN a.grantee = 0 THEN 'PUBLIC' ELSE pg_get_userbyid(a.grantee) END who,
                                    string_agg(a.privilege_type, ',' ORDER BY a.privilege_type) privs
                               FROM aclexplode(c.relacl) a WHERE a.grantee <> c.relowner GROUP BY 1) w), ' -')
      FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
     WHERE c.relkind IN ('r', 'v', 'm', 'p', 'f', 'S') AND n.nspname NOT LIKE 'pg\_%'
       AND n.nspname <> 'information_schema'
     ORDER BY 1)");
  EXPECT_EQ(tables,
            "KORVA.EMPRESAS_PERMITIDAS: korva_erp=SELECT\n"
            "KORVA.ENTIDADE: korva_erp=SELECT\n"
            "KORVA.KORVA_SESSION (own rows): korva_erp=DELETE,INSERT,SELECT\n"
            "KORVA.MENSAGEM_ERRO: korva_erp=SELECT\n"
            "KORVA.USUARIO_EMPRESA: korva_erp=SELECT\n"
            "KORVA_FIN.CLIENTE: korva_erp=SELECT\n"
            "KORVA_FIN.ESPECIE_COBRANCA: korva_erp=SELECT\n"
            "KORVA_FIN.LOCAL_ENTREGA: korva_erp=SELECT\n"
            "KORVA_FIN.REPRESENTANTE: korva_erp=SELECT\n"
            "KORVA_FIN.TIPO_COMISSAO: korva_erp=SELECT\n"
            "KORVA_FIS.EMPRESA: korva_erp=SELECT\n"
            "KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO (own rows): korva_erp=DELETE,SELECT\n"
            "KORVA_FIS.INCONSISTENCIA_PENDENTE (own rows): korva_erp=SELECT\n"
            "KORVA_MAT.NOTA_SAIDA: korva_erp=SELECT\n"
            "KORVA_NFE.NOTA_FISCAL: korva_erp=SELECT\n"
            "KORVA_RH.FUNCIONARIO: korva_erp=SELECT\n"
            "KORVA_VEN.CATEGORIA_PEDIDO: korva_erp=SELECT\n"
            "KORVA_VEN.ITEM_PEDIDO: korva_erp=SELECT\n"
            "KORVA_VEN.PEDIDO: korva_erp=SELECT\n"
            "KORVA_VEN.PRODUTO: korva_erp=SELECT\n"
            "KORVA_VEN.ROMANEIO: korva_erp=SELECT\n"
            "KORVA_VEN.SETOR_ENTREGA: korva_erp=SELECT\n"
            "KORVA_VEN.V_ENTIDADE: korva_erp=SELECT\n"
            "korva_sys.korva$catalog_version: PUBLIC=SELECT\n"
            "korva_sys.korva$columns: PUBLIC=SELECT\n"
            "korva_sys.korva$routines: PUBLIC=SELECT\n"
            "korva_sys.korva$tables: PUBLIC=SELECT\n");
  // Routines that run with their owner's rights: a fixed search_path, and
  // only for the ERP's logins (a routine's default lets everyone run it).
  const std::string definers = Lines(*admin, R"(
    SELECT n.nspname || '.' || p.proname || ': ' || coalesce(array_to_string(p.proconfig, ' '), 'no settings') || ';' ||
           CASE WHEN p.proacl IS NULL THEN ' PUBLIC=EXECUTE' ELSE
             coalesce((SELECT string_agg(' ' || CASE WHEN a.grantee = 0 THEN 'PUBLIC' ELSE pg_get_userbyid(a.grantee) END
                                         || '=' || a.privilege_type, '' ORDER BY 1)
                         FROM aclexplode(p.proacl) a WHERE a.grantee <> p.proowner), ' -') END
      FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace
     WHERE p.prosecdef AND n.nspname NOT LIKE 'pg\_%' ORDER BY 1)");
  EXPECT_EQ(
      definers,
      "KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA: search_path=korva_sys, pg_temp; korva_erp=EXECUTE\n"
      "KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.REGISTRA_INCONSISTENCIA: search_path=korva_sys, pg_temp; korva_erp=EXECUTE\n"
      "KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA: search_path=korva_sys, pg_temp; korva_erp=EXECUTE\n");
  // Nobody reaches the KORVA_USER role's rights by being a member of it,
  // and it has none on the ERP's data.
  EXPECT_EQ(Lines(*admin,
                  "SELECT count(*) FROM pg_auth_members m JOIN pg_roles g ON g.oid = m.roleid "
                  "WHERE g.rolname = 'korva_user'"),
            "0\n");
  EXPECT_EQ(Lines(*admin,
                  "SELECT count(*) FROM pg_class c, aclexplode(c.relacl) a JOIN pg_roles r ON r.oid = a.grantee "
                  "WHERE r.rolname = 'korva_user'"),
            "0\n");
}

TEST_F(ServerRights, AnErpLoginMakesNoChangeOutsideItsOwnRows) {
  // Another user's rows that must stay: CONTABIL's listing rows and a
  // session's hand-over rows.
  auto contabil = As("CONTABIL");
  contabil->Execute("BEGIN KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA; END;");
  LeaveHandOverRows(*contabil, {{"LANGUAGE", "2"}});
  const auto before = Snapshot();
  ASSERT_NE(before.at("\"KORVA_FIS\".\"INCONSISTENCIA_CONTABILIZACAO\"").rfind("0 ", 0), 0u);

  auto vendas = As("VENDAS");
  const char* refused[] = {
      "INSERT INTO korva.usuario_empresa (usuario, codigo_empresa) VALUES ('VENDAS', 2)",
      "INSERT INTO korva.usuario_empresa (usuario, codigo_empresa) VALUES ('VENDAS', 99)",
      "UPDATE korva.usuario_empresa SET codigo_empresa = 2 WHERE usuario = 'VENDAS'",
      "DELETE FROM korva.usuario_empresa WHERE usuario = 'CONTABIL'",
      "UPDATE korva.mensagem_erro SET mensagem = 'ALTERADO POR VENDAS' WHERE codigo_erro = 1476",
      "INSERT INTO korva.mensagem_erro (codigo_erro, mensagem) VALUES (4043, 'x')",
      "DELETE FROM korva.mensagem_erro",
      "UPDATE korva_fis.empresa SET razao_social = 'OUTRA'",
      "INSERT INTO korva_fis.empresa (codigo_empresa, razao_social) VALUES (77, 'NOVA')",
      "DELETE FROM korva_fis.empresa WHERE codigo_empresa = 3",
      "UPDATE korva_ven.romaneio SET placa_veiculo = 'AAA0000'",
      "DELETE FROM korva_ven.item_pedido",
      "UPDATE korva.entidade SET ativo = 0",
      "INSERT INTO korva_fis.inconsistencia_pendente (id_inconsistencia, usuario) VALUES (9999, 'CONTABIL')",
      "DELETE FROM korva_fis.inconsistencia_pendente",
      "INSERT INTO korva_fis.inconsistencia_contabilizacao (usuario, descricao_erro) VALUES ('CONTABIL', 'x')",
      "UPDATE korva_fis.inconsistencia_contabilizacao SET descricao_erro = 'x'",
      "UPDATE korva.korva_session SET c_value = 'x'",
      "CREATE TABLE korva.nova (n NUMBER)",
      "DROP TABLE korva.mensagem_erro",
  };
  for (const char* sql : refused) EXPECT_EQ(ErrorOf([&] { vendas->Execute(sql); }).substr(0, 10), "ORA-01031:") << sql;
  // In the server's own SQL, past the dialect.
  const char* refusedOnTheServer[] = {
      "SET ROLE korva_user",
      "GRANT korva_user TO vendas",
      "GRANT korva_erp TO vendas",
      "ALTER TABLE \"KORVA\".\"KORVA_SESSION\" DISABLE ROW LEVEL SECURITY",
      "INSERT INTO \"KORVA\".\"KORVA_SESSION\" (\"NAME\", \"C_VALUE\", \"N_VALUE\", backend_pid) "
      "VALUES ('*BDE*X', 'y', 1, pg_backend_pid() + 1)",
      "CREATE OR REPLACE FUNCTION \"KORVA\".\"PERMISSAO_EMPRESA\"(codigo text) RETURNS numeric LANGUAGE sql AS "
      "$$ SELECT 1::numeric $$",
      "CREATE ROLE outra LOGIN",
      "ALTER ROLE vendas CREATEROLE",
  };
  for (const char* sql : refusedOnTheServer)
    EXPECT_EQ(ErrorOf([&] { vendas->ExecuteServerSql(sql); }).substr(0, 10), "ORA-01031:") << sql;
  // Allowed statements that find no row of another's to change.
  vendas->Execute("DELETE FROM korva.korva_session");
  vendas->Execute("DELETE FROM korva_fis.inconsistencia_contabilizacao");
  // Naming another user in the session's settings does not make it that user.
  vendas->ExecuteServerSql("SELECT set_config('korva.user', 'CONTABIL', false)");
  vendas->Execute("BEGIN KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA; END;");
  vendas->Execute("BEGIN KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA; END;");
  EXPECT_EQ(vendas->QueryValue("SELECT COUNT(*) FROM korva_fis.inconsistencia_pendente").ToInt64(), 0);
  // The role's password is checked, and it opens no door.
  EXPECT_EQ(ErrorOf([&] { vendas->Execute("SET ROLE KORVA_USER IDENTIFIED BY errada"); }).substr(0, 10), "ORA-01979:");
  vendas->Execute("SET ROLE KORVA_USER IDENTIFIED BY \"senha-do-papel\"");
  EXPECT_EQ(ErrorOf([&] { vendas->Execute(refused[0]); }).substr(0, 10), "ORA-01031:");

  const auto after = Snapshot();
  for (const auto& [table, rows] : before) EXPECT_EQ(after.at(table), rows) << table;
  EXPECT_EQ(contabil->QueryValue("SELECT COUNT(*) FROM korva.korva_session").ToInt64(), 1);
  // What is its own, it may still do.
  EXPECT_NO_THROW(LeaveHandOverRows(*vendas, {{"LANGUAGE", "1"}}));
  EXPECT_NO_THROW(vendas->Execute(
      "BEGIN KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.REGISTRA_INCONSISTENCIA(1, SYSDATE, 1, 'NF', '1/1', 'x'); END;"));
  EXPECT_EQ(vendas->QueryValue("SELECT COUNT(*) FROM korva_fis.inconsistencia_pendente").ToInt64(), 1);
}

}  // namespace
}  // namespace korva::host
