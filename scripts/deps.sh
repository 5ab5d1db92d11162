#!/usr/bin/env bash
# Installs the Debian packages Primordial needs to build, test and run.
# Safe to run repeatedly: only missing packages are installed.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config ninja-build
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libsdl2-image-dev
  libepoxy-dev libglm-dev libbox2d-dev nlohmann-json3-dev libtweeny-dev
  libsqlite3-dev libcurl4-openssl-dev libcpp-httplib-dev libcli11-dev
  libfontconfig-dev libpng-dev fonts-wqy-microhei fonts-league-spartan
  openjdk-17-jdk-headless
  libgtest-dev libgmock-dev libbenchmark-dev
  python3 debootstrap
  clang-format glslang-tools xvfb xauth libgl1-mesa-dri libglx-mesa0 mesa-utils
  clang libclang-rt-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "deps: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
