// Opens a window of the module after checking the server clock against the
// local one (modal opening only).
#pragma once
#include "rtl/DateTime.h"

namespace korva { class TCustomForm; }

namespace ven122 {

// Modal: refuses to show the window when the clocks differ by more than
// three hours (both bounds inclusive), and frees it in both cases.
// Modeless: shows it and returns; the application keeps it.
void Exibir(korva::TCustomForm* form, bool modal);

// The workstation's local clock. KORVA_LOCAL_CLOCK ("dd/mm/yyyy hh:nn:ss")
// fixes it, so that the clock check can be exercised at its exact bounds.
korva::TDateTime LocalClock();

}  // namespace ven122
