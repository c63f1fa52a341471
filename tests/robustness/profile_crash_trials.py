#!/usr/bin/env python3
"""Profile crash trials: the headless game is killed with SIGKILL while it writes the
profile, then the profile is reopened and checked.

Scenarios, each a storm of profile writes with a dump after every step (a dump that was
written completely is an acknowledgement: what it shows had been saved):
  credits   gift-pack purchases credited one after another (coins, gems, freezes,
            kill-alls and lives for each)
  upgrade   weapon upgrades bought with gems in the store
  battle    a battle fought with shots, kill-alls and revives (drops credited)

Two ways to kill:
  --random N      N runs killed at a random instant (the profile carries over from run to
                  run, as on a phone that keeps crashing)
  --boundaries N  runs killed right after the k-th settings write (the preloaded
                  kill_after_write library), for N values of k spread over the scenario's
                  writes (0 = every k), each from the scenario's starting profile

After each kill: SQLite's integrity check passes; the game launches on the profile and
reads it without starting afresh; no acknowledged good is lost (coins, gems, freezes,
kill-alls, lives and the weapon level never fall below the last acknowledgement); and
every purchase is whole: the profile is the starting one plus a whole number of credits
or upgrades (a kill never keeps half of one).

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


# scenario: (options, script with DUMP where an acknowledgement is taken). Acknowledgement
# 0 is taken at launch; the checks start from acknowledgement 1, after the set-up lines.
SCENARIOS = {
    "credits": ([], "wait 2\nDUMP\n" + "answer 1 57\nframes 1\nDUMP\n" * 40),
    "upgrade": ([], "set WEPN int 0\nset 22899 int %d\nwait 2\ntap 240 220\nwait 1.5\npurchase decline\n"
                    "tap 319 88\nwait 1\ntap 163 582\nwait 1\nDUMP\n" % enc(START_GEMS)
                + "tap 240 180\nframes 2\nDUMP\nwait 1.2\n" * 4),
    "battle": (["--level", "4"], "set 54541 int %d\nwait 3\nDUMP\n" % enc(30)
               + shots(12) + ("answer 1 56\nframes 2\nDUMP\n" + shots(6)) * 3),
}
# Goods that only grow during a scenario (gems are spent on upgrades, lives on battles).
GROWING = {"credits": list(GOODS), "upgrade": [], "battle": ["coins", "gems", "frozen", "killall"]}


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
    options, _ = SCENARIOS[scenario]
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


def whole_purchases(scenario, start, now):
    """A problem when `now` is not `start` plus whole credits or upgrades."""
    p0, p1 = start["profile"], now["profile"]
    if scenario == "credits":
        k = (decoded(p1, "coins") - decoded(p0, "coins")) / GIFT_PACK["coins"]
        for key, each in GIFT_PACK.items():
            grew = decoded(p1, key) - decoded(p0, key)
            if grew != k * each:
                return "half a gift pack kept: coins grew by %d, %s by %d" % (
                    decoded(p1, "coins") - decoded(p0, "coins"), key, grew)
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


def make_base(exe, assets, scratch):
    """A profile the game has already set up (first launch done)."""
    data = os.path.join(scratch, "base")
    os.makedirs(data, exist_ok=True)
    script = os.path.join(scratch, "base.txt")
    with open(script, "w", encoding="utf-8") as f:
        f.write("wait 0.5\n")
    subprocess.run([exe, "--headless", "--no-render", "--data", data, "--assets", assets, "--script", script],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300, check=True)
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

    base = tempfile.mkdtemp(prefix="vorelund_crash_")
    problems, runs = [], 0
    try:
        base_data = make_base(args.exe, args.assets, base)
        # The fresh first launch is a scenario of its own: kill during the first set-up.
        plans = {}
        for s in scenarios:
            plans[s] = write_count(args.exe, args.assets, args.preload, s, base_data, os.path.join(base, "count_" + s))
        jobs = []
        for s in scenarios:
            writes, _ = plans[s]
            for k in spread(writes, args.boundaries):
                jobs.append(("b", s, k))
        per = max(1, args.random // len(scenarios))
        chunks = max(1, args.jobs)
        for s in scenarios:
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
                                               base_data, job[2], scratch))
                else:
                    futures.append(pool.submit(random_trials, args.exe, args.assets, job[1], base_data, job[2],
                                               plans[job[1]][1], args.seed * 100 + i, scratch))
            for job, f in zip(jobs, futures):
                problems += f.result()
                runs += 1 if job[0] == "b" else job[2]
    finally:
        shutil.rmtree(base, ignore_errors=True)
    for p in problems:
        print("FAIL " + p)
    for s in scenarios:
        print("  %s: %d settings writes in an unkilled run of %.2f s" % (s, plans[s][0], plans[s][1]))
    print("profile crash trials: %d killed runs" % runs)
    print("%d passed, %d failed" % (runs - min(runs, len(problems)), min(runs, len(problems))))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
