#!/usr/bin/env python3
"""First-draft generator for the 60 wave tables in assets/levels/.

The committed CSV files are the source; this script only wrote their first draft and is
kept so a designer can re-run it after changing the model (it overwrites the tables).
Usage: tools/assetgen/levels/draft_levels.py [OUT_DIR]   (default assets/levels)

Model, per level index n:
  * waves(n) grows from 4 to 12; monsters per wave grow with n and inside a level;
  * the pool holds every type whose first level index is <= n; the type that is new at n
    is featured in most waves; recent types are weighted up, old ones stay as fillers;
  * a wave must be clearable by a player with half the expected damage per second:
    for every interval [appear_i, deadline_j] the effective hit points of the monsters
    that both appear and must die inside it fit into 0.5 * dps * length. Delays are
    stretched, heavy types downgraded and monsters dropped until that holds.
"""
import os
import sys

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
SUMMONER = {2, 6, 10, 14, 18}
RANGED = {9, 13, 17}
REDUCTION = {3, 7, 11, 15, 19}
DODGE = {1, 3, 15}
REBORN = {16: 0.5, 17: 0.8, 19: 1.0}
RAGE_SPEED = {8, 11}
TICK = 0.9
SPEED = 37.0


def tier(t, n):
    num = n + 1
    if num >= THRESH[t][2]:
        return 2
    if num >= THRESH[t][1]:
        return 1
    return 0


def guard(n):
    k = n // 3
    return (k % 5) * 4 + k // 5


def is_boss_level(n):
    return n % 3 == 2


def stop_y(t, boss):
    if t in SUMMONER:
        y = 490
    elif t in RANGED:
        y = 430
    else:
        y = 187
    if t == 19:
        y += 80 if boss else 30
    return y


class Rng:
    """xorshift32 with a fixed seed per level: the draft is reproducible."""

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
        r = self.next() % total
        for item, w in zip(items, weights):
            if r < w:
                return item
            r -= w
        return items[-1]


def player_power(n):
    """Damage of one basic hit for a player who spends only what the levels drop.

    Calibrated on the autoplay campaign (docs/balance.md): coins and gems come from
    drops and the special boss only: the cherry reaches 30 around level index 20 and
    its second stage (50, 70, 100) from level index 34 to 43."""
    steps = [(0, 10), (8, 20), (20, 30), (33, 30), (34, 50), (36, 70), (43, 100), (59, 100)]
    for (a, pa), (b, pb) in zip(steps, steps[1:]):
        if a <= n <= b:
            return pa + (pb - pa) * (n - a) / (b - a)
    return 80


def dps(n):
    crit = 1.0 if n < 10 else 1.05 if n < 25 else 1.2 if n < 40 else 1.6
    special = 1.0 if n < 1 else 1.2 if n < 11 else 1.35
    hits_per_second = 2.0
    return player_power(n) * crit * special * hits_per_second


def effective_hp(t, n, boss):
    hp = BOSS_HP[t] if boss else HP[t][tier(t, n)]
    if t in REBORN:
        hp *= 1 + REBORN[t]
    if t in REDUCTION:
        hp /= 0.7
    if t in DODGE:
        hp /= 0.8
    if t in (4, 5, 7):  # one eaten hit, one blocked hit
        hp += player_power(n) * (2 if t != 4 else 1)
    if t in SUMMONER:  # about two summons before it falls
        hp += 2 * HP[t - 2][min(2, tier(t, n))]
    if boss and n >= 5:
        # laser shots (half the boss hit points each): the charge builds up during the
        # level; a level-3 fort needs 300 instead of 500 and fires twice
        hp -= BOSS_HP[t] / 2 * (2 if n >= 40 else 1)
    return max(hp, 1.0)


def deadline_after_show(t, y0, boss):
    walk = (y0 - stop_y(t, boss)) / (SPEED * (1.6 if t in RAGE_SPEED else 1.0))
    if t in SUMMONER:
        return walk + 6.0
    if t in RANGED:
        return walk + 4.0
    return walk + 1.0


def feasible(monsters, n, load):
    """monsters: list of (type, delay, start_y, boss)."""
    spans = []
    for t, d, y0, boss in monsters:
        show = (d + 1) * TICK
        spans.append((show, show + deadline_after_show(t, y0, boss), effective_hp(t, n, boss)))
    rate = dps(n) * load
    for r, _, _ in spans:
        for _, dl, _ in spans:
            if dl <= r:
                continue
            need = sum(h for (a, b, h) in spans if a >= r and b <= dl)
            if need > rate * (dl - r):
                return False
    return True


def pool(n):
    return [t for t in range(20) if FIRST[t] <= n]


def weights(types, n):
    out = []
    for t in types:
        age = n - FIRST[t]
        w = 6 if age < 4 else 5 if age < 10 else 4 if age < 20 else 3
        if t in SUMMONER:
            w = max(1, w // 3)
        if t in RANGED:
            w = max(1, w // 2)
        out.append(w)
    return out


def downgrade(t, n):
    """A cheaper type of the same role, or a plain type."""
    # Summoners and ranged types keep a wave open: a downgrade never adds one.
    cands = [u for u in pool(n) if HP[u][tier(u, n)] < HP[t][tier(t, n)]
             and u not in SUMMONER and u not in RANGED]
    if not cands:
        return t
    return max(cands, key=lambda u: HP[u][tier(u, n)])


def wave_count(n):
    if n == 0:
        return 5
    return min(10, 4 + (n + 3) // 7)


def monsters_in_wave(n, w, waves):
    base = 3 + n // 6
    grow = 2 + n // 20
    return min(15, base + (grow * w) // max(1, waves - 1))


def draft_wave(rng, n, w, waves):
    types = pool(n)
    new = [t for t in types if FIRST[t] == n]
    count = monsters_in_wave(n, w, waves)
    chosen = []
    for i in range(count):
        # the new type once a wave; a new chief (from level index 27) in two waves only
        if new and w >= 1 and i == 1 and (n < 27 or w <= 2):
            t = new[0]
        else:
            t = rng.pick(types, weights(types, n))
        chosen.append(t)
    # limits per wave: summoners and ranged types keep the wave open, so only a few
    max_summon = 1 if n < 40 else 2
    max_ranged = 2 + n // 20
    out = []
    ns = nr = 0
    for t in chosen:
        if t in SUMMONER:
            if ns >= max_summon:
                t = downgrade(t, n)
            else:
                ns += 1
        if t in RANGED:
            if nr >= max_ranged:
                t = downgrade(t, n)
            else:
                nr += 1
        out.append(t)
    return out


def layout(rng, types, gap, boss_last):
    """Delays, start points and stop points for a list of types."""
    c = len(types)
    slots = list(range(c))
    # spread stop_x across the wall, in shuffled order
    for i in range(c - 1, 0, -1):
        j = rng.next() % (i + 1)
        slots[i], slots[j] = slots[j], slots[i]
    rows = []
    for i, t in enumerate(types):
        boss = boss_last and i == c - 1
        if boss:
            sx = rng.range(180, 300)
        else:
            sx = 60 + (360 * (2 * slots[i] + 1)) // (2 * c) + rng.range(-12, 12)
            sx = max(40, min(440, sx))
        x0 = max(40, min(440, sx + rng.range(-50, 50)))
        y0 = rng.range(740, 780)
        d = min(40, int(i * gap) + (rng.range(0, 1) if i else 0))
        if boss:
            d = max(d, 2)
        rows.append([t, d, x0, y0, sx, stop_y(t, boss), 1 if boss else 0])
    return rows


def design_wave(rng, n, w, waves):
    boss_wave = is_boss_level(n) and w == waves - 1
    types = draft_wave(rng, n, w, waves)
    if boss_wave:
        types = types[: max(2, len(types) // 2)] + [guard(n)]
    load = 0.5
    gap = 1.0 + (0.5 if n < 6 else 0.0)
    for _ in range(200):
        rows = layout(rng, types, gap, boss_wave)
        ms = [(r[0], r[1], r[3], r[6] == 1) for r in rows]
        if feasible(ms, n, load):
            return rows
        if gap < 3.0:
            gap += 0.25
            continue
        # heaviest ordinary monster gets cheaper, else drop one
        # the guard and the level's new type (its notice shows it) are kept
        idx = [i for i in range(len(types))
               if not (boss_wave and i == len(types) - 1) and FIRST[types[i]] != n]
        heavy = max(idx, key=lambda i: effective_hp(types[i], n, False)) if idx else None
        if heavy is not None and downgrade(types[heavy], n) != types[heavy]:
            types[heavy] = downgrade(types[heavy], n)
        elif len(idx) > 1:
            del types[heavy]
        else:
            return rows
        gap = max(1.0, gap - 1.0)
    return rows


def tutorial():
    waves = []
    # wave 0: one at a time into the shooting spotlight at (240, 526)
    waves.append([[0, 0, 240, 760, 240, 526, 0], [0, 3, 200, 770, 212, 548, 0],
                  [0, 6, 280, 750, 268, 548, 0]])
    # wave 1: the prop lesson; they stand mid-field for the freeze and the meteors
    waves.append([[0, 0, 110, 760, 120, 430, 0], [0, 0, 370, 770, 360, 440, 0],
                  [0, 1, 200, 750, 210, 470, 0], [0, 1, 290, 775, 280, 455, 0]])
    waves.append([[0, 0, 90, 760, 100, 187, 0], [0, 2, 250, 770, 240, 187, 0],
                  [0, 4, 390, 750, 380, 187, 0], [0, 6, 170, 765, 170, 187, 0]])
    # wave 3: the special boss lesson runs alongside a light wave
    waves.append([[0, 1, 320, 760, 310, 187, 0], [0, 4, 150, 770, 160, 187, 0],
                  [0, 7, 400, 755, 400, 187, 0]])
    waves.append([[0, 0, 80, 760, 90, 187, 0], [0, 1, 400, 770, 390, 187, 0],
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


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "assets/levels"
    os.makedirs(out, exist_ok=True)
    for n in range(60):
        if n == 0:
            waves = tutorial()
        else:
            rng = Rng(n + 1)
            count = wave_count(n)
            waves = [design_wave(rng, n, w, count) for w in range(count)]
        write_level(os.path.join(out, "csvlevel%d.csv" % n), n, waves)


if __name__ == "__main__":
    main()
