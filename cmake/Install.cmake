# Installation: the programs and the message file share one folder, because every program
# looks for DIZAZUZ.MSG beside its own executable; bin/ holds relative links into it. The
# icon, the desktop entry and the documentation go to the usual places under share/.
include(GNUInstallDirs)

set(DIZAZUZ_INSTALL_PROGRAM_DIR "lib/dizazuz" CACHE STRING
    "Folder, relative to the prefix, that holds the programs and DIZAZUZ.MSG")

set(dizazuz_link_dir "${CMAKE_BINARY_DIR}/install-links")
file(MAKE_DIRECTORY "${dizazuz_link_dir}")
file(RELATIVE_PATH dizazuz_bin_to_programs "/prefix/${CMAKE_INSTALL_BINDIR}" "/prefix/${DIZAZUZ_INSTALL_PROGRAM_DIR}")

foreach(program dizazuz dizazuz-cli dizazuz-sim)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION "${DIZAZUZ_INSTALL_PROGRAM_DIR}")
    # A link installs as a link; resolving /proc/self/exe through it finds the real folder.
    file(CREATE_LINK "${dizazuz_bin_to_programs}/${program}" "${dizazuz_link_dir}/${program}" SYMBOLIC)
    install(FILES "${dizazuz_link_dir}/${program}" DESTINATION "${CMAKE_INSTALL_BINDIR}")
  endif()
endforeach()

install(FILES "${CMAKE_SOURCE_DIR}/data/DIZAZUZ.MSG" DESTINATION "${DIZAZUZ_INSTALL_PROGRAM_DIR}")

# Where Help > User Guide looks for the guide, made known to the program.
file(RELATIVE_PATH dizazuz_programs_to_docs "/prefix/${DIZAZUZ_INSTALL_PROGRAM_DIR}" "/prefix/${CMAKE_INSTALL_DOCDIR}")
configure_file("${CMAKE_SOURCE_DIR}/cmake/templates/dizazuz_install_dirs.h.in"
               "${CMAKE_BINARY_DIR}/generated/dizazuz_install_dirs.h" @ONLY)

if(TARGET dizazuz)
  install(FILES "${CMAKE_SOURCE_DIR}/data/dizazuz.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
  install(FILES "${CMAKE_SOURCE_DIR}/src/resources/icons/dizazuz.svg"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")
  install(FILES "${CMAKE_SOURCE_DIR}/src/resources/icons/dizazuz-48.png"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/48x48/apps" RENAME dizazuz.png)
  # The software lists' entry carries the release of this build.
  set(dizazuz_metainfo com.morviskcontrols.dizazuz.metainfo.xml)
  configure_file("${CMAKE_SOURCE_DIR}/data/${dizazuz_metainfo}" "${CMAKE_BINARY_DIR}/${dizazuz_metainfo}" @ONLY)
  install(FILES "${CMAKE_BINARY_DIR}/${dizazuz_metainfo}" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
endif()

# The udev rule is an example to copy, not installed as a rule: it would change how every
# USB serial adapter of the machine is treated.
install(FILES "${CMAKE_SOURCE_DIR}/README.md" "${CMAKE_SOURCE_DIR}/data/udev/60-dizazuz-serial.rules"
        DESTINATION "${CMAKE_INSTALL_DOCDIR}")
# The package's copyright file (machine-readable) and its changelog, compressed as Debian
# wants it; gzip -n leaves out the time stamp so that the same changelog gives the same bytes.
install(FILES "${CMAKE_SOURCE_DIR}/data/copyright" DESTINATION "${CMAKE_INSTALL_DOCDIR}")
find_program(GZIP_PROGRAM gzip REQUIRED)
set(dizazuz_changelog "${CMAKE_BINARY_DIR}/doc/changelog.gz")
add_custom_command(OUTPUT "${dizazuz_changelog}"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/doc"
  COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_SOURCE_DIR}/data/changelog" "${CMAKE_BINARY_DIR}/doc/changelog"
  COMMAND "${GZIP_PROGRAM}" -9nf "${CMAKE_BINARY_DIR}/doc/changelog"
  DEPENDS "${CMAKE_SOURCE_DIR}/data/changelog"
  COMMENT "Compressed changelog"
  VERBATIM)
add_custom_target(changelog ALL DEPENDS "${dizazuz_changelog}")
install(FILES "${dizazuz_changelog}" DESTINATION "${CMAKE_INSTALL_DOCDIR}")
# The user guide and its pictures: installed beside the other documents, where Help > User
# Guide finds it from PREFIX/lib/dizazuz, and copied into the build folder's docs/, where the
# program finds it from bin/. Every build of the windows brings the copy up to date.
install(DIRECTORY "${CMAKE_SOURCE_DIR}/docs/" DESTINATION "${CMAKE_INSTALL_DOCDIR}"
        FILES_MATCHING PATTERN "*.md" PATTERN "*.png")
if(TARGET dizazuz_widgets)
  add_custom_target(user_guide_copy
    COMMAND ${CMAKE_COMMAND} -E copy_directory "${CMAKE_SOURCE_DIR}/docs" "${CMAKE_BINARY_DIR}/docs"
    COMMENT "User guide into the build folder"
    VERBATIM)
  add_dependencies(dizazuz_widgets user_guide_copy)
endif()
# Sample texts to open or to load into the simulated display.
install(DIRECTORY "${CMAKE_SOURCE_DIR}/examples/" DESTINATION "${CMAKE_INSTALL_DOCDIR}/examples")
