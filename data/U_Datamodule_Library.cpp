// The data module: Database1 (its default parameters and the role it sets
// after an own login), the language dispatcher and the localizer's file.
#include "data/U_Datamodule_Library.h"

#include <unistd.h>

#include <climits>
#include <fstream>

#include "data/Deployment.h"
#include "db/Query.h"
#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"
#include "ui/Application.h"

namespace ven122 {

KORVA_REGISTER_CLASS(TDataModule_Library, TComponent, [](auto& b) {
  b.Method("DataModuleCreate", &TDataModule_Library::DataModuleCreate);
});

TDataModule_Library* DataModule_Library = nullptr;

namespace {

// The design-time parameter list of Database1. Server, user and password are
// deployment settings, filled in from outside the code.
korva::TStringList DefaultParams() {
  const DeploymentSettings& d = Deployment();
  korva::TStringList p;
  p.Add("SERVER NAME=" + d.serverName);
  p.Add("NET PROTOCOL=TNS");
  p.Add("OPEN MODE=READ/WRITE");
  p.Add("SCHEMA CACHE SIZE=8");
  p.Add("LANGDRIVER=BLLT1PT0");
  p.Add("SQLQRYMODE=SERVER");
  p.Add("SQLPASSTHRU MODE=SHARED AUTOCOMMIT");
  p.Add("SCHEMA CACHE TIME=-1");
  p.Add("MAX ROWS=-1");
  p.Add("BATCH COUNT=200");
  p.Add("ENABLE SCHEMA CACHE=FALSE");
  p.Add("SCHEMA CACHE DIR=");
  p.Add("ENABLE BCD=FALSE");
  p.Add("ENABLE INTEGERS=FALSE");
  p.Add("LIST SYNONYMS=NONE");
  p.Add("ROWSET SIZE=20");
  p.Add("BLOBS TO CACHE=6144");
  p.Add("BLOB SIZE=8192");
  p.Add("USER NAME=" + d.userName);
  p.Add("PASSWORD=" + d.password);
  p.Add("DEFAULT COMPANY=1");
  return p;
}

std::string ExecutableFolder() {
  char buf[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "./";
  buf[n] = 0;
  return korva::ExtractFilePath(buf);
}

// A role password goes into the statement as a quoted identifier; one that
// could end the identifier early is refused instead of being sent, and a
// missing one is named as the setting to fill in (the server would only
// report an empty identifier).
std::string RoleStatement(const std::string& password) {
  if (password.empty()) {
    const std::string file = DeploymentSettingsPath();
    throw korva::EDatabaseError(
        "No password is configured for the KORVA_USER role of this installation: set the environment variable "
        "KORVA_ROLE_PASSWORD, or the line \"ROLE PASSWORD=...\" in the settings file " +
        (file.empty() ? std::string("named by KORVA_SETTINGS") : file));
  }
  for (unsigned char c : password) {
    if (c == '"' || c < 0x20)
      throw korva::EDatabaseError("The KORVA_USER role password of this installation has characters a role password cannot have");
  }
  return "SET ROLE KORVA_USER IDENTIFIED BY \"" + password + "\"";
}

}  // namespace

TDataModule_Library::TDataModule_Library(korva::TComponent* owner)
    : korva::TComponent(owner), siLangDispatcher_Main(korva::i18n::Dispatcher()) {
  SetName("DataModule_Library");
  Database1.Name = "Database1";
  Database1.SetDatabaseName("Data_Base");
  Database1.DriverName = "ORACLE";
  Database1.LoginPrompt = false;
  Database1.SetSessionName("Default");
  Database1.Params().Assign(DefaultParams());
  Database1.AfterConnect = [this](korva::db::TDatabase*) { Database1AfterConnect(this); };
  siLangDispatcher_Main.SetActiveLanguage(korva::i18n::Portuguese);
  // A failing creation handler is reported through the application's
  // exception handling; the data module exists all the same.
  korva::GuardedCall(this, [this] { DataModuleCreate(this); });
}

TDataModule_Library::~TDataModule_Library() {
  // Detaches from an adopted handle without closing the host's connection.
  try {
    Database1.Close();
  } catch (...) {
  }
}

std::string TDataModule_Library::TranslationFilePath() {
  return korva::IncludeTrailingPathDelimiter(ExecutableFolder()) + "/traducaodevexpress.ini";
}

void TDataModule_Library::DataModuleCreate(korva::TObject*) {
  const std::string path = TranslationFilePath();
  if (!korva::FileExists(path)) return;
  if (!korva::i18n::LoadLocalizerFile(path, 1))
    throw korva::EInOutError("Cannot read the translation file " + path);
}

void TDataModule_Library::Database1AfterConnect(korva::TObject* Sender) {
  korva::db::TQuery q;
  q.SetDatabaseName("Data_Base");
  q.SQL().SetText(RoleStatement(Deployment().rolePassword));
  q.ExecSQL();
  q.SQL().SetText("BEGIN KORVA.SET_NLS_PARAMETERS; END;");
  q.ExecSQL();
  q.SQL().SetText("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:empresa); END;");
  auto* db = &Database1;
  double empresa = 1;
  if (!korva::TryStrToFloat(db->Params().Values("DEFAULT COMPANY"), empresa)) empresa = 1;
  q.ParamByName("empresa").SetAsFloat(empresa);
  q.ExecSQL();
  (void)Sender;
}

void TDataModule_Library::SetEmpresa(double codigo_empresa) {
  korva::db::TQuery q;
  q.SetDatabaseName("Data_Base");
  q.SQL().SetText("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:empresa); END;");
  q.ParamByName("empresa").SetAsFloat(codigo_empresa);
  q.ExecSQL();
}

}  // namespace ven122
