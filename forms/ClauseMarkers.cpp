/*
 * Wraps a name in double quotes for SQL, turning a"b into "a""b".
 */
#include "ClauseMarkers.h"

namespace korva::clause {

std::string QuoteIdentifier(std::string_view name) {
  std::string out = "\"";
  for (char c : name) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

}  // namespace korva::clause
