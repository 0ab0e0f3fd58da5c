#!/usr/bin/env python3
"""An independent model of the scripted run in simulation_determinism_test.cpp.

It re-implements, in plain Python integers, the lockstep frame (frame count, frame
begin, joins, the three update phases, deferred removals, frame end, hash fold), the
partition's filing, search patterns, nearest query and overlap walk, and FNV-1a, and
prints the frame hash after each of the 20 frames. Run it to regenerate the golden list.
"""

FNV_BASIS = 0xCBF29CE484222325
FNV_PRIME = 0x100000001B3
MASK64 = (1 << 64) - 1


def fold_bytes(h, value, count):
    value &= (1 << (8 * count)) - 1
    for _ in range(count):
        h = ((h ^ (value & 0xFF)) * FNV_PRIME) & MASK64
        value >>= 8
    return h


def fold32(h, v):
    return fold_bytes(h, v, 4)


def fold64(h, v):
    return fold_bytes(h, v, 8)


def fold_bool(h, b):
    return fold_bytes(h, 1 if b else 0, 1)


def tdiv(a, b):
    """Division truncating toward zero."""
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b > 0) else -q


# ---- partition ----

BOX, ROWS, COLS, XOFF, YOFF, SMALL, HUGE = 2000, 10, 80, 10000, 80000, 1000, 4000


def octagonal(x, y):
    a, b = abs(x), abs(y)
    lo, hi = (b, a) if b < a else (a, b)
    d = tdiv(lo * 1414, 1000) + (hi - lo)
    return tdiv(d * 920, 1000)


def closest(ox, oy):
    a = abs(ox) - 1 if abs(ox) > 0 else 0
    b = abs(oy) - 1 if abs(oy) > 0 else 0
    lo, diff = min(a, b), abs(a - b)
    return max(BOX * diff + tdiv(BOX * lo * 1414, 1000) - 2 * SMALL, 0)


PATTERNS = []
for r in range(ROWS):
    entries = []
    for k in [0] + [s for kk in range(1, COLS) for s in (kk, -kk)]:
        for c in range(ROWS):
            entries.append((closest(c - r, k), c - r, k))
    entries.sort()
    assert len(entries) == 1590
    PATTERNS.append(entries)


class Partition:
    def __init__(self):
        self.clear()

    def clear(self):
        self.big = []
        self.boxes = {}
        self.flags = {}

    def box_of(self, x, y):
        return tdiv(x + XOFF, BOX), tdiv(y + YOFF, BOX)

    def clamped(self, x, y):
        bx, by = self.box_of(x, y)
        return min(max(bx, 0), ROWS - 1), min(max(by, 0), COLS - 1)

    def add(self, w):
        if w.radius > SMALL:
            self.big.append(w)
            return
        cell = self.clamped(w.x, w.y)
        self.boxes.setdefault(cell, []).append(w)
        self.flags[cell] = self.flags.get(cell, 0) | w.team

    def walk(self, px, py, stop, skip_empty, flag_ok):
        """Yields the objects in the fixed order; stop(closestDistance) ends the box walk."""
        for o in list(self.big):
            if flag_ok(o.team):
                yield o
        sx, sy = self.clamped(px, py)
        for dist, ox, oy in PATTERNS[sx]:
            if stop(dist):
                return
            y = sy + oy
            if y < 0 or y >= COLS:
                continue
            cell = (sx + ox, y)
            objs = self.boxes.get(cell, [])
            if skip_empty and not objs:
                continue
            if not flag_ok(self.flags.get(cell, 0)):
                continue
            for o in objs:
                if flag_ok(o.team):
                    yield o

    def nearest(self, px, py, radius, flag_ok):
        best, best_d = None, radius
        state = {"d": best_d}
        for o in self.walk(px, py, lambda cd: cd > state["d"], True, flag_ok):
            d = octagonal(px - o.x, py - o.y) - o.radius
            if d < state["d"]:
                best, state["d"] = o, d
        return best

    def overlap_count(self, px, py, radius):
        n = 0
        for o in self.walk(px, py, lambda cd: cd > radius, False, lambda f: f != 0):
            if octagonal(px - o.x, py - o.y) - o.radius <= radius:
                n += 1
        return n


# ---- loop and script ----


class Walker:
    def __init__(self, wid, team, pos, vel, radius):
        self.id, self.team = wid, team
        self.x, self.y = pos
        self.vx, self.vy = vel
        self.radius = radius
        self.target = None
        self.overlap = 0
        self.alive = True

    def hash(self, h):
        h = fold32(h, self.id)
        for v in (self.x, self.y, self.vx, self.vy):
            h = fold64(h, v)
        h = fold32(h, self.target.id if self.target else -1)
        h = fold32(h, self.overlap)
        return fold_bool(h, self.alive)


class World:
    def __init__(self):
        self.frame = 0
        self.hash = FNV_BASIS
        self.simulants, self.to_add, self.to_remove = [], [], []
        self.contributors = []
        self.handlers = ["spawner", "partition"]
        self.partition = Partition()
        self.walkers = {}
        for args in [(1, 1, (-8000, -20000), (1000, 20000), 500),
                     (2, 2, (6000, -12000), (-3000, 4000), 800),
                     (3, 1, (0, 0), (0, -5000), 1500),
                     (4, 2, (2000, 3000), (-20000, 0), 300),
                     (5, 1, (-3000, 15000), (4000, -30000), 4500),
                     (6, 2, (9000, -1000), (0, 0), 1000)]:
            self.make(*args)

    def make(self, *args):
        w = Walker(*args)
        self.walkers[w.id] = w
        self.to_add.append(w)
        self.contributors.append(w)

    def remove(self, wid):
        w = self.walkers[wid]
        self.to_remove.append(w)
        if w in self.contributors:
            self.contributors.remove(w)

    def handler_begin(self, name):
        if name == "partition":
            self.partition.clear()
        elif name == "spawner":
            if self.frame == 3:
                self.make(7, 2, (-9000, 9000), (10000, -10000), 200)
            if self.frame == 12:
                self.handlers.remove("spawner")

    def handler_end(self, name):
        if name == "spawner" and self.frame == 10:
            self.remove(7)

    def pre(self, w):
        if w.id == 2 and self.frame == 7:
            self.remove(3)
        self.partition.add(w)

    def update(self, w):
        enemy = 2 if w.team == 1 else 1
        w.target = self.partition.nearest(w.x, w.y, 30000, lambda f: (f & enemy) != 0)
        w.overlap = self.partition.overlap_count(w.x, w.y, 3000)
        if w.id == 1 and self.frame == 5:
            self.make(8, 1, (1000, -1000), (7000, 7000), 0)

    def post(self, w, ms):
        if w.target:
            dx, dy = w.target.x - w.x, w.target.y - w.y
            w.vx += 500 if dx > 0 else (-500 if dx < 0 else 0)
            w.vy += 500 if dy > 0 else (-500 if dy < 0 else 0)
        w.x += tdiv(w.vx * ms, 1000)
        w.y += tdiv(w.vy * ms, 1000)

    def step(self):
        self.frame += 1
        i = 0
        while i < len(self.handlers):  # by index, the length read anew
            self.handler_begin(self.handlers[i])
            i += 1
        ms = tdiv(1000, 20)
        if self.to_add:
            self.simulants.extend(self.to_add)
            self.to_add = []
        for phase in (self.pre, self.update, lambda w: self.post(w, ms)):
            i = 0
            while i < len(self.simulants):
                phase(self.simulants[i])
                i += 1
        if self.to_remove:
            for w in self.simulants:
                if w.target in self.to_remove:
                    w.target = None
            i = 0
            while i < len(self.to_remove):
                w = self.to_remove[i]
                if w in self.simulants:
                    self.simulants.remove(w)
                w.alive = False
                i += 1
            self.to_remove = []
        i = 0
        while i < len(self.handlers):
            self.handler_end(self.handlers[i])
            i += 1
        for c in self.contributors:
            self.hash = c.hash(self.hash)
        return self.hash


if __name__ == "__main__":
    world = World()
    for _ in range(20):
        print("    0x%016Xull," % world.step())
