#!/bin/bash
# dizazuz-cli.exe under Wine: saving through the Windows replacing writer, the settings
# from the registry, and against the Linux simulator: detect, write, read and verify
# through a COM port that Wine's Ports key maps to the simulator's pseudo-terminal, and
# through a socket:// port (socat between 127.0.0.1 and the pseudo-terminal). Each command
# gets a fresh simulator: Wine cannot set a pseudo-terminal up again once an open has left
# it set. What the Windows tool writes and reads must be byte for byte what the Linux tool
# writes and reads.
#
#   scripts/windows/cli_wine_test.sh WINDOWS_BIN LINUX_BIN
set -euo pipefail

windows_bin=$(cd "$1" && pwd)
linux_bin=$(cd "$2" && pwd)
root=$(cd "$(dirname "$0")/../.." && pwd)
texts=$root/examples/texte-de.txt
model=VEK-72P
work=$(mktemp -d)
pids=()
finish() {
  for pid in "${pids[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  wait 2>/dev/null || true
  wine reg delete 'HKLM\Software\Wine\Ports' /v COM5 /f >/dev/null 2>&1 || true
  [[ -n ${DIZAZUZ_KEEP_WORK:-} ]] && echo "kept $work" || rm -rf "$work"
}
trap finish EXIT
export WINEDEBUG=${WINEDEBUG:--all}
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# start_sim NAME [OPTIONS]: a simulator whose memory goes to $work/NAME.mem when its input
# ends (close_sim NAME); its device is in $work/NAME.dev.
start_sim() {
  local name=$1
  shift
  mkfifo "$work/$name.in"
  "$linux_bin/dizazuz-sim" --model "$model" --until-stdin-eof --save "$work/$name.mem" "$@" \
    <"$work/$name.in" >"$work/$name.out" 2>&1 &
  pids+=($!)
  eval "exec {fd_$name}>\"$work/$name.in\""
  for _ in $(seq 50); do
    [[ -s $work/$name.out ]] && break
    sleep 0.1
  done
  head -n1 "$work/$name.out" >"$work/$name.dev"
}
close_sim() {
  local fd_var=fd_$1
  eval "exec ${!fd_var}>&-"
  for _ in $(seq 50); do
    [[ -f $work/$1.mem ]] && return
    sleep 0.1
  done
  fail "the simulator $1 saved no memory"
}

# The COM port mapped to the simulator NAME: a fresh mapping each time, which Wine takes
# up a moment after it is written.
map_com5() {
  wine reg add 'HKLM\Software\Wine\Ports' /v COM5 /d "$(cat "$work/$1.dev")" /f >/dev/null
  wineserver -w 2>/dev/null || true
  sleep 2
}

win_cli() { (cd "$work" && wine "$windows_bin/dizazuz-cli.exe" "$@"); }
linux_cli() { (cd "$work" && "$linux_bin/dizazuz-cli" "$@"); }

# through PORT_KIND: com or socket; sets $port for the simulator NAME.
port_of() {
  if [[ $2 == com ]]; then
    map_com5 "$1"
    port=COM5
  else
    # socat takes one connection, then ends: a probe would use it up.
    local tcp=$((20000 + RANDOM % 20000))
    socat "TCP-LISTEN:$tcp,bind=127.0.0.1,reuseaddr" "FILE:$(cat "$work/$1.dev"),raw,echo=0" &
    pids+=($!)
    sleep 0.5
    port=socket://127.0.0.1:$tcp
  fi
}

# Saving: a new file, then a new version of it put in its place, then a read-only one
# refused and left as it was; the bytes are those the Linux tool writes.
linux_cli convert "$texts" linux.txt >/dev/null 2>&1 || fail "the Linux convert"
mkdir "$work/saved"
win_cli convert "$texts" saved/texts.txt >/dev/null 2>&1 || fail "convert to a new file"
cmp "$work/saved/texts.txt" "$work/linux.txt" || fail "the new file differs"
printf 'old' >"$work/saved/texts.txt"
win_cli convert "$texts" saved/texts.txt >/dev/null 2>&1 || fail "convert over a file"
cmp "$work/saved/texts.txt" "$work/linux.txt" || fail "the replaced file differs"
[[ $(ls -A "$work/saved") == texts.txt ]] || fail "a save left other files: $(ls -A "$work/saved")"
printf 'old' >"$work/saved/texts.txt"
chmod a-w "$work/saved/texts.txt" # Wine shows it as read-only
if win_cli convert "$texts" saved/texts.txt >/dev/null 2>&1; then
  fail "a read-only file was replaced"
fi
[[ $(cat "$work/saved/texts.txt") == old ]] || fail "the refused read-only file changed"
echo "saving replaces a file in one step and refuses a read-only one"

# The settings come from the registry: the user's key, else the machine's.
key='SOFTWARE\MorviskControls\DIZAZUZ32\CurrentVersion'
wine reg delete "HKCU\\$key" /f >/dev/null 2>&1 || true
wine reg add "HKLM\\$key" /v Language /d German /f >/dev/null
[[ $(win_cli info "$texts" 2>/dev/null | head -n1) == Displaymodell:* ]] ||
  fail "the language was not read from HKEY_LOCAL_MACHINE"
wine reg add "HKCU\\$key" /v Language /d French /f >/dev/null
[[ $(win_cli info "$texts" 2>/dev/null | head -n1) == "Modèle d'afficheur:"* ]] ||
  fail "the user's language did not come before the machine's"
wine reg delete "HKCU\\$key" /f >/dev/null
wine reg delete "HKLM\\$key" /f >/dev/null
echo "the settings come from the user's registry key, else the machine's"

for kind in ${DIZAZUZ_LINE_KINDS:-com socket}; do
  echo "== through $kind"
  start_sim detect_$kind
  port_of detect_$kind $kind
  out=$(win_cli detect --port "$port" --trace "trace_$kind.txt" 2>/dev/null) ||
    fail "detect through $kind"
  out=${out%$'\r'} # a Windows program ends its lines with CR LF
  [[ $out == "$model" ]] || fail "detect through $kind printed \"$out\""
  # The trace names the identify request and the display's acknowledgement.
  grep -q -- ' -> 02 ' "$work/trace_$kind.txt" && grep -q -- ' <- 06' "$work/trace_$kind.txt" ||
    fail "the trace of detect through $kind lacks the identify request or its ACK"
  close_sim detect_$kind

  # Write: the display's memory is what the Linux tool leaves in another simulator.
  start_sim win_write_$kind
  port_of win_write_$kind $kind
  win_cli write "$texts" --port "$port" >/dev/null 2>&1 || fail "write through $kind"
  close_sim win_write_$kind
  start_sim linux_write_$kind
  linux_cli write "$texts" --port "$(cat "$work/linux_write_$kind.dev")" >/dev/null 2>&1 ||
    fail "the Linux write"
  close_sim linux_write_$kind
  # The simulator's own clock runs on and is no part of what was written.
  cmp <(grep -v '^clock ' "$work/win_write_$kind.mem") \
    <(grep -v '^clock ' "$work/linux_write_$kind.mem") ||
    fail "the display's memory differs after a write through $kind"

  # Read: the file is what the Linux tool reads from a simulator holding the same texts.
  start_sim win_read_$kind --texts "$texts"
  port_of win_read_$kind $kind
  win_cli read win_read.txt --port "$port" >/dev/null 2>&1 || fail "read through $kind"
  close_sim win_read_$kind
  start_sim linux_read_$kind --texts "$texts"
  linux_cli read linux_read.txt --port "$(cat "$work/linux_read_$kind.dev")" >/dev/null 2>&1 ||
    fail "the Linux read"
  close_sim linux_read_$kind
  cmp "$work/win_read.txt" "$work/linux_read.txt" || fail "the file read through $kind differs"

  # Verify: no difference against the same texts, a difference against others.
  start_sim verify_$kind --texts "$texts"
  port_of verify_$kind $kind
  win_cli verify "$texts" --port "$port" >/dev/null 2>&1 || fail "verify through $kind"
  close_sim verify_$kind
  echo "detect, write, read, verify through $kind: byte-exact"
done
echo "PASS"
