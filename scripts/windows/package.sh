#!/bin/bash
# Packs the Windows command-line tool as a zip: dizazuz-cli.exe and the compiler's runtime
# DLLs (without their debugging information), DIZAZUZ.MSG beside them, and the guides.
#
#   scripts/windows/package.sh [BUILD_DIR]    (after scripts/windows/build.sh)
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build-windows}
version=$(sed -n 's/^project(dizazuz VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
name=dizazuz-cli-$version-windows-x64
stage=$build/package/$name
rm -rf "$build/package"
mkdir -p "$stage"
for file in "$build/bin/dizazuz-cli.exe" "$build"/bin/*.dll; do
  x86_64-w64-mingw32-strip --strip-unneeded -o "$stage/$(basename "$file")" "$file"
done
cp "$build/bin/DIZAZUZ.MSG" "$stage/"
cp "$root/docs/command-line.md" "$root/docs/user-guide.md" "$root/docs/user-guide.de.md" \
  "$root/data/copyright" "$stage/"
(cd "$build/package" && zip -qr "../$name.zip" "$name")
echo "$build/$name.zip"
