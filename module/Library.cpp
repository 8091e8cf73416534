// The library's main block: what loading and unloading do, and the three
// exports the host calls (DBSync, Ex_F_RMontagemCargas, LibExit).
#include <cstdint>
#include <string>

#include "module/Exports.h"
#include "module/Instances.h"
#include "module/ven122.h"
#include "rtl/Exceptions.h"
#include "rtl/FormatSettings.h"
#include "rtl/SysUtils.h"
#include "services/ServiceUnits.h"
#include "ui/Application.h"
#include "ui/Backend.h"

#define VEN122_EXPORT extern "C" __attribute__((visibility("default"))) VEN122_CALL

namespace ven122 {

namespace {

// Loading: the toolkit kept loaded for good (the module may be loaded again),
// every unit's initialisation (the service registrations and key tables),
// then the single instances in order, then the date format.
__attribute__((constructor)) void LibraryAttach() {
  korva::KeepToolkitLoaded();
  korva::services::InitializeServiceUnits();
  for (const LoadTimeInstance& i : LoadTimeInstances()) i.create(&korva::Application());
  korva::FormatSettings().ShortDateFormat = "dd/mm/yyyy";
}

// Unloading: the units' finalisations in reverse order of initialisation.
// The application object goes with the library, with the windows it still owns.
__attribute__((destructor)) void LibraryDetach() {
  korva::services::FinalizeServiceUnits();
  korva::DestroyApplication();
}

// The message of the last failed call, handed to the host; it lives until
// the next call.
std::string lastFailure;

// A message a C host can read whole: valid UTF-8, no NUL inside, never empty.
const char* Failed(const std::string& message, const char* kind) noexcept {
  try {
    std::string text = korva::DisplayableText(message);
    if (korva::Trim(text).empty()) text = std::string("falha sem mensagem (") + kind + ")";
    lastFailure = std::move(text);
    return lastFailure.c_str();
  } catch (...) {
    return "falha sem memória para descrevê-la";
  }
}

// Runs an export's work; whatever it raises becomes the message returned to
// the host (C++ exceptions must not cross into a host that is not C++).
template <class F>
const char* AtTheBoundary(F&& work) noexcept {
  try {
    lastFailure.clear();
    work();
    return nullptr;
  } catch (const korva::Exception& e) {
    return Failed(e.Message, e.ClassName());
  } catch (const std::exception& e) {
    return Failed(e.what(), "std::exception");
  } catch (...) {
    return Failed({}, "exceção desconhecida");
  }
}

}  // namespace
}  // namespace ven122

VEN122_EXPORT const char* DBSync(uintptr_t, void* databaseHandle, uintptr_t) {
  return ven122::AtTheBoundary([&] { ven122::AttachToHost(databaseHandle); });
}

VEN122_EXPORT const char* Ex_F_RMontagemCargas(uintptr_t, uintptr_t modal) {
  return ven122::AtTheBoundary([&] { ven122::OpenReportWindow((modal & 0xFF) != 0); });
}

VEN122_EXPORT const char* LibExit(void) {
  return ven122::AtTheBoundary([] { ven122::ReleaseModule(); });
}
