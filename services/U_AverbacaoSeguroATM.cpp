// U_AverbacaoSeguroATM: load and unload of the binding.
#include "services/U_AverbacaoSeguroATM.h"

KORVA_BINDING_UNIT(U_AverbacaoSeguroATM, nullptr)
