// WS_CEP: load and unload of the binding, and its typed class.
#include "services/WS_CEP.h"

namespace korva::services::WS_CEP {
namespace {
void BindTypedClasses(soap::TBindingCatalogue& catalogue) { BindClass<CepStruct>(catalogue, "CepStruct"); }
}  // namespace
}  // namespace korva::services::WS_CEP

KORVA_BINDING_UNIT(WS_CEP, &WS_CEP::BindTypedClasses)

namespace korva::services::WS_CEP {

CepStruct::CepStruct() : CepStruct(unit.ClassOf("CepStruct")) {}
CepStruct::CepStruct(const soap::TRemotableClass& cls) : TRemotable(cls) { RequireClass(cls, "CepStruct"); }

}  // namespace korva::services::WS_CEP
