#!/usr/bin/env bash
# Times the run command when nothing changed since the last build: `bash
# tools/run.sh` (package check, build, launcher) up to the launcher. Run
# without a screen, the launcher ends there with its message, so the time
# is that of everything before the program starts. Prints the elapsed time
# and the processor time (user + system) of each start and their medians.
#   bench/second-start.sh [runs]        (5 unless given)
# A first start, which may install or build, is not counted.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-5}

start() {
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_DATA_HOME=/nonexistent \
    bash "$repo/tools/run.sh" > /dev/null 2> "$repo/build/second-start.log" || true
  grep -q "нет графического экрана" "$repo/build/second-start.log" ||
    { cat "$repo/build/second-start.log"; exit 1; }
}

start
elapsed=()
processor=()
TIMEFORMAT='%R %U %S'
for k in $(seq "$runs"); do
  read -r real user system < <({ time start; } 2>&1)
  elapsed+=("$(awk -v t="$real" 'BEGIN { printf "%d", t * 1000 }')")
  processor+=("$(awk -v u="$user" -v s="$system" 'BEGIN { printf "%d", (u + s) * 1000 }')")
  echo "start $k: launcher reached after ${elapsed[-1]} ms (processor ${processor[-1]} ms)"
done

median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
echo "median of $runs: $(median "${elapsed[@]}") ms elapsed, $(median "${processor[@]}") ms processor"
