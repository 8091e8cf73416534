// Where an installed host finds its files: the folders the install rules lay
// out around bin/ (see cmake/KorvaInstall.cmake). Run from the build tree,
// none of them exists and the host runs as built.
#pragma once
#include <filesystem>
#include <string>

namespace korva::host {

// The folder of the running program.
std::filesystem::path ExecutableFolder();
// share/korva/NAME of this installation; empty when there is no such file.
std::filesystem::path InstalledDataFile(const std::string& name);
// Layouts measure with the faces the windows and reports name: an installed
// host takes the installation's font configuration unless FONTCONFIG_FILE
// already names one.
void UseInstalledFonts();

}  // namespace korva::host
