// WSIntegracaoSafeTrace: binding of the meat-traceability reader (interface LeitorCarnesWS); text only, no data types.
// Its catalogue (WSIntegracaoSafeTrace.catalogue) is registered at load; the module calls none
// of its operations.
#pragma once
#include "services/BindingUnit.h"

namespace korva::services::WSIntegracaoSafeTrace {
KORVA_BINDING_UNIT_ENTRY_POINTS
}  // namespace korva::services::WSIntegracaoSafeTrace
