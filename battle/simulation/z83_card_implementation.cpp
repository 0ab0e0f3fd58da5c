#include "battle/simulation/z83_card_implementation.h"

#include <memory>
#include <string>

#include "battle/simulation/game_simulation_context.h"
#include "battle/simulation/spells/carpet_bomb_card.h"
#include "battle/simulation/spells/spell_card_stats.h"
#include "battle/simulation/spells/strafing_run_card.h"
#include "battle/units/stats/stat_reader.h"
#include "battle/units/unit_factory.h"
#include "lockstep/errors.h"
#include "lockstep/math/wrapping.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game {

namespace {

constexpr int32_t kStrafingRun = 76;
constexpr int32_t kRadioTower = 96;
constexpr int32_t kCarpetBomb = 106;
constexpr int32_t kDiveBomb = 110;
constexpr int32_t kBunkerRockets = 113;
constexpr int32_t kWatchTower = 119;
constexpr int32_t kBunkerBuster = 121;

// What a played card does, by its id.
enum class Play { Unknown, CastleTroops, CastleTroopsWithSeekPoint, FieldTroop, AirDroppedTroop, Spell };

Play PlayOf(int32_t cardId) {
    switch (cardId) {
        case 52: case 70: case 71: case 72: case 73: case 80: case 81: case 84: case 97: case 98:
        case 99: case 103: case 104: case 108: case 112: case 114: case 115: case 118: case 123:
            return Play::CastleTroops;
        case 85: case 88: case 109:
            return Play::CastleTroopsWithSeekPoint;
        case 74: case 79: case 86: case 111:
            return Play::FieldTroop;
        case 87: case 100: case 120:
            return Play::AirDroppedTroop;
        case 67: case 75: case 76: case 77: case 78: case 82: case 83: case 89: case 90: case 96: case 101:
        case 102: case 105: case 106: case 107: case 110: case 113: case 116: case 117: case 119: case 121:
        case 122:
            return Play::Spell;
        default:
            return Play::Unknown;
    }
}

// The record of a card of the stat table; null for a troop card.
std::shared_ptr<CardStat> NewSpellCardStat(int32_t cardId) {
    switch (cardId) {
        case kStrafingRun: return std::make_shared<StrafingRunCardStat>();
        case kCarpetBomb: return std::make_shared<CarpetBombCardStat>();
        case kRadioTower:
        case kBunkerRockets:
        case kWatchTower: return std::make_shared<SpawnUnitRadiusCardStat>();
        case kDiveBomb:
        case kBunkerBuster: return std::make_shared<BombCardStat>();
        // The other spells of the table keep the plain record until their spells exist.
        case 67: case 77: case 78: case 89: case 90: case 122: case 75: case 83: case 82: case 101:
        case 102: case 105: case 107: case 116: case 117:
            return std::make_shared<CardStat>();
        default: return nullptr;
    }
}

UnitFactory& UnitsOf(GameSimulationContext& context) {
    if (!context.services.unitFactory) throw InvalidOperationException("The battle context has no unit factory.");
    return *context.services.unitFactory;
}

// The record of a troop row, which must be of the row's class.
template <class Record>
const Record& TroopRecord(const std::shared_ptr<CardStat>& stat, int32_t cardId) {
    const auto* record = dynamic_cast<const Record*>(stat.get());
    if (record == nullptr)
        throw NotImplementedException("Unknown card identifier: " + std::to_string(cardId) + " cannot play card");
    return *record;
}

}  // namespace

void Z83CardImplementation::InitializeForCard(GameSimulationContext& context, int32_t playerIndex,
                                              const SharedDataDefinitions::CardRule& cardRule, int32_t cardLevel) {
    if (!context.battleServices.cardFactory) throw InvalidOperationException("The battle context has no card factory.");
    if (cardRule.SpawnsUnit != 0) UnitsOf(context).MarkUnitRequired(cardRule.SpawnsUnit);
    if (std::shared_ptr<CardStat> stat = NewSpellCardStat(cardRule.CardId)) {
        stat->Initialize(cardRule, playerIndex, cardLevel);
        context.battleServices.cardFactory->SetCardStat(playerIndex, cardRule.CardId, std::move(stat));
        return;
    }
    if (cardRule.SpawnsUnit == 0) throw NotImplementedException("");
    if (StatReader(cardRule.Stats, cardLevel).Contains("spawnPattern"))
        AddSpawnUnitAtCastleCardStat(context, cardRule, playerIndex, cardLevel);
    else
        AddSpawnUnitCardStat(context, cardRule, playerIndex, cardLevel);
}

void Z83CardImplementation::AddSpawnUnitCardStat(GameSimulationContext& context,
                                                 const SharedDataDefinitions::CardRule& cardRule, int32_t playerIndex,
                                                 int32_t cardLevel) {
    auto stat = std::make_shared<SpawnUnitCardStat>();
    stat->Initialize(cardRule, playerIndex, cardLevel);
    const SpawnUnitCardStat& troop = *stat;
    context.battleServices.cardFactory->SetCardStat(playerIndex, cardRule.CardId, stat);
    UnitsOf(context).AddUnitStat(troop.unitId, playerIndex, cardLevel, Lockstep::Math::WrapMul32(troop.manaCost, 1000));
}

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
    UnitsOf(context).AddUnitStat(troops.unitId, playerIndex, cardLevel, milliManaPerUnit);
}

void Z83CardImplementation::PlayCard(GameSimulationContext& context, int32_t playerIndex, int32_t cardId,
                                     Lockstep::Math::Vector2Fixed position) {
    if (!context.battleServices.cardFactory) throw InvalidOperationException("The battle context has no card factory.");
    const std::shared_ptr<CardStat>& stat = context.battleServices.cardFactory->GetCardStat(playerIndex, cardId);
    switch (PlayOf(cardId)) {
        case Play::CastleTroops: {
            const auto& troops = TroopRecord<SpawnUnitAtCastleCardStat>(stat, cardId);
            UnitFactory& units = UnitsOf(context);
            units.SpawnUnitsAtCastle(playerIndex, units.GetUnitStats(troops.unitId, playerIndex), troops.spawnCount,
                                     troops.spawnPattern);
            return;
        }
        case Play::CastleTroopsWithSeekPoint: {
            const auto& troops = TroopRecord<SpawnUnitAtCastleCardStat>(stat, cardId);
            UnitFactory& units = UnitsOf(context);
            units.SpawnUnitsAtCastleWithSeekPoint(playerIndex, units.GetUnitStats(troops.unitId, playerIndex),
                                                  troops.spawnCount, troops.spawnPattern, position);
            return;
        }
        case Play::FieldTroop: {
            const auto& troop = TroopRecord<SpawnUnitCardStat>(stat, cardId);
            UnitsOf(context).SpawnUnitOnField(playerIndex, troop.unitId, position);
            return;
        }
        case Play::AirDroppedTroop: {
            const auto& troop = TroopRecord<SpawnUnitCardStat>(stat, cardId);
            UnitsOf(context).AirDropUnitOnField(playerIndex, troop.unitId, position, troop.noAvoidanceForMilliseconds);
            return;
        }
        case Play::Spell:
            PlaySpell(context, cardId, stat, playerIndex, position);
            return;
        case Play::Unknown:
            break;
    }
    throw NotImplementedException("Unknown card identifier: " + std::to_string(cardId) + " cannot play card");
}

void Z83CardImplementation::PlaySpell(GameSimulationContext& context, int32_t cardId,
                                      const std::shared_ptr<CardStat>& cardStat, int32_t playerIndex,
                                      Lockstep::Math::Vector2Fixed position) {
    // A record of another class is not handed on: the spell then has none.
    switch (cardId) {
        case kStrafingRun:
            context.Spawn<StrafingRunCard>().Initialize(
                context, playerIndex, position,
                std::dynamic_pointer_cast<const StrafingRunCardStat>(cardStat) ? cardStat : nullptr);
            return;
        case kCarpetBomb:
            context.Spawn<CarpetBombCard>().Initialize(
                context, playerIndex, position,
                std::dynamic_pointer_cast<const CarpetBombCardStat>(cardStat) ? cardStat : nullptr);
            return;
        default:
            throw NotImplementedException("Unknown card identifier " + std::to_string(cardId) +
                                          " cannot play spell");
    }
}

}  // namespace Quarrystone::Drovn::Game
