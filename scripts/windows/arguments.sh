# Sourced by build.sh and test.sh with their arguments, [BUILD_DIR] [-- MORE...]: sets
# here, root, build (default build-windows/), cache and the array more.
here=$(cd "$(dirname "${BASH_SOURCE[1]}")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$root/build-windows
if [[ $# -gt 0 && $1 != -- ]]; then
  build=$1
  shift
fi
[[ ${1:-} == -- ]] && shift
more=("$@")
cache=${DIZAZUZ_WINDOWS_CACHE:-$root/.cache/windows}
