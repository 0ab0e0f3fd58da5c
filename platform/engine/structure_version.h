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

// What a component found by walking its objects (a component above it, one on its own object),
// kept while the structure version stands (main thread only). A copy keeps nothing: a component
// copied onto another object finds its own.
//
//   StructureCached<RectTransform*> parent_;
//   RectTransform* p = parent_.Get([&] { return object().parent() ? ... : nullptr; });
template <class T>
class StructureCached {
public:
    StructureCached() = default;
    StructureCached(const StructureCached&) noexcept {}
    StructureCached& operator=(const StructureCached&) noexcept {
        version_ = 0;
        return *this;
    }

    // The kept value, or `find()`'s when the structure changed since it was kept.
    template <class Find>
    T& Get(Find&& find) const {
        const uint64_t version = StructureVersion();
        if (version_ != version) {
            value_ = find();
            version_ = version;
        }
        return value_;
    }
    // The kept value as `fill` sets it anew when the structure changed (a list refilled in place).
    template <class Fill>
    T& Refill(Fill&& fill) const {
        const uint64_t version = StructureVersion();
        if (version_ != version) {
            fill(value_);
            version_ = version;
        }
        return value_;
    }

private:
    mutable uint64_t version_ = 0;   // none: counts start at 1
    mutable T value_{};
};

}  // namespace Quarrystone::Platform
