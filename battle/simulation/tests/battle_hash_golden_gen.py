#!/usr/bin/env python3
"""Independent model of the turn hashes in battle_context_determinism_test.cpp.

A battle context whose only per-frame hash contributor is the generator-position fold,
run by the two-player manager for three turns of eight 50 ms frames. At the end of frame
k a frame hook draws (k * 7) % 50 numbers from the battle's generator; then the frame
hash folds the generator's position (peek_state) as eight little-endian bytes (FNV-1a
64). The manager sends each turn's hash after its eighth frame.

MT19937 position: 624 right after seeding; the first draw regenerates and leaves 1;
every further draw adds one, wrapping from 624 to 1.
"""

BASIS = 0xCBF29CE484222325
PRIME = 0x100000001B3
MASK = (1 << 64) - 1


def fold64(value, h):
    for i in range(8):
        h = ((h ^ ((value >> (8 * i)) & 0xFF)) * PRIME) & MASK
    return h


def main():
    h = BASIS
    mti = 624
    turns = []
    for frame in range(1, 25):
        for _ in range((frame * 7) % 50):
            if mti >= 624:
                mti = 0
            mti += 1
        h = fold64(mti, h)
        if frame % 8 == 0:
            turns.append((frame // 8, h))
    for turn, value in turns:
        print(f"{{{turn}, 0x{value:016X}ull}},")


if __name__ == "__main__":
    main()
