#pragma once
// The game's card rules, keyed by card id: the stat record each card of a deck gets, and the
// spell a played spell card becomes.
//
// Records: 76 StrafingRunCardStat, 106 CarpetBombCardStat, 96, 113 and 119
// SpawnUnitRadiusCardStat, 110 and 121 BombCardStat; every other card gets the plain CardStat
// (its cost and bounds). A card that spawns a unit marks that unit required with the unit
// factory, so that its visuals are loaded before the battle.
//
// Plays: 76 becomes a StrafingRunCard, 106 a CarpetBombCard, both owned by the battle context
// and joining the simulation at the next frame. Any other card cannot be played here:
// NotImplementedException "Unknown card identifier: {id} cannot play card", which ends the
// battle in its bad state.

#include <cstdint>

#include "battle/simulation/card_factory.h"

namespace Quarrystone::Drovn::Game {

class Z83CardImplementation final : public IGameCardImplementation {
public:
    // InvalidOperationException when the context lacks the card or unit factory.
    void InitializeForCard(GameSimulationContext& gameSimulationContext, int32_t playerIndex,
                           const SharedDataDefinitions::CardRule& cardRule, int32_t cardLevel) override;
    void PlayCard(GameSimulationContext& gameSimulationContext, int32_t playerIndex, int32_t cardId,
                  Lockstep::Math::Vector2Fixed position) override;
};

}  // namespace Quarrystone::Drovn::Game
