#!/usr/bin/env python3
"""Turns one scripts/bench run (Google Benchmark JSON files in a folder) into the tables of
docs/performance.md. Each table replaces the text between its markers:
    <!-- bench:NAME -->  ...  <!-- /bench:NAME -->
Usage: report.py RESULTS_DIR DOC.md STAMP   (prints the tables when DOC.md is "-")"""
import glob
import json
import os
import re
import statistics
import sys


def load(path):
    with open(path) as f:
        return json.load(f)


def runs(results, prefix):
    """Every JSON file of the run whose name starts with prefix, in round order."""
    return [load(p) for p in sorted(glob.glob(os.path.join(results, prefix + "*.json")))]


def bench(doc, name, aggregate=None):
    """The benchmark entry called name (an aggregate's when given), or None."""
    for b in doc.get("benchmarks", []):
        if b.get("run_name", b["name"]).startswith(name) or b["name"].startswith(name):
            if aggregate is None and b.get("run_type") != "aggregate":
                return b
            if aggregate is not None and b.get("aggregate_name") == aggregate:
                return b
    return None


def fmt(v, digits=2):
    if v is None:
        return "n/a"
    if abs(v) >= 100:
        return f"{v:,.0f}"
    return f"{v:.{digits}f}"


def spread(values, digits=2):
    values = [v for v in values if v is not None]
    if not values:
        return "n/a"
    if len(values) == 1:
        return fmt(values[0], digits)
    return f"{fmt(statistics.median(values), digits)} ({fmt(min(values), digits)}-{fmt(max(values), digits)})"


def table(header, rows):
    out = ["| " + " | ".join(header) + " |", "| " + " | ".join("---" for _ in header) + " |"]
    out += ["| " + " | ".join(str(c) for c in r) + " |" for r in rows]
    return "\n".join(out)


def game_table(results):
    logic = runs(results, "logic")
    start = runs(results, "start")
    tuned = runs(results, "frame-tuned")
    memory = runs(results, "memory-driver")
    rows = []

    def counter(docs, name, key):
        return [b[key] for d in docs if (b := bench(d, name)) and key in b]

    med = counter(logic, "BM_HeavyBattleLogic", "median_ms")
    p99 = counter(logic, "BM_HeavyBattleLogic", "p99_ms")
    rows.append(["Heavy frame, logic only (`BM_HeavyBattleLogic`), median", fmt(med[0] if med else None, 3) + " ms",
                 "1 ms", fmt(med[0] if med else None, 3)])
    rows.append(["same, p99", fmt(p99[0] if p99 else None, 3) + " ms", "1 ms", fmt(p99[0] if p99 else None, 3)])
    med = counter(logic, "BM_HeavyBattleFrameNoDriver", "median_ms")
    p99 = counter(logic, "BM_HeavyBattleFrameNoDriver", "p99_ms")
    rows.append(["Heavy frame, logic + render submission, no GL driver (`BM_HeavyBattleFrameNoDriver`), median",
                 fmt(med[0] if med else None, 3) + " ms", "1 ms", fmt(med[0] if med else None, 3)])
    rows.append(["same, p99", fmt(p99[0] if p99 else None, 3) + " ms", "1 ms", fmt(p99[0] if p99 else None, 3)])
    med = counter(tuned, "BM_HeavyBattleFrame/", "median_ms")
    p99 = counter(tuned, "BM_HeavyBattleFrame/", "p99_ms")
    ras = counter(tuned, "BM_HeavyBattleFrame/", "with_raster_median_ms")
    calls = counter(tuned, "BM_HeavyBattleFrame/", "draw_calls")
    rows.append(["Heavy frame through the GLES2 renderer into Mesa's software driver, host allocator "
                 f"(`BM_HeavyBattleFrame`, {fmt(calls[0] if calls else None, 0)} draw calls a frame), "
                 f"median of {len(med)} runs (their range)", spread(med) + " ms",
                 "16.7 ms", fmt(statistics.median(med) / 16.667 if med else None)])
    rows.append(["same, p99", spread(p99) + " ms", "16.7 ms", fmt(statistics.median(p99) / 16.667 if p99 else None)])
    rows.append(["same, including the software rasterisation (`glFinish`), median", spread(ras) + " ms", "16.7 ms",
                 fmt(statistics.median(ras) / 16.667 if ras else None)])
    peak = counter(memory, "BM_ScreenMemory/1", "battle_peak_MB")
    rows.append(["Peak RSS in the heaviest battle, with the software GL driver (see Memory)",
                 fmt(peak[0] if peak else None, 1) + " MB", "100 MB", fmt(peak[0] / 100 if peak else None)])
    own = runs(results, "memory-nodriver")
    own_peak = counter(own, "BM_ScreenMemory/0", "battle_peak_MB")
    own_tex = counter(own, "BM_ScreenMemory/0", "battle_textures_MB")
    held = own_peak[0] + own_tex[0] if own_peak and own_tex else None
    rows.append(["same without a GL driver, plus the cached textures a GPU would hold (see Memory)",
                 fmt(held, 1) + " MB", "100 MB", fmt(held / 100 if held else None)])
    cold = counter(start, "BM_ColdStartToMenu", "median_ms")
    rows.append(["Cold start to the interactive main menu, work time from fork to the menu taking touches "
                 "(`BM_ColdStartToMenu`, 10 runs, median)", fmt(cold[0] if cold else None, 1) + " ms", "300 ms",
                 fmt(cold[0] / 300 if cold else None)])
    wait = counter(start, "BM_ColdStartToMenu", "menu_game_s")
    steps = counter(start, "BM_ColdStartToMenu", "menu_steps")
    rows.append(["same, game time the player waits for the menu (the logo's hold; "
                 f"{fmt(steps[0] if steps else None, 0)} steps of 1/60 s)",
                 fmt(wait[0] if wait else None, 2) + " s", "", ""])
    speed = [bench(d, "BM_HeadlessLastLevel") for d in start]
    speed = [s for s in speed if s]
    if speed:
        s = speed[0]
        rows.append(["Headless no-render simulation of the last level, the bot with every upgrade "
                     f"(`BM_HeadlessLastLevel`, {fmt(s['game_s_per_run'], 0)} s of battle, 5 runs: "
                     "median (slowest-fastest))",
                     f"{fmt(s['x_realtime_median'], 0)} x ({fmt(s['x_realtime_min'], 0)}-{fmt(s['x_realtime_max'], 0)})",
                     ">= 500 x", fmt(500 / s["x_realtime_median"]) + " (500 / median)"])
    return table(["Figure", "Measured", "Target", "Ratio"], rows)


def allocator_table(results):
    glibc = runs(results, "frame-glibc")
    tuned = runs(results, "frame-tuned")
    rows = []
    for i, (g, t) in enumerate(zip(glibc, tuned), 1):
        bg, bt = bench(g, "BM_HeavyBattleFrame/"), bench(t, "BM_HeavyBattleFrame/")
        if not bg or not bt:
            continue
        rows.append([str(i),
                     f"{fmt(bg['median_ms'])} / {fmt(bt['median_ms'])}",
                     f"{fmt(bg['p99_ms'])} / {fmt(bt['p99_ms'])}",
                     f"{fmt(bg['with_raster_median_ms'])} / {fmt(bt['with_raster_median_ms'])}",
                     f"{fmt(bg['main_thread_faults_per_frame'], 0)} / {fmt(bt['main_thread_faults_per_frame'], 0)}",
                     f"{fmt(bg['rss_MB'], 1)} / {fmt(bt['rss_MB'], 1)}",
                     fmt(bt["median_ms"] / bg["median_ms"])])
    return table(["round", "median ms (glibc / tuned)", "p99 ms", "with rasterisation, median ms",
                  "main-thread page faults a frame", "RSS at the end, MB", "median ratio tuned / glibc"], rows)


def memory_table(results):
    drv = runs(results, "memory-driver")
    own = runs(results, "memory-nodriver")
    bd = bench(drv[0], "BM_ScreenMemory/1") if drv else None
    bo = bench(own[0], "BM_ScreenMemory/0") if own else None
    rows = []
    for screen, label in [("menu", "main menu"), ("map", "level map"), ("store", "store over the map"),
                          ("battle", "heaviest battle")]:
        def cell(b):
            if not b:
                return "n/a"
            return f"{fmt(b[screen + '_rss_MB'], 1)} / {fmt(b[screen + '_peak_MB'], 1)}"
        textures = fmt(bo.get(screen + "_textures_MB"), 1) if bo else "n/a"
        rows.append([label, cell(bd), cell(bo), textures, "100 MB" if screen == "battle" else ""])
    out = table(["screen", "with Mesa's software GL: RSS / peak MB", "without a GL driver: RSS / peak MB",
                 "cached textures, width x height x 4, MB", "goal"], rows)
    if bd and bo:
        out += "\n\n" + table(["heaviest battle", "with the GL driver", "without"], [
            ["mapped files resident (library code; with GL: libLLVM and the driver)", fmt(bd["battle_files_MB"], 1),
             fmt(bo["battle_files_MB"], 1)],
            ["own memory resident (heap, stacks, driver data)", fmt(bd["battle_own_MB"], 1),
             fmt(bo["battle_own_MB"], 1)],
            ["decoded pixels the engine keeps on the CPU side", fmt(bd["battle_cpu_pixels_MB"], 2),
             fmt(bo["battle_cpu_pixels_MB"], 2)],
            ["peak / 100 MB", fmt(bd["battle_peak_per_100MB"]), fmt(bo["battle_peak_per_100MB"])]])
        if "battle_textures_MB" in bo:
            held = bo["battle_peak_MB"] + bo["battle_textures_MB"]
            out += ("\n\nWithout a GL driver, the battle's peak with the cached textures added (the copy a GPU "
                    f"holds): {fmt(bo['battle_peak_MB'], 1)} + {fmt(bo['battle_textures_MB'], 1)} = "
                    f"{fmt(held, 1)} MB, {fmt(held / 100)} of the goal.")
    return out


def renderer_table(results):
    docs = runs(results, "render")
    if not docs:
        return "n/a"
    d = docs[0]
    rows = []
    for name, label in [("BM_SpriteSceneFrame/20000", "20,000 moving sprites"),
                        ("BM_ReferenceQuads/20000", "reference quads, 20,000"),
                        ("BM_EngineAgainstReference/20000", "alternating, engine / reference"),
                        ("BM_StillSpriteSceneFrame/20000", "20,000 still sprites"),
                        ("BM_SpriteSceneFrame/1000", "1,000 moving sprites"),
                        ("BM_ReferenceQuads/1000", "reference quads, 1,000")]:
        med = bench(d, name, "median")
        cv = bench(d, name, "cv")
        if not med:
            continue
        unit = med.get("time_unit", "ms")
        if "engine_ms" in med:
            value = f"{fmt(med['engine_ms'], 3)} / {fmt(med['reference_ms'], 3)} ms ({fmt(med['ratio'])}x)"
        else:
            value = f"{fmt(med['real_time'], 3)} {unit}"
        rows.append([f"{label} (`{name}`)", value, f"{fmt(100 * cv['real_time'], 0)} %" if cv else "n/a"])
    eng = bench(d, "BM_SpriteSceneFrame/20000", "median")
    ref = bench(d, "BM_ReferenceQuads/20000", "median")
    if eng and ref:
        rows.append(["engine / reference, 20,000 moving sprites", f"{fmt(eng['real_time'] / ref['real_time'])}x", ""])
    return table(["benchmark (median of 5 repetitions, random interleaving)", "time", "spread (cv)"], rows)


def campaign(path):
    """Level records, '# memory' and first '# between' lines, wall time and hash of a bot run."""
    out = {"levels": {}, "memory": {}, "between": {}, "wall_s": None, "hash": None, "steps": None}
    if not os.path.exists(path):
        return out
    header = None
    for line in open(path):
        words = line.split()
        if not words:
            continue
        if line.startswith("#") and "level" in words and "tries" in words:
            header = words[words.index("level"):words.index("|") if "|" in words else len(words)]
        elif line.startswith("# memory") or line.startswith("# between"):
            kind, level = words[1], int(words[2])
            fields = {words[i]: words[i + 1] for i in range(3, len(words) - 1, 2)}
            if kind == "memory":
                out["memory"][level] = fields
            else:
                out["between"].setdefault(level, fields)
        elif words[0] == "wall_s":
            out["wall_s"] = float(words[1])
        elif words[0] == "steps":
            out["steps"] = int(words[1])
        elif words[0] == "state" and len(words) > 2:
            out["hash"] = words[2]
        elif header and words[0].isdigit():
            out["levels"][int(words[0])] = dict(zip(header, words))
    return out


def campaign_table(results):
    speed = campaign(os.path.join(results, "campaign.txt"))
    mem = campaign(os.path.join(results, "campaign-memory.txt"))
    if not speed["levels"]:
        return "n/a"
    game_s = sum(float(r["game_s"]) for r in speed["levels"].values())
    wall = speed["wall_s"]
    peak = max(int(r["peak_kb"]) for r in speed["levels"].values()) / 1024
    summary = table(["campaign (`vorelund_autoplay --levels 1-60 --tries 3 --seed 1`)", "measured"], [
        ["wall time, launch to the last result", f"{fmt(wall, 1)} s"],
        ["battle time played (all tries)", f"{fmt(game_s / 3600, 2)} h ({speed['steps']:,} steps in all)"],
        ["speed, battle time over wall time", f"{fmt(game_s / wall, 0)} x" if wall else "n/a"],
        ["peak RSS", f"{fmt(peak, 1)} MB"],
        ["final state hash", f"`{speed['hash']}`"]])
    rows = []
    for level in [1, 5, 10, 20, 30, 36, 40, 48, 50, 55, 60]:
        m, b, r = mem["memory"].get(level), mem["between"].get(level), mem["levels"].get(level)
        if not m or not r:
            continue
        rows.append([str(level), fmt(int(b["rss_kb"]) / 1024, 1) if b else "n/a", fmt(int(r["rss_kb"]) / 1024, 1),
                     fmt(int(m["heap_kb"]) / 1024, 1), fmt(int(m["texture_kb"]) / 1024, 1),
                     fmt(int(b["heap_kb"]) / 1024, 1) if b else "n/a", m["textures"], m["skeleton_reads"]])
    levels = table(["level", "RSS before (MB)", "RSS after", "in use after the level", "cached textures' size",
                    "in use between levels", "textures cached", "skeleton reads so far"], rows)
    return summary + "\n\n" + levels


def main():
    results, doc_path, stamp = sys.argv[1], sys.argv[2], sys.argv[3]
    tables = {"stamp": stamp, "game": game_table(results), "allocator": allocator_table(results),
              "memory": memory_table(results), "renderer": renderer_table(results),
              "campaign": campaign_table(results)}
    if doc_path == "-":
        for name, text in tables.items():
            print(f"## {name}\n{text}\n")
        return
    with open(doc_path) as f:
        doc = f.read()
    for name, text in tables.items():
        pattern = re.compile(rf"(<!-- bench:{name} -->\n)(?:.*?\n)?(<!-- /bench:{name} -->)", re.S)
        if not pattern.search(doc):
            sys.exit(f"report.py: {doc_path} has no bench:{name} markers")
        doc = pattern.sub(lambda m: m.group(1) + text + "\n" + m.group(2), doc)
    with open(doc_path, "w") as f:
        f.write(doc)


if __name__ == "__main__":
    main()
