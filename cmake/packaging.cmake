# `make package`: a .tar.gz and a .deb of everything installed (the programs,
# conrt with its header, CMake package and pkg-config module, and the tools
# beside them), in <build>/packages/; a .zip for a Windows build.
set(CPACK_PACKAGE_NAME consuite)
set(CPACK_PACKAGE_VENDOR consuite)
set(CPACK_PACKAGE_CONTACT "consuite developers <consuite@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Eleven exact console programs and conrt, the checked console runtime they share")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
else()
  set(CPACK_GENERATOR TGZ DEB)
endif()
set(CPACK_STRIP_FILES OFF)  # keep the debug information that resolves error places
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6")
# A cross build's archives are named after its platform, and its .deb is for
# its target's architecture, not the build machine's.
if(CMAKE_CROSSCOMPILING)
  set(CPACK_SYSTEM_NAME ${SUITE_PLATFORM})
endif()
if(CMAKE_CROSSCOMPILING AND NOT WIN32)
  set(debian_architectures aarch64 arm64 s390x s390x x86_64 amd64)
  list(FIND debian_architectures ${CMAKE_SYSTEM_PROCESSOR} at)
  if(at GREATER_EQUAL 0)
    math(EXPR at "${at} + 1")
    list(GET debian_architectures ${at} CPACK_DEBIAN_PACKAGE_ARCHITECTURE)
  endif()
endif()
include(CPack)
