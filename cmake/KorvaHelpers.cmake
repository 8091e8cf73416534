# korva_test(NAME LABEL <label> SOURCES <files...> LIBS <targets...> [LOCK <resource>]
#            [ENV NAME=VALUE] [BOTH_BACKENDS [FILE_ONLY <suites...>]])
# One GoogleTest executable; its cases are discovered at test time and carry
# the layer's label so that `ctest -L <label>` runs one layer. Cases that
# share something only one may use at a time (a private server) name it
# with LOCK, so a parallel ctest runs them one after the other.
function(korva_test name)
  cmake_parse_arguments(T "BOTH_BACKENDS" "LABEL;LOCK" "SOURCES;LIBS;ENV;FILE_ONLY" ${ARGN})
  # The project's own libraries it links must exist: a missing one stops the
  # configure here rather than failing the link or dropping the program.
  foreach(lib IN LISTS T_LIBS)
    if(lib MATCHES "^(korva|kdbe|ven122)")
      korva_require_targets(${name} ${lib})
    endif()
  endforeach()
  # korva_test_support (tests/CMakeLists.txt), built once for all of them:
  # tests/TestEnvironment.cpp gives every program the project's fonts and the
  # headless backend, tests/TextPattern.h the regular expressions; ENV
  # entries are added to the test's environment.
  set(env)
  if(T_ENV)
    set(env ENVIRONMENT ${T_ENV})
  endif()
  set(lock)
  if(T_LOCK)
    set(lock RESOURCE_LOCK ${T_LOCK})
  endif()
  add_executable(${name} ${T_SOURCES})
  korva_test_code(${name})
  target_link_libraries(${name} PRIVATE ${T_LIBS} korva_test_support GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    KORVA_SOURCE_DIR="${CMAKE_SOURCE_DIR}" KORVA_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS ${T_LABEL} ${lock} ${env})
  # BOTH_BACKENDS: the same cases once more on the PostgreSQL server
  # (KORVA_TEST_BACKEND=server; skipped without KORVA_PG_URL), named .../server.
  # FILE_ONLY names suites whose data lives in a file they build themselves:
  # they have no server run rather than a skipped one.
  if(T_BOTH_BACKENDS)
    set(server_env KORVA_TEST_BACKEND=server ${T_ENV})
    set(filter)
    if(T_FILE_ONLY)
      list(TRANSFORM T_FILE_ONLY APPEND ".*")
      list(JOIN T_FILE_ONLY ":" excluded)
      set(filter TEST_FILTER "-${excluded}")
    endif()
    gtest_discover_tests(${name}
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 60
      TEST_SUFFIX /server
      ${filter}
      PROPERTIES LABELS ${T_LABEL} RESOURCE_LOCK pgserver
                 ENVIRONMENT "${server_env}")
  endif()
endfunction()

# korva_test_code(<target>): a test program's own code is compiled for
# debugging (-Og, full debug information) in the optimised build types: it
# drives the libraries, which keep the build type's optimisation, and its
# assertion-heavy cases compile in half the time at -O2. It is never
# installed: the libraries it tests are fortified (cmake/KorvaHardening.cmake),
# its own calls to the C library are not.
function(korva_test_code target)
  target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo,Release,MinSizeRel>:-Og> -U_FORTIFY_SOURCE)
endfunction()

# korva_require_targets(<part> <targets...>): a part of the module or a test
# program whose pieces this configuration does not define stops the
# configure with a message; a silent `if(TARGET ...)` would let the part drop
# out while everything else still builds and links.
function(korva_require_targets part)
  foreach(t IN LISTS ARGN)
    if(NOT TARGET ${t})
      message(FATAL_ERROR "${part} needs ${t}, which this configuration does not define")
    endif()
  endforeach()
endfunction()

# korva_optional_targets(<result var> <part> <targets...>): for parts the
# project can do without (benchmarks, fuzz targets): true when every target
# is defined, otherwise false and the configure says the part is skipped.
function(korva_optional_targets result part)
  foreach(t IN LISTS ARGN)
    if(NOT TARGET ${t})
      message(STATUS "${part} skipped: ${t} is not built in this configuration")
      set(${result} FALSE PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${result} TRUE PARENT_SCOPE)
endfunction()
