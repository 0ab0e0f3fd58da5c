// Whole battles with troop transports, spawners and mana towers: both players field a deck
// with the transport (card 85) and the outpost (card 86 made to place the bundled outpost,
// which spawns troops and, for these battles, also works as a mana tower). The trainer bots
// play them to the battle's end without the bad state, and the same seeds play the same
// battle again.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <set>
#include <vector>

#include "battle/simulation/game_simulation_context.h"
#include "battle/simulation/mana_manager.h"
#include "battle/simulation/tests/support/headless_battle.h"
#include "battle/simulation/tests/support/same_battle.h"
#include "battle/units/spawning/deliver_units_effect.h"
#include "battle/units/stats/unit_stats.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/unit.h"
#include "battle/units/unit_tracker.h"
#include "rules/battle_ruleset.h"
#include "rules/player_profile.h"

namespace Quarrystone::Drovn::Game::Testing {
namespace {

constexpr int32_t kTransportCard = 85;
constexpr int32_t kOutpostCard = 86;
constexpr int32_t kTransportUnit = 60;
constexpr int32_t kOutpostUnit = 61;

void UseTheOutpostAsAManaTower(SharedDataDefinitions::BattleRuleset& rules) {
    rules.GetCardRule(kOutpostCard)->SpawnsUnit = kOutpostUnit;
    (*rules.GetUnitRule(kOutpostUnit)->Stats)["isManaTower"] = {1};
    rules.FillOutRuleStats();
}

void FieldTransportsAndOutposts(std::array<SharedDataDefinitions::PlayerProfile, 2>& profiles) {
    const std::array<std::array<int32_t, 8>, 2> decks{{{kTransportCard, kOutpostCard, 111, 73, 80, 81, 84, 74},
                                                       {kTransportCard, kOutpostCard, 111, 70, 71, 72, 81, 84}}};
    for (std::size_t player = 0; player < 2; ++player) {
        auto& spells = *profiles[player].ActiveDeck->SpellCards;
        for (std::size_t slot = 0; slot < spells.size() && slot < 8; ++slot) spells[slot].CardId = decks[player][slot];
    }
}

HeadlessBattleOptions LifecycleBattle(uint32_t battle) {
    return {.seed = 500 + battle,
            .players = {HeadlessPlayer::SmartyPants, HeadlessPlayer::SmartyPants},
            .botSeeds = {3 * battle + 1, 5 * battle + 2},
            .editRuleset = &UseTheOutpostAsAManaTower,
            .editProfiles = &FieldTransportsAndOutposts};
}

// What the battle showed of the new units, seen at the end of every frame.
struct Seen {
    std::set<const Unit*> transports;
    std::set<const Unit*> outposts;
    std::set<const Unit*> transportsThatUnloaded;
    std::set<const Unit*> transportsHome;
    int32_t mostManaTowers = 0;
};

void Watch(HeadlessBattle& battle, Seen& seen) {
    battle.onFrameEnd = [&seen](const HeadlessBattle& running) {
        GameSimulationContext& context = running.context();
        for (int32_t player = 0; player < 2; ++player) {
            seen.mostManaTowers = std::max(seen.mostManaTowers, context.Mana().GetActiveManaTowerCount(player));
            for (Unit* unit : context.services.unitTracker->activePlayerUnits[static_cast<std::size_t>(player)]) {
                const int32_t id = unit->unitStatsModifier->unitStats->unitId;
                if (id == kTransportUnit) {
                    seen.transports.insert(unit);
                    if (const auto* delivery = unit->GetUnitEffect<DeliverUnitsEffect>();
                        delivery != nullptr && delivery->deliveryAccumulatedMilliseconds() > 0)
                        seen.transportsThatUnloaded.insert(unit);
                    if (const auto* delivery = unit->GetUnitEffect<DeliverUnitsEffect>();
                        delivery != nullptr && delivery->returnedSafely)
                        seen.transportsHome.insert(unit);
                }
                if (id == kOutpostUnit) seen.outposts.insert(unit);
            }
        }
    };
}

class TransportsSpawnersAndManaTowers : public ::testing::TestWithParam<uint32_t> {};

TEST_P(TransportsSpawnersAndManaTowers, PlayToTheBattlesEnd) {
    HeadlessBattle battle(LifecycleBattle(GetParam()));
    Seen seen;
    Watch(battle, seen);
    const HeadlessBattleResult& r = battle.Run();
    EXPECT_THAT(r.end, ::testing::AnyOf(BattleEnd::DestructionPoints, BattleEnd::TimeLimit, BattleEnd::Overtime))
        << r.badStateMessage;
    EXPECT_TRUE(r.completed);
    EXPECT_THAT(battle.built().log.errors, ::testing::IsEmpty());
    EXPECT_FALSE(seen.transports.empty());
    EXPECT_FALSE(seen.outposts.empty());
    EXPECT_GE(seen.mostManaTowers, 1);
}

// The bots send their transports where their lanes lead, often deep into the enemy's half,
// where some never arrive; in this battle they get through, unload and drive home.
TEST(TransportsSpawnersAndManaTowers, TransportsThatArriveUnloadAndDriveHomeForTheirRefund) {
    HeadlessBattle battle(LifecycleBattle(0));
    Seen seen;
    Watch(battle, seen);
    const HeadlessBattleResult& r = battle.Run();
    ASSERT_NE(r.end, BattleEnd::BadState) << r.badStateMessage;
    EXPECT_FALSE(seen.transportsThatUnloaded.empty());
    EXPECT_FALSE(seen.transportsHome.empty());
}

INSTANTIATE_TEST_SUITE_P(Seeds, TransportsSpawnersAndManaTowers, ::testing::Range<uint32_t>(0, 6));

TEST(TransportsSpawnersAndManaTowers, TheSameSeedsPlayTheSameBattle) {
    HeadlessBattle first(LifecycleBattle(2));
    HeadlessBattle again(LifecycleBattle(2));
    const HeadlessBattleResult& a = first.Run();
    const HeadlessBattleResult& b = again.Run();
    ASSERT_NE(a.end, BattleEnd::BadState) << a.badStateMessage;
    ExpectSameBattle(a, b);
}

// A transport that cannot move cannot work out how long its trip may take: playing it stops
// the battle in its bad state with the error's message.
TEST(TransportsSpawnersAndManaTowers, ATransportThatCannotMoveEndsTheBattleInItsBadState) {
    HeadlessBattleOptions options = LifecycleBattle(0);
    options.players = {HeadlessPlayer::Scripted, HeadlessPlayer::Idle};
    options.maxTurns = 200;
    options.editRuleset = [](SharedDataDefinitions::BattleRuleset& rules) {
        (*rules.GetUnitRule(kTransportUnit)->Stats)["movementSpeed"] = {0};
        rules.FillOutRuleStats();
    };
    HeadlessBattle battle(options);
    const HeadlessBattleResult& r = battle.Run();
    EXPECT_EQ(r.end, BattleEnd::BadState);
    EXPECT_THAT(r.badStateMessage, ::testing::HasSubstr("cannot move"));
    EXPECT_FALSE(battle.RunTurn());
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Testing
