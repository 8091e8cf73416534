// The server clock against the local one when a window opens modally: the
// offsets tried (server ahead, in seconds), at the exact bounds of the
// three-hour tolerance, and whether the window opens. The in-process tests
// and the loaded library's tests read the same table.
#pragma once

namespace ven122::fixture {

struct ClockCase {
  double offsetSeconds;
  bool opens;
};

inline constexpr ClockCase kClockCases[] = {
    {0, true},
    {3 * 3600.0, true},
    {-3 * 3600.0, true},
    {3 * 3600.0 + 1, false},
    {-3 * 3600.0 - 1, false},
    {86400.0, false},
};

// What a refused opening shows.
inline constexpr const char* kClockWarning = "Data/hora do servidor é muito diferente do computador local.";

}  // namespace ven122::fixture
