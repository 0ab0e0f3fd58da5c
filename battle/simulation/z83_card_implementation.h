#pragma once
// The game's card rules, keyed by card id: the stat record each card of a deck gets, and what
// a played card becomes. Each card id the game knows is one row of the table in
// z83_card_implementation.cpp, named by the card's name; a spell is one row giving its record
// class and its spell class.
//
// Records. Each spell gets the record of its class: StrafingRun StrafingRunCardStat, CarpetBomb
// CarpetBombCardStat, the unit-placing spells (Landmines, Paratroopers, BarbedWire, TankTraps,
// AntiTankMines, DragonsTeeth) SpawnMultiUnitsCardStat, BombingRun and ArtilleryBarrage
// ArtilleryBarrageCardStat, WhitePhosphorus WhitePhosphorousCardStat, Firebomb
// FireBombCardStat, DiveBomb and BunkerBuster BombCardStat, RocketStrike RocketStrikeCardStat,
// RadioTower, WatchTower and BunkerRockets SpawnUnitRadiusCardStat, Fortify
// FortifyCapturePointCardStat, Charge HasteCardStat, LastStand LastStandCardStat, Foxhole
// FoxholeCardStat. Every other id is a troop card: with "spawnPattern" in its rule a
// SpawnUnitAtCastleCardStat, whose units are each worth manaCost * 1000 / spawnCount
// milli-mana, else a SpawnUnitCardStat worth the whole cost; either way the unit factory
// generates the player's stats of the unit at the card's level. A troop card that spawns
// nothing is a NotImplementedException without a message; a castle troop card with a spawn
// count of 0 a DivideByZeroException. A card that spawns a unit marks that unit required with
// the unit factory, so that its visuals are loaded before the battle.
//
// Plays. Castle troops appear at the player's castle (the played position is not used), castle
// troops with a seek point (TroopTransport, HalfTrack, Radioman) there too with the position
// as their seek point, field troops at the position, air-dropped troops (AmmoDrop,
// ArmorPiercing, WarHero) float down at the position for the card's
// "noAvoidanceForMilliseconds". A spell becomes an object of its spell class, owned by the
// battle context and joining the simulation at the next frame: SpawnMultiUnitsCard,
// ArtilleryBarrageCard, WhitePhosphorousCard, FireBombCard, DiveBombCard, RocketStrikeCard,
// SpawnOnCapturePointCard (RadioTower, WatchTower), BunkerRocketsCard, FortifyCapturePointCard,
// HasteCard, LastStandCard, FoxholeCard, StrafingRunCard, CarpetBombCard; it is handed the
// record only when the record is of the spell's class, and has none otherwise. An id that
// reaches the spell step without a spell is a NotImplementedException "Unknown card identifier
// {id} cannot play spell". An id no row names, or a troop row whose record is of another class, is
// a NotImplementedException "Unknown card identifier: {id} cannot play card". Every error ends
// the battle in its bad state.

#include <cstdint>
#include <memory>

#include "battle/simulation/card_factory.h"

namespace Quarrystone::Drovn::Game {

class Z83CardImplementation final : public IGameCardImplementation {
public:
    // InvalidOperationException when the context lacks the card or unit factory.
    void InitializeForCard(GameSimulationContext& gameSimulationContext, int32_t playerIndex,
                           const SharedDataDefinitions::CardRule& cardRule, int32_t cardLevel) override;
    void PlayCard(GameSimulationContext& gameSimulationContext, int32_t playerIndex, int32_t cardId,
                  Lockstep::Math::Vector2Fixed position) override;

    // The two troop branches of InitializeForCard.
    void AddSpawnUnitCardStat(GameSimulationContext& gameSimulationContext,
                              const SharedDataDefinitions::CardRule& cardRule, int32_t playerIndex, int32_t cardLevel);
    void AddSpawnUnitAtCastleCardStat(GameSimulationContext& gameSimulationContext,
                                      const SharedDataDefinitions::CardRule& cardRule, int32_t playerIndex,
                                      int32_t cardLevel);
    // Creates and starts the spell of a spell card; the record is handed on only when it is
    // of the spell's class.
    void PlaySpell(GameSimulationContext& gameSimulationContext, int32_t cardId,
                   const std::shared_ptr<CardStat>& cardStat, int32_t playerIndex,
                   Lockstep::Math::Vector2Fixed position);
};

}  // namespace Quarrystone::Drovn::Game
