#!/usr/bin/env bash
# check-package.sh DIR: builds the Debian package of the Release build in DIR as the README
# says (cpack -G DEB) and fails on any error or warning lintian finds in it, or when the
# changelog does not name the project's version.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$1
[[ $dir == /* ]] || dir="$root/$dir"

version=$(sed -n 's/^project(dizazuz VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
logged=$(dpkg-parsechangelog -l "$root/data/changelog" -S Version)
if [ "$logged" != "$version" ]; then
  echo "check-package: data/changelog's latest entry is $logged, the project is $version" >&2
  exit 1
fi

rm -f "$dir"/dizazuz_*.deb
(cd "$dir" && cpack -G DEB >"$dir/cpack.log" 2>&1) || {
  cat "$dir/cpack.log" >&2
  exit 1
}
package=$(ls "$dir"/dizazuz_"$version"_*.deb)

# lintian warns on stderr when run as root; only its findings count. It exits 1 when it
# found errors, 2 and above when it could not check the package at all.
status=0
findings=$(lintian "$package" 2>"$dir/lintian.log") || status=$?
if ((status > 1)); then
  cat "$dir/lintian.log" >&2
  echo "check-package: lintian could not check $package" >&2
  exit 1
fi
if grep -E '^(E|W):' <<<"$findings" >&2; then
  echo "check-package: lintian found the errors or warnings above in $package" >&2
  exit 1
fi
echo "package: $(basename "$package"), lintian finds no error or warning"
