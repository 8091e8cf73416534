// The service catalogue as the module registers it, written out as text:
// every interface with its registration values, operations and entries in
// registration order, every type entry with its class, namespace, base and
// properties, every property entry, and every row of the key tables. The
// text is stable (no addresses, no sequence numbers), so two loads that
// register the same things give the same text.
#pragma once
#include <string>

namespace korva::services {

// What the registries and key tables hold now; call with the units loaded.
std::string DumpRegisteredCatalogue();

}  // namespace korva::services
