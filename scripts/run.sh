#!/usr/bin/env bash
# Fresh-machine set-up, build, then start the game. Arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh release
exec ./build/verdalune "$@"
