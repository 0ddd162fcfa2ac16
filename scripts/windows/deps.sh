#!/bin/bash
# Builds the Windows dependencies of the core, the command-line tool and the tests from
# Debian's own source packages, cross-compiled with MinGW-w64, into a cache folder:
# libcsv, libtelnet, nettle, nlohmann-json and googletest. Run as root on Debian 12 (it
# installs the cross compiler and Wine, and adds the deb-src lines it needs for as long as
# it fetches sources). Quick when the cache is already complete.
#
#   scripts/windows/deps.sh [CACHE_DIR]    (default: .cache/windows in the repository)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
cache=${1:-$root/.cache/windows}
prefix=$cache/prefix
jobs=${DIZAZUZ_JOBS:-6}
host=x86_64-w64-mingw32
packages=(libcsv libtelnet nettle nlohmann-json3 googletest)

if [[ -f $prefix/.complete ]]; then
  echo "Windows dependencies: up to date in $prefix"
  exit 0
fi

need=()
for tool in g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix wine64 wine cmake ninja-build \
  pkg-config dpkg-dev autoconf automake libtool make zip xz-utils; do
  dpkg-query -W -f='${Status}' "$tool" 2>/dev/null | grep -q "ok installed" || need+=("$tool")
done
if ((${#need[@]})); then
  apt-get update
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${need[@]}"
fi

mkdir -p "$cache/src" "$prefix"
fetched=true
for package in "${packages[@]}"; do
  compgen -G "$cache/src/$package-*/" >/dev/null || fetched=false
done
if ! $fetched; then
  # Debian 12's deb-src lines, only for as long as the sources are fetched.
  list=/etc/apt/sources.list.d/dizazuz-windows-src.sources
  cat >"$list" <<'SOURCES'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
  trap 'rm -f "$list"; apt-get update -qq || true' EXIT
  apt-get update -qq
  (cd "$cache/src" && for package in "${packages[@]}"; do
    compgen -G "$package-*/" >/dev/null || apt-get source --only-source "$package"
  done)
  rm -f "$list"
  apt-get update -qq
  trap - EXIT
fi

source_of() { compgen -G "$cache/src/$1-*/" | head -n1; }
cmake_cross() {
  cmake -S "$1" -B "$cache/build/$(basename "$1")" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$here/mingw-toolchain.cmake" -DDIZAZUZ_WINDOWS_DEPS="$prefix" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" "${@:2}"
  cmake --build "$cache/build/$(basename "$1")" -j"$jobs" --target install
}
# configure_cross DIR [CONFIGURE_ARGS...]; $after_configure runs in DIR before make, which
# makes $make_targets (default: all) and installs $install_targets (default: install).
configure_cross() {
  local dir=$1
  shift
  (cd "$dir" && { [[ -x configure ]] || autoreconf -fi; } &&
    PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig ./configure --host=$host --prefix="$prefix" \
      --enable-static --disable-shared "$@" &&
    eval "${after_configure:-true}" && make -j"$jobs" ${make_targets:-} &&
    make ${install_targets:-install})
}

# Static libraries: the package then needs only the compiler's own runtime DLLs.
configure_cross "$(source_of libcsv)"
# Without zlib (pkg-config sees only the cache): its configure then still defines
# HAVE_ZLIB, as 0, which the source asks for with defined(). It names an event's member
# `environ`, which MinGW's stdlib.h defines as a macro: a header read first takes it away.
# Its tools need more of POSIX, so only the library is built.
printf '#include <stdlib.h>\n#undef environ\n' >"$cache/no-environ.h"
CFLAGS="-O2 -include $cache/no-environ.h" \
  after_configure="sed -i 's/defined(HAVE_ZLIB)/HAVE_ZLIB/' libtelnet.c" \
  make_targets=libtelnet.la \
  install_targets="install-libLTLIBRARIES install-includeHEADERS install-pkgconfigDATA" \
  configure_cross "$(source_of libtelnet)"
configure_cross "$(source_of nettle)" --disable-assembler --disable-public-key \
  --disable-documentation --disable-openssl
cmake_cross "$(source_of nlohmann-json3)" -DJSON_BuildTests=OFF
cmake_cross "$(source_of googletest)" -DBUILD_GMOCK=ON -Dgtest_force_shared_crt=ON

touch "$prefix/.complete"
echo "Windows dependencies: built into $prefix"
