// Troop cards through the game's card rules, on the bundled rules: their records, the mana
// value of each unit they field, and where a played troop card puts its units.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/simulation/card_factory.h"
#include "battle/simulation/game_simulation_context.h"
#include "battle/simulation/tests/support/battle_setup_support.h"
#include "battle/simulation/z83_card_implementation.h"
#include "battle/units/effects/parachute_descend_effect.h"
#include "battle/units/life/life_stat.h"
#include "battle/units/stats/unit_stats.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/unit.h"
#include "battle/units/unit_factory.h"
#include "lockstep/errors.h"
#include "rules/battle_ruleset.h"
#include "rules/cards.h"

namespace Quarrystone::Drovn::Game {
namespace {

using Lockstep::Math::Vector2Fixed;
using SharedDataDefinitions::BattleRuleset;
using SharedDataDefinitions::CardRule;
using Testing::BuiltBattle;

// A copy of a bundled card's rule under another id, its stats changed.
CardRule RuleLike(const BattleRuleset& rules, int32_t bundledId, int32_t newId) {
    // The rule is copied before its id changes, so the ruleset keeps its own entry. Giving the
    // same id twice, as with 52 and 52, yields a copy of that card to edit.
    CardRule rule = *rules.GetCardRule(bundledId);
    rule.CardId = newId;
    return rule;
}

// The units the factory creates from now on.
struct SpawnLog {
    // The handler keeps the address of this log, so the log must not be copied or moved and must
    // live as long as units can spawn. Units created before it is built are left out.
    explicit SpawnLog(BuiltBattle& battle) {
        battle.context.services.unitFactory->OnUnitSpawned.Subscribe([this](Unit& unit) { units.push_back(&unit); });
    }
    std::vector<Vector2Fixed> Positions() const {
        // Copies the positions as they are now, so the result stays valid after the battle and its
        // units are gone.
        std::vector<Vector2Fixed> positions;
        for (const Unit* unit : units) positions.push_back(unit->Position);
        return positions;
    }
    std::vector<Unit*> units;
};

int32_t MilliManaPerUnit(BuiltBattle& battle, int32_t unitId, int32_t player) {
    // Unit stats are kept per player, so the same unit can have another value for the other side.
    const auto& stats = battle.context.services.unitFactory->GetUnitStats(unitId, player);
    const auto* life = dynamic_cast<const LifeStat*>(stats->lifeStat.get());
    // This function returns a value and cannot use ASSERT_NE, so a missing record ends the test
    // with an exception.
    if (life == nullptr) throw std::runtime_error("no life record");
    return life->milliManaValue;
}

// The bundled profiles with troop cards in their hand slots too: red holds the field troop 74,
// blue the castle troops 70.
Testing::BuiltBattleOptions TroopHands() {
    // The edit replaces the whole spell list with troop cards at level 6, since the slots take
    // card ids of either kind. The troop list stays as bundled, and red's card 52 does not come
    // from here.
    return {.editProfiles = [](auto& profiles) {
        const auto hand = [](std::vector<int32_t> ids) {
            std::vector<SharedDataDefinitions::PublicCard> cards;
            for (int32_t id : ids) cards.push_back({.CardId = id, .Level = 6});
            return cards;
        };
        profiles[0].ActiveDeck->SpellCards = hand({74, 79, 73, 80, 81, 84, 86, 111});
        profiles[1].ActiveDeck->SpellCards = hand({70, 71, 72, 73, 81, 84, 86, 111});
    }};
}

TEST(TroopCardRecords, CastleAndFieldCardsGetTheirRecordsAndTheirUnitsTheirManaValue) {
    BuiltBattle battle(TroopHands());
    CardFactory& cards = *battle.context.battleServices.cardFactory;

    // Card 52 (red deck): 3 mana for 3 units of unit 10 in pattern 10.
    auto* castle = dynamic_cast<SpawnUnitAtCastleCardStat*>(cards.GetCardStat(0, 52).get());
    ASSERT_NE(castle, nullptr);
    EXPECT_EQ(castle->unitId, 10);
    EXPECT_EQ(castle->spawnCount, 3);
    EXPECT_EQ(castle->spawnPattern, 10);
    EXPECT_EQ(castle->cardLevel, 6);
    // Card 74 (red hand): one unit 14 on the field, in the player's territory.
    auto* field = dynamic_cast<SpawnUnitCardStat*>(cards.GetCardStat(0, 74).get());
    ASSERT_NE(field, nullptr);
    // The cast to the castle record must fail: a field card handed that class would still pass the
    // cast above.
    EXPECT_EQ(dynamic_cast<SpawnUnitAtCastleCardStat*>(field), nullptr);
    EXPECT_EQ(field->unitId, 14);
    EXPECT_TRUE(field->spawnInTerritory);
    EXPECT_EQ(field->noAvoidanceForMilliseconds, 0);

    // 3 mana are 3000 milli-mana: shared by three units of card 52 that is 1000 each, and the
    // single unit of card 74 carries the full 3000.
    EXPECT_EQ(MilliManaPerUnit(battle, 10, 0), 1000);
    EXPECT_EQ(MilliManaPerUnit(battle, 14, 0), 3000);
    EXPECT_EQ(battle.context.services.unitFactory->GetUnitStats(14, 0)->level, 6);
    // The blue deck has its own records and stats.
    EXPECT_EQ(MilliManaPerUnit(battle, 17, 1), 666);
}

struct ManaCase {
    int32_t manaCost;
    int32_t spawnCount;
    int32_t milliManaPerUnit;
};

void PrintTo(const ManaCase& c, std::ostream* os) {
    *os << "cost " << c.manaCost << " for " << c.spawnCount << " units";
}

class TroopCardManaPerUnit : public ::testing::TestWithParam<ManaCase> {};

TEST_P(TroopCardManaPerUnit, IsTheCostSharedAmongTheUnitsTruncated) {
    const ManaCase c = GetParam();
    BuiltBattle battle;
    // Card 52 fields unit 10, whose stats are read back below. Its spawn count is filled with
    // equal values, so the count is the same whichever entry the level selects.
    CardRule rule = RuleLike(*battle.context.ruleset, 52, 52);
    rule.ManaCost = c.manaCost;
    (*rule.Stats)["spawnCount"] = std::vector<int32_t>(13, c.spawnCount);
    // The battle has already set up card 52, so this second call must also overwrite the unit's
    // stats; the level 2 checked below proves that it did.
    Z83CardImplementation().InitializeForCard(battle.context, 0, rule, 2);
    EXPECT_EQ(MilliManaPerUnit(battle, 10, 0), c.milliManaPerUnit);
    EXPECT_EQ(battle.context.services.unitFactory->GetUnitStats(10, 0)->level, 2);
}

// The cost is multiplied by 1000 before the division, and the remainder is dropped: 5000 / 3 gives
// 1666, so three units together carry 4998 and not 5000. A cost of 0 is valid and gives 0.
INSTANTIATE_TEST_SUITE_P(Cases, TroopCardManaPerUnit,
                         ::testing::Values(ManaCase{5, 3, 1666}, ManaCase{3, 3, 1000}, ManaCase{2, 3, 666},
                                           ManaCase{7, 1, 7000}, ManaCase{0, 4, 0}));

TEST(TroopCardRecords, ASpawnCountOfZeroIsADivisionByZeroAfterTheRecordIsRegistered) {
    BuiltBattle battle;
    CardRule rule = RuleLike(*battle.context.ruleset, 52, 52);
    (*rule.Stats)["spawnCount"] = std::vector<int32_t>(13, 0);
    // The record is stored first and the mana value of a unit computed afterwards, so the
    // exception leaves the new record in the factory.
    EXPECT_THROW(Z83CardImplementation().InitializeForCard(battle.context, 0, rule, 6), DivideByZeroException);
    auto* record =
        dynamic_cast<SpawnUnitAtCastleCardStat*>(battle.context.battleServices.cardFactory->GetCardStat(0, 52).get());
    ASSERT_NE(record, nullptr);
    // Battle setup had already registered card 52 with a count of 3. The 0 shows that this is the
    // newer record.
    EXPECT_EQ(record->spawnCount, 0);
}

TEST(TroopCardRecords, ATroopCardThatSpawnsNothingIsNotImplementedWithoutAMessage) {
    BuiltBattle battle;
    CardRule rule = RuleLike(*battle.context.ruleset, 74, 91);
    // Id 91 belongs to no spell, so the rule is handled as a troop card, and a troop card must
    // spawn a unit.
    rule.SpawnsUnit = 0;
    try {
        Z83CardImplementation().InitializeForCard(battle.context, 0, rule, 6);
        ADD_FAILURE() << "the card was accepted";
    } catch (const NotImplementedException& error) {
        EXPECT_STREQ(error.what(), "");
    }
    // Here the refusal comes before the record is stored, unlike the division by zero, where the
    // record remains.
    EXPECT_THROW(battle.context.battleServices.cardFactory->GetCardStat(0, 91), KeyNotFoundException);
}

TEST(TroopCardRecords, ACastleCardWithoutItsRequiredSpawnCountIsARuleError) {
    BuiltBattle battle;
    CardRule rule = RuleLike(*battle.context.ruleset, 52, 52);
    rule.Stats->erase("spawnCount");
    EXPECT_THROW(Z83CardImplementation().InitializeForCard(battle.context, 0, rule, 6), KeyNotFoundException);
}

TEST(TroopCardRecords, InitializingACardAgainLeavesOneRecordTheNewer) {
    BuiltBattle battle;
    CardFactory& cards = *battle.context.battleServices.cardFactory;
    // Holding the old record keeps its memory in use, so the new one cannot get the same address
    // and the comparison of pointers below is reliable.
    const std::shared_ptr<CardStat> before = cards.GetCardStat(0, 52);
    const std::size_t statsBefore = battle.context.services.unitFactory->playerUnitStats[0].size();
    Z83CardImplementation().InitializeForCard(battle.context, 0, *battle.context.ruleset->GetCardRule(52), 9);
    const std::shared_ptr<CardStat> after = cards.GetCardStat(0, 52);
    EXPECT_NE(after, before);
    EXPECT_EQ(after->cardLevel, 9);
    EXPECT_EQ(cards.playerCardStats[0].count(52), 1u);
    // The stats of unit 10 are replaced and not added a second time, and they take the new level
    // 9.
    EXPECT_EQ(battle.context.services.unitFactory->playerUnitStats[0].size(), statsBefore);
    EXPECT_EQ(battle.context.services.unitFactory->GetUnitStats(10, 0)->level, 9);
}

// ---- Plays ------------------------------------------------------------------------------

std::vector<Vector2Fixed> PlayedAt(int32_t cardId, Vector2Fixed position, int32_t player = 0) {
    // Each call plays in a battle of its own. The spawn positions are handed out one after
    // another, so a second play in the same battle could continue the pattern and not start it
    // again.
    BuiltBattle battle(TroopHands());
    SpawnLog spawned(battle);
    Z83CardImplementation().PlayCard(battle.context, player, cardId, position);
    return spawned.Positions();
}

TEST(TroopCardPlays, CastleTroopsComeAtTheCastlesPatternWhereverTheCardIsPlayed) {
    // A second, untouched battle supplies the expected places: it is asked for the next position
    // of pattern 10 three times, once for each unit of card 52, as the play must do.
    BuiltBattle reference;
    std::vector<Vector2Fixed> pattern;
    for (int i = 0; i < 3; ++i)
        pattern.push_back(reference.context.services.unitFactory->GetNextUnitSpawnPosition(0, 10));

    EXPECT_EQ(PlayedAt(52, {0, -20000}), pattern);
    EXPECT_EQ(PlayedAt(52, {8000, 40000}), pattern);
    for (const Vector2Fixed& point : pattern) EXPECT_LT(point.Y, -60000);
}

TEST(TroopCardPlays, CastleTroopsOfPlayer1ComeAtTheBlueCastle) {
    // Card 70 brings two units. Blue's castle lies at positive Y, so the limit is the mirror of
    // red's -60000.
    const std::vector<Vector2Fixed> positions = PlayedAt(70, {0, 0}, 1);
    ASSERT_EQ(positions.size(), 2u);
    for (const Vector2Fixed& point : positions) EXPECT_GT(point.Y, 60000);
}

TEST(TroopCardPlays, AFieldTroopComesAtThePlayedPositionWithItsOwnStats) {
    BuiltBattle battle(TroopHands());
    SpawnLog spawned(battle);
    // Nothing stands at this place in the new battle, so the unit is expected at the exact
    // position.
    Z83CardImplementation().PlayCard(battle.context, 0, 74, {2000, -50000});
    ASSERT_EQ(spawned.units.size(), 1u);
    const Unit& unit = *spawned.units[0];
    EXPECT_EQ(unit.Position, Vector2Fixed(2000, -50000));
    EXPECT_EQ(unit.unitStatsModifier->unitStats->unitId, 14);
    EXPECT_EQ(unit.playerIndex(), 0);
}

TEST(TroopCardPlays, AnAirDroppedTroopFloatsDownForTheCardsDescent) {
    // Both edits are needed: the rule gives card 87 its descent time, and the deck entry makes the
    // battle build a record for player 0. Without the second one the lookup below would throw.
    BuiltBattle battle({.editRuleset = [](BattleRuleset& rules) {
                            CardRule rule = RuleLike(rules, 74, 87);
                            (*rule.Stats)["noAvoidanceForMilliseconds"] = std::vector<int32_t>(13, 1500);
                            rules.Cards->push_back(rule);
                        },
                        .editProfiles = [](auto& profiles) {
                            profiles[0].ActiveDeck->SpellCards->at(0).CardId = 87;
                        }});
    SpawnLog spawned(battle);
    auto* record =
        dynamic_cast<SpawnUnitCardStat*>(battle.context.battleServices.cardFactory->GetCardStat(0, 87).get());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->noAvoidanceForMilliseconds, 1500);

    Z83CardImplementation().PlayCard(battle.context, 0, 87, {-3000, -48000});
    ASSERT_EQ(spawned.units.size(), 1u);
    auto* descent = spawned.units[0]->GetAlwaysUpdateEffect<ParachuteDescendEffect>();
    ASSERT_NE(descent, nullptr);
    // No time has passed since the play, so the whole 1500 milliseconds are still left.
    EXPECT_EQ(descent->millisecondsTillEffectExpires, 1500);
}

TEST(TroopCardPlays, SeekPointTroopsComeAtTheCastle) {
    // The bundled card 85 is the troop transport; here it comes as riflemen.
    BuiltBattle battle({.editRuleset = [](BattleRuleset& rules) { *rules.GetCardRule(85) = RuleLike(rules, 70, 85); },
                        .editProfiles = [](auto& profiles) {
                            profiles[0].ActiveDeck->SpellCards->at(0).CardId = 85;
                        }});
    BuiltBattle reference;
    // The order of these two calls matters, since each one takes the next place of pattern 2 for
    // one of the card's two units. The played position {4000, -30000} has no influence.
    const Vector2Fixed first = reference.context.services.unitFactory->GetNextUnitSpawnPosition(0, 2);
    const Vector2Fixed second = reference.context.services.unitFactory->GetNextUnitSpawnPosition(0, 2);
    SpawnLog spawned(battle);
    Z83CardImplementation().PlayCard(battle.context, 0, 85, {4000, -30000});
    EXPECT_EQ(spawned.Positions(), (std::vector<Vector2Fixed>{first, second}));
}

struct PlayErrorCase {
    int32_t cardId;
    const char* message;
};

void PrintTo(const PlayErrorCase& c, std::ostream* os) { *os << "card " << c.cardId; }

class TroopCardPlayErrors : public ::testing::TestWithParam<PlayErrorCase> {};

// 60 and 200 lie outside the play table, and 52 is
// given the record of a field troop.
TEST_P(TroopCardPlayErrors, AreNotImplementedWithTheirMessage) {
    // The three cases share one setup and pick just the card to play, so the records for all of
    // them are put in place.
    const PlayErrorCase c = GetParam();
    BuiltBattle battle;
    CardFactory& cards = *battle.context.battleServices.cardFactory;
    CardRule fieldRule = RuleLike(*battle.context.ruleset, 74, 52);
    auto wrongRecord = std::make_shared<SpawnUnitCardStat>();
    wrongRecord->Initialize(fieldRule, 0, 6);
    cards.SetCardStat(0, 52, wrongRecord);
    // These ids get a plain record, so that the play fails on the unknown id and not earlier on a
    // missing record.
    for (int32_t id : {60, 200}) cards.SetCardStat(0, id, std::make_shared<CardStat>());
    SpawnLog spawned(battle);
    try {
        Z83CardImplementation().PlayCard(battle.context, 0, c.cardId, {});
        ADD_FAILURE() << "card " << c.cardId << " was played";
    } catch (const NotImplementedException& error) {
        // The text includes the id and is compared by its characters. Card 52 is a known id, yet
        // with a record of the wrong class it gets the same message as an unknown one.
        EXPECT_STREQ(error.what(), c.message);
    }
    // The refusal must come before the first unit is created.
    EXPECT_TRUE(spawned.units.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, TroopCardPlayErrors,
                         ::testing::Values(PlayErrorCase{60, "Unknown card identifier: 60 cannot play card"},
                                           PlayErrorCase{200, "Unknown card identifier: 200 cannot play card"},
                                                                                      PlayErrorCase{52, "Unknown card identifier: 52 cannot play card"}));

}  // namespace
}  // namespace Quarrystone::Drovn::Game
