#!/usr/bin/env bash
# tsan.sh: builds the tests whose code runs threads (the serial port's watch thread, the
# command-line transfers against the simulator, the simulator itself, the display
# dialogs and their job runner, the main window's display commands and several-displays
# runs, the termination signals, the name-lookup thread and the document) with
# ThreadSanitizer into build-tsan, and runs them. Any report fails its test. tests/tsan-qt.supp names the Qt-internal frames whose
# synchronisation the sanitizer cannot see (Debian's Qt is not instrumented).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir="$root/build-tsan"

"$root/scripts/build.sh" "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDIZAZUZ_TSAN=ON -DDIZAZUZ_WERROR=ON \
  -- tests_comm tests_cli tests_tools tests_dialogs tests_document tests_mainwindow tests_shell \
  dizazuz-cli dizazuz-sim dizazuz-recovery-child dizazuz

export QT_QPA_PLATFORM=offscreen
export TSAN_OPTIONS="suppressions=$root/tests/tsan-qt.supp second_deadlock_stack=1 history_size=7"
cd "$dir"
# One test at a time: the sanitizer slows every thread several times, and the tests that
# give a peer thread real time to answer (paced clocks) must not compete for the cores.
# The install test needs every file of a whole build (manual pages, changelog), which this
# one leaves out; it runs no thread of its own, and ./test.sh runs it.
ctest --output-on-failure -j 1 --timeout 600 -L '^(comm|cli|tools|dialogs|document|mainwindow|shell)$' \
  -E '^InstallTest\.'
