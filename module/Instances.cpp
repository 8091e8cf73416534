// The module's single instances in loading order, the exception handler's
// installation, and the report window asked for by class name.
#include "module/Instances.h"

#include "C_PesquisaGlobal.h"
#include "C_PesquisaGlobal2.h"
#include "C_PesquisaGlobal5.h"
#include "C_PesquisaGlobal5Report.h"
#include "data/U_Datamodule_Library.h"
#include "errors/U_Erro.h"
#include "rtl/Exceptions.h"
#include "ui/Application.h"
#include "ui/Form.h"

namespace ven122 {

// Holds a recipe for each long-lived instance of the module: how to create it and how to free it
// through its module-wide pointer. Entry and FormEntry build such recipes, and LoadTimeInstances
// keeps them in one list, run through once to create and once to free. The exception handler is
// given the error window's pointer, so it has to be installed after that window exists and removed
// before the window is freed. The report window is not in the list: CreateReportWindow makes a new
// one at each call.
template <class T>
static LoadTimeInstance Entry(const char* className, T*& reference) {
  // Capturing a reference parameter by reference binds to the module-wide pointer itself, so the
  // lambdas still work after this call has returned.
  return LoadTimeInstance{
      className,
      [&reference](korva::TComponent* owner) { reference = new T(owner); },
      [&reference] {
        T* object = reference;
        reference = nullptr;
        delete object;
      }};
}

// Windows load their stored definition when created.
template <class T>
static LoadTimeInstance FormEntry(const char* className, T*& reference) {
  return LoadTimeInstance{
      className,
      [&reference](korva::TComponent* owner) { reference = korva::TCustomForm::Create<T>(owner); },
      [&reference] {
        T* object = reference;
        // Cleared before the delete, so code run by the destructor finds null rather than a
        // half-destroyed object; a second call deletes null, which does nothing.
        reference = nullptr;
        delete object;
      }};
}

const std::vector<LoadTimeInstance>& LoadTimeInstances() {
  // Creation order, which LibExit keeps when freeing.
  static const std::vector<LoadTimeInstance> list = {
      FormEntry<korva::TF_PesquisaGlobal>("TF_PesquisaGlobal", korva::F_PesquisaGlobal),
      FormEntry<korva::TF_PesquisaGlobal2>("TF_PesquisaGlobal2", korva::F_PesquisaGlobal2),
      FormEntry<korva::TF_PesquisaGlobal5>("TF_PesquisaGlobal5", korva::F_PesquisaGlobal5),
      FormEntry<korva::TF_PesquisaGlobal5Report>("TF_PesquisaGlobal5Report", korva::F_PesquisaGlobal5Report),
      LoadTimeInstance{"TF_Erro",
                       [](korva::TComponent* owner) { F_Erro = korva::TCustomForm::Create<TF_Erro>(owner); },
                       [] {
                         TF_Erro* object = F_Erro;
                         F_Erro = nullptr;
                         delete object;
                       }},
      Entry<TDataModule_Library>("TDataModule_Library", DataModule_Library),
  };
  return list;
}

void InstallExceptionHandler() {
  if (F_Erro) korva::Application().OnException = TranslateHandler{F_Erro};
}

void RemoveExceptionHandler() { korva::Application().OnException = nullptr; }

korva::TCustomForm* CreateReportWindow(korva::TComponent* owner) {
  static constexpr const char* kClasse = "TF_RMontagemCargas";
  const korva::TClassInfo* classe = korva::FindClass(kClasse);
  // The InheritsFrom test is what makes the downcast below valid.
  if (!classe || !classe->Create || !classe->InheritsFrom("TCustomForm"))
    throw korva::EComponentError(std::string("Class ") + kClasse + " not found");
  return static_cast<korva::TCustomForm*>(classe->Create(owner));
}

}  // namespace ven122
