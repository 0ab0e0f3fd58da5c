#pragma once
// Walks over a visual's object tree that several visuals share.

#include <cstddef>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/render/particles.h"

namespace Quarrystone::Drovn::Game::Visuals {

// Every T on the object and below it (active objects only), parents first.
template <class T>
void CollectActiveBelow(Platform::GameObject& root, std::vector<Platform::Ref<T>>& out) {
    std::vector<Platform::Transform*> stack{&root.transform()};
    while (!stack.empty()) {
        Platform::Transform* t = stack.back();
        stack.pop_back();
        Platform::GameObject& o = t->object();
        if (!o.ActiveInHierarchy()) continue;
        for (std::size_t i = 0; i < o.ComponentCount(); ++i)
            if (auto* found = dynamic_cast<T*>(&o.ComponentAt(i))) out.emplace_back(*found);
        for (std::size_t i = t->ChildCount(); i-- > 0;) stack.push_back(&t->Child(i));
    }
}

// The main duration of an effect copy: its first particle system's (0 without one).
inline float EffectDuration(Platform::GameObject& effect) {
    const auto* ps = effect.FindInChildren<Platform::ParticleSystem>(true);
    return ps ? ps->duration : 0.0f;
}

}  // namespace Quarrystone::Drovn::Game::Visuals
