# Helpers shared by every folder's CMakeLists.txt.

# Warnings every target is built with; the tree builds clean with them, and the presets that
# tests and CI build (dev, asan, lint) turn them into errors so that none creeps in.
option(KESTRUM_WERROR "Treat compiler warnings as errors" OFF)
add_library(kestrum_warnings INTERFACE)
target_compile_options(kestrum_warnings INTERFACE -Wall -Wextra)
if(KESTRUM_WERROR)
  target_compile_options(kestrum_warnings INTERFACE -Werror)
endif()

# kestrum_library(<layer> [DEPENDS <targets>...])
#
# One static library per top folder, named kestrum_<layer> with the alias
# kestrum::<layer>, made of every .cpp file in that folder (subfolders
# included). Headers are included from the repository root, so a source
# writes #include "foundation/Value.h".
function(kestrum_library layer)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  add_library(kestrum_${layer} STATIC ${sources})
  add_library(kestrum::${layer} ALIAS kestrum_${layer})
  target_include_directories(kestrum_${layer} PUBLIC "${PROJECT_SOURCE_DIR}")
  target_link_libraries(kestrum_${layer} PUBLIC ${ARG_DEPENDS}
                        PRIVATE kestrum_warnings)
endfunction()

# kestrum_test(<layer> [DEPENDS <targets>...])
#
# One GoogleTest program per tests/ subfolder, test_<layer>, made of every
# .cpp file there; each test case is registered with CTest and run in the
# test folder of the build tree. Tests find the repository and the shared
# fixtures beside it through tests/support/SharedFixtures.h, whose folders are
# fixed at build time; tests that need the fixtures skip when they are absent.
function(kestrum_test layer)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  add_executable(test_${layer} ${sources})
  target_link_libraries(test_${layer} PRIVATE ${ARG_DEPENDS} kestrum_testsupport
                        GTest::gtest GTest::gmock GTest::gtest_main kestrum_warnings)
  gtest_discover_tests(test_${layer}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
endfunction()
