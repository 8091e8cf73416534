// WS_PamCard: load and unload of the binding, and its typed classes.
#include "services/WS_PamCard.h"

namespace korva::services::WS_PamCard {
namespace {
void BindTypedClasses(soap::TBindingCatalogue& catalogue) {
  BindClass<requestTO>(catalogue, "requestTO");
  BindClass<fieldTO>(catalogue, "fieldTO");
}
}  // namespace
}  // namespace korva::services::WS_PamCard

KORVA_BINDING_UNIT(WS_PamCard, &WS_PamCard::BindTypedClasses)

namespace korva::services::WS_PamCard {

fieldTO::fieldTO() : fieldTO(unit.ClassOf("fieldTO")) {}
fieldTO::fieldTO(const soap::TRemotableClass& cls) : TRemotable(cls) { RequireClass(cls, "fieldTO"); }

requestTO::requestTO() : requestTO(unit.ClassOf("requestTO")) {}
requestTO::requestTO(const soap::TRemotableClass& cls) : TRemotable(cls) { RequireClass(cls, "requestTO"); }

}  // namespace korva::services::WS_PamCard
