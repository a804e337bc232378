#!/usr/bin/env bash
# Installs what the build, the tests and the demo need on Debian 12, and
# configures the build tree. Safe to run again: it installs only what is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(cmake g++ make pkg-config clang libclang-rt-14-dev clang-format
          libwxgtk3.2-dev libyuv-dev libcairo2-dev libglib2.0-dev libserialport-dev libgtest-dev googletest
          libbenchmark-dev fonts-liberation2 fonts-liberation  # the Arial faces; Sans Narrow is only in the older one
          xvfb xauth iproute2 procps)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD_DIR" -j"$(nproc)"
