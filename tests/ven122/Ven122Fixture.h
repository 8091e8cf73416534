// A VEN122 window over a demo database, as the module runs it: the single
// instances created once, the data module on the test's connection, the
// session's company set, and exceptions that reach the application caught
// for the test to read.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ModuleTestSupport.h"
#include "U_RMontagemCargas.h"
#include "data/U_Datamodule_Library.h"
#include "dbe/Engine.h"
#include "module/Instances.h"
#include "routines/ServerRoutines.h"
#include "rtl/DateTime.h"
#include "ui/Application.h"
#include "ui/Headless.h"
#include "ui/ScriptedUser.h"

namespace ven122::testing {

class Ven122Window : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    static bool created = false;
    if (!created) {
      for (const LoadTimeInstance& i : LoadTimeInstances()) i.create(&korva::Application());
      created = true;
    }
  }

  void SetUp() override {
    korva::Headless()->ClearSteps();
    const auto& demo = fixture::DemoDb::Get();
    conn_ = korva::dbe::Connection::Open(demo.Path(), {.create = false});
    // The server's "today" is the last day with invoices.
    conn_->Session().fixedDate = demo.Facts().periodEnd + korva::EncodeTime(15, 30, 0, 0);
    auto& db = DataModule_Library->Database1;
    db.Close();
    db.SetHandle(conn_->Handle());
    company_ = demo.Facts().visibleCompanies.front();
    DataModule_Library->SetEmpresa(company_);
    errors_.clear();
    korva::Application().OnException = [this](korva::TObject*, korva::Exception& e) { errors_.push_back(e.Message); };
    form_ = korva::TCustomForm::Create<TF_RMontagemCargas>(&korva::Application());
    form_->Show();
  }

  void TearDown() override {
    korva::Headless()->ClearSteps();
    delete form_;
    korva::Application().OnException = nullptr;
    DataModule_Library->Database1.Close();
    conn_.reset();
  }

  // A session of another user of the demo database: on a server, that
  // user's login (made when missing, with no company of its own).
  static std::unique_ptr<korva::dbe::Connection> OpenAs(const std::string& user) {
    const auto& demo = fixture::DemoDb::Get();
    if (!demo.OnServer()) return korva::dbe::Connection::Open(demo.Path(), {.user = user, .create = false});
    korva::host::CreateErpLogin(*demo.OwnerSession(), user);
    namespace t = korva::host::testing;
    const std::string name = demo.Path().substr(demo.Path().rfind('/') + 1);
    return korva::dbe::Connection::Open(t::ServerUrl(t::AdminUrl(), user, name), {.create = false});
  }

  // Answers message dialogs as they come, one button each, and remembers their texts.
  void AnswerDialogs(int count) { AnswerDialogs(std::vector<std::string>(static_cast<size_t>(count), "OK")); }
  void AnswerDialogs(const std::vector<std::string>& buttons) {
    for (const std::string& button : buttons)
      korva::User().Queue([this, button] {
        korva::TCustomForm* f = korva::Application().ActiveForm();
        if (!f || f->Name() != "MessageDialog") return;
        if (auto* m = dynamic_cast<korva::TControl*>(f->FindComponent("Message"))) dialogs_.push_back(m->Caption());
        korva::User().Answer(button);
      });
  }

  std::unique_ptr<korva::dbe::Connection> conn_;
  TF_RMontagemCargas* form_ = nullptr;
  int company_ = 0;
  std::vector<std::string> errors_;
  std::vector<std::string> dialogs_;
};

}  // namespace ven122::testing
