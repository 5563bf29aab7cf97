# SPDX-License-Identifier: 0BSD
# The suite in a cross build (a toolchain of cmake/toolchains/). The build
# makes the programs, the fixtures and their bundles for the target, and the
# in-process tests: those that test the target's own code without starting a
# program. ctest runs these under the emulator (CMAKE_CROSSCOMPILING_EMULATOR).
# The end-to-end suites run from the native build against this build's
# programs (`make test PRESET=<cross preset>`; SUITE_TARGET_BUILD, docs/testing.md).

# GoogleTest compiled for the target from Debian's sources (googletest).
set(SUITE_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources, built for a cross target")
if(NOT EXISTS ${SUITE_GOOGLETEST_SOURCE}/CMakeLists.txt)
  message(FATAL_ERROR "A cross build compiles GoogleTest from ${SUITE_GOOGLETEST_SOURCE}: "
                      "install the package googletest, or configure with -DBUILD_TESTING=OFF.")
endif()
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${SUITE_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
# GoogleTest is not ours to hold to our warnings.
set_property(DIRECTORY ${SUITE_GOOGLETEST_SOURCE}/googletest PROPERTY COMPILE_OPTIONS "")
set(GTest_FOUND TRUE)

# The tests that test the build machine's tools (the bundler and its compiler)
# rather than the target's code.
set(SUITE_HOST_ONLY_TESTS bundle_test)
# In-process tests of POSIX calls, left out of a Windows build: sortdown's
# scan and the word reads against the C library's, which feed it their texts
# through fmemopen and fopencookie.
set(SUITE_POSIX_ONLY_TESTS sortdown_scan_test word_reader_test)

# Whether the test source `source` starts programs (an end-to-end suite); set
# in `result`.
function(suite_runs_programs source result)
  file(READ ${source} text)
  if(text MATCHES "harness::(program|fixture)\\(")
    set(${result} TRUE PARENT_SCOPE)
  else()
    set(${result} FALSE PARENT_SCOPE)
  endif()
endfunction()

# In a cross build: the in-process test of `source`, built for the target and
# run under the emulator; the other tests are left to the native build.
function(suite_cross_test source)
  get_filename_component(name ${source} NAME_WE)
  suite_runs_programs(${source} runs)
  if(runs OR name IN_LIST SUITE_HOST_ONLY_TESTS OR (SUITE_WINDOWS AND name IN_LIST SUITE_POSIX_ONLY_TESTS))
    return()
  endif()
  add_executable(${name} ${source})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main platform_headers)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/harness)
  target_link_options(${name} PRIVATE ${SUITE_STATIC_RUNTIME})
  target_compile_definitions(${name} PRIVATE SUITE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120 PROPERTIES TIMEOUT 1200 FIXTURES_REQUIRED built)
endfunction()
