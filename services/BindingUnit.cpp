// Load and unload of one service binding unit.
#include "services/BindingUnit.h"

#include <utility>

namespace korva::services {

// Turns a unit's catalogue text into registered SOAP descriptions and takes them down again.
// Initialize parses, binds and registers; Catalogue and ClassOf then serve lookups, and throw
// ESOAPError before that. The alias table returned here is static, so the span stays valid after
// the call.
std::span<const soap::TNamespaceAlias> ServiceNamespaceAliases() noexcept {
  static constexpr soap::TNamespaceAlias aliases[] = {
      {"ravex", kRavexServiceAddress},
      {"pamcard", kPamcardNamespace},
      {"safetrace", kSafeTraceNamespace},
      {"rest-client", kRestClientNamespace},
  };
  return aliases;
}

void TBindingUnit::Initialize() {
  if (catalogue_) return;
  auto catalogue = std::make_unique<soap::TBindingCatalogue>(text_, ServiceNamespaceAliases());
  if (binder_) binder_(*catalogue);
  // The member is set last: a throw up to here frees the new catalogue and leaves the unit
  // uninitialized, so Initialize can be tried again.
  catalogue->Register();
  catalogue_ = catalogue.release();
}

void TBindingUnit::Finalize() noexcept { delete std::exchange(catalogue_, nullptr); }

soap::TBindingCatalogue& TBindingUnit::Catalogue() const {
  if (!catalogue_) throw soap::ESOAPError("The service unit is not initialized");
  return *catalogue_;
}

const soap::TRemotableClass& TBindingUnit::ClassOf(std::string_view className) const {
  const soap::TRemotableClass* cls = Catalogue().Types().FindClass(className);
  if (!cls) throw soap::ESOAPError(Catalogue().UnitName() + " declares no class " + std::string(className));
  return *cls;
}

void RequireClass(const soap::TRemotableClass& cls, std::string_view name) {
  // Climbs from the class through its parents, so a derived class passes.
  for (const soap::TRemotableClass* c = &cls; c; c = c->Parent())
    if (c->Name() == name) return;
  throw soap::ESOAPError("A " + std::string(name) + " object cannot be made from class " + cls.Name());
}

}  // namespace korva::services
