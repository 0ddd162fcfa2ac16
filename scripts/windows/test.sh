#!/bin/bash
# Runs the cross-built Windows tests under Wine (CTest's emulator), after building them with
# scripts/windows/build.sh. Not part of ./test.sh.
#
#   scripts/windows/test.sh [BUILD_DIR] [-- CTEST_ARGS...]
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$root/build-windows
if [[ $# -gt 0 && $1 != -- ]]; then
  build=$1
  shift
fi
[[ ${1:-} == -- ]] && shift
cache=${DIZAZUZ_WINDOWS_CACHE:-$root/.cache/windows}

"$here/build.sh" "$build"
export WINEPREFIX=${WINEPREFIX:-$cache/wine} WINEDEBUG=${WINEDEBUG:--all}
cd "$build"
ctest -j"${DIZAZUZ_JOBS:-6}" --output-on-failure --timeout 300 "$@"
