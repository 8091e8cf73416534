// Opening a window of the module: the server clock against the local one,
// at the exact bounds of the three-hour tolerance.
#include <gtest/gtest.h>

#include <cstdlib>

#include "ClockCases.h"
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

// Within three hours either way (bounds included) the window shows; beyond,
// a warning instead. The window is freed in both cases.
TEST_F(OpeningClock, ModalOpensWithinThreeHoursAndWarnsBeyond) {
  for (const fixture::ClockCase& c : fixture::kClockCases) {
    const Outcome o = Open(c.offsetSeconds, true);
    EXPECT_EQ(o.shown, c.opens) << c.offsetSeconds;
    EXPECT_EQ(o.dialogText, c.opens ? "" : fixture::kClockWarning) << c.offsetSeconds;
    EXPECT_TRUE(o.freed) << c.offsetSeconds;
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
