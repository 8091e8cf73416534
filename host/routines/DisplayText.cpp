// The repair is the run-time library's: the module shows, prints and copies
// text by the same rule.
#include "routines/DisplayText.h"

#include "rtl/SysUtils.h"

namespace korva::host {

std::string DisplayableText(std::string_view bytes) { return korva::DisplayableText(bytes); }

}  // namespace korva::host
