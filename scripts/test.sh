#!/usr/bin/env bash
# Fresh-machine set-up, build and every test. Usage: scripts/test.sh [release|sanitize|nodevtools]
# VERDALUNE_JOBS sets how many compiles and tests run at once (default: one per processor).
set -euo pipefail
cd "$(dirname "$0")/.."
flavour=${1:-release}
bash scripts/deps.sh
bash scripts/build.sh "$flavour"
case "$flavour" in
  sanitize) dir=build-sanitize ;;
  nodevtools) dir=build-nodevtools ;;
  *) dir=build ;;
esac
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$dir" --output-on-failure -j "${VERDALUNE_JOBS:-$(nproc)}"
