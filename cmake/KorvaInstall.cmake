# The installed layout (GNUInstallDirs), the same under every prefix:
#   bin/                       korva-host, korva-sql
#   lib/<multiarch>/korva/     the shared libraries of the programs and
#                              modules (libkdbe, libkorva-loop), private to them
#   lib/<multiarch>/korva/modules/
#                              the modules the host loads (libven122.so)
#   share/korva/               data read at run time (fonts.conf)
# Every installed program finds its libraries through a RUNPATH relative to
# its own file ($ORIGIN), so an installed tree can move and no installed
# file names the build tree.
if(CMAKE_LIBRARY_ARCHITECTURE AND NOT DEFINED CMAKE_INSTALL_LIBDIR)
  set(CMAKE_INSTALL_LIBDIR lib/${CMAKE_LIBRARY_ARCHITECTURE} CACHE PATH "Object code libraries (LIBDIR)")
endif()
include(GNUInstallDirs)

set(KORVA_INSTALL_LIBDIR ${CMAKE_INSTALL_LIBDIR}/korva)
set(KORVA_INSTALL_MODULEDIR ${KORVA_INSTALL_LIBDIR}/modules)
set(KORVA_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/korva)

# korva_relative_path(VAR FROM TO): the path from one install folder to
# another (both relative to the prefix), "." when they are the same.
function(korva_relative_path var from to)
  file(RELATIVE_PATH rel /prefix/${from} /prefix/${to})
  string(REGEX REPLACE "/$" "" rel "${rel}")
  if(rel STREQUAL "")
    set(rel .)
  endif()
  set(${var} ${rel} PARENT_SCOPE)
endfunction()

# korva_install_rpath(TARGET FROM TO...): TARGET, installed in folder FROM,
# looks for shared libraries in the folders TO, as $ORIGIN-relative paths.
function(korva_install_rpath target from)
  set(paths)
  foreach(to IN LISTS ARGN)
    korva_relative_path(rel ${from} ${to})
    list(APPEND paths "$ORIGIN/${rel}")
  endforeach()
  set_target_properties(${target} PROPERTIES INSTALL_RPATH "${paths}")
  # Installed programs and libraries get a read-only global offset table.
  target_link_options(${target} PRIVATE -Wl,-z,relro -Wl,-z,now)
endfunction()

# korva_install_library(TARGET DESTINATION): a shared library of the
# programs, versioned with the project (soname lib<name>.so.<major>); the
# unversioned development link is left out, as no headers are installed.
function(korva_install_library target destination)
  set_target_properties(${target} PROPERTIES VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR})
  target_link_options(${target} PRIVATE -Wl,-z,relro -Wl,-z,now)
  install(TARGETS ${target} LIBRARY DESTINATION ${destination} NAMELINK_SKIP)
endfunction()

# The Debian package's name (cmake/KorvaPackage.cmake); its documents are
# installed under share/doc/<name>.
set(KORVA_PACKAGE_NAME korva-ven122)
