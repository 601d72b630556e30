#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing need. Runs apt-get as root,
# or through sudo when not root. Packages already present are left alone.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-serialport-dev libgl1-mesa-dev qt6-qpa-plugins fonts-dejavu-core
  libfftw3-dev libjsoncpp-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth
  clang-format clang-tidy
  clang libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
else
  as_root=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
