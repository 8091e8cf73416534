#include "rtl/FormatSettings.h"

namespace korva {

TFormatSettings& FormatSettings() {
  static TFormatSettings settings;
  return settings;
}

}  // namespace korva
