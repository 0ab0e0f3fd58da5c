#include "battle/simulation/z83_card_implementation.h"

#include <memory>
#include <string>

#include "battle/simulation/game_simulation_context.h"
#include "battle/simulation/spells/carpet_bomb_card.h"
#include "battle/simulation/spells/spell_card_stats.h"
#include "battle/simulation/spells/strafing_run_card.h"
#include "battle/units/unit_factory.h"
#include "lockstep/errors.h"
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

std::shared_ptr<CardStat> NewCardStat(int32_t cardId) {
    switch (cardId) {
        case kStrafingRun: return std::make_shared<StrafingRunCardStat>();
        case kCarpetBomb: return std::make_shared<CarpetBombCardStat>();
        case kRadioTower:
        case kBunkerRockets:
        case kWatchTower: return std::make_shared<SpawnUnitRadiusCardStat>();
        case kDiveBomb:
        case kBunkerBuster: return std::make_shared<BombCardStat>();
        default: return std::make_shared<CardStat>();
    }
}

}  // namespace

void Z83CardImplementation::InitializeForCard(GameSimulationContext& context, int32_t playerIndex,
                                              const SharedDataDefinitions::CardRule& cardRule, int32_t cardLevel) {
    if (!context.cardFactory) throw InvalidOperationException("The battle context has no card factory.");
    if (cardRule.SpawnsUnit != 0) {
        if (!context.unitFactory) throw InvalidOperationException("The battle context has no unit factory.");
        context.unitFactory->MarkUnitRequired(cardRule.SpawnsUnit);
    }
    std::shared_ptr<CardStat> stat = NewCardStat(cardRule.CardId);
    stat->Initialize(cardRule, playerIndex, cardLevel);
    context.cardFactory->SetCardStat(playerIndex, cardRule.CardId, std::move(stat));
}

void Z83CardImplementation::PlayCard(GameSimulationContext& context, int32_t playerIndex, int32_t cardId,
                                     Lockstep::Math::Vector2Fixed position) {
    if (!context.cardFactory) throw InvalidOperationException("The battle context has no card factory.");
    std::shared_ptr<const CardStat> stat = context.cardFactory->GetCardStat(playerIndex, cardId);
    switch (cardId) {
        case kStrafingRun:
            context.Spawn<StrafingRunCard>().Initialize(context, playerIndex, position, std::move(stat));
            return;
        case kCarpetBomb:
            context.Spawn<CarpetBombCard>().Initialize(context, playerIndex, position, std::move(stat));
            return;
        default:
            throw NotImplementedException("Unknown card identifier: " + std::to_string(cardId) + " cannot play card");
    }
}

}  // namespace Quarrystone::Drovn::Game
