// ApisulLog: binding of the Apisul risk-management service (interface ISMP).
// Its catalogue (ApisulLog.catalogue) is registered at load; the module calls none
// of its operations.
#pragma once
#include "services/BindingUnit.h"

namespace korva::services::ApisulLog {
KORVA_BINDING_UNIT_ENTRY_POINTS
}  // namespace korva::services::ApisulLog
