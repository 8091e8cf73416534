// ApisulLog: load and unload of the binding.
#include "services/ApisulLog.h"

KORVA_BINDING_UNIT(ApisulLog, nullptr)
