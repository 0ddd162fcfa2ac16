# What the Windows cross-build (scripts/windows/build.sh) leaves out for now: core files
# that still use POSIX calls without a Windows counterpart, and the tests and test helpers
# that need them.
set(DIZAZUZ_WINDOWS_UNPORTED
  # the POSIX sides of what *_win.cpp files give on Windows
  comm/com_port_line.cpp comm/connection_check_serial.cpp comm/port_holder.cpp
  comm/serial_device_line.cpp
  platform/user_host.cpp
  platform/fd_wait.cpp platform/followed_links.cpp platform/replacing_file.cpp
  platform/socket_api.cpp
  # GnuTLS is not cross-built yet: tls_channel_win.cpp refuses TLS ports
  comm/tls_channel.cpp
  # not ported yet: what only the window uses
  platform/leftover_files.cpp platform/own_files.cpp texts/recovery_store.cpp)

# The test folders that build and pass under Wine so far.
set(DIZAZUZ_WINDOWS_TEST_FOLDERS common language texts comm)
# Tests in those folders that cannot hold on Windows, each with the reason.
set(DIZAZUZ_WINDOWS_SKIPPED_TESTS
  # a full disk is made with a private tmpfs mount and POSIX files
  texts/text_file_fault_test.cpp
  # a file size limit (setrlimit) makes the writes fail
  texts/text_file_save_test.cpp
  # the recovery store is the window's, and its test kills child processes
  texts/recovery_store_test.cpp
  # their peer is a display on a pseudo-terminal, or the simulator's process; the
  # Windows serial line is tested against it from Linux (scripts/windows/cli_wine_test.sh)
  comm/com_port_test.cpp comm/com_port_io_test.cpp comm/port_errors_test.cpp
  comm/vek7x_fault_test.cpp comm/vek7x_simulator_test.cpp comm/vek7x_wire_test.cpp
  # their servers are written with POSIX sockets; the Winsock line is tested through
  # socket:// by the same script
  comm/network_line_test.cpp comm/network_port_test.cpp
  # TLS needs GnuTLS, which the Windows build has not yet; its server is gnutls-serv
  comm/tls_line_test.cpp
  # the serial checks read a prepared sysfs, /proc and udev rule tree and POSIX groups, and
  # the network checks' servers are written with POSIX sockets
  comm/connection_check_test.cpp
  # the COM numbering of Linux devices on a fake sysfs; Windows numbers its own ports
  comm/com_port_names_test.cpp)

# Removes the files named by their paths below src/ (or tests/) from the list `var`.
function(dizazuz_windows_filter var)
  set(kept ${${var}})
  foreach(file ${ARGN})
    string(REPLACE "." "\\." pattern "${file}")
    list(FILTER kept EXCLUDE REGEX ".*/${pattern}$")
  endforeach()
  set(${var} ${kept} PARENT_SCOPE)
endfunction()
