#!/usr/bin/env bash
# check-release.sh DIR: the Release build in DIR answers --version and --help without a
# display or settings, and has its manual pages.
set -euo pipefail
dir=$1
version=$(sed -n 's/^project(dizazuz VERSION \([0-9.]*\).*/\1/p' "$(dirname "$0")/../CMakeLists.txt")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for program in dizazuz dizazuz-cli dizazuz-sim; do
  got=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$scratch" \
    XDG_CONFIG_HOME="$scratch/config" "$dir/bin/$program" --version)
  if [ "$got" != "$program $version" ]; then
    echo "check-release: $program --version printed '$got', not '$program $version'" >&2
    exit 1
  fi
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$scratch" \
    XDG_CONFIG_HOME="$scratch/config" "$dir/bin/$program" --help >/dev/null
  if [ ! -s "$dir/man/$program.1" ]; then
    echo "check-release: no manual page $dir/man/$program.1" >&2
    exit 1
  fi
done
if [ -n "$(ls -A "$scratch")" ]; then
  echo "check-release: --version or --help wrote into the home folder:" >&2
  find "$scratch" >&2
  exit 1
fi
echo "release build: $version, --version and --help answer, manual pages made"
