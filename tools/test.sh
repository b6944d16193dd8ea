#!/usr/bin/env bash
# Installs what is missing, builds and runs every test; then builds the core
# libraries again with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs their tests and the fuzzing harnesses' replays (each harness over its
# seeds and regressions, fuzz/). Any failure or sanitizer finding fails the
# run. VEXORA_JOBS sets the number of jobs (the number of cores unless set).
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
jobs=${VEXORA_JOBS:-$(nproc)}
bash "$repo/tools/setup.sh"

bash "$repo/tools/build.sh" build
QT_QPA_PLATFORM=offscreen ctest --test-dir "$repo/build" --output-on-failure -j "$jobs"

bash "$repo/tools/build.sh" build-sanitize -DVEXORA_CORE_ONLY=ON -DVEXORA_SANITIZE=ON -DVEXORA_BENCH=OFF
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$repo/build-sanitize" --output-on-failure -j "$jobs"
