#!/usr/bin/env bash
# ser2net_bench.sh [BIN_DIR]: times the paced write of a 190-text display (VEK-72) through
# dizazuz-cli on the simulator's pseudo-terminal directly, then through Debian's ser2net on
# 127.0.0.1 over RFC 2217 and over raw TCP, and prints each network time as a ratio to the
# direct one (goal: at most 1.05). The simulator answers at 1200 baud and only while its
# line is set to 1200 baud. Needs ser2net (scripts/setup.sh --tests). Nothing leaves the
# loopback interface. BIN_DIR defaults to build/bin.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
bin=$(cd "${1:-$root/build/bin}" && pwd)
command -v ser2net >/dev/null || [[ -x /usr/sbin/ser2net ]] || {
  echo "ser2net is not installed (scripts/setup.sh --tests)" >&2
  exit 1
}
ser2net=$(command -v ser2net || echo /usr/sbin/ser2net)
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

"$bin/dizazuz-sim" --model VEK-72 --pace --line-rate 1200 >"$work/sim.out" 2>"$work/sim.err" &
pids+=($!)
for _ in $(seq 50); do
  [[ -s $work/sim.out ]] && break
  sleep 0.1
done
device=$(head -n 1 "$work/sim.out")
[[ -n $device ]] || { cat "$work/sim.err" >&2; exit 1; }

# Two TCP ports on the loopback interface that nothing answers on.
free_port() {
  local port
  while true; do
    port=$((20000 + RANDOM % 40000))
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
      echo "$port"
      return
    fi
  done
}
rfc_port=$(free_port)
raw_port=$(free_port)
while [[ $raw_port == "$rfc_port" ]]; do raw_port=$(free_port); done
cat >"$work/ser2net.yaml" <<YAML
%YAML 1.1
---
connection: &rfc2217
  accepter: telnet(rfc2217),tcp,127.0.0.1,$rfc_port
  connector: serialdev,$device,9600n81,local
connection: &raw
  accepter: tcp,127.0.0.1,$raw_port
  connector: serialdev,$device,1200e81,local
YAML
"$ser2net" -n -u -c "$work/ser2net.yaml" -P "$work/ser2net.pid" >"$work/ser2net.log" 2>&1 &
pids+=($!)
sleep 1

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
"${cli[@]}" read "$work/texts.txt" --port "$device" >/dev/null
direct_s=$(timed direct "${cli[@]}" write "$work/texts.txt" --port "$device")
sleep 0.5 # ser2net opens the device only for a connection; the direct write has let it go
rfc_s=$(timed rfc2217 "${cli[@]}" write "$work/texts.txt" --port "rfc2217://127.0.0.1:$rfc_port")
sleep 0.5
raw_s=$(timed raw "${cli[@]}" write "$work/texts.txt" --port "socket://127.0.0.1:$raw_port")

awk -v direct="$direct_s" -v rfc="$rfc_s" -v raw="$raw_s" 'BEGIN {
  printf "direct pty        %7.1f s\n", direct
  printf "rfc2217://        %7.1f s   ratio %.3f\n", rfc, rfc / direct
  printf "socket://         %7.1f s   ratio %.3f\n", raw, raw / direct
}'
