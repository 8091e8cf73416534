// Builds a demo database file through the engine: schema, message table,
// role, generated rows (in large transactions) and then the indexes.
#pragma once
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
};

// Builds the whole database in a temporary file beside `path` and moves it
// into place only when everything succeeded, so a failure never leaves a
// half-written database. Raises korva::EInOutError when `path` exists (and
// replace is off) or cannot be written, EDatabaseError for engine failures.
DemoFacts BuildDemoDatabase(const std::string& path, const DemoDatabaseOptions& options);

// The temporary file a build of `path` writes before moving it into place
// (with the engine's -wal/-shm/-journal companions beside it while open).
std::string TemporaryBuildPath(const std::string& path);

// The role the module enables on a connection of its own.
inline constexpr const char* kUserRole = "KORVA_USER";

}  // namespace korva::host
