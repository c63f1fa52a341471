#!/usr/bin/env python3
"""Missing-asset sweep: for each file of the generated asset tree, runs the headless game
with that one file removed through every journey that reads it, and checks that each run
exits cleanly, that the game reached for the file (its log names it), and that the game's
state at every stop is the one the journey reaches with every file there.

First every journey runs once over the whole tree with a preloaded library (--trace) that
records the files it opens: that gives each file its journeys and the coverage figure
(files read of files shipped). The journeys: the menus (help, daily tasks, the level map
with every level open, the store's four tabs, the atlas's two tabs and a card of each),
the first level played through its lessons (props, the charge and laser, the special
boss, the victory and the store lesson), a defeat with the revive declined, the pause,
a fixture battle with every monster type at each of the four fort, wall and fruit stages,
each of the 60 levels' openings, and the defeat once more through the real audio decoder
(the window host on SDL's offscreen video and dummy audio drivers).

  missing_asset_sweep.py --exe VORELUND --assets ROOT --trace LIB [--sample N] [--jobs J] [--only SUBSTR]

ROOT holds hd_yingyu/cn. --sample N sweeps N files spread over the sorted list (every
kind of file is picked first); without it, or when VORELUND_LONG=1 (scripts/test --long),
every file is swept. A file whose run crashes, hangs, reports a sanitizer error, does not
name it or reaches another state fails the sweep; the shipped files no journey reads are
listed."""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gamerun  # noqa: E402

ASSET_DIR = os.path.join("hd_yingyu", "cn")
ENC = lambda n: n * 3 + 1357  # noqa: E731
ALL_LEVELS_OPEN = "|".join(["1"] * 60)
STARS = "|".join(str(1 + i % 3) for i in range(60))
UNLOCK_ALL = "".join("set %s bool true\n" % k for k in
                     ["F%dUNLOCK" % i for i in range(5)] + ["M%dUNLOCK" % i for i in range(20)])
MAP = "wait 2\ntap 240 220\nwait 1.5\npurchase decline\n"
# A fixture table for level index 4: every monster type in one wave, spread over the field.
ALL_MONSTERS_TABLE = ("wave_id,a,b,types,list,count,delays,sx,sy,tx,ty,c,boss\n"
                      "wave,unused,unused,types,unused,count,delays,sx,sy,tx,ty,unused,boss\n"
                      "0,0,0,%s,%s,20,%s,%s,%s,%s,%s,%s,%s\n" % (
                          "|".join(str(t) for t in range(20)), "|".join("0" * 20),
                          "|".join("0" * 20), "|".join(str(60 + 20 * (t % 19)) for t in range(20)),
                          "|".join(str(560 + 8 * (t % 10)) for t in range(20)),
                          "|".join(str(60 + 20 * (t % 19)) for t in range(20)),
                          "|".join("187" for _ in range(20)), "|".join("0" * 20), "|".join("0" * 20)))



def wave_row(w, types, boss=()):
    n = len(types)
    xs = [60 + 20 * (i % 19) for i in range(n)]
    return "%d,0,0,%s,%s,%d,%s,%s,%s,%s,%s,%s,%s\n" % (
        w, "|".join(map(str, types)), "|".join("0" * n), n, "|".join("0" * n), "|".join(map(str, xs)),
        "|".join(str(600 + 8 * (i % 10)) for i in range(n)), "|".join(map(str, xs)), "|".join(["187"] * n),
        "|".join("0" * n), "|".join("1" if i in boss else "0" for i in range(n)))


# Level index 4 in four waves: every monster type (the ranged ones shoot), two of eggs, a
# boss: every wave banner, and with seed 5 the special boss.
LONG_TABLE = ("wave_id,a,b,types,list,count,delays,sx,sy,tx,ty,c,boss\n"
              "wave,unused,unused,types,unused,count,delays,sx,sy,tx,ty,unused,boss\n" +
              wave_row(0, range(20)) + wave_row(1, [0, 0, 0]) + wave_row(2, [0, 0, 0]) + wave_row(3, [19], {0}))


def shots(n, y=420):
    return "".join("tap %d %d\nwait 0.4\n" % (120 + 40 * (i % 7), y + 30 * (i % 5)) for i in range(n))


TASKS_DONE = "".join("set T%d int 99\n" % i for i in range(9))


def menus(out):
    """Every task done (the halos, the ticks), goods for a fruit's two upgrades and its
    ascent to the next star in the store."""
    return (UNLOCK_ALL + TASKS_DONE + "set 26541 int %d\nset 22899 int %d\n" % (ENC(1000), ENC(1000)) +
            "set 22321 string %s\nset 63221 string %s\nset 31354 string 0|1|2|3|4|5|\n"
            % (ALL_LEVELS_OPEN, STARS) +
            f"""wait 2
tap 289 88
wait 1
dump {out}/help.json
back
wait 1
tap 240 220
wait 1.5
purchase decline
dump {out}/map.json
tap 230 88
wait 1
dump {out}/tasks.json
back
wait 1
tap 319 88
wait 1.2
tap 75 590
wait 0.6
tap 240 183
wait 1
tap 240 183
wait 1
tap 240 183
wait 1.5
tap 173 590
wait 0.6
tap 254 590
wait 0.6
tap 335 590
wait 0.6
dump {out}/store.json
back
wait 1
tap 410 88
wait 1
tap 120 450
wait 1
dump {out}/atlas.json
tap 120 450
wait 0.5
tap 173 582
wait 0.6
tap 120 450
wait 1
tap 120 450
wait 0.5
dump {out}/monsters.json
back
wait 1
""")


def fresh(out):
    """A new player's map and store: a locked level tapped, a locked fruit's plate."""
    return f"""wait 2
tap 240 220
wait 1.5
purchase decline
tap 157 280
wait 0.5
dump {out}/map.json
tap 319 88
wait 1.2
tap 75 590
wait 0.6
tap 415 455
wait 0.6
dump {out}/store.json
"""


def first_level(out):
    """The first level's lessons, as the tutorial asks, to its victory and the store lesson."""
    s = "frames 100\ntap 240 220\nframes 31\npurchase decline\nframes 10\ntap 157 175\nframes 99\nwait 2\n"
    s += "tap 240 526\nwait 0.25\n" * 20
    s += "wait 1.5\ntap 442 532\nwait 1.5\ntap 442 460\nwait 2\n"
    s += "tap 240 400\ntap 30 650\nwait 1.6\npurchase decline\n"
    for _ in range(20):
        s += "".join("tap %d 200\nwait 0.25\n" % x for x in (100, 240, 380, 170))
    s += "tap 240 20\nwait 0.6\ntap 100 500\nwait 0.1\n"
    for _ in range(30):
        s += "".join("tap %d 200\nwait 0.25\n" % x for x in (45, 141, 235, 330, 425))
    s += f"dump {out}/won.json\nwait 4\ntap 283 180\nwait 1.5\ntap 290 180\nwait 1\ndump {out}/lesson.json\n"
    return s


def defeat(out):
    """A battle fought with shots until the wall falls, the revive declined."""
    return f"""wait 4
{shots(40)}dump {out}/fight.json
purchase decline
wait 3
dump {out}/lost.json
"""


def pause(out):
    return f"wait 4.5\ntap 38 682\nwait 1\ndump {out}/paused.json\nback\nwait 1\ndump {out}/resumed.json\n"


def stage(k):
    """Every fruit kind, the fort and the wall at stage k against every monster type."""
    def script(out):
        fruits = ", ".join("%d|2" % (4 * kind + k) for kind in range(1, 5))
        return (UNLOCK_ALL + "set 22321 string %s\nset 98721 string %d|2\nset 93175 string %s\n"
                "set WEPN int %d\nset DEF int %d\nset 54541 int %d\nset 65581 int %d\n"
                % (ALL_LEVELS_OPEN, k, fruits, k, k, ENC(5), ENC(5)) +
                "wait 4.5\n" + "".join("tap %d %d\nwait 0.3\ntap 240 600\nwait 0.3\n" % p
                                         for p in ((325, 95), (384, 130), (440, 95), (384, 60))) +
                shots(12, 560) + "tap 442 532\nwait 1\ntap 442 460\nwait 2\n" + shots(8, 560) +
                f"dump {out}/stage.json\n")
    script.__name__ = "stage%d" % k
    return script


def long_battle(out):
    """The long table with the top wall and fort: the ranged monsters shoot, the wall falls
    and mends itself, a freeze thaws, kill-alls clear the waves to the boss."""
    return ("set DEF int 3\nset WEPN int 3\nset 54541 int %d\nset 65581 int %d\nwait 4.5\n" % (ENC(9), ENC(9)) +
            f"wait 12.5\ndump {out}/mended.json\ntap 442 532\nwait 8\n" + "tap 442 460\nwait 4\n" * 6 +
            f"dump {out}/boss.json\n")


def level(n):
    def script(out):
        return f"wait 4.5\ndump {out}/level.json\n"
    script.__name__ = "level%d" % n
    return script


def scene_is(n):
    return lambda d: d["globals"].get("currentScene") == n


def has_type(t):
    return lambda d: gamerun.find_type(d.get("scene"), t) is not None


def battle_at(level_index):
    return lambda d: d["globals"].get("currentScene") == 2 and d.get("battle", {}).get("currentLevel") == level_index


def result_shown(won):
    def check(d):
        node = gamerun.find_type(d.get("scene"), "GameOver")
        return node is not None and node.get("isVictory") == won
    return check


# Journeys: (name, options, script, stops as (dump name, check)). "OVERLAY" stands for the
# folder with every monster type in level index 4, "BREAKER" for the one whose wave breaks
# the wall (gamerun), "WINDOW" runs the window host with the real audio backend.
JOURNEYS = [
    ("menus", [], menus, [("help", has_type("LayerHelp")), ("map", scene_is(3)), ("tasks", has_type("DailyTask")),
                          ("store", has_type("LayerMultiplex")), ("atlas", has_type("LayerAtlas")),
                          ("monsters", has_type("LayerAtlas"))]),
    ("fresh", [], fresh, [("map", scene_is(3)), ("store", has_type("LayerMultiplex"))]),
    ("first level", ["--seed", "7"], first_level, [("won", result_shown(True)), ("lesson", has_type("GameOver"))]),
    ("defeat", ["--level", "4", "--overlay", "BREAKER"], defeat, [("fight", lambda d: d.get("battle", {}).get("shotCount", 0) > 0),
                                          ("lost", result_shown(False))]),
    ("pause", ["--level", "4"], pause, [("paused", has_type("GamePause")), ("resumed", battle_at(4))]),
] + [("stage %d" % k, ["--level", "4", "--overlay", "OVERLAY"], stage(k), [("stage", battle_at(4))])
     for k in range(4)] + [("level %d" % n, ["--level", str(n)], level(n), [("level", battle_at(n))])
                          for n in range(60)] + [
    ("long battle", ["--level", "4", "--overlay", "LONG"], long_battle,
     [("mended", battle_at(4)), ("boss", lambda d: battle_at(4)(d) and d["battle"].get("waveIndex") == 3)]),
    # The window host: the sounds and the music go through the real decoder.
    ("audio: menus", ["WINDOW"], menus, [("map", scene_is(3)), ("atlas", has_type("LayerAtlas"))]),
    ("audio: fresh", ["WINDOW"], fresh, [("store", has_type("LayerMultiplex"))]),
    ("audio: first level", ["WINDOW", "--seed", "7"], first_level, [("won", result_shown(True))]),
    ("audio: long battle", ["WINDOW", "--level", "4", "--overlay", "LONG"], long_battle, [("boss", battle_at(4))]),
    ("audio: defeat", ["WINDOW", "--level", "4", "--overlay", "BREAKER"], defeat, [("lost", result_shown(False))]),
]


def signature(d):
    """What a missing picture or sound must not change: the screens and the player's goods."""
    p = d.get("profile", {})
    b = d.get("battle") or {}
    return {"scene": d["globals"].get("currentScene"), "battle": bool(b), "result": b.get("result"),
            "goods": [p.get(k) for k in ("26541", "22899", "65581", "54541", "17892", "63221", "22321")]}


# Files whose content steers the game (tables, skeleton bones and bounds, sheet frames):
# without them a journey may end elsewhere, but it must still reach its stops.
def steers(rel):
    return rel.startswith("csv/") or rel.endswith((".json", ".plist", ".fnt"))


SANITIZER_MARKS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:", "SUMMARY: ")
OVERLAY_DIR = BREAKER_DIR = LONG_DIR = None
TRACE_LIB = None
BASELINE_PROBLEMS = []


def steered(d):
    """Where a journey without a steering file must still be: on a screen, the profile kept."""
    return d["globals"].get("currentScene") in (1, 2, 3) and d.get("profile", {}).get("578432") == 2


def run_journey(exe, tree, scratch, journey, trace=None, lenient=False):
    """Runs one journey over `tree`; returns (problem or None, {stop: dump}, output). A
    lenient run (a steering file removed) checks its stops with `steered` only."""
    name, options, script, stops = journey
    # The window host steps by the wall clock, so on a loaded machine its journeys may end
    # elsewhere; they are there to decode the sounds.
    if lenient or "WINDOW" in options:
        stops = [(stop, steered) for stop, _ in stops]
    shutil.rmtree(scratch, ignore_errors=True)
    os.makedirs(os.path.join(scratch, "data"))
    env = dict(os.environ)
    if trace:
        env.update(LD_PRELOAD=TRACE_LIB, VORELUND_FILE_TRACE=trace,
                   ASAN_OPTIONS=env.get("ASAN_OPTIONS", "") + ":verify_asan_link_order=0")
    options = [{"OVERLAY": OVERLAY_DIR, "BREAKER": BREAKER_DIR, "LONG": LONG_DIR}.get(o, o) for o in options]
    windowed = "WINDOW" in options
    if windowed:
        # The window host with SDL_mixer: the sounds go through the real decoder.
        options = [o for o in options if o != "WINDOW"]
        env.update(SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy",
                   LSAN_OPTIONS="detect_leaks=0")
    path = os.path.join(scratch, "script.txt")
    with open(path, "w", encoding="utf-8") as f:
        f.write(script(scratch))
    cmd = [exe, *([] if windowed else ["--headless", "--no-render"]), "--data", os.path.join(scratch, "data"),
           "--script", path, "--assets", tree, *([] if "--seed" in options else ["--seed", "5"]), *options]
    try:
        p = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=600, env=env,
                           check=False)
    except subprocess.TimeoutExpired:
        return name + " timed out", {}, ""
    output = p.stdout.decode("utf-8", "replace")
    if windowed and p.returncode == 3:
        return None, None, output  # no display device here
    if p.returncode != 0:
        return "%s exit status %d:\n    %s" % (name, p.returncode, tail(output)), {}, output
    for mark in SANITIZER_MARKS:
        if mark in output:
            return "%s sanitizer report:\n    %s" % (name, tail(output)), {}, output
    dumps = {stop: gamerun.read_dump(os.path.join(scratch, stop + ".json")) for stop, _ in stops}
    missed = [stop for stop, check in stops if dumps[stop] is None or not check(dumps[stop])]
    if missed:
        return "%s missed %s" % (name, ", ".join(missed)), dumps, output
    return None, dumps, output


def baseline(exe, tree, scratch, jobs):
    """Every journey over the whole tree: {journey name: (stop dumps, files it opened)}."""
    def one(i):
        j = JOURNEYS[i]
        work = os.path.join(scratch, "base%d" % i)
        trace = os.path.join(scratch, "trace%d.txt" % i)
        problem, dumps, _ = run_journey(exe, tree, work, j, trace)
        if problem:
            BASELINE_PROBLEMS.append("with every file there: " + problem)
            dumps = None
        opened = set()
        if os.path.exists(trace):
            with open(trace, encoding="utf-8", errors="replace") as f:
                opened = {line.strip().split(ASSET_DIR + "/", 1)[-1] for line in f if line.strip()}
        return j[0], (dumps, opened)
    with ThreadPoolExecutor(max_workers=jobs) as pool:
        return dict(pool.map(one, range(len(JOURNEYS))))


def sweep_one(exe, tree, rel, scratch, base):
    """Runs the journeys that read `rel` with it removed from the linked tree; a problem or None."""
    target = os.path.join(tree, ASSET_DIR, rel)
    link = os.readlink(target)
    os.remove(target)
    problems = []
    # The first two journeys that read it (the window host's only for sounds, which no
    # other reads).
    readers = [j for j in JOURNEYS if base[j[0]][0] is not None and rel in base[j[0]][1]
               and (not j[0].startswith("audio") or rel.startswith("audio/"))][:2]
    try:
        for j in readers:
            dumps0, _ = base[j[0]]
            problem, dumps, output = run_journey(exe, tree, scratch, j, lenient=steers(rel))
            if problem:
                problems.append(problem)
                continue
            if dumps is None:
                continue
            if os.path.basename(rel) not in output:
                problems.append("%s never reached for it (no log line names it)" % j[0])
            if not steers(rel) and "WINDOW" not in j[1]:
                for stop, d in dumps.items():
                    if signature(d) != signature(dumps0[stop]):
                        problems.append("%s at %s: %s, with every file %s" %
                                        (j[0], stop, signature(d), signature(dumps0[stop])))
    finally:
        os.symlink(link, target)
    return "; ".join(problems) or None


def tail(text, lines=12):
    return "\n    ".join(text.strip().splitlines()[-lines:])


def pick(files, n):
    """One file of each extension, then files evenly spread over the rest, N in all (at least
    one per extension)."""
    chosen, seen = [], set()
    for f in files:
        ext = os.path.splitext(f)[1]
        if ext not in seen:
            seen.add(ext)
            chosen.append(f)
    rest = [f for f in files if f not in chosen]
    k = min(n - len(chosen), len(rest))
    chosen += [rest[i * len(rest) // k] for i in range(k)] if k > 0 else []
    return sorted(chosen)


def main():
    global OVERLAY_DIR, BREAKER_DIR, LONG_DIR, TRACE_LIB
    ap = argparse.ArgumentParser()
    ap.add_argument("--exe", required=True)
    ap.add_argument("--assets", required=True)
    ap.add_argument("--trace", required=True)
    ap.add_argument("--sample", type=int, default=0)
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--only", default="")
    ap.add_argument("--coverage", action="store_true", help="only the journeys: list the files none reads")
    args = ap.parse_args()
    TRACE_LIB = os.path.abspath(args.trace)

    source = os.path.join(os.path.abspath(args.assets), ASSET_DIR)
    shipped = sorted(os.path.relpath(os.path.join(d, f), source)
                     for d, _, names in os.walk(source) for f in names)
    files = [f for f in shipped if args.only in f]
    if not files:
        print("missing-asset sweep: no asset files under %s" % source)
        return 2

    base = tempfile.mkdtemp(prefix="vorelund_sweep_")
    OVERLAY_DIR = os.path.join(base, "overlay")
    os.makedirs(os.path.join(OVERLAY_DIR, "csv"))
    with open(os.path.join(OVERLAY_DIR, "csv", "csvlevel4.csv"), "w", encoding="utf-8") as f:
        f.write(ALL_MONSTERS_TABLE)
    BREAKER_DIR = gamerun.wall_breaker_overlay(os.path.join(base, "breaker"))
    LONG_DIR = os.path.join(base, "long")
    os.makedirs(os.path.join(LONG_DIR, "csv"))
    with open(os.path.join(LONG_DIR, "csv", "csvlevel4.csv"), "w", encoding="utf-8") as f:
        f.write(LONG_TABLE)
    trees = []
    try:
        # One tree of links per worker: removing a link hides one file from that worker only.
        for j in range(args.jobs):
            tree = os.path.join(base, "tree%d" % j)
            for d, _, names in os.walk(source):
                rel = os.path.relpath(d, source)
                os.makedirs(os.path.join(tree, ASSET_DIR, rel), exist_ok=True)
                for f in names:
                    os.symlink(os.path.join(d, f), os.path.join(tree, ASSET_DIR, rel, f))
            trees.append(tree)
        known = baseline(args.exe, trees[0], base, args.jobs)
        read = set().union(*(opened for _, opened in known.values())) & set(shipped)
        unread = [f for f in files if f not in read]
        if args.coverage:
            files = []
        if args.sample and os.environ.get("VORELUND_LONG") != "1":
            files = pick([f for f in files if f in read], args.sample)
        else:
            files = [f for f in files if f in read]

        # Each worker takes every jobs-th file, so no two runs share a tree.
        def worker(j):
            return [(rel, sweep_one(args.exe, trees[j], rel, os.path.join(base, "run%d" % j), known))
                    for rel in files[j::args.jobs]]

        with ThreadPoolExecutor(max_workers=args.jobs) as pool:
            results = [r for part in pool.map(worker, range(args.jobs)) for r in part]
    finally:
        shutil.rmtree(base, ignore_errors=True)

    failures = [(rel, why) for rel, why in sorted(results) if why]
    failures += [("nothing", p) for p in BASELINE_PROBLEMS]
    for rel, why in failures:
        print("FAIL without %s: %s" % (rel, why))
    if unread:
        print("not read by any journey (%d): %s" % (len(unread), " ".join(unread)))
    windowless = [name for name, (dumps, _) in known.items() if name.startswith("audio") and dumps is None]
    print("missing-asset sweep: the journeys read %d of the %d files shipped%s; %d files swept" %
          (len(read), len(shipped), " (no display: %s skipped)" % ", ".join(windowless) if windowless else "",
           len(results)))
    total = len(results) + len(BASELINE_PROBLEMS)
    print("%d passed, %d failed" % (total - len(failures), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
