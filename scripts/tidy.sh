#!/usr/bin/env bash
# tidy.sh [BUILD_DIR] [FILE_REGEX]: runs clang-tidy with the project's .clang-tidy over the
# Qt-free core (common, platform, language, texts, comm), using BUILD_DIR's compile
# commands (build-dev by default; configure it first, see the README). Fails when a check
# reports anything.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build-dev}
[[ $build == /* ]] || build="$root/$build"
files=${2:-"$root/src/(common|platform|language|texts|comm)/.*\\.cpp$"}

if ! command -v run-clang-tidy >/dev/null; then
  echo "tidy.sh: clang-tidy is not installed (scripts/setup.sh --tests installs it)." >&2
  exit 2
fi
if [[ ! -f $build/compile_commands.json ]]; then
  echo "tidy.sh: $build has no compile_commands.json; configure it with cmake first." >&2
  exit 2
fi

log=$(mktemp)
trap 'rm -f "$log"' EXIT
run-clang-tidy -quiet -p "$build" -j "$(nproc)" "$files" >"$log" 2>&1 || true
# Only the findings, each once (a header's finding is reported for every file including it).
sed 's/\x1b\[[0-9;]*m//g' "$log" | grep -E '^/.*: (warning|error): ' | sort -u >"$log.findings" || true
if [[ -s $log.findings ]]; then
  cat "$log.findings"
  echo "tidy.sh: $(wc -l <"$log.findings") findings" >&2
  rm -f "$log.findings"
  exit 1
fi
rm -f "$log.findings"
echo "tidy.sh: no findings"
