#!/usr/bin/env bash
# soak.sh [BIN_DIR] [CYCLES]: runs CYCLES (default 200) full write-and-read cycles of a
# VEK-72 through dizazuz-cli against dizazuz-sim (unpaced). Each cycle draws one fault at
# random: the line dropped in the middle, a NAK on a text, garbage (malformed
# identification replies), silence, a stray byte before the first request, or none.
#
# After every cycle it checks that the exit status says what happened (0 and the texts
# read back unchanged where the display could answer, 1 and a message where it could not,
# never anything else), that a failed read left the file it was to replace as it was, and
# that no process of the cycle is left running. The cycles without a fault all talk to one
# simulator that runs from start to end; at the end its open descriptors and memory are
# compared with what it had after the first such cycle.
#
# SOAK_SEED sets the random draw, so a run can be repeated. A cycle takes about 40 s (the
# protocol pauses 100 ms after every reply): 200 cycles are a couple of hours.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
bin=$(cd "${1:-$root/build/bin}" && pwd)
cycles=${2:-200}
RANDOM=${SOAK_SEED:-$$}
work=$(mktemp -d)
steady_pid=""
cycle_pid=""

stop() {
  local pid=$1
  [[ -n $pid ]] || return 0
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}
cleanup() {
  stop "$cycle_pid"
  stop "$steady_pid"
  rm -rf "$work"
}
trap cleanup EXIT

# Starts dizazuz-sim with the given faults; sets started_pid and started_device.
start_sim() {
  local out=$work/sim.$RANDOM.out
  "$bin/dizazuz-sim" --model VEK-72 "$@" >"$out" 2>>"$work/sim.err" &
  started_pid=$!
  for _ in $(seq 100); do
    [[ -s $out ]] && break
    sleep 0.05
  done
  started_device=$(head -n 1 "$out")
  [[ -n $started_device ]] || { cat "$work/sim.err" >&2; exit 1; }
}

# Open descriptors and resident memory (kB) of a process.
footprint() {
  local fds rss
  fds=$(find "/proc/$1/fd" -mindepth 1 -maxdepth 1 | wc -l)
  rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$1/status")
  echo "$fds $rss"
}

cli=("$bin/dizazuz-cli" --language English)
start_sim
steady_pid=$started_pid
steady_device=$started_device
"${cli[@]}" read "$work/texts.txt" --port "$steady_device" >/dev/null 2>&1
footprint_first=""

declare -A drawn=() failures=()
problems=0
report() {
  echo "cycle $1 ($2): $3" >&2
  problems=$((problems + 1))
  failures[$2]=$((${failures[$2]:-0} + 1))
}

faults=(drop nak garbage silence stray none)
for cycle in $(seq "$cycles"); do
  fault=${faults[RANDOM % ${#faults[@]}]}
  drawn[$fault]=$((${drawn[$fault]:-0} + 1))
  expected=0
  case $fault in
  drop) start_sim --drop-after $((RANDOM % 190)); expected=1 ;;
  nak) start_sim --nak-text $((RANDOM % 190)); expected=1 ;;
  garbage) start_sim --bad-identify $((1 + RANDOM % 5)) ;;
  silence) start_sim --silent; expected=1 ;;
  stray) start_sim --stray-byte ;;
  none) started_pid=""; started_device=$steady_device ;;
  esac
  cycle_pid=$started_pid

  # The file a read is to replace holds something of its own, so that a change shows.
  printf 'not touched by a failed read %s\n' "$cycle" >"$work/target.txt"
  cp "$work/target.txt" "$work/target.before"
  write_status=0
  read_status=0
  "${cli[@]}" write "$work/texts.txt" --port "$started_device" >"$work/write.out" 2>"$work/write.err" ||
    write_status=$?
  "${cli[@]}" read "$work/target.txt" --port "$started_device" >"$work/read.out" 2>"$work/read.err" ||
    read_status=$?

  for step in write read; do
    status_var=${step}_status
    status=${!status_var}
    if [[ $status -ne 0 && $status -ne 1 ]]; then
      report "$cycle" "$fault" "$step ended with status $status"
    elif [[ $status -ne $expected ]]; then
      report "$cycle" "$fault" "$step ended with status $status, expected $expected"
    elif [[ $status -eq 1 && ! -s $work/$step.err ]]; then
      report "$cycle" "$fault" "$step failed without a message"
    fi
  done
  if [[ $read_status -eq 0 ]] && ! cmp -s "$work/texts.txt" "$work/target.txt"; then
    report "$cycle" "$fault" "the read-back differs from the texts written"
  fi
  if [[ $read_status -ne 0 ]] && ! cmp -s "$work/target.before" "$work/target.txt"; then
    report "$cycle" "$fault" "a failed read replaced the file"
  fi
  stop "$cycle_pid"
  cycle_pid=""
  left=$(ps -o pid=,comm= --ppid $$ | awk -v steady="$steady_pid" '$1 != steady && $2 ~ /^dizazuz/' || true)
  if [[ -n $left ]]; then
    report "$cycle" "$fault" "left running: $left"
  fi
  if [[ $fault == none && -z $footprint_first ]]; then
    footprint_first=$(footprint "$steady_pid")
  fi
  printf '\rcycle %d of %d' "$cycle" "$cycles" >&2
done
echo >&2

echo "soak: $cycles cycles against dizazuz-sim (VEK-72, unpaced)"
for fault in "${faults[@]}"; do
  printf '  %-8s %4d cycles  %4d problems\n' "$fault" "${drawn[$fault]:-0}" "${failures[$fault]:-0}"
done
if [[ -n $footprint_first ]]; then
  read -r fds_first rss_first <<<"$footprint_first"
  read -r fds_last rss_last <<<"$(footprint "$steady_pid")"
  echo "  long-running dizazuz-sim: descriptors $fds_first -> $fds_last, resident memory ${rss_first} kB -> ${rss_last} kB"
  if ((fds_last > fds_first)); then
    echo "  the long-running simulator holds more descriptors than after its first cycle" >&2
    problems=$((problems + 1))
  fi
  if ((rss_last > rss_first + 1024)); then
    echo "  the long-running simulator grew by more than 1 MB" >&2
    problems=$((problems + 1))
  fi
fi
echo "  problems: $problems"
[[ $problems -eq 0 ]]
