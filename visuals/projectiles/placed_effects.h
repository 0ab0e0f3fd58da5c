#pragma once
// The effects that shots leave where they land (smoke on the ground), kept for reuse: one set per
// projectile template, shared by the template's copies. A landing takes a copy that has ended, or
// makes one, and puts it out as a new copy is put out; it ends (goes inactive, with the engine's
// PutAway) in the frame a new copy would have been destroyed. The copies grow only to the most
// that were out at once, so a battle's landings take nothing from the heap once that many exist.
//
// What a copy holds is put back at each reuse: its placement as built, its particle systems
// emptied and stopped (their settings are the template's: nothing here changes them), and its
// components' start again (Engine::Renew). A template whose copy holds components of other kinds
// is copied anew at each landing, as before.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstddef>
#include <vector>

#include "platform/engine/engine.h"

namespace Quarrystone::Drovn::Game {

class PlacedEffects {
public:
    explicit PlacedEffects(Platform::Prefab prefab) : prefab_(std::move(prefab)) {}

    // A copy at the template's own placement, its hooks run as a new copy's do; the caller places
    // it and says when it ends (End).
    Platform::GameObject& Take(Platform::Engine& engine);
    // The copy ends `delay` game seconds from now, where a new copy would be destroyed.
    void End(Platform::Engine& engine, Platform::GameObject& copy, float delay);

    size_t CopyCount() const noexcept { return copies_.size(); }

private:
    struct Copy {
        Platform::Ref<Platform::GameObject> object;
        glm::vec3 position{0.0f}, scale{1.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    Platform::Prefab prefab_;
    std::vector<Copy> copies_;
    bool reusable_ = true;   // set false at the first copy holding a component not known here
};

}  // namespace Quarrystone::Drovn::Game
