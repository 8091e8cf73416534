// Defaults every test program runs with, unless its environment says
// otherwise: the project's font configuration (layouts measure alike
// everywhere) and the headless window backend. Every program takes the C
// library's locale from its environment, as a desktop program does (GTK
// sets it): the suite run under LANG=pt_BR.UTF-8 runs in the user's world.
// A program started for the server backend (KORVA_TEST_BACKEND=server)
// without a server skips.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

namespace {
[[maybe_unused]] const bool kTestDefaults = [] {
  ::setenv("FONTCONFIG_FILE", KORVA_SOURCE_DIR "/fonts/fonts.conf", 0);
  ::setenv("KORVA_UI_BACKEND", "headless", 0);
  std::setlocale(LC_ALL, "");
  return true;
}();

class ServerBackend : public ::testing::Environment {
public:
  void SetUp() override {
    const char* backend = std::getenv("KORVA_TEST_BACKEND");
    const char* url = std::getenv("KORVA_PG_URL");
    if (backend && std::string(backend) == "server" && (!url || !*url))
      GTEST_SKIP() << "no PostgreSQL server given: set KORVA_PG_URL (scripts/pg.sh start DIR prints one)";
  }
};
[[maybe_unused]] ::testing::Environment* const kServerBackend =
    ::testing::AddGlobalTestEnvironment(new ServerBackend);
}  // namespace
