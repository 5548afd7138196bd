# A Debian package of the program, its menu entry and its icons:
#   cmake --preset release && cmake --build --preset release && cpack --config build-release/CPackConfig.cmake
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vontrel)
set(CPACK_PACKAGE_VENDOR Plenwick)
set(CPACK_PACKAGE_CONTACT "Plenwick")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Keep a personal catalogue of equations")
set(CPACK_PACKAGE_DESCRIPTION
    "Vontrel keeps a catalogue of up to 15 equations, each with a name, the equation, a definition of its variables and a one-line description, and can take equations from the answer files of Elvane.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The design fonts' stand-ins; the desktop's handler opens the About window's web link.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
include(CPack)
