// Whole battles on the bundled rules, from the set-up to their end, pinned by their turn
// hashes and their outcome. The goldens come from this code: no independent model can
// compute a whole battle. Before they were pinned the battles were watched and found
// plausible. Both bundled decks hold eight spells (red: bombing run, paratroopers, rocket
// strike, dive bomb, foxhole, fire bomb, charge, last stand; blue: artillery barrage,
// strafing run, carpet bomb, bunker buster, white phosphorus, bunker rockets, barbed wire,
// tank traps), and red's bombs make it the stronger side:
//   - seed 1, scripted players: 38 cards deployed, 63 units in the battle (buildings
//     included) of which 33 die, at most 38 at once; the blue fore tower falls in frame 2698,
//     the blue back tower in frame 3587, and red wins at the time limit by two points to none;
//   - seed 2, scripted players: 37 cards, 66 units of which 35 die; the blue fore tower falls
//     in frame 3162 and red wins at the time limit by one point to none;
//   - seed 6, two trainer bots: 36 cards, 64 units of which 40 die; the blue fore tower falls
//     in frame 3079 and the back tower in the last frame, 3600: red wins two to none;
//   - seed 5, two trainer bots: tied at the time limit, 76 units of which 52 die; red takes a
//     tower in overtime and wins in frame 4059.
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
         BattleEnd::TimeLimit, WinningPlayer::Player0, 3600, 449, {2, 0},
         0xfb0aa0a344486b14ull,
         {
         0x916b437bb37abde1ull, 0xcdf69c480f83c8c8ull, 0xc7a44dcd11227758ull,
         0x45fa71e8928ccb7full, 0xb72dea46c1dcde43ull, 0x4381908cee962853ull,
         0x00a8d6ccae246903ull, 0xeca4c01ff1c3c3b5ull, 0xffdd06cd40c189bbull,
         0x5d7e13450138c64full, 0xf5107cc3d05a0b38ull, 0x0e77f0d4056d03c7ull,
         0xcc663fa4012fd6efull, 0x343155f91f14d02dull, 0x5b0591a24028e985ull,
         0x3916f4a6c6b3ddd5ull, 0x90a9f3c715f6cd30ull},
         0x37cf820f47f1ebb8ull},
        {"ScriptedSeed2", {.seed = 2},
         BattleEnd::TimeLimit, WinningPlayer::Player0, 3600, 449, {1, 0},
         0x6c839873690111ccull,
         {
         0x0c3cfb0dc9a7e70aull, 0x8a51b2b4509435eaull, 0xe15295715794fdceull,
         0x1e001fbe47a5ab32ull, 0xad81281c4561f63aull, 0xf01d6210c6277414ull,
         0x2223500716ef2b98ull, 0x0e3992c1fb68d4e4ull, 0x23c015c9723f6457ull,
         0x036caa6cf79fa27aull, 0x9f8b3891c9158c2bull, 0x2d9c8cfe159c7bbdull,
         0xbe60604dcbf494b2ull, 0xf034042f4de7bec5ull, 0xab8df5ee461917bfull,
         0xafa3e9c2b5f2e5f1ull, 0x2088a2af06eb8ba6ull},
         0x7be449b8b74aebcdull},
        {"BotsSeed6", Bots(6, 42, 78),
         BattleEnd::TimeLimit, WinningPlayer::Player0, 3600, 449, {2, 0},
         0x4eea1006b2e8acb8ull,
         {
         0x0a276abfcdbee362ull, 0x3289c41ddeae7003ull, 0xc7565263b49c02b1ull,
         0x200db0e855ff7198ull, 0xf471f544067484deull, 0x45b2777cbdfcc1cfull,
         0x4f94360167e3cb9full, 0x496746fa22f24352ull, 0xefaa82293e7b8decull,
         0x260b9bf9d25ffe34ull, 0xf29fe81781abc7ecull, 0x066661596b14acaeull,
         0xf339fb2b4f168f79ull, 0x1d918b90ac9e85daull, 0x2906c4a7d2a483ddull,
         0x4767a79747bb9630ull, 0xac37ca1847979e34ull},
         0xa0be2f0f39571f91ull},
        {"BotsSeed5", Bots(5, 35, 36),
         BattleEnd::Overtime, WinningPlayer::Player0, 4059, 507, {1, 0},
         0x63af5277886a73f3ull,
         {
         0xd71b36f9dc81665aull, 0xd1a382ad643a23a2ull, 0xd291fcc88be8dd31ull,
         0x50bdcbe35f2042d7ull, 0x72fd1f1b168c38c3ull, 0x8129f6243c32c60cull,
         0x651d080b5e1cd89aull, 0x1e32baf02d446479ull, 0xfb932a281d1d58fbull,
         0x6f4f794fcee9113bull, 0xff6f7fd94273fffeull, 0x559590e02d90044bull,
         0x50aa044adcdc3ec1ull, 0xd73a5f1d2ddd4a29ull, 0x323e004887740d86ull,
         0xd18e6e0a9bfe7197ull, 0x5ee83f5f5d02d6b6ull, 0x2f51df16b7890c88ull,
         0xcd592d7efd250929ull, 0x5fc81b13cc30fe9dull},
         0x1822ec6ff9f5d182ull},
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
