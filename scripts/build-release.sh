#!/usr/bin/env bash
# build-release.sh DIR [cmake options...]: the Release build users get, as ./run.sh makes
# it. ./test.sh builds the same configuration (with warnings as errors) so that CI proves
# it on every change.
set -euo pipefail
dir=$1
shift
"$(dirname "$0")/build.sh" "$dir" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF "$@"
