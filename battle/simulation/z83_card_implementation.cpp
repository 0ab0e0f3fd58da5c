/*
 * Turns cards into units or spells in two phases, both steered by one compile-time table of rows.
 * At set-up InitializeForCard builds a card's record for one player and level, stores it in the
 * card factory and, for troops, registers the unit's stats with the unit factory. At play PlayCard
 * fetches that record and calls the row's function, which spawns the troops or starts the spell. A
 * troop card must therefore be set up for a player before that player plays it, because unit id
 * and count are read from the stored record.
 */
#include "battle/simulation/z83_card_implementation.h"

#include <cstddef>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

#include "battle/simulation/game_simulation_context.h"
#include "battle/simulation/spells/artillery_barrage_card.h"
#include "battle/simulation/spells/bomb_cards.h"
#include "battle/simulation/spells/capture_point_cards.h"
#include "battle/simulation/spells/carpet_bomb_card.h"
#include "battle/simulation/spells/foxhole_card.h"
#include "battle/simulation/spells/rocket_strike_card.h"
#include "battle/simulation/spells/spawn_multi_units_card.h"
#include "battle/simulation/spells/spell_card_stats.h"
#include "battle/simulation/spells/strafing_run_card.h"
#include "battle/simulation/spells/unit_effect_spells.h"
#include "battle/units/stats/stat_reader.h"
#include "battle/units/unit_factory.h"
#include "lockstep/errors.h"
#include "lockstep/math/wrapping.h"
#include "rules/battle_ruleset.h"
#include "rules/names.h"

namespace Quarrystone::Drovn::Game {

namespace {

using Lockstep::Math::Vector2Fixed;

// Every use of the unit factory in this file goes through here, so a context without one gives a
// clear error and not a null dereference.
UnitFactory& Z83UnitsOf(GameSimulationContext& context) {
    if (!context.services.unitFactory) throw InvalidOperationException("The battle context has no unit factory.");
    return *context.services.unitFactory;
}

// The record of a troop row, which must be of the row's class.
template <class Record>
const Record& TroopRecord(const std::shared_ptr<CardStat>& stat, int32_t cardId) {
    // The cast gives null for a missing record as well as for one of another class, so both end in
    // the same exception.
    const auto* record = dynamic_cast<const Record*>(stat.get());
    if (record == nullptr)
        throw NotImplementedException("Unknown card identifier: " + std::to_string(cardId) + " cannot play card");
    return *record;
}

// ---- What a row does ---------------------------------------------------------------------

void PlayCastleTroops(GameSimulationContext& context, int32_t playerIndex, int32_t cardId,
                      const std::shared_ptr<CardStat>& stat, Vector2Fixed) {
    // The position argument goes unused; it is in the signature so that the function fits
    // CardRow::PlayTroops.
    const auto& troops = TroopRecord<SpawnUnitAtCastleCardStat>(stat, cardId);
    UnitFactory& units = Z83UnitsOf(context);
    // The stats are looked up by unit and player, the pair under which
    // AddSpawnUnitAtCastleCardStat registered them.
    units.SpawnUnitsAtCastle(playerIndex, units.GetUnitStats(troops.unitId, playerIndex), troops.spawnCount,
                             troops.spawnPattern);
}

void PlayCastleTroopsWithSeekPoint(GameSimulationContext& context, int32_t playerIndex, int32_t cardId,
                                   const std::shared_ptr<CardStat>& stat, Vector2Fixed position) {
    const auto& troops = TroopRecord<SpawnUnitAtCastleCardStat>(stat, cardId);
    UnitFactory& units = Z83UnitsOf(context);
    // The units still enter at the castle; the played position is passed on as their seek point.
    units.SpawnUnitsAtCastleWithSeekPoint(playerIndex, units.GetUnitStats(troops.unitId, playerIndex),
                                          troops.spawnCount, troops.spawnPattern, position);
}

void PlayFieldTroop(GameSimulationContext& context, int32_t playerIndex, int32_t cardId,
                    const std::shared_ptr<CardStat>& stat, Vector2Fixed position) {
    const auto& troop = TroopRecord<SpawnUnitCardStat>(stat, cardId);
    // One card makes one spawn call with the unit id: this record's path has no spawn count or
    // pattern.
    Z83UnitsOf(context).SpawnUnitOnField(playerIndex, troop.unitId, position);
}

void PlayAirDroppedTroop(GameSimulationContext& context, int32_t playerIndex, int32_t cardId,
                         const std::shared_ptr<CardStat>& stat, Vector2Fixed position) {
    const auto& troop = TroopRecord<SpawnUnitCardStat>(stat, cardId);
    // Shares its record class with PlayFieldTroop but also passes on noAvoidanceForMilliseconds,
    // which that function leaves unread.
    Z83UnitsOf(context).AirDropUnitOnField(playerIndex, troop.unitId, position, troop.noAvoidanceForMilliseconds);
}

// Gives each record class a maker of the same function type, so a row can hold it as a plain
// pointer. The new record does not yet hold its rule's values; InitializeForCard fills them in.
template <class Record>
std::shared_ptr<CardStat> NewRecord() {
    return std::make_shared<Record>();
}

// The spell joins the simulation at the next frame, owned by the battle context. A record of
// another class is not handed on: the spell then has none.
template <class SpellClass, class Record>
void StartSpell(GameSimulationContext& context, int32_t playerIndex, Vector2Fixed position,
                const std::shared_ptr<CardStat>& cardStat) {
    // The cast only tests the class: what the spell receives is the original pointer or null.
    // Initialize runs at once, inside the call that plays the card, even though the spell joins
    // the simulation later.
    context.Spawn<SpellClass>().Initialize(context, playerIndex, position,
                                           std::dynamic_pointer_cast<const Record>(cardStat) ? cardStat : nullptr);
}

// ---- The rows ----------------------------------------------------------------------------

// One card id: a spell card gets its record from newSpellRecord and starts its spell through
// startSpell; a troop card's record follows its rule (see the header) and playTroops spawns its
// units.
struct CardRow {
    using NewSpellRecord = std::shared_ptr<CardStat> (*)();
    using StartSpellFunction = void (*)(GameSimulationContext& context, int32_t playerIndex, Vector2Fixed position,
                                        const std::shared_ptr<CardStat>& cardStat);
    using PlayTroops = void (*)(GameSimulationContext& context, int32_t playerIndex, int32_t cardId,
                                const std::shared_ptr<CardStat>& cardStat, Vector2Fixed position);

    int32_t cardId = 0;
    // Spell rows set this and startSpell, troop rows only playTroops. Whether this pointer is null
    // is what tells InitializeForCard and PlayCard which kind of card they have.
    NewSpellRecord newSpellRecord = nullptr;
    StartSpellFunction startSpell = nullptr;
    PlayTroops playTroops = nullptr;
};

// The card id of a card name; a name that is no card does not compile.
consteval int32_t CardId(std::string_view card) {
    // The id is the name's index in CardNames, so reordering that list changes the ids of the rows
    // below.
    const auto& names = SharedDataDefinitions::Names::CardNames;
    for (std::size_t id = 0; id < names.size(); ++id)
        if (names[id] == card) return static_cast<int32_t>(id);
    // Reaching a throw makes a compile-time evaluation fail, so this never runs during a battle.
    throw "no card has this name";
}

consteval CardRow CastleTroops(std::string_view card) { return {CardId(card), nullptr, nullptr, &PlayCastleTroops}; }
consteval CardRow CastleTroopsWithSeekPoint(std::string_view card) {
    return {CardId(card), nullptr, nullptr, &PlayCastleTroopsWithSeekPoint};
}
consteval CardRow FieldTroop(std::string_view card) { return {CardId(card), nullptr, nullptr, &PlayFieldTroop}; }
consteval CardRow AirDroppedTroop(std::string_view card) {
    return {CardId(card), nullptr, nullptr, &PlayAirDroppedTroop};
}
// Naming both classes in one place ties them together: the record made at set-up is of the class
// that StartSpell tests for at play. Cards may share a pair, as DiveBomb and BunkerBuster do, and
// then differ by id and by the values in their records.
template <class Record, class SpellClass>
consteval CardRow SpellCard(std::string_view card) {
    return {CardId(card), &NewRecord<Record>, &StartSpell<SpellClass, Record>, nullptr};
}
// The order of the rows does not matter, since RowOf searches by id. A castle row needs a
// spawnPattern among its rule's stats: without one, InitializeForCard stores the other troop
// record and the card throws when it is played.
constexpr CardRow kCardRows[] = {
    CastleTroops("Sniper"),
    CastleTroops("Rifleman"),
    CastleTroops("RocketLauncher"),
    CastleTroops("Flamethrower"),
    CastleTroops("MediumTank"),
    CastleTroops("LightTank"),
    CastleTroops("Shotgunner"),
    CastleTroops("CombatEngineer"),
    CastleTroops("MortarTeam"),
    CastleTroops("HeavyTank"),
    CastleTroops("Medic"),
    CastleTroops("Commando"),
    CastleTroops("TankDestroyer"),
    CastleTroops("Grenadier"),
    CastleTroops("SuperHeavyTank"),
    CastleTroops("FlameTank"),
    CastleTroops("Mechanic"),
    CastleTroops("Tankette"),
    CastleTroops("ATGunner"),

    CastleTroopsWithSeekPoint("TroopTransport"),
    CastleTroopsWithSeekPoint("HalfTrack"),
    CastleTroopsWithSeekPoint("Radioman"),

    FieldTroop("Howitzer"),
    FieldTroop("MachineGunNest"),
    FieldTroop("Outpost"),
    FieldTroop("PillBox"),

    AirDroppedTroop("AmmoDrop"),
    AirDroppedTroop("ArmorPiercing"),
    AirDroppedTroop("WarHero"),

    SpellCard<StrafingRunCardStat, StrafingRunCard>("StrafingRun"),
    SpellCard<CarpetBombCardStat, CarpetBombCard>("CarpetBomb"),
    SpellCard<SpawnMultiUnitsCardStat, SpawnMultiUnitsCard>("Landmines"),
    SpellCard<SpawnMultiUnitsCardStat, SpawnMultiUnitsCard>("Paratroopers"),
    SpellCard<SpawnMultiUnitsCardStat, SpawnMultiUnitsCard>("BarbedWire"),
    SpellCard<SpawnMultiUnitsCardStat, SpawnMultiUnitsCard>("TankTraps"),
    SpellCard<SpawnMultiUnitsCardStat, SpawnMultiUnitsCard>("AntiTankMines"),
    SpellCard<SpawnMultiUnitsCardStat, SpawnMultiUnitsCard>("DragonsTeeth"),
    SpellCard<ArtilleryBarrageCardStat, ArtilleryBarrageCard>("BombingRun"),
    SpellCard<ArtilleryBarrageCardStat, ArtilleryBarrageCard>("ArtilleryBarrage"),
    SpellCard<FireBombCardStat, FireBombCard>("Firebomb"),
    SpellCard<SpawnUnitRadiusCardStat, SpawnOnCapturePointCard>("RadioTower"),
    SpellCard<SpawnUnitRadiusCardStat, SpawnOnCapturePointCard>("WatchTower"),
    SpellCard<SpawnUnitRadiusCardStat, BunkerRocketsCard>("BunkerRockets"),
    SpellCard<HasteCardStat, HasteCard>("Charge"),
    SpellCard<FortifyCapturePointCardStat, FortifyCapturePointCard>("Fortify"),
    SpellCard<RocketStrikeCardStat, RocketStrikeCard>("RocketStrike"),
    SpellCard<LastStandCardStat, LastStandCard>("LastStand"),
    SpellCard<BombCardStat, DiveBombCard>("DiveBomb"),
    SpellCard<BombCardStat, DiveBombCard>("BunkerBuster"),
    SpellCard<WhitePhosphorousCardStat, WhitePhosphorousCard>("WhitePhosphorus"),
    SpellCard<FoxholeCardStat, FoxholeCard>("Foxhole"),
};

// Compares each row with the ones before it, so each pair is checked once and no row meets itself.
consteval bool EveryCardOnce() {
    for (std::size_t i = 0; i < std::size(kCardRows); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (kCardRows[i].cardId == kCardRows[j].cardId) return false;
    return true;
}
// RowOf returns the first match, so a second row for a card would never be used; the build fails
// instead.
static_assert(EveryCardOnce(), "one row per card id");

// The row of a card id; null for an id the game does not know.
const CardRow* RowOf(int32_t cardId) noexcept {
    for (const CardRow& row : kCardRows)
        if (row.cardId == cardId) return &row;
    // What a missing row means is left to the callers: InitializeForCard still sets up a rule that
    // spawns a unit, while PlayCard throws.
    return nullptr;
}

}  // namespace

void Z83CardImplementation::InitializeForCard(GameSimulationContext& context, int32_t playerIndex,
                                              const SharedDataDefinitions::CardRule& cardRule, int32_t cardLevel) {
    // Only the card factory is needed by every card. The unit factory is checked where it is used,
    // so a spell whose rule names no unit can be set up without one.
    if (!context.battleServices.cardFactory) throw InvalidOperationException("The battle context has no card factory.");
    // Comes before the split into spells and troops because a spell's rule can name a unit too.
    if (cardRule.SpawnsUnit != 0) Z83UnitsOf(context).MarkUnitRequired(cardRule.SpawnsUnit);
    const CardRow* row = RowOf(cardRule.CardId);
    if (row != nullptr && row->newSpellRecord != nullptr) {
        std::shared_ptr<CardStat> stat = row->newSpellRecord();
        // The record has to be filled in before the move below, which leaves stat empty.
        stat->Initialize(cardRule, playerIndex, cardLevel);
        context.battleServices.cardFactory->SetCardStat(playerIndex, cardRule.CardId, std::move(stat));
        return;
    }
    // With neither a spell row nor a unit to spawn, there is no record to build for this card.
    if (cardRule.SpawnsUnit == 0) throw NotImplementedException("");
    // The rule's stats, not the row, choose the troop record's class, so a troop without a row is
    // set up as well.
    if (StatReader(cardRule.Stats, cardLevel).Contains("spawnPattern"))
        AddSpawnUnitAtCastleCardStat(context, cardRule, playerIndex, cardLevel);
    else
        AddSpawnUnitCardStat(context, cardRule, playerIndex, cardLevel);
}

// The card's one unit carries the whole mana cost, counted in thousandths: a cost of 4 is
// registered as 4000.
void Z83CardImplementation::AddSpawnUnitCardStat(GameSimulationContext& context,
                                                 const SharedDataDefinitions::CardRule& cardRule, int32_t playerIndex,
                                                 int32_t cardLevel) {
    auto stat = std::make_shared<SpawnUnitCardStat>();
    stat->Initialize(cardRule, playerIndex, cardLevel);
    // The pointer is passed on below without a move, so it keeps the record alive and this
    // reference valid to the end of the method.
    const SpawnUnitCardStat& troop = *stat;
    context.battleServices.cardFactory->SetCardStat(playerIndex, cardRule.CardId, stat);
    Z83UnitsOf(context).AddUnitStat(troop.unitId, playerIndex, cardLevel, Lockstep::Math::WrapMul32(troop.manaCost, 1000));
}

// Shares the card's cost among its units in thousandths of mana. A cost of 5 for 2 units gives
// 5000 / 2 = 2500 each; for 3 units it gives 1666, and the remainder of 2 is dropped, so the
// shares can add up to slightly less than the card's cost.
void Z83CardImplementation::AddSpawnUnitAtCastleCardStat(GameSimulationContext& context,
                                                         const SharedDataDefinitions::CardRule& cardRule,
                                                         int32_t playerIndex, int32_t cardLevel) {
    auto stat = std::make_shared<SpawnUnitAtCastleCardStat>();
    stat->Initialize(cardRule, playerIndex, cardLevel);
    const SpawnUnitAtCastleCardStat& troops = *stat;
    context.battleServices.cardFactory->SetCardStat(playerIndex, cardRule.CardId, stat);
    // The record stays registered when a spawn count of 0 leaves no mana per unit
    // (DivideByZeroException); the rules promise positive counts.
    const int32_t milliManaPerUnit =
        Lockstep::Math::Div32(Lockstep::Math::WrapMul32(troops.manaCost, 1000), troops.spawnCount);
    Z83UnitsOf(context).AddUnitStat(troops.unitId, playerIndex, cardLevel, milliManaPerUnit);
}

// Tells spells from troops by the same test as InitializeForCard, so a card is played as the kind
// it was set up as.
void Z83CardImplementation::PlayCard(GameSimulationContext& context, int32_t playerIndex, int32_t cardId,
                                     Lockstep::Math::Vector2Fixed position) {
    if (!context.battleServices.cardFactory) throw InvalidOperationException("The battle context has no card factory.");
    const std::shared_ptr<CardStat>& stat = context.battleServices.cardFactory->GetCardStat(playerIndex, cardId);
    const CardRow* row = RowOf(cardId);
    if (row != nullptr && row->newSpellRecord != nullptr) {
        PlaySpell(context, cardId, stat, playerIndex, position);
        return;
    }
    // A card can pass set-up without having a row; it is refused here, when it is first played.
    if (row == nullptr || row->playTroops == nullptr)
        throw NotImplementedException("Unknown card identifier: " + std::to_string(cardId) + " cannot play card");
    row->playTroops(context, playerIndex, cardId, stat, position);
}

// Looks the row up again because it receives only the card id: a call with a troop card's id,
// whose startSpell is null, then throws and does not call through a null pointer.
void Z83CardImplementation::PlaySpell(GameSimulationContext& context, int32_t cardId,
                                      const std::shared_ptr<CardStat>& cardStat, int32_t playerIndex,
                                      Lockstep::Math::Vector2Fixed position) {
    const CardRow* row = RowOf(cardId);
    if (row == nullptr || row->startSpell == nullptr)
        throw NotImplementedException("Unknown card identifier " + std::to_string(cardId) + " cannot play spell");
    row->startSpell(context, playerIndex, position, cardStat);
}

}  // namespace Quarrystone::Drovn::Game
