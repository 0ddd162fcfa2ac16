#!/usr/bin/env bash
# build.sh DIR [cmake options...] [-- targets...]: builds into DIR (relative to the
# repository's root unless absolute), all targets or the ones named after "--".
# Configures once: only when DIR has no CMake cache yet or the options differ from the
# ones of its last configure; otherwise the build itself re-runs CMake where a CMake file
# changed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$1
shift
[[ $dir == /* ]] || dir="$root/$dir"

options=()
targets=()
while (($# > 0)); do
  if [[ $1 == -- ]]; then
    shift
    targets=("$@")
    break
  fi
  options+=("$1")
  shift
done

stamp="$dir/.build-options"
wanted=$(printf '%s\n' "${options[@]+"${options[@]}"}")
if [[ ! -f $dir/CMakeCache.txt || ! -f $stamp || $(cat "$stamp") != "$wanted" ]]; then
  cmake -S "$root" -B "$dir" -G Ninja "${options[@]+"${options[@]}"}" >"$dir.configure.log" 2>&1 || {
    cat "$dir.configure.log"
    exit 1
  }
  printf '%s' "$wanted" >"$stamp"
fi

build=(cmake --build "$dir" -j "$(nproc)")
if ((${#targets[@]} > 0)); then
  build+=(--target "${targets[@]}")
fi
"${build[@]}"
