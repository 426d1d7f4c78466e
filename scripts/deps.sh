#!/usr/bin/env bash
# Installs the Debian packages the build needs, when some are missing.
set -euo pipefail
packages=(build-essential cmake ninja-build ccache pkg-config zlib1g-dev libsdl2-dev libx11-dev libsdl2-mixer-dev libenet-dev libepoxy-dev
  libgl1-mesa-dri libegl-mesa0 libgl1-mesa-dev libtinygltf-dev libstb-dev libgtest-dev libgmock-dev
  libbenchmark-dev clang clang-format libclang-rt-dev lld fonts-dejavu-core python3)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
