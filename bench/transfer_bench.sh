#!/usr/bin/env bash
# transfer_bench.sh [BIN_DIR]: times a full write and a full read of a 190-text display
# (VEK-72: texts 0 to 189 and their alarm switches) through dizazuz-cli against
# dizazuz-sim paced at 1200 baud, and prints each time beside the time its bytes alone
# need on the wire (bytes x 11 bits / 1200 baud) and the ratio of the two.
# BIN_DIR defaults to build/bin (./run.sh or ./scripts/build.sh build make it).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
bin=$(cd "${1:-$root/build/bin}" && pwd)
work=$(mktemp -d)
sim_pid=""
cleanup() {
  if [[ -n $sim_pid ]]; then
    kill "$sim_pid" 2>/dev/null || true
    wait "$sim_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

"$bin/dizazuz-sim" --model VEK-72 --pace >"$work/sim.out" 2>"$work/sim.err" &
sim_pid=$!
for _ in $(seq 50); do
  [[ -s $work/sim.out ]] && break
  sleep 0.1
done
device=$(head -n 1 "$work/sim.out")
[[ -n $device ]] || { cat "$work/sim.err" >&2; exit 1; }

# Bytes on the line in both directions, by exchange (requests, ACKs, reply frames):
# identify 4 + 1 + 36 + 1; setup written 36 + 1, read 4 + 1 + 36 + 1; a text written
# 47 + 1, read 7 + 1 + 47 + 1; text switches (190 bytes) written 194 + 1, read
# 4 + 1 + 194 + 1.
texts=190
write_bytes=$((42 + 37 + texts * 48 + 195))
read_bytes=$((42 + 42 + texts * 56 + 200))

# Seconds a command takes, with three decimals; its output goes to $work/NAME.log.
timed() {
  local name=$1
  shift
  local start end
  start=$(date +%s.%N)
  "$@" >"$work/$name.log" 2>&1 || { cat "$work/$name.log" >&2; exit 1; }
  end=$(date +%s.%N)
  echo "$start $end" | awk '{ printf "%.3f", $2 - $1 }'
}

cli=("$bin/dizazuz-cli" --language English)
# A file with the display's own texts, then the timed write of it and read back.
"${cli[@]}" read "$work/texts.txt" --port "$device" >/dev/null
write_s=$(timed write "${cli[@]}" write "$work/texts.txt" --port "$device")
read_s=$(timed read "${cli[@]}" read "$work/read.txt" --port "$device")
cmp -s "$work/texts.txt" "$work/read.txt" || { echo "read-back differs from the file written" >&2; exit 1; }

report() {
  awk -v op="$1" -v bytes="$2" -v took="$3" 'BEGIN {
    wire = bytes * 11 / 1200
    printf "%-6s %6d bytes   wire %7.1f s   measured %7.1f s   ratio %.2f\n", op, bytes, wire, took, took / wire
  }'
}
echo "VEK-72, $texts texts, dizazuz-sim --pace (1200 baud, 11 bits a byte)"
report write "$write_bytes" "$write_s"
report read "$read_bytes" "$read_s"
