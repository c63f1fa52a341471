#!/usr/bin/env python3
"""The targets of docs/balance.md checked against a balance run, and the page's tables.

Usage: tools/autoplay/balance_report.py SUMMARY.json [--markdown OUT.md] [--check]

SUMMARY.json is written by tools/autoplay/balance.py. Without options it prints one line
per target (met or not, with the figures); --markdown writes the results part of
docs/balance.md; --check exits 1 when a target is missed.
"""
import argparse
import json
import statistics
import sys

# A type first appears at the level (index) of its new-monster notice; mixes from index 36.
FIRST = [0, 7, 17, 27, 1, 9, 19, 29, 2, 11, 21, 31, 3, 13, 23, 33, 5, 15, 25, 35]
MIX_FROM = 36
BATTLE_LIMIT = 240.0
NOVICE_REPLAY_LIMIT = 7200.0


def is_boss(level):
    """Levels counted from 1: every third one ends with a guard."""
    return level % 3 == 0


def campaigns(summary, prefix):
    out = {}
    for name, rows in summary["campaigns"].items():
        if name.startswith(prefix + "-") and name[len(prefix) + 1:].isdigit():
            out[int(name[len(prefix) + 1:])] = rows
    return dict(sorted(out.items()))


def attempts(r):
    return r.get("attempts", [])


def replay_seconds(rows):
    """Battle time of the lost tries and the waiting time of a whole campaign."""
    lost = sum(a["battleSeconds"] for r in rows for a in attempts(r) if not a["won"])
    return lost + sum(r["waitingSeconds"] for r in rows)


def curve_rates(summary, profile="average"):
    """Per level the lowest rate (None: beyond the grid) and with a full charge; levels the
    campaigns did not reach are left out."""
    c = summary.get("curves", {}).get(profile, {})
    c = {k: v for k, v in c.items() if v.get("measured", True)}
    rate = {int(k): v.get("rate") for k, v in c.items()}
    full = {int(k): v.get("rateFullCharge") for k, v in c.items()}
    return rate, full


INF = 99.0


def curve_faults(rate, full):
    """The smoothness, boss-peak and laser rules, one text per level that breaks one."""
    faults = []
    val = {n: (INF if v is None else v) for n, v in rate.items()}
    for n in sorted(val):
        if is_boss(n):
            others = [val[m] for m in range(n - 2, n + 3) if m != n and m in val]
            if others:
                peak = val[n] - max(others)
                if not 0.25 - 1e-9 <= peak <= 0.75 + 1e-9:
                    faults.append("level %d (boss) %s, %s over its stretch" % (
                        n, fmt_rate(val[n]), "%+.3f" % peak if val[n] < INF else "beyond the grid"))
            if full.get(n) is not None and val[n] - full[n] > 0.25 + 1e-9:
                faults.append("level %d: %s without a charge, %s with a full one" % (n, fmt_rate(val[n]),
                                                                                  fmt_rate(full[n])))
        else:
            near = [val[m] for m in (n - 1, n + 1) if m in val]
            if near and val[n] > max(near) + 0.5 + 1e-9:
                faults.append("level %d %s, %s over its neighbours" % (
                    n, fmt_rate(val[n]), "%.3f" % (val[n] - max(near)) if val[n] < INF else "beyond the grid"))
    return faults


def novelty_gaps(avg_runs):
    """Stretches of more than six levels without a new type, a new mix or an upgrade bought by
    every average campaign."""
    news = set()
    for t in FIRST:
        news.add(t + 1)
    news.update(range(MIX_FROM + 1, 61))
    bought = None
    for rows in avg_runs.values():
        levels = {r["level"] + 1 for r in rows if r.get("bought")}
        bought = levels if bought is None else bought & levels
    news |= bought or set()
    gaps, last = [], 1
    for level in range(2, 61):
        if level in news:
            if level - last > 6:
                gaps.append((last, level))
            last = level
    if 61 - last > 6:
        gaps.append((last, 61))
    return gaps


def check(summary):
    """(target, met, figures) for every target."""
    out = []
    avg = campaigns(summary, "average")
    bad = {s: [r["level"] for r in rows if not r["won"] or r["tries"] > 3] for s, rows in avg.items()}
    short = {s: len(rows) for s, rows in avg.items() if len(rows) < 60}
    out.append(("average: every level won within 3 tries, every seed",
                not any(bad.values()) and not short and len(avg) > 0,
                "; ".join("seed %d: %s" % (s, ", ".join(map(str, v)) or "all") for s, v in bad.items())))
    longest = max((a["battleSeconds"], r["level"]) for rows in avg.values() for r in rows for a in attempts(r))
    out.append(("average: a try's battle at most 4 min", longest[0] <= BATTLE_LIMIT,
                "longest %.0f s (level %d)" % longest))
    nov = campaigns(summary, "novice")
    nbad = {s: [r["level"] for r in rows if r["level"] <= 30 and (not r["won"] or r["tries"] > 3)]
            for s, rows in nov.items()}
    out.append(("novice: levels 1-30 won within 3 tries", not any(nbad.values()) and len(nov) > 0,
                "; ".join("seed %d: %s" % (s, ", ".join(map(str, v)) or "all") for s, v in nbad.items())))
    rep = {s: replay_seconds(rows) for s, rows in nov.items()}
    done = {s: sum(1 for r in rows if r["won"]) for s, rows in nov.items()}
    out.append(("novice: campaign finished with at most 2 h of replays and waiting",
                all(v <= NOVICE_REPLAY_LIMIT for v in rep.values()) and all(d == 60 for d in done.values()),
                "; ".join("seed %d: %.0f min, %d won" % (s, rep[s] / 60, done[s]) for s in rep)))
    exp = campaigns(summary, "expert")
    ebad = {s: [r["level"] for r in rows if not r["won"] or r["tries"] > 1] for s, rows in exp.items()}
    out.append(("expert: every level won at the first try", not any(ebad.values()) and len(exp) > 0,
                "; ".join("seed %d: %s" % (s, ", ".join(map(str, v)) or "all") for s, v in ebad.items())))
    three = {s: sum(1 for r in rows if r["stars"] == 3) for s, rows in exp.items()}
    out.append(("expert: 3 stars on at least 45 levels", all(v >= 45 for v in three.values()) and len(exp) > 0,
                ", ".join("seed %d: %d" % kv for kv in three.items())))
    per = campaigns(summary, "perfect-full")
    pbad = {s: [r["level"] for r in rows if r["stars"] < 3] for s, rows in per.items()}
    out.append(("perfect, full upgrades: 3 stars everywhere", not any(pbad.values()) and len(per) > 0,
                "; ".join("seed %d: %s" % (s, ", ".join(map(str, v)) or "all") for s, v in pbad.items())))
    non = campaigns(summary, "novice-none")
    xbad = {s: [r["level"] for r in rows if not r["won"]] for s, rows in non.items()}
    out.append(("novice, no upgrades: levels 1-10 won", not any(xbad.values()) and len(non) > 0,
                "; ".join("seed %d: %s" % (s, ", ".join(map(str, v)) or "all") for s, v in xbad.items())))
    rate, full = curve_rates(summary)
    faults = curve_faults(rate, full) if rate else ["no curve measured"]
    unreached = [n for n in range(1, 61) if n not in rate]
    if rate and unreached:
        faults.append("levels %d-%d not reached by 2 of the campaigns" % (unreached[0], unreached[-1])
                      if unreached == list(range(unreached[0], unreached[-1] + 1))
                      else "levels %s not reached by 2 of the campaigns" % ", ".join(map(str, unreached)))
    out.append(("curve: smooth, boss levels peaks by 0.25-0.75, the laser worth at most 0.25", not faults,
                "; ".join(faults)))
    gaps = novelty_gaps(avg)
    out.append(("something new at least every 6 levels", not gaps,
                ", ".join("%d-%d" % g for g in gaps)))
    return out


def fmt_rate(v):
    return "> 6" if v is None or v >= INF else "%.3f" % v


def per_level_table(runs):
    """Per level, over the seeds: tries (max), won (of seeds), stars (min), accuracy,
    battle and waiting seconds, coins, gems (medians), upgrades bought (seed 1)."""
    seeds = sorted(runs)
    lines = ["| level | tries (max) | won | stars (min) | accuracy | battle s | longest try s | waiting s "
             "| coins | gems | bought (seed %d) |" % seeds[0],
             "|---|---|---|---|---|---|---|---|---|---|---|"]
    by = {s: {r["level"]: r for r in runs[s]} for s in seeds}
    for level in range(1, 61):
        rs = [by[s][level] for s in seeds if level in by[s]]
        if not rs:
            continue
        med = lambda f: statistics.median(f(r) for r in rs)  # noqa: E731
        longest = max((a["battleSeconds"] for r in rs for a in attempts(r)), default=0)
        first = by[seeds[0]].get(level)
        lines.append("| %d%s | %d | %d/%d | %d | %.3f | %.0f | %.0f | %.0f | %.0f | %.0f | %s |" % (
            level, " (boss)" if is_boss(level) else "", max(r["tries"] for r in rs), sum(1 for r in rs if r["won"]),
            len(rs), min(r["stars"] for r in rs), med(lambda r: r["accuracy"]), med(lambda r: r["gameSeconds"]),
            longest, med(lambda r: r["waitingSeconds"]), med(lambda r: r["coins"]), med(lambda r: r["gems"]),
            ", ".join(first["bought"]) if first else ""))
    return "\n".join(lines)


def totals_table(summary, names):
    lines = ["| campaign | seed | won | within 3 tries | first try | 3 stars | tries | battle h | replays and "
             "waiting min | coins | gems | upgrades bought |",
             "|---|---|---|---|---|---|---|---|---|---|---|---|"]
    for name in names:
        for s, rows in campaigns(summary, name).items():
            lines.append("| %s | %d | %d/%d | %d | %d | %d | %d | %.1f | %.0f | %d | %d | %d |" % (
                name, s, sum(1 for r in rows if r["won"]), len(rows),
                sum(1 for r in rows if r["won"] and r["tries"] <= 3),
                sum(1 for r in rows if r["won"] and r["tries"] == 1), sum(1 for r in rows if r["stars"] == 3),
                sum(r["tries"] for r in rows), sum(r["gameSeconds"] for r in rows) / 3600,
                replay_seconds(rows) / 60, sum(r["coins"] for r in rows), sum(r["gems"] for r in rows),
                sum(len(r["bought"]) for r in rows)))
    return "\n".join(lines)


def curve_table(summary):
    profiles = [p for p in ("expert", "average", "novice") if p in summary.get("curves", {})]
    rates = {p: curve_rates(summary, p) for p in profiles}
    target = summary.get("target", [])
    head = " | ".join("%s | %s, full charge" % (p, p) for p in profiles)
    lines = ["| level | plan | %s |" % head, "|---|---|" + "---|---|" * len(profiles)]
    for n in range(1, 61):
        cells = []
        for p in profiles:
            rate, full = rates[p]
            cells += [fmt_rate(rate[n]) if n in rate else "not reached",
                      fmt_rate(full.get(n)) if is_boss(n) and n in rate else ""]
        plan = "%.2f" % target[n - 1] if len(target) >= n else "-"
        lines.append("| %d%s | %s | %s |" % (n, " (boss)" if is_boss(n) else "", plan, " | ".join(cells)))
    return "\n".join(lines)


def markdown(summary):
    parts = ["## Targets (seeds %s)" % ", ".join(map(str, summary["seeds"])), "",
             "| target | met | figures |", "|---|---|---|"]
    for target, met, figures in check(summary):
        parts.append("| %s | %s | %s |" % (target, "yes" if met else "**no**", figures or "-"))
    parts += ["", "## Totals per campaign", "", totals_table(summary, ["expert", "average", "novice",
                                                                        "perfect-full", "novice-none"])]
    parts += ["", "## The curve", "",
              "Per profile, the lowest tap rate (grid of 0.125 from 0.5 to 6) at which a bot with "
              "otherwise the profile's limits wins at least 3 of seeds 1-4, entering each level with the "
              "upgrades and props that profile's campaign of the seed had there and no laser charge; boss "
              "levels also with a full charge; the plan's target beside it. The targets above are checked "
              "on the average curve.", "", curve_table(summary)]
    titles = {"expert": "Expert, earned upgrades", "average": "Average, earned upgrades",
              "novice": "Novice, earned upgrades", "perfect-full": "Perfect, full upgrades",
              "novice-none": "Novice, no upgrades"}
    for name, title in titles.items():
        runs = campaigns(summary, name)
        if runs:
            parts += ["", "## %s (seeds %s)" % (title, ", ".join(map(str, runs))), "", per_level_table(runs)]
    seconds = summary.get("seconds", {})
    parts += ["", "Measured in %.0f s of wall time (campaigns %.0f s)." % (seconds.get("total", 0),
                                                                        seconds.get("campaigns", 0))]
    return "\n".join(parts) + "\n"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("summary")
    ap.add_argument("--markdown")
    ap.add_argument("--check", action="store_true")
    args = ap.parse_args()
    summary = json.load(open(args.summary))
    results = check(summary)
    for target, met, figures in results:
        print("%-4s %s: %s" % ("ok" if met else "MISS", target, figures))
    if args.markdown:
        with open(args.markdown, "w") as f:
            f.write(markdown(summary))
    return 1 if args.check and not all(m for _, m, _ in results) else 0


if __name__ == "__main__":
    sys.exit(main())
