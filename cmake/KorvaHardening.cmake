# The distribution's hardening flags, as Debian builds its own packages:
# the stack protector, fortified libc calls, format-string checks, stack
# clash and control-flow protection and a read-only relocation table bound
# at start-up. The
# flags come from dpkg-buildflags (hardening=+all) where it is installed,
# without its -g, -O and path-map choices (the build type and this file
# make those); elsewhere the same list is used as is.
#
# Sanitizer and fuzz builds leave them out: they run unoptimised or
# instrumented, where fortification has nothing to check (and glibc warns).
option(KORVA_HARDEN "Build with the distribution's hardening flags (dpkg-buildflags)" ON)

# Paths in debug information and in messages name the source tree as "."
# (and the build tree as "build"), so a build does not depend on the folder
# it was made in.
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}=.)
  file(RELATIVE_PATH binary_in_source ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR})
  if(binary_in_source MATCHES "^\\.\\.")
    add_compile_options(-ffile-prefix-map=${CMAKE_BINARY_DIR}=build)
  endif()
endif()

if(NOT KORVA_HARDEN OR KORVA_SANITIZE OR KORVA_FUZZ)
  return()
endif()

set(KORVA_HARDENING_COMPILE -D_FORTIFY_SOURCE=2 -fstack-protector-strong -Wformat -Werror=format-security)
set(KORVA_HARDENING_LINK -Wl,-z,relro -Wl,-z,now)
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(DPKG_BUILDFLAGS)
  set(KORVA_HARDENING_COMPILE)
  set(KORVA_HARDENING_LINK)
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                            ${DPKG_BUILDFLAGS} --get ${kind}
                    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    # The build type chooses optimisation and debug information; the path
    # map above is this project's.
    list(FILTER flags EXCLUDE REGEX "^-(g.*|O.*|ffile-prefix-map=.*|fdebug-prefix-map=.*)$")
    if(kind STREQUAL "LDFLAGS")
      list(APPEND KORVA_HARDENING_LINK ${flags})
    else()
      list(APPEND KORVA_HARDENING_COMPILE ${flags})
    endif()
  endforeach()
endif()
# Older dpkg versions leave stack clash protection and control-flow
# protection (branch targets, x86) out of the list; newer ones add them.
include(CheckCXXCompilerFlag)
check_cxx_compiler_flag(-fstack-clash-protection KORVA_HAS_STACK_CLASH)
if(KORVA_HAS_STACK_CLASH)
  list(APPEND KORVA_HARDENING_COMPILE -fstack-clash-protection)
endif()
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|i[3-6]86)$")
  check_cxx_compiler_flag(-fcf-protection KORVA_HAS_CF_PROTECTION)
  if(KORVA_HAS_CF_PROTECTION)
    list(APPEND KORVA_HARDENING_COMPILE -fcf-protection)
  endif()
endif()
list(REMOVE_DUPLICATES KORVA_HARDENING_COMPILE)
list(REMOVE_DUPLICATES KORVA_HARDENING_LINK)
message(STATUS "Hardening: ${KORVA_HARDENING_COMPILE} ${KORVA_HARDENING_LINK}")
add_compile_options(${KORVA_HARDENING_COMPILE})
add_link_options(${KORVA_HARDENING_LINK})
