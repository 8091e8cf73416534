// U_AverbacaoSeguroATM: binding of the ATM cargo-insurance endorsement service (interface ATMWebSvrPortType); text only, no data types.
// Its catalogue (U_AverbacaoSeguroATM.catalogue) is registered at load; the module calls none
// of its operations.
#pragma once
#include "services/BindingUnit.h"

namespace korva::services::U_AverbacaoSeguroATM {
KORVA_BINDING_UNIT_ENTRY_POINTS
}  // namespace korva::services::U_AverbacaoSeguroATM
