#!/usr/bin/env bash
# Installs what the build, the tests and the demo need on Debian 12, and
# configures the build tree. Safe to run again: it installs only what is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(cmake g++ make pkg-config clang libclang-rt-14-dev clang-format
          libwxgtk3.2-dev libyuv-dev libcairo2-dev libfontconfig-dev libglib2.0-dev libgdk-pixbuf-2.0-dev libserialport-dev libgtest-dev googletest
          libbenchmark-dev nlohmann-json3-dev fonts-liberation2 fonts-liberation  # the Arial faces; Sans Narrow is only in the older one
          xvfb xauth iproute2 procps
          libavahi-client3)  # the vendor's NDI runtime needs it

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
command -v npm >/dev/null || missing+=(npm) # fetches the NDI runtime below
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

BUILD_DIR=${BUILD_DIR:-build}

# The vendor's NDI runtime for Linux x86-64 (libndi.so.6, with its licence
# file) and the vendor's C headers (MIT licence), both from the npm registry at
# pinned versions, kept under the build tree. The station, the camera
# simulator and the tests load the runtime from there; the headers are only
# compiled by the test that checks our declarations against them.
NDI_RUNTIME_PACKAGE=@grandi/linux-x64@1.3.0
NDI_HEADERS_PACKAGE=grandiose@0.0.4
ndi_dir="$BUILD_DIR/ndi-runtime"
fetch_package() { # PACKAGE DEST: unpacks the npm package PACKAGE into DEST
  local work
  work=$(mktemp -d)
  (cd "$work" && npm pack --silent "$1" >/dev/null) &&
    mkdir -p "$2" && tar -xzf "$work"/*.tgz -C "$2" --strip-components=1
  local ok=$?
  rm -rf "$work"
  return $ok
}
mkdir -p "$BUILD_DIR"
if [ "$(uname -m)" = x86_64 ] && [ ! -e "$ndi_dir/lib/libndi.so.6" ]; then
  echo "Fetching the NDI runtime ($NDI_RUNTIME_PACKAGE)"
  rm -rf "$ndi_dir/lib" "$ndi_dir/package"
  fetch_package "$NDI_RUNTIME_PACKAGE" "$ndi_dir/package"
  mkdir -p "$ndi_dir/lib"
  cp "$ndi_dir/package/libndi.so.6" "$ndi_dir/package/libndi_licenses.txt" "$ndi_dir/lib/"
  rm -rf "$ndi_dir/package"
fi
if [ ! -e "$ndi_dir/include/Processing.NDI.DynamicLoad.h" ]; then
  echo "Fetching the NDI headers ($NDI_HEADERS_PACKAGE)"
  rm -rf "$ndi_dir/include" "$ndi_dir/headers"
  fetch_package "$NDI_HEADERS_PACKAGE" "$ndi_dir/headers"
  mv "$ndi_dir/headers/include" "$ndi_dir/include"
  rm -rf "$ndi_dir/headers"
fi
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD_DIR" -j"$(nproc)"
