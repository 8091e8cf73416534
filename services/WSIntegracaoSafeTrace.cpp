// WSIntegracaoSafeTrace: load and unload of the binding.
#include "services/WSIntegracaoSafeTrace.h"

KORVA_BINDING_UNIT(WSIntegracaoSafeTrace, nullptr)
