// A report window base (TF_Print_Form5) over a small table of typed
// columns, headless: messages shown are read back, answers are queued.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "C_Print_Form5.h"
#include "OfficeReaders.h"
#include "db/Database.h"
#include "db/Query.h"
#include "dbe/Engine.h"
#include "rtl/DateTime.h"
#include "ui/Application.h"
#include "ui/Dialogs.h"
#include "ui/Headless.h"
#include "ui/ScriptedUser.h"

namespace korva::testing {

// Builds the world an export test runs in and reads back what the user would have seen. SetUp
// fills a three-row table in a scratch database, attaches a named database component to that
// connection, opens query_ over it and creates the report window. A test queues its answers with
// Responder before calling an export on form_, because the dialogs appear during that call, and
// collects the texts afterwards with Mensagens. TearDown lets go in the opposite order: window,
// query, database component, connection.
class ExportFixture : public ::testing::Test {
protected:
  void SetUp() override {
    // Created up front because an export into a missing folder fails; tests of that failure name a
    // subfolder that does not exist.
    fs::create_directories(Saida());
    conn_ = dbe::Connection::Open(dir_.File("exporta.db"));
    conn_->Execute(
        "CREATE TABLE KORVA_VEN.EXPORTA (ORDEM NUMBER, CODIGO VARCHAR2(10), NOME VARCHAR2(60), VALOR NUMBER(15,2), "
        "EMISSAO DATE, OBS CLOB, DATA_TEXTO VARCHAR2(20))");
    struct Linha {
      const char* codigo;
      const char* nome;
      Variant valor;
      Variant emissao;
      const char* obs;
      const char* dataTexto;
    } const linhas[] = {
        {"00123", "Conceição", Variant(1234.5), Variant::FromDateTime(EncodeDate(2026, 1, 5)), "primeira", "05/01/2026"},
        {"4A", "Zé \"aspas\"", Variant::Null(),
         Variant::FromDateTime(EncodeDate(2026, 12, 31) + EncodeTime(10, 30, 15, 0)), nullptr, "não é data"},
        {"0042", nullptr, Variant(-0.25), Variant::Null(), "terceira\nlinha", nullptr},
    };
    // ORDEM numbers the rows 1 to 3 in the order listed, so ORDER BY ORDEM returns them that way.
    int ordem = 0;
    for (const Linha& l : linhas)
      conn_->Execute(
          "INSERT INTO KORVA_VEN.EXPORTA VALUES (:o, :c, :n, :v, :e, :obs, :d)",
          {{"o", Variant(++ordem)},
           {"c", Variant(l.codigo)},
           {"n", l.nome ? Variant(l.nome) : Variant::Null()},
           {"v", l.valor},
           {"e", l.emissao},
           {"obs", l.obs ? Variant(l.obs) : Variant::Null()},
           {"d", l.dataTexto ? Variant(l.dataTexto) : Variant::Null()}});
    database_ = std::make_unique<db::TDatabase>();
    database_->Name = "Database1";
    database_->SetDatabaseName("Data_Base");
    database_->SetHandle(conn_->Handle());
    // Must match the name given to database_ above, which is how the query finds its connection.
    query_.SetDatabaseName("Data_Base");
    Consultar("");
    form_ = TCustomForm::Create<TF_Print_Form5>(&Application());
    Headless()->ClearSteps();
    ShownMessages().clear();
  }

  void TearDown() override {
    Headless()->ClearSteps();
    // Still null when SetUp stopped before creating the window.
    if (form_) form_->Free();
    query_.Close();
    database_.reset();
    conn_.reset();
  }

  // The table's rows, filtered by `where` (empty: all).
  void Consultar(const std::string& where) {
    query_.Close();
    // `where` is pasted in as SQL, so it brings its own keyword: "WHERE 1 = 0" yields the six
    // columns and no rows.
    query_.SQL().SetText("SELECT CODIGO \"Código\", NOME, VALOR, EMISSAO, OBS, DATA_TEXTO FROM KORVA_VEN.EXPORTA " +
                         where + " ORDER BY ORDEM");
    query_.Open();
  }

  // The folder the exports go to, apart from the database's files.
  std::string Saida(const std::string& nome = {}) const { return dir_.File("saida") + (nome.empty() ? "" : "/" + nome); }

  // Answers the next dialogs, one button each.
  void Responder(const std::vector<std::string>& botoes) {
    // Captures the text by value, since the step runs after `botoes` may be gone.
    for (const std::string& b : botoes) User().Queue([b] { User().Answer(b); });
  }

  // The texts of the messages shown, oldest first, and forgets them.
  std::vector<std::string> Mensagens() {
    std::vector<std::string> t;
    for (const auto& m : ShownMessages()) t.push_back(m.Text);
    ShownMessages().clear();
    return t;
  }

  // Declared first, so destroyed last: the folder outlives the members that use files in it.
  Scratch dir_;
  std::unique_ptr<dbe::Connection> conn_;
  std::unique_ptr<db::TDatabase> database_;
  db::TQuery query_;
  TF_Print_Form5* form_ = nullptr;
};

inline const std::string kConcluida = "Exportação concluída! \r\nDeseja visualizar a planilha?";
inline const std::string kErroExcel2 =
    "Erro ao Gerar Arquivo! Por favor verifique se esta instalado o programa: Office ou OpenOffice.";
inline const std::string kSobrescrever = "O Arquivo informado já existe. \r\nDeseja sobrescrever o arquivo existente?";
inline const std::string kExportado = "Relatório exportado com sucesso";

}  // namespace korva::testing
