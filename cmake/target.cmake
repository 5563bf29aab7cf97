# SPDX-License-Identifier: 0BSD
# The platform this build's programs are for, and how they start on the
# machine that builds them: <build>/target.tsv, read by the test harness and
# the scripts (tools/examples.sh). One line per fact, "<fact>\t<value>";
# the emulator prefix takes one "emulator" line per argument, none when the
# programs run natively.
#
#   platform           linux-x86_64, linux-arm64, linux-s390x, windows-x86_64
#   emulator           the program that runs the target's programs here
#   addr2line          the binutils addr2line that reads the target's programs
#   objcopy            the binutils objcopy that writes them
#   executable_suffix  ".exe" on Windows, "-" (none) elsewhere

if(NOT SUITE_PLATFORM)
  string(TOLOWER "${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR}" SUITE_PLATFORM)
endif()

# The facts about the target that the build files act on, decided here once
# (the code's own come from platform/config.hpp); a toolchain file sets
# those it knows better:
#   SUITE_WINDOWS               a Windows target: no POSIX calls (the bench
#                               tools, conrt-judge and the symbolizer are
#                               not built), .zip archives, the start-up code
#                               linked into each program
if(CMAKE_SYSTEM_NAME STREQUAL "Windows")
  set(SUITE_WINDOWS ON)
else()
  set(SUITE_WINDOWS OFF)
endif()
if(NOT CMAKE_ADDR2LINE)
  find_program(CMAKE_ADDR2LINE addr2line)
endif()
if(NOT CMAKE_OBJCOPY)
  find_program(CMAKE_OBJCOPY objcopy)
endif()

# In a cross build the tests are discovered when ctest runs, under the
# emulator, not while building.
if(CMAKE_CROSSCOMPILING)
  set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
endif()

function(suite_write_target_facts)
  set(text "platform\t${SUITE_PLATFORM}\n")
  if(CMAKE_CROSSCOMPILING)
    foreach(arg IN LISTS CMAKE_CROSSCOMPILING_EMULATOR)
      string(APPEND text "emulator\t${arg}\n")
    endforeach()
  endif()
  set(suffix "${CMAKE_EXECUTABLE_SUFFIX}")
  if(NOT suffix)
    set(suffix -)
  endif()
  string(APPEND text "addr2line\t${CMAKE_ADDR2LINE}\nobjcopy\t${CMAKE_OBJCOPY}\nexecutable_suffix\t${suffix}\n")
  file(WRITE ${CMAKE_BINARY_DIR}/target.tsv "${text}")
endfunction()
suite_write_target_facts()
