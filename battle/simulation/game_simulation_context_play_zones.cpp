// The battle context's play zones (how far toward the enemy each player may deploy), spawn
// limits and the capture-point and tower questions of cards, units and the battle interface.

#include <cstddef>
#include <limits>

#include "battle/units/capture_points/capture_point_effect.h"
#include "battle/base/game_constants.h"
#include "battle/simulation/game_simulation_context.h"
#include "battle/units/unit.h"
#include "lockstep/errors.h"
#include "lockstep/math/int_extensions.h"
#include "lockstep/math/wrapping.h"
#include "lockstep/spatial/spatial_partition.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game {

using Lockstep::Math::Vector2Fixed;
using Lockstep::Math::WrapAdd;
using Lockstep::Math::WrapMul;
using Lockstep::Math::WrapMul32;
using Lockstep::Math::WrapSub;
using Lockstep::Math::IntExtensions;
using Lockstep::SpatialSystem::SpatialPartition;

namespace {

constexpr int64_t kStartLine = GameConstants::minimumPlayableZone;
// No zone and no spawn limit lies beyond the line where the castles' avoidance begins.
constexpr int64_t kZoneLimit = GameConstants::enableAvoidanceY;
// A capture point must lie farther toward the enemy than this to count as a farthest point.
constexpr int64_t kFarthestPointFloor = -GameConstants::unitBounds.Y;

// Checks the index before it is used on the play zone arrays, whose operator[] does no check of
// its own. Without this, -1 would turn into a huge std::size_t and read far outside the array.
std::size_t PlayZonesSlot(int32_t playerIndex) {
    if (playerIndex != 0 && playerIndex != 1) throw IndexOutOfRangeException("Index was outside the bounds of the array.");
    return static_cast<std::size_t>(playerIndex);
}

// +1 for player 0, whose enemy lies at +Y; -1 for player 1.
int64_t TowardEnemy(int32_t playerIndex) { return playerIndex == 0 ? 1 : -1; }

// Treats every index but 0 as player 1, as TowardEnemy and OwnCastleY do, so callers validate the
// index first.
int64_t StartLine(int32_t playerIndex) { return playerIndex == 0 ? -kStartLine : kStartLine; }

int64_t OwnCastleY(int32_t playerIndex) {
    return playerIndex == 0 ? GameConstants::redCastlePosition.Y : GameConstants::blueCastlePosition.Y;
}

// Turns a zone line into a deploy limit by adding the offset toward the enemy. With the plain
// offset of 7000, player 0's zone at -10000 gives -3000 and player 1's zone at 10000 gives 3000.
// The extended offset of 55000 takes player 0's zone at 20000 to 75000, which is cut to 65000. The
// start line is matched exactly, so the first step off it also brings in the whole offset: a zone
// at -44900 already allows -37900.
int64_t SpawnMaxY(int32_t playerIndex, int64_t zone, bool extendedZone) {
    if (!extendedZone && zone == StartLine(playerIndex)) return zone;
    const int64_t offset = extendedZone ? GameConstants::extendedPlayableZoneOffset : GameConstants::playableZoneOffset;
    return IntExtensions::Clamp(WrapAdd(zone, WrapMul(offset, TowardEnemy(playerIndex))), -kZoneLimit, kZoneLimit);
}

// A neutral point carries kNoTeam and is therefore held by neither player.
bool HeldBy(const Unit& point, int32_t team) { return CapturePointOf(point).teamIndex == team; }

}  // namespace

// ---- Zones ------------------------------------------------------------------------------

void GameSimulationContext::PlayZoneExtensionAdded(int32_t playerIndex) {
    // This is a count and not a flag: when a player with two extensions loses one, the other still
    // keeps the bonus active.
    int64_t& extensions = playZones.playZoneExtensions[PlayZonesSlot(playerIndex)];
    extensions = WrapAdd(extensions, 1);
}

void GameSimulationContext::PlayZoneExtensionRemoved(int32_t playerIndex) {
    // Each removal must pair with an earlier addition. The count has no floor, and from -1 the
    // next addition would only reach 0, which grants no bonus.
    int64_t& extensions = playZones.playZoneExtensions[PlayZonesSlot(playerIndex)];
    extensions = WrapSub(extensions, 1);
}

// Computes the target from scratch from the points held now and the extension count, so repeated
// calls give the same result. Only the target changes here; UpdateCurrentPlayZones later walks the
// current zone toward it.
void GameSimulationContext::UpdateTargetPlayZone(int32_t playerIndex) {
    const std::size_t slot = PlayZonesSlot(playerIndex);
    int64_t zone = StartLine(playerIndex);
    // Starting at 0 means that a held point at any distance from the castle's Y replaces the start
    // line; the point is not compared with the line itself.
    int64_t farthest = 0;
    for (std::size_t i = 0; i < battlefield.capturePoints.size(); ++i) {
        const Unit& point = *battlefield.capturePoints[i];
        if (!HeldBy(point, playerIndex)) continue;
        const int64_t distance = IntExtensions::Abs(WrapSub(OwnCastleY(playerIndex), point.Position.Y));
        if (distance > farthest) {
            farthest = distance;
            zone = IntExtensions::Clamp(point.Position.Y, -kZoneLimit, kZoneLimit);
        }
    }
    // The bonus is added once, however many extensions are active, and also when no point is held.
    // With a bonus of 5000 on the start line, player 0's target becomes -40000 and player 1's
    // 40000.
    if (playZones.playZoneExtensions[slot] > 0)
        zone = WrapAdd(zone, WrapMul(playZones.playZoneBonusExtension, TowardEnemy(playerIndex)));
    playZones.targetPlayZones[slot] = zone;
}

void GameSimulationContext::UpdateCurrentPlayZones() {
    const auto& match = Match();
    // Converts a rate per second into whole units per frame: 2000 per second at 50 ms per frame
    // makes 100. The division drops the remainder, so at that frame length a rate below 20 gives a
    // step of 0.
    const int64_t increaseStep = WrapMul32(match.PlayZoneIncreasePerSecond, GameConstants::GameFrameTurnLength) / 1000;
    const int64_t decreaseStep = WrapMul32(match.PlayZoneDecreasePerSecond, GameConstants::GameFrameTurnLength) / 1000;

    for (int32_t player = 0; player < GameConstants::playerCount; ++player) {
        const std::size_t slot = PlayZonesSlot(player);
        int64_t& current = playZones.currentPlayZones[slot];
        const int64_t target = playZones.targetPlayZones[slot];
        int64_t& delay = playZones.playZoneChangeDelays[slot];

        // Saved before the rest check below, so that a zone that has stopped gets equal previous
        // and current lines one frame later. PlayZoneChanging depends on this to become false.
        playZones.prevPlayZones[slot] = current;
        // A zone at rest keeps its delay count, so its next move may start sooner.
        if (current == target) continue;
        // With a delay of 1000 and 50 ms frames, 20 frames only count and the 21st takes the first
        // step. The count then stays full until the zone arrives, so later steps follow in every
        // frame, even if the target changes on the way.
        if (delay < match.PlayZoneChangeDelay) {
            delay = WrapAdd(delay, GameConstants::GameFrameTurnLength);
            continue;
        }

        const bool up = target > current;
        // Player 0 advances by rising Y and player 1 by falling Y. For player 1 a falling zone
        // gives false == false, hence true, and takes the increase rate.
        const bool towardEnemy = up == (player == 0);
        const int64_t step = towardEnemy ? increaseStep : decreaseStep;
        current = up ? WrapAdd(current, step) : WrapSub(current, step);
        // Lands exactly on the target when a step reaches or passes it: from -44950 a step of 100
        // gives -44850, which is set back to a target of -44900. The equality tests for a resting
        // zone and for the start line need this exact value. Clearing the delay makes the next
        // move wait again.
        if (up ? current >= target : current <= target) {
            current = target;
            delay = 0;
        }
    }
}

int64_t GameSimulationContext::GetFieldSpawnMaxY(int32_t playerIndex, bool extendedZone) const {
    return SpawnMaxY(playerIndex, playZones.currentPlayZones[PlayZonesSlot(playerIndex)], extendedZone);
}

int64_t GameSimulationContext::GetPreviousSpawnMaxY(int32_t playerIndex) const {
    return SpawnMaxY(playerIndex, playZones.prevPlayZones[PlayZonesSlot(playerIndex)], false);
}

bool GameSimulationContext::PlayZoneChanging(int32_t playerIndex) const {
    const std::size_t slot = PlayZonesSlot(playerIndex);
    // The second test keeps the answer true in the frame in which the zone arrives, when it is on
    // its target but the previous line is still one step behind.
    return playZones.currentPlayZones[slot] != playZones.targetPlayZones[slot] ||
           playZones.currentPlayZones[slot] != playZones.prevPlayZones[slot];
}

bool GameSimulationContext::PlayZoneIncreasing(int32_t playerIndex) const {
    if (playerIndex != 0 && playerIndex != 1) return false;
    const std::size_t slot = PlayZonesSlot(playerIndex);
    const int64_t current = playZones.currentPlayZones[slot];
    const int64_t target = playZones.targetPlayZones[slot];
    // Player 1 gains ground as Y falls, so a current zone of 10000 with a target of 5000 counts as
    // increasing.
    return playerIndex == 0 ? target > current : target < current;
}

bool GameSimulationContext::PlayZoneDecreasing(int32_t playerIndex) const {
    if (playerIndex != 0 && playerIndex != 1) return false;
    const std::size_t slot = PlayZonesSlot(playerIndex);
    const int64_t current = playZones.currentPlayZones[slot];
    const int64_t target = playZones.targetPlayZones[slot];
    return playerIndex == 0 ? target < current : target > current;
}

// ---- Capture points and towers ----------------------------------------------------------

bool GameSimulationContext::IsCapturePointInRange(int32_t playerIndex, Vector2Fixed position, int64_t radius) const {
    for (std::size_t i = 0; i < battlefield.capturePoints.size(); ++i) {
        const Unit& point = *battlefield.capturePoints[i];
        if (HeldBy(point, playerIndex) && SpatialPartition::ObjectInRadius(position, radius, point)) return true;
    }
    return false;
}

Unit* GameSimulationContext::GetFarthestCapturePoint(int32_t playerIndex) const {
    Unit* farthest = nullptr;
    // Reach is Y with the player's sign, so player 1's point at -20000 has a reach of 20000. A
    // held point whose reach does not exceed the floor is passed over, and the result can then be
    // null although the player holds a point. Of several points with equal reach, the first in the
    // list wins.
    int64_t farthestReach = kFarthestPointFloor;
    for (std::size_t i = 0; i < battlefield.capturePoints.size(); ++i) {
        Unit* point = battlefield.capturePoints[i];
        if (!HeldBy(*point, playerIndex)) continue;
        const int64_t reach = WrapMul(point->Position.Y, TowardEnemy(playerIndex));
        if (reach > farthestReach) {
            farthestReach = reach;
            farthest = point;
        }
    }
    return farthest;
}

bool GameSimulationContext::IsFarthestCapturePointInRange(int32_t playerIndex, Vector2Fixed position,
                                                          int64_t radius) const {
    const Unit* farthest = GetFarthestCapturePoint(playerIndex);
    return farthest != nullptr && SpatialPartition::ObjectInRadius(position, radius, *farthest);
}

bool GameSimulationContext::IsBunkerInRange(int32_t playerIndex, Vector2Fixed position, int64_t radius) const {
    const Unit* fore = playerIndex == 0 ? battlefield.foreTowerUnits[0] : battlefield.foreTowerUnits[1];
    const Unit* back = playerIndex == 0 ? battlefield.backTowerUnits[0] : battlefield.backTowerUnits[1];
    // A tower that is null counts as out of range.
    if (fore != nullptr && SpatialPartition::ObjectInRadius(position, radius, *fore)) return true;
    return back != nullptr && SpatialPartition::ObjectInRadius(position, radius, *back);
}

Unit* GameSimulationContext::GetNearestEnemyCapturePoint(const Unit& unit) const {
    const int32_t player = unit.playerIndex();
    Unit* nearest = nullptr;
    int64_t nearestDistance = std::numeric_limits<int64_t>::max();
    for (std::size_t i = 0; i < battlefield.capturePoints.size(); ++i) {
        Unit* point = battlefield.capturePoints[i];
        const int32_t team = CapturePointOf(*point).teamIndex;
        // Neutral points are skipped as well, so only a point that the opponent holds can be
        // returned.
        if (team == player || team == CapturePointEffect::kNoTeam) continue;
        const int64_t distance = SpatialPartition::GetDnDStyleDistance(unit.Position - point->Position);
        // The strict comparison keeps the first listed of equally near points. The list order is
        // the same on every device, and so is the choice.
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = point;
        }
    }
    return nearest;
}

Unit* GameSimulationContext::GetNearestFriendlyCapturePoint(const Unit& unit, bool canReplace) const {
    const int32_t player = unit.playerIndex();
    Unit* nearest = nullptr;
    int64_t nearestDistance = std::numeric_limits<int64_t>::max();
    for (std::size_t i = 0; i < battlefield.capturePoints.size(); ++i) {
        Unit* point = battlefield.capturePoints[i];
        const CapturePointEffect& effect = CapturePointOf(*point);
        if (effect.teamIndex != player && effect.teamIndex != CapturePointEffect::kNoTeam) continue;
        // Room is checked before the distance is compared, so a full point close by cannot
        // displace a farther one that still has space. The check also receives the best distance
        // found so far, which is the int64_t maximum until a first point is accepted.
        if (!effect.HasAvailableSpace(unit, canReplace, nearestDistance)) continue;
        const int64_t distance = SpatialPartition::GetDnDStyleDistance(unit.Position - point->Position);
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = point;
        }
    }
    return nearest;
}

}  // namespace Quarrystone::Drovn::Game
