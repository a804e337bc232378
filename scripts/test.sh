#!/usr/bin/env bash
# Sets up and runs every test: the normal build under CTest (with a virtual
# display for the window tests), the sanitizer build of the GUI-free parts,
# the ThreadSanitizer build of the discovery, video and VISCA engine tests, a
# bounded fuzzing run of every fuzz target and the formatting check. Exits
# non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
JOBS=$(nproc)

scripts/setup.sh

status=0
step() { echo; echo "=== $*"; }

# A virtual display for the window tests, unless one is given.
XVFB_PID=""
if [ -z "${DISPLAY:-}" ]; then
  for n in 99 98 97 96; do
    if [ ! -e /tmp/.X11-unix/X$n ] && [ ! -e /tmp/.X$n-lock ]; then
      Xvfb :$n -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
      XVFB_PID=$!
      export DISPLAY=:$n
      break
    fi
  done
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${DISPLAY#:}" ] && break; sleep 0.1; done
fi
cleanup() { [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true; }
trap cleanup EXIT

step "tests"
(cd build && ctest -j"$JOBS" --output-on-failure --timeout 300) || status=1

step "sanitizer build (AddressSanitizer, UndefinedBehaviorSanitizer)"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DTAVLIN_SANITIZE=ON -DTAVLIN_BUILD_GUI=OFF >/dev/null
cmake --build build-asan -j"$JOBS"
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
   ctest -j"$JOBS" --output-on-failure --timeout 300 -L sanitize) || status=1

step "ThreadSanitizer build (NDI discovery, the camera list, the video hand-off and tiles, the VISCA engine, the read-out and write-back jobs, the station file's writer)"
# Only the test programs labelled tsan and what they need. _GLIBCXX_ASSERTIONS
# makes the compiler instantiate std::basic_string in our own code, so that
# races on the strings handed between threads are instrumented too.
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVLIN_TSAN=ON -DTAVLIN_BUILD_GUI=ON \
  -DCMAKE_CXX_FLAGS=-D_GLIBCXX_ASSERTIONS >/dev/null
cmake --build build-tsan -j"$JOBS" --target discovery-tests video-thread-tests video-tests \
  visca-exchange-tests visca-engine-tests visca-raw-tests readout-tests writeback-tests station-store-tests
(cd build-tsan && ctest -j"$JOBS" --output-on-failure --timeout 300 -L tsan) || status=1

step "fuzzing (bounded)"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVLIN_FUZZ=ON \
  -DTAVLIN_SANITIZE=ON -DTAVLIN_BUILD_GUI=OFF >/dev/null
fuzzers=$(cmake --build build-fuzz --target help | sed -n 's/^\.\.\. \([a-z-]*-fuzz\).*/\1/p')
for f in $fuzzers; do
  cmake --build build-fuzz -j"$JOBS" --target "$f"
  mkdir -p "build-fuzz/corpus-$f"
  "build-fuzz/bin/$f" -max_total_time="${FUZZ_SECONDS:-30}" -print_final_stats=1 "build-fuzz/corpus-$f" \
    >"build-fuzz/$f.log" 2>&1 || { status=1; tail -40 "build-fuzz/$f.log"; }
  grep -E 'stat::number_of_executed_units' "build-fuzz/$f.log" | sed "s/^/$f: /" || true
done

step "formatting"
files=$(git ls-files '*.cpp' '*.h' | grep -v '^third_party/' || true)
if [ -n "$files" ]; then
  if ! clang-format --dry-run --Werror $files; then
    echo "clang-format: files above need formatting"; status=1
  fi
fi

echo
if [ $status -eq 0 ]; then echo "ALL TEST STAGES PASSED"; else echo "SOME TEST STAGES FAILED"; fi
exit $status
