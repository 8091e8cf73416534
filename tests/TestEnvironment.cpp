// Defaults every test program runs with, unless its environment says
// otherwise: the project's font configuration (layouts measure alike
// everywhere) and the headless window backend.
#include <cstdlib>

namespace {
[[maybe_unused]] const bool kTestDefaults = [] {
  ::setenv("FONTCONFIG_FILE", KORVA_SOURCE_DIR "/fonts/fonts.conf", 0);
  ::setenv("KORVA_UI_BACKEND", "headless", 0);
  return true;
}();
}  // namespace
