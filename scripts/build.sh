#!/usr/bin/env bash
# Configures and builds one flavour, named as in CMakePresets.json.
# Usage: scripts/build.sh [release|sanitize|nodevtools|fuzz|package]
# VERDALUNE_JOBS sets how many compiles run at once (default: one per processor).
set -euo pipefail
cd "$(dirname "$0")/.."
flavour=${1:-release}
jobs=${VERDALUNE_JOBS:-$(nproc)}
[[ $jobs =~ ^[1-9][0-9]*$ ]] || { echo "VERDALUNE_JOBS must be a positive whole number, not '$jobs'" >&2; exit 2; }
case "$flavour" in
  release) dir=build ;;
  sanitize | nodevtools | fuzz | package) dir=build-$flavour ;;
  *) echo "usage: scripts/build.sh [release|sanitize|nodevtools|fuzz|package]" >&2; exit 2 ;;
esac
# A tree configured before the presets were Ninja's is configured afresh (its other files stay).
if [[ -f $dir/CMakeCache.txt ]] && ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$dir/CMakeCache.txt"; then
  rm -rf "$dir/CMakeCache.txt" "$dir/CMakeFiles"
fi
cmake --preset "$flavour" >/dev/null
cmake --build --preset "$flavour" -j "$jobs"
