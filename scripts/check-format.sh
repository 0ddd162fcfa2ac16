#!/usr/bin/env bash
# check-format.sh [--fix]: every tracked C++ file must be as the project's .clang-format
# writes it. With --fix, rewrites the files that differ instead of failing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

if ! command -v clang-format >/dev/null; then
  echo "check-format.sh: clang-format is not installed (scripts/setup.sh --tests installs it)." >&2
  exit 2
fi

mapfile -d '' files < <(git ls-files -z -- '*.cpp' '*.h')
if [[ ${1:-} == --fix ]]; then
  clang-format -i -- "${files[@]}"
  exit 0
fi
report=$(mktemp)
trap 'rm -f "$report"' EXIT
if ! clang-format --dry-run --Werror -- "${files[@]}" 2>"$report"; then
  grep -E '^[^ ]+:[0-9]+:[0-9]+: error' "$report" | cut -d: -f1 | sort -u |
    sed 's/^/  not formatted: /' >&2
  echo "check-format.sh: run scripts/check-format.sh --fix and commit the result." >&2
  exit 1
fi
