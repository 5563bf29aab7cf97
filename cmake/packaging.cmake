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
include(CPack)
