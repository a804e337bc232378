#!/usr/bin/env bash
# Sets up the project and starts its main job: the control station with
# simulated cameras and the stand-in NDI runtime when no real ones are there.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
if [ -x scripts/run-demo.sh ] && [ -x build/bin/tavlin-manager ]; then
  exec scripts/run-demo.sh "$@"
fi
exec build/bin/tavlin-visca help
