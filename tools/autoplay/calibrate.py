#!/usr/bin/env python3
"""Links the level plan's model to the bot's measurements (tools/assetgen/levels/calibration.json).

Usage: tools/autoplay/calibrate.py SUMMARY.json [CALIBRATION.json]

From a balance run (tools/autoplay/balance.py) it takes
  * power: the basic fruit's damage of the average campaigns entering each level (the
    median over the seeds, never falling);
  * scale: per level, how far the model's rate must be moved so that the measured lowest
    tap rate of the average curve meets the plan's target (a damped step from the last
    scale).
Then tools/assetgen/levels/draft_levels.py drafts the tables again with it.
"""
import json
import os
import statistics
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "assetgen", "levels"))
import draft_levels  # noqa: E402

POWER = {0: [10, 20, 30], 1: [50, 70, 100], 2: [140, 180, 240], 3: [300, 360, 450]}


def basic_power(grades):
    t, l = grades.split()[0].split("|")
    return POWER[int(t) % 4][int(l)]


def main():
    summary = json.load(open(sys.argv[1]))
    path = sys.argv[2] if len(sys.argv) > 2 else os.path.join(HERE, "..", "assetgen", "levels", "calibration.json")
    try:
        old = json.load(open(path))
    except (OSError, ValueError):
        old = {}
    scale = {int(k): v for k, v in old.get("scale", {}).items()}
    runs = [v for k, v in summary["campaigns"].items() if k.startswith("average-")]
    power, last = {}, 0
    for n in range(60):
        seen = [basic_power(r[n]["gradesBefore"]) for r in runs if len(r) > n]
        last = max(last, statistics.median(seen)) if seen else last
        power[n] = last
    curve = summary["curves"].get("average", {})
    for n in range(1, 60):
        point = curve.get(str(n + 1)) or curve.get(n + 1) or {}
        rate = point.get("rate")
        target = draft_levels.target_rate(n)
        s = scale.get(n, 1.0)
        if rate is None:
            s *= 0.6  # beyond every rate tried
        else:
            s *= (target / max(rate, 0.25)) ** 0.7
        scale[n] = max(0.2, min(4.0, s))
    out = {"power": {str(k): v for k, v in power.items()}, "scale": {str(k): round(v, 3) for k, v in scale.items()}}
    with open(path, "w") as f:
        json.dump(out, f, indent=1, sort_keys=True)
        f.write("\n")


if __name__ == "__main__":
    main()
