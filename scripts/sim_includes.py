#!/usr/bin/env python3
"""Counts the includes inside the simulation's folders that run back up its order.

The simulation's folders are one library, but each stands above the ones it reads:
world/ at the bottom, mission/ (the mission's start, step and close, which use all
the others) at the top of the rules, save/ sound/ net/ beside it. An include from a
folder to one later in that order runs back up. Prints each folder pair that does so
with its count, the total of includes and of folder pairs, and the files below
mission/ that include a mission/ header. Run from anywhere: it reads the tree it sits
in. `--max N` exits 1 when more than N includes run back up.
"""
import argparse
import pathlib
import re
import sys
from collections import Counter

ORDER = ["world", "insects", "anthill", "surface", "ai", "mission", "save", "sound", "net"]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z]+)/[^"]+"', re.M)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--max", type=int, default=None)
    args = parser.parse_args()
    root = pathlib.Path(__file__).resolve().parent.parent
    rank = {folder: i for i, folder in enumerate(ORDER)}
    pairs = Counter()
    into_mission = []
    for folder in ORDER:
        for path in sorted((root / folder).rglob("*")):
            if path.suffix not in (".cpp", ".h"):
                continue
            text = path.read_text(encoding="latin-1")
            for match in INCLUDE.finditer(text):
                target = match.group(1)
                if target not in rank or target == folder:
                    continue
                if rank[target] > rank[folder]:
                    pairs[(folder, target)] += 1
                if target == "mission" and rank[folder] < rank["mission"]:
                    line = text.count("\n", 0, match.start()) + 1
                    into_mission.append(f"{path.relative_to(root)}:{line}: {match.group(0).strip()}")
    for (source, target), count in sorted(pairs.items(), key=lambda item: (rank[item[0][0]], rank[item[0][1]])):
        print(f"{source} -> {target}: {count}")
    total = sum(pairs.values())
    print(f"includes running back up: {total} (in {len(pairs)} folder pairs)")
    print(f"includes of mission/ from the folders below it: {len(into_mission)}")
    for line in into_mission:
        print("  " + line)
    if args.max is not None and total > args.max:
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
