# Manual pages, made at build time by help2man from each program's --help and --version, so
# that they never disagree with the programs, and installed compressed (gzip -n: no time
# stamp, so a rebuild gives the same bytes). A build without help2man simply has none; a
# sanitizer build has none either, since running its programs at build time would let the
# sanitizers' exit reports fail the build.
find_program(HELP2MAN_PROGRAM help2man)
if(HELP2MAN_PROGRAM AND NOT DIZAZUZ_SANITIZE AND NOT DIZAZUZ_TSAN)
  set(dizazuz_man_dir "${CMAKE_BINARY_DIR}/man")
  set(dizazuz_man_pages "")
  set(dizazuz_compressed_man_pages "")
  set(dizazuz_man_name_dizazuz "editor for the texts of VEK text displays")
  set(dizazuz_man_name_dizazuz-cli "command-line tool for VEK text display files and displays")
  set(dizazuz_man_name_dizazuz-sim "simulated VEK text display on a pseudo-terminal")
  foreach(program dizazuz dizazuz-cli dizazuz-sim)
    if(TARGET ${program})
      set(page "${dizazuz_man_dir}/${program}.1")
      add_custom_command(OUTPUT "${page}"
        COMMAND ${CMAKE_COMMAND} -E make_directory "${dizazuz_man_dir}"
        COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
                "${HELP2MAN_PROGRAM}" --no-info --no-discard-stderr
                "--name=${dizazuz_man_name_${program}}" --output "${page}" "$<TARGET_FILE:${program}>"
        DEPENDS ${program}
        COMMENT "Manual page ${program}.1"
        VERBATIM)
      add_custom_command(OUTPUT "${page}.gz"
        COMMAND "${GZIP_PROGRAM}" -9nkf "${page}"
        DEPENDS "${page}"
        VERBATIM)
      list(APPEND dizazuz_man_pages "${page}" "${page}.gz")
      list(APPEND dizazuz_compressed_man_pages "${page}.gz")
    endif()
  endforeach()
  add_custom_target(man_pages ALL DEPENDS ${dizazuz_man_pages})
  include(GNUInstallDirs)
  install(FILES ${dizazuz_compressed_man_pages} DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
elseif(NOT HELP2MAN_PROGRAM)
  message(STATUS "help2man not found: no manual pages")
endif()
