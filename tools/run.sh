#!/usr/bin/env bash
# Installs what is missing, builds and starts Vexora.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
bash "$repo/tools/setup.sh"
bash "$repo/tools/build.sh" build
exec bash "$repo/tools/vexora-launch"
