#!/usr/bin/env bash
# Fresh-machine set-up, build and every test. Usage: scripts/test.sh [release|sanitize|nodevtools]
# VERDALUNE_JOBS sets how many compiles and tests run at once (default: one per processor).
set -euo pipefail
cd "$(dirname "$0")/.."
flavour=${1:-release}
case "$flavour" in
  release | sanitize | nodevtools) ;;
  *) echo "usage: scripts/test.sh [release|sanitize|nodevtools]" >&2; exit 2 ;;
esac
bash scripts/deps.sh
bash scripts/build.sh "$flavour"
# The test presets set the dummy audio and video drivers and the sanitizers' options.
ctest --preset "$flavour" -j "${VERDALUNE_JOBS:-$(nproc)}"
