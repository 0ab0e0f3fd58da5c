#pragma once
// Unit visuals kept for reuse by the battle's unit visualizer factory, per unit id.
//
// Warm makes ready copies of a unit id's template when the battle loads its units, under an
// inactive "ReadyUnits" child of the factory's object. A deploy takes a free one (Take): every
// placement, active and enabled flag, animator, sound source and setting of the visual is put back
// as a new copy of the template has it, its components start again as new ones (Engine::Renew),
// and it goes out into the scene at the unit's position, ready for Init. Where the visual would
// destroy itself at its end it goes back instead (TakeBack): the objects that were added to it in
// its life (unit effects, splashes) are destroyed as they would have been with it, and right after
// that frame's flush it is reissued (every Ref from outside reads null, as after a destruction)
// and put away. A deploy that finds none free makes one more, which stays: an id keeps as many as
// were alive (or dying) at once.
//
// Only the kinds that say so (UnitVisualizer::KeptForReuse) and whose trees hold only parts this
// knows how to put back are kept; the others are built and destroyed at each deploy as before.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine.h"

namespace Quarrystone::Platform {
class Animator;
class AudioSource;
}  // namespace Quarrystone::Platform

namespace Quarrystone::Drovn::Game {

class UnitVisualizer;

// What a unit visual hands itself back to at its end; false: it is not kept, destroy it.
class IUnitVisualKeeper {
public:
    virtual bool TakeBack(UnitVisualizer& visualizer) = 0;
    // Plays a copy of a particle template of the visual's (its spawn or death burst) at a world
    // placement for as long as its particle system's duration, as a new copy destroyed after it
    // would; false: none is kept for it, make one.
    virtual bool PlayEffect(UnitVisualizer& visualizer, const Platform::Prefab& prefab, glm::vec3 at, glm::quat rotation) = 0;

protected:
    ~IUnitVisualKeeper() = default;
};

class UnitVisualPool {
public:
    // Ready copies a unit id gets when the battle loads it: a card places at most five of its
    // units at once (the largest squads) and a dead one is back after its sinking, so more at once
    // are rare (one more is made then, and kept).
    static constexpr int kReadyPerUnitId = 5;

    // owner: the factory component, whose object holds the ready copies and to which the copies'
    // ends go.
    explicit UnitVisualPool(Platform::Component& owner);
    UnitVisualPool(const UnitVisualPool&) = delete;
    UnitVisualPool& operator=(const UnitVisualPool&) = delete;
    ~UnitVisualPool();

    // Ready copies of the id's template up to `count` free ones, when its kind is kept.
    void Warm(int32_t unitId, const Platform::Prefab& prefab, int count = kReadyPerUnitId);
    // A free copy (one more when none is), out in the scene at `at`, unrotated, not yet bound;
    // null when the id's kind is not kept (the caller builds a copy as before).
    UnitVisualizer* Take(int32_t unitId, const Platform::Prefab& prefab, glm::vec3 at);
    // At a kept copy's end: true when it goes back.
    bool TakeBack(UnitVisualizer& visualizer);
    // A kept copy's burst (IUnitVisualKeeper::PlayEffect): each kept visual keeps one copy of each
    // of its burst templates (both sides' spawn and death bursts, made with it), and one more while
    // one is still playing out.
    bool PlayEffect(UnitVisualizer& visualizer, const Platform::Prefab& prefab, glm::vec3 at, glm::quat rotation);
    // The burst copies the id's kept visuals hold, for tests.
    size_t EffectCount(int32_t unitId) const noexcept;

    // Adds and removes the pump that puts ended copies back after the flush.
    void Start();
    void Stop();
    // The owner goes: copies that ended and wait to go back are destroyed as they would have been.
    void OwnerGoing();

    // Counts, for tests: the copies of an id (in use or not), and those free.
    size_t KeptCount(int32_t unitId) const noexcept;
    size_t FreeCount(int32_t unitId) const noexcept;
    // Whether the id's kind was found not to be kept.
    bool NeverKept(int32_t unitId) const noexcept;

private:
    struct Entry;
    struct ReturnPump final : Platform::IFramePump {
        UnitVisualPool* pool = nullptr;
        void Pump() override;
    };

    Platform::Engine& engine() const;
    Platform::GameObject* Holder();
    Entry* Make(int32_t unitId, const Platform::Prefab& prefab);
    // A kept copy of a burst template for the entry, put away; null when its kind is not kept.
    bool MakeEffect(Entry& entry, const Platform::Prefab& prefab);
    void PutBackEnded();
    void PutBack(Entry& entry);

    Platform::Component& owner_;
    std::vector<std::unique_ptr<Entry>> entries_;
    std::vector<int32_t> neverKept_;
    Platform::Ref<Platform::GameObject> holder_;
    ReturnPump pump_;
    bool pumping_ = false;
};

}  // namespace Quarrystone::Drovn::Game
