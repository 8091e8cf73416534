// WS_MDE: load and unload of the binding, and its typed class.
#include "services/WS_MDE.h"

namespace korva::services::WS_MDE {
namespace {
void BindTypedClasses(soap::TBindingCatalogue& catalogue) { BindClass<NFeStruct>(catalogue, "NFeStruct"); }
}  // namespace
}  // namespace korva::services::WS_MDE

KORVA_BINDING_UNIT(WS_MDE, &WS_MDE::BindTypedClasses)

namespace korva::services::WS_MDE {

NFeStruct::NFeStruct() : NFeStruct(unit.ClassOf("NFeStruct")) {}
NFeStruct::NFeStruct(const soap::TRemotableClass& cls) : TRemotable(cls) { RequireClass(cls, "NFeStruct"); }

}  // namespace korva::services::WS_MDE
