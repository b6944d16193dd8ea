#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the Debian package
# (cpack) need, Qt's own translations (its dialogs and buttons in Russian),
# and the X server and window manager the tests show the windows on (xvfb,
# openbox), skipping apt entirely when every one of them is already present.
# Packages named as arguments are wanted as well (the run command adds the
# help viewer):
#   tools/setup.sh [package...]
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
packages="qt6-base-dev qt6-qpa-plugins qt6-translations-l10n libgtest-dev libbenchmark-dev
  libeigen3-dev libboost-dev libcerf-dev libmuparser-dev cmake g++ ninja-build desktop-file-utils libchm-dev dpkg-dev file xvfb openbox $*"
# The help compiler alone, without the Pascal compiler it recommends.
lean_packages="fp-utils"

# A check that found everything leaves a stamp holding its list in build/
# (one for each set of arguments): while the package database is older than
# the stamp, nothing is asked.
arguments="$*"
stamp="$repo/build/.packages${arguments:+-${arguments// /-}}"
if [ "$stamp" -nt /var/lib/dpkg/status ]; then
  read -r -d '' checked < "$stamp" || true
  [ "$checked" != "$packages $lean_packages" ] || exit 0
fi

# One query for all of them: the names dpkg knows as installed (it fails
# for a name it has never seen, which then counts as missing).
# shellcheck disable=SC2086
installed=" $({ dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' $packages $lean_packages 2>/dev/null || true; } |
  awk '$1 == "ii" { printf "%s ", $2 }') "
# The names of the list that are not installed.
missing_of() {
  local p missing=""
  for p in $1; do
    [[ $installed == *" $p "* ]] || missing="$missing $p"
  done
  echo "$missing"
}
missing=$(missing_of "$packages")
missing_lean=$(missing_of "$lean_packages")
if [ -n "$missing$missing_lean" ]; then
  sudo=""
  [ "$(id -u)" = 0 ] || sudo="sudo"
  echo "Installing:$missing$missing_lean"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  # shellcheck disable=SC2086
  [ -z "$missing" ] || $sudo apt-get install -y -qq $missing
  # shellcheck disable=SC2086
  [ -z "$missing_lean" ] || $sudo apt-get install -y -qq --no-install-recommends $missing_lean
fi
mkdir -p "$repo/build"
printf '%s' "$packages $lean_packages" > "$stamp"
