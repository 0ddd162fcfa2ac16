# A Debian package of what cmake/Install.cmake installs: `cpack -G DEB` in the build folder.
# The shared-library dependencies are computed by dpkg-shlibdeps; the X11 platform plugin,
# Qt's own translations (file dialogs, key names) and the fonts are loaded at run time, so
# they are named here.
set(CPACK_PACKAGE_NAME "dizazuz")
set(CPACK_PACKAGE_VENDOR "MorviskControls")
set(CPACK_PACKAGE_CONTACT "DIZAZUZ maintainers <dizazuz@morviskcontrols.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Editor for the texts of VEK serial text displays")
# Debian shows the description as it is: lines stay under 80 characters.
set(CPACK_PACKAGE_DESCRIPTION
    "DIZAZUZ composes the numbered two-line texts of VEK text displays, with\n\
variable and time/date digits, keeps them in readable text files and\n\
transfers them to and from a display over a serial line. Includes the\n\
command-line tool dizazuz-cli, the display simulator dizazuz-sim, a user\n\
guide and sample texts.")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "electronics")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation, fonts-dejavu-core")

include(CPack)
