#!/usr/bin/env python3
"""Independent model of the turn hashes in game_action_executor_determinism_test.cpp.

A battle of TestBattle's rules (5000 starting milli-mana, 350 per second, no tower) with
the mana manager and the generator-position fold as its per-frame hash contributors, run
by the two-player manager in turns of eight 50 ms frames. At set-up both players are dealt
from seed 12345 (seven draws each, leaving the generator at position 14) and the dealer is
folded into the hash once. The actions fed in are emotes, a boosted card and untrusted
actions that must all be dropped: none changes the state, so the hashes are those of a
battle without input.

Per frame: each player's mana rises by 350 * 50 // 1000 = 17, capped at 10000; the hash
folds player 0's and player 1's mana and then the generator position, each as eight
little-endian bytes (FNV-1a 64). The manager sends each turn's hash after its eighth frame.
"""

from deck_dealer_golden_gen import BASIS, MASK64, PRIME, MT19937, deal, fold32


def fold64(value, h):
    value &= MASK64
    for i in range(8):
        h = ((h ^ ((value >> (8 * i)) & 0xFF)) * PRIME) & MASK64
    return h


def main():
    decks = [([1, 2, 3, 4], [11, 12, 13, 14, 15, 16, 17, 18]),
             ([5, 6, 7, 8], [21, 22, 23, 24, 25, 26, 27, 28])]
    rng = MT19937(12345)
    h = BASIS
    for troops, spells in decks:
        hand, deck = deal(rng, spells)
        for v in troops + hand + deck:
            h = fold32(v, h)
    mana = [5000, 5000]
    for frame in range(1, 8 * 4 + 1):
        mana = [min(10000, m + 350 * 50 // 1000) for m in mana]
        h = fold64(mana[0], h)
        h = fold64(mana[1], h)
        h = fold64(rng.mti, h)
        if frame % 8 == 0:
            print(f"    {{{frame // 8}, 0x{h:016X}ull}},")


if __name__ == "__main__":
    main()
