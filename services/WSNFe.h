// WSNFe: binding of the transport-management invoices service (interface INFe).
// Its catalogue (WSNFe.catalogue) is registered at load; the module calls none
// of its operations.
#pragma once
#include "services/BindingUnit.h"

namespace korva::services::WSNFe {
KORVA_BINDING_UNIT_ENTRY_POINTS
}  // namespace korva::services::WSNFe
