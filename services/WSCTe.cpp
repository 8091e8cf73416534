// WSCTe: load and unload of the binding.
#include "services/WSCTe.h"

KORVA_BINDING_UNIT(WSCTe, nullptr)
