// Whole battles between the trainer bots with decks of the assault kits (tanks, the grenadier,
// the flame tank and flamethrower, the war hero): every kit takes the field, the battle ends by
// a rule and never in its bad state, and the same seeds give the same battle.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <set>
#include <vector>

#include "battle/simulation/game_simulation_context.h"
#include "battle/simulation/tests/support/headless_battle.h"
#include "battle/simulation/tests/support/same_battle.h"
#include "battle/units/stats/unit_stats.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/unit.h"
#include "battle/units/unit_factory.h"
#include "rules/battle_ruleset.h"
#include "rules/cards.h"
#include "rules/player_profile.h"

namespace Quarrystone::Drovn::Game::Testing {
namespace {

// The flamethrower card plays the flamethrower kit in these battles.
constexpr int32_t kFlamethrowerCard = 72;
constexpr int32_t kFlamethrowerUnit = 51;
// Units of the kits: flamethrower, heavy tank, tank destroyer, grenadier, super-heavy tank,
// flame tank, tankette (machine-gun tank), war hero.
const std::set<int32_t> kKitUnits{51, 68, 72, 73, 77, 79, 81, 83};

std::vector<SharedDataDefinitions::PublicCard> KitAssaultBattleCards(std::initializer_list<int32_t> ids) {
    std::vector<SharedDataDefinitions::PublicCard> cards;
    for (int32_t id : ids) {
        SharedDataDefinitions::PublicCard card;
        card.CardId = id;
        card.Level = 6;
        cards.push_back(card);
    }
    return cards;
}

HeadlessBattleOptions KitAssaultBattleKitBattle(uint32_t battle) {
    HeadlessBattleOptions options{.seed = 2000 + battle,
                                  .players = {HeadlessPlayer::SmartyPants, HeadlessPlayer::SmartyPants},
                                  .botSeeds = {5 * battle + 3, 11 * battle + 4}};
    options.editRuleset = [](SharedDataDefinitions::BattleRuleset& rules) {
        rules.GetCardRule(kFlamethrowerCard)->SpawnsUnit = kFlamethrowerUnit;
    };
    options.editProfiles = [](std::array<SharedDataDefinitions::PlayerProfile, 2>& profiles) {
        auto& red = *profiles[0].ActiveDeck;
        red.TroopCards = KitAssaultBattleCards({108, 114, 120, 72});
        red.SpellCards = KitAssaultBattleCards({98, 104, 112, 118, 74, 79, 80, 86});
        auto& blue = *profiles[1].ActiveDeck;
        blue.TroopCards = KitAssaultBattleCards({98, 104, 118, 108});
        blue.SpellCards = KitAssaultBattleCards({72, 112, 114, 120, 73, 81, 84, 111});
    };
    return options;
}

// The unit ids a battle fielded.
std::set<int32_t> KitAssaultBattlePlay(HeadlessBattle& battle) {
    std::set<int32_t> fielded;
    battle.context().services.unitFactory->OnUnitSpawned.Subscribe(
        [&](Unit& unit) { fielded.insert(unit.unitStatsModifier->unitStats->unitId); });
    battle.Run();
    return fielded;
}

class AssaultKitBattle : public ::testing::TestWithParam<uint32_t> {};

TEST_P(AssaultKitBattle, EndsByARuleAndNeverInItsBadState) {
    HeadlessBattle battle(KitAssaultBattleKitBattle(GetParam()));
    KitAssaultBattlePlay(battle);
    const HeadlessBattleResult& r = battle.result();
    EXPECT_THAT(r.end, ::testing::AnyOf(BattleEnd::DestructionPoints, BattleEnd::TimeLimit, BattleEnd::Overtime))
        << r.badStateMessage;
    EXPECT_TRUE(r.completed);
    EXPECT_THAT(battle.built().log.errors, ::testing::IsEmpty());
    EXPECT_GT(r.unitsDied, 5);
}

INSTANTIATE_TEST_SUITE_P(Seeds, AssaultKitBattle, ::testing::Range<uint32_t>(0, 4));

// The bots choose what they play; over four battles every kit takes the field.
TEST(AssaultKitBattle, EveryKitTakesTheField) {
    std::set<int32_t> fielded;
    for (uint32_t seed = 0; seed < 4; ++seed) {
        HeadlessBattle battle(KitAssaultBattleKitBattle(seed));
        fielded.merge(KitAssaultBattlePlay(battle));
    }
    std::vector<int32_t> missing;
    for (int32_t id : kKitUnits)
        if (!fielded.contains(id)) missing.push_back(id);
    EXPECT_THAT(missing, ::testing::IsEmpty());
}

TEST(AssaultKitBattle, TheSameSeedsPlayTheSameBattle) {
    HeadlessBattle first(KitAssaultBattleKitBattle(1));
    HeadlessBattle again(KitAssaultBattleKitBattle(1));
    const HeadlessBattleResult& a = first.Run();
    const HeadlessBattleResult& b = again.Run();
    ExpectSameBattle(a, b);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Testing
