#!/usr/bin/env bash
# Fuzzes every reader of text and files:
#   tools/fuzz.sh [seconds]
# Installs what is missing (clang and its fuzzer and sanitizer runtimes
# too), builds the whole program with clang in build-clang/ (warnings are
# errors, so clang's build is checked with every run), builds the harnesses
# of fuzz/ as libFuzzer programs under AddressSanitizer and
# UndefinedBehaviorSanitizer in build-fuzz/, and runs each for the given
# time (60 s unless given), VEXORA_JOBS of them side by side (the number
# of cores unless set). Each keeps its corpus in build-fuzz/corpus/<Name>/
# and starts from it, its seeds and its regressions. A crash, a timeout or
# a memory blow-up is minimised into fuzz/regressions/<Name>/ (which the
# test command replays) and reported with the one line that reproduces
# it; the run then fails.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
jobs=${VEXORA_JOBS:-$(nproc)}
export VEXORA_JOBS=$jobs
bash "$repo/tools/setup.sh" clang libclang-rt-14-dev

bash "$repo/tools/build.sh" build-clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS=-Werror
# The harnesses, over the Qt-free libraries that hold their readers.
bash "$repo/tools/build.sh" build-fuzz --target vexora_fuzzers -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS=-Werror -DVEXORA_FUZZ=ON -DVEXORA_CORE_ONLY=ON -DVEXORA_BENCH=OFF

fuzz="$repo/build-fuzz"
rm -rf "$fuzz/artifacts" "$fuzz/logs"
mkdir -p "$fuzz/corpus" "$fuzz/artifacts" "$fuzz/logs"
names=$(cd "$fuzz/fuzz" && find . -maxdepth 1 -name '*Fuzzer' -type f -executable |
  sed 's|^\./||; s|Fuzzer$||' | sort)

# One harness for the given time; its output in build-fuzz/logs/<Name>.log.
run() {
  local name=$1
  local corpora=("$fuzz/corpus/$name" "$repo/fuzz/seeds/$name")
  [ -d "$repo/fuzz/regressions/$name" ] && corpora+=("$repo/fuzz/regressions/$name")
  mkdir -p "$fuzz/corpus/$name" "$fuzz/artifacts/$name"
  "$fuzz/fuzz/${name}Fuzzer" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$fuzz/artifacts/$name/" "${corpora[@]}" \
    > "$fuzz/logs/$name.log" 2>&1 || true
}
export -f run
export fuzz repo seconds
echo "Fuzzing $(echo "$names" | wc -w) harnesses for $seconds s each, $jobs at a time"
echo "$names" | xargs -P "$jobs" -I{} bash -c 'run {}'

found=0
for name in $names; do
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$fuzz/logs/$name.log" | tail -1)
  printf '%-20s %12s executions\n' "$name" "${executions:-?}"
  for artifact in "$fuzz/artifacts/$name"/{crash,timeout,oom,leak}-*; do
    [ -e "$artifact" ] || continue
    found=1
    kept="$repo/fuzz/regressions/$name/$(basename "$artifact")"
    mkdir -p "$repo/fuzz/regressions/$name"
    # Minimised while it still fails; the input as found when it does not.
    "$fuzz/fuzz/${name}Fuzzer" -minimize_crash=1 -max_total_time=60 -timeout=25 \
      -rss_limit_mb=2048 -exact_artifact_path="$kept" "$artifact" \
      > "$fuzz/logs/$name.minimise.log" 2>&1 || true
    [ -s "$kept" ] || cp "$artifact" "$kept"
    echo "  $(basename "$artifact"): $fuzz/fuzz/${name}Fuzzer $kept"
  done
done
if [ "$found" = 1 ]; then
  echo "Faults found: each line above reproduces one; the logs are in $fuzz/logs/" >&2
  exit 1
fi
