// The toolkit libraries stay loaded once a library that carries the window
// framework has brought them in (see KeepToolkitLoaded in Backend.h).
#include <dlfcn.h>
#include "ui/Backend.h"

namespace korva {

// They register their types with the GObject type system, which lives as
// long as the process: unloading them with a module and loading them again
// later would find their types registered and hang. A desktop host has them
// loaded anyway.
void KeepToolkitLoaded() {
  for (const char* lib : {"libgtk-3.so.0", "libgdk-3.so.0", "libpangocairo-1.0.so.0", "libpangoft2-1.0.so.0",
                          "libpango-1.0.so.0", "libgdk_pixbuf-2.0.so.0", "libcairo-gobject.so.2",
                          "libatk-1.0.so.0", "libgio-2.0.so.0", "libharfbuzz.so.0"})
    ::dlopen(lib, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

}  // namespace korva
