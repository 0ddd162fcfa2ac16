# A Debian package of what cmake/Install.cmake installs: `cpack -G DEB` in the build folder.
# The shared-library dependencies are computed by dpkg-shlibdeps; the X11 platform plugin
# and the fonts are loaded at run time, so they are named here.
set(CPACK_PACKAGE_NAME "dizazuz")
set(CPACK_PACKAGE_VENDOR "MorviskControls")
set(CPACK_PACKAGE_CONTACT "DIZAZUZ maintainers <dizazuz@morviskcontrols.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Editor for the texts of VEK serial text displays")
set(CPACK_PACKAGE_DESCRIPTION
    "DIZAZUZ composes the numbered two-line texts of VEK text displays, with variable and\n\
time/date digits, keeps them in readable text files and transfers them to and from a display\n\
over a serial line. Includes the command-line tool dizazuz-cli and the display simulator\n\
dizazuz-sim.")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "electronics")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation, fonts-dejavu-core")

include(CPack)
