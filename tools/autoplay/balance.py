#!/usr/bin/env python3
"""The balance measurements of docs/balance.md, run with the autoplay bot.

Usage: tools/autoplay/balance.py BOT OUT_DIR [--jobs N] [--seeds 1-5] [--profiles LIST]
                                 [--curve-profiles LIST] [--no-extras] [--assets DIR]

  campaigns  every profile (expert, average, novice) plays levels 1-60 with what it earns,
             for each game seed; perfect plays with full upgrades; novice also plays
             levels 1-10 without any upgrade
  curve      for each level, the lowest tap rate at which a bot with otherwise a profile's
             limits wins at least 3 of 4 seeds, with the upgrades, props and laser charge
             that profile's campaign of the same seed carried into the level; boss levels
             also with an empty and a full charge
  summary    OUT_DIR/summary.json, with the plan's target per level (read by balance_plot
             and tools/autoplay/balance_report.py)
"""
import argparse
import concurrent.futures as cf
import json
import os
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "assetgen", "levels"))
import draft_levels  # noqa: E402

PROFILES = ["expert", "average", "novice"]
MAX_TRIES = {"expert": 10, "average": 10, "novice": 25, "perfect": 3}
RATE_LOW, RATE_HIGH, RATE_STEP = 0.5, 6.0, 0.125
CHARGE_FULL = 500.0  # a fort of any level is full with it
BOT_ARGS = []  # given to every run (--assets DIR)


def run(bot, args, out):
    cmd = ["nice", "-n", "10", bot] + args + BOT_ARGS + ["--json", out]
    subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    try:
        with open(out) as f:
            return json.load(f)
    except (OSError, ValueError):
        return []


def campaign_jobs(bot, out, seeds, profiles, extras):
    jobs = []
    for p in profiles:
        for s in seeds:
            jobs.append(("%s-%d" % (p, s), ["--levels", "1-60", "--player", p, "--seed", str(s),
                                          "--tries", str(MAX_TRIES[p])]))
    for s in seeds if extras else []:
        jobs.append(("perfect-full-%d" % s, ["--levels", "1-60", "--player", "perfect", "--upgrades", "full",
                                             "--seed", str(s), "--tries", str(MAX_TRIES["perfect"])]))
        jobs.append(("novice-none-%d" % s, ["--levels", "1-10", "--player", "novice", "--upgrades", "none",
                                            "--seed", str(s), "--tries", "3"]))
    return [(name, a, os.path.join(out, "campaign-%s.json" % name)) for name, a in jobs]


def level_won(bot, out, profile, level, rate, seed, before, energy):
    name = "try-%s-%d-%.3f-%d-%s" % (profile, level, rate, seed, "full" if energy else "empty")
    a = ["--levels", "%d" % level, "--player", profile, "--taps-per-second", "%g" % rate, "--seed", str(seed),
         "--tries", "1", "--grades", before["gradesBefore"], "--energy", "%g" % energy]
    rows = run(bot, a, os.path.join(out, "tries", name + ".json"))
    return bool(rows) and rows[0]["won"]


def lowest_rate(pool, bot, out, profile, level, befores, energy):
    """Bisection over the tap rate: the lowest rate of the grid at which 3 of 4 seeds win."""
    def wins(rate):
        futures = [pool.submit(level_won, bot, out, profile, level, rate, s, b, energy) for s, b in befores]
        return sum(1 for f in futures if f.result())
    need = min(3, len(befores))
    lo, hi = RATE_LOW, RATE_HIGH
    if wins(hi) < need:
        return None  # beyond any person
    if wins(lo) >= need:
        return lo
    while hi - lo > RATE_STEP + 1e-9:
        mid = round((lo + hi) / 2 / RATE_STEP) * RATE_STEP
        if mid <= lo or mid >= hi:
            break
        if wins(mid) >= need:
            hi = mid
        else:
            lo = mid
    return hi


def curve(pool, bot, out, profile, campaigns, seeds):
    """Per level: the lowest rate (empty charge), and for boss levels also with a full one."""
    by_seed = {s: {r["level"]: r for r in campaigns.get("%s-%d" % (profile, s), [])} for s in seeds[:4]}
    result = {}

    def one(level):
        befores = [(s, by_seed[s][level]) for s in seeds[:4] if level in by_seed[s]]
        if len(befores) < 2:
            return level, None, None, False  # the campaigns did not get there
        empty = lowest_rate(pool, bot, out, profile, level, befores, 0.0)
        full = lowest_rate(pool, bot, out, profile, level, befores, CHARGE_FULL) if level % 3 == 0 else None
        return level, empty, full, True

    with cf.ThreadPoolExecutor(max_workers=12) as levels:
        for level, empty, full, measured in levels.map(one, range(1, 61)):
            # rate None: beyond every rate of the grid (when measured)
            result[level] = {"rate": empty, "rateFullCharge": full, "measured": measured}
    return result


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("bot")
    ap.add_argument("out")
    ap.add_argument("--jobs", type=int, default=min(8, os.cpu_count() or 1))
    ap.add_argument("--seeds", default="1-5")
    ap.add_argument("--profiles", default=",".join(PROFILES), help="campaign profiles")
    ap.add_argument("--curve-profiles", default=",".join(PROFILES))
    ap.add_argument("--no-extras", action="store_true", help="without perfect-full and novice-none")
    ap.add_argument("--assets", help="the asset tree the bot plays (default: the build's)")
    args = ap.parse_args()
    if args.assets:
        BOT_ARGS.extend(["--assets", args.assets])
    a, b = (int(x) for x in args.seeds.split("-"))
    seeds = list(range(a, b + 1))
    os.makedirs(os.path.join(args.out, "tries"), exist_ok=True)
    start = time.time()
    campaigns = {}
    with cf.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        jobs = campaign_jobs(args.bot, args.out, seeds, [p for p in args.profiles.split(",") if p],
                             not args.no_extras)
        futures = {pool.submit(run, args.bot, j[1], j[2]): j[0] for j in jobs}
        for f in cf.as_completed(futures):
            campaigns[futures[f]] = f.result()
    campaign_seconds = time.time() - start
    curves = {}
    with cf.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        for p in [p for p in args.curve_profiles.split(",") if p]:
            curves[p] = curve(pool, args.bot, args.out, p, campaigns, seeds)
    summary = {"seeds": seeds, "campaigns": campaigns, "curves": curves,
               "target": [round(draft_levels.target_rate(n), 3) for n in range(60)],
               "seconds": {"campaigns": campaign_seconds, "total": time.time() - start}}
    with open(os.path.join(args.out, "summary.json"), "w") as f:
        json.dump(summary, f)
    print("balance: %.0f s (campaigns %.0f s)" % (summary["seconds"]["total"], campaign_seconds))


if __name__ == "__main__":
    sys.exit(main())
