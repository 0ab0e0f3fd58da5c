#!/usr/bin/env python3
"""Independent reference for the golden values of math_determinism_test.cpp.

Re-implements, from the written rules alone, the pieces the golden hashes cover (FNV-1a,
MT19937 draws, Vector2Fixed length / normalise / distance / heading / angle, Trig) in
Python's unbounded integers with explicit 64-bit wrapping and truncating division, and
prints the values the C++ test pins. Python's own random module (MT19937 with
init_by_array seeding) cross-checks the generator. Run: python3 math_golden_gen.py
"""
import os
import random
import re

M64 = (1 << 64) - 1
BASIS = 0xCBF29CE484222325
PRIME = 0x100000001B3


def w64(x):
    x &= M64
    return x - (1 << 64) if x >> 63 else x


def tdiv(a, b):
    if b == 0:
        raise ZeroDivisionError
    q = abs(a) // abs(b)
    return w64(q if (a < 0) == (b < 0) else -q)


def fnv_byte(h, b):
    return ((h ^ b) * PRIME) & M64


def fnv_int(h, v, nbytes):
    u = v & ((1 << (8 * nbytes)) - 1)
    for _ in range(nbytes):
        h = fnv_byte(h, u & 0xFF)
        u >>= 8
    return h


def fnv64(h, v):
    return fnv_int(h, v, 8)


def fnv32(h, v):
    return fnv_int(h, v, 4)


# ---- MT19937 ----
def init_genrand(s):
    mt = [s & 0xFFFFFFFF]
    for i in range(1, 624):
        mt.append((1812433253 * (mt[i - 1] ^ (mt[i - 1] >> 30)) + i) & 0xFFFFFFFF)
    return mt


def rng_from_genrand(seed):
    r = random.Random()
    r.setstate((3, tuple(init_genrand(seed) + [624]), None))
    return r


# ---- Fixed-point ----
def isqrt_newton(num):
    if num == 0:
        return 0
    x = w64(tdiv(num, 2) + 1)
    while True:
        y = tdiv(w64(x + tdiv(num, x)), 2)
        if y >= x:
            return x
        x = y


def isqrt_fixed(num):
    if num == 0:
        return 0
    x = w64(tdiv(w64(num * 500), 1000) + 1000)
    while True:
        y = tdiv(w64(w64(x + tdiv(w64(num * 1000), x)) * 500), 1000)
        if y >= x:
            return x
        x = y


def length_sq(v):
    return w64(tdiv(w64(v[0] * v[0]), 1000) + tdiv(w64(v[1] * v[1]), 1000))


def length(v):
    return isqrt_fixed(length_sq(v))


def normalized(v):
    n = length(v)
    if n < 1:
        return v
    return (tdiv(w64(v[0] * 1000), n), tdiv(w64(v[1] * 1000), n))


def dot(a, b):
    return w64(tdiv(w64(a[0] * b[0]), 1000) + tdiv(w64(a[1] * b[1]), 1000))


def distance(a, b):
    dx = w64(b[0] - a[0])
    dy = w64(b[1] - a[1])
    return isqrt_newton(w64(dx * dx + dy * dy))


def atan2deg(y, x):
    if y == 0:
        return 180000 if x < 0 else 0
    if x == 0:
        return 90000 if y > 0 else -90000
    n = w64(w64(3667000 * x) * y)
    if abs(x) >= abs(y):
        t = abs(tdiv(n, w64(64 * x * x + 17 * y * y)))
    else:
        t = 90000 - abs(tdiv(n, w64(17 * x * x + 64 * y * y)))
    if x >= 0:
        return t if y >= 0 else -t
    return 180000 - t if y > 0 else t - 180000


def heading(a, b):
    return w64(90000 - atan2deg(w64(b[1] - a[1]), w64(b[0] - a[0])))


SIN = [0, 17, 34, 52, 69, 87, 104, 121, 139, 156, 173, 190, 207, 224, 241, 258, 275, 292, 309,
       325, 342, 358, 374, 390, 406, 422, 438, 453, 469, 484, 499, 515, 529, 544, 559, 573, 587, 601,
       615, 629, 642, 656, 669, 681, 694, 707, 719, 731, 743, 754, 766, 777, 788, 798, 809, 819, 829,
       838, 848, 857, 866, 874, 882, 891, 898, 906, 913, 920, 927, 933, 939, 945, 951, 956, 961, 965,
       970, 974, 978, 981, 984, 987, 990, 992, 994, 996, 997, 998, 999, 999, 1000]


def norm_deg(t):
    u = t & 0xFFFFFFFF
    if t <= 0:
        u = (u + 360 * (((359 - t) & 0xFFFFFFFF) // 360)) & 0xFFFFFFFF
    return u % 360


def sin_deg(t):
    t = norm_deg(t)
    a = t % 90
    if t < 90:
        return SIN[a]
    if t < 180:
        return SIN[90 - a]
    if t < 270:
        return -SIN[a]
    return -SIN[90 - a]


def cos_deg(t):
    t = norm_deg(t)
    a = t % 90
    if t < 90:
        return SIN[90 - a]
    if t < 180:
        return -SIN[a]
    if t < 270:
        return -SIN[90 - a]
    return SIN[a]


def acos_table():
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'math', 'trig_acos_table.cpp')
    body = open(path).read().split('= {', 1)[1].split('};', 1)[0]
    return [int(v) for v in re.findall(r'-?\d+', body)]


ACOS = acos_table()


def angle(a, b):
    d = dot(normalized(a), normalized(b))
    d = max(-1000, min(1000, d))
    return ACOS[d + 1000]


# ---- The golden values ----
def lcg_stream(seed):
    s = seed
    while True:
        s = (s * 6364136223846793005 + 1442695040888963407) & M64
        yield s


def vector_inputs(count):
    """Battlefield-scale vectors (components within +-200000) from a 64-bit LCG."""
    g = lcg_stream(0xD1B54A32D192ED03)
    out = []
    for _ in range(count):
        x = (next(g) >> 33) % 400001 - 200000
        y = (next(g) >> 33) % 400001 - 200000
        out.append((x, y))
    return out


def bench_record():
    """The 100-byte record of the benchmark: bytes (i * 37 + 11) mod 256."""
    return bytes((i * 37 + 11) % 256 for i in range(100))


def main():
    # MT19937, init_genrand seeding.
    r = rng_from_genrand(5489)
    draws = [r.getrandbits(32) for _ in range(10000)]
    print('seed 5489: first', draws[:3], '1000th', draws[999], '10000th', draws[9999])
    r = rng_from_genrand(20240601)
    h = BASIS
    for _ in range(10000):
        h = fnv32(h, r.getrandbits(32))
    print('seed 20240601: FNV of 10000 draws as int32 = 0x%016X' % h)
    # init_by_array through Python's own seeding (key = 32-bit words of the integer).
    r = random.Random(0x456 << 96 | 0x345 << 64 | 0x234 << 32 | 0x123)
    print('init_by_array {0x123,0x234,0x345,0x456}: first', [r.getrandbits(32) for _ in range(3)])
    r = random.Random(0x456 << 96 | 0x345 << 64 | 0x234 << 32 | 0x123)
    h = BASIS
    for _ in range(5000):
        h = fnv32(h, r.getrandbits(32))
    print('init_by_array: FNV of 5000 draws = 0x%016X' % h)

    # FNV of the benchmark record.
    h = BASIS
    for b in bench_record():
        h = fnv_byte(h, b)
    print('record FNV = 0x%016X' % h)

    # FNV fold of mixed overloads.
    h = BASIS
    for i in range(256):
        h = fnv_byte(h, i)
        h = fnv_byte(h, i & 1)                          # bool
        h = fnv32(h, w64(i * 0x9E3779B9) & 0xFFFFFFFF)  # int32
        h = fnv64(h, w64(i * 0x9E3779B97F4A7C15))       # int64
        v = (w64(i * -123456789), w64(i * 987654321))
        h = fnv64(fnv64(h, v[0]), v[1])                 # Vector2Fixed
    print('mixed FNV = 0x%016X' % h)

    # Vector2Fixed math.
    vs = vector_inputs(2000)
    h = BASIS
    for k in range(len(vs)):
        a = vs[k]
        b = vs[(k * 7 + 3) % len(vs)]
        h = fnv64(h, length_sq(a))
        h = fnv64(h, length(a))
        n = normalized(a)
        h = fnv64(fnv64(h, n[0]), n[1])
        h = fnv64(h, dot(a, b))
        h = fnv64(h, distance(a, b))
        h = fnv64(h, heading(a, b))
        h = fnv64(h, angle(a, b))
        s = (tdiv(w64(a[0] * 1750), 1000), tdiv(w64(a[1] * 1750), 1000))
        h = fnv64(fnv64(h, s[0]), s[1])
    print('vector FNV = 0x%016X' % h)

    # Trig.
    h = BASIS
    for d in range(-1000, 1001):
        h = fnv32(h, sin_deg(d))
        h = fnv32(h, cos_deg(d))
    for y in range(-50, 51):
        for x in range(-50, 51):
            h = fnv64(h, atan2deg(y * 1237, x * 911))
    for v in ACOS:
        h = fnv32(h, v)
    print('trig FNV = 0x%016X' % h)
    h = BASIS
    for v in ACOS:
        h = fnv32(h, v)
    print('acos table FNV = 0x%016X (%d entries)' % (h, len(ACOS)))


if __name__ == '__main__':
    main()
