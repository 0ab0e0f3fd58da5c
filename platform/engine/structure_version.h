#pragma once
// The count of changes to the objects' trees of every engine in the process: it moves when an
// object is made, placed under another parent or elsewhere among its siblings, switched on or off,
// or destroyed, and when a component is added, enabled or disabled. A walk of a tree that depends
// on nothing else (which objects are active, which components they have and in what order) may
// keep what it found while the count stands; a count seen once never comes back, so a kept walk
// can never be taken for one of a tree made later where a gone one was.

#include <atomic>
#include <cstdint>

namespace Quarrystone::Platform {

namespace detail {
inline std::atomic<uint64_t> structureChanges{1};
}  // namespace detail

inline uint64_t StructureVersion() noexcept { return detail::structureChanges.load(std::memory_order_relaxed); }
inline void StructureChanged() noexcept { detail::structureChanges.fetch_add(1, std::memory_order_relaxed); }

}  // namespace Quarrystone::Platform
