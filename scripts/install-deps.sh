#!/usr/bin/env bash
# Installs the Debian packages the game builds against. Does nothing when all are present.
set -euo pipefail
packages=(
  build-essential cmake pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev
  libsqlite3-dev nlohmann-json3-dev libstb-dev
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev fonts-wqy-microhei
  libepoxy-dev librecast-dev libbullet-dev libenet-dev
  clang libclang-rt-14-dev
  xvfb xauth xdotool x11-apps libgl1-mesa-dri libglx-mesa0
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
