# What the Windows cross-build (scripts/windows/build.sh) leaves out for now: core files
# that still use POSIX calls without a Windows counterpart, and the tests and test helpers
# that need them.
set(DIZAZUZ_WINDOWS_UNPORTED
  comm/com_port.cpp comm/com_port_error.cpp comm/com_port_line.cpp comm/network_line.cpp
  comm/network_port_resolver.cpp comm/port_holder.cpp comm/serial_device_line.cpp
  comm/transfer_record.cpp comm/vek7x_link.cpp
  platform/append_line.cpp platform/fd_wait.cpp platform/file_identity.cpp
  platform/leftover_files.cpp platform/profile_file_io.cpp platform/replacing_file.cpp
  platform/same_file.cpp platform/settings_store.cpp platform/state_folder.cpp
  texts/recovery_store.cpp texts/text_line_reader.cpp)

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
