# SPDX-License-Identifier: 0BSD
# The programs of the suite and what every script and test needs to know about
# them, given once per program by suite_program() in programs/<name>/.
#
# suite_program(<name>
#   [CHECKED]               runs on conrt (links it): every read and write is
#                           checked, failures stop with a numbered error
#   [LIBS <target>...]      further libraries it links
#   [DICT <dict>]           the fuzzer's dictionary, fuzz/dict/<dict>.dict
#                           (default: checked, or plain for a plain program)
#   [BULK <generator>]      the faults test's generator of an input of several
#                           kilobytes (tests/faults_test.cpp; default: padded,
#                           the example after 20000 blanks)
#   [BENCH <shape>...]      input shapes of bench/gen_<name> that `make bench`
#                           measures (none: not benchmarked)
#   [SCALE <shape> <unit> <size>...]
#                           `make bench-scale`: inputs of that shape at each
#                           size, counted in pairs or cells (bench/scale.sh)
#   [FUZZ_BUDGET <seconds>] the longest any input of the fuzzer's size may
#                           legitimately run in the fuzzing build; an input
#                           still running after it is a hang (default 10)
#   [C_STREAMS]             some of its reads or writes go through the C
#                           library's streams, beneath the platform layer:
#                           it has no failing-call test build (below)
#
# The program is built from programs/<name>/<name>.cpp into <build>/bin/<name>;
# <name>_headers is its folder as an include root, for the tests of its parts.
# A build with the tests also makes its failing-call test build,
# <build>/bin/hooked/<name> (suite_hooked_build()).
# suite_write_manifest() writes <build>/programs.tsv, one line per program
# (after a header line naming the columns), with the built files' paths.

set(SUITE_MANIFEST ${CMAKE_BINARY_DIR}/programs.tsv)

# A list as one manifest field: comma separated, "-" when empty.
function(suite_field result)
  if(ARGN)
    string(REPLACE ";" "," joined "${ARGN}")
  else()
    set(joined -)
  endif()
  set(${result} "${joined}" PARENT_SCOPE)
endfunction()

# A flag as one manifest field: 1 or 0.
function(suite_flag result flag)
  if(flag)
    set(${result} 1 PARENT_SCOPE)
  else()
    set(${result} 0 PARENT_SCOPE)
  endif()
endfunction()

# What a program says about itself, checked; missing values take defaults.
macro(suite_program_facts name)
  cmake_parse_arguments(ARG "CHECKED;C_STREAMS" "DICT;BULK;FUZZ_BUDGET" "LIBS;BENCH;SCALE" ${ARGN})
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "suite_program(${name}): unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  foreach(needed ${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp ${CMAKE_SOURCE_DIR}/examples/${name}.in)
    if(NOT EXISTS ${needed})
      message(FATAL_ERROR "suite_program(${name}): ${needed} is missing")
    endif()
  endforeach()
  if("conrt" IN_LIST ARG_LIBS)
    message(FATAL_ERROR "suite_program(${name}): a program on conrt says CHECKED instead of LIBS conrt")
  endif()
  if(ARG_CHECKED)
    list(APPEND ARG_LIBS conrt)
  endif()
  if(NOT ARG_DICT AND ARG_CHECKED)
    set(ARG_DICT checked)
  elseif(NOT ARG_DICT)
    set(ARG_DICT plain)
  endif()
  if(NOT EXISTS ${CMAKE_SOURCE_DIR}/fuzz/dict/${ARG_DICT}.dict)
    message(FATAL_ERROR "suite_program(${name}): no fuzz dictionary fuzz/dict/${ARG_DICT}.dict")
  endif()
  if(NOT ARG_BULK)
    set(ARG_BULK padded)
  endif()
  if(NOT ARG_FUZZ_BUDGET)
    set(ARG_FUZZ_BUDGET 10)
  elseif(NOT ARG_FUZZ_BUDGET MATCHES "^[0-9]+$")
    message(FATAL_ERROR "suite_program(${name}): FUZZ_BUDGET is whole seconds, not ${ARG_FUZZ_BUDGET}")
  endif()
  # The bench's read baseline: the shared reading piece the program links
  # (bench/read_<piece>.cpp); none for the others, measured against the floor.
  set(read_baseline)
  foreach(piece reader digits)
    if(piece IN_LIST ARG_LIBS)
      set(read_baseline bench_read_${piece})
    endif()
  endforeach()
  set(scale_shape)
  set(scale_unit)
  if(ARG_SCALE)
    list(POP_FRONT ARG_SCALE scale_shape scale_unit)
    if(NOT ARG_SCALE OR NOT scale_unit MATCHES "^(pairs|cells)$")
      message(FATAL_ERROR "suite_program(${name}): SCALE is a shape, pairs or cells, and the sizes")
    endif()
  endif()
endmacro()

# suite_hooked_build(<target>): the target's sources and libraries again, with
# the failing-call hook (tests/hook/failing_calls.cpp) linked in, as
# <target>_hooked, into the folder "hooked" beside the target's own file. The
# tests make a chosen read or write fail through it where the seccomp filter
# cannot see the program's calls. The target is marked SUITE_HOOKED, so that
# its one-file bundle gets such a build too (tools/bundle/).
function(suite_hooked_build target)
  get_target_property(sources ${target} SOURCES)
  get_target_property(dir ${target} SOURCE_DIR)
  get_target_property(libraries ${target} LINK_LIBRARIES)
  get_target_property(options ${target} LINK_OPTIONS)
  get_target_property(name ${target} OUTPUT_NAME)
  get_target_property(out ${target} RUNTIME_OUTPUT_DIRECTORY)
  set(files)
  foreach(source IN LISTS sources)
    if(NOT IS_ABSOLUTE ${source})
      set(source ${dir}/${source})
    endif()
    list(APPEND files ${source})
  endforeach()
  add_executable(${target}_hooked ${files} ${CMAKE_SOURCE_DIR}/tests/hook/failing_calls.cpp)
  target_link_libraries(${target}_hooked PRIVATE ${libraries} platform_headers)
  if(options)
    target_link_options(${target}_hooked PRIVATE ${options})
  endif()
  if(NOT name)
    set(name ${target})
  endif()
  set_target_properties(${target}_hooked PROPERTIES OUTPUT_NAME ${name} RUNTIME_OUTPUT_DIRECTORY ${out}/hooked)
  set_property(TARGET ${target} PROPERTY SUITE_HOOKED ON)
  set_property(GLOBAL APPEND PROPERTY SUITE_HOOKED_BUILDS ${target}_hooked)
endfunction()

function(suite_program name)
  suite_program_facts(${name} ${ARGN})

  add_executable(${name} ${name}.cpp)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_link_options(${name} PRIVATE ${SUITE_STATIC_RUNTIME} ${SUITE_PROGRAM_LINK})
  install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT programs)
  # The program's own headers, for the tests that check its parts in process:
  # included by name ("scan.hpp"), as the program itself includes them.
  add_library(${name}_headers INTERFACE)
  target_include_directories(${name}_headers INTERFACE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name}_headers INTERFACE ${ARG_LIBS})
  if(BUILD_TESTING AND NOT ARG_C_STREAMS)
    suite_hooked_build(${name})
  endif()

  suite_flag(checked "${ARG_CHECKED}")
  suite_field(libraries ${ARG_LIBS})
  suite_field(shapes ${ARG_BENCH})
  suite_field(scale_shape ${scale_shape})
  suite_field(scale_unit ${scale_unit})
  suite_field(scale_sizes ${ARG_SCALE})
  set_property(GLOBAL APPEND PROPERTY SUITE_PROGRAMS ${name})
  string(CONCAT facts "${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp\t${checked}\t${libraries}"
    "\t${CMAKE_SOURCE_DIR}/fuzz/dict/${ARG_DICT}.dict\t${ARG_BULK}\t${ARG_FUZZ_BUDGET}\t${shapes}"
    "\t${scale_shape}\t${scale_unit}\t${scale_sizes}")
  set_property(GLOBAL PROPERTY SUITE_PROGRAM_${name} "${facts}")
  set_property(GLOBAL PROPERTY SUITE_READ_BASELINE_${name} "${read_baseline}")
endfunction()

# The path of a built target for the manifest, or "-" when there is no such
# target in this build.
function(suite_target_path target result)
  if(TARGET ${target})
    set(${result} "$<TARGET_FILE:${target}>" PARENT_SCOPE)
  else()
    set(${result} "-" PARENT_SCOPE)
  endif()
endfunction()

# Columns: name, the built program, its main source, checked (1/0), the
# libraries it links (comma separated), the fuzz dictionary, the bulk
# generator, the fuzz budget in seconds, the bench shapes (comma
# separated), the bench-scale shape, unit and sizes (comma separated), the
# example input, and the bench tools: input generator, read-only baseline
# (the reading piece's), rival. "-" stands for none. Called once all targets exist.
function(suite_write_manifest)
  get_property(programs GLOBAL PROPERTY SUITE_PROGRAMS)
  string(CONCAT text "name\tpath\tsource\tchecked\tlibraries\tdictionary\tbulk\tfuzz_budget\tbench_shapes\tscale_shape\tscale_unit"
    "\tscale_sizes\texample\tbench_generator\tbench_reader\tbench_rival\n")
  foreach(name IN LISTS programs)
    get_property(facts GLOBAL PROPERTY SUITE_PROGRAM_${name})
    suite_target_path(bench_gen_${name} generator)
    get_property(baseline GLOBAL PROPERTY SUITE_READ_BASELINE_${name})
    suite_target_path("${baseline}" reader)
    suite_target_path(strong_${name} rival)
    string(APPEND text "${name}\t$<TARGET_FILE:${name}>\t${facts}\t${CMAKE_SOURCE_DIR}/examples/${name}.in"
      "\t${generator}\t${reader}\t${rival}\n")
  endforeach()
  file(GENERATE OUTPUT ${SUITE_MANIFEST} CONTENT "${text}")
endfunction()
