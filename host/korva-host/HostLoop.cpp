// The host's main loop over the shared event loop (korva/loop.h).
#include "HostLoop.h"

#include "korva/loop.h"

namespace korva::host {

void RunHostLoop() { korva_loop_run(); }

}  // namespace korva::host
