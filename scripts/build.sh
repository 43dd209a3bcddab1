#!/usr/bin/env bash
# Configures and builds one flavour. Usage: scripts/build.sh [release|sanitize|nodevtools|fuzz]
# VERDALUNE_JOBS sets how many compiles run at once (default: one per processor).
set -euo pipefail
cd "$(dirname "$0")/.."
flavour=${1:-release}
jobs=${VERDALUNE_JOBS:-$(nproc)}
[[ $jobs =~ ^[1-9][0-9]*$ ]] || { echo "VERDALUNE_JOBS must be a positive whole number, not '$jobs'" >&2; exit 2; }
case "$flavour" in
  release)  dir=build;          args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
  sanitize) dir=build-sanitize; args=(-DCMAKE_BUILD_TYPE=Debug -DVERDALUNE_SANITIZE=ON -DVERDALUNE_BENCH=OFF) ;;
  nodevtools) dir=build-nodevtools; args=(-DCMAKE_BUILD_TYPE=Debug -DVERDALUNE_DEVTOOLS=OFF -DVERDALUNE_BENCH=OFF) ;;
  fuzz)     dir=build-fuzz;     args=(-DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ -DVERDALUNE_FUZZ=ON -DVERDALUNE_TESTS=OFF -DVERDALUNE_BENCH=OFF) ;;
  *) echo "usage: scripts/build.sh [release|sanitize|nodevtools|fuzz]" >&2; exit 2 ;;
esac
cmake -S . -B "$dir" "${args[@]}" >/dev/null
if [[ $flavour == fuzz ]]; then
  # The fuzz targets compile their own few sources; the rest of the game is built by the other flavours.
  cmake --build "$dir" -j "$jobs" --target fuzz_nrbf fuzz_save fuzz_richtext
else
  cmake --build "$dir" -j "$jobs"
fi
