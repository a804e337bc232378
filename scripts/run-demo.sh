#!/usr/bin/env bash
# Builds everything and starts the control station.
#
# With an NDI runtime (NDI_RUNTIME_DIR_V4 names a directory holding
# libndi.so.4, or libndi.so.4 is on the library path) the station starts
# alone, for real cameras. Without one it starts simulated cameras and points
# the station at the stand-in runtime (build/ndi-standin/libndi.so.4).
#
#   scripts/run-demo.sh                 # build, cameras if needed, station
#   TAVLIN_DEMO_CAMERAS="127.0.0.21 127.0.0.22" scripts/run-demo.sh
#   TAVLIN_DEMO_SIZE=1920x1080 scripts/run-demo.sh
#
# The station needs an X display ($DISPLAY); scripts/screenshot.sh runs it
# under Xvfb instead. Closing the window stops the simulated cameras too.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake -S . -B build >/dev/null
cmake --build build -j"$(nproc)"

if [ -z "${DISPLAY:-}" ]; then
  echo "run-demo: no X display (DISPLAY is not set); try scripts/screenshot.sh" >&2
  exit 1
fi

have_runtime() {
  if [ -n "${NDI_RUNTIME_DIR_V4:-}" ]; then
    [ -e "$NDI_RUNTIME_DIR_V4/libndi.so.4" ]
  else
    ldconfig -p 2>/dev/null | grep -q 'libndi\.so\.4 '
  fi
}

if have_runtime; then
  echo "run-demo: using the NDI runtime ${NDI_RUNTIME_DIR_V4:-on the library path}"
  exec build/bin/tavlin-manager "$@"
fi

cameras=(${TAVLIN_DEMO_CAMERAS:-127.0.0.11 127.0.0.12 127.0.0.13 127.0.0.14})
size=${TAVLIN_DEMO_SIZE:-1280x720}
# Realistic habits: completions arrive when a motion ends, replies may come
# in one datagram or on socket 2, as real cameras do.
args=(--width "${size%x*}" --height "${size#*x}" --fps 30 --realistic)
n=1
for ip in "${cameras[@]}"; do
  args+=(--ip "$ip,name=CAMSIM (Camera $n)")
  n=$((n + 1))
done

# The simulator ends when its standard input closes, that is when this script ends.
ready=$(mktemp)
trap 'rm -f "$ready"' EXIT
exec 3> >(exec build/bin/tavlin-camsim "${args[@]}" --exit-with-stdin >"$ready")
for _ in $(seq 50); do
  [ "$(grep -c '^camera ip=' "$ready" 2>/dev/null || true)" -ge "${#cameras[@]}" ] && break
  sleep 0.1
done
echo "run-demo: simulated cameras at ${cameras[*]} (VISCA port 52381, video :5961)"

# The cameras hold port 52381 on their own loopback addresses, so the station
# takes its VISCA replies on 127.0.0.1 rather than on all interfaces.
TAVLIN_VISCA_BIND=${TAVLIN_VISCA_BIND:-127.0.0.1} NDI_RUNTIME_DIR_V4="$PWD/build/ndi-standin" \
  build/bin/tavlin-manager "$@" 3>&-
