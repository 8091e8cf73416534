// The module's long-lived single instances, in the order loading creates
// them (and LibExit frees them): the search dialogs, the error window, the
// data module. Each is owned by the module's application object and reached
// through one module-wide reference.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace korva { class TComponent; class TCustomForm; }

namespace ven122 {

struct LoadTimeInstance {
  std::string className;
  std::function<void(korva::TComponent* owner)> create;  // creates it and sets its reference
  std::function<void()> free;                            // copies the reference, clears it, frees
};

// The one ordered list.
const std::vector<LoadTimeInstance>& LoadTimeInstances();

// Installs the error window's handler as the application's exception handler
// (DBSync) and takes it away again (LibExit).
void InstallExceptionHandler();
void RemoveExceptionHandler();

// The window Ex_F_RMontagemCargas opens, created through the platform's
// class table by its class name (the report unit registers the class);
// EComponentError when no such window class is registered.
korva::TCustomForm* CreateReportWindow(korva::TComponent* owner);

}  // namespace ven122
