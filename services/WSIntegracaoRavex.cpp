// WSIntegracaoRavex: load and unload of the binding, and its typed classes.
#include "services/WSIntegracaoRavex.h"

namespace korva::services::WSIntegracaoRavex {
namespace {
// The names bound here must stay equal to those the constructors below pass to ClassOf and
// RequireClass.
void BindTypedClasses(soap::TBindingCatalogue& catalogue) {
  BindClass<programacao>(catalogue, "programacao");
  BindClass<DestinatarioProgramacao>(catalogue, "DestinatarioProgramacao");
}
}  // namespace
}  // namespace korva::services::WSIntegracaoRavex

// Takes the address of BindTypedClasses, so it has to follow that definition.
KORVA_BINDING_UNIT(WSIntegracaoRavex, &WSIntegracaoRavex::BindTypedClasses)

namespace korva::services::WSIntegracaoRavex {

// Looks the class up by name, then delegates, so default construction passes the same RequireClass
// check as construction from a given class.
DestinatarioProgramacao::DestinatarioProgramacao() : DestinatarioProgramacao(unit.ClassOf("DestinatarioProgramacao")) {}

DestinatarioProgramacao::DestinatarioProgramacao(const soap::TRemotableClass& cls) : TRemotable(cls) {
  RequireClass(cls, "DestinatarioProgramacao");
}

programacao::programacao() : programacao(unit.ClassOf("programacao")) {}

programacao::programacao(const soap::TRemotableClass& cls) : TRemotable(cls) { RequireClass(cls, "programacao"); }

}  // namespace korva::services::WSIntegracaoRavex
