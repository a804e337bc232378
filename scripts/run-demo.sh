#!/usr/bin/env bash
# Builds everything and starts the control station.
#
# For real cameras, point the station at an installed NDI runtime with
# NDI_RUNTIME_DIR_V6 (or _V5, _V4): it then starts alone. Otherwise it starts
# four simulated cameras and shows them:
# - through the vendor's NDI runtime that scripts/setup.sh fetched
#   (build/ndi-runtime/lib/libndi.so.6), when run as root: the runtime gives
#   every source the address of the machine it runs on, so each camera runs
#   on a host of its own, a network namespace tavdemoN at 10.70.N.2 joined to
#   this machine by a veth pair (10.70.N.1 on this side); the station finds
#   them without mDNS through a runtime configuration that lists them
#   (NDI_CONFIG_DIR);
# - otherwise through the stand-in runtime (build/ndi-standin/libndi.so.4),
#   cameras on loopback addresses.
#
#   scripts/run-demo.sh                 # build, cameras if needed, station
#   TAVLIN_DEMO_CAMERAS=2 scripts/run-demo.sh
#   TAVLIN_DEMO_SIZE=1920x1080 scripts/run-demo.sh
#   TAVLIN_DEMO_RUNTIME=standin scripts/run-demo.sh   # the stand-in even as root
#   TAVLIN_DEMO_LOADED=1 scripts/run-demo.sh   # the cameras checked in their tiles
#
# With TAVLIN_DEMO_LOADED=1 the station starts from a station file of the
# demo's own (in a temporary configuration folder, never yours) that has the
# cameras checked; TAVLIN_START_VIEW=advanced then opens the advanced mode
# once they are read.
#
# The station needs an X display ($DISPLAY); scripts/screenshot.sh runs it
# under Xvfb instead. Closing the window stops the simulated cameras too.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)

cmake -S . -B build >/dev/null
cmake --build build -j"$(nproc)"

if [ -z "${DISPLAY:-}" ]; then
  echo "run-demo: no X display (DISPLAY is not set); try scripts/screenshot.sh" >&2
  exit 1
fi

if [ -n "${NDI_RUNTIME_DIR_V6:-}${NDI_RUNTIME_DIR_V5:-}${NDI_RUNTIME_DIR_V4:-}" ]; then
  echo "run-demo: using the NDI runtime you named; looking for real cameras"
  exec build/bin/tavlin-manager "$@"
fi

count=${TAVLIN_DEMO_CAMERAS:-4}
size=${TAVLIN_DEMO_SIZE:-1280x720}
# Realistic habits: completions arrive when a motion ends, replies may come
# in one datagram or on socket 2, as real cameras do.
common=(--width "${size%x*}" --height "${size#*x}" --fps 30 --realistic)
vendor="$ROOT/build/ndi-runtime/lib"
pids=()
hosts=()
config=""
stationdir=""

# With TAVLIN_DEMO_LOADED=1, a station file of the demo's own with the cameras
# at ADDRESSES (host:port) checked in tiles 1 to 4.
demo_station() {
  [ "${TAVLIN_DEMO_LOADED:-0}" = 1 ] || return 0
  stationdir=$(mktemp -d)
  mkdir -p "$stationdir/tavlin"
  local cameras="" tile=0
  for a in "$@"; do
    cameras="${cameras:+$cameras,}{\"address\":\"$a\",\"name\":\"CAMSIM (Camera $((tile + 1)))\",\"url\":\"$a\",\"serial\":false,\"checked\":true,\"tile\":$tile}"
    tile=$((tile + 1))
  done
  printf '{"version":1,"cameras":[%s],"panes":{"address":true,"log":true},"highQuality":false}\n' \
    "$cameras" >"$stationdir/tavlin/station.json"
  export XDG_CONFIG_HOME="$stationdir"
}

cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
  for h in "${hosts[@]}"; do
    ip netns delete "$h" 2>/dev/null || true
    ip link delete "${h}h" 2>/dev/null || true
  done
  [ -n "$config" ] && rm -rf "$config"
  [ -n "$stationdir" ] && rm -rf "$stationdir"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# Starts a simulator with ARGS (after an optional "ip netns exec NAME") and
# waits for its ready line.
start_camera() {
  local ready
  ready=$(mktemp)
  "$@" >"$ready" &
  pids+=($!)
  for _ in $(seq 100); do
    grep -q '^camera ip=' "$ready" 2>/dev/null && break
    sleep 0.1
  done
  rm -f "$ready"
}

if [ "${TAVLIN_DEMO_RUNTIME:-vendor}" = vendor ] && [ -e "$vendor/libndi.so.6" ] && [ "$(id -u)" -eq 0 ] &&
   ip netns list >/dev/null 2>&1; then
  config=$(mktemp -d)
  ips=""
  for n in $(seq "$count"); do
    h="tavdemo$n"
    ip netns delete "$h" 2>/dev/null || true
    ip link delete "${h}h" 2>/dev/null || true
    ip netns add "$h"
    hosts+=("$h")
    ip link add "${h}h" type veth peer name "${h}p"
    ip link set "${h}p" netns "$h"
    ip addr add "10.70.$n.1/24" dev "${h}h"
    ip link set "${h}h" up
    ip netns exec "$h" ip addr add "10.70.$n.2/24" dev "${h}p"
    ip netns exec "$h" ip link set "${h}p" up
    ip netns exec "$h" ip link set lo up
    ips="${ips:+$ips,}10.70.$n.2"
  done
  printf '{"ndi":{"networks":{"ips":"%s"}}}\n' "$ips" >"$config/ndi-config.v1.json"
  export NDI_RUNTIME_DIR_V6="$vendor" NDI_CONFIG_DIR="$config"
  for n in $(seq "$count"); do
    start_camera ip netns exec "tavdemo$n" build/bin/tavlin-camsim "${common[@]}" --ndi-runtime \
      --ip "10.70.$n.2,name=CAMSIM (Camera $n)"
  done
  echo "run-demo: simulated cameras at 10.70.1.2 to 10.70.$count.2 through the vendor's NDI runtime" \
       "($vendor/libndi.so.6)"
  demo_station $(for n in $(seq "$count"); do echo "10.70.$n.2:5961"; done)
  build/bin/tavlin-manager "$@"
else
  echo "run-demo: the vendor's NDI runtime needs root and build/ndi-runtime (scripts/setup.sh);" \
       "using the stand-in runtime"
  args=("${common[@]}")
  for n in $(seq "$count"); do
    args+=(--ip "127.0.0.$((10 + n)),name=CAMSIM (Camera $n)")
  done
  start_camera build/bin/tavlin-camsim "${args[@]}"
  demo_station $(for n in $(seq "$count"); do echo "127.0.0.$((10 + n)):5961"; done)
  # The cameras hold port 52381 on their own loopback addresses, so the
  # station takes its VISCA replies on 127.0.0.1 rather than on all interfaces.
  TAVLIN_VISCA_BIND=${TAVLIN_VISCA_BIND:-127.0.0.1} NDI_RUNTIME_DIR_V4="$ROOT/build/ndi-standin" \
    build/bin/tavlin-manager "$@"
fi
