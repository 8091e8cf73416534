// The run-time library's exception classes.
#include "rtl/Exceptions.h"
// Header-only classes; this unit anchors the vtables in one object file.
