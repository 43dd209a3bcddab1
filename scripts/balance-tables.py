#!/usr/bin/env python3
"""Prints the tables of docs/balance.md from a simulation's milestones.csv.

Usage: scripts/balance-tables.py DIR HOURS
  DIR holds the milestones.csv of `verdalune --simulate --hours HOURS --out DIR`
  (every forest and strategy); HOURS is the length of each run.
"""
import csv
import sys

STRATEGIES = ["cheapest", "payback", "knowledge-first", "forester"]
FORESTS = ["Regular", "Burning", "Storm", "Mangroves", "Silent", "Fairy", "Lakes", "Mountain"]


def duration(seconds):
    """As the simulator writes a time: 1h05m, 12m30s, 45s."""
    total = int(seconds + 0.5)
    h, m, s = total // 3600, total % 3600 // 60, total % 60
    if h > 0:
        return "%dh%02dm" % (h, m)
    if m > 0:
        return "%dm%02ds" % (m, s)
    return "%ds" % s


def runs(directory):
    """(start forest, strategy) -> [(seconds, forest, kind, what)] in the order they came."""
    out = {}
    with open(directory + "/milestones.csv", newline="") as f:
        for row in csv.DictReader(f):
            out.setdefault((row["start_forest"], row["strategy"]), []).append(
                (float(row["seconds"]), row["forest"], row["kind"], row["what"]))
    return out


def firsts(milestones, until=None):
    """Each milestone's first time, in the forest the run started in."""
    seen = {}
    start = milestones[0][1] if milestones else None
    for seconds, forest, kind, what in milestones:
        if forest != start or (until is not None and seconds > until):
            continue
        seen.setdefault(kind + " " + what, seconds)
    return seen


def dead_stretches(milestones, end, most=3):
    """The longest stretches between two milestones (or the ends of the run), longest first."""
    stretches, start, before = [], 0.0, "start"
    for seconds, _, kind, what in milestones:
        if seconds > start:
            stretches.append((seconds - start, start, seconds, before, kind + " " + what))
        start = max(start, seconds)
        before = kind + " " + what
    if end > start:
        stretches.append((end - start, start, end, before, "end"))
    stretches.sort(key=lambda s: -s[0])
    return stretches[:most]


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    directory, hours = sys.argv[1], float(sys.argv[2])
    all_runs = runs(directory)

    print("## Regular: time to each first\n")
    print("| Regular milestone | " + " | ".join(STRATEGIES) + " |")
    print("|---|" + "---|" * len(STRATEGIES))
    columns = [firsts(all_runs.get(("Regular", s), [])) for s in STRATEGIES]
    names = sorted({n for c in columns for n in c}, key=lambda n: (min(c[n] for c in columns if n in c), n))
    for name in names:
        print("| " + name + " | " + " | ".join(duration(c[name]) if name in c else "—" for c in columns) + " |")

    print("\n## Regular: the longest stretches with nothing new\n")
    print("| strategy | the three longest (from–to, after → until) |")
    print("|---|---|")
    for s in STRATEGIES:
        parts = ["%s (%s–%s, %s → %s)" % (duration(length), duration(a), duration(b), before, after)
                 for length, a, b, before, after in dead_stretches(all_runs.get(("Regular", s), []), hours * 3600)]
        print("| " + s + " | " + "; ".join(parts) + " |")

    print("\n## The first hour of each other forest\n")
    print("| forest: first hour | " + " | ".join(STRATEGIES) + " |")
    print("|---|" + "---|" * len(STRATEGIES))
    for forest in FORESTS[1:]:
        cells = []
        for s in STRATEGIES:
            hour = [m for m in all_runs.get((forest, s), []) if m[0] <= 3600 and m[1] == forest and m[2] != "forest"]
            if not hour:
                cells.append("nothing")
                continue
            knowledge = sum(1 for m in hour if m[2] == "knowledge")
            tasks = sum(1 for m in hour if m[2] == "task")
            last = hour[-1]
            cells.append("%d firsts (%d knowledge, %d task%s), the last at %s (%s %s)"
                         % (len(hour), knowledge, tasks, "" if tasks == 1 else "s", duration(last[0]), last[2],
                            last[3]))
        print("| " + forest + " | " + " | ".join(cells) + " |")

    print("\n## Migrations\n")
    reached = []
    for forest in FORESTS:
        for s in STRATEGIES:
            ms = all_runs.get((forest, s), [])
            first = next((m[0] for m in ms if m[2] == "migration"), None)
            seen = {forest} | {m[3] for m in ms if m[2] == "forest"}
            if first is not None:
                reached.append("| %s | %s | %s | %d |" % (forest, s, duration(first), len(seen)))
    if not reached:
        print("No run reached a migration in %s, from any forest with any strategy: neither the time to the "
              "first migration nor the time to see all eight forests exists yet." % duration(hours * 3600))
    else:
        print("| start forest | strategy | first migration | forests seen |")
        print("|---|---|---|---|")
        print("\n".join(reached))

if __name__ == "__main__":
    main()
