#pragma once
// The presentation of one unit, as the simulation sees it: notifications pushed after the
// fact, nothing answered back. The presentation owns the object; the simulation refers to it
// while the unit lives and drops it at the unit's death or unspawn.

#include <cstdint>

#include "lockstep/math/vector2_fixed.h"

namespace Quarrystone::Drovn::Game {

class Unit;

class IUnitVisualizer {
public:
    virtual ~IUnitVisualizer() = default;

    // Binds the visual to its unit, taking the unit's place and heading; the factory calls it on
    // every visual it makes, before handing it out. Nothing by default.
    virtual void Init(Unit& /*unit*/) {}

    // A per-mille attack-speed change of the unit (positive faster, negative undoing it).
    virtual void HandleAttackSpeedChange(int64_t multiplier) = 0;
    virtual void HandleDeath() = 0;
    // The unit left the battle without dying.
    virtual void HandleUnspawn() = 0;
    // Damage the unit survived.
    virtual void HandleDamage() = 0;
    // Any change of health, damage or healing.
    virtual void HandleHealthChange() = 0;
    virtual void HandleTeamChange(int32_t newTeamIndex) = 0;
    // The unit is moved against its will for duration ms.
    virtual void HandleForcedMovement(int64_t duration) = 0;
    // Switches the animation set (0 the usual one).
    virtual void SetAnimationMode(int32_t mode) = 0;
    // Binds a battlefield destructible to the scene's own visual object of that id.
    virtual void EstablishExistingVisualizerConnection(int32_t objectId) = 0;
    // The end-of-battle animation, winning or losing; the battle's coordinator calls it for the
    // living units when the battle is over (the simulation never does). Nothing by default.
    virtual void PlayCelebration(bool /*winner*/) {}
};

// Offered by the visualizers of moving units, next to IUnitVisualizer.
class IUnitMovementVisualizer {
public:
    virtual ~IUnitMovementVisualizer() = default;

    virtual void AnimateIdle() = 0;
    virtual void AnimateRun() = 0;
    // A killed unit's body flung along the unit-length direction; picture only.
    virtual void ApplyVisualizerKnockback(Lockstep::Math::Vector2Fixed direction, int32_t knockbackDuration,
                                          int32_t knockbackSpeed) = 0;
};

// A unit visual that draws nothing: for battles without presentation, and the base of
// visuals that care about a few notifications only.
class NullUnitVisualizer : public IUnitVisualizer {
public:
    void HandleAttackSpeedChange(int64_t) override {}
    void HandleDeath() override {}
    void HandleUnspawn() override {}
    void HandleDamage() override {}
    void HandleHealthChange() override {}
    void HandleTeamChange(int32_t) override {}
    void HandleForcedMovement(int64_t) override {}
    void SetAnimationMode(int32_t) override {}
    void EstablishExistingVisualizerConnection(int32_t) override {}
};

}  // namespace Quarrystone::Drovn::Game
