#pragma once
// The single live instance of a component class T in one engine ("T.instance"): the first copy
// registers itself, and the slot reads null once that copy is destroyed. The slot lives in the
// engine's Statics, so two engines in one process (two applications in a test) stay apart.
//
//     static LoginUI* instance(Engine& engine) { return InstanceOf<LoginUI>(engine); }
//     void OnCreate() override { RegisterInstance<LoginUI>(*this); }
//
// Both are found by argument-dependent lookup from any namespace, as their arguments are the
// engine's types.

#include "platform/engine/engine.h"

namespace Quarrystone::Platform {

template <class T>
struct InstanceSlot {
    Ref<T> live;
};

template <class T>
T* InstanceOf(Engine& engine) {
    return engine.Statics<InstanceSlot<T>>().live.get();
}

// Registers `self` unless another live copy holds the slot; whether it now holds it.
template <class T>
bool RegisterInstance(T& self) {
    auto& slot = self.engine().template Statics<InstanceSlot<T>>();
    if (slot.live && slot.live.get() != &self) return false;
    slot.live = Ref<T>(self);
    return true;
}

// Makes `self` the instance, in place of any earlier live copy (classes whose last copy made is
// the instance).
template <class T>
void ClaimInstance(T& self) {
    self.engine().template Statics<InstanceSlot<T>>().live = Ref<T>(self);
}

}  // namespace Quarrystone::Platform
