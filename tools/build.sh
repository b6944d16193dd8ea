#!/usr/bin/env bash
# Configures and builds one build tree with Ninja:
#   tools/build.sh <dir> [--target <name>] [cmake options...]
# Every target is built unless one is named, with VEXORA_JOBS jobs (the
# number of cores unless set). A tree already configured is configured
# again only when options are given: its build files run CMake again by
# themselves when a CMakeLists.txt or a globbed folder changes. A tree of
# another generator is made anew.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
dir=$1; shift
target=()
if [ "${1:-}" = --target ]; then
  target=("$2"); shift 2
fi
tree="$repo/$dir"
if [ -f "$tree/CMakeCache.txt" ] && ! grep -qx "CMAKE_GENERATOR:INTERNAL=Ninja" "$tree/CMakeCache.txt"; then
  echo "Build tree $dir was made by another generator: making it anew with Ninja."
  rm -rf "$tree"
fi
if [ ! -f "$tree/build.ninja" ] || [ $# -gt 0 ]; then
  cmake -G Ninja -S "$repo" -B "$tree" "$@" > /dev/null
fi
ninja -C "$tree" -j "${VEXORA_JOBS:-$(nproc)}" "${target[@]}"
