#!/usr/bin/env bash
# End to end with the station's ports exactly as in the field: the camera and
# the station are separate hosts (network namespaces with their own addresses,
# so that cameras simulated on this machine's loopback addresses do not hold
# the port), the tool binds the reply port 52381 on all interfaces and sends
# to the camera's port 52381. Needs root; exits 77 (skipped) without it.
set -u
VISCA=$1
CAMSIM=$2
if [ "$(id -u)" -ne 0 ] || ! command -v ip >/dev/null; then
  echo "skipped: needs root and ip"; exit 77
fi
NS=tavlin-e2e-$$
NSH=tavlin-e2e-$$-station
HOST_IF=tve$$h
NS_IF=tve$$c
cleanup() {
  [ -n "${SIM_PID:-}" ] && kill "$SIM_PID" 2>/dev/null
  ip netns del "$NS" 2>/dev/null
  ip netns del "$NSH" 2>/dev/null
}
trap cleanup EXIT
ip netns add "$NS" || { echo "skipped: cannot create a network namespace"; exit 77; }
ip netns add "$NSH" || { echo "skipped: cannot create a network namespace"; exit 77; }
ip -n "$NSH" link add "$HOST_IF" type veth peer name "$NS_IF" || exit 1
ip -n "$NSH" link set "$NS_IF" netns "$NS"
ip -n "$NSH" addr add 10.231.77.1/30 dev "$HOST_IF"
ip -n "$NSH" link set "$HOST_IF" up
ip -n "$NSH" link set lo up
ip -n "$NS" addr add 10.231.77.2/30 dev "$NS_IF"
ip -n "$NS" link set "$NS_IF" up
ip -n "$NS" link set lo up

ip netns exec "$NS" "$CAMSIM" --no-ndi --ip 10.231.77.2 --model 0808 >"/tmp/$NS.out" 2>&1 &
SIM_PID=$!
for _ in $(seq 50); do grep -q "camera ip=10.231.77.2" "/tmp/$NS.out" 2>/dev/null && break; sleep 0.1; done

fail=0
check() { # name, output, expected line
  if ! grep -qxF -- "$3" <<<"$2"; then echo "FAIL $1: expected '$3' in:"; echo "$2"; fail=1; else echo "ok   $1: $3"; fi
}
first() { # name, output, expected first lines (one per argument)
  local name=$1 out=$2; shift 2
  local want; want=$(printf '%s\n' "$@")
  if [ "$(head -n $# <<<"$out")" != "$want" ]; then echo "FAIL $name: expected first:"; echo "$want"; echo "in:"; echo "$out"; fail=1
  else echo "ok   $name: starts with the camera's RESET"; fi
}
VISCA="ip netns exec $NSH $VISCA"
out=$($VISCA send 10.231.77.2 INQ_CAM_VERSION)
# First contact: the camera's sequence count is reset (RESET carries 0), then numbering starts at 1.
first reset "$out" "[0] TX: 02 00 00 01 00 00 00 00 01 " "[1] RX: 02 01 00 01 00 00 00 00 01 " \
  "[0] TX: 01 10 00 05 00 00 00 01 81 09 00 02 ff "
check version "$out" "[0] TX: 01 10 00 05 00 00 00 01 81 09 00 02 ff "
check version "$out" "result=18"
id=$($VISCA identify $(sed -n 's/^reply=//p' <<<"$out"))
check identify "$id" "m_strModel=ZX-71"
out=$($VISCA send 10.231.77.2:5961 COM_ZOOM_TELE 3)
check command "$out" "[1] RX: 01 11 00 03 00 00 00 01 90 41 ff "
check command "$out" "[2] RX: 01 11 00 03 00 00 00 01 90 51 ff "
$VISCA send 10.231.77.2 COM_ZOOM_STOP >/dev/null
rm -f "/tmp/$NS.out"
exit $fail
