// What the korva-host commands share in reading their arguments: the usage
// error each reports with its usage text, and the request for help.
#pragma once

#include <cstring>
#include <string>

namespace korva::host {

struct UsageError {
  std::string message;
};

// True when any argument asks for the command's help.
inline bool WantsHelp(int argc, char** argv) {
  for (int i = 0; i < argc; ++i)
    if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) return true;
  return false;
}

}  // namespace korva::host
