// The factory on the bundled battle rules: castles, towers and battlefield obstacles placed as
// the battle set-up places them, the decks' troops assembled from their rules by the registry
// with real components, and a short fight between them.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/base/game_constants.h"
#include "battle/units/components/unit_life.h"
#include "battle/units/life/life_stat.h"
#include "battle/units/projectile_factory.h"
#include "battle/units/stats/unit_stats.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/target_search_limiter.h"
#include "battle/units/tests/support/bundled_battle.h"
#include "battle/units/unit.h"
#include "battle/units/unit_factory.h"
#include "rules/battle_ruleset.h"
#include "rules/json/record.h"
#include "rules/player_profile.h"

namespace Quarrystone::Drovn::Game {
namespace {

using Lockstep::Math::Vector2Fixed;
using SharedDataDefinitions::BattleRuleset;
using SharedDataDefinitions::PlayerProfile;

// The bundled battlefield on the bundled rules, read afresh.
struct UnitFactoryBattleBundledBattle : UnitTesting::BundledBattle {
    explicit UnitFactoryBattleBundledBattle(uint32_t seed = 7) : UnitTesting::BundledBattle(UnitTesting::BundledRuleset(), seed) {
        // Every troop unit of the bundled rules (units 10 to 17), at the level of the decks' cards.
        for (int32_t player : {0, 1}) {
            const auto& deck = *context.playerProfiles[static_cast<std::size_t>(player)]->ActiveDeck;
            for (int32_t unitId = 10; unitId <= 17; ++unitId)
                factory->AddUnitStat(unitId, player, deck.TroopCards->front().Level, 0);
        }
    }

    // Each player's troops in a row across the field, facing each other across the centre.
    std::vector<Unit*> Deploy(const std::vector<int32_t>& unitIds) {
        std::vector<Unit*> deployed;
        for (int32_t player : {0, 1}) {
            int64_t x = -6000;
            for (int32_t unitId : unitIds) {
                const Vector2Fixed position{x, player == 0 ? -3000 : 3000};
                deployed.push_back(&factory->SpawnUnitOnField(player, factory->GetUnitStats(unitId, player), position));
                x += 2000;
            }
        }
        return deployed;
    }
};

const std::vector<int32_t> kTroops{10, 11, 12, 13, 14, 15, 16, 17};

TEST(UnitFactoryBattle, TheBundledBattlefieldIsPlacedWithEveryComponent) {
    UnitFactoryBattleBundledBattle battle;
    const auto& red = *battle.context.battlefield.castleUnits[0];
    EXPECT_EQ(red.GetUnitNumber(), 1);
    EXPECT_EQ(battle.context.battlefield.foreTowerUnits[1]->GetUnitNumber(), 6);
    // Red's profile level shows in its castle's health.
    EXPECT_EQ(red.unitStatsModifier->unitStats->level, battle.context.playerProfiles[0]->Level);
    EXPECT_EQ(red.unitLife->currentLife(), red.unitStatsModifier->unitStats->lifeStat->maxHealth);

    // Both obstacles stand on the centre line: blue's, with their rule's radius and health.
    ASSERT_EQ(battle.context.battlefield.destructibleObjects.size(), 2u);
    for (Unit* obstacle : battle.context.battlefield.destructibleObjects) {
        EXPECT_EQ(obstacle->playerIndex(), 1);
        EXPECT_EQ(obstacle->RadiusFixed, 1500);
        EXPECT_EQ(obstacle->unitLife->currentLife(), 2000000);
        EXPECT_NE(obstacle->navigationBlocker, nullptr);
    }
    EXPECT_EQ(battle.context.NavigationBlockers().size(), 2u);

    for (Unit* unit : battle.Deploy(kTroops)) {
        EXPECT_NE(unit->unitLife, nullptr);
        EXPECT_NE(unit->unitTarget, nullptr);
        EXPECT_NE(unit->unitMovement, nullptr);
        EXPECT_NE(unit->unitAttack, nullptr);
        EXPECT_NE(unit->unitDamage, nullptr);
        EXPECT_NE(unit->unitFacing, nullptr);
        EXPECT_NE(unit->unitDeath, nullptr);
    }
}

// Health lost by the units of one player.
int64_t Losses(const std::vector<Unit*>& units, int32_t player) {
    int64_t lost = 0;
    for (const Unit* unit : units)
        if (unit->unitStatsModifier->unitStats->playerIndex == player)
            lost += static_cast<int64_t>(unit->unitStatsModifier->lifeStat->maxHealth) - unit->unitLife->currentLife();
    return lost;
}

TEST(UnitFactoryBattle, AssembledTroopsFindEachOtherAndFight) {
    UnitFactoryBattleBundledBattle battle;
    const std::vector<Unit*> troops = battle.Deploy(kTroops);
    const uint64_t before = battle.context.lockstepSimulation->frameHashValue();
    battle.units.Frames(300);
    EXPECT_GT(Losses(troops, 0), 0);
    EXPECT_GT(Losses(troops, 1), 0);
    EXPECT_NE(battle.context.lockstepSimulation->frameHashValue(), before);
}

TEST(UnitFactoryBattle, TheSameBattleComputesTheSameFrames) {
    std::vector<uint64_t> hashes[2];
    for (auto& run : hashes) {
        UnitFactoryBattleBundledBattle battle;
        battle.Deploy(kTroops);
        for (int32_t frame = 0; frame < 240; ++frame) {
            battle.units.Frames(1);
            run.push_back(battle.context.lockstepSimulation->frameHashValue());
        }
    }
    EXPECT_EQ(hashes[0], hashes[1]);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
