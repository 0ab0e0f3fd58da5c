#pragma once
// Walks over a visual's object tree that several visuals share, and what a copy kept for reuse
// records of it.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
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

// Every object of the tree, inactive ones included: the root, then each child's tree in order.
template <class F>
void ForEachObjectInTree(Platform::GameObject& root, F&& f) {
    f(root);
    Platform::Transform& t = root.transform();
    for (std::size_t i = 0; i < t.ChildCount(); ++i) ForEachObjectInTree(t.Child(i).object(), f);
}

// A sound source's settings as its template made them, recorded on a copy kept for reuse and
// put back (the source stopped first) before the copy serves again.
struct SoundSettings {
    Platform::AudioClipPtr clip;
    float volume, pitch, spatialBlend, minDistance, maxDistance, spread, dopplerLevel;
    bool loop, mute, playOnAwake;
    std::string outputGroup;

    static SoundSettings Of(const Platform::AudioSource& s) {
        return {s.clip, s.volume, s.pitch, s.spatialBlend, s.minDistance, s.maxDistance, s.spread, s.dopplerLevel,
                s.loop, s.mute, s.playOnAwake, s.outputGroup};
    }
    void PutBack(Platform::AudioSource& s) const {
        s.Stop();
        s.clip = clip;
        s.volume = volume;
        s.pitch = pitch;
        s.spatialBlend = spatialBlend;
        s.minDistance = minDistance;
        s.maxDistance = maxDistance;
        s.spread = spread;
        s.dopplerLevel = dopplerLevel;
        s.loop = loop;
        s.mute = mute;
        s.playOnAwake = playOnAwake;
        s.outputGroup = outputGroup;
    }
};

// The main duration of an effect copy: its first particle system's (0 without one).
inline float EffectDuration(Platform::GameObject& effect) {
    const auto* ps = effect.FindInChildren<Platform::ParticleSystem>(true);
    return ps ? ps->duration : 0.0f;
}

}  // namespace Quarrystone::Drovn::Game::Visuals
