#pragma once
// A shot in flight. It moves once per frame, in the post-update, at a fixed speed toward its
// target, and applies its source unit's damage entry when it arrives:
//   - tracking: it follows its target unit and, on arrival at the target's rim, damages that
//     unit (also when the unit has died meanwhile: the damage component decides what that
//     does);
//   - non-tracking: it flies to a point fixed at launch (the near edge of the target, plus a
//     random scatter) and damages every unit that the source's splash reaches within the
//     source's projectile splash radius of that point.
// The source's damage component, stats and team rules are used at arrival, also when the
// source has died meanwhile.
//
// A projectile is a simulant and a hash contributor of the battle's lockstep loop; it joins
// at the next frame boundary and is owned by the battle context (created only through the
// ProjectileFactory). Its hash is Alive as one byte, then X and Y.

#include <cstdint>
#include <vector>

#include "lockstep/math/vector2_fixed.h"
#include "lockstep/simulation/hash_contributor.h"
#include "lockstep/simulation/lockstep_simulant.h"

namespace Quarrystone::Drovn::Game {

class BattlefieldContext;
class IProjectileVisualizer;
class Unit;

class Projectile : public Lockstep::Simulation::ILockstepSimulant, public Lockstep::Simulation::IHashContributor {
public:
    using Vector2Fixed = Lockstep::Math::Vector2Fixed;

    Projectile() = default;
    Projectile(const Projectile&) = delete;
    Projectile& operator=(const Projectile&) = delete;

    // Stores the shot, fixes the aim (see the top of this file), draws the scatter when
    // offsetRadius is above 0 (two draws from the battle's generator, also for a tracking shot,
    // whose scatter the first flight step overwrites) and adds the projectile to the loop as
    // simulant and hash contributor.
    void InitializeProjectile(BattlefieldContext& gameSimulationContext, Vector2Fixed position, int64_t velocity,
                              int32_t damageIndex, Unit& source, Unit& target, bool tracking, int64_t offsetRadius);

    // A tracking projectile that has lost its target goes away without effect.
    void SimulationPreUpdate(int64_t elapsedMilliseconds) override;
    void SimulationUpdate(int64_t elapsedMilliseconds) override;
    // The flight step.
    void SimulationPostUpdate(int64_t elapsedMilliseconds) override;
    void CleanupReferences(const std::vector<Lockstep::Simulation::ILockstepSimulant*>& others) override;
    void RemovedFromSimulation() override;
    uint64_t ContributeToHash(uint64_t hashValue) override;

    bool Alive() const noexcept { return alive_; }
    int32_t damageIndex() const noexcept { return damageIndex_; }
    Unit* sourceUnit() const noexcept { return sourceUnit_; }
    Unit* targetUnit() const noexcept { return targetUnit_; }
    Vector2Fixed targetPosition() const noexcept { return targetPosition_; }
    bool trackTargetUnit() const noexcept { return trackTargetUnit_; }
    int64_t velocity() const noexcept { return velocity_; }

    Vector2Fixed Position = Vector2Fixed::Zero;
    // Where the last flight step began, for the presentation's interpolation.
    Vector2Fixed lastSimulationPosition = Vector2Fixed::Zero;
    // Null when nothing is drawn.
    IProjectileVisualizer* projectileVisualizer = nullptr;

protected:
    // The arrival: damage as described at the top of this file, then the hit visual, and the
    // projectile leaves the loop.
    virtual void ApplyProjectile(Unit* target);

private:
    void Leave();

    BattlefieldContext* gameSimulationContext_ = nullptr;
    bool alive_ = false;
    int64_t velocity_ = 0;
    int32_t damageIndex_ = 0;
    Unit* sourceUnit_ = nullptr;
    Unit* targetUnit_ = nullptr;
    Vector2Fixed targetPosition_ = Vector2Fixed::Zero;
    bool trackTargetUnit_ = false;
    // The target's radius squared, in milli-units (r * r / 1000).
    int64_t targetUnitSqRadius_ = 0;
    // Set once the projectile has asked the loop to remove it.
    bool leaving_ = false;
};

}  // namespace Quarrystone::Drovn::Game
