# SPDX-License-Identifier: 0BSD
# `make package`: an archive of everything installed, in <build>/packages/
# (CPack). On Linux a .tar.gz of the whole install: the programs and the
# tools with their man pages, conrt with its headers, CMake package,
# pkg-config module and conrt(3), the licence and docs/conrt.md; the
# programs keep their debug information. A Windows build makes a .zip of
# what a Windows user runs: the programs, LICENSE.txt and README.txt, in
# CR LF. Debian's packages come from debian/ (dpkg-buildpackage), not from
# here.
set(CPACK_PACKAGE_NAME consuite)
set(CPACK_PACKAGE_VENDOR consuite)
set(CPACK_PACKAGE_CONTACT "consuite maintainers <maintainers@users.noreply.c-seed-c54d2910.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "exact console programs and conrt, a checked console runtime")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
# A cross build's archives are named after its platform.
if(CMAKE_CROSSCOMPILING)
  set(CPACK_SYSTEM_NAME ${SUITE_PLATFORM})
endif()

if(SUITE_WINDOWS)
  set(CPACK_GENERATOR ZIP)
  # The programs and the two texts alone, in one archive.
  set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
  set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
  set(CPACK_COMPONENTS_ALL programs)
  set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)
  set(CPACK_ARCHIVE_FILE_NAME ${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-${SUITE_PLATFORM})
  # The README needs scdoc and nroff (groff-base) when it is made, not to
  # configure.
  find_program(SCDOC scdoc)
  if(NOT SCDOC)
    set(SCDOC scdoc)
  endif()
  get_property(programs GLOBAL PROPERTY SUITE_PROGRAMS)
  list(SORT programs)
  set(pages)
  foreach(program IN LISTS programs)
    list(APPEND pages ${PROJECT_SOURCE_DIR}/docs/man/${program}.1.scd)
  endforeach()
  set(texts ${CMAKE_BINARY_DIR}/windows/README.txt ${CMAKE_BINARY_DIR}/windows/LICENSE.txt)
  add_custom_command(OUTPUT ${texts}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/windows
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/windows/readme.sh ${CMAKE_BINARY_DIR}/windows/README.txt
            ${PROJECT_VERSION} ${SUITE_PLATFORM} ${SCDOC} ${pages}
    COMMAND sh -c "sed 's/$/\\r/' \"$0\" > \"$1\"" ${PROJECT_SOURCE_DIR}/LICENSE ${CMAKE_BINARY_DIR}/windows/LICENSE.txt
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/windows/readme.sh ${PROJECT_SOURCE_DIR}/LICENSE ${pages} VERBATIM)
  add_custom_target(windows-texts DEPENDS ${texts})
  add_dependencies(installable windows-texts)
  # What `make package` builds: what the zip holds.
  add_custom_target(packaged DEPENDS programs windows-texts)
  install(FILES ${texts} DESTINATION . COMPONENT programs)
else()
  set(CPACK_GENERATOR TGZ)
  add_custom_target(packaged DEPENDS installable)
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/docs/conrt.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()
include(CPack)
