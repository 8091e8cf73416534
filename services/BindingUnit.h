// TBindingUnit: what every service binding unit does at load and unload.
// Initialize parses the unit's catalogue, binds the unit's typed classes and
// registers everything with the SOAP registries; Finalize removes the
// registrations and frees the descriptions. Both may run any number of
// times, in pairs; a second Initialize without Finalize does nothing.
// A unit has no destructor of its own: the module's unload finalizes it,
// and at process exit that comes after the static destructors have run,
// so what Finalize reads must not have been destroyed by then.
#pragma once
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include "soap/Catalogue.h"
#include "soap/Namespaces.h"
#include "soap/Remotable.h"

namespace korva::services {

// Namespaces the service descriptions fix but this project cannot confirm:
// each keeps the shape the service uses, in one place to correct.
// The route-tracking service's own address (scheme, host, service path).
inline constexpr std::string_view kRavexServiceAddress = "http://sivirafull.ravex.com.br/sivirafull/Service.asmx";
// The freight-payment service: scheme and host only, no path, no slash.
inline constexpr std::string_view kPamcardNamespace = "http://webservice.pamcard.com.br";
// The meat-traceability reader: scheme and host with the path "/".
inline constexpr std::string_view kSafeTraceNamespace = "http://www.safetrace.com.br/";
// The transport-management service's client-specific sub-namespace of its
// REST data contracts.
inline constexpr std::string_view kRestClientNamespace =
    "http://schemas.datacontract.org/2004/07/Dominio.ObjetosDeValor.WebService.Rest.Cliente";
static_assert(kRestClientNamespace.starts_with(soap::kDataContractBase));

// The aliases the catalogues use for the namespaces above.
std::span<const soap::TNamespaceAlias> ServiceNamespaceAliases() noexcept;

class TBindingUnit {
public:
  using TBinder = void (*)(soap::TBindingCatalogue&);
  constexpr TBindingUnit(const char* catalogueText, TBinder binder = nullptr) noexcept
      : text_(catalogueText), binder_(binder) {}
  TBindingUnit(const TBindingUnit&) = delete;
  TBindingUnit& operator=(const TBindingUnit&) = delete;

  void Initialize();
  void Finalize() noexcept;
  bool Initialized() const noexcept { return catalogue_ != nullptr; }
  // ESOAPError when the unit is not initialized.
  soap::TBindingCatalogue& Catalogue() const;
  const soap::TRemotableClass& ClassOf(std::string_view className) const;

private:
  const char* text_;
  TBinder binder_;
  soap::TBindingCatalogue* catalogue_ = nullptr;  // owned
};
static_assert(std::is_trivially_destructible_v<TBindingUnit>);

// Binds a typed C++ class to the unit's description of the same name, so the
// description creates objects of the typed class.
template <class T>
void BindClass(soap::TBindingCatalogue& catalogue, std::string_view name) {
  soap::TRemotableClass* cls = catalogue.Types().FindClass(name);
  if (!cls) throw soap::ESOAPError(catalogue.UnitName() + " declares no class " + std::string(name));
  cls->SetFactory([](const soap::TRemotableClass& c) -> std::unique_ptr<soap::TRemotable> {
    return std::make_unique<T>(c);
  });
}

// The typed view of an object a property holds; ESOAPError when the held
// object is of the right class but was not created as the typed class.
template <class T>
T* TypedOrThrow(soap::TRemotable* object) {
  if (!object) return nullptr;
  if (T* typed = dynamic_cast<T*>(object)) return typed;
  throw soap::ESOAPError("The " + object->ClassType().Name() + " object was not created through its class");
}

// Throws unless `cls` is the named class or derives from it.
void RequireClass(const soap::TRemotableClass& cls, std::string_view name);

}  // namespace korva::services

// The load/unload entry points of a binding unit whose catalogue is the
// embedded text k<Unit>Catalogue; `binder` binds the unit's typed classes.
#define KORVA_BINDING_UNIT(Unit, binder)                                              \
  namespace korva::services {                                                         \
  extern const char k##Unit##Catalogue[];                                             \
  namespace Unit {                                                                    \
  namespace {                                                                         \
  constinit TBindingUnit unit{k##Unit##Catalogue, binder};                            \
  }                                                                                   \
  void Initialize() { unit.Initialize(); }                                            \
  void Finalize() noexcept { unit.Finalize(); }                                       \
  bool Initialized() noexcept { return unit.Initialized(); }                          \
  soap::TBindingCatalogue& Catalogue() { return unit.Catalogue(); }                   \
  }                                                                                   \
  }

// Declarations matching KORVA_BINDING_UNIT, for a unit's header.
#define KORVA_BINDING_UNIT_ENTRY_POINTS                                               \
  void Initialize();                                                                  \
  void Finalize() noexcept;                                                           \
  bool Initialized() noexcept;                                                        \
  soap::TBindingCatalogue& Catalogue();

// Typed accessors over a TRemotable's named properties.
#define KORVA_SOAP_TEXT(Name)                                                         \
  const std::string& Name() const { return GetText(#Name); }                          \
  void Name(std::string value) { SetText(#Name, std::move(value)); }
#define KORVA_SOAP_INT(Name)                                                          \
  std::int64_t Name() const { return GetInt(#Name); }                                 \
  void Name(std::int64_t value) { SetInt(#Name, value); }
#define KORVA_SOAP_OBJECT(Name, Type)                                                 \
  Type* Name() const { return ::korva::services::TypedOrThrow<Type>(GetObject(#Name)); } \
  void Name(std::unique_ptr<Type> value) { SetObject(#Name, std::move(value)); }
#define KORVA_SOAP_ARRAY(Name, Type)                                                  \
  std::size_t Name##Count() const { return ArrayLength(#Name); }                      \
  Type* Name(std::size_t index) const {                                               \
    return ::korva::services::TypedOrThrow<Type>(GetItem(#Name, index));              \
  }                                                                                   \
  void Set##Name(std::vector<std::unique_ptr<Type>> items) {                          \
    std::vector<std::unique_ptr<soap::TRemotable>> held;                              \
    held.reserve(items.size());                                                       \
    for (auto& item : items) held.push_back(std::move(item));                         \
    SetArray(#Name, std::move(held));                                                 \
  }
