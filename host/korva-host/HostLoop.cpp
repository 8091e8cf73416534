#include "HostLoop.h"

#include "korva/loop.h"

namespace korva::host {

void RunHostLoop() { korva_loop_run(); }

}  // namespace korva::host
