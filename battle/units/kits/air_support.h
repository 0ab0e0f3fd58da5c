#pragma once
// The air support a radioman calls: the same spells that players cast from cards, with the
// radioman's own numbers of shots, radius and run length. The spells belong to the battle
// simulation, above the units; a radioman reaches them through the battle, which prepares one
// IAirSupport per radioman when it joins (BattlefieldContext::PrepareAirSupport).

#include <cstdint>

#include "lockstep/math/vector2_fixed.h"

namespace Quarrystone::Drovn::Game {

enum class AirSupportKind : int32_t {
    // On a building: an artillery barrage from the bombing run's rule, along a run.
    BombingRun = 0,
    // On an ulmog: an artillery barrage from the artillery barrage's rule.
    ArtilleryBarrage = 1,
    // On anything else.
    StrafingRun = 2,
};

// The card ids whose rules the radioman's spells start from.
inline constexpr int32_t kArtilleryBarrageCardId = 83;
inline constexpr int32_t kBombingRunCardId = 75;
inline constexpr int32_t kStrafingRunCardId = 76;

class IAirSupport {
public:
    virtual ~IAirSupport() = default;
    // A new spell of that kind at position, for the radioman's player; it joins the simulation
    // at the next frame and runs like a cast spell, outliving the radioman.
    virtual void Call(AirSupportKind kind, Lockstep::Math::Vector2Fixed position) = 0;
};

}  // namespace Quarrystone::Drovn::Game
