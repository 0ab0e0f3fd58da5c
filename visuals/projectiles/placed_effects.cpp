/*
 * Lends out effect copies and takes them back through one list, copies_. Take revives an inactive
 * copy from it or instantiates a new one, and End puts listed copies away and destroys the others.
 * A copy counts as free simply by being inactive, so no separate flag is kept.
 */
#include "visuals/projectiles/placed_effects.h"

#include <algorithm>
#include <typeindex>

#include "platform/render/particles.h"
#include "visuals/effects/particle_modifiers.h"

namespace Quarrystone::Drovn::Game {

namespace {

// The component kinds whose whole state a reuse puts back: a particle system (emptied and
// stopped), and the stop-after-delay, whose waits end with the copy's deactivation.
bool PlacedEffectKnows(const Platform::Component& c) {
    // Compares exact types, so a class derived from one of these does not pass.
    const std::type_index t = typeid(c);
    return t == typeid(Platform::Transform) || t == typeid(Platform::ParticleSystem) ||
           t == typeid(Visuals::ParticleStopAfterDelay);
}

bool PlacedEffectFits(const Platform::GameObject& root) {
    // Children rule a copy out because Take restores the root object alone.
    if (root.transform().ChildCount() != 0) return false;
    for (size_t i = 0; i < root.ComponentCount(); ++i)
        if (!PlacedEffectKnows(root.ComponentAt(i))) return false;
    return true;
}

}  // namespace

Platform::GameObject& PlacedEffects::Take(Platform::Engine& engine) {
    // Drops entries whose object is gone before the loop dereferences them.
    std::erase_if(copies_, [](const Copy& c) { return !c.object; });
    for (Copy& c : copies_) {
        Platform::GameObject& o = *c.object;
        if (o.ActiveSelf() || o.IsDestroyed()) continue;
        o.transform().SetLocalPosition(c.position);
        o.transform().SetLocalRotation(c.rotation);
        o.transform().SetLocalScale(c.scale);
        if (auto* system = o.Find<Platform::ParticleSystem>()) system->Reset(false);
        engine.Renew(o);
        // Activated last, with placement and particles already restored.
        o.SetActive(true);
        return o;
    }
    Platform::GameObject& made = engine.Instantiate(prefab_);
    // Once false this stays false, and later copies go unlisted, so End destroys them.
    if (reusable_ && !PlacedEffectFits(made)) reusable_ = false;
    if (reusable_) {
        const Platform::Transform& t = made.transform();
        copies_.push_back({Platform::Ref<Platform::GameObject>(made), t.localPosition(), t.localScale(), t.localRotation()});
    }
    return made;
}

void PlacedEffects::End(Platform::Engine& engine, Platform::GameObject& copy, float delay) {
    const bool kept = std::any_of(copies_.begin(), copies_.end(), [&](const Copy& c) { return c.object.get() == &copy; });
    if (kept) engine.PutAway(copy, delay);
    else engine.Destroy(copy, delay);
}

}  // namespace Quarrystone::Drovn::Game
