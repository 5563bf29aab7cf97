# Run by CPack on the staged files before it makes each package: for the .deb,
# every program in usr/bin is stripped as Debian strips (no debug sections,
# no .comment or .note sections other than the build-id), its debug
# information kept beside in usr/lib/debug/.build-id/<xx>/<rest>.debug and
# named in the program by .gnu_debuglink; the package's lintian overrides
# (the tags it carries on purpose, each with its reason) go in
# usr/share/lintian/overrides. Other generators keep the programs as they are.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
find_program(OBJCOPY objcopy REQUIRED)
file(GLOB programs ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/bin/*)
foreach(program IN LISTS programs)
  execute_process(COMMAND readelf -n ${program} OUTPUT_VARIABLE notes COMMAND_ERROR_IS_FATAL ANY)
  if(NOT notes MATCHES "Build ID: ([0-9a-f][0-9a-f])([0-9a-f]+)")
    message(FATAL_ERROR "${program} has no GNU build-id: its debug file could not be found")
  endif()
  set(folder ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/lib/debug/.build-id/${CMAKE_MATCH_1})
  set(debug ${folder}/${CMAKE_MATCH_2}.debug)
  file(MAKE_DIRECTORY ${folder})
  execute_process(COMMAND ${OBJCOPY} --only-keep-debug --compress-debug-sections ${program} ${debug}
                  COMMAND_ERROR_IS_FATAL ANY)
  file(CHMOD ${debug} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  execute_process(COMMAND ${OBJCOPY} --strip-debug --strip-unneeded --remove-section=.comment
                          --remove-section=.note --add-gnu-debuglink=${debug} ${program}
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()
set(overrides ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/share/lintian/overrides)
file(MAKE_DIRECTORY ${overrides})
file(COPY_FILE ${CMAKE_CURRENT_LIST_DIR}/lintian-overrides ${overrides}/consuite)
