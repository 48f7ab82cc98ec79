#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Kelvane
# need, when any of them is missing. Safe to run again: it does nothing then.
set -euo pipefail

packages=(
  g++ cmake ninja-build make pkg-config dpkg-dev desktop-file-utils man-db
  libacl1-dev libattr1-dev
  qt6-base-dev qt6-svg-dev libgl-dev libeigen3-dev hershey-fonts-data
  libxlsxwriter-dev libminizip-dev libexpat1-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-liberation fonts-ipafont-gothic
  clang-14 libclang-rt-14-dev valgrind time
  python3-minimal
)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
