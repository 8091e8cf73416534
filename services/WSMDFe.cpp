// WSMDFe: load and unload of the binding.
#include "services/WSMDFe.h"

KORVA_BINDING_UNIT(WSMDFe, nullptr)
