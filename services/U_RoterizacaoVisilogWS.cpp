// U_RoterizacaoVisilogWS: load and unload of the binding.
#include "services/U_RoterizacaoVisilogWS.h"

KORVA_BINDING_UNIT(U_RoterizacaoVisilogWS, nullptr)
