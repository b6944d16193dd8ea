#!/usr/bin/env bash
# Installs what is missing, builds and starts Vexora.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
# The help opens in the desktop's viewer for it (xdg-utils), else in xchm.
bash "$repo/tools/setup.sh" xchm xdg-utils
# The launcher needs the program alone (with the tables it seeds and the
# help); tests and benchmarks are left as they are.
bash "$repo/tools/build.sh" build --target vexora
exec bash "$repo/tools/vexora-launch"
