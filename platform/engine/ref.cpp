#include "platform/engine/ref.h"

namespace Quarrystone::Platform {

void RefTable::Bind(EngineObject& object) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
        // Every slot may come free at once: the free list has room for all of them, so that a
        // release (an object destroyed mid-battle) takes nothing from the heap.
        if (free_.capacity() < slots_.capacity()) free_.reserve(slots_.capacity());
    }
    slots_[index].target = &object;
    object.refTable_ = this;
    object.refIndex_ = index;
    object.refGeneration_ = slots_[index].generation;
}

void RefTable::Release(EngineObject& object) {
    if (object.refTable_ != this) return;
    Slot& slot = slots_[object.refIndex_];
    if (slot.target != &object) return;
    slot.target = nullptr;
    // Generation 0 is never live, so a default Ref can never match a slot; generations keep to
    // GenerationMask (a Ref keeps a flag of its own in the top bit).
    slot.generation = (slot.generation + 1) & GenerationMask;
    if (slot.generation == 0) slot.generation = 1;
    free_.push_back(object.refIndex_);
}

uint32_t RefTable::Reissue(EngineObject& object) noexcept {
    if (object.refTable_ != this) return 0;
    Slot& slot = slots_[object.refIndex_];
    if (slot.target != &object) return 0;
    const uint32_t old = slot.generation;
    if (++slot.generation == 0) slot.generation = 1;
    object.refGeneration_ = slot.generation;
    return old;
}

}  // namespace Quarrystone::Platform
