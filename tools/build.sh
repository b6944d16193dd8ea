#!/usr/bin/env bash
# Configures and builds one build tree: tools/build.sh <dir> [cmake options...]
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
dir=$1; shift
cmake -S "$repo" -B "$repo/$dir" "$@" > /dev/null
cmake --build "$repo/$dir" -j "$(nproc)"
