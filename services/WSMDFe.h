// WSMDFe: binding of the transport-management cargo-manifests service (interface IMDFe).
// Its catalogue (WSMDFe.catalogue) is registered at load; the module calls none
// of its operations.
#pragma once
#include "services/BindingUnit.h"

namespace korva::services::WSMDFe {
KORVA_BINDING_UNIT_ENTRY_POINTS
}  // namespace korva::services::WSMDFe
