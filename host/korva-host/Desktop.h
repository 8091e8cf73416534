// korva-host on the desktop: the windows it opens carry the menu entry's
// window class and icon, so taskbars group them under "Relatório de
// Montagem de Cargas"; and a failure before the module's window opens is
// shown in a message window as well, since a program started from the menu
// has no terminal to read its error output.
#pragma once
#include <string>

namespace korva::host {

// The menu entry's window class ("korva-ven122", as the desktop file's
// StartupWMClass) and icon for every window of the program; called before
// any window opens.
void UseDesktopIdentity();
// Shows `message` in a message window and waits for the user, when the
// program has a display to show it on (never in a headless run).
void ShowFailureWindow(const std::string& message);

}  // namespace korva::host
