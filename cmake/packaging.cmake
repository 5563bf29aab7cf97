# `make package`: a .tar.gz and a .deb of everything installed (the programs,
# conrt with its header, CMake package and pkg-config module, the tools beside
# them and the man pages), in <build>/packages/. The .deb's programs are
# stripped (cmake/debian/split_debug.cmake); their debug information stays in
# the package as /usr/lib/debug/.build-id/<xx>/<rest>.debug, linked from each
# program by .gnu_debuglink, where conrt-symbolize (and gdb) find it by the
# program's build-id. The .tar.gz keeps the debug information in the
# programs. A Windows build makes a .zip.
set(maintainer "consuite maintainers <maintainers@users.noreply.c-seed-c54d2910.example>")
set(CPACK_PACKAGE_NAME consuite)
set(CPACK_PACKAGE_VENDOR consuite)
set(CPACK_PACKAGE_CONTACT ${maintainer})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "exact console programs and conrt, a checked console runtime")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Eleven console programs of the kind an automatic judge runs: each reads one
problem instance from standard input and writes its answer to standard
output, every byte and the exit status being part of its contract.
.
Four of them run on conrt, the checked console runtime, installed here as a
static library with its header, a CMake package and a pkg-config module:
buffered integer reads and writes, range and overflow checks, and a run-time
error message with a back-trace. conrt-symbolize names the source lines of
such a message (through addr2line); conrt-judge runs a program on a folder of
cases under a time and a memory limit and gives a verdict per case.")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
if(SUITE_WINDOWS)  # a Windows build: a .zip
  set(CPACK_GENERATOR ZIP)
else()
  set(CPACK_GENERATOR TGZ DEB)
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "")
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, binutils")
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/debian/split_debug.cmake)

# The documents Debian asks of every package: the copyright file, and the
# changelog compressed without a name or time stamp (gzip -9n).
set(debian_doc ${CMAKE_INSTALL_DATAROOTDIR}/doc/${CPACK_PACKAGE_NAME})
set(changelog_gz ${CMAKE_BINARY_DIR}/debian/changelog.gz)
add_custom_command(OUTPUT ${changelog_gz}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/debian
  COMMAND sh -c "gzip -9n < \"$0\" > \"$1\"" ${CMAKE_CURRENT_LIST_DIR}/debian/changelog ${changelog_gz}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/debian/changelog VERBATIM)
add_custom_target(debian-docs ALL DEPENDS ${changelog_gz})
add_dependencies(installable debian-docs)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/debian/copyright ${changelog_gz} DESTINATION ${debian_doc})
# A cross build's archives are named after its platform, and its .deb is for
# its target's architecture, not the build machine's.
if(CMAKE_CROSSCOMPILING)
  set(CPACK_SYSTEM_NAME ${SUITE_PLATFORM})
endif()
if(SUITE_DEBIAN_ARCHITECTURE)
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${SUITE_DEBIAN_ARCHITECTURE})
endif()
include(CPack)
