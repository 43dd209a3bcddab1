#!/usr/bin/env bash
# Kill trials: sessions of play (autosaving as they go) are killed with SIGKILL
# at random moments, and each restart must load a save no older than the last
# one known to be complete, and never start a new game once a save existed.
#
# Usage: scripts/kill-trials.sh [TRIALS] [BINARY] [SEED]   (defaults: 50, build/verdalune, random)
#
# A trial is killed either after a random number of the game's log lines (so at
# a random moment of the start, the play, a save or the close), or inside a
# save at a chosen step of the file layer (VERDALUNE_KILL_AT), which no timing
# from outside reaches. A broken trial is reported with its seed and the
# directory is kept for inspection.
set -uo pipefail
trials=${1:-50}
bin=${2:-build/verdalune}
seed=${3:-$((RANDOM * 32768 + RANDOM))}
[[ $trials =~ ^[0-9]+$ && $seed =~ ^[0-9]+$ ]] || { echo "usage: $0 [TRIALS] [BINARY] [SEED]" >&2; exit 2; }
[[ -x $bin ]] || { echo "kill-trials: no game at $bin" >&2; exit 2; }
RANDOM=$((seed % 32768))
# The shell's own word on each killed job is noise: its errors go to fd 4.
exec 4>&2 2>/dev/null
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy

work=$(mktemp -d)
data=$work/data
mkfifo "$work/log"
clock=639087408000000000 # noon, 10 March 2026 (local ticks)
hour=36000000000
last=0       # date of the newest save known complete; 0 while there is none
steps=(open write sync close rename syncdir)
killed_by_line=0 killed_in_save=0 finished=0

fail() {
  echo "kill-trials: trial $t (seed $seed): $*" >&4
  echo "kill-trials: the game's files and logs are kept in $work" >&4
  exit 1
}

# The dates of completed saves a log names, the newest last.
newest_save() { grep -o 'Saved game, dated [0-9]*' "$1" | tail -n 1 | grep -o '[0-9]*$'; }

for ((t = 1; t <= trials; t++)); do
  clock=$((clock + hour))
  : >"$work/killed.log"
  if ((RANDOM % 4 == 0)); then
    # Inside a save: the n-th time the file layer reaches the step, part way
    # through a write. A save writes four files, each replaced by a rename: the
    # backup's check file, the backup, the save's check file, the save. A kill
    # between any two of them must neither lose the last complete save nor make
    # a good one look damaged (a restart that reports damage fails the trial).
    rule="${steps[RANDOM % ${#steps[@]}]}:$((1 + RANDOM % 8)):$((RANDOM % 16000))"
    { VERDALUNE_KILL_AT=$rule "$bin" --headless --data-dir "$data" --play 100 --clock "$clock" \
      >/dev/null 2>"$work/killed.log"; } 2>/dev/null # no word from the shell on the kill
    status=$?
    ((status == 137 || status == 0)) || fail "the session under $rule ended with $status"
    ((status == 137)) && killed_in_save=$((killed_in_save + 1)) || finished=$((finished + 1))
  else
    lines=$((1 + RANDOM % 30)) # a session logs about 30 lines
    "$bin" --headless --data-dir "$data" --play 100 --clock "$clock" >/dev/null 2>"$work/log" &
    pid=$!
    exec 3<"$work/log"
    n=0
    while IFS= read -r line <&3; do
      printf '%s\n' "$line" >>"$work/killed.log"
      n=$((n + 1))
      if ((n == lines)); then
        kill -KILL "$pid" 2>/dev/null
        break
      fi
    done
    cat <&3 >>"$work/killed.log" # what was written before the kill
    exec 3<&-
    wait "$pid" 2>/dev/null
    status=$?
    ((status == 137 || status == 0)) || fail "the session ended with $status"
    ((status == 137)) && killed_by_line=$((killed_by_line + 1)) || finished=$((finished + 1))
  fi
  saved=$(newest_save "$work/killed.log")
  [[ -n $saved ]] && ((saved > last)) && last=$saved

  # The restart: a cold start with no play, which prints the state loaded.
  "$bin" --headless --data-dir "$data" --play 0 --clock "$((clock + hour / 2))" >/dev/null 2>"$work/restart.log" ||
    fail "the restart failed: $(tail -n 3 "$work/restart.log")"
  loaded=$(grep -o 'Loaded the save dated [0-9]*' "$work/restart.log" | tail -n 1 | grep -o '[0-9]*$')
  ! grep -q 'cannot be read' "$work/restart.log" || fail "a save left by the kill was taken for damage: $(grep 'cannot be read' "$work/restart.log")"
  if ((last > 0)); then
    [[ -n $loaded ]] || fail "a new game started where a save existed: $(grep -E 'error|warning' "$work/restart.log")"
    ((loaded >= last)) || fail "the save loaded is dated $loaded, older than the last complete save ($last)"
  fi
  saved=$(newest_save "$work/restart.log")
  [[ -n $saved ]] && ((saved > last)) && last=$saved
done

rm -rf "$work"
echo "kill-trials: $trials trials (seed $seed): $killed_by_line killed at a random moment, $killed_in_save killed inside a save, $finished ran to their end; every restart loaded the last complete save or a newer one"
