#!/usr/bin/env bash
# screenshots.sh [BUILD_DIR] [OUT_DIR]: takes the user guide's pictures again from the
# program's own windows: the main window with the English sample texts, the find bar, the
# properties page, the read/write window during a read from a simulated display, and the
# list of differences between the window's texts and the display. The display holds the
# samples, as with ./run.sh --demo; every picture shows them as they are, except the
# comparison, which compares a copy with a few changes. The display's port is COM1 with a
# device named as a USB adapter's. Runs without a desktop (Qt's offscreen platform) and
# leaves the user's settings alone.
#   BUILD_DIR  a build folder (default build-tests), built here as far as needed
#   OUT_DIR    where the PNGs go (default docs/screenshots)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build-tests}
[[ $build == /* ]] || build="$root/$build"
out=${2:-$root/docs/screenshots}
mkdir -p "$out"
out=$(cd "$out" && pwd)

cmake --build "$build" --target dizazuz-screenshots dizazuz-sim >/dev/null
bin="$build/bin"
samples="$root/examples/texts-en.txt"

work=$(mktemp -d "${TMPDIR:-/tmp}/dizazuz-shots.XXXXXX")
sim_pid=
cleanup() {
  if [ -n "$sim_pid" ]; then
    kill "$sim_pid" 2>/dev/null || true
    wait "$sim_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# The display holds the samples at the speed of a real line. Its link has a short name in
# the folder the pictures are taken from, so that the port selector shows "COM1  ttyUSB0"
# as for an adapter, not a temporary path.
device=ttyUSB0
"$bin/dizazuz-sim" --texts "$samples" --pace --link "$work/$device" >"$work/sim.log" 2>&1 &
sim_pid=$!
for _ in $(seq 1 100); do
  [ -e "$work/$device" ] && break
  sleep 0.05
done
if [ ! -e "$work/$device" ]; then
  echo "screenshots: the display simulator did not start:" >&2
  cat "$work/sim.log" >&2
  exit 1
fi
# Only the comparison's copy differs from the display, so that it has something to list.
mkdir -p "$work/compared"
sed -e 's/^Pump P1 on\r$/Pump P1 running\r/' \
  -e 's/^-- 013 --A-*\r$/-- 013 -------------\r/' \
  -e 's/^Close the front door\r$/Close the side door\r/' \
  "$samples" >"$work/compared/texts-en.txt"
if cmp -s "$samples" "$work/compared/texts-en.txt"; then
  echo "screenshots: the samples changed; the comparison's copy would list no differences" >&2
  exit 1
fi

export DIZAZUZ_COM1="$device"
export DIZAZUZ_SETTINGS="$work/DIZAZUZ32.reg"
cat >"$DIZAZUZ_SETTINGS" <<'REG'
REGEDIT4

[HKEY_LOCAL_MACHINE\SOFTWARE\MorviskControls\DIZAZUZ32\CurrentVersion]
"ComPort"=dword:00000000
"ProductType"="VEK-72P"
"Language"="English"
REG
cd "$work"
QT_QPA_PLATFORM=offscreen "$bin/dizazuz-screenshots" "$out" "$samples" "$work/compared/texts-en.txt"
