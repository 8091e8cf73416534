// GTK 3 backend placeholder until the real window host lands.
#include "ui/Backend.h"
namespace korva {
std::unique_ptr<TBackend> CreateGtkBackend() { return nullptr; }
}  // namespace korva
