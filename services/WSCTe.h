// WSCTe: binding of the transport-management transport-documents service (interface ICTe).
// Its catalogue (WSCTe.catalogue) is registered at load; the module calls none
// of its operations.
#pragma once
#include "services/BindingUnit.h"

namespace korva::services::WSCTe {
KORVA_BINDING_UNIT_ENTRY_POINTS
}  // namespace korva::services::WSCTe
