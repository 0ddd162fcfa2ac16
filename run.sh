#!/usr/bin/env bash
# Sets up, builds (Release) into build/ and starts the editor with the given arguments.
#   ./run.sh [FILE]      open FILE at start
#   ./run.sh --version   print the version (also --help)
#   ./run.sh --demo      also start the display simulator and point COM1 at it
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build-release.sh" build
bin="$root/build/bin"

if [ "${1:-}" = "--demo" ]; then
  shift
  exec "$root/scripts/demo.sh" "$bin" "$@"
fi
exec "$bin/dizazuz" "$@"
