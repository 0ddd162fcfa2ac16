# What the Windows cross-build (scripts/windows/build.sh) leaves out for now: core files
# that still use POSIX calls without a Windows counterpart, and the tests and test helpers
# that need them.
set(DIZAZUZ_WINDOWS_UNPORTED
  # the POSIX sides of what *_win.cpp files give on Windows
  comm/com_port_line.cpp comm/port_holder.cpp comm/serial_device_line.cpp
  platform/fd_wait.cpp platform/replacing_file.cpp platform/socket_api.cpp
  # not ported yet: what only the window uses
  platform/leftover_files.cpp texts/recovery_store.cpp)

# The test folders that build and pass under Wine so far.
set(DIZAZUZ_WINDOWS_TEST_FOLDERS common)

# Removes the files named by their paths below src/ (or tests/) from the list `var`.
function(dizazuz_windows_filter var)
  set(kept ${${var}})
  foreach(file ${ARGN})
    string(REPLACE "." "\\." pattern "${file}")
    list(FILTER kept EXCLUDE REGEX ".*/${pattern}$")
  endforeach()
  set(${var} ${kept} PARENT_SCOPE)
endfunction()
