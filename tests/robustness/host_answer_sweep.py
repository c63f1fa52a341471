#!/usr/bin/env python3
"""Host-answer sweep: on every screen that can receive a purchase answer, the headless game
gets a raw answer for every item code 0-255 (and a few out of range), success 0 and 1, in
both orders, then every success once more (a store library replaying its callbacks). The
game must not crash and must keep running; it credits only answers to requests that were
pending, each once: the goods added are exactly those of the pending requests that a
success answered (none at all on a screen that asked for nothing). Then the late and
never-answered requests: a request made on the level map answered in a battle, and a
revive request never answered, lose nothing.

  host_answer_sweep.py --exe VORELUND --assets ROOT [--jobs J]"""
import argparse
import os
import shutil
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gamerun  # noqa: E402

# Profile keys of the goods (stored encoded: n * 3 + 1357).
GOODS = {"coins": "26541", "gems": "22899", "frozen": "65581", "killall": "54541", "lives": "17892"}
# What each sellable item adds.
GOODS_OF = {
    ord("4"): {"lives": 5}, ord("5"): {"coins": 800}, ord("6"): {"gems": 80},
    ord("7"): {"frozen": 6, "killall": 6}, ord("8"): {"frozen": 3, "killall": 3},
    ord("9"): {"coins": 600, "gems": 60, "frozen": 3, "killall": 3, "lives": 5},
    ord(":"): {"coins": 500, "gems": 50, "lives": 5}, ord(";"): {"coins": 300, "gems": 30, "frozen": 2, "killall": 2, "lives": 5},
    ord("Z"): {"coins": 20, "gems": 2, "frozen": 1, "killall": 1, "lives": 1},
}
ITEMS = list(range(256)) + [-1, 256, 1000, -2147483648, 2147483647]

MAP = "wait 2\ntap 240 220\nwait 1.5\npurchase decline\n"
SHOTS = "".join("tap %d %d\nwait 0.4\n" % (120 + 40 * (i % 7), 420 + 30 * (i % 5)) for i in range(40))

# Screens: (name, options, script that reaches it).
SCREENS = [
    ("main menu", [], "wait 2\n"),
    ("level map", [], MAP),
    ("level map, login gift pending", [], "wait 2\ntap 240 220\nwait 1.5\n"),
    ("store over the map", [], MAP + "tap 319 88\nwait 1\n"),
    ("atlas over the map", [], MAP + "tap 410 88\nwait 1\n"),
    ("tutorial battle", [], MAP + "tap 157 175\nwait 3\n"),
    ("loading a battle", ["--level", "4", "--overlay", "OVERLAY"], "frames 5\n"),
    ("battle under fire", ["--level", "4", "--overlay", "OVERLAY"], "wait 4\ntap 240 500\nwait 0.5\n"),
    # Full lives: a declined revive opens the result, whose lives display refills from the
    # life clock, and that refill is not a credit.
    ("battle, revive offered", ["--level", "4", "--overlay", "OVERLAY"], "set 17892 int 1372\nwait 4\n" + SHOTS),
    ("battle lost", ["--level", "4", "--overlay", "OVERLAY"], "wait 4\n" + SHOTS + "purchase decline\nwait 3\n"),
]
# The battles play level index 4 from an overlay whose wave breaks the wall (gamerun).
OVERLAY = None


def decoded(dump, key):
    raw = dump["profile"].get(GOODS[key])
    return None if raw is None else (raw - 1357) // 3


def battle_coins(dump):
    b = dump.get("battle") or {}
    return b.get("coinsCollected", 0), b.get("gemsCollected", 0)


def answer_list(success_first):
    order = (1, 0, 1) if success_first else (0, 1, 1)
    return [(s, i) for s in order for i in ITEMS]


def answers(success_first):
    return "".join("answer %d %d\n" % a for a in answer_list(success_first))


def pending(dump):
    """The item codes of the requests pending in the profile."""
    text = dump["profile"].get("PAYPENDING", "")
    return [int(f) for f in str(text).split("|") if f.strip()]


def expected_credit(waiting, answer_seq):
    """Goods the answers may credit: each pending request takes one answer, a success credits it."""
    waiting = list(waiting)
    total = {k: 0 for k in GOODS}
    for success, item in answer_seq:
        if item in GOODS_OF and item in waiting:
            waiting.remove(item)
            if success:
                for k, n in GOODS_OF[item].items():
                    total[k] += n
    return total


def check_run(name, status, output, dumps):
    """Problems of one run (empty when fine)."""
    if status != 0:
        return ["%s: exit status %s\n    %s" % (name, status, "\n    ".join(output.strip().splitlines()[-12:]))]
    if any(m in output for m in ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:")):
        return ["%s: sanitizer report" % name]
    if any(d is None for d in dumps):
        return ["%s: a dump is missing" % name]
    return []


def credit_problems(name, before, after, want_total):
    """The goods added between the dumps must be want_total (battle drops aside)."""
    problems = []
    drops = [a - b for a, b in zip(battle_coins(after), battle_coins(before))]
    for key, want in want_total.items():
        got = decoded(after, key) - decoded(before, key)
        if key == "coins":
            got -= drops[0]
        if key == "gems":
            got -= drops[1]
        if got != want:
            problems.append("%s: %s grew by %d, the answered pending requests give %d" % (name, key, got, want))
    return problems


def sweep_screen(exe, assets, scratch, screen, success_first):
    name, options, reach = screen
    options = [OVERLAY if o == "OVERLAY" else o for o in options]
    label = "%s (%s first)" % (name, "success" if success_first else "failure")
    shutil.rmtree(scratch, ignore_errors=True)
    os.makedirs(scratch)
    # A step first: an answer the reaching lines queued is handled before the "before" dump.
    script = (reach + "frames 1\ndump %s/before.json\n" % scratch + answers(success_first) +
              "frames 2\ndump %s/after.json\nwait 2\ndump %s/later.json\n" % (scratch, scratch))
    status, output = gamerun.run(exe, script, scratch, ["--assets", assets, "--seed", "5", *options])
    dumps = [gamerun.read_dump(os.path.join(scratch, n + ".json")) for n in ("before", "after", "later")]
    problems = check_run(label, status, output, dumps)
    if problems:
        return problems
    before, after, later = dumps
    want = expected_credit(pending(before), answer_list(success_first))
    if name == "main menu" and any(want.values()):
        problems.append("%s: the main menu had requests pending: %s" % (label, pending(before)))
    problems += credit_problems(label, before, after, want)
    if later["globals"].get("steps", 0) <= after["globals"].get("steps", 0):
        problems.append("%s: the game stopped stepping after the answers" % label)
    return problems


def late_and_never(exe, assets, scratch):
    """A request answered on another screen, and one never answered, lose nothing."""
    problems = []
    # The login gift asked on the map, accepted once the battle is up: its goods arrive
    # there, and the battle's drops stay too.
    shutil.rmtree(scratch, ignore_errors=True)
    os.makedirs(scratch)
    script = ("wait 2\ntap 240 220\nwait 1.5\ndump %s/asked.json\ntap 157 175\nwait 3\n" % scratch +
              "dump %s/before.json\npurchase accept\nframes 2\ndump %s/after.json\n" % (scratch, scratch))
    status, output = gamerun.run(exe, script, scratch, ["--assets", assets, "--seed", "5"])
    dumps = [gamerun.read_dump(os.path.join(scratch, n + ".json")) for n in ("asked", "before", "after")]
    problems += check_run("late answer", status, output, dumps)
    if not problems:
        asked, before, after = dumps
        if not any(r.get("item") == ord("Z") and r.get("state") == "pending" for r in asked["host"]):
            problems.append("late answer: the map asked for no login gift: %s %s %s" % (asked["host"], asked["globals"], asked["log"][-5:]))
        elif after["globals"].get("currentScene") != 2:
            problems.append("late answer: the battle is gone")
        else:
            got = decoded(after, "coins") - decoded(before, "coins") - (battle_coins(after)[0] - battle_coins(before)[0])
            if got != 20:
                problems.append("late answer: coins grew by %d, the login gift gives 20" % got)
    # The revive asked for and never answered: everything the battle credited is in the
    # profile the next launch reads.
    shutil.rmtree(scratch, ignore_errors=True)
    os.makedirs(scratch)
    status, output = gamerun.run(exe, "wait 4\n" + SHOTS + "dump %s/open.json\n" % scratch, scratch,
                                 ["--assets", assets, "--seed", "5", "--level", "4", "--overlay", OVERLAY])
    open_dump = gamerun.read_dump(os.path.join(scratch, "open.json"))
    status2, output2 = gamerun.run(exe, "dump %s/reopened.json\n" % scratch, scratch, ["--assets", assets])
    reopened = gamerun.read_dump(os.path.join(scratch, "reopened.json"))
    problems += check_run("never answered", status, output, [open_dump])
    problems += check_run("never answered, relaunch", status2, output2, [reopened])
    if not problems:
        if not any(r.get("item") == ord("8") and r.get("state") == "pending" for r in open_dump["host"]):
            problems.append("never answered: no revive request was pending")
        for key in GOODS:
            if decoded(reopened, key) != decoded(open_dump, key):
                problems.append("never answered: %s %s at quit, %s after relaunch" %
                                (key, decoded(open_dump, key), decoded(reopened, key)))
    return problems


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--exe", required=True)
    ap.add_argument("--assets", required=True)
    ap.add_argument("--jobs", type=int, default=3)
    args = ap.parse_args()

    base = tempfile.mkdtemp(prefix="vorelund_answers_")
    global OVERLAY
    OVERLAY = gamerun.wall_breaker_overlay(os.path.join(base, "overlay"))
    cases = [(s, first) for s in SCREENS for first in (True, False)]
    try:
        with ThreadPoolExecutor(max_workers=args.jobs) as pool:
            futures = [pool.submit(sweep_screen, args.exe, args.assets, os.path.join(base, "run%d" % i), s, f)
                       for i, (s, f) in enumerate(cases)]
            futures.append(pool.submit(late_and_never, args.exe, args.assets, os.path.join(base, "late")))
            results = [f.result() for f in futures]
    finally:
        shutil.rmtree(base, ignore_errors=True)
    failed = [p for r in results for p in r]
    for p in failed:
        print("FAIL " + p)
    bad_runs = sum(1 for r in results if r)
    print("host-answer sweep: %d screens x 2 orders x %d answers, and the late/never cases" %
          (len(SCREENS), 2 * len(ITEMS)))
    print("%d passed, %d failed" % (len(results) - bad_runs, bad_runs))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
