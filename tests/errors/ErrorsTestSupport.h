// The module's error handling as DBSync leaves it: the data module on the
// host's connection to a demo database and the error window installed as
// the application's exception handler. Exceptions are raised the way a
// window's handler raises them (through the application's guarded call).
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ModuleTestSupport.h"
#include "U_Erro.h"
#include "U_ProcessarContabilizacaoInconsistencia.h"
#include "data/U_Datamodule_Library.h"
#include "dbe/Engine.h"
#include "ui/Application.h"
#include "ui/Dialogs.h"
#include "ui/Graphics.h"
#include "ui/Headless.h"
#include "ui/ScriptedUser.h"

namespace ven122::fixture {

// Raises inside a handler call, as a button's click would.
template <class E>
void Raise(E e) {
  korva::GuardedCall(nullptr, [&] { throw e; });
}

// While the next modal window runs: look at it, then act.
inline void WhileShown(std::function<void()> step) { korva::User().Queue(std::move(step)); }

// A window as the screen shows it, through a PNG file kept for a look.
inline korva::TBitmap Picture(korva::TCustomForm& form, const std::string& png) {
  form.SaveToPng(png);
  std::ifstream in(png, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  korva::TBitmap picture;
  EXPECT_TRUE(picture.LoadFromBytes(bytes)) << png;
  return picture;
}

class ErrorHandling : public ::testing::Test {
protected:
  // A test that damages its database works on a copy of the demo file.
  virtual bool OwnCopy() const { return false; }

  void SetUp() override {
    std::string path = DemoDb::Get().Path();
    if (OwnCopy()) {
      copy_ = std::filesystem::temp_directory_path() /
              ("ven122-errors-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".db");
      std::filesystem::copy_file(path, copy_, std::filesystem::copy_options::overwrite_existing);
      path = copy_.string();
    }
    conn_ = korva::dbe::Connection::Open(path, {.create = false});
    conn_->Execute("delete korva_fis.inconsistencia_pendente");
    conn_->Execute("delete korva_fis.inconsistencia_contabilizacao");
    DataModule_Library = new TDataModule_Library(&korva::Application());
    DataModule_Library->Database1.SetHandle(conn_->Handle());
    F_Erro = korva::TCustomForm::Create<TF_Erro>(&korva::Application());
    korva::Application().OnException = TranslateHandler{F_Erro};
    korva::ShownMessages().clear();
    korva::Application().Reports.clear();
    headless().ClearSteps();
    headless().clipboard.clear();
  }

  void TearDown() override {
    korva::Application().ProcessMessages();  // deferred releases
    delete F_Erro;
    F_Erro = nullptr;
    delete DataModule_Library;
    DataModule_Library = nullptr;
    conn_.reset();
    if (!copy_.empty()) {
      std::error_code ec;
      for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        std::filesystem::remove(copy_.string() + suffix, ec);
    }
  }

  static korva::THeadlessBackend& headless() { return *korva::Headless(); }

  // An inconsistency waiting for the session's user (VALIDA_CONTABILIZACAO
  // refuses while there is one).
  void Pendente(int empresa, const std::string& data, long chave, const std::string& especie,
                const std::string& documento, const std::string& descricao) {
    conn_->Execute(
        "BEGIN KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.REGISTRA_INCONSISTENCIA("
        ":empresa, to_date(:data, 'dd/mm/yyyy'), :chave, :especie, :documento, :descricao); END;",
        {{"empresa", korva::Variant(empresa)}, {"data", korva::Variant(data)},
         {"chave", korva::Variant(static_cast<std::int64_t>(chave))}, {"especie", korva::Variant(especie)},
         {"documento", korva::Variant(documento)}, {"descricao", korva::Variant(descricao)}});
  }

  long Count(const std::string& table) {
    return static_cast<long>(conn_->QueryValue("select count(*) from " + table).ToInt64());
  }

  std::unique_ptr<korva::dbe::Connection> conn_;
  std::filesystem::path copy_;
};

}  // namespace ven122::fixture
