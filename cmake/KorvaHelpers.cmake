# korva_test(NAME LABEL <label> SOURCES <files...> LIBS <targets...>)
# One GoogleTest executable; its cases are discovered at test time and carry
# the layer's label so that `ctest -L <label>` runs one layer.
function(korva_test name)
  cmake_parse_arguments(T "" "LABEL" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    KORVA_SOURCE_DIR="${CMAKE_SOURCE_DIR}" KORVA_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS ${T_LABEL} ENVIRONMENT "FONTCONFIG_FILE=${CMAKE_SOURCE_DIR}/fonts/fonts.conf;KORVA_UI_BACKEND=headless")
endfunction()
