// Whole bot battles on the bundled rules with decks that field the units whose components lay
// effects: the ammunition drop and armour-piercing crates (damage-increase auras on a decaying
// life) and the tankette (damage and decay around it, slowing what it hits, and regeneration
// after a delay). The effects must show in the battle, and the battle must end by a rule, the
// same way on two runs.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "battle/simulation/game_simulation_context.h"
#include "battle/simulation/tests/support/headless_battle.h"
#include "battle/units/components/unit_life.h"
#include "battle/units/effects/life_effects.h"
#include "battle/units/effects/stat_effects.h"
#include "battle/units/unit.h"
#include "battle/units/unit_factory.h"

namespace Quarrystone::Drovn::Game::Testing {
namespace {

constexpr int32_t kAmmoDropCard = 87;
constexpr int32_t kArmorPiercingCard = 100;
constexpr int32_t kTanketteCard = 118;

// What the battle showed of the effects, counted over its frames.
struct EffectsSeen {
    int32_t auraBonuses = 0;
    int32_t slowed = 0;
    int32_t decaying = 0;
    int32_t regenerating = 0;
};

struct EffectBattleRun {
    HeadlessBattleResult result;
    EffectsSeen seen;
};

EffectBattleRun RunWithEffectDecks(uint32_t seed, std::array<HeadlessPlayer, 2> players) {
    HeadlessBattle battle({.seed = seed,
                           .players = players,
                           .editProfiles = [](auto& profiles) {
                               for (auto& profile : profiles) {
                                   auto& spells = *profile.ActiveDeck->SpellCards;
                                   spells.at(0).CardId = kAmmoDropCard;
                                   spells.at(1).CardId = kArmorPiercingCard;
                                   spells.at(2).CardId = kTanketteCard;
                               }
                           }});
    std::vector<Unit*> units;
    battle.context().services.unitFactory->OnUnitSpawned.Subscribe([&](Unit& unit) { units.push_back(&unit); });
    EffectsSeen seen;
    std::vector<int64_t> lastLife;
    battle.onFrameEnd = [&](const HeadlessBattle&) {
        lastLife.resize(units.size(), -1);
        for (std::size_t i = 0; i < units.size(); ++i) {
            Unit& unit = *units[i];
            if (!unit.Alive) continue;
            if (unit.GetUnitEffect<DamageIncreaseFromAuraEffect>() != nullptr) ++seen.auraBonuses;
            if (unit.GetUnitEffect<SlowMovementEffect>() != nullptr) ++seen.slowed;
            const int64_t life = unit.unitLife->currentLife();
            if (unit.GetUnitEffect<DecayEffect>() != nullptr && lastLife[i] > life) ++seen.decaying;
            if (unit.GetUnitEffect<RegenerateAfterDelayEffect>() != nullptr && lastLife[i] >= 0 && life > lastLife[i])
                ++seen.regenerating;
            lastLife[i] = life;
        }
    };
    EffectBattleRun run{battle.Run(), seen};
    return run;
}

TEST(WholeBattleEffects, BotBattlesWithTheEffectUnitsEndByARuleAndShowEveryEffect) {
    for (const auto players : {std::array{HeadlessPlayer::Scripted, HeadlessPlayer::Scripted},
                               std::array{HeadlessPlayer::SmartyPants, HeadlessPlayer::SmartyPants}}) {
        const EffectBattleRun run = RunWithEffectDecks(5, players);
        const HeadlessBattleResult& r = run.result;
        EXPECT_TRUE(r.completed) << r.badStateMessage;
        EXPECT_THAT(r.end, ::testing::AnyOf(BattleEnd::DestructionPoints, BattleEnd::TimeLimit, BattleEnd::Overtime))
            << r.badStateMessage;
        EXPECT_GT(run.seen.auraBonuses, 0);
        EXPECT_GT(run.seen.slowed, 0);
        EXPECT_GT(run.seen.decaying, 0);
        EXPECT_GT(run.seen.regenerating, 0);
    }
}

TEST(WholeBattleEffects, TheSameSeedGivesTheSameBattle) {
    const EffectBattleRun first = RunWithEffectDecks(8, {HeadlessPlayer::SmartyPants, HeadlessPlayer::Scripted});
    const EffectBattleRun again = RunWithEffectDecks(8, {HeadlessPlayer::SmartyPants, HeadlessPlayer::Scripted});
    EXPECT_EQ(first.result.turnHashes, again.result.turnHashes);
    EXPECT_EQ(first.seen.auraBonuses, again.seen.auraBonuses);
    EXPECT_EQ(first.seen.regenerating, again.seen.regenerating);
}

// A damage over time with a tick of 0 would loop for ever in its unit's update: the frame
// throws instead, and the battle stops in its bad state with the error's message.
TEST(WholeBattleEffects, ATickOfZeroEndsTheBattleInItsBadState) {
    HeadlessBattle battle({.seed = 3, .maxTurns = 60});
    bool laid = false;
    int32_t frames = 0;
    battle.onFrameEnd = [&](const HeadlessBattle& running) {
        if (laid || ++frames < 40) return;
        laid = true;
        Unit& castle = *running.context().battlefield.castleUnits[0];
        auto& poison = running.context().Spawn<DamageOverTimeUnitEffect>();
        poison.millisecondsTillEffectExpires = 1000;
        poison.tickDuration = 0;
        castle.AddEffect(poison);
    };
    const HeadlessBattleResult& r = battle.Run();
    EXPECT_TRUE(laid);
    EXPECT_EQ(r.end, BattleEnd::BadState);
    EXPECT_THAT(r.badStateMessage, ::testing::HasSubstr("tick duration"));
    EXPECT_FALSE(battle.RunTurn());
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Testing
