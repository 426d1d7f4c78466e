#!/usr/bin/env python3
"""Every number of the sample data tried at its extremes, run by hand.

For every numeric key of every INI file that the sample mission reads (the program's
own INI folder and the current level's folder) and every numeric field of the
level's script (its text description, made again with makesce) and of its level grid
(the made file, edited at the field's offset), the program plays the mission (/M,
headless, on the fixed-step clock) in a fresh copy of the data folder with that one
value set in turn to 0, -1, 1, a large positive and a large negative value, the int
limits and a non-number (INI keys and text fields only: a binary field holds no
text). A case passes when the run

  - ends with status 0, or with status 1 and a message that names the file (and, for
    an INI file, the key);
  - gives no sanitizer report, ends within the time limit and stays within the memory
    limit (AddressSanitizer's hard_rss_limit_mb: the shadow memory of a sanitized
    program rules out ulimit -v);
  - and, when it played, saved at its last step (SARVEK_SAVE_ON_EXIT), and that save
    loads in the same folder and plays PLAY_ON steps on, as the first run did.

  scripts/data_extremes.py                          every case
  scripts/data_extremes.py --only 'TERRITOIRE'      the cases whose line matches
  scripts/data_extremes.py --list                   lists the cases, runs nothing

One line per case, then a summary (keys, cases, passed, failed by reason, the wall
time); the status is 0 when every case passes, 1 otherwise. Options: --build (the
sanitized build folder, default build/test; its sarvek, data and tools are used),
--jobs (runs at once, default 3), --steps (default 300), --play-on (default 100),
--timeout (seconds a run, default 300), --memory (MB, default 1024), --values (a
comma-separated list instead of the default values), --first (patterns, comma-separated:
the cases whose line matches the first run first, and so on), --work (where the data folders
go, default a new folder under /tmp, removed at the end unless --keep or a case
failed), --check-every (the world's state is checked every N steps, default the
largest N up to 50 on which both runs end), --results (a file each finished case's
line is added to; a run given the same file skips the cases that passed in it, so a
long run goes in resumable chunks, and its summary counts them all), --for (seconds:
no case starts after them).

The cases run in rounds: every key at 2147483647, then every key at -1, and so on
(--first patterns come before that), each round taking the files' first keys, then
their second keys, and so on, so that a run cut short has reached every file and
every reader.

  scripts/data_extremes.py --jobs 3 --results extremes.txt --for 3600   a chunk; again to go on
"""
import argparse
import concurrent.futures
import math
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
INT_VALUES = ["0", "-1", "1", "1000000", "-1000000", "2147483647", "-2147483648", "x"]
NUMBER = re.compile(r"^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$")
SANITIZER = re.compile(r"runtime error:|ERROR: AddressSanitizer|ERROR: LeakSanitizer|AddressSanitizer:|"
                       r"UndefinedBehaviorSanitizer|ERROR: ThreadSanitizer")
PLAYER = "J"


class Case:
    def __init__(self, kind, path, label, key, value, apply):
        self.kind = kind  # "ini", "script" or "level"
        self.path = path  # relative to the data folder
        self.label = label  # what the line shows of the field
        self.key = key  # what a refusal must name besides the file (None: the file alone)
        self.value = value
        self.source = value  # the value of the list it comes from (a level field holds it wrapped)
        self.apply = apply  # apply(folder): sets the value in that data folder

    def line(self):
        return "%s %s = %s" % (self.path, self.label, self.value)


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


def write_bytes(path, data):
    with open(path, "wb") as f:
        f.write(data)

#-- - INI files -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -

def ini_keys(data, relative):
    """(line index, section, key, value text) of each numeric key of an INI file."""
    text = read_bytes(os.path.join(data, relative)).decode("latin-1")
    lines = text.split("\n")
    section = ""
    keys = []
    for i, raw in enumerate(lines):
        line = raw.rstrip("\r")
        stripped = line.strip()
        if stripped.startswith("["):
            section = stripped[1:stripped.find("]")] if "]" in stripped else stripped[1:]
            continue
        if stripped.startswith(";") or "=" not in stripped:
            continue
        key, value = stripped.split("=", 1)
        value = value.split(";", 1)[0].strip()
        if key.strip() and NUMBER.match(value):
            keys.append((i, section, key.strip(), value))
    return keys


def ini_apply(relative, index, value):
    def apply(folder):
        path = os.path.join(folder, relative)
        lines = read_bytes(path).decode("latin-1").split("\n")
        raw = lines[index]
        cr = "\r" if raw.endswith("\r") else ""
        key = raw.split("=", 1)[0]
        lines[index] = key + "=" + value + cr
        write_bytes(path, "\n".join(lines).encode("latin-1"))
    return apply

#-- - the level's script, from its text description ------------------------------

def tokens(line):
    """(start, end) of each token of a script line; quoted texts are one token."""
    out = []
    i = 0
    while i < len(line):
        if line[i].isspace():
            i += 1
            continue
        if line[i] == "#":
            break
        start = i
        if line[i] == '"':
            i = line.find('"', i + 1)
            i = len(line) if i < 0 else i + 1
        else:
            while i < len(line) and not line[i].isspace():
                i += 1
        out.append((start, i))
    return out


def script_fields(source):
    fields = []
    lines = read_bytes(source).decode("latin-1").split("\n")
    for i, line in enumerate(lines):
        for n, (a, b) in enumerate(tokens(line)):
            if NUMBER.match(line[a:b]):
                fields.append((i, n, a, b, line[a:b]))
    return fields


def script_apply(source, made, tool, index, start, end, value):
    def apply(folder):
        lines = read_bytes(source).decode("latin-1").split("\n")
        lines[index] = lines[index][:start] + value + lines[index][end:]
        text = os.path.join(folder, "script-case.txt")
        write_bytes(text, "\n".join(lines).encode("latin-1"))
        made_path = os.path.join(folder, made)
        result = subprocess.run([tool, text, made_path], capture_output=True, text=True)
        os.remove(text)
        if result.returncode != 0:
            raise ToolRefused(result.stderr.strip())
    return apply


class ToolRefused(Exception):
    pass

#-- - the level grid, at its fields' offsets ------------------------------------

def level_fields(path):
    """(offset, format, what) of the header's fields, the fields of the first cell of
    each kind and the crossing count."""
    data = read_bytes(path)
    fields = [(4, "<i", "side"), (8, "<f", "plant density"), (12, "<i", "clustered plants")]
    side = struct.unpack_from("<i", data, 4)[0]
    seen = set()
    for cell in range(side * side):
        at = 16 + 8 * cell
        kind = data[at + 4]
        if kind in seen:
            continue
        seen.add(kind)
        where = "cell %d,%d" % (cell % side, cell // side)
        fields += [(at, "<i", where + " level"), (at + 4, "<B", where + " kind"),
                   (at + 5, "<B", where + " orientation"), (at + 6, "<h", where + " spot")]
    tail = 16 + 8 * side * side
    if len(data) >= tail + 4:
        fields.append((tail, "<i", "crossing count"))
    return fields


def held(fmt, value):
    """The value as the field's width holds it (wrapped), or None for a non-number."""
    if not NUMBER.match(value):
        return None
    if fmt == "<f":
        return float(value)
    bits = struct.calcsize(fmt) * 8
    v = int(float(value)) & ((1 << bits) - 1)
    if fmt in ("<i", "<h") and v >= 1 << (bits - 1):
        v -= 1 << bits
    return v


def level_apply(relative, offset, fmt, value):
    def apply(folder):
        path = os.path.join(folder, relative)
        data = bytearray(read_bytes(path))
        struct.pack_into(fmt, data, offset, value)
        write_bytes(path, bytes(data))
    return apply

#-- - the cases -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -

def files_read(args, data):
    """The data files the unchanged mission opens (through strace), or None."""
    if not shutil.which("strace"):
        return None
    folder = os.path.join(args.work, "baseline")
    shutil.copytree(data, folder)
    log = os.path.join(folder, "strace.txt")
    run(args, folder, ["strace", "-f", "-qq", "-e", "trace=openat", "-o", log], args.steps, None)
    opened = set()
    for line in open(log, encoding="latin-1"):
        m = re.search(r'openat\([^"]*"([^"]+)"', line)
        if m and "ENOENT" not in line:
            p = os.path.normpath(os.path.join(folder, m.group(1)))
            if p.startswith(folder + os.sep):
                opened.add(os.path.relpath(p, folder).lower())
    shutil.rmtree(folder)
    return opened


def level_name(data):
    names = os.path.join(data, "INI", "MNAMES.INI")
    start = "0"
    for _, section, key, value in ini_keys(data, os.path.relpath(names, data)):
        if section.lower() == "levels" and key.lower() == "start":
            start = value
    section = None
    for raw in read_bytes(names).decode("latin-1").splitlines():
        s = raw.strip()
        if s.startswith("["):
            section = s[1:s.find("]")]
        elif section == start and s.upper().startswith("NAME="):
            return s[5:].strip()
    return "TEST"


def make_cases(args, data, opened):
    values = args.values.split(",") if args.values else INT_VALUES
    cases = []
    keys = 0
    level = level_name(data)
    level_folder = os.path.join("NIVEAUX", level)
    ini_files = []
    for folder in ("INI", level_folder):
        for name in sorted(os.listdir(os.path.join(data, folder))):
            relative = os.path.join(folder, name)
            if not name.lower().endswith(".ini") or not os.path.isfile(os.path.join(data, relative)):
                continue
            if opened is not None and relative.lower() not in opened:
                continue
            ini_files.append(relative)
    for relative in ini_files:
        for index, section, key, _ in ini_keys(data, relative):
            keys += 1
            for value in values:
                cases.append(Case("ini", relative, "[%s] %s" % (section, key), key, value,
                                  ini_apply(relative, index, value)))
#The level's script, from its text.
    source = os.path.join(ROOT, "data", "src", "sce", level.lower() + ".txt")
    made = os.path.join(level_folder, level + ".SCE")
    tool = os.path.join(args.build, "tools", "makesce")
    if not os.path.isfile(tool):
        tool = shutil.which("makesce") or tool
    if os.path.exists(source) and os.path.exists(os.path.join(data, made)):
        for index, n, a, b, _ in script_fields(source):
            keys += 1
            for value in values:
                cases.append(Case("script", made, "line %d field %d" % (index + 1, n + 1), None, value,
                                  script_apply(source, made, tool, index, a, b, value)))
#The level grid, at its offsets.
    grid = os.path.join(level_folder, level + ".NIV")
    if os.path.exists(os.path.join(data, grid)):
        for offset, fmt, what in level_fields(os.path.join(data, grid)):
            keys += 1
            done = set()
            for value in values:
                v = held(fmt, value)
                if v is None or v in done:
                    continue
                done.add(v)
                case = Case("level", grid, "%s (offset %d)" % (what, offset), None, str(v),
                            level_apply(grid, offset, fmt, v))
                case.source = value
                cases.append(case)
    return keys, cases

#-- - the order of the run -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- --

#The values that break arithmetic come first; the others in the order given.
BREAKING_FIRST = ["2147483647", "-1", "0", "-2147483648", "1000000", "-1000000", "x", "1"]


def shape_siblings(data, cases):
    """The INI cases that repeat, in a file of the same folder and the same keys as an
    earlier one, a key whose value is the earlier file's (the same setting of the same
    field, in a file that differs elsewhere)."""
    shapes = {}
    for c in cases:
        if c.kind == "ini" and c.path not in shapes:
            keys = tuple((section, key) for _, section, key, _ in ini_keys(data, c.path))
            shapes[c.path] = (os.path.dirname(c.path), keys)
    first_of_shape = {}
    for path in sorted(shapes):
        first_of_shape.setdefault(shapes[path], path)
    values = {}
    later = set()
    for c in cases:
        if c.kind != "ini":
            continue
        first = first_of_shape[shapes[c.path]]
        if first == c.path:
            continue
        if first not in values:
            values[first] = {"[%s] %s" % (sec, key): v for _, sec, key, v in ini_keys(data, first)}
        if c.path not in values:
            values[c.path] = {"[%s] %s" % (sec, key): v for _, sec, key, v in ini_keys(data, c.path)}
        if values[first].get(c.label) == values[c.path].get(c.label):
            later.add(id(c))
    return later


def ordered(data, cases, values, first):
    """The run's order: every key at the first breaking value, then every key at the
    next; within a round the first key of each file, then the second of each, and so
    on, so that each file and each reader is reached early in a run cut short.

    Files of one reader and one shape (the races' room types files) are all tried in
    full. A mission opens only the room types of the races it plays (the sample level's
    anthills are all of one race), and a file it never opens is left out of the run
    (files_read), so no case is run that reaches no code. Of such files that a mission
    does open, each feeds its own camps, and a value's use depends on the camp that
    holds it (its anthill, its computer player, its saved game): the case of another
    file on a key where the values are the same is not proven to add nothing, so it is
    kept, but it runs after every other case of its round. The race files (the classes
    files of each ant) share one reader but not one shape: each names its own classes
    and keys, and every case of them is run."""
    later = shape_siblings(data, cases)
    rank = {}
    for v in BREAKING_FIRST + values:
        rank.setdefault(v, len(rank))
    patterns = [re.compile(p, re.I) for p in first.split(",")] if first else []
    files = {}
    index = {}
    for c in cases:
        files.setdefault(c.path, len(files))
        if (c.path, c.label) not in index:
            index[(c.path, c.label)] = (sum(1 for path, _ in index if path == c.path), files[c.path])

    def key(c):
        wanted = next((i for i, p in enumerate(patterns) if p.search(c.line())), len(patterns))
        at_round = rank.get(c.source, len(rank))
        return (wanted, at_round, id(c) in later, index[(c.path, c.label)])

    return sorted(cases, key=key)

#-- - the runs -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- --

def run(args, folder, prefix, end_step, save, load=None):
    env = dict(os.environ)
    env.update({
        "SARVEK_HEADLESS": "1", "SDL_VIDEODRIVER": "offscreen", "SDL_AUDIODRIVER": "dummy",
        "SARVEK_SEED": "1", "SARVEK_FIXED_STEP_MS": "50", "SARVEK_IDLE_PASSES": "0",
        "SARVEK_END_AT_STEP": str(end_step), "SARVEK_REGISTRY_FILE": os.path.join(folder, "registry.txt"),
        "SARVEK_STATE_CHECK": str(args.check_every),
#A report's allocation stacks are cut to 4 frames: what is found is the same, and a
#case costs about 15% less.
        "ASAN_OPTIONS": "hard_rss_limit_mb=%d:max_allocation_size_mb=%d:allocator_may_return_null=0:"
                        "malloc_context_size=4" % (args.memory, args.memory),
        "LSAN_OPTIONS": "suppressions=%s:print_suppressions=0" % os.path.join(ROOT, "tests", "lsan.supp"),
    })
    if save:
        env["SARVEK_SAVE_ON_EXIT"] = save
    if load:
        env["SARVEK_LOAD_GAME"] = load
    try:
        result = subprocess.run(prefix + [args.program, "/M"], cwd=folder, env=env, stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT, timeout=args.timeout)
        return result.returncode, result.stdout.decode("latin-1")
    except subprocess.TimeoutExpired as e:
        return None, (e.stdout or b"").decode("latin-1")


def judge(case, status, out, played):
    """None when the run is sound, else the reason."""
    if status is None:
        return "hang"
    report = SANITIZER.search(out)
    if report:
        at = out[report.start():].split("\n", 1)[0]
        return "sanitizer report: " + at[:200]
    if "RSS limit exceeded" in out or "allocation-size-too-big" in out or "out of memory" in out.lower():
        return "memory"
    if status == 0:
        return None
    if status == 1:
        base = os.path.basename(case.path).lower()
        low = out.lower()
        if base not in low:
            return "status 1 without the file: " + last_line(out)
        if case.key and case.key.lower() not in low:
            return "status 1 without the key: " + last_line(out)
        return None
    return "status %d: %s" % (status, last_line(out))


def last_line(out):
    lines = [l for l in out.strip().split("\n") if l.strip()]
    return lines[-1][:200] if lines else ""


def play(args, number, case):
    if args.stop_at and time.time() >= args.stop_at:
        return case, None, "", 0.0
    try:
        return play_case(args, number, case)
    except Exception as e:  # a case the script could not set up is a failed case, not the end of the run
        return case, "FAIL", "the case could not be run: %r" % e, 0.0


def play_case(args, number, case):
    start = time.time()
#A folder of its own, whatever an earlier run left in the work folder.
    folder = tempfile.mkdtemp(prefix="case-%d." % number, dir=args.work)
    shutil.copytree(args.data, folder, dirs_exist_ok=True)
    try:
        case.apply(folder)
    except ToolRefused as e:
        shutil.rmtree(folder, ignore_errors=True)
        return case, "skipped", "the tool refuses it: " + str(e)[:150], time.time() - start
    status, out = run(args, folder, [], args.steps, "X")
    write_bytes(os.path.join(folder, "out1.txt"), out.encode("latin-1"))
    reason = judge(case, status, out, False)
    outcome = "refused" if status == 1 else "played"
    if reason is None and status == 0:
        save = os.path.join(folder, "SAVEGAME", PLAYER, "X.SAV")
        if "End of the mission" in out and not os.path.exists(save):
            outcome = "ended"
        elif re.search(r"SARVEK_SAVE_ON_EXIT : .*: tutorial", out) and not os.path.exists(save):
            outcome = "played a tutorial (never saved)"
        elif not os.path.exists(save):
            reason = "played without a save"
        else:
            status2, out2 = run(args, folder, [], args.steps + args.play_on, None, "X")
            write_bytes(os.path.join(folder, "out2.txt"), out2.encode("latin-1"))
            reason = judge(case, status2, out2, True)
            if reason is None and status2 != 0:
                reason = "its save refused: " + last_line(out2)
            elif reason:
                reason = "its save: " + reason
            else:
                outcome = "played, saved, loaded"
    if reason is None or not args.keep_failed:
        shutil.rmtree(folder, ignore_errors=True)
    return case, "FAIL" if reason else outcome, reason or "", time.time() - start


def main():
#The program's output is Windows-1252 text: lines are printed whatever the locale.
    sys.stdout.reconfigure(errors="replace")
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=os.path.join(ROOT, "build", "test"))
    parser.add_argument("--jobs", type=int, default=3)
    parser.add_argument("--steps", type=int, default=300)
    parser.add_argument("--play-on", type=int, default=100)
    parser.add_argument("--timeout", type=int, default=300)
    parser.add_argument("--memory", type=int, default=1024)
    parser.add_argument("--values", default="")
    parser.add_argument("--only", default="")
    parser.add_argument("--first", default="")
    parser.add_argument("--list", action="store_true")
    parser.add_argument("--work", default="")
    parser.add_argument("--keep", action="store_true")
    parser.add_argument("--check-every", type=int, default=0)
    parser.add_argument("--results", default="")
    parser.add_argument("--for", dest="budget", type=int, default=0)
    args = parser.parse_args()
    if args.check_every <= 0:
        args.check_every = check_period(args.steps, args.play_on)
    args.stop_at = time.time() + args.budget if args.budget > 0 else 0
    args.build = os.path.abspath(args.build)
    args.program = os.path.join(args.build, "sarvek")
    args.data = os.path.join(args.build, "data")
    if not os.path.exists(args.program) or not os.path.isdir(args.data):
        print("No program or data folder in %s: build the sanitized program first" % args.build)
        return 2
    made_work = not args.work
    args.work = args.work or tempfile.mkdtemp(prefix="data_extremes.")
    os.makedirs(args.work, exist_ok=True)
    args.keep_failed = True
    begin = time.time()

#A sample(--only) takes its files as they come; the whole run leaves out the
#files the mission never opens.
    opened = None if args.list or args.only else files_read(args, args.data)
    keys, cases = make_cases(args, args.data, opened)
    if args.only:
        wanted = re.compile(args.only, re.I)
        cases = [c for c in cases if wanted.search(c.line())]
        keys = len({(c.path, c.label) for c in cases})
    cases = ordered(args.data, cases, args.values.split(",") if args.values else INT_VALUES, args.first)
    done = {}
    if args.results and os.path.exists(args.results):
        for line in open(args.results, encoding="utf-8", errors="replace"):
            if "\t" in line:
                fields = line.rstrip("\n").split("\t")
                done[fields[0]] = (fields[1], fields[2] if len(fields) > 2 else "")
    if args.list:
        for c in cases:
            print(c.line())
        print("%d keys, %d cases" % (keys, len(cases)))
        return 0

    every = len(cases)
#A case that failed before runs again: its fault may be mended since.
    done = {line: result for line, result in done.items() if result[0] != "FAIL"}
    earlier = [c for c in cases if c.line() in done]
    cases = [c for c in cases if c.line() not in done]
    print("%d keys, %d cases (%d run before), %d at once, the state checked every %d steps" %
          (keys, every, len(earlier), args.jobs, args.check_every), flush=True)
    counts = {}
    failures = []
    results = open(args.results, "a", encoding="utf-8") if args.results else None
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        futures = [pool.submit(play, args, n, c) for n, c in enumerate(cases)]
        for future in concurrent.futures.as_completed(futures):
            case, outcome, reason, seconds = future.result()
            if outcome is None:
                continue  # the time given ran out before it
            counts[outcome] = counts.get(outcome, 0) + 1
            print("%-60s %s%s (%.0f s)" % (case.line(), outcome, ": " + reason if reason else "", seconds),
                  flush=True)
            if results:
                results.write("%s\t%s\t%s\t%.1f\n" % (case.line(), outcome, reason, seconds))
                results.flush()
            if outcome == "FAIL":
                failures.append((case, reason))
    if results:
        results.close()

    wall = time.time() - begin
    run_now = sum(counts.values())
    print()
    for c in earlier:
        outcome = done[c.line()][0]
        counts[outcome] = counts.get(outcome, 0) + 1
    print("Keys %d, cases %d, run %d (%d now, %d before), not run %d: %s" %
          (keys, every, run_now + len(earlier), run_now, len(earlier), len(cases) - run_now,
           ", ".join("%s %d" % kv for kv in sorted(counts.items()))))
    by_reason = {}
    for case, reason in failures:
        short = reason.split(":")[0]
        by_reason[short] = by_reason.get(short, 0) + 1
    for reason, n in sorted(by_reason.items()):
        print("  failed, %s: %d" % (reason, n))
    print("Wall time %d s (%d at once)" % (wall, args.jobs))
    if failures and run_now:
        print("The failed cases' folders are kept in %s" % args.work)
    elif made_work and not args.keep:
        shutil.rmtree(args.work, ignore_errors=True)
    return 1 if failures else 0


def check_period(steps, play_on):
    """The world's state is checked every N steps, N at most 50 and dividing both runs'
    last steps, so that the last step of each run is checked."""
    both = math.gcd(steps, steps + play_on)
    return max(n for n in range(1, 51) if both % n == 0)


if __name__ == "__main__":
    sys.exit(main())
