// The process's one default set of formatting settings.
#include "rtl/FormatSettings.h"

namespace korva {

TFormatSettings& FormatSettings() {
  static TFormatSettings settings;
  return settings;
}

}  // namespace korva
