#pragma once
// The battlefield bonuses (kingdom_bonus_frame_handler.h). Multipliers are per-mille increases
// (1000 = +100 %) added to a unit's stat modifiers when it gets the bonus and subtracted when
// the bonus ends; the kingdom rule names each one.

#include <cstdint>

#include "battle/simulation/kingdom_bonus_frame_handler.h"

namespace Quarrystone::Drovn::Game {

// Faster units: "speedMultiplierIncrease" on the movement speed of every unit that moves.
class SpeedBoostKingdomBonus final : public KingdomBonusFrameHandler {
public:
    void Initialize(GameSimulationContext& context, SharedDataDefinitions::KingdomId kingdomId,
                    int32_t playerIndex) override;

    int32_t speedMultiplierIncrease = 0;

protected:
    void OnFrameBegin() override {}
    void OnKingdomBonusEnd() override;
    void OnUnitSpawn(Unit& unit) override;
};

// Stronger towers and castle: "rangeMultiplierIncrease" on every numbered attack range and the
// search radius, "damageMultiplierIncrease" on the three damage values. A tower or castle whose
// attack is not a multiple attack, or that lacks search or damage stats, is an
// InvalidOperationException.
class TowerAttackBoostKingdomBonus final : public KingdomBonusFrameHandler {
public:
    void Initialize(GameSimulationContext& context, SharedDataDefinitions::KingdomId kingdomId,
                    int32_t playerIndex) override;

    int32_t damageMultiplierIncrease = 0;
    int32_t rangeMultiplierIncrease = 0;

protected:
    void OnFrameBegin() override {}
    void OnKingdomBonusEnd() override;
    void OnUnitSpawn(Unit& unit) override;

private:
    bool IsTowerOrCastle(const Unit& unit) const;
};

// Stronger troops: "damageMultiplierIncrease" on the three damage values of every unit that is
// neither tower nor castle and deals damage.
class WarriorAttackBoostKingdomBonus final : public KingdomBonusFrameHandler {
public:
    void Initialize(GameSimulationContext& context, SharedDataDefinitions::KingdomId kingdomId,
                    int32_t playerIndex) override;

    int32_t damageMultiplierIncrease = 0;

protected:
    void OnFrameBegin() override {}
    void OnKingdomBonusEnd() override;
    void OnUnitSpawn(Unit& unit) override;
};

// Tougher troops: "healthMultiplierIncrease" on the maximum health of the player's units on a
// team, castle, towers and the battlefield's destructible objects left out (when the bonus is
// given and when it is taken off), healed to the raised maximum. When it ends, a life above
// the lowered maximum comes down to it.
class HealthBoostKingdomBonus final : public KingdomBonusFrameHandler {
public:
    void Initialize(GameSimulationContext& context, SharedDataDefinitions::KingdomId kingdomId,
                    int32_t playerIndex) override;

    int32_t healthMultiplierIncrease = 0;

protected:
    void OnFrameBegin() override {}
    void OnKingdomBonusEnd() override;
    void OnUnitSpawn(Unit& unit) override;

private:
    bool TakesPart(const Unit& unit) const;
};

// More mana: "manaIncreasePerTick" whole mana every "tickDuration" ms of the bonus, the first
// once a whole tick has passed (with a tick of 1000, in the bonus's 21st frame); a tick of 0 or
// less gives mana in every frame.
class ExtraManaKingdomBonus final : public KingdomBonusFrameHandler {
public:
    void Initialize(GameSimulationContext& context, SharedDataDefinitions::KingdomId kingdomId,
                    int32_t playerIndex) override;

    int32_t tickDuration = 0;
    int32_t manaIncreasePerTick = 0;
    int32_t manaTickCooldown = 0;

protected:
    void OnFrameBegin() override;
    void OnKingdomBonusEnd() override {}
    void OnUnitSpawn(Unit&) override {}
};

}  // namespace Quarrystone::Drovn::Game
