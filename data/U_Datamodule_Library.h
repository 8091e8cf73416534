// The module's data module: the one database component (alias Data_Base)
// through which every query runs, the language dispatcher the translated
// windows follow, and the grid/editor localizer loaded from the host's
// translation file.
#pragma once
#include <string>

#include "db/Database.h"
#include "i18n/Language.h"
#include "ui/Component.h"

namespace ven122 {

class TDataModule_Library : public korva::TComponent {
  KORVA_CLASS(TDataModule_Library)
public:
  explicit TDataModule_Library(korva::TComponent* owner);
  ~TDataModule_Library() override;

  korva::db::TDatabase Database1;
  korva::i18n::TLanguageDispatcher& siLangDispatcher_Main;

  // Creation handler: loads the translation file beside the host executable.
  void DataModuleCreate(korva::TObject* Sender);
  // Runs on every connection Database1 opens by itself: role, NLS, company.
  void Database1AfterConnect(korva::TObject* Sender);
  // Makes the company the session's current one.
  void SetEmpresa(double codigo_empresa);

  // Where the translation file is looked for (the host executable's folder).
  static std::string TranslationFilePath();
};

// The module-wide reference (null outside load..LibExit).
extern TDataModule_Library* DataModule_Library;

}  // namespace ven122
