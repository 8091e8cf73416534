// InvoiceCareServices1: binding of the InvoiceCare invoice-data service (interface InvoiceCareServicesSoap).
// Its catalogue (InvoiceCareServices1.catalogue) is registered at load; the module calls none
// of its operations.
#pragma once
#include "services/BindingUnit.h"

namespace korva::services::InvoiceCareServices1 {
KORVA_BINDING_UNIT_ENTRY_POINTS
}  // namespace korva::services::InvoiceCareServices1
