// Whole battles on the bundled rules, from the set-up to their end, pinned by their turn
// hashes and their outcome. The goldens come from this code: no independent model can
// compute a whole battle. Before they were pinned the battles were watched (unit counts and
// building health every 4 s) and found plausible:
//   - seed 1, scripted players: 38 cards deployed, 83 units in the battle (buildings
//     included) of which 54 die, at most 36 at once; the fights move between the fore
//     towers, the blue fore tower falls in frame 3494 (the red one is down to 3120000 of
//     4800000) and red wins at the time limit by one destruction point to none;
//   - seed 2, scripted players: the red fore tower falls in frame 2627, the blue fore tower
//     in frame 3470; tied at the time limit, the battle goes to overtime, where the blue back
//     tower falls in frame 4084 and red wins by two points to one;
//   - seed 6, two trainer bots: 35 cards, 73 units of which 48 die; tied at the time limit,
//     the red fore tower falls in frame 3609, 9 frames into overtime, and blue wins.
// A change that alters any battle shows here with the first sampled turn that differs; the
// failure message carries the new table for a deliberate re-pin.

#include <gtest/gtest.h>

#include <array>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "battle/simulation/tests/support/headless_battle.h"
#include "lockstep/math/fnv_incremental_hash.h"

namespace Quarrystone::Drovn::Game::Testing {
namespace {

using SharedDataDefinitions::WinningPlayer;

constexpr std::size_t kSampleEvery = 25;

struct GoldenBattle {
    const char* name;
    HeadlessBattleOptions options;
    BattleEnd end;
    WinningPlayer winner;
    int64_t frames;
    int32_t turns;
    std::array<int32_t, 2> destructionPoints;
    // The FNV-1a fold of every turn hash, in turn order.
    uint64_t fold;
    // The hashes of turns 25, 50, 75, ... and of the last turn.
    std::vector<uint64_t> samples;
    uint64_t last;
};

uint64_t Fold(const std::vector<uint64_t>& hashes) {
    uint64_t fold = Lockstep::Math::FNVIncrementalHash::initialBasis;
    for (uint64_t hash : hashes) fold = Lockstep::Math::FNVIncrementalHash::CalculateIncrementalHash(static_cast<int64_t>(hash), fold);
    return fold;
}

std::vector<uint64_t> Samples(const std::vector<uint64_t>& hashes) {
    std::vector<uint64_t> samples;
    for (std::size_t turn = kSampleEvery; turn <= hashes.size(); turn += kSampleEvery) samples.push_back(hashes[turn - 1]);
    return samples;
}

const char* EndName(BattleEnd end) {
    switch (end) {
        case BattleEnd::NotEnded: return "BattleEnd::NotEnded";
        case BattleEnd::BadState: return "BattleEnd::BadState";
        case BattleEnd::DestructionPoints: return "BattleEnd::DestructionPoints";
        case BattleEnd::TimeLimit: return "BattleEnd::TimeLimit";
        case BattleEnd::Overtime: return "BattleEnd::Overtime";
    }
    return "?";
}

// The table entry of a result, as it is written below.
std::string Describe(const HeadlessBattleResult& r) {
    const char* winners[] = {"WinningPlayer::Draw", "WinningPlayer::Player0", "WinningPlayer::Player1"};
    char line[160];
    std::string text;
    std::snprintf(line, sizeof line, "%s, %s, %" PRId64 ", %d, {%d, %d},\n0x%016" PRIx64 "ull,\n{", EndName(r.end),
                  winners[static_cast<int>(r.winner)], r.frames, r.turns, r.destructionPoints[0],
                  r.destructionPoints[1], Fold(r.turnHashes));
    text += line;
    const std::vector<uint64_t> samples = Samples(r.turnHashes);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        std::snprintf(line, sizeof line, "%s0x%016" PRIx64 "ull", i % 3 == 0 ? "\n" : " ", samples[i]);
        text += line;
        if (i + 1 < samples.size()) text += ",";
    }
    std::snprintf(line, sizeof line, "},\n0x%016" PRIx64 "ull", r.turnHashes.empty() ? 0 : r.turnHashes.back());
    return text + line;
}

HeadlessBattleOptions Bots(uint32_t seed, uint32_t bot0, uint32_t bot1) {
    return {.seed = seed,
            .players = {HeadlessPlayer::SmartyPants, HeadlessPlayer::SmartyPants},
            .botSeeds = {bot0, bot1}};
}

const std::vector<GoldenBattle>& Goldens() {
    static const std::vector<GoldenBattle> goldens{
        {"ScriptedSeed1", {.seed = 1},
         BattleEnd::TimeLimit, WinningPlayer::Player0, 3600, 449, {1, 0},
         0x9ea0004da66a73aeull,
         {
         0xcbe464619eefa442ull, 0xdf81c5b19ae769b5ull, 0xed119885aa7af4c7ull,
         0x2bccb7df2cb4b443ull, 0xed7c10d603efebeaull, 0x927f39e43b3ec1e1ull,
         0xda8c8e67d865d586ull, 0xd7286dac263ed15full, 0xb6eeddc833df9bcbull,
         0xc0de1712b4a656f3ull, 0x7e4bafcdedfe0d51ull, 0x265ff92850b65acfull,
         0xe0a3f612be419c53ull, 0xaf640ece40890c17ull, 0x952e2160e294e2a6ull,
         0xa6b45911673b35ecull, 0x399efa4fa36bb000ull},
         0x30f92d93dd021b39ull},
        {"ScriptedSeed2", {.seed = 2},
         BattleEnd::Overtime, WinningPlayer::Player0, 4084, 510, {2, 1},
         0x48f2f517f8086fd5ull,
         {
         0x70296c2f496ca2f5ull, 0xb8e1865fd726c098ull, 0x1c7f8b41d7f71737ull,
         0x21217c6f5bb73a16ull, 0x88e44866cb506d45ull, 0xcc0d7a5c3b2b38dcull,
         0xc607e38578a34e1full, 0xc376e60c35e42cfeull, 0xc36e31d86ca2ddcbull,
         0x5eebd0dfc367beb8ull, 0xfc1b8126aa90ba40ull, 0x2270ed54021c89c4ull,
         0x2b0823810b2c6296ull, 0x0f4fc1b39ad7e6abull, 0x7820bddda0714986ull,
         0x73102fa1c3601540ull, 0x978237fcbc5bf5c1ull, 0x38558e0776f0937eull,
         0xa10686b3d5ea36f7ull, 0x298c98e0096a69d0ull},
         0xf3bbf5f587f4dda1ull},
        {"BotsSeed6", Bots(6, 42, 78),
         BattleEnd::Overtime, WinningPlayer::Player1, 3609, 451, {0, 1},
         0x5461a66c3f5aa107ull,
         {
         0xa780b6f796553008ull, 0x0148ecbc7f388885ull, 0x528d027f24bf79c3ull,
         0x15058c9403f02e7aull, 0x24dead1c45041991ull, 0x595d931886644618ull,
         0xee92fc220fa33888ull, 0x2040a765b8da78abull, 0xacafd7669be72162ull,
         0x16d438cba7bb62feull, 0x51a6a6f6563e3d7cull, 0x051f52b3a737ffa8ull,
         0xf8c15cdb96f79479ull, 0x79539a2b5af99546ull, 0x0ba16dbf01c4e42cull,
         0x63afabe4bc39ef20ull, 0xcf86ef9b45dd6ee6ull, 0xf270c18273e014beull},
         0x9e4733d4b9c0dd72ull},
    };
    return goldens;
}

class WholeBattleGolden : public ::testing::TestWithParam<std::size_t> {};

TEST_P(WholeBattleGolden, EndsAsPinnedWithThePinnedTurnHashes) {
    const GoldenBattle& golden = Goldens()[GetParam()];
    HeadlessBattle battle(golden.options);
    const HeadlessBattleResult& r = battle.Run();
    SCOPED_TRACE(golden.name);

    const std::vector<uint64_t> samples = Samples(r.turnHashes);
    for (std::size_t i = 0; i < samples.size() && i < golden.samples.size(); ++i) {
        if (samples[i] != golden.samples[i]) {
            ADD_FAILURE() << "the battle first differs by turn " << (i + 1) * kSampleEvery << " (after turn "
                          << i * kSampleEvery << ")";
            break;
        }
    }
    EXPECT_EQ(r.end, golden.end) << r.badStateMessage;
    EXPECT_EQ(r.winner, golden.winner);
    EXPECT_EQ(r.frames, golden.frames);
    EXPECT_EQ(r.turns, golden.turns);
    EXPECT_EQ(r.destructionPoints, golden.destructionPoints);
    EXPECT_EQ(samples, golden.samples);
    EXPECT_EQ(r.turnHashes.empty() ? 0 : r.turnHashes.back(), golden.last);
    EXPECT_EQ(Fold(r.turnHashes), golden.fold);
    if (::testing::Test::HasFailure()) ADD_FAILURE() << "now:\n" << Describe(r);
}

INSTANTIATE_TEST_SUITE_P(Battles, WholeBattleGolden, ::testing::Range<std::size_t>(0, Goldens().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             return std::string(Goldens()[info.param].name);
                         });

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Testing
