// WSNFe: load and unload of the binding.
#include "services/WSNFe.h"

KORVA_BINDING_UNIT(WSNFe, nullptr)
