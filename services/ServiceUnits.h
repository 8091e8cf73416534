// The service units in the order the module loads them: the binding units
// in the order of their interfaces, then the column-to-JSON key tables.
// The module's load runs InitializeServiceUnits and its unload
// FinalizeServiceUnits; each unit's own pair may also be called directly.
#pragma once
#include <span>
#include <string_view>

namespace korva::services {

struct TServiceUnit {
  std::string_view Name;
  void (*Initialize)();
  void (*Finalize)() noexcept;
};

std::span<const TServiceUnit> ServiceUnits() noexcept;

// Every unit in order. When one fails, those already initialized are
// finalized again (in reverse order) and the failure is rethrown.
void InitializeServiceUnits();
// Every unit in reverse order.
void FinalizeServiceUnits() noexcept;

}  // namespace korva::services
