#!/usr/bin/env python3
"""Drafts the 60 wave tables in assets/levels/ from the level plan below.

The committed CSV files are the game's data; this script writes them (it overwrites the
tables) and is kept so the plan can be changed and the tables drafted again.
Usage: tools/assetgen/levels/draft_levels.py [OUT_DIR]   (default assets/levels)

The plan, per level index n (docs/levels.md states its rules, tests/levels checks them):
  * a target for the lowest tap rate at which a player with average limits wins the
    level: rising smoothly from 0.55 to 2.0 taps/s, boss levels 0.45 above their
    neighbours (target_rate);
  * a few waves (4 to 7), the hardest one late; on boss levels the wave before the boss;
  * the type the level introduces (the new-monster notice) featured in two waves, the
    types of the last levels weighted up, older ones as fillers; from level index 36 on
    each level features a mix of two types that were never featured together before;
  * every wave built so that a model player of the level's firepower needs the wave's
    share of the target rate: for every interval from one monster's showing to another's
    deadline (its first blow at the wall), the hits due inside it over its length;
  * the model's firepower and its link to the bot's measured rates come from
    calibration.json (written by tools/autoplay/calibrate.py from the campaigns);
  * start and stop points keep every monster's figure clear of the HUD buttons' touch
    areas along its whole walk (pause, props, charge).
"""
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))

# ---- the game's facts (Classes/data, the battle's rules) ---------------------------------
FIRST = [0, 7, 17, 27, 1, 9, 19, 29, 2, 11, 21, 31, 3, 13, 23, 33, 5, 15, 25, 35]
THRESH = [(1, 2, 3), (8, 12, 16), (18, 22, 26), (28, 32, 36), (2, 2, 3), (10, 14, 18),
          (20, 24, 28), (30, 34, 38), (3, 5, 7), (12, 16, 20), (22, 26, 30), (32, 36, 40),
          (4, 6, 8), (14, 18, 22), (24, 28, 32), (34, 38, 42), (6, 9, 12), (16, 20, 24),
          (26, 30, 34), (36, 40, 44)]
HP = [(10, 30, 60), (80, 130, 190), (270, 360, 460), (580, 710, 850), (20, 40, 80),
      (125, 200, 290), (410, 545, 695), (875, 1070, 1280), (80, 100, 120), (180, 280, 400),
      (560, 740, 940), (1180, 1440, 1720), (80, 100, 140), (180, 280, 400), (560, 740, 940),
      (1180, 1440, 1720), (100, 140, 200), (300, 420, 560), (740, 940, 1160),
      (1420, 1700, 2000)]
BOSS_HP = [200, 950, 2300, 4250, 325, 1450, 3475, 6400, 500, 2000, 4700, 8600, 800, 2450,
           5300, 9350, 1000, 2800, 5800, 10000]
BODY_H = [54, 58, 67, 71, 82, 87, 97, 100, 54, 66, 60, 93, 76, 82, 86, 97, 81, 82, 98, 109]
SUMMONER = {2, 6, 10, 14, 18}
RANGED = {9, 13, 17}
REDUCTION = {3, 7, 11, 15, 19}
DODGE = {1, 3, 15}
EAT = {4, 5, 7}
BLOCK = {5, 7}
REBORN = {16: 0.5, 17: 0.8, 19: 1.0}
CHIEFS = {3, 7, 11, 15, 19}
RAGE_RUN = {8, 11}
DIVERS = {12, 13, 15}
TICK = 0.9
SPEED = 37.0
SCREEN_H = 720
HUD_TOP = SCREEN_H - 70  # a boss stops with its health bar below the HUD's top row
SHOOTABLE_Y = 710        # the player shoots what has come onto the screen

# A monster's figure around its position over its walking animation (the generated
# skeletons, as tests/levels measures them): left, below, right, above; doubled for a boss.
FIGURE = [(33, 32, 33, 36), (37, 35, 37, 40), (43, 40, 49, 61), (46, 44, 57, 57), (48, 47, 48, 65),
          (55, 50, 51, 69), (57, 55, 57, 97), (63, 57, 59, 86), (37, 27, 37, 32), (45, 33, 45, 51),
          (41, 35, 41, 58), (68, 47, 68, 76), (41, 49, 41, 62), (44, 52, 44, 67), (46, 55, 46, 83),
          (52, 62, 52, 80), (33, 52, 33, 78), (33, 53, 36, 76), (40, 63, 44, 94), (51, 70, 55, 105)]
MARGIN = 8
# Touch areas of the HUD buttons at 480 x 720 (x0, y0, x1, y1): pause, freeze-all,
# kill-all, charge. Other screen shapes move them away from the field.
BUTTONS = [(10, 654, 66, 710), (409, 499, 475, 565), (409, 427, 475, 493), (174, -3, 306, 43)]


def tier(t, n):
    num = n + 1
    return 2 if num >= THRESH[t][2] else 1 if num >= THRESH[t][1] else 0


def guard(n):
    k = n // 3
    return (k % 5) * 4 + k // 5


def is_boss_level(n):
    return n % 3 == 2


def stop_y(t, boss):
    y = 490 if t in SUMMONER else 430 if t in RANGED else 187
    if t == 19:
        y += 80 if boss else 30
    if boss:
        # Its health bar (5 over its body) and damage numbers (78 over its centre), doubled.
        y = min(y, HUD_TOP - 2 * max(BODY_H[t] + 5, 78))
    return y


def figure(t, boss):
    k = 2 if boss else 1
    return tuple(v * k + MARGIN for v in FIGURE[t])


def path_clear(t, boss, x0, y0, x1, y1):
    """The figure's box swept from (x0, y0) to (x1, y1) meets no button's touch area."""
    left, below, right, above = figure(t, boss)
    for bx0, by0, bx1, by1 in BUTTONS:
        # Minkowski sum: the position's path against the button grown by the figure.
        ex0, ey0, ex1, ey1 = bx0 - right, by0 - above, bx1 + left, by1 + below
        if segment_hits_box(x0, y0, x1, y1, ex0, ey0, ex1, ey1):
            return False
    return True


def segment_hits_box(x0, y0, x1, y1, bx0, by0, bx1, by1):
    t0, t1 = 0.0, 1.0
    for p, d, lo, hi in ((x0, x1 - x0, bx0, bx1), (y0, y1 - y0, by0, by1)):
        if abs(d) < 1e-9:
            if p < lo or p > hi:
                return False
            continue
        a, b = (lo - p) / d, (hi - p) / d
        if a > b:
            a, b = b, a
        t0, t1 = max(t0, a), min(t1, b)
        if t0 > t1:
            return False
    return True


class Rng:
    """xorshift32 with a fixed seed per level and wave: the draft is reproducible."""

    def __init__(self, seed):
        self.s = (seed * 2654435761 + 12345) & 0xFFFFFFFF or 1

    def next(self):
        s = self.s
        s ^= (s << 13) & 0xFFFFFFFF
        s ^= s >> 17
        s ^= (s << 5) & 0xFFFFFFFF
        self.s = s
        return s

    def range(self, lo, hi):
        return lo + self.next() % (hi - lo + 1)

    def pick(self, items, weights):
        total = sum(weights)
        r = self.next() % max(1, total)
        for item, w in zip(items, weights):
            if r < w:
                return item
            r -= w
        return items[-1]


# ---- calibration: the model player and its link to the bot's measurements -----------------
def load_calibration():
    path = os.path.join(HERE, "calibration.json")
    try:
        with open(path) as f:
            data = json.load(f)
    except (OSError, ValueError):
        data = {}
    power = {int(k): v for k, v in data.get("power", {}).items()}
    scale = {int(k): v for k, v in data.get("scale", {}).items()}
    return power, scale


POWER, SCALE = load_calibration()


def player_power(n):
    """Damage of the basic fruit of an average player entering level index n."""
    if n in POWER:
        return POWER[n]
    steps = [(0, 10), (1, 20), (12, 30), (28, 50), (40, 70), (52, 100), (59, 100)]
    for (a, pa), (b, pb) in zip(steps, steps[1:]):
        if a <= n <= b:
            return pa + (pb - pa) * (n - a) / (b - a)
    return 100


def target_rate(n):
    """Lowest tap rate at which an average player wins level index n, the plan's curve."""
    base = 0.55 + 1.45 * (n / 59.0) ** 1.2
    return base + (0.45 if is_boss_level(n) else 0.0)


# ---- the model of a wave --------------------------------------------------------------------
def hits(t, n, boss):
    hp = BOSS_HP[t] if boss else HP[t][tier(t, n)]
    if t in REDUCTION:
        hp /= 0.7
    p = player_power(n)
    h = math.ceil(hp / p)
    if t in REBORN:
        h += math.ceil(hp * REBORN[t] / p)
    if t in DODGE:
        h = math.ceil(h / 0.8)
    h += (1 if t in EAT else 0) + (1 if t in BLOCK else 0)
    if t in DIVERS:
        h *= 2  # under ground half the time: the same hits in half the time
    if boss and n >= 8:
        h = min(h, 10)  # the rest is the kill-all's and the laser's
    return h


def timing(t, d, y0, boss):
    """When the monster can be shot, and its deadline: its first blow at the wall."""
    show = (d + 1) * TICK
    start = show + max(0.0, (y0 - SHOOTABLE_Y) / SPEED)
    speed = SPEED * (1.7 if t in RAGE_RUN else 1.0)
    arrive = show + (y0 - stop_y(t, boss)) / speed
    grace = 2.5 if t in SUMMONER else 2.0 if t in RANGED else 0.5
    return start, arrive + grace


def wave_rate(monsters, n):
    """monsters: (type, delay, start y, boss). The hits per second the wave asks for."""
    spans = []
    for t, d, y0, boss in monsters:
        a, b = timing(t, d, y0, boss)
        spans.append((a, b, hits(t, n, boss)))
    best = 0.0
    for a, _, _ in spans:
        for _, b, _ in spans:
            if b <= a:
                continue
            need = sum(h for (x, y, h) in spans if x >= a and y <= b)
            best = max(best, need / max(1.0, b - a))
    return best


# ---- the plan --------------------------------------------------------------------------------
def wave_count(n):
    if n == 0:
        return 5
    return 4 if n < 10 else 5 if n < 22 else 6 if n < 40 else 7


# The share of the level's target the guard's wave asks for (the guard's hit points beyond
# the model's ten hits are the fight), and the most a filler beside it may ask for alone.
GUARD_WAVE = 0.35
GUARD_FILLER = 0.3
# Boss levels the model underrates, found no peak of their five-level stretch by the bot's
# curve: index -> (factor on every wave's share, the wave before the guard's share, the
# guard's wave's share). Index 47 stays as drafted: more there walls in the novice player.
BOSS_WEIGHT = {
    50: (1.0, 1.2, GUARD_WAVE),
    53: (1.0, 1.3, GUARD_WAVE),
    56: (1.0, 1.15, GUARD_WAVE),
    59: (1.0, 1.0, 0.5),
}


def intensity(n, w, waves):
    """The share of the level's target each wave asks for: rising, the hardest late."""
    rising = 0.55 + 0.35 * w / max(1, waves - 2)
    if not is_boss_level(n):
        return 1.0 if w == waves - 1 else rising
    whole, before, guard_wave = BOSS_WEIGHT.get(n, (1.0, 1.0, GUARD_WAVE))
    if w == waves - 1:
        return whole * guard_wave  # the guard's wave: the guard itself is most of it
    if w == waves - 2:
        return whole * before
    return whole * rising


# Mixes featured from level index 36 on: two types never featured together before. No
# chief among them (a chief in three waves outlasts what the drops buy), and never two
# summoners (their callers keep coming while a bare wall takes one blow).
MIXES = [(9, 13), (16, 17), (1, 12), (4, 9), (1, 8), (12, 16), (8, 17), (13, 18), (2, 16),
         (5, 10), (12, 17), (1, 14), (6, 9), (4, 13), (8, 18), (10, 16), (14, 17), (1, 18),
         (6, 12), (9, 16), (4, 10), (5, 13), (2, 17), (5, 18)]


def featured(n):
    """The types the level puts in front: its new type, or its mix."""
    new = [t for t in range(20) if FIRST[t] == n]
    if new:
        return new
    if n >= 36:
        return list(MIXES[n - 36])
    return []


def pool(n):
    return [t for t in range(20) if FIRST[t] <= n]


def later_mixes(n):
    """The mixes of the levels after n: their two types never share a wave before."""
    return {frozenset(m) for i, m in enumerate(MIXES) if 36 + i > n}


def fits_mixes(t, types, n):
    later = later_mixes(n)
    return all(frozenset((t, u)) not in later for u in types if u != t)


def single_rate(t, n, boss=False):
    """What one monster of the type asks for on its own: its hits over its walk."""
    a, b = timing(t, 0, 760, boss)
    return hits(t, n, boss) / max(1.0, b - a)


def weights(types, n):
    out = []
    for t in types:
        age = n - FIRST[t]
        w = 8 if age < 4 else 6 if age < 10 else 4 if age < 20 else 3
        if t in SUMMONER:
            w = max(1, w // 3)
        if t in RANGED:
            w = max(1, w // 2)
        share = single_rate(t, n) / target_rate(n)
        if share > 0.6:
            w = max(1, w // 6)  # the heavy ones stay rare: waves of many, not of few
        elif share > 0.3:
            w = max(1, w // 2)
        out.append(w)
    return out


def cheaper(t, n):
    """A cheaper filler than t (never a summoner, a ranged type or the level's own)."""
    cands = [u for u in pool(n) if hits(u, n, False) < hits(t, n, False)
             and u not in SUMMONER and u not in RANGED and u not in featured(n)]
    return max(cands, key=lambda u: hits(u, n, False)) if cands else None


def feature_waves(n, waves, t):
    """A new type shows in two waves: alone among fillers first, then more of it (as many
    as the level's target allows, up to three). A chief shows once: one of it outlasts the
    basic fruit of its notice level already."""
    first = 1 if waves > 2 else 0
    if t in CHIEFS:
        return {first: 1}
    more = max(1, min(3, int(target_rate(n) * 10 / max(1, hits(t, n, False)))))
    return {first: 1, waves - 2: more}


def choose_types(rng, n, w, waves):
    """The wave's fixed types (the level's new type or mix) and the fillers to add."""
    feats = featured(n)
    out = []
    if feats and n < 36:
        out += [feats[0]] * feature_waves(n, waves, feats[0]).get(w, 0)
    elif feats and w in (1, waves // 2, waves - 2):
        out += list(feats)  # the mix: both types together, in three waves
    # A filler is never one a model player at the level's target cannot stop on its own
    # (a chief at the basic fruit's damage of its time); in a guard's wave only light ones.
    guard_wave = is_boss_level(n) and w == waves - 1
    share = GUARD_FILLER if guard_wave else 1.0
    fillers = [t for t in pool(n) if t not in feats and single_rate(t, n) <= share * target_rate(n)
               and not (guard_wave and (t in SUMMONER or t in RANGED))]
    if not fillers:
        fillers = [min((t for t in pool(n) if t not in feats), key=lambda t: single_rate(t, n))]
    return out, fillers


def heavy(t, n):
    return single_rate(t, n) > 0.6 * target_rate(n)


def limits_ok(types, n):
    s = sum(1 for t in types if t in SUMMONER)
    r = sum(1 for t in types if t in RANGED)
    h = sum(1 for t in types if heavy(t, n))
    return s <= (1 if n < 40 else 2) and r <= 2 + n // 20 and h <= 2


def place(rng, t, boss, slot, slots, cross=False):
    """Stop and start points clear of the HUD buttons along the walk. A crossing walk goes
    from the right edge to the left part of the wall: the longest walk in the field."""
    sy = stop_y(t, boss)
    if cross:
        for attempt in range(20):
            sx = rng.range(60, 140)
            x0, y0 = 480 - sx + rng.range(-10, 10), rng.range(740, 780)
            if path_clear(t, boss, x0, y0, sx, sy):
                return x0, y0, sx, sy
    else:
        for attempt in range(60):
            if boss:
                sx = rng.range(150, 330)
            else:
                sx = 60 + (360 * (2 * slot + 1)) // (2 * slots) + rng.range(-14, 14)
            sx = max(40, min(440, sx))
            x0 = max(40, min(440, sx + rng.range(-60, 60)))
            y0 = rng.range(740, 780)
            if path_clear(t, boss, x0, y0, sx, sy):
                return x0, y0, sx, sy
            slot = rng.range(0, slots - 1)
    # Straight down from the middle of the field is always clear.
    return 240, 760, 240, sy


def wave_span(n):
    """Seconds over which a wave's monsters show up."""
    return 8.0 + 6.0 * n / 59.0


def spread(count, span, rng):
    """Show delays for `count` monsters over `span` seconds, at most two per tick."""
    ticks = max(1, int(round(span / TICK)))
    out, used = [], {}
    for i in range(count):
        d = (i * ticks) // max(1, count - 1) if count > 1 else 0
        d = min(40, d + (rng.range(0, 1) if 0 < i < count - 1 else 0))
        while used.get(d, 0) >= 2:
            d += 1
        used[d] = used.get(d, 0) + 1
        out.append(d)
    if out:
        out[0] = min(out[0], 1)
    return out


def model_rate(types, ds, n, boss_wave):
    last = len(types) - 1
    return wave_rate([(t, d, 760, boss_wave and i == last) for i, (t, d) in enumerate(zip(types, ds))], n)


def build_wave(rng, n, w, waves):
    boss_wave = is_boss_level(n) and w == waves - 1
    target = target_rate(n) * SCALE.get(n, 1.0) * intensity(n, w, waves)
    fixed, fillers = choose_types(rng, n, w, waves)
    types = list(fixed)
    span = wave_span(n)
    tail = [guard(n)] if boss_wave else []

    def rate(ts):
        probe = ts + tail
        return model_rate(probe, spread(len(probe), span, Rng(n * 31 + w)), n, boss_wave)

    # Fillers are added until the wave asks for its share of the target.
    while len(types) < 16 and (not types or rate(types) < target):
        for _ in range(20):
            t = rng.pick(fillers, weights(fillers, n))
            if limits_ok(types + tail + [t], n) and fits_mixes(t, types + tail, n):
                break
        else:
            t = min((u for u in fillers if fits_mixes(u, types + tail, n)), key=lambda u: hits(u, n, False))
        types.append(t)
    # Then the heaviest filler is made cheaper, or dropped, while it asks for too much.
    for _ in range(40):
        if rate(types) <= target * 1.1 or len(types) <= 1:
            break
        movable = [i for i in range(len(types)) if types[i] not in featured(n) or i >= len(fixed)]
        if not movable:
            break
        i = max(movable, key=lambda k: hits(types[k], n, False))
        c = cheaper(types[i], n)
        if c is not None and fits_mixes(c, types + tail, n) and hits(c, n, False) < hits(types[i], n, False):
            types[i] = c
        else:
            del types[i]
    # Shuffle the fillers among the fixed types; the guard enters last.
    for i in range(len(types) - 1, 0, -1):
        j = rng.next() % (i + 1)
        types[i], types[j] = types[j], types[i]
    probe = types + tail
    ds = spread(len(probe), span, Rng(n * 31 + w))
    if boss_wave:
        ds[-1] = max(ds[-1], 3)
    slots = len(probe)
    order = list(range(slots))
    for i in range(slots - 1, 0, -1):
        j = rng.next() % (i + 1)
        order[i], order[j] = order[j], order[i]
    rows = []
    for i, (t, d) in enumerate(zip(probe, ds)):
        boss = boss_wave and i == slots - 1
        # A chief alone in its notice wave takes the longest walk.
        cross = slots == 1 and t in CHIEFS and t in featured(n)
        x0, y0, sx, sy = place(rng, t, boss, order[i], slots, cross)
        rows.append([t, d, x0, y0, sx, sy, 1 if boss else 0])
    return rows


def tutorial():
    waves = []
    # wave 0: one at a time into the shooting spotlight at (240, 526)
    waves.append([[0, 0, 240, 760, 240, 526, 0], [0, 3, 200, 770, 212, 548, 0],
                  [0, 6, 280, 750, 268, 548, 0]])
    # wave 1: the prop lesson; they stand mid-field for the freeze and the meteors
    waves.append([[0, 0, 130, 760, 130, 430, 0], [0, 0, 350, 770, 340, 440, 0],
                  [0, 1, 200, 750, 210, 470, 0], [0, 1, 290, 775, 280, 455, 0]])
    waves.append([[0, 0, 130, 760, 120, 187, 0], [0, 2, 250, 770, 240, 187, 0],
                  [0, 4, 360, 750, 360, 187, 0], [0, 6, 170, 765, 170, 187, 0]])
    # wave 3: the special boss lesson runs alongside a light wave
    waves.append([[0, 1, 320, 760, 310, 187, 0], [0, 4, 150, 770, 160, 187, 0],
                  [0, 7, 360, 755, 370, 187, 0]])
    waves.append([[0, 0, 130, 760, 110, 187, 0], [0, 1, 360, 770, 370, 187, 0],
                  [0, 3, 240, 750, 240, 187, 0], [0, 4, 160, 765, 170, 187, 0],
                  [0, 6, 320, 760, 310, 187, 0]])
    return waves


HEADER = ("wave_id,reserved_a,reserved_b,monster_types,reserved_list,monster_count,"
          "show_delays,start_x,start_y,stop_x,stop_y,reserved_c,boss_flags\n")


def write_level(path, n, waves):
    with open(path, "w", newline="\n") as f:
        f.write(HEADER)
        f.write("wave,unused,unused,type list,unused,count,delay ticks (0.9 s),"
                "enter x,enter y,stop x,stop y,unused,boss\n")
        for w, rows in enumerate(waves):
            col = lambda k: "|".join(str(r[k]) for r in rows)
            zeros = "|".join("0" for _ in rows)
            f.write(",".join([str(w), "0", "0", col(0), zeros, str(len(rows)), col(1), col(2),
                              col(3), col(4), col(5), zeros, col(6)]) + "\n")


def draft(n):
    if n == 0:
        return tutorial()
    count = wave_count(n)
    return [build_wave(Rng((n + 1) * 97 + w), n, w, count) for w in range(count)]


def doc_table(levels):
    """The per-level table of docs/levels.md."""
    names = ["egg", "cute egg", "egg summoner", "egg chief", "piggie", "shield piggie",
             "piggie summoner", "piggie chief", "octopus", "octopus spy", "octopus summoner",
             "octopus chief", "worm", "worm spy", "worm summoner", "worm chief", "dark wizard",
             "evil wizard", "wizard summoner", "wizard king"]
    lines = ["| index | waves | monsters | per wave | new type (waves) or mix (waves) | boss (guard) |",
             "|---|---|---|---|---|---|"]
    for n, waves in enumerate(levels):
        counts = [len(w) for w in waves]
        feats = featured(n)
        note = ""
        if feats and n < 36:
            t = feats[0]
            note = "%d %s (%d)" % (t, names[t], sum(1 for w in waves if any(r[0] == t for r in w)))
        elif feats:
            a, b = feats
            together = sum(1 for w in waves if {a, b} <= {r[0] for r in w})
            note = "%d + %d, %s + %s (%d)" % (a, b, names[a], names[b], together)
        boss = ""
        if is_boss_level(n):
            boss = "%d %s" % (guard(n), names[guard(n)])
        lines.append("| %d | %d | %d | %d-%d | %s | %s |" % (n, len(waves), sum(counts), min(counts),
                                                             max(counts), note, boss))
    return "\n".join(lines)


def main():
    args = [a for a in sys.argv[1:] if a != "--doc"]
    out = args[0] if args else "assets/levels"
    levels = [draft(n) for n in range(60)]
    if "--doc" in sys.argv:
        print(doc_table(levels))
        return
    os.makedirs(out, exist_ok=True)
    for n, waves in enumerate(levels):
        write_level(os.path.join(out, "csvlevel%d.csv" % n), n, waves)


if __name__ == "__main__":
    main()
