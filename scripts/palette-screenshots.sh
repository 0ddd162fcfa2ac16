#!/usr/bin/env bash
# palette-screenshots.sh [BINDIR] [OUTDIR]: photographs the real main window at scale 1
# and 2, in the light palette and in GNOME's dark one (Adwaita:dark through Qt's gtk3
# platform theme), with texts that hold variable and time/date digits and full-length
# lines, so that a look shows whether any digit is hard to read or any text is cut; and the
# window in French and in Spanish. Runs under its own Xvfb; needs the packages that `scripts/setup.sh --tests`
# installs. BINDIR defaults to build-release/bin, OUTDIR to docs/readability.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-$root/build-release/bin}
out=${2:-$root/docs/readability}
mkdir -p "$out"

work=$(mktemp -d "${TMPDIR:-/tmp}/dizazuz-shots.XXXXXX")
xvfb_pid=
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 2400x1600x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 100); do
  DISPLAY=$display xdotool getdisplaygeometry >/dev/null 2>&1 && break
  sleep 0.05
done
export DISPLAY=$display

# The sample: normal characters, variable digits (#) and time/date digits (^), and lines
# as long as the model takes. Written by the command-line tool, as a user would.
cat >"$work/sample.csv" <<'EOF'
Text,Line 1,Line 2
Product,VEK-72,
0,Tank level #1#2#3 l,Time ^3^2:^1^0 on ^5^4
1,Pressure #1.#2 bar,Limit #3.#4 bar
2,ABCDEFGHIJKLMNOPQRST,abcdefghijklmnopqrst
3,Pump 5 running,since ^3^2:^1^0
EOF
"$bin/dizazuz-cli" convert "$work/sample.csv" "$work/sample.txt" >/dev/null

shoot() { # NAME SCALE THEME(light|dark) [LANGUAGE]
  local name=$1 scale=$2 theme=$3 language=${4:-English}
  local home="$work/home-$name"
  mkdir -p "$home"
  printf 'REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\MorviskControls\\DIZAZUZ32\\CurrentVersion]\r\n"Language"="%s"\r\n' \
    "$language" >"$home/DIZAZUZ32.reg"
  local -a env=(HOME="$home" XDG_CONFIG_HOME="$home/.config" QT_SCALE_FACTOR="$scale"
    DIZAZUZ_SETTINGS="$home/DIZAZUZ32.reg" QT_QPA_PLATFORM=xcb)
  if [ "$theme" = dark ]; then
    env+=(QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark)
  else
    env+=(QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita)
  fi
  env "${env[@]}" "$bin/dizazuz" "$work/sample.txt" >"$work/$name.log" 2>&1 &
  local pid=$!
  local window=
  for _ in $(seq 1 200); do
    window=$(xdotool search --onlyvisible --name 'DIZAZUZ' 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && break
    sleep 0.05
  done
  if [ -z "$window" ]; then
    echo "palette-screenshots: the window did not come up ($name):" >&2
    cat "$work/$name.log" >&2
    kill "$pid" 2>/dev/null || true
    return 1
  fi
  sleep 2 # the splash goes and the list paints
  import -window "$window" "$out/main-window-$name.png"
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  echo "palette-screenshots: $out/main-window-$name.png"
}

shoot light-scale1 1 light
shoot dark-scale1 1 dark
shoot light-scale2 2 light
shoot dark-scale2 2 dark
# The languages whose words are longest: a cut caption shows here first.
shoot french-light-scale1 1 light French
shoot spanish-light-scale1 1 light Spanish
