#!/usr/bin/env bash
# fuzz.sh smoke | campaign SECONDS [TARGET...]
# Builds the fuzz targets with clang's libFuzzer (and ASan + UBSan) into build-fuzz, then
#   smoke     runs every target for a few seconds, as ./test.sh does;
#   campaign  runs each named target (all when none is named) for SECONDS, one job at a
#             time; new inputs land in build-fuzz/fuzz-found/TARGET, crashes in
#             build-fuzz/fuzz-crashes/TARGET. Copy the ones worth keeping, minimised
#             (the target's -minimize_crash=1 or -merge=1), into fuzz/corpus/TARGET.
# Does nothing but say so when clang is missing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir="$root/build-fuzz"
mode=${1:-smoke}

if ! command -v clang++ >/dev/null; then
  echo "fuzz.sh: clang++ is not installed; skipping the libFuzzer build."
  exit 0
fi

"$root/scripts/build.sh" "$dir" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDIZAZUZ_FUZZ=ON -DDIZAZUZ_SANITIZE=ON -DBUILD_TESTING=OFF \
  -DDIZAZUZ_GUI=OFF -DDIZAZUZ_WERROR=ON -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link" -- dizazuz_fuzzers

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

case "$mode" in
smoke)
  (cd "$dir" && ctest --output-on-failure -L fuzz-smoke)
  ;;
campaign)
  seconds=${2:?campaign needs a number of seconds}
  shift 2
  targets=("$@")
  if ((${#targets[@]} == 0)); then
    targets=($(cd "$root/fuzz/corpus" && ls))
  fi
  for target in "${targets[@]}"; do
    mkdir -p "$dir/fuzz-found/$target" "$dir/fuzz-crashes/$target"
    echo "== $target for ${seconds}s"
    "$dir/bin/fuzz_$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
      -artifact_prefix="$dir/fuzz-crashes/$target/" -print_final_stats=1 \
      "$dir/fuzz-found/$target" "$root/fuzz/corpus/$target" || exit 1
  done
  ;;
*)
  echo "usage: fuzz.sh smoke | campaign SECONDS [TARGET...]" >&2
  exit 2
  ;;
esac
