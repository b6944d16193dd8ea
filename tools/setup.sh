#!/usr/bin/env bash
# Installs the Debian packages the build needs, and Qt's own translations
# (its dialogs and buttons in Russian), skipping apt entirely when every one
# of them is already present. Further packages may be named as arguments
# (tools/fuzz.sh names its own).
set -euo pipefail
packages="qt6-base-dev qt6-qpa-plugins qt6-translations-l10n libgtest-dev libbenchmark-dev libeigen3-dev libboost-dev libcerf-dev cmake g++ make $*"
missing=""
for p in $packages; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done
if [ -n "$missing" ]; then
  sudo=""
  [ "$(id -u)" = 0 ] || sudo="sudo"
  echo "Installing:$missing"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  # shellcheck disable=SC2086
  $sudo apt-get install -y -qq $missing
fi
