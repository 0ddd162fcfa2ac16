#!/usr/bin/env bash
# setup.sh [--tests]: installs from Debian's packages what this machine lacks.
#   without options  what building and running the editor needs (./run.sh)
#   --tests          that and the test, sanitizer, fuzzing and benchmark tools (./test.sh)
# Quick when everything is there already.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config dpkg-dev file help2man
  qt6-base-dev qt6-svg-dev qt6-translations-l10n libgl-dev libcsv-dev libtelnet-dev nettle-dev
  libgnutls28-dev
  nlohmann-json3-dev
  fonts-liberation fonts-dejavu-core
)
if [ "${1:-}" = "--tests" ]; then
  # libclang-rt-dev follows Debian's default clang, so the fuzzers' and sanitizers' runtime
  # always matches the clang that is installed.
  packages+=(
    libgtest-dev libgmock-dev libbenchmark-dev ser2net gnutls-bin openssl
    desktop-file-utils xauth xvfb appstream poppler-utils lintian
    xdotool imagemagick qt6-gtk-platformtheme
    clang libclang-rt-dev clang-format clang-tidy
  )
elif [ -n "${1:-}" ]; then
  echo "usage: setup.sh [--tests]" >&2
  exit 2
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  if [ "$(id -u)" -ne 0 ]; then
    SUDO=sudo
  else
    SUDO=
  fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
