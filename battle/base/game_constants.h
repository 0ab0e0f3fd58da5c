#pragma once
// Every fixed number of a battle: scene indices, deck and hand sizes, mana limit,
// lockstep timing, the spatial grid, movement tuning, battlefield positions, the fixed
// navigation blockers and the spawn patterns used when several units appear at a castle.
//
// Battlefield frame: milli-units, X across the field (left negative), Y along it.
// Player 0 (red) owns the half with negative Y, player 1 (blue) the half with positive Y;
// every blue position is the red one mirrored through the origin.

#include <array>
#include <cstdint>
#include <span>

#include "lockstep/math/vector2_fixed.h"
#include "lockstep/spatial/spatial_partition.h"

namespace Quarrystone::Drovn::Game {

using Quarrystone::Lockstep::Math::Vector2Fixed;

// The flag word every simulated object carries, and every search carries in the same form.
// Bits 0-1 are team bits (player 0 carries Team1, player 1 Team2); the rest are layers.
struct ObjectFlags {
    static constexpr int32_t None = 0;
    static constexpr int32_t Team1 = 1;
    static constexpr int32_t Team2 = 2;
    static constexpr int32_t TeamMask = 3;
    static constexpr int32_t OnGround = 4;
    static constexpr int32_t InAir = 8;
    static constexpr int32_t WispPhase = 16;
    static constexpr int32_t Foxhole = 32;
    static constexpr int32_t LayerMask = 60;
};

// Identifies unit effects and their visualizers; the values travel to the presentation
// and must not be renumbered.
enum class UnitEffectId : int32_t {
    None = 0,
    Frozen = 1,
    Burning = 2,
    Healing = 3,
    NinjaBlink = 4,
    SpawnAndDie = 5,
    Wisp = 6,
    Fear = 7,
    Corrupted = 8,
    Berserk = 9,
    SpellImmunity = 10,
    Stun = 11,
    Contagion = 12,
    DamageIncrease = 13,
    Grow = 14,
    Haste = 15,
    HoldTheLine = 16,
    Slow = 17,
    Petrify = 18,
    GravityWell = 19,
    CorruptDamage = 20,
    CorruptRadius = 21,
    MartyrHeal = 22,
    DamageTakenIncrease = 23,
    Crystallize = 24,
    BoarTowerBurn = 25,
    Blizzard = 26,
    Protection = 27,
    HealingCircle = 28,
    PortalSpawn = 29,
    ValkyrieBuff = 30,
    ReverseDamage = 31,
    Confusion = 32,
    Parachute = 33,
    CapturePoint = 34,
    DamageIncreaseAura = 35,
    CapturePointUnit = 36,
    DeathImmune = 37,
    HealDamage = 38,
    Foxhole = 39,
    DamageIncreaseVehicle = 40,
    DamageIncreaseBuilding = 41,
};

struct NavigationBlockerDetail {
    Vector2Fixed position;
    int64_t radius = 0;
};

struct GameConstants {
    static constexpr int32_t menuScene = 1;
    static constexpr int32_t relayScene = 2;
    static constexpr int32_t trainerScene = 3;
    static constexpr int32_t replayScene = 4;
    static constexpr int32_t noMansLandScene = 5;
    static constexpr int32_t playerCount = 2;
    static constexpr int32_t player0Index = 0;
    static constexpr int32_t player1Index = 1;
    static constexpr int32_t unitsInDeck = 4;
    static constexpr int32_t spellsInDeck = 8;
    static constexpr int32_t cardsInHand = 3;
    static constexpr int64_t maximumMilliMana = 10000;
    static constexpr int64_t statMultiplierScale = 1000;
    static constexpr int32_t targetSearchesPerFrame = 40;
    static constexpr int32_t optionalTargetSearchesPerFrame = 10;
    static constexpr int32_t towerCount = 2;
    static constexpr int32_t autoStatMultiplier = 1100;
    static constexpr int32_t LockstepTurnLength = 200;
    static constexpr int32_t GameFrameTurnLength = 50;
    static constexpr int32_t GameFramesPerLockstepTurn = 4;
    static constexpr int32_t LockstepsPerSecond = 5;
    static constexpr int32_t GameFramesPerSecond = 20;
    static constexpr int32_t RelayGameFramesPerLockstepTurn = 8;
    static constexpr int64_t xCoordinateOffset = 10000;
    static constexpr int64_t yCoordinateOffset = 80000;
    static constexpr int64_t boxDimension = 2000;
    static constexpr int32_t boxesPerRow = 10;
    static constexpr int32_t boxesPerColumn = 80;
    static constexpr int64_t maximumSmallObjectRadius = 1000;
    static constexpr int64_t minimumHugeObjectRadius = 4000;
    static constexpr bool doDistanceCheckForNeighbors = true;
    static constexpr int64_t enableAvoidanceY = 65000;
    static constexpr int64_t minimumPlayableZone = 45000;
    static constexpr int64_t playableZoneOffset = 7000;
    static constexpr int64_t extendedPlayableZoneOffset = 55000;
    static constexpr int64_t movementSlop = 250;
    static constexpr int64_t rotationMillidegreeSlop = 500;
    static constexpr int32_t baseAccelerationRate = 1500;
    static constexpr int32_t baseDecelerationRate = 2000;
    static constexpr int32_t baseDecelDist = 3000;
    static constexpr int32_t baseMinMoveSpeed = 300;
    static constexpr int32_t ulmogMinMoveSpeed = 600;
    static constexpr int64_t spawnCycleResetMilliseconds = 1000;

    static constexpr Vector2Fixed unitBounds{10000, 80000};
    static constexpr Vector2Fixed redCastlePosition{0, -70000};
    static constexpr Vector2Fixed redCastleEnhancementPosition{4000, -56000};
    static constexpr Vector2Fixed redFrontTowerPosition{9000, -20000};
    static constexpr Vector2Fixed redBackTowerPosition{-9000, -41000};
    static constexpr Vector2Fixed blueCastlePosition{0, 70000};
    static constexpr Vector2Fixed blueCastleEnhancementPosition{-4000, 56000};
    static constexpr Vector2Fixed blueFrontTowerPosition{-9000, 20000};
    static constexpr Vector2Fixed blueBackTowerPosition{9000, 41000};

    static constexpr std::array<NavigationBlockerDetail, 8> navigationBlockerDetails{{
        {{-11000, 16000}, 3000},
        {{11000, 37500}, 3000},
        {{-11000, 23000}, 3000},
        {{11000, 44000}, 3000},
        {{11000, -16000}, 3000},
        {{-11000, -37500}, 3000},
        {{11000, -23000}, 3000},
        {{-11000, -44000}, 3000},
    }};

    // The spatial partition of every battle, made of the grid constants above.
    static constexpr Lockstep::SpatialSystem::SpatialPartitionParameters gridParameters() {
        Lockstep::SpatialSystem::SpatialPartitionParameters grid;
        grid.boxDimension = boxDimension;
        grid.boxesPerRow = boxesPerRow;
        grid.boxesPerColumn = boxesPerColumn;
        grid.xCoordinateOffset = xCoordinateOffset;
        grid.yCoordinateOffset = yCoordinateOffset;
        grid.maximumSmallObjectRadius = maximumSmallObjectRadius;
        grid.minimumHugeObjectRadius = minimumHugeObjectRadius;
        grid.doDistanceCheckForNeighbors = doDistanceCheckForNeighbors;
        return grid;
    }

    static constexpr int32_t spawnPatternCount = 12;
    // The offsets of one spawn pattern, relative to a castle (index 0 first).
    static std::span<const Vector2Fixed> spawnPointOffsets(int32_t pattern);

    // Shares at least one team bit and at least one physical bit.
    static constexpr bool DoesTargetObjectMatchSearchFlags(int32_t targetObjectFlags, int32_t targetSearchFlags) {
        return DoesTargetObjectMatchTeamSearchFlags(targetObjectFlags, targetSearchFlags) &&
               DoesTargetObjectMatchPhysicalSearchFlags(targetObjectFlags, targetSearchFlags);
    }
    static constexpr bool DoesTargetObjectMatchTeamSearchFlags(int32_t targetObjectFlags, int32_t targetSearchFlags) {
        return (targetObjectFlags & targetSearchFlags & ObjectFlags::TeamMask) != 0;
    }
    static constexpr bool DoesTargetObjectMatchPhysicalSearchFlags(int32_t targetObjectFlags,
                                                                   int32_t targetSearchFlags) {
        return (targetObjectFlags & targetSearchFlags & ~ObjectFlags::TeamMask) != 0;
    }
};

}  // namespace Quarrystone::Drovn::Game
