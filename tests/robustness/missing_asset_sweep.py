#!/usr/bin/env python3
"""Missing-asset sweep: for each file of the generated asset tree, runs the headless game
with that one file removed through a journey (main menu, level map, store, atlas, a
battle with shots) and checks that it exits cleanly and reaches every stop.

  missing_asset_sweep.py --exe VORELUND --assets ROOT [--sample N] [--jobs J] [--only SUBSTR]

ROOT holds hd_yingyu/cn. --sample N sweeps N files spread over the sorted list (every
kind of file is picked first); without it, or when VORELUND_LONG=1 (scripts/test --long),
every file is swept. A file whose run crashes,
hangs, reports a sanitizer error or misses a stop fails the sweep."""
import argparse
import os
import shutil
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gamerun  # noqa: E402

ASSET_DIR = os.path.join("hd_yingyu", "cn")

def shots(n):
    return "".join("tap %d %d\nwait 0.4\n" % (120 + 40 * (i % 7), 420 + 30 * (i % 5)) for i in range(n))


def tour(out):
    """Main menu, level map, store, atlas and the first (tutorial) battle."""
    return f"""wait 2
dump {out}/menu.json
tap 240 220
wait 1.5
purchase decline
dump {out}/map.json
tap 319 88
wait 1
tap 200 560
wait 0.5
dump {out}/store.json
back
wait 1
tap 410 88
wait 1
tap 300 600
wait 0.5
dump {out}/atlas.json
back
wait 1
tap 157 175
wait 3
{shots(10)}dump {out}/battle.json
"""


def fight(out):
    """A battle fought with shots until the wall falls, the revive declined."""
    return f"""wait 4
{shots(40)}dump {out}/fight.json
purchase decline
wait 3
dump {out}/after.json
"""


def has_store(d):
    scene = d.get("scene")
    return gamerun.find_type(scene, "LayerMultiplex") is not None and gamerun.find_type(scene, "LayerAtlas") is None


# Runs of one sweep step: (options, script, stops as (dump name, check)).
RUNS = [
    ([], tour, [
        ("menu", lambda d: d["globals"].get("currentScene") == 1),
        ("map", lambda d: d["globals"].get("currentScene") == 3),
        ("store", has_store),
        ("atlas", lambda d: gamerun.find_type(d.get("scene"), "LayerAtlas") is not None),
        ("battle", lambda d: d["globals"].get("currentScene") == 2 and "battle" in d),
    ]),
    (["--level", "4"], fight, [
        ("fight", lambda d: "battle" in d and d["battle"].get("shotCount", 0) > 0),
        ("after", lambda d: "globals" in d),
    ]),
]


SANITIZER_MARKS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:", "SUMMARY: ")


def sweep_one(exe, tree, rel, scratch):
    """Runs every journey with `rel` removed from the linked tree `tree`; returns a problem or None."""
    target = os.path.join(tree, ASSET_DIR, rel)
    link = os.readlink(target)
    os.remove(target)
    try:
        problems = [p for p in (run_one(exe, tree, scratch, *r) for r in RUNS) if p]
    finally:
        os.symlink(link, target)
    return "; ".join(problems) or None


def run_one(exe, tree, scratch, options, script, stops):
    shutil.rmtree(scratch, ignore_errors=True)
    os.makedirs(scratch)
    status, output = gamerun.run(exe, script(scratch), scratch, ["--assets", tree, "--seed", "5", *options],
                                 timeout=600)
    what = script.__name__
    if status is None:
        return what + " timed out"
    if status != 0:
        return "%s exit status %d:\n    %s" % (what, status, tail(output))
    for mark in SANITIZER_MARKS:
        if mark in output:
            return "%s sanitizer report:\n    %s" % (what, tail(output))
    missed = [name for name, check in stops
              if (d := gamerun.read_dump(os.path.join(scratch, name + ".json"))) is None or not check(d)]
    return "%s missed %s" % (what, ", ".join(missed)) if missed else None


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
    ap = argparse.ArgumentParser()
    ap.add_argument("--exe", required=True)
    ap.add_argument("--assets", required=True)
    ap.add_argument("--sample", type=int, default=0)
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--only", default="")
    args = ap.parse_args()

    source = os.path.join(os.path.abspath(args.assets), ASSET_DIR)
    files = sorted(os.path.relpath(os.path.join(d, f), source)
                   for d, _, names in os.walk(source) for f in names)
    files = [f for f in files if args.only in f]
    if not files:
        print("missing-asset sweep: no asset files under %s" % source)
        return 2
    if args.sample and os.environ.get("VORELUND_LONG") != "1":
        files = pick(files, args.sample)

    base = tempfile.mkdtemp(prefix="vorelund_sweep_")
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
        # Each worker takes every jobs-th file, so no two runs share a tree.
        def worker(j):
            return [(rel, sweep_one(args.exe, trees[j], rel, os.path.join(base, "run%d" % j)))
                    for rel in files[j::args.jobs]]

        with ThreadPoolExecutor(max_workers=args.jobs) as pool:
            results = [r for part in pool.map(worker, range(args.jobs)) for r in part]
    finally:
        shutil.rmtree(base, ignore_errors=True)

    failures = [(rel, why) for rel, why in sorted(results) if why]
    for rel, why in failures:
        print("FAIL without %s: %s" % (rel, why))
    print("missing-asset sweep: %d files swept, %d failed" % (len(results), len(failures)))
    print("%d passed, %d failed" % (len(results) - len(failures), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
