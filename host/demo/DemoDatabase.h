// Builds a demo database file through the engine: schema, message table,
// role, generated rows (in large transactions) and then the indexes.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "demo/Generator.h"

namespace korva::host {

struct DemoDatabaseOptions {
  DemoOptions data;
  // The KORVA_USER role's password; without one the role is not created
  // (an installation that never opens a connection of its own needs none).
  std::optional<std::string> rolePassword;
  bool replace = false;          // replace an existing file
  std::int64_t rowsPerCommit = 50000;
  // Told the temporary file's name (the engine adds "-journal", "-wal" and
  // "-shm" beside it while open) before anything is written to it.
  std::function<void(const std::string& temporaryFile)> onTemporaryFile;
};

// Builds the whole database in a temporary file beside `path` (beside the
// file it leads to, for a link) and moves it into place only when everything
// succeeded, so a failure never leaves a half-written database; a new file
// follows the umask, a replaced one keeps its mode. Raises korva::EInOutError
// when `path` exists (and replace is off) or cannot be written,
// EDatabaseError naming `path` for engine failures.
// A PostgreSQL URL for `path` fills that server's database instead (see
// ServerLoad.h).
DemoFacts BuildDemoDatabase(const std::string& path, const DemoDatabaseOptions& options);

// The role the module enables on a connection of its own.
inline constexpr const char* kUserRole = "KORVA_USER";

}  // namespace korva::host
