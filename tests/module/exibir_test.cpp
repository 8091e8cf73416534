// Opening a window of the module: the server clock against the local one,
// at the exact bounds of the three-hour tolerance.
#include <gtest/gtest.h>

#include <cstdlib>

#include "ModuleTestSupport.h"
#include "db/Database.h"
#include "dbe/Engine.h"
#include "module/Exibir.h"
#include "rtl/DateTime.h"
#include "ui/Application.h"
#include "ui/Form.h"
#include "ui/ScriptedUser.h"

using namespace ven122;
using korva::TDateTime;

namespace {

// Hears when the window it watches is freed.
class Watcher : public korva::TComponent {
public:
  Watcher() : korva::TComponent(nullptr) {}
  bool gone = false;

protected:
  void Notification(korva::TComponent*, korva::TOperation op) override {
    if (op == korva::TOperation::opRemove) gone = true;
  }
};

class OpeningClock : public ::testing::Test {
protected:
  void SetUp() override {
    conn_ = korva::dbe::Connection::Open(fixture::DemoDb::Get().Path(), {.create = false});
    db_.SetDatabaseName("Data_Base");
    db_.SetHandle(conn_->Handle());
  }
  void TearDown() override {
    ::unsetenv("KORVA_LOCAL_CLOCK");
    db_.Close();
  }

  struct Outcome {
    bool shown = false, freed = false;
    std::string dialogCaption, dialogText;
  };

  // Opens a fresh window with the server `offsetSeconds` ahead of the local clock.
  Outcome Open(double offsetSeconds, bool modal) {
    const TDateTime local = korva::EncodeDate(2026, 12, 15) + korva::EncodeTime(10, 0, 0, 0);
    ::setenv("KORVA_LOCAL_CLOCK", korva::FormatDateTime("dd/mm/yyyy hh:nn:ss", local).c_str(), 1);
    conn_->Session().fixedDate = local + offsetSeconds / 86400.0;

    Outcome out;
    korva::TCustomForm* form = korva::TCustomForm::CreateNew(&korva::Application());
    form->SetName("Janela");
    Watcher watcher;
    watcher.FreeNotification(form);
    form->OnShow = [&out, form](korva::TObject*) {
      out.shown = true;
      if (form->Modal()) form->SetModalResult(korva::mrOk);
    };
    // A dialog, if one comes, is read and answered by the user.
    korva::User().Queue([&out] {
      korva::TCustomForm* f = korva::Application().ActiveForm();
      if (!f || f->Name() != "MessageDialog") return;
      out.dialogCaption = f->Caption();
      if (auto* m = dynamic_cast<korva::TControl*>(f->FindComponent("Message"))) out.dialogText = m->Caption();
      korva::User().Answer("OK");
    });
    Exibir(form, modal);
    korva::Application().ProcessMessages();
    out.freed = watcher.gone;
    if (!out.freed) delete form;
    return out;
  }

  std::unique_ptr<korva::dbe::Connection> conn_;
  korva::db::TDatabase db_;
};

TEST_F(OpeningClock, ModalOpensWithinThreeHoursEitherWayBoundsIncluded) {
  for (double offset : {0.0, 3 * 3600.0, -3 * 3600.0}) {
    const Outcome o = Open(offset, true);
    EXPECT_TRUE(o.shown) << offset;
    EXPECT_TRUE(o.dialogText.empty()) << offset;
    EXPECT_TRUE(o.freed) << offset;
  }
}

TEST_F(OpeningClock, ModalRefusesBeyondThreeHoursWithAWarning) {
  for (double offset : {3 * 3600.0 + 1, -3 * 3600.0 - 1, 86400.0}) {
    const Outcome o = Open(offset, true);
    EXPECT_FALSE(o.shown) << offset;
    EXPECT_EQ(o.dialogText, "Data/hora do servidor é muito diferente do computador local.") << offset;
    EXPECT_TRUE(o.freed) << offset;
  }
}

TEST_F(OpeningClock, ModelessOpensWhateverTheClocksAndIsKept) {
  const Outcome o = Open(86400.0, false);
  EXPECT_TRUE(o.shown);
  EXPECT_TRUE(o.dialogText.empty());
  EXPECT_FALSE(o.freed);
}

TEST_F(OpeningClock, AFailingClockQueryLeavesTheWindowToTheCaller) {
  db_.Close();  // no connection: the server clock cannot be read
  korva::TCustomForm* form = korva::TCustomForm::CreateNew(&korva::Application());
  Watcher watcher;
  watcher.FreeNotification(form);
  EXPECT_ANY_THROW(Exibir(form, true));
  EXPECT_FALSE(watcher.gone);
  EXPECT_FALSE(form->Visible());
  delete form;
}

}  // namespace
