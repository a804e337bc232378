#!/usr/bin/env bash
# Starts simulated cameras as separate test hosts, each in its own network
# namespace with its own IP address, so that the application can talk to them
# on its specified ports unchanged (cameras on UDP 52381 at their own address,
# replies to the application's port 52381 on this host). Root only.
#
#   netns-cameras.sh start N [tavlin-camsim options...]   start N cameras
#   netns-cameras.sh stop                                  stop them, remove everything
#   netns-cameras.sh status                                list what runs
#
# Layout (NET defaults to 10.250.77, set CAMSIM_NET to change it; NAME
# defaults to camsim, set CAMSIM_NETNS_NAME, at most 7 letters, to run a
# second independent set):
#   bridge NAME-br0 on this host with NET.1/24
#   camera i (1 to 50) in namespace NAME-i, veth NAME-iH (host) <-> NAME-iC,
#   address NET.(10+i): the first camera is 10.250.77.11, the second 10.250.77.12 ...
# Options after N go to every tavlin-camsim, e.g. --realistic or --fault=delay.
# Logs and process ids are kept in /run/camsim-netns/.
set -euo pipefail

NET=${CAMSIM_NET:-10.250.77}
NAME=${CAMSIM_NETNS_NAME:-camsim}
BRIDGE=$NAME-br0
STATE=/run/$NAME-netns
HERE=$(cd "$(dirname "$0")" && pwd)
BIN=${CAMSIM_BIN:-$HERE/../build/bin/tavlin-camsim}

need_root() {
  if [ "$(id -u)" -ne 0 ]; then
    echo "netns-cameras.sh: network namespaces need root" >&2
    exit 1
  fi
}

stop() {
  need_root
  if [ -d "$STATE" ]; then
    for pidfile in "$STATE"/*.pid; do
      [ -e "$pidfile" ] || continue
      pid=$(cat "$pidfile")
      kill "$pid" 2>/dev/null || true
      for _ in $(seq 20); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
      rm -f "$pidfile"
    done
  fi
  for ns in $(ip netns list 2>/dev/null | awk -v n="$NAME" '$1 ~ "^" n "-[0-9]+$" {print $1}'); do
    ip netns delete "$ns" 2>/dev/null || true
  done
  for link in $(ip -o link show 2>/dev/null | awk -F': ' -v n="$NAME" '{split($2, a, "@"); if (a[1] ~ "^" n "-[0-9]+H$") print a[1]}'); do
    ip link delete "$link" 2>/dev/null || true
  done
  ip link delete "$BRIDGE" 2>/dev/null || true
  rm -rf "$STATE"
}

start() {
  need_root
  local count=$1
  shift
  if ! [[ "$count" =~ ^[0-9]+$ ]] || [ "$count" -lt 1 ] || [ "$count" -gt 50 ]; then
    echo "netns-cameras.sh: give 1 to 50 cameras" >&2
    exit 2
  fi
  if [ ! -x "$BIN" ]; then
    echo "netns-cameras.sh: $BIN not built" >&2
    exit 1
  fi
  stop
  mkdir -p "$STATE"
  ip link add "$BRIDGE" type bridge
  ip addr add "$NET.1/24" dev "$BRIDGE"
  ip link set "$BRIDGE" up
  for i in $(seq "$count"); do
    local ns="$NAME-$i" host="$NAME-${i}H" cam="$NAME-${i}C" addr="$NET.$((10 + i))"
    ip netns add "$ns"
    ip link add "$host" type veth peer name "$cam"
    ip link set "$cam" netns "$ns"
    ip link set "$host" master "$BRIDGE"
    ip link set "$host" up
    ip netns exec "$ns" ip link set lo up
    ip netns exec "$ns" ip addr add "$addr/24" dev "$cam"
    ip netns exec "$ns" ip link set "$cam" up
    ip netns exec "$ns" ip route add default via "$NET.1" 2>/dev/null || true
    # The camera runs until stop; its ready line goes to its log.
    ip netns exec "$ns" "$BIN" --ip "$addr" --no-ndi "$@" >"$STATE/$i.log" 2>&1 </dev/null &
    echo $! >"$STATE/$i.pid"
  done
  # Wait for every ready line.
  for i in $(seq "$count"); do
    for _ in $(seq 100); do grep -q '^camera ip=' "$STATE/$i.log" 2>/dev/null && break; sleep 0.05; done
    if ! grep -q '^camera ip=' "$STATE/$i.log"; then
      echo "netns-cameras.sh: camera $i did not start:" >&2
      cat "$STATE/$i.log" >&2
      stop
      exit 1
    fi
    head -1 "$STATE/$i.log"
  done
}

status() {
  [ -d "$STATE" ] || { echo "no cameras"; return; }
  for log in "$STATE"/*.log; do
    [ -e "$log" ] || continue
    i=$(basename "$log" .log)
    pid=$(cat "$STATE/$i.pid" 2>/dev/null || echo "")
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then state=running; else state=stopped; fi
    echo "$(head -1 "$log") ($state)"
  done
}

case "${1:-}" in
  start) shift; start "${1:-1}" "${@:2}" ;;
  stop) stop ;;
  status) status ;;
  *) sed -n '2,21p' "$0" | sed 's/^# \{0,1\}//'; exit 2 ;;
esac
