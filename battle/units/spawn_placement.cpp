// Where the unit factory puts a new unit: the restrictions to the area a player may use, the
// step off the side towers and away from obstacles, the nudge that keeps two units from being
// created on exactly one point, and the castle spawn patterns. Signed 64-bit milli-units.

#include <algorithm>
#include <string>

#include "battle/base/game_constants.h"
#include "battle/units/battlefield_context.h"
#include "battle/units/navigation_blocker.h"
#include "battle/units/life/life_stat.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/unit.h"
#include "battle/units/unit_factory.h"
#include "battle/units/fast_cast.h"
#include "lockstep/errors.h"
#include "lockstep/math/wrapping.h"
#include "lockstep/spatial/overlap_shape.h"
#include "lockstep/spatial/spatial_partition.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game {

using Lockstep::Math::Div;
using Lockstep::Math::Vector2Fixed;
using Lockstep::Math::WrapAdd;
using Lockstep::Math::WrapSub;

namespace {

// The far ends of the field that no placement passes.
constexpr int64_t kSpawnPlacementFieldEndY = 65000;
// Ground objects only: the physical part of Team1 | Team2 | OnGround.
constexpr int32_t kObstacleSearchFlags = 7;

const Unit& Tower(const Unit* tower, const char* name) {
    if (tower == nullptr) throw InvalidOperationException(std::string("The battle has no ") + name + ".");
    return *tower;
}

// Inside the tower's band of Y (both ends excluded).
bool InBand(const Unit& tower, int64_t y) {
    return WrapSub(tower.Position.Y, tower.RadiusFixed) < y && y < WrapAdd(tower.Position.Y, tower.RadiusFixed);
}

// Whether the spatial object keeps a unit of a size from being placed on it: a navigation
// blocker, a building or a destructible obstacle.
bool BlocksPlacement(Lockstep::SpatialSystem::ISpatialObject& object) {
    if (dynamic_cast<NavigationBlocker*>(&object) != nullptr) return true;
    const auto* unit = FastCast<const Unit>(&object);
    if (unit == nullptr) return false;
    if (unit->isDestructibleObject) return true;
    return unit->unitStatsModifier && unit->unitStatsModifier->lifeStat && unit->unitStatsModifier->lifeStat->isBuilding;
}

}  // namespace

Vector2Fixed UnitFactory::ClampToZone(int32_t playerIndex, Vector2Fixed position, int64_t maxY) const {
    const int64_t maxX = Context().Match().FieldSpawnMaximumX;
    if (position.X > maxX) position.X = maxX;
    if (position.X < -maxX) position.X = -maxX;
    if (playerIndex == 0)
        position.Y = std::max(std::min(position.Y, maxY), -kSpawnPlacementFieldEndY);
    else
        position.Y = std::min(std::max(position.Y, maxY), kSpawnPlacementFieldEndY);
    return position;
}

Vector2Fixed UnitFactory::RestrictSpawnPosition(int32_t playerIndex, Vector2Fixed spawnPosition,
                                                int64_t spawnRadius) const {
    const BattlefieldContext& context = Context();
    const int64_t maxY = context.GetFieldSpawnMaxY(playerIndex == 0 ? 0 : 1);
    return MovePositionOutOfTowers(playerIndex, ClampToZone(playerIndex, spawnPosition, maxY), spawnRadius);
}

Vector2Fixed UnitFactory::RestrictSpawnPositionFullField(int32_t playerIndex, Vector2Fixed spawnPosition) const {
    const BattlefieldContext& context = Context();
    const int64_t maxY = context.GetFieldSpawnMaxY(playerIndex == 0 ? 0 : 1, true);
    return MovePositionOutOfTowers(playerIndex, ClampToZone(playerIndex, spawnPosition, maxY), 0);
}

Vector2Fixed UnitFactory::RestrictSpawnPositionNoTerritory(int32_t playerIndex, Vector2Fixed spawnPosition) const {
    // The field's far end on the player's enemy side is the only Y limit.
    const int64_t maxY = playerIndex == 0 ? kSpawnPlacementFieldEndY : -kSpawnPlacementFieldEndY;
    return MovePositionOutOfTowers(playerIndex, ClampToZone(playerIndex, spawnPosition, maxY), 0);
}

Vector2Fixed UnitFactory::MovePositionOutOfTowers(int32_t /*playerIndex*/, Vector2Fixed spawnPosition,
                                                  int64_t spawnRadius) const {
    const BattlefieldContext& context = Context();

    // Tower step: only the side of each tower that faces the field's edge pushes, toward the
    // centre line, and only the first tower that matches.
    const Unit& redBack = Tower(context.battlefield.backTowerUnits[0], "red back tower");
    const Unit& redFore = Tower(context.battlefield.foreTowerUnits[0], "red fore tower");
    const Unit& blueBack = Tower(context.battlefield.backTowerUnits[1], "blue back tower");
    const Unit& blueFore = Tower(context.battlefield.foreTowerUnits[1], "blue fore tower");
    Vector2Fixed position = spawnPosition;
    if (InBand(redBack, position.Y) && position.X < WrapAdd(redBack.Position.X, redBack.RadiusFixed)) {
        position.X = WrapAdd(redBack.Position.X, redBack.RadiusFixed);
    } else if (InBand(redFore, position.Y) && position.X > WrapSub(redFore.Position.X, redFore.RadiusFixed)) {
        position.X = WrapSub(redFore.Position.X, redFore.RadiusFixed);
    } else if (InBand(blueBack, position.Y) && position.X > WrapSub(blueBack.Position.X, blueBack.RadiusFixed)) {
        position.X = WrapSub(blueBack.Position.X, blueBack.RadiusFixed);
    } else if (InBand(blueFore, position.Y) && position.X < WrapAdd(blueFore.Position.X, blueFore.RadiusFixed)) {
        position.X = WrapAdd(blueFore.Position.X, blueFore.RadiusFixed);
    }
    if (spawnRadius < 1) return position;

    // Obstacle step: one radius at a time toward the field centre, along the line from the
    // position to the origin, until the spot is clear; after |P| / radius steps the centre.
    if (context.spatialPartition == nullptr)
        throw InvalidOperationException("The battle has no spatial partition to place units in.");
    const Lockstep::SpatialSystem::SpatialPartition& partition = *context.spatialPartition;
    const int64_t steps = Div(position.Length(), spawnRadius);
    const Vector2Fixed stepTowardCentre = (-position.Normalized()) * spawnRadius;
    Lockstep::SpatialSystem::OverlapCircle circle(position, spawnRadius);
    for (int64_t i = 0;; ++i) {
        if (i == steps) return Vector2Fixed::Zero;
        bool blocked = false;
        for (Lockstep::SpatialSystem::ISpatialObject* object : partition.ListOverlappedObjects(circle, [](int32_t flags) {
                 return GameConstants::DoesTargetObjectMatchPhysicalSearchFlags(flags, kObstacleSearchFlags);
             })) {
            if (BlocksPlacement(*object)) {
                blocked = true;
                break;
            }
        }
        if (!blocked) return circle.centerPoint();
        circle.SetCenterPoint(circle.centerPoint() + stepTowardCentre);
    }
}

Vector2Fixed UnitFactory::NudgeSpawnPosition(Vector2Fixed candidate) const {
    Lockstep::Simulation::ILockstepSimulation* loop = Context().lockstepSimulation;
    if (loop == nullptr) throw InvalidOperationException("The battle has no lockstep simulation.");
    loop->Process([&candidate](Lockstep::Simulation::ILockstepSimulant& simulant) {
        const auto* unit = FastCast<const Unit>(&simulant);
        if (unit != nullptr && unit->Position == candidate) candidate.X = WrapAdd(candidate.X, 1);
    });
    return candidate;
}

Vector2Fixed UnitFactory::GetNextUnitSpawnPosition(int32_t playerIndex, int32_t spawnPattern) {
    if (playerIndex < 0 || static_cast<std::size_t>(playerIndex) >= currentSpawnCycleIndexes.size())
        throw IndexOutOfRangeException("No spawn patterns are kept for player " + std::to_string(playerIndex) + ".");
    if (spawnPattern < 0 || spawnPattern >= GameConstants::spawnPatternCount)
        throw IndexOutOfRangeException("There is no spawn pattern " + std::to_string(spawnPattern) + ".");

    const auto offsets = GameConstants::spawnPointOffsets(spawnPattern);
    int32_t& counter = currentSpawnCycleIndexes[static_cast<std::size_t>(playerIndex)][static_cast<std::size_t>(spawnPattern)];
    const Vector2Fixed offset = offsets[static_cast<std::size_t>(counter)];
    counter = static_cast<int32_t>((static_cast<std::size_t>(counter) + 1) % offsets.size());
    return playerIndex == 0 ? GameConstants::redCastlePosition + offset : GameConstants::blueCastlePosition - offset;
}

}  // namespace Quarrystone::Drovn::Game
