// InvoiceCareServices1: load and unload of the binding.
#include "services/InvoiceCareServices1.h"

KORVA_BINDING_UNIT(InvoiceCareServices1, nullptr)
