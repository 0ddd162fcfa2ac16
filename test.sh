#!/usr/bin/env bash
# Sets up, builds and runs every test: the Release build that ./run.sh gives users, a
# normal build, clang-tidy over the core, then a build with AddressSanitizer and
# UndefinedBehaviorSanitizer, where any finding fails its test. Warnings are errors in all of them. Both test builds replay every
# fuzz corpus; when clang is present, each fuzz target also runs a few seconds under
# libFuzzer. The ThreadSanitizer build of the threaded tests is scripts/tsan.sh (kept out
# of here for time); the benchmarks are built, never run (bench/README.md).
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/setup.sh" --tests

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp

run_suite() {
  local dir=$1
  shift
  "$root/scripts/build.sh" "$dir" -DDIZAZUZ_WERROR=ON "$@"
  (cd "$root/$dir" && ctest --output-on-failure -j "$(nproc)" --timeout 300)
}

echo "== layers"
"$root/scripts/check-layers.sh"
echo "== formatting"
"$root/scripts/check-format.sh"
echo "== release build (as ./run.sh makes it)"
"$root/scripts/build-release.sh" build-release -DDIZAZUZ_WERROR=ON
"$root/scripts/check-release.sh" "$root/build-release"
"$root/scripts/check-package.sh" build-release
echo "== normal build"
run_suite build-tests -DCMAKE_BUILD_TYPE=RelWithDebInfo
echo "== clang-tidy over the core (the normal build's compile commands)"
"$root/scripts/tidy.sh" build-tests
echo "== sanitizer build (ASan + UBSan)"
run_suite build-asan -DCMAKE_BUILD_TYPE=Debug -DDIZAZUZ_SANITIZE=ON
echo "== fuzz targets under libFuzzer (a few seconds each)"
"$root/scripts/fuzz.sh" smoke
