#include "visuals/units/unit_visual_pool.h"

#include <algorithm>
#include <typeindex>

#include "platform/audio/audio.h"
#include "platform/render/animator.h"
#include "platform/render/material.h"
#include "platform/render/particles.h"
#include "visuals/object_walk.h"
#include "visuals/units/animation_hashes.h"
#include "visuals/units/blob_shadow.h"
#include "visuals/units/unit_team_color.h"
#include "visuals/units/unit_visualizer.h"
#include "visuals/units/unit_visualizer_templates.h"

namespace Quarrystone::Drovn::Game {

namespace {

// The ended copies go back after the flush, before the interface's layout and the drawing, as a
// destroyed one is gone by then.
constexpr int kUnitPoolPumpOrder = Platform::PumpOrder::Layout - 100;

// The parts whose every setting and state a kept copy knows how to put back.
bool UnitPoolKnows(const Platform::Component& c) {
    const std::type_index t = typeid(c);
    if (const auto* visual = dynamic_cast<const UnitVisualizer*>(&c)) return visual->KeptForReuse();
    return t == typeid(UnitTeamColor) || t == typeid(Platform::Animator) || t == typeid(AnimationHashes) ||
           t == typeid(Platform::AudioSource) || t == typeid(PlaceholderUnitModel) || t == typeid(Platform::MeshFilter) ||
           t == typeid(Platform::MeshRenderer) || t == typeid(BlobShadow);
}

bool UnitPoolFits(Platform::GameObject& root, const UnitVisualizer& visual) {
    bool fits = visual.teamRenderer.get() != nullptr;
    Visuals::ForEachObjectInTree(root, [&](Platform::GameObject& o) {
        for (size_t i = 0; i < o.ComponentCount(); ++i) fits = fits && UnitPoolKnows(o.ComponentAt(i));
    });
    // The visual's own copy of its material is taken from its side's at each binding.
    const auto* team = root.Find<UnitTeamColor>();
    return fits && team && team->TeamMaterial(0) && team->TeamMaterial(1);
}

}  // namespace

// One kept copy and what a new copy of its template holds, recorded once it had been active.
struct UnitVisualPool::Entry {
    struct Placement {
        Platform::GameObject* object;
        glm::vec3 position, scale;
        glm::quat rotation;
        bool active;
    };
    struct Switch {
        Platform::Component* component;
        bool enabled;
    };
    struct Animation {
        Platform::Animator* animator;
        float speed;
    };
    struct Sound {
        Platform::AudioSource* source;
        Visuals::SoundSettings settings;
    };

    // A burst of the visual's, kept with it.
    struct Effect {
        const Platform::Prefab* prefab;
        Platform::Ref<Platform::GameObject> object;
        Platform::GameObject* root;
        Platform::ParticleSystem* particles;   // null: the copy has none (it goes at once)
        bool out = false;
        double due = 0;
        bool Alive() const { return object.get() == root && root != nullptr; }
    };

    int32_t unitId = 0;
    Platform::Ref<Platform::GameObject> visual;   // reissued at each return
    Platform::GameObject* root = nullptr;
    UnitVisualizer* visualizer = nullptr;
    std::unique_ptr<UnitVisualizer> pristine;
    std::vector<Placement> placements;
    std::vector<Switch> switches;
    std::vector<Animation> animations;
    std::vector<Sound> sounds;
    std::vector<Effect> effects;
    bool out = false;      // taken by a deploy (until it is back)
    bool ending = false;   // ended, back after the flush

    bool Alive() const { return visual.get() == root && root != nullptr; }
    bool Free() const { return !out && Alive(); }
    bool Recorded(const Platform::GameObject* o) const {
        return std::any_of(placements.begin(), placements.end(), [o](const Placement& p) { return p.object == o; });
    }

    void Record() {
        Visuals::ForEachObjectInTree(*root, [this](Platform::GameObject& o) {
            const Platform::Transform& t = o.transform();
            placements.push_back({&o, t.localPosition(), t.localScale(), t.localRotation(), o.ActiveSelf()});
            for (size_t i = 0; i < o.ComponentCount(); ++i) {
                Platform::Component& c = o.ComponentAt(i);
                switches.push_back({&c, c.Enabled()});
                if (auto* a = dynamic_cast<Platform::Animator*>(&c)) animations.push_back({a, a->speed});
                if (auto* s = dynamic_cast<Platform::AudioSource*>(&c)) sounds.push_back({s, Visuals::SoundSettings::Of(*s)});
            }
        });
        pristine = std::make_unique<UnitVisualizer>(*visualizer);
    }

    // On the inactive copy, so that no hook runs.
    void Restore() const {
        for (const Placement& p : placements) {
            Platform::Transform& t = p.object->transform();
            t.SetLocalPosition(p.position);
            t.SetLocalRotation(p.rotation);
            t.SetLocalScale(p.scale);
            p.object->SetActive(p.active);
        }
        for (const Switch& s : switches) s.component->SetEnabled(s.enabled);
        for (const Animation& a : animations) {
            a.animator->Rewind();
            a.animator->speed = a.speed;
        }
        for (const Sound& s : sounds) s.settings.PutBack(*s.source);
        visualizer->RestoreForReuse(*pristine);
    }
};

void UnitVisualPool::ReturnPump::Pump() {
    if (pool) pool->PutBackEnded();
}

UnitVisualPool::UnitVisualPool(Platform::Component& owner) : owner_(owner) { pump_.pool = this; }

UnitVisualPool::~UnitVisualPool() { Stop(); }

Platform::Engine& UnitVisualPool::engine() const { return owner_.engine(); }

Platform::GameObject* UnitVisualPool::Holder() {
    if (!holder_ && owner_.object().scene() != nullptr && !owner_.object().IsDestroyed()) {
        Platform::GameObject& holder = owner_.object().AddChild("ReadyUnits");
        holder.SetActive(false);   // the copies wait here, inactive
        holder_ = holder;
    }
    return holder_.get();
}

bool UnitVisualPool::NeverKept(int32_t unitId) const noexcept {
    return std::find(neverKept_.begin(), neverKept_.end(), unitId) != neverKept_.end();
}

size_t UnitVisualPool::KeptCount(int32_t unitId) const noexcept {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(),
                                             [unitId](const auto& e) { return e->unitId == unitId && e->Alive(); }));
}

size_t UnitVisualPool::FreeCount(int32_t unitId) const noexcept {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(),
                                             [unitId](const auto& e) { return e->unitId == unitId && e->Free(); }));
}

UnitVisualPool::Entry* UnitVisualPool::Make(int32_t unitId, const Platform::Prefab& prefab) {
    Platform::GameObject* holderObject = Holder();
    if (!holderObject || !prefab || NeverKept(unitId)) return nullptr;
    Platform::Transform& holder = holderObject->transform();
    // Built under the inactive holder first: a kind that is not kept goes without a hook run.
    Platform::GameObject& copy = engine().Instantiate(prefab, &holder);
    auto* visualizer = copy.Find<UnitVisualizer>();
    if (!visualizer || !UnitPoolFits(copy, *visualizer)) {
        engine().Destroy(copy);
        neverKept_.push_back(unitId);
        return nullptr;
    }
    // Once active, as a new copy is before it is bound (OnCreate has run), then put away.
    copy.transform().SetParent(nullptr, false);
    copy.transform().SetParent(&holder, false);
    auto entry = std::make_unique<Entry>();
    entry->unitId = unitId;
    entry->visual = copy;
    entry->root = &copy;
    entry->visualizer = visualizer;
    entry->Record();
    visualizer->WarmForReuse();
    // Reissued once now, as at each return: the engine's list for it has its room.
    engine().Reissue(copy);
    entry->visual = copy;
    visualizer->keeper = Platform::Ref<Platform::Component>(owner_);
    // Its bursts: both sides' spawn and death, or its own.
    Entry& made = *entry;
    entries_.push_back(std::move(entry));
    if (const auto* team = copy.Find<UnitTeamColor>())
        for (const std::vector<Platform::Prefab>* bySide : {&team->spawnEffect, &team->deathEffect})
            if (bySide->size() > 1)
                for (const Platform::Prefab& burst : *bySide) MakeEffect(made, burst);
    for (const Platform::Prefab* own : {&visualizer->spawnEffect, &visualizer->deathEffect})
        if (*own) MakeEffect(made, *own);
    return &made;
}

void UnitVisualPool::Warm(int32_t unitId, const Platform::Prefab& prefab, int count) {
    if (!prefab || NeverKept(unitId)) return;
    while (FreeCount(unitId) < static_cast<size_t>(std::max(count, 0)))
        if (!Make(unitId, prefab)) return;
    // Every free copy out in the scene at once and back: the scene's list of roots and the render
    // world's list of what it draws grow now to hold them all, not at a deploy.
    const auto each = [this](auto&& f) {
        for (const auto& e : entries_)
            if (e->Free()) {
                f(*e->root);
                for (const Entry::Effect& effect : e->effects)
                    if (!effect.out && effect.Alive()) f(*effect.root);
            }
    };
    each([](Platform::GameObject& o) { o.transform().SetParent(nullptr, false); });
    each([this](Platform::GameObject& o) {
        if (holder_) o.transform().SetParent(&holder_->transform(), false);
    });
}

UnitVisualizer* UnitVisualPool::Take(int32_t unitId, const Platform::Prefab& prefab, glm::vec3 at) {
    if (NeverKept(unitId)) return nullptr;
    // Only into the scene that new copies go to.
    Platform::GameObject* holder = Holder();
    if (!holder || holder->scene() != &engine().scenes().Active()) return nullptr;
    // Copies destroyed from outside (while in use) are forgotten.
    std::erase_if(entries_, [](const auto& e) { return !e->Alive(); });
    Entry* entry = nullptr;
    for (const auto& e : entries_)
        if (e->unitId == unitId && e->Free()) {
            entry = e.get();
            break;
        }
    if (!entry) entry = Make(unitId, prefab);
    if (!entry) return nullptr;
    entry->Restore();
    Platform::GameObject& copy = *entry->root;
    engine().Renew(copy);
    copy.transform().SetParent(nullptr, false);
    copy.transform().SetPosition(at);
    copy.transform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    entry->out = true;
    return entry->visualizer;
}

bool UnitVisualPool::TakeBack(UnitVisualizer& visualizer) {
    if (!holder_) return false;
    for (const auto& e : entries_) {
        if (e->visualizer != &visualizer || !e->out || !e->Alive()) continue;
        if (e->ending) return true;
        // What its life added to it goes in this flush, as it would have gone with it.
        Entry& entry = *e;
        Visuals::ForEachObjectInTree(*entry.root, [&](Platform::GameObject& o) {
            if (!entry.Recorded(&o)) return;
            Platform::Transform& t = o.transform();
            for (size_t i = 0; i < t.ChildCount(); ++i)
                if (Platform::GameObject& child = t.Child(i).object(); !entry.Recorded(&child)) engine().Destroy(child);
        });
        entry.ending = true;
        return true;
    }
    return false;
}

bool UnitVisualPool::MakeEffect(Entry& entry, const Platform::Prefab& prefab) {
    Platform::GameObject* holderObject = Holder();
    if (!holderObject || !prefab) return false;
    Platform::Transform& holder = holderObject->transform();
    Platform::GameObject& copy = engine().Instantiate(prefab, &holder);
    bool fits = true;
    Visuals::ForEachObjectInTree(copy, [&](Platform::GameObject& o) {
        for (size_t i = 0; i < o.ComponentCount(); ++i) fits = fits && typeid(o.ComponentAt(i)) == typeid(Platform::ParticleSystem);
    });
    if (!fits) {
        engine().Destroy(copy);
        entry.effects.push_back({&prefab, {}, nullptr, nullptr});   // made anew at each play
        return false;
    }
    // Once active, as a new copy is when it is made (its particle buffers), then put away.
    copy.transform().SetParent(nullptr, false);
    copy.transform().SetParent(&holder, false);
    entry.effects.push_back({&prefab, copy, &copy, copy.FindInChildren<Platform::ParticleSystem>(true)});
    return true;
}

bool UnitVisualPool::PlayEffect(UnitVisualizer& visualizer, const Platform::Prefab& prefab, glm::vec3 at, glm::quat rotation) {
    if (!holder_) return false;
    Entry* entry = nullptr;
    for (const auto& e : entries_)
        if (e->visualizer == &visualizer && e->out && e->Alive()) entry = e.get();
    if (!entry) return false;
    Entry::Effect* effect = nullptr;
    bool known = false;
    for (Entry::Effect& e : entry->effects) {
        if (e.prefab != &prefab) continue;
        known = true;
        if (!e.root) return false;   // a kind made anew at each play
        if (!e.out && e.Alive()) {
            effect = &e;
            break;
        }
    }
    if (!effect) {
        // Still playing out (or never made): one more, which stays.
        std::erase_if(entry->effects, [&](const Entry::Effect& e) { return e.prefab == &prefab && e.root && !e.Alive(); });
        if (!MakeEffect(*entry, prefab) && !known) return false;
        effect = &entry->effects.back();
        if (!effect->root) return false;
    }
    if (effect->particles) effect->particles->Reset(true);
    Platform::GameObject& copy = *effect->root;
    engine().Renew(copy);
    copy.transform().SetParent(nullptr, false);
    copy.transform().SetPosition(at);
    copy.transform().SetRotation(rotation);
    effect->out = true;
    // Where a new copy would be destroyed: after its particle system's duration.
    effect->due = engine().time().Now() + static_cast<double>(effect->particles ? std::max(effect->particles->duration, 0.0f) : 0.0f);
    return true;
}

size_t UnitVisualPool::EffectCount(int32_t unitId) const noexcept {
    size_t n = 0;
    for (const auto& e : entries_)
        if (e->unitId == unitId && e->Alive())
            n += static_cast<size_t>(std::count_if(e->effects.begin(), e->effects.end(), [](const Entry::Effect& f) { return f.Alive(); }));
    return n;
}

void UnitVisualPool::PutBack(Entry& entry) {
    entry.ending = false;
    entry.out = false;
    if (!entry.Alive() || !holder_) return;
    // Every Ref to it from outside reads null from now on, as after its destruction.
    engine().Reissue(*entry.root);
    entry.visual = *entry.root;
    entry.root->transform().SetParent(&holder_->transform(), false);
}

void UnitVisualPool::PutBackEnded() {
    const double now = engine().time().Now();
    for (const auto& e : entries_) {
        if (e->ending) PutBack(*e);
        for (Entry::Effect& effect : e->effects)
            if (effect.out && effect.due <= now) {
                effect.out = false;
                if (!effect.Alive() || !holder_) continue;
                engine().Reissue(*effect.root);
                effect.object = *effect.root;
                effect.root->transform().SetParent(&holder_->transform(), false);
            }
    }
}

void UnitVisualPool::Start() {
    if (pumping_) return;
    engine().AddPump(Platform::FramePhase::Render, pump_, kUnitPoolPumpOrder);
    pumping_ = true;
}

void UnitVisualPool::Stop() {
    if (!pumping_) return;
    engine().RemovePump(pump_);
    pumping_ = false;
}

void UnitVisualPool::OwnerGoing() {
    Stop();
    const double now = engine().time().Now();
    for (const auto& e : entries_) {
        if (e->ending && e->Alive()) engine().Destroy(*e->root);
        for (const Entry::Effect& effect : e->effects)
            if (effect.out && effect.Alive()) engine().Destroy(*effect.root, static_cast<float>(std::max(effect.due - now, 0.0)));
    }
}

}  // namespace Quarrystone::Drovn::Game
