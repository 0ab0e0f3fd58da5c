#pragma once
// dynamic_cast with a shortcut for the most common answer. The hot paths of a battle (target
// candidates, per-frame stat lookups, walks over every simulant) mostly meet objects of
// exactly the class they ask for; comparing the dynamic type with that class is far cheaper
// than walking the class hierarchy, which dynamic_cast does (comparing type names on every
// miss). The answer is always dynamic_cast's.

#include <typeinfo>

namespace Quarrystone::Drovn::Game {

template <class To, class From>
To* FastCast(From* from) noexcept {
    if (from == nullptr) return nullptr;
    if (typeid(*from) == typeid(To)) return static_cast<To*>(from);
    return dynamic_cast<To*>(from);
}

}  // namespace Quarrystone::Drovn::Game
