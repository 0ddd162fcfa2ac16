#!/bin/bash
# Runs the cross-built Windows tests under Wine (CTest's emulator), after building them with
# scripts/windows/build.sh, and dizazuz-cli.exe against the Linux simulator, which it builds
# into build-windows-peer/ (the Linux packages from scripts/setup.sh). Run as root on
# Debian 12. Not part of ./test.sh.
#
#   scripts/windows/test.sh [BUILD_DIR] [-- CTEST_ARGS...]
set -euo pipefail

source "$(dirname "$0")/arguments.sh"

peer=$root/build-windows-peer
"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$peer" -DDIZAZUZ_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DDIZAZUZ_GUI=OFF -DBUILD_TESTING=OFF -- dizazuz-sim dizazuz-cli
command -v socat >/dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -y \
  --no-install-recommends socat
DIZAZUZ_LINUX_PEER_BIN=$peer/bin "$here/build.sh" "$build"
export WINEPREFIX=${WINEPREFIX:-$cache/wine} WINEDEBUG=${WINEDEBUG:--all}
cd "$build"
ctest -j"${DIZAZUZ_JOBS:-6}" --output-on-failure --timeout 300 "${more[@]+"${more[@]}"}"
