// WSCargas: load and unload of the binding.
#include "services/WSCargas.h"

KORVA_BINDING_UNIT(WSCargas, nullptr)
