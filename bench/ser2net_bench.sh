#!/usr/bin/env bash
# ser2net_bench.sh [BIN_DIR]: times the write of a 190-text display (VEK-72) through
# dizazuz-cli on the simulator's pseudo-terminal directly, then through Debian's ser2net on
# 127.0.0.1 over RFC 2217 and over raw TCP, each plain and over TLS (a certificate made
# here by certtool, taken by its pin), and prints each network time as a ratio to the
# direct one. Twice: against a paced simulator, which takes the bytes at 1200 baud as a
# display does (goal: at most 1.05), and against an unpaced one, whose line is as fast as
# the machine, where the client's own waits show (goal: at most 1.2). The simulators answer
# only while their line is set to 1200 baud. Needs ser2net, certtool and openssl
# (scripts/setup.sh --tests).
# Nothing leaves the loopback interface. BIN_DIR defaults to build/bin.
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

# Starts a simulator with the options given; sets the variable NAME_device to its device.
start_sim() {
  local name=$1
  shift
  "$bin/dizazuz-sim" --model VEK-72 "$@" --line-rate 1200 >"$work/$name.out" 2>"$work/$name.err" &
  pids+=($!)
  for _ in $(seq 50); do
    [[ -s $work/$name.out ]] && break
    sleep 0.1
  done
  [[ -s $work/$name.out ]] || { cat "$work/$name.err" >&2; exit 1; }
  printf -v "${name}_device" '%s' "$(head -n 1 "$work/$name.out")"
}
start_sim paced --pace
start_sim unpaced

# A TCP port on the loopback interface that nothing answers on.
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
ports=()
while ((${#ports[@]} < 8)); do
  port=$(free_port)
  [[ " ${ports[*]} " == *" $port "* ]] || ports+=("$port")
done
certtool --generate-privkey --key-type=ecdsa --outfile "$work/server.key" 2>/dev/null
printf 'cn = "127.0.0.1"\nip_address = "127.0.0.1"\ntls_www_server\nsigning_key\nexpiration_days = 2\n' \
  >"$work/server.tmpl"
certtool --generate-self-signed --load-privkey "$work/server.key" --template "$work/server.tmpl" \
  --outfile "$work/server.pem" 2>/dev/null
pin=$(openssl x509 -noout -fingerprint -sha256 -in "$work/server.pem" | cut -d= -f2)
ssl="ssl(key=$work/server.key,cert=$work/server.pem)"
cat >"$work/ser2net.yaml" <<YAML
%YAML 1.1
---
connection: &paced-rfc2217
  accepter: telnet(rfc2217),tcp,127.0.0.1,${ports[0]}
  connector: serialdev,$paced_device,9600n81,local
connection: &paced-raw
  accepter: tcp,127.0.0.1,${ports[1]}
  connector: serialdev,$paced_device,1200e81,local
connection: &unpaced-rfc2217
  accepter: telnet(rfc2217),tcp,127.0.0.1,${ports[2]}
  connector: serialdev,$unpaced_device,9600n81,local
connection: &unpaced-raw
  accepter: tcp,127.0.0.1,${ports[3]}
  connector: serialdev,$unpaced_device,1200e81,local
connection: &paced-rfc2217-tls
  accepter: telnet(rfc2217),$ssl,tcp,127.0.0.1,${ports[4]}
  connector: serialdev,$paced_device,9600n81,local
connection: &paced-raw-tls
  accepter: $ssl,tcp,127.0.0.1,${ports[5]}
  connector: serialdev,$paced_device,1200e81,local
connection: &unpaced-rfc2217-tls
  accepter: telnet(rfc2217),$ssl,tcp,127.0.0.1,${ports[6]}
  connector: serialdev,$unpaced_device,9600n81,local
connection: &unpaced-raw-tls
  accepter: $ssl,tcp,127.0.0.1,${ports[7]}
  connector: serialdev,$unpaced_device,1200e81,local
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
"${cli[@]}" read "$work/texts.txt" --port "$paced_device" >/dev/null

# Writes through the device and its four ser2net ports; prints the five times.
run() {
  local kind=$1 device=$2 rfc_port=$3 raw_port=$4 rfc_tls_port=$5 raw_tls_port=$6
  local direct rfc raw rfc_tls raw_tls
  direct=$(timed "$kind-direct" "${cli[@]}" write "$work/texts.txt" --port "$device")
  sleep 0.5 # ser2net opens the device only for a connection; the direct write has let it go
  rfc=$(timed "$kind-rfc2217" "${cli[@]}" write "$work/texts.txt" --port "rfc2217://127.0.0.1:$rfc_port")
  sleep 0.5
  raw=$(timed "$kind-raw" "${cli[@]}" write "$work/texts.txt" --port "socket://127.0.0.1:$raw_port")
  sleep 0.5
  rfc_tls=$(timed "$kind-rfc2217-tls" "${cli[@]}" write "$work/texts.txt" \
    --port "rfc2217+tls://127.0.0.1:$rfc_tls_port" --tls-pin "sha256:$pin")
  sleep 0.5
  raw_tls=$(timed "$kind-raw-tls" "${cli[@]}" write "$work/texts.txt" \
    --port "socket+tls://127.0.0.1:$raw_tls_port" --tls-pin "sha256:$pin")
  sleep 0.5
  awk -v kind="$kind" -v direct="$direct" -v rfc="$rfc" -v raw="$raw" -v rfc_tls="$rfc_tls" \
    -v raw_tls="$raw_tls" 'BEGIN {
    printf "%-8s direct pty      %7.1f s\n", kind, direct
    printf "%-8s rfc2217://      %7.1f s   ratio %.3f\n", kind, rfc, rfc / direct
    printf "%-8s socket://       %7.1f s   ratio %.3f\n", kind, raw, raw / direct
    printf "%-8s rfc2217+tls://  %7.1f s   ratio %.3f\n", kind, rfc_tls, rfc_tls / direct
    printf "%-8s socket+tls://   %7.1f s   ratio %.3f\n", kind, raw_tls, raw_tls / direct
  }'
}

run unpaced "$unpaced_device" "${ports[2]}" "${ports[3]}" "${ports[6]}" "${ports[7]}"
run paced "$paced_device" "${ports[0]}" "${ports[1]}" "${ports[4]}" "${ports[5]}"
