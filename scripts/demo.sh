#!/usr/bin/env bash
# demo.sh BINDIR [EDITOR ARGS...]: starts a simulated VEK-72P display (190 texts, clock,
# time/date digits, alarm and print switches) that already holds the English sample texts
# of examples/, points COM1 at it and runs the editor; the display stops when the editor
# ends. The demo keeps its settings and reopen list in a folder of its own, so the
# user's own settings are never touched.
set -euo pipefail
bin=$1
shift
samples=$(cd "$(dirname "$0")/../examples" && pwd)/texts-en.txt

work=$(mktemp -d "${TMPDIR:-/tmp}/dizazuz-demo.XXXXXX")
sim_pid=
cleanup() {
  if [ -n "$sim_pid" ]; then
    kill "$sim_pid" 2>/dev/null || true
    wait "$sim_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

"$bin/dizazuz-sim" --texts "$samples" --link "$work/display" >"$work/sim.log" 2>&1 &
sim_pid=$!
for _ in $(seq 1 100); do
  [ -e "$work/display" ] && break
  if ! kill -0 "$sim_pid" 2>/dev/null; then
    echo "demo: the display simulator did not start:" >&2
    cat "$work/sim.log" >&2
    exit 1
  fi
  sleep 0.05
done
if [ ! -e "$work/display" ]; then
  echo "demo: the display simulator did not offer its device in time" >&2
  exit 1
fi
echo "demo: a simulated VEK-72P display holding the texts of $samples is on COM1 ($(head -n 1 "$work/sim.log"))"

export DIZAZUZ_COM1="$work/display"
export DIZAZUZ_SETTINGS="$work/DIZAZUZ32.reg"
# COM1 and the display's model selected from the start.
cat >"$DIZAZUZ_SETTINGS" <<'REG'
REGEDIT4

[HKEY_LOCAL_MACHINE\SOFTWARE\MorviskControls\DIZAZUZ32\CurrentVersion]
"ComPort"=dword:00000000
"ProductType"="VEK-72P"
REG

status=0
"$bin/dizazuz" "$@" || status=$?
exit "$status"
