// U_RoterizacaoVisilogWS: binding of the Visilog routing service (interface VisiLog_Rotas_PRO_WSSoap); text only, no data types.
// Its catalogue (U_RoterizacaoVisilogWS.catalogue) is registered at load; the module calls none
// of its operations.
#pragma once
#include "services/BindingUnit.h"

namespace korva::services::U_RoterizacaoVisilogWS {
KORVA_BINDING_UNIT_ENTRY_POINTS
}  // namespace korva::services::U_RoterizacaoVisilogWS
