#!/usr/bin/env bash
# Runs a test program on a virtual X display, so its window tests draw through a real
# window's renderer. Usage: scripts/xvfb-test.sh PROGRAM [ARGS...]
# Exits with 77 (a skip for CTest) when xvfb-run is missing.
set -euo pipefail
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "skipped: xvfb-run is missing (scripts/deps.sh installs xvfb)"
  exit 77
fi
export SDL_VIDEODRIVER=x11 VERDALUNE_REQUIRE_WINDOW=1
# Sanitizer builds: the leak checker's stop-the-world pass can crash on the display driver's
# worker threads as the program ends (seen in CI), so window tests check addresses and
# undefined behaviour only; the headless tests keep the leak check.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
exec xvfb-run -a -s "-screen 0 1280x1024x24" "$@"
