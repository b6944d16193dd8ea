#!/usr/bin/env bash
# Installs what is missing, builds and starts Vexora.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
bash "$repo/tools/setup.sh"
# The launcher needs the program alone; tests and benchmarks are left as they are.
bash "$repo/tools/build.sh" build --target vexora
exec bash "$repo/tools/vexora-launch"
