// Where an installed host finds its files: the folders the install rules lay
// out around bin/ (see cmake/KorvaInstall.cmake). Run from the build tree,
// none of them exists and the host runs as built.
#pragma once
#include <filesystem>
#include <string>

namespace korva::host {

// The library NAME in the first folder of the program's own library search
// path that holds it (LD_LIBRARY_PATH, the program's RUNPATH with $ORIGIN
// expanded, the system's folders), as the loader would find it for the
// program, the current folder left out; empty when no folder holds it. Asked of the loader about the
// program itself, so that an interposed dlopen (a sanitizer's, whose own
// search path is not the program's) cannot change where it is looked for.
std::string FindLibrary(const std::string& name);
// The module to load: a path as given; a bare name looked for with
// FindLibrary, along the RUNPATH that names the modules folder of the
// installation (the module's build folder in the build tree). Raises
// Exception when no folder holds it.
std::string ModuleFile(const std::string& module);
// Unloads a module (dlclose) and notes it: the leak checker of a sanitizer
// build cannot tell what an unloaded library's allocations were, so it
// stands down for a run that unloaded one.
void UnloadModule(void* handle);
// The folder of the running program.
std::filesystem::path ExecutableFolder();
// share/korva/NAME of this installation; empty when there is no such file.
std::filesystem::path InstalledDataFile(const std::string& name);
// Layouts measure with the faces the windows and reports name: an installed
// host takes the installation's font configuration unless FONTCONFIG_FILE
// already names one.
void UseInstalledFonts();

}  // namespace korva::host
