#!/usr/bin/env bash
# The single-bit-flip trial on its own: every bit of a mid-game save (or a
# seeded sample) flipped in turn, each start checked to load exactly the saved
# state or to report the file damaged and load the backup; once with the save's
# check file, once without (as another program would have written it).
# ctest runs it with a sample of 2,000 bits; this runs any number.
#
# Usage: scripts/bit-flip-trial.sh [BITS|all] [SEED] [TEST-PROGRAM]
#   (defaults: all, a new seed, build/tests/tests_persistence)
set -euo pipefail
bits=${1:-all}
seed=${2:-}
program=${3:-build/tests/tests_persistence}
[[ $bits == all || $bits =~ ^[0-9]+$ ]] || { echo "usage: $0 [BITS|all] [SEED] [TEST-PROGRAM]" >&2; exit 2; }
[[ -z $seed || $seed =~ ^[0-9]+$ ]] || { echo "usage: $0 [BITS|all] [SEED] [TEST-PROGRAM]" >&2; exit 2; }
[[ -x $program ]] || { echo "bit-flip-trial: no test program at $program" >&2; exit 2; }
export VERDALUNE_FLIP_BITS=$bits
[[ -n $seed ]] && export VERDALUNE_FLIP_SEED=$seed
# The game's log of each start is noise here; the trial prints its own figures.
"$program" --gtest_filter='BitFlipTrial.*' 2>/dev/null | grep -v '^\[\(info\|warning\|error\)\]'
