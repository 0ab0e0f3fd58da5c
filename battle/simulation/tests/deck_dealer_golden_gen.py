#!/usr/bin/env python3
"""Independent model of the deal checked in deck_dealer_test.cpp.

The battle's generator is the reference MT19937 seeded with init_genrand. Each player's
eight spells are shuffled from the back (k = draw % n for n = 8 down to 2, swap k and
n - 1), card 96 is then carried to the back by one forward pass of swaps, and the first
three cards become the hand. Player 0 is dealt completely before player 1. The dealer's
hash folds, per player, the four troops, the three hand cards and the deck as 32-bit
little-endian values (FNV-1a 64) starting from the offset basis.
"""

BASIS = 0xCBF29CE484222325
PRIME = 0x100000001B3
MASK64 = (1 << 64) - 1


class MT19937:
    def __init__(self, seed):
        self.mt = [0] * 624
        self.mt[0] = seed & 0xFFFFFFFF
        for i in range(1, 624):
            prev = self.mt[i - 1]
            self.mt[i] = (1812433253 * (prev ^ (prev >> 30)) + i) & 0xFFFFFFFF
        self.mti = 624

    def draw(self):
        if self.mti >= 624:
            for k in range(624):
                y = (self.mt[k] & 0x80000000) | (self.mt[(k + 1) % 624] & 0x7FFFFFFF)
                self.mt[k] = self.mt[(k + 397) % 624] ^ (y >> 1) ^ (0x9908B0DF if y & 1 else 0)
            self.mti = 0
        y = self.mt[self.mti]
        self.mti += 1
        y ^= y >> 11
        y ^= (y << 7) & 0x9D2C5680
        y ^= (y << 15) & 0xEFC60000
        y ^= y >> 18
        return y & 0xFFFFFFFF


def deal(rng, spells):
    deck = list(spells)
    n = len(deck)
    while n > 1:
        k = rng.draw() % n
        n -= 1
        deck[k], deck[n] = deck[n], deck[k]
    for idx in range(len(deck) - 1):
        if deck[idx] == 96:
            deck[idx], deck[idx + 1] = deck[idx + 1], deck[idx]
    return deck[:3], deck[3:]


def fold32(value, h):
    value &= 0xFFFFFFFF
    for i in range(4):
        h = ((h ^ ((value >> (8 * i)) & 0xFF)) * PRIME) & MASK64
    return h


def main():
    decks = [([1, 2, 3, 4], [11, 12, 13, 14, 15, 16, 17, 18]),
             ([5, 6, 7, 8], [21, 22, 23, 24, 25, 26, 27, 28])]
    for seed in (12345, 1):
        rng = MT19937(seed)
        h = BASIS
        print(f"seed {seed}")
        for troops, spells in decks:
            hand, deck = deal(rng, spells)
            print(f"  hand {hand} deck {deck}")
            for v in troops + hand + deck:
                h = fold32(v, h)
        print(f"  hash 0x{h:016X}ull, generator position {rng.mti}")
    # Two copies of 96: the single pass carries only the later one to the back.
    for seed in (1, 7):
        hand, deck = deal(MT19937(seed), [96, 12, 96, 14, 15, 16, 17, 18])
        print(f"seed {seed}, two copies of 96: hand {hand} deck {deck}")


if __name__ == "__main__":
    main()
