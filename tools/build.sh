#!/usr/bin/env bash
# Configures and builds one build tree:
#   tools/build.sh <dir> [--target <name>] [cmake options...]
# Every target is built unless one is named, with VEXORA_JOBS jobs (the
# number of cores unless set).
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
dir=$1; shift
target=()
if [ "${1:-}" = --target ]; then
  target=(--target "$2"); shift 2
fi
cmake -S "$repo" -B "$repo/$dir" "$@" > /dev/null
cmake --build "$repo/$dir" -j "${VEXORA_JOBS:-$(nproc)}" "${target[@]}"
