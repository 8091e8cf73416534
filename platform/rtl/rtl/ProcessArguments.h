// The process list shows every program's arguments to every user of the
// machine: a database URL given as scheme://user:password@host/... must not
// leave its password there.
#pragma once

namespace korva {

// Copies the arguments for the program's own use (the copy lives as long as
// the process) and, in the originals the process list reads, overwrites the
// password of every such URL (user-info, password= parameter) with '*'. Returns the copy.
char** HideArgumentPasswords(int argc, char** argv);

}  // namespace korva
