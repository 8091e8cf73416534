// Filling a PostgreSQL server with the demo database: the schema, the
// routines in PL/pgSQL, the logins, and the generated rows by COPY.
#pragma once
#include <string>

#include "demo/DemoDatabase.h"

namespace korva::host {

// Builds the demo database in the server `url` names. A server that already
// holds the ERP's schemas is refused unless options.replace; a failure drops
// what this build made, so nothing half-loaded is left as if whole.
DemoFacts BuildDemoOnServer(const std::string& url, const DemoDatabaseOptions& options);

// The rows of a COPY in text format: values tab-separated, \N for NULL
// ('' included: Oracle keeps no empty texts), backslash escapes.
void AppendCopyRow(std::string& out, const std::vector<Variant>& values);

}  // namespace korva::host
