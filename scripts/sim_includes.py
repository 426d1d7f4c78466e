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
from collections import Counter, defaultdict

ORDER = ["world", "insects", "anthill", "surface", "ai", "mission", "save", "sound", "net"]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z]+)/[^"]+"', re.M)
INCLUDED_PATH = re.compile(r'^\s*#\s*include\s+"([a-z]+/[^"]+)"', re.M)


def largest_cycle(root):
    """The largest strongly connected set of units, and the files it holds."""
    graph = defaultdict(set)
    files = defaultdict(list)
    for folder in ORDER:
        for path in sorted((root / folder).rglob("*")):
            if path.suffix not in (".cpp", ".h"):
                continue
            rel = path.relative_to(root)
            unit = str(rel.with_suffix(""))
            files[unit].append(str(rel))
            graph[unit]
            for match in INCLUDED_PATH.finditer(path.read_text(encoding="latin-1")):
                target = match.group(1)
                if target.split("/")[0] in ORDER and (root / target).exists():
                    other = str(pathlib.PurePosixPath(target).with_suffix(""))
                    if other != unit:
                        graph[unit].add(other)
    # Tarjan's algorithm, without recursion.
    index, low, on_stack, stack, best = {}, {}, set(), [], []
    counter = 0
    for start in sorted(graph):
        if start in index:
            continue
        work = [(start, iter(sorted(graph[start])))]
        index[start] = low[start] = counter
        counter += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            unit, targets = work[-1]
            advanced = False
            for other in targets:
                if other not in index:
                    index[other] = low[other] = counter
                    counter += 1
                    stack.append(other)
                    on_stack.add(other)
                    work.append((other, iter(sorted(graph[other]))))
                    advanced = True
                    break
                if other in on_stack:
                    low[unit] = min(low[unit], index[other])
            if advanced:
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[unit])
            if low[unit] == index[unit]:
                component = []
                while True:
                    other = stack.pop()
                    on_stack.discard(other)
                    component.append(other)
                    if other == unit:
                        break
                if len(component) > len(best):
                    best = component
    return sorted(best), sorted(f for unit in best for f in files[unit]), len(graph)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--max", type=int, default=None)
    parser.add_argument("--largest-cycle", action="store_true")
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
    if args.largest_cycle:
        units, files, count = largest_cycle(root)
        print(f"largest circle of files that include each other: {len(units)} units of {count} ({len(files)} files)")
        for unit in units:
            print("  " + unit)
    if args.max is not None and total > args.max:
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
