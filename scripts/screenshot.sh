#!/usr/bin/env bash
# Takes a screenshot of the running station under a virtual X display.
#
#   scripts/screenshot.sh [OUTPUT.png] [SECONDS]
#
# Starts Xvfb on a free display, runs scripts/run-demo.sh there (simulated
# cameras and the stand-in runtime unless a runtime is installed), waits for
# the station's window and then SECONDS more (default 4), writes the screen to
# OUTPUT.png (default build/screenshot.png) and stops everything again.
# TAVLIN_SCREEN=WxH sets the size of the virtual screen (default 1600x1000).
# Needs Xvfb, ImageMagick's import and xwininfo; installs them when missing
# and run as root.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build/screenshot.png}
wait=${2:-4}

if ! command -v import >/dev/null || ! command -v xwininfo >/dev/null; then
  if [ "$(id -u)" -eq 0 ]; then
    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
      imagemagick x11-utils >/dev/null
  else
    echo "screenshot: ImageMagick's import or xwininfo is missing (apt-get install imagemagick x11-utils)" >&2
    exit 1
  fi
fi

display=
for n in $(seq 70 99); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
    display=":$n"
    break
  fi
done
[ -n "$display" ] || { echo "screenshot: no free X display number" >&2; exit 1; }

Xvfb "$display" -screen 0 "${TAVLIN_SCREEN:-1600x1000}x24" -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
demo=
cleanup() {
  if [ -n "$demo" ]; then
    kill -- "-$demo" 2>/dev/null || true # the demo's process group: station and cameras
    wait "$demo" 2>/dev/null || true
  fi
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
for _ in $(seq 50); do
  [ -e "/tmp/.X11-unix/X${display#:}" ] && break
  sleep 0.1
done

# Build first, so that the wait below is for the window and not the compiler.
cmake -S . -B build >/dev/null
cmake --build build -j"$(nproc)" >/dev/null

DISPLAY=$display setsid scripts/run-demo.sh &
demo=$!
# The demo builds and starts the cameras first: wait for the window (a minute
# at most), then for the pictures.
for _ in $(seq 600); do
  DISPLAY=$display xwininfo -root -tree 2>/dev/null | grep -q '"TAVLIN Manager' && break
  sleep 0.1
done
sleep "$wait"
mkdir -p "$(dirname "$out")"
DISPLAY=$display import -window root "$out"
echo "screenshot: $out"
