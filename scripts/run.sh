#!/usr/bin/env bash
# Fresh-machine set-up, build, then start the game: with no arguments in a window.
# Arguments go to the game (--headless ..., --gallery FILE.png, --art-sheet DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh release
if [ $# -eq 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  cat >&2 <<'MSG'
There is no display here to open the game's window on.
Play without a window instead:
  ./build/verdalune --headless --data-dir DIR           one command a line on standard input (docs/automation.md)
  bash scripts/run.sh --headless --play 600             a simple player plays ten minutes and prints the state
MSG
  exit 2
fi
exec ./build/verdalune "$@"
