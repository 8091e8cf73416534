// WSCargas: binding of the transport-management loads service (interface ICargas).
// Its catalogue (WSCargas.catalogue) is registered at load; the module calls none
// of its operations.
#pragma once
#include "services/BindingUnit.h"

namespace korva::services::WSCargas {
KORVA_BINDING_UNIT_ENTRY_POINTS
}  // namespace korva::services::WSCargas
