// The module's single instances: the six objects loading creates, in the
// module's order, each reached through its reference, and LibExit's freeing
// in that same order.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "C_PesquisaGlobal.h"
#include "C_PesquisaGlobal2.h"
#include "C_PesquisaGlobal5.h"
#include "C_PesquisaGlobal5Report.h"
#include "data/U_Datamodule_Library.h"
#include "errors/U_Erro.h"
#include "module/Instances.h"
#include "rtl/Exceptions.h"
#include "ui/Form.h"

using namespace ven122;

namespace {

// Owns the instances as the application object does and, as their owner,
// hears each one go.
class Owner : public korva::TComponent {
public:
  Owner() : korva::TComponent(nullptr) {}
  std::map<const korva::TComponent*, std::string> names;
  std::vector<std::string> freed;

protected:
  void Notification(korva::TComponent* c, korva::TOperation op) override {
    if (op == korva::TOperation::opRemove) freed.push_back(names[c]);
  }
};

TEST(LoadTimeInstances, SixInTheModulesOrderCreatedAndFreedInThatOrder) {
  const std::vector<std::string> order = {"TF_PesquisaGlobal", "TF_PesquisaGlobal2", "TF_PesquisaGlobal5",
                                          "TF_PesquisaGlobal5Report", "TF_Erro", "TDataModule_Library"};
  std::vector<std::string> listed;
  for (const LoadTimeInstance& i : LoadTimeInstances()) listed.push_back(i.className);
  ASSERT_EQ(listed, order);

  Owner owner;
  for (const LoadTimeInstance& i : LoadTimeInstances()) i.create(&owner);
  // Each reference points at its object, created in order under the owner.
  const std::vector<const korva::TComponent*> references = {
      korva::F_PesquisaGlobal, korva::F_PesquisaGlobal2, korva::F_PesquisaGlobal5,
      korva::F_PesquisaGlobal5Report, F_Erro, DataModule_Library};
  ASSERT_EQ(owner.ComponentCount(), 6);
  for (int i = 0; i < 6; ++i) {
    const korva::TComponent* c = owner.Components(i);
    EXPECT_EQ(c->ClassName(), order[static_cast<size_t>(i)]);
    EXPECT_EQ(c, references[static_cast<size_t>(i)]) << order[static_cast<size_t>(i)];
    owner.names[c] = c->ClassName();
  }
  // The windows are created hidden.
  EXPECT_FALSE(korva::F_PesquisaGlobal->Visible());
  EXPECT_FALSE(korva::F_PesquisaGlobal2->Visible());

  for (const LoadTimeInstance& i : LoadTimeInstances()) i.free();
  EXPECT_EQ(owner.freed, order);
  EXPECT_EQ(owner.ComponentCount(), 0);
  EXPECT_EQ(korva::F_PesquisaGlobal, nullptr);
  EXPECT_EQ(korva::F_PesquisaGlobal2, nullptr);
  EXPECT_EQ(DataModule_Library, nullptr);
}

// This program leaves the report unit out: the module, asking the class
// table for the window, names the class it did not find.
TEST(ReportWindow, AProgramWithoutTheReportUnitNamesTheMissingClass) {
  try {
    delete CreateReportWindow(nullptr);
    FAIL() << "a window was created";
  } catch (const korva::EComponentError& e) {
    EXPECT_EQ(e.Message, "Class TF_RMontagemCargas not found");
  }
}

}  // namespace
