// The host's main loop: runs while a loaded module still has a window shown.
#pragma once

namespace korva::host {

void RunHostLoop();

}  // namespace korva::host
