#pragma once
// dynamic_cast with a shortcut for the most common answer. The hot paths of a battle (target
// candidates, per-frame stat lookups, walks over every simulant) mostly meet objects of
// exactly the class they ask for; comparing the dynamic type with that class is far cheaper
// than walking the class hierarchy, which dynamic_cast does (comparing type names on every
// miss). A spatial object or a simulant asked for a unit class first asks itself whether it
// is a unit at all (one virtual call), so a blocker, a projectile or an effect costs no type
// test either. The answer is always dynamic_cast's.

#include <type_traits>
#include <typeinfo>

#include "lockstep/simulation/lockstep_simulant.h"
#include "lockstep/spatial/spatial_object.h"
#include "lockstep/unit/game_unit.h"

namespace Quarrystone::Drovn::Game {

template <class To, class From>
To* FastCast(From* from) noexcept {
    if (from == nullptr) return nullptr;
    using Plain = std::remove_cv_t<From>;
    if constexpr (std::is_base_of_v<Lockstep::Unit::GameUnit, std::remove_cv_t<To>> &&
                  !std::is_base_of_v<Lockstep::Unit::GameUnit, Plain> &&
                  (std::is_same_v<Plain, Lockstep::SpatialSystem::ISpatialObject> ||
                   std::is_same_v<Plain, Lockstep::Simulation::ILockstepSimulant>)) {
        // The base's word for the unit (null for any other kind).
        Lockstep::Unit::GameUnit* unit = from->AsGameUnit();
        if (unit == nullptr) return nullptr;
        return FastCast<To>(unit);
    } else {
        if (typeid(*from) == typeid(To)) return static_cast<To*>(from);
        return dynamic_cast<To*>(from);
    }
}

}  // namespace Quarrystone::Drovn::Game
