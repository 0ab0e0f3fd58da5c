// The game's card table, id by id: the record each card id gets and what a play of it does.
// The rows are written by card name; these tables pin the ids they stand for.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "battle/simulation/card_factory.h"
#include "battle/simulation/game_simulation_context.h"
#include "battle/simulation/spells/artillery_barrage_card.h"
#include "battle/simulation/spells/bomb_cards.h"
#include "battle/simulation/spells/capture_point_cards.h"
#include "battle/simulation/spells/carpet_bomb_card.h"
#include "battle/simulation/spells/foxhole_card.h"
#include "battle/simulation/spells/rocket_strike_card.h"
#include "battle/simulation/spells/spawn_multi_units_card.h"
#include "battle/simulation/spells/unit_effect_spells.h"
#include "battle/simulation/spells/spell_card_stats.h"
#include "battle/simulation/spells/strafing_run_card.h"
#include "battle/simulation/tests/support/battle_setup_support.h"
#include "battle/simulation/tests/support/card_test_support.h"
#include "battle/simulation/z83_card_implementation.h"
#include "battle/units/effects/parachute_descend_effect.h"
#include "battle/units/unit.h"
#include "battle/units/unit_factory.h"
#include "lockstep/errors.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game {
namespace {

using Lockstep::Math::Vector2Fixed;
using SharedDataDefinitions::CardRule;
using Testing::BuiltBattle;

// This list and the three after it share no id. Together with 76 and 106 they hold the playable
// cards from 52 to 123; what remains, 53 to 66, 68, 69 and 91 to 95, must be refused as no card.
const std::vector<int32_t> kCastleTroops{52, 70,  71,  72,  73,  80,  81,  84,  97, 98, 99,
                                         103, 104, 108, 112, 114, 115, 118, 123, 85, 88, 109};
const std::vector<int32_t> kFieldTroops{74, 79, 86, 111};
const std::vector<int32_t> kAirDroppedTroops{87, 100, 120};
// The spells other than the strafing run and the carpet bomb.
const std::vector<int32_t> kSpells{67, 75, 77, 78, 82, 83, 89, 90, 96, 101,
                                   102, 105, 107, 110, 113, 116, 117, 119, 121, 122};

bool Contains(const std::vector<int32_t>& ids, int32_t id) {
    for (const int32_t each : ids)
        if (each == id) return true;
    return false;
}

// Every key any spell record reads, at level 0.
CardRule SpellRule(int32_t cardId) {
    // One set of stats serves all spells, and a record picks the keys it needs. Since the ids get
    // equal stats, a difference in the record's class can come from the id alone. A new spell
    // record that requires another key needs it added here.
    return Testing::MakeCardRule(
        cardId, {{"effectDuration", 200},    {"spellRadius", 2000},      {"rectWidth", 20000},
                 {"rectHeight", 4000},       {"canTargetBuildings", 1},  {"canTargetTroops", 1},
                 {"canTargetUlmogs", 1},     {"canTargetAllies", 0},     {"canTargetEnemies", 1},
                 {"affectsFlyingUnits", 0},  {"damage", 1},              {"damageVsUlmog", 1},
                 {"damageVsBuilding", 1},    {"waveDuration", 500},      {"waveTickDuration", 100},
                 {"waveSpacingDuration", 100}, {"waveSpeed", 10000},     {"numberOfWaves", 1},
                 {"maxAngleOffset", 0},      {"secondaryAngleOffset", 0}, {"moveSpeed", 20000},
                 {"damageTickDuration", 50}, {"impactDelay", 1},         {"knockbackDuration", 1},
                 {"knockbackSpeed", 1},      {"damageRadius", 1000},     {"durationUntilDamage", 100},
                 {"durationUntilNextShot", 100}, {"numberOfShots", 2},  {"runDistance", 0},
                 {"maxPosOffset", 1},        {"burnEffectDuration", 1},  {"burnTickDuration", 1},
                 {"burnDamagePerTick", 1},   {"burnDamagePerTickVsUlmogs", 1},
                 {"burnDamagePerTickVsBuildings", 1}, {"burnCausesPanic", 0}, {"panicOnlyWhenFatal", 0},
                 {"spawnInMilliseconds", 0}, {"unitsPerSpawn", 1},       {"spawnPattern", 1},
                 {"spawnPositionOffset", 0}, {"spawnedUnitLevel", 1},    {"armorPercentAdd", 1},
                 {"healMultiplier", 1},      {"attackSpeedMultiplierIncrease", 1},
                 {"moveSpeedMultiplierIncrease", 1}, {"fearEffectDuration", 1}, {"fearEffectRadius", 1},
                 {"maxAbsorbedDamage", 1},   {"damageTakenMultiplierDecrease", 1},
                 {"damageTakenByUlmogsMultiplierDecrease", 1}, {"damageTakenByBuildingsMultiplierDecrease", 1}});
}

TEST(CardRows, EverySpellIdGetsTheRecordOfItsRowAndEveryOtherIdIsATroopCard) {
    // type_index is used because type_info itself cannot be copied into a container.
    const std::vector<std::pair<int32_t, std::type_index>> spells = {
        {76, typeid(StrafingRunCardStat)},     {106, typeid(CarpetBombCardStat)},
        {96, typeid(SpawnUnitRadiusCardStat)}, {113, typeid(SpawnUnitRadiusCardStat)},
        {119, typeid(SpawnUnitRadiusCardStat)}, {110, typeid(BombCardStat)},
        {121, typeid(BombCardStat)},           {67, typeid(SpawnMultiUnitsCardStat)},
        {77, typeid(SpawnMultiUnitsCardStat)}, {78, typeid(SpawnMultiUnitsCardStat)},
        {89, typeid(SpawnMultiUnitsCardStat)}, {90, typeid(SpawnMultiUnitsCardStat)},
        {122, typeid(SpawnMultiUnitsCardStat)}, {75, typeid(ArtilleryBarrageCardStat)},
        {83, typeid(ArtilleryBarrageCardStat)}, {116, typeid(WhitePhosphorousCardStat)},
        {82, typeid(FireBombCardStat)},        {101, typeid(HasteCardStat)},
        {102, typeid(FortifyCapturePointCardStat)}, {105, typeid(RocketStrikeCardStat)},
        {107, typeid(LastStandCardStat)},      {117, typeid(FoxholeCardStat)},
    };
    BuiltBattle battle;
    Z83CardImplementation cards;
    CardFactory& factory = *battle.context.battleServices.cardFactory;
    for (int32_t id = 0; id <= 124; ++id) {
        // The plain CardStat type marks an id that is missing from the table above. Id 76 ends up
        // with StrafingRunCardStat, while 70 keeps the marker and takes the troop branch.
        std::type_index expected = typeid(CardStat);
        for (const auto& [spellId, type] : spells)
            if (spellId == id) expected = type;
        const bool spell = expected != typeid(CardStat);
        const CardRule rule = SpellRule(id);  // spawns nothing
        if (spell) {
            // Registers the record with the battle's factory, from which it is read back. Player 1
            // is used so that a record filed under, or marked with, the default index 0 would be
            // noticed.
            cards.InitializeForCard(battle.context, 1, rule, 0);
            const CardStat& record = *factory.GetCardStat(1, id);
            // typeid is applied to a reference and not to a pointer, so it yields the class of the
            // actual record.
            EXPECT_EQ(std::type_index(typeid(record)), expected) << "card " << id;
            EXPECT_EQ(record.playerIndex, 1);
        } else {
            // A troop card that spawns nothing cannot be set up.
            EXPECT_THROW(cards.InitializeForCard(battle.context, 1, rule, 0), NotImplementedException) << id;
        }
    }
}

// The values index kNames in PrintTo, so both must keep the same order: FieldTroop is 1 and prints
// as "field troop". A new value needs its name at the same place.
enum class CardRowsPlay { CastleTroops, FieldTroop, AirDroppedTroop, SpellWithoutItsRecord, NotACard };

void PrintTo(CardRowsPlay play, std::ostream* os) {
    static constexpr const char* kNames[] = {"castle troops", "field troop", "air-dropped troop", "spell without its record",
                                             "not a card"};
    *os << kNames[static_cast<int>(play)];
}

// What playing the id does with a castle troop record of the bundled rules: where its units
// come, or which refusal it meets.
CardRowsPlay PlayOf(BuiltBattle& battle, int32_t id, Vector2Fixed position) {
    // A copy, so that the new id does not reach the ruleset's own card 70. All ids are played with
    // the same kind of record, a castle troop's, which field plays accept as well. Where the units
    // come, or how the play is refused, then depends on the id.
    CardRule rule = *battle.context.ruleset->GetCardRule(70);
    rule.CardId = id;
    auto record = std::make_shared<SpawnUnitAtCastleCardStat>();
    record->Initialize(rule, 0, 0);
    battle.context.battleServices.cardFactory->SetCardStat(0, id, record);

    std::vector<Unit*> spawned;
    // The handler writes to the local vector by reference, so it must be gone before this function
    // returns.
    const auto subscription =
        battle.context.services.unitFactory->OnUnitSpawned.Subscribe([&](Unit& unit) { spawned.push_back(&unit); });
    CardRowsPlay play = CardRowsPlay::NotACard;
    try {
        // A new implementation object is enough for the play, because the record was stored in the
        // battle's factory.
        Z83CardImplementation().PlayCard(battle.context, 0, id, position);
        // A field unit may be nudged off units already there; castle units come far behind.
        const auto near = [&](const Unit& unit) {
            // For a play at {3000, -40000} this accepts X from -2000 to 8000 and Y from -45000 to
            // -35000. Castle units stand below -60000, so the two kinds of place cannot be
            // confused.
            return std::abs(unit.Position.X - position.X) <= 5000 && std::abs(unit.Position.Y - position.Y) <= 5000;
        };
        // A field play brings a single unit near the position, whether it walks or is dropped; the
        // parachute effect tells the two apart. Castle troops are recognized by the first unit's
        // place alone, because their number depends on the record.
        if (spawned.size() == 1 && near(*spawned[0]))
            play = spawned[0]->GetAlwaysUpdateEffect<ParachuteDescendEffect>() ? CardRowsPlay::AirDroppedTroop
                                                                                : CardRowsPlay::FieldTroop;
        else if (!spawned.empty() && spawned[0]->Position.Y < -60000)
            play = CardRowsPlay::CastleTroops;
    } catch (const NotImplementedException& error) {
        // The result is already NotACard here. The message is compared as well, so that a refusal
        // for another reason does not pass for an unknown id.
        EXPECT_EQ(std::string(error.what()), "Unknown card identifier: " + std::to_string(id) + " cannot play card");
    } catch (const ArgumentException& error) {
        // A spell handed a record of another class gets none and refuses to start.
        if (std::string(error.what()).starts_with("The spell needs a")) play = CardRowsPlay::SpellWithoutItsRecord;
    }
    // Reached after a refused play too, since the handlers above do not return. The battle is used
    // again for the next id, and a handler left behind would write to a vector that no longer
    // exists.
    battle.context.services.unitFactory->OnUnitSpawned.Unsubscribe(subscription);
    return play;
}

TEST(CardRows, EveryIdPlaysAsThePlayTableSays) {
    BuiltBattle battle;
    // On player 0's half but far in front of the castle, so that field and castle troops land
    // clearly apart.
    const Vector2Fixed position{3000, -40000};
    // Ids around the borders: 51 and 124 lie just outside the range of the loop below, 53, 66, 68,
    // 69, 91 and 95 are the ends of the gaps within it, and -1 is a negative id.
    for (int32_t id : std::vector<int32_t>{0, 1, 51, 53, 60, 66, 68, 69, 91, 95, 124, 200, -1}) {
        EXPECT_EQ(PlayOf(battle, id, position), CardRowsPlay::NotACard) << "card " << id;
    }
    for (int32_t id = 52; id <= 123; ++id) {
        if (id == 76 || id == 106) continue;  // their spells start: the spell tests play them
        // As no id is in two lists, at most one of the checks below applies and their order does
        // not matter. 87 becomes an air-dropped troop, while 92 is in no list and stays NotACard.
        CardRowsPlay expected = CardRowsPlay::NotACard;
        if (Contains(kCastleTroops, id)) expected = CardRowsPlay::CastleTroops;
        if (Contains(kFieldTroops, id)) expected = CardRowsPlay::FieldTroop;
        if (Contains(kAirDroppedTroops, id)) expected = CardRowsPlay::AirDroppedTroop;
        if (Contains(kSpells, id)) expected = CardRowsPlay::SpellWithoutItsRecord;
        EXPECT_EQ(PlayOf(battle, id, position), expected) << "card " << id;
    }
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
