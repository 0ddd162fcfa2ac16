#!/bin/bash
# Cross-builds the Qt-free core, dizazuz-cli.exe and the Qt-free tests for 64-bit Windows
# into build-windows/ (or BUILD_DIR), first building the dependencies if the cache lacks
# them (scripts/windows/deps.sh: run as root on Debian 12). scripts/windows/test.sh then
# runs the tests under Wine.
#
#   scripts/windows/build.sh [BUILD_DIR] [-- TARGETS]
set -euo pipefail

source "$(dirname "$0")/arguments.sh"
targets=("${more[@]+"${more[@]}"}")
((${#targets[@]})) || targets=(dizazuz-cli windows_tests)
jobs=${DIZAZUZ_JOBS:-6}

"$here/deps.sh" "$cache"
# pkg-config sees the cross-built libraries only.
export PKG_CONFIG_LIBDIR=$cache/prefix/lib/pkgconfig:$cache/prefix/share/pkgconfig

# Wine's own folder, made once: the test discovery after each link runs the tests in it.
export WINEPREFIX=${WINEPREFIX:-$cache/wine} WINEDEBUG=${WINEDEBUG:--all}
[[ -d $WINEPREFIX ]] || wineboot --init >/dev/null 2>&1 || true

# The compiler's runtime DLLs beside the executables, as the package ships them.
mkdir -p "$build/bin"
cp -u /usr/lib/gcc/x86_64-w64-mingw32/12-posix/{libstdc++-6,libgcc_s_seh-1}.dll \
  /usr/x86_64-w64-mingw32/lib/libwinpthread-1.dll "$build/bin/"

cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$here/mingw-toolchain.cmake" -DDIZAZUZ_WINDOWS_DEPS="$cache/prefix" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDIZAZUZ_GUI=OFF -DDIZAZUZ_WERROR=ON \
  -DDIZAZUZ_LINUX_PEER_BIN="${DIZAZUZ_LINUX_PEER_BIN:-}"
cmake --build "$build" -j"$jobs" --target "${targets[@]}"
if [[ " ${targets[*]} " == *" dizazuz-cli "* ]]; then
  "$here/package.sh" "$build"
fi
