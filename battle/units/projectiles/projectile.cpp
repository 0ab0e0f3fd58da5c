/*
 * Flies a shot from launch to impact and carries out its damage. InitializeProjectile fixes the
 * aim and registers the shot with the loop; each post-update then either moves it one step or,
 * when the step would cover what is left, lands it and calls ApplyProjectile. That deals the
 * damage, finishes the visual and ends in Leave, which requests removal from the loop. The
 * leaving_ flag keeps later callbacks from moving or landing the shot again, while alive_ falls
 * only when the loop reports the removal.
 */
#include "battle/units/projectiles/projectile.h"

#include "battle/units/battlefield_context.h"
#include "battle/units/components/unit_damage.h"
#include "battle/units/projectiles/projectile_stat.h"
#include "battle/units/projectiles/projectile_visualizer.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/targeting/target_search_stat.h"
#include "battle/units/unit.h"
#include "battle/units/fast_cast.h"
#include "lockstep/errors.h"
#include "lockstep/math/fnv_incremental_hash.h"
#include "lockstep/math/int_extensions.h"
#include "lockstep/math/random_system.h"
#include "lockstep/math/trig.h"
#include "lockstep/math/wrapping.h"
#include "lockstep/spatial/overlap_shape.h"
#include "lockstep/spatial/spatial_partition.h"

namespace Quarrystone::Drovn::Game {

using Lockstep::Math::Div;
using Lockstep::Math::FNVIncrementalHash;
using Lockstep::Math::IntExtensions;
using Lockstep::Math::Trig;
using Lockstep::Math::WrapMul;
using Lockstep::Math::WrapMul32;
using Lockstep::Math::WrapSub;

namespace {

// Called at arrival, not at launch, so a source without the component can fire and the throw comes
// on impact.
IUnitDamage& DamageOf(Unit& source) {
    if (source.unitDamage == nullptr) throw InvalidOperationException("The projectile's source has no damage component.");
    return *source.unitDamage;
}

}  // namespace

void Projectile::InitializeProjectile(BattlefieldContext& gameSimulationContext, Vector2Fixed position,
                                      int64_t velocity, int32_t damageIndex, Unit& source, Unit& target,
                                      bool tracking, int64_t offsetRadius) {
    gameSimulationContext_ = &gameSimulationContext;
    Position = position;
    lastSimulationPosition = position;
    alive_ = true;
    velocity_ = velocity;
    damageIndex_ = damageIndex;
    sourceUnit_ = &source;
    targetUnit_ = &target;
    trackTargetUnit_ = tracking;

    const int64_t targetRadius = target.spRadius();
    // For a tracking shot this is only a starting value: each flight step replaces it with the
    // target's current position.
    targetPosition_ = target.Position;
    if (!tracking) {
        // The edge of the target nearest to the source; its centre when both stand on one point.
        targetPosition_ = target.Position + (source.Position - target.Position).Normalized() * targetRadius;
    }
    if (offsetRadius > 0) {
        if (!gameSimulationContext.services.randomSystem)
            throw InvalidOperationException("The projectile's battle has no random generator.");
        // Two draws, radius first, in separate statements: their order is part of the battle.
        const int32_t r =
            gameSimulationContext.services.randomSystem->genrand_intToN(static_cast<int32_t>(offsetRadius));
        // The angle is in whole degrees, and the sine and cosine are in thousandths, hence the
        // division: a radius draw of 300 at angle 0 moves the aim by (300, 0).
        const int32_t a = gameSimulationContext.services.randomSystem->genrand_intToN(360);
        targetPosition_ = targetPosition_ + Vector2Fixed(WrapMul32(r, Trig::Cos(a)) / 1000, WrapMul32(r, Trig::Sin(a)) / 1000);
    }
    // Divided by 1000 to match the scale of LengthSquared, from which the flight step subtracts
    // it: a radius of 300 gives 90. The radius is the one at launch; later changes to the target's
    // size are not followed.
    targetUnitSqRadius_ = WrapMul(targetRadius, targetRadius) / 1000;

    if (gameSimulationContext.lockstepSimulation == nullptr)
        throw InvalidOperationException("The projectile's battle has no lockstep simulation.");
    // Leave undoes both registrations, so the two places must stay paired.
    gameSimulationContext.lockstepSimulation->AddSimulant(*this);
    gameSimulationContext.lockstepSimulation->AddHashContributor(*this);
}

void Projectile::SimulationPreUpdate(int64_t /*elapsedMilliseconds*/) {
    if (!trackTargetUnit_ || targetUnit_ != nullptr || leaving_) return;
    if (projectileVisualizer != nullptr) projectileVisualizer->DestroyVisualizer();
    lastSimulationPosition = Position;
    Leave();
}

void Projectile::SimulationUpdate(int64_t /*elapsedMilliseconds*/) {}

void Projectile::SimulationPostUpdate(int64_t elapsedMilliseconds) {
    if (leaving_) return;
    lastSimulationPosition = Position;
    if (trackTargetUnit_) {
        if (targetUnit_ == nullptr) return;
        targetPosition_ = targetUnit_->Position;
    }

    const Vector2Fixed d = targetPosition_ - Position;
    int64_t remainingSquared = d.LengthSquared();
    if (trackTargetUnit_) remainingSquared = WrapSub(remainingSquared, targetUnitSqRadius_);
    // A tracking shot already inside the target's radius gets a negative difference. Clamped to 0,
    // it lands on this step without moving, since no squared step is below 0.
    remainingSquared = IntExtensions::Max(remainingSquared, int64_t{0});

    // Squares are compared to avoid a root on every frame. At velocity 8000 and 50 ms the step is
    // 400 and its square 160; a fixed point 1000 away has a square of 1000, so the shot flies on.
    // Two steps later 200 are left, whose square is 40, and it lands.
    const int64_t step = WrapMul(velocity_, elapsedMilliseconds) / 1000;
    const int64_t stepSquared = WrapMul(step, step) / 1000;
    if (stepSquared < remainingSquared) {
        Position = Position + d.Normalized() * step;
        return;
    }
    // The last move covers only the remaining distance, not the whole step, so a shot at a fixed
    // point does not overshoot it.
    Position = Position + d.Normalized() * IntExtensions::ISqrtFixed(remainingSquared);
    ApplyProjectile(targetUnit_);
}

void Projectile::ApplyProjectile(Unit* target) {
    Unit& source = *sourceUnit_;
    if (!trackTargetUnit_) {
        UnitStatsModifier* stats = source.unitStatsModifier.get();
        if (stats == nullptr || !stats->projectileStat)
            throw InvalidOperationException("The projectile's source has no projectile stat.");
        const int64_t splashRadius = stats->projectileStat->projectileSplashRadius;
        // With no splash radius the shot damages nobody, but its hit visual and its removal still
        // follow.
        if (splashRadius >= 1) {
            if (!stats->targetSearchStat)
                throw InvalidOperationException("The projectile's source has no target search stat.");
            if (gameSimulationContext_->spatialPartition == nullptr)
                throw InvalidOperationException("The projectile's battle has no spatial partition.");
            const TargetSearchStatModifier& search = *stats->targetSearchStat;
            const Lockstep::SpatialSystem::OverlapCircle circle(Position, splashRadius);
            // Listed first and damaged after: a death during the damage must not change which
            // units the splash reaches.
            BorrowedList<Unit*> hit(gameSimulationContext_->spareUnits);
            for (Lockstep::SpatialSystem::ISpatialObject* object :
                 gameSimulationContext_->spatialPartition->ListOverlappedObjects(
                     circle, [&search](int32_t flags) { return search.splashTargetPredicate(flags); })) {
                auto* unit = FastCast<Unit>(object);
                // The splash predicate must match units only; any other object that passes it
                // stops the battle with an error instead of being skipped.
                if (unit == nullptr) throw InvalidOperationException("An object in the splash is not a unit.");
                hit->push_back(unit);
            }
            // Looked up even when the splash reached nobody, so a missing damage component throws
            // either way.
            IUnitDamage& damage = DamageOf(source);
            for (Unit* unit : *hit) damage.ApplyDamage(damageIndex_, source, unit);
        }
    } else if (target != nullptr) {
        DamageOf(source).ApplyDamage(damageIndex_, source, targetUnit_);
    }

    if (projectileVisualizer != nullptr) {
        // The effect has to come before the visualizer is destroyed.
        projectileVisualizer->ApplyHitEffect();
        projectileVisualizer->DestroyVisualizer();
    }
    // With both positions equal, the presentation has no movement left to interpolate after the
    // impact.
    lastSimulationPosition = Position;
    Leave();
}

void Projectile::Leave() {
    leaving_ = true;
    gameSimulationContext_->lockstepSimulation->RemoveSimulant(*this);
    gameSimulationContext_->lockstepSimulation->RemoveHashContributor(*this);
}

// Both unit pointers are kept when units leave the loop, so a dead source still supplies damage
// and stats. The unit objects must therefore outlive the shot.
void Projectile::CleanupReferences(const std::vector<Lockstep::Simulation::ILockstepSimulant*>& /*others*/) {}

void Projectile::RemovedFromSimulation() { alive_ = false; }

uint64_t Projectile::ContributeToHash(uint64_t hashValue) {
    // Target, velocity and damage entry are not hashed, so a difference in them shows only once it
    // alters the position.
    uint64_t hash = FNVIncrementalHash::CalculateIncrementalHash(alive_, hashValue);
    hash = FNVIncrementalHash::CalculateIncrementalHash(Position.X, hash);
    return FNVIncrementalHash::CalculateIncrementalHash(Position.Y, hash);
}

}  // namespace Quarrystone::Drovn::Game
