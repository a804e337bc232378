#!/usr/bin/env bash
# Runs a test program on an X display of its own (a private Xvfb), for tests
# that move the real pointer and use the real keyboard: on a shared display,
# another program's mouse grab would take their input. Exits 77 (skipped)
# when Xvfb is not installed.
set -u
command -v Xvfb >/dev/null 2>&1 || { echo "Xvfb is not installed: skipped"; exit 77; }
fdfile=$(mktemp)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$fdfile" >/dev/null 2>&1 &
xvfb=$!
cleanup() {
  kill "$xvfb" 2>/dev/null
  wait "$xvfb" 2>/dev/null
  rm -f "$fdfile"
}
trap cleanup EXIT
for _ in $(seq 200); do
  [ -s "$fdfile" ] && break
  kill -0 "$xvfb" 2>/dev/null || break
  sleep 0.05
done
display=$(head -n 1 "$fdfile")
[ -n "$display" ] || { echo "Xvfb did not start"; exit 1; }
DISPLAY=":$display" "$@"
