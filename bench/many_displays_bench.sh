#!/usr/bin/env bash
# many_displays_bench.sh [BIN_DIR] [DISPLAYS]: times one dizazuz-cli write to one paced
# dizazuz-sim (VEK-72 at 1200 baud), then one write to DISPLAYS (8) of them at once, and
# prints the wall time of the many against the one (goal: at most 1.10) and the CPU time
# per display against the single run's (goal: at most 1.2). A write sends the whole display
# (190 texts, about 106 s), so a run takes about six minutes with the verify of every
# display afterwards.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
bin=$(cd "${1:-$root/build/bin}" && pwd)
displays=${2:-8}
texts=20 # the rest of the display's texts are written empty
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT

devices=()
for i in $(seq "$displays"); do
  "$bin/dizazuz-sim" --model VEK-72 --pace >"$work/sim$i.out" 2>"$work/sim$i.err" &
  pids+=($!)
done
for i in $(seq "$displays"); do
  for _ in $(seq 50); do
    [[ -s $work/sim$i.out ]] && break
    sleep 0.1
  done
  device=$(head -n 1 "$work/sim$i.out")
  [[ -n $device ]] || { cat "$work/sim$i.err" >&2; exit 1; }
  devices+=("$device")
done

# A text file of TEXTS texts for a VEK-72, as the editor saves one.
{
  printf 'PRODUCT TYPE = VEK-72\r\n'
  for t in $(seq 0 $((texts - 1))); do
    printf -- '-- %03d -------------\r\nText %d line one\r\nline two\r\n' "$t" "$t"
  done
} >"$work/texts.txt"
cli=("$bin/dizazuz-cli" --language English)

# Sets WALL and CPU (user + sys) to the seconds a command takes; its output goes to
# $work/NAME.log. Runs in this shell: a subshell would run the clean-up trap on leaving.
timed() {
  local name=$1
  shift
  local TIMEFORMAT='%R %U %S'
  { time "$@" >"$work/$name.log" 2>&1; } 2>"$work/$name.time" ||
    { cat "$work/$name.log" >&2; exit 1; }
  read -r WALL user sys <"$work/$name.time"
  CPU=$(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.3f", u + s }')
}

ports=()
for device in "${devices[@]}"; do
  ports+=(--port "$device")
done
timed one "${cli[@]}" write "$work/texts.txt" --port "${devices[0]}"
one_wall=$WALL one_cpu=$CPU
timed many "${cli[@]}" write "$work/texts.txt" "${ports[@]}"
many_wall=$WALL many_cpu=$CPU
"${cli[@]}" verify "$work/texts.txt" "${ports[@]}" >"$work/verify.log" 2>&1 ||
  { cat "$work/verify.log" >&2; exit 1; }

echo "VEK-72, a file of $texts texts, dizazuz-sim --pace (1200 baud); one display against $displays at once"
awk -v n="$displays" -v ow="$one_wall" -v oc="$one_cpu" -v mw="$many_wall" -v mc="$many_cpu" 'BEGIN {
  printf "wall   one %7.2f s   %d at once %7.2f s   ratio %.2f (goal <= 1.10)\n", ow, n, mw, mw / ow
  printf "cpu    one %7.3f s   per display %7.3f s   ratio %.2f (goal <= 1.20)\n", oc, mc / n, mc / n / oc
}'
