#!/usr/bin/env bash
# differences_bench.sh [BIN_DIR] [DISPLAYS]: what writing only the differences saves,
# through dizazuz-cli against dizazuz-sim paced at 1200 baud (VEK-72, 190 texts):
#   - a full write of a file (the baseline of the first ratio);
#   - write --changed-only to a display that differs in 3 texts, against a verify alone
#     of the same display (goal: at most 1.1), and the part of it after the read (check,
#     3 writes, 3 read-backs) against the full write (goal: at most 0.08);
#   - apply of a plant of DISPLAYS (8) displays that each differ in 2 texts, against one
#     verify of one display, wall time (goal: at most 1.15);
#   - the tool's peak memory during that apply.
# BIN_DIR defaults to build/bin. It takes some ten minutes: every run reads 190 texts at
# 1200 baud.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
bin=$(cd "${1:-$root/build/bin}" && pwd)
displays=${2:-8}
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
export DIZAZUZ_SETTINGS="$work/settings.reg"

# Starts a paced simulator holding the texts of $work/base.txt (when it exists) and
# prints its device.
start_display() {
  local n=$1 options=()
  [[ -f $work/base.txt ]] && options=(--texts "$work/base.txt")
  "$bin/dizazuz-sim" --model VEK-72 --pace "${options[@]}" >"$work/sim$n.out" 2>"$work/sim$n.err" &
  pids+=($!)
  for _ in $(seq 50); do
    [[ -s $work/sim$n.out ]] && break
    sleep 0.1
  done
  head -n 1 "$work/sim$n.out"
}

timed() {
  local name=$1
  shift
  local start end status=0
  start=$(date +%s.%N)
  "$@" >"$work/$name.log" 2>&1 || status=$?
  end=$(date +%s.%N)
  ((status == 0 || status == 3)) || { cat "$work/$name.log" >&2; exit 1; }
  echo "$start $end" | awk '{ printf "%.3f", $2 - $1 }'
}

cli=("$bin/dizazuz-cli" --language English)

# A file of 190 texts, and one that differs from it in the texts given.
python3 - "$work" <<'PY'
import sys
work = sys.argv[1]
head = "PRODUCT TYPE = VEK-72\r\n"
def texts(changed):
    out = [head]
    for t in range(190):
        first = ("Changed %d" % t) if t in changed else ("Text %d" % t)
        out.append("-- %03d --\r\n%s\r\nline two\r\n" % (t, first))
    return "".join(out)
open(work + "/base.txt", "w", newline="").write(texts(set()))
open(work + "/three.txt", "w", newline="").write(texts({5, 90, 180}))
open(work + "/two.txt", "w", newline="").write(texts({7, 150}))
PY

first=$(start_display 0)
write_s=$(timed write "${cli[@]}" write "$work/base.txt" --port "$first")
verify_s=$(timed verify "${cli[@]}" verify "$work/three.txt" --port "$first")
changed_s=$(timed changed "${cli[@]}" write "$work/three.txt" --port "$first" --changed-only)

echo "Display,Port,Texts" >"$work/plant.csv"
for n in $(seq "$displays"); do
  device=$(start_display "$n")
  echo "Station $n,$device,two.txt" >>"$work/plant.csv"
done
apply_start=$(date +%s.%N)
/usr/bin/time -f "%M" -o "$work/apply.mem" "${cli[@]}" apply "$work/plant.csv" >"$work/apply.log" 2>&1
apply_end=$(date +%s.%N)
apply_s=$(echo "$apply_start $apply_end" | awk '{ printf "%.3f", $2 - $1 }')
grep -q "in step\|changed" "$work/apply.log" || { cat "$work/apply.log" >&2; exit 1; }

awk -v w="$write_s" -v v="$verify_s" -v c="$changed_s" -v a="$apply_s" -v n="$displays" \
    -v mem="$(cat "$work/apply.mem")" 'BEGIN {
  printf "full write                      %7.1f s\n", w
  printf "verify (3 texts differ)         %7.1f s\n", v
  printf "write --changed-only            %7.1f s   ratio to verify      %.2f (goal 1.10)\n", c, c / v
  printf "  after the read                %7.1f s   ratio to full write  %.3f (goal 0.08)\n", c - v, (c - v) / w
  printf "apply, %d displays, 2 texts each %6.1f s   ratio to one verify  %.2f (goal 1.15)\n", n, a, a / v
  printf "  peak memory of the tool       %7d kB\n", mem
}'
