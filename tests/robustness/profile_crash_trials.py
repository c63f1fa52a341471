#!/usr/bin/env python3
"""Profile crash trials: the headless game is killed with SIGKILL while it writes the
profile, then the profile is reopened and checked.

Scenarios, each a storm of profile writes with a dump after every step (a dump that was
written completely is an acknowledgement: what it shows had been saved):
  credits   a gift pack and coin packs asked for on the level map and bought (coins, gems,
            freezes, kill-alls and lives; each credit closes its pending request)
  upgrade   weapon upgrades bought with gems in the store
  battle    a battle fought with shots and kill-alls to its victory (drops, then the
            stars, the next level's unlock and the returned life)
and three launches, killed at every one of their writes (no random kills):
  first     the very first launch (the first-run profile and the day's tasks)
  day       the first launch of a new day (yesterday's tasks, progress and bonus replaced)
  lives     entering the map with five lives owed by the regeneration clock

Two ways to kill:
  --random N      N runs killed at a random instant (the profile carries over from run to
                  run, as on a phone that keeps crashing)
  --boundaries N  runs killed right after the k-th settings write (the preloaded
                  kill_after_write library), for N values of k spread over the scenario's
                  writes (0 = every k), each from the scenario's starting profile

After each kill: SQLite's integrity check passes; the game launches on the profile and
reads it without starting afresh; no acknowledged good is lost (coins, gems, freezes,
kill-alls, lives, the weapon level, stars and unlocked levels never fall below the last
acknowledgement); every purchase is whole: the profile is the starting one plus a whole
number of credits or upgrades (a kill never keeps half of one); and the profile the kill
left holds each change whole: stars with their unlock, a new day with its tasks, cleared
counters and bonus, lives with their clock, the first-run mark with the first-run values.

  profile_crash_trials.py --exe VORELUND --assets ROOT --preload LIB [--random N]
                          [--boundaries N] [--jobs J] [--seed S]
VORELUND_LONG=1 (scripts/test --long) raises the counts to 1000 random runs and every
boundary."""
import argparse
import os
import random
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gamerun  # noqa: E402

GOODS = {"coins": "26541", "gems": "22899", "frozen": "65581", "killall": "54541", "lives": "17892"}
GIFT_PACK = {"coins": 600, "gems": 60, "frozen": 3, "killall": 3, "lives": 5}  # item '9'
UPGRADE_SPENT = [0, 30, 130, 430]  # gems spent to reach weapon level 0-3
START_GEMS = 1000


def enc(n):
    return n * 3 + 1357


def decoded(profile, key):
    raw = profile.get(GOODS[key])
    return 0 if raw is None else (int(raw) - 1357) // 3


def weapon(profile):
    return int(profile.get("WEPN", 0))


def shots(n):
    return "".join("tap %d %d\nframes 20\nDUMP\n" % (120 + 40 * (i % 7), 420 + 30 * (i % 5)) for i in range(n))


# The fixed clock of the launches: 15 June 2026, 12:00 UTC, and the next day.
T0 = 1781524800
DAY = 86400
MAP = "wait 2\ntap 240 220\nwait 1.5\npurchase decline\nframes 1\n"
# Level index 4 in an overlay: one wave of three eggs that one shot of the stage-2 fruit kills.
BATTLE_TABLE = ("wave_id,a,b,types,list,count,delays,sx,sy,tx,ty,c,boss\n"
                "wave,unused,unused,types,unused,count,delays,sx,sy,tx,ty,unused,boss\n"
                "0,0,0,0|0|0,0|0|0,3,0|0|0,160|240|320,600|600|600,160|240|320,187|187|187,0|0|0,0|0|0\n")
BATTLE_SHOTS = "".join("tap %d 520\nframes 15\nDUMP\n" % x for x in (240, 160, 320) * 3)

# scenario: (options, script with DUMP where an acknowledgement is taken). Acknowledgement
# 0 is taken at launch; the checks start from acknowledgement 1, after the set-up lines.
SCENARIOS = {
    "credits": (["--time", str(T0)], MAP + "tap 40 615\nframes 1\npurchase accept\nframes 1\nDUMP\n"
                + "tap 240 688\nframes 1\npurchase accept\nframes 1\nDUMP\n" * 30),
    "upgrade": ([], "set WEPN int 0\nset 22899 int %d\nwait 2\ntap 240 220\nwait 1.5\npurchase decline\n"
                    "tap 319 88\nwait 1\ntap 163 582\nwait 1\nDUMP\n" % enc(START_GEMS)
                + "tap 240 180\nframes 2\nDUMP\nwait 1.2\n" * 4),
    "battle": (["--level", "4", "--overlay", "OVERLAY"],
               "set 54541 int %d\nset 98721 string 2|0\nwait 4.4\nDUMP\n" % enc(30)
               + BATTLE_SHOTS + "wait 2\nDUMP\n"),
    "first": (["--time", str(T0)], "wait 1\nDUMP\n"),
    "day": (["--time", str(T0 + DAY)], "wait 1\nDUMP\n"),
    "lives": (["--time", str(T0)], MAP + "DUMP\n"),
}
# Goods that only grow during a scenario (gems are spent on upgrades, lives on battles).
GROWING = {"credits": list(GOODS), "upgrade": [], "battle": ["coins", "gems", "frozen", "killall"],
           "first": [], "day": [], "lives": []}
# Launch scenarios: killed at every write from their own starting profile, never at random.
LAUNCHES = ("first", "day", "lives")
# Keys the first-run values are written to.
FIRST_RUN = ["16875", "16879", "16780", "17891", "17892", "17983", "65581", "54541", "26541", "22899",
             "35541", "31354", "98721", "93175", "22321", "63221", "96421", "68132", "85214"]
COUNTERS = ["T%d" % i for i in range(9)]


def base_setup(scenario):
    """(options, script) that turn a played profile into the scenario's start; None: use it as it is."""
    if scenario == "first":
        return "empty"
    if scenario == "day":
        # Yesterday's draw with progress made and the bonus collected.
        return (["--time", str(T0)], "set T7 int 2\nset T3 int 4\nset 35541 bool true\nwait 0.2\n")
    if scenario == "lives":
        # No lives, and a clock that owes five and 30 s of the sixth.
        return (["--time", str(T0)], "set 17892 int %d\nset 17983 string %d\nwait 0.2\n"
                % (enc(0), T0 - 5 * 540 - 30))
    return None


def script_for(scenario, ackdir):
    _, text = SCENARIOS[scenario]
    out, n = [], 0
    for line in ("DUMP\n" + text).splitlines():
        if line == "DUMP":
            out.append("dump %s/%04d.json" % (ackdir, n))
            n += 1
        else:
            out.append(line)
    return "\n".join(out) + "\n"


def last_ack(ackdir):
    """(index, dump) of the newest complete acknowledgement, or (-1, None)."""
    names = sorted(os.listdir(ackdir), reverse=True) if os.path.isdir(ackdir) else []
    for name in names:
        d = gamerun.read_dump(os.path.join(ackdir, name))
        if d is not None:
            return int(name.split(".")[0]), d
    return -1, None


def start_ack(ackdir):
    """Acknowledgement 1: the profile once the scenario's set-up lines ran."""
    return gamerun.read_dump(os.path.join(ackdir, "0001.json"))


def launch(exe, assets, data, scenario, ackdir, env, kill_at=None):
    """Runs the scenario; kills it kill_at seconds in when given. Returns (status, output)."""
    shutil.rmtree(ackdir, ignore_errors=True)
    os.makedirs(ackdir)
    script = os.path.join(ackdir, "..", "script.txt")
    with open(script, "w", encoding="utf-8") as f:
        f.write(script_for(scenario, ackdir))
    options = [OVERLAY_DIR if o == "OVERLAY" else o for o in SCENARIOS[scenario][0]]
    cmd = [exe, "--headless", "--no-render", "--data", data, "--assets", assets, "--seed", "3",
           "--script", script, *options]
    p = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env)
    if kill_at is not None:
        try:
            p.wait(timeout=kill_at)
        except subprocess.TimeoutExpired:
            p.send_signal(signal.SIGKILL)
    out, _ = p.communicate(timeout=600)
    return p.returncode, out.decode("utf-8", "replace")


OVERLAY_DIR = None


def integrity(data):
    path = os.path.join(data, "settings.sqlite")
    if not os.path.exists(path):
        return "no settings file"
    try:
        con = sqlite3.connect(path)
        try:
            row = con.execute("PRAGMA integrity_check").fetchone()
        finally:
            con.close()
    except sqlite3.Error as e:
        return "sqlite: %s" % e
    return None if row and row[0] == "ok" else "integrity check: %s" % (row,)


def stored_profile(data):
    """{key: value text} of the file a kill left, read before the game opens it again."""
    path = os.path.join(data, "settings.sqlite")
    try:
        con = sqlite3.connect("file:%s?mode=ro" % path, uri=True)
        try:
            return {k: str(v) for k, v in con.execute("SELECT key, value FROM settings")}
        finally:
            con.close()
    except sqlite3.Error:
        return None


def fields(text):
    return [f for f in (text or "").split("|") if f.strip() != ""]


def field(text, i):
    f = (text or "").split("|")
    try:
        return int(f[i])
    except (IndexError, ValueError):
        return 0


def torn_change(scenario, p):
    """A change the kill left in part, in the stored profile p; None when every one is whole."""
    if p is None:
        return None
    if scenario == "first" and p.get("578432") == "2":
        missing = [k for k in FIRST_RUN if k not in p]
        if missing:
            return "first-run mark without first-run values %s" % missing
    if scenario in ("first", "day") and p.get("17891") not in (None, "-1"):
        day = int(p["17891"])
        today = time.gmtime(T0 + (DAY if scenario == "day" else 0)).tm_yday
        if day == today:
            if len(fields(p.get("31354"))) != 6:
                return "today's stamp with tasks %r" % p.get("31354")
            if any(int(p.get(c, "0")) != 0 for c in COUNTERS) or p.get("35541") == "true":
                return "today's stamp with yesterday's progress or bonus"
        elif scenario == "day" and (p.get("T7") != "2" or p.get("35541") != "true"):
            return "yesterday's stamp without yesterday's progress and bonus"
    if scenario == "lives" and "17892" in p:
        lives = (int(p["17892"]) - 1357) // 3
        owed = max(0, (T0 - int(p.get("17983", str(T0)))) // 540)
        if min(5, lives + owed) < 5:
            return "%d lives with a clock owing %d: owed lives lost" % (lives, owed)
    if scenario == "battle" and field(p.get("63221"), 4) > 0 and field(p.get("22321"), 5) != 1:
        return "stars for level 5 without level 6 unlocked"
    return None


def whole_purchases(scenario, start, now):
    """A problem when `now` is not `start` plus whole credits or upgrades."""
    p0, p1 = start["profile"], now["profile"]
    if scenario == "credits":
        # At most one gift pack, then coin packs of 800.
        g = (decoded(p1, "gems") - decoded(p0, "gems")) // GIFT_PACK["gems"]
        coins = decoded(p1, "coins") - decoded(p0, "coins") - g * GIFT_PACK["coins"]
        if g not in (0, 1) or coins % 800 != 0:
            return "half a credit kept: coins grew by %d, gems by %d" % (
                decoded(p1, "coins") - decoded(p0, "coins"), decoded(p1, "gems") - decoded(p0, "gems"))
        for key, each in GIFT_PACK.items():
            grew = decoded(p1, key) - decoded(p0, key)
            if key != "coins" and grew != g * each:
                return "half a gift pack kept: gems grew by %d, %s by %d" % (
                    decoded(p1, "gems") - decoded(p0, "gems"), key, grew)
    if scenario == "upgrade":
        level = weapon(p1)
        if level > 3 or decoded(p1, "gems") + UPGRADE_SPENT[level] != START_GEMS:
            return "half an upgrade kept: weapon level %d with %d gems" % (level, decoded(p1, "gems"))
    return None


def check_reopen(exe, assets, data, scenario, acks, scratch):
    """Reopens the profile in the game after a kill; returns (problems, reopened dump)."""
    problems = []
    bad = integrity(data)
    if bad:
        problems.append(bad)
    torn = torn_change(scenario, stored_profile(data))
    if torn:
        problems.append(torn)
    index, ack = last_ack(acks)
    start = start_ack(acks)
    if index < 1:
        ack = start = None  # killed during the set-up lines: only the reopening is checked
    status, output = reopen(exe, assets, data, scratch)
    reopened = gamerun.read_dump(os.path.join(scratch, "reopened.json"))
    if status != 0 or reopened is None:
        return problems + ["the game did not reopen the profile (status %s): %s" % (status, output[-400:])], None
    if any("corrupt" in line for line in reopened.get("log", [])):
        problems.append("the store was found corrupt: " + "; ".join(reopened["log"]))
    profile = reopened["profile"]
    if ack is not None:
        for key in GROWING[scenario]:
            if decoded(profile, key) < decoded(ack["profile"], key):
                problems.append("%s %d acknowledged, %d after the kill" %
                                (key, decoded(ack["profile"], key), decoded(profile, key)))
        if weapon(profile) < weapon(ack["profile"]):
            problems.append("weapon level %d acknowledged, %d after the kill" %
                            (weapon(ack["profile"]), weapon(profile)))
        for key, what in (("63221", "stars"), ("22321", "unlocks")):
            had, has = ack["profile"].get(key), profile.get(key)
            if sum(field(has, i) for i in range(60)) < sum(field(had, i) for i in range(60)):
                problems.append("%s %r acknowledged, %r after the kill" % (what, had, has))
    if start is not None:
        torn = whole_purchases(scenario, start, reopened)
        if torn:
            problems.append(torn)
    return problems, reopened


def reopen(exe, assets, data, scratch):
    script = os.path.join(scratch, "reopen.txt")
    with open(script, "w", encoding="utf-8") as f:
        f.write("dump %s/reopened.json\n" % scratch)
    p = subprocess.run([exe, "--headless", "--no-render", "--data", data, "--assets", assets, "--script", script],
                       stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=300, check=False)
    return p.returncode, p.stdout.decode("utf-8", "replace")


def preload_env(preload, **extra):
    """The environment for a run with the kill library preloaded (ASan must allow it)."""
    asan = os.environ.get("ASAN_OPTIONS", "")
    return dict(os.environ, LD_PRELOAD=preload, ASAN_OPTIONS=(asan + ":" if asan else "") + "verify_asan_link_order=0",
                **extra)


def write_count(exe, assets, preload, scenario, base_data, scratch):
    """Settings writes of one unkilled run of the scenario from base_data."""
    data = os.path.join(scratch, "data")
    shutil.rmtree(data, ignore_errors=True)
    shutil.copytree(base_data, data)
    log = os.path.join(scratch, "writes.log")
    if os.path.exists(log):
        os.remove(log)
    env = preload_env(preload, VORELUND_WRITE_LOG=log)
    start = time.monotonic()
    status, output = launch(exe, assets, data, scenario, os.path.join(scratch, "acks"), env)
    if status != 0:
        raise RuntimeError("%s: the unkilled run failed (%s): %s" % (scenario, status, output[-600:]))
    with open(log, encoding="utf-8") as f:
        return sum(1 for _ in f), time.monotonic() - start


def boundary_trial(exe, assets, preload, scenario, base_data, k, scratch):
    data = os.path.join(scratch, "data")
    shutil.rmtree(data, ignore_errors=True)
    shutil.copytree(base_data, data)
    env = preload_env(preload, VORELUND_KILL_AFTER_WRITE=str(k))
    acks = os.path.join(scratch, "acks")
    status, output = launch(exe, assets, data, scenario, acks, env)
    if status != -signal.SIGKILL:
        return ["%s, kill after write %d: the run ended with status %s" % (scenario, k, status)]
    problems, _ = check_reopen(exe, assets, data, scenario, acks, scratch)
    return ["%s, kill after write %d: %s" % (scenario, k, p) for p in problems]


def random_trials(exe, assets, scenario, base_data, count, duration, seed, scratch):
    """`count` runs killed at random instants, the profile carried from run to run."""
    rng = random.Random(seed)
    data = os.path.join(scratch, "data")
    shutil.rmtree(data, ignore_errors=True)
    shutil.copytree(base_data, data)
    acks = os.path.join(scratch, "acks")
    problems = []
    for trial in range(count):
        at = rng.uniform(0.05, duration)
        status, output = launch(exe, assets, data, scenario, acks, None, kill_at=at)
        if status not in (0, -signal.SIGKILL):
            problems.append("%s, random run %d: status %s: %s" % (scenario, trial, status, output[-600:]))
            break
        found, _ = check_reopen(exe, assets, data, scenario, acks, scratch)
        problems += ["%s, random run %d killed at %.3f s: %s" % (scenario, trial, at, p) for p in found]
        if len(problems) > 20:
            break
    return problems


def run_script(exe, assets, data, options, text, scratch):
    script = os.path.join(scratch, "setup.txt")
    with open(script, "w", encoding="utf-8") as f:
        f.write(text)
    subprocess.run([exe, "--headless", "--no-render", "--data", data, "--assets", assets, "--script", script,
                    *options], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300, check=True)


def make_base(exe, assets, scratch):
    """A profile the game has already set up (first launch done)."""
    data = os.path.join(scratch, "base")
    os.makedirs(data, exist_ok=True)
    run_script(exe, assets, data, ["--time", str(T0)], "wait 0.5\n", scratch)
    return data


def scenario_base(exe, assets, scenario, played, scratch):
    """The profile a scenario starts from."""
    setup = base_setup(scenario)
    if setup is None:
        return played
    data = os.path.join(scratch, "base_" + scenario)
    if setup == "empty":
        os.makedirs(data, exist_ok=True)
        return data
    shutil.copytree(played, data)
    run_script(exe, assets, data, setup[0], setup[1], scratch)
    return data


def spread(total, n):
    if n <= 0 or n >= total:
        return list(range(1, total + 1))
    return sorted({1 + (i * (total - 1)) // (n - 1) for i in range(n)} if n > 1 else {total // 2})


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--exe", required=True)
    ap.add_argument("--assets", required=True)
    ap.add_argument("--preload", required=True)
    ap.add_argument("--random", type=int, default=24)
    ap.add_argument("--boundaries", type=int, default=12)
    ap.add_argument("--jobs", type=int, default=3)
    ap.add_argument("--seed", type=int, default=int(time.time()))
    ap.add_argument("--scenario", action="append")
    args = ap.parse_args()
    if os.environ.get("VORELUND_LONG") == "1":
        args.random, args.boundaries = 1000, 0
    scenarios = args.scenario or list(SCENARIOS)
    print("profile crash trials: seed %d" % args.seed)

    global OVERLAY_DIR
    base = tempfile.mkdtemp(prefix="vorelund_crash_")
    OVERLAY_DIR = os.path.join(base, "overlay")
    os.makedirs(os.path.join(OVERLAY_DIR, "csv"))
    with open(os.path.join(OVERLAY_DIR, "csv", "csvlevel4.csv"), "w", encoding="utf-8") as f:
        f.write(BATTLE_TABLE)
    problems, runs, kills = [], 0, {}
    try:
        played = make_base(args.exe, args.assets, base)
        bases = {s: scenario_base(args.exe, args.assets, s, played, base) for s in scenarios}
        plans = {}
        for s in scenarios:
            plans[s] = write_count(args.exe, args.assets, args.preload, s, bases[s], os.path.join(base, "count_" + s))
        jobs = []
        for s in scenarios:
            writes, _ = plans[s]
            for k in spread(writes, 0 if s in LAUNCHES else args.boundaries):
                jobs.append(("b", s, k))
                kills[s] = kills.get(s, 0) + 1
        storms = [s for s in scenarios if s not in LAUNCHES]
        per = max(1, args.random // max(1, len(storms)))
        chunks = max(1, args.jobs)
        for s in storms:
            for c in range(chunks):
                n = per // chunks + (1 if c < per % chunks else 0)
                if n:
                    jobs.append(("r", s, n, c))
        with ThreadPoolExecutor(max_workers=args.jobs) as pool:
            futures = []
            for i, job in enumerate(jobs):
                scratch = os.path.join(base, "job%d" % i)
                os.makedirs(scratch)
                if job[0] == "b":
                    futures.append(pool.submit(boundary_trial, args.exe, args.assets, args.preload, job[1],
                                               bases[job[1]], job[2], scratch))
                else:
                    futures.append(pool.submit(random_trials, args.exe, args.assets, job[1], bases[job[1]], job[2],
                                               plans[job[1]][1], args.seed * 100 + i, scratch))
            for job, f in zip(jobs, futures):
                problems += f.result()
                runs += 1 if job[0] == "b" else job[2]
    finally:
        shutil.rmtree(base, ignore_errors=True)
    for p in problems:
        print("FAIL " + p)
    for s in scenarios:
        print("  %s: %d settings writes in an unkilled run of %.2f s, killed after %d of them" %
              (s, plans[s][0], plans[s][1], kills.get(s, 0)))
    print("profile crash trials: %d killed runs" % runs)
    print("%d passed, %d failed" % (runs - min(runs, len(problems)), min(runs, len(problems))))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
