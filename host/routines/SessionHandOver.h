// The host's side of the session parameter hand-over: before loading a
// module, the host leaves its connection parameters in korva.korva_session,
// one row per parameter, named "*BDE*" + parameter name, ordered by n_value.
// The module reads them once and deletes them.
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace korva::dbe {
class Connection;
}

namespace korva::host {

inline constexpr const char* kHandOverPrefix = "*BDE*";

// Replaces any hand-over rows left by an earlier load with these, in order
// (n_value 1, 2, ...). An empty value is stored as NULL, as the server does.
void LeaveHandOverRows(dbe::Connection& connection,
                       const std::vector<std::pair<std::string, std::string>>& parameters);

}  // namespace korva::host
