#include "visuals/spells/spell_visualizer_factory.h"

#include <string>
#include <utility>

#include <algorithm>
#include <typeindex>

#include "battle/simulation/spells/spell.h"
#include "battle/simulation/spells/strafing_run_card.h"
#include "platform/render/animator.h"
#include "platform/render/material.h"
#include "platform/render/particles.h"
#include "visuals/audio_clean_up.h"
#include "visuals/destruction/destruction_manager.h"
#include "visuals/effects/particle_modifiers.h"
#include "visuals/object_walk.h"
#include "visuals/spells/moving_strike_visualizations.h"
#include "visuals/spells/radius_spell_visualizations.h"
#include "visuals/spells/spell_parts.h"

namespace Quarrystone::Drovn::Game::Visuals {

namespace {

using Field = Platform::Prefab SpellVisualizerFactory::*;

struct Entry {
    int32_t cardId;
    Field field;
};

const std::vector<Entry>& Table() {
    static const std::vector<Entry> table{
        {67, &SpellVisualizerFactory::landminesVisualizer},
        {75, &SpellVisualizerFactory::bombingRunVisualizer},
        {76, &SpellVisualizerFactory::strafingRunVisualizer},
        {77, &SpellVisualizerFactory::paratroopersVisualizer},
        {78, &SpellVisualizerFactory::barbedWireVisualizer},
        {82, &SpellVisualizerFactory::fireBombVisualizer},
        {83, &SpellVisualizerFactory::artilleryBarrageVisualizer},
        {89, &SpellVisualizerFactory::tankTrapsVisualizer},
        {90, &SpellVisualizerFactory::antiArmorMinesVisualizer},
        {96, &SpellVisualizerFactory::radioTowerVisualizer},
        {101, &SpellVisualizerFactory::chargeVisualizer},
        {102, &SpellVisualizerFactory::fortifyVisualizer},
        {105, &SpellVisualizerFactory::rocketStrikeVisualizer},
        {106, &SpellVisualizerFactory::carpetBombVisualizer},
        {107, &SpellVisualizerFactory::lastStandVisualizer},
        {110, &SpellVisualizerFactory::diveBombVisualizer},
        {113, &SpellVisualizerFactory::bunkerRocketsVisualizer},
        {116, &SpellVisualizerFactory::whitePhosphorousVisualizer},
        {117, &SpellVisualizerFactory::foxholeVisualizer},
        {119, &SpellVisualizerFactory::watchTowerVisualizer},
        {121, &SpellVisualizerFactory::bunkerBusterVisualizer},
        {122, &SpellVisualizerFactory::dragonsTeethVisualizer},
    };
    return table;
}

// Ready copies per deck that holds a card: a cast's visual lives about as long as the card's
// cooldown, so a deck rarely has more than two of one card's spells drawn at once.
constexpr int kSpellReadyPerDeck = 2;
// The ready copies' field effects go back after the flush, before the interface's layout and the
// drawing, as a destroyed one is gone by then.
constexpr int kSpellReadyPumpOrder = Platform::PumpOrder::Layout - 100;

// The component types whose every setting and state a ready copy knows how to put back; a tree
// holding any other is built anew at each cast.
bool SpellReadyKnows(const Platform::Component& c) {
    const std::type_index t = typeid(c);
    return t == typeid(RadiusSpellVisualization) || t == typeid(BombSpellVisualization) ||
           t == typeid(SpawnMultiUnitsSpellVisualization) || t == typeid(BombDescentEffect) ||
           t == typeid(DecalSpawner) || t == typeid(Platform::ParticleSystem) || t == typeid(Platform::MeshFilter) ||
           t == typeid(Platform::MeshRenderer) || t == typeid(ParticleLifetimeModifier) ||
           t == typeid(ParticleDurationModifier) || t == typeid(ParticleDelayModifier) ||
           t == typeid(CarpetBombVisualization) || t == typeid(ArtilleryBarrageVisualization) ||
           t == typeid(StrafingRunVisualization) || t == typeid(Platform::ClipAnimation) ||
           // A source that plays by itself on its first frame remembers having played; a clean-up
           // that adds sources at its start would add more at each.
           (t == typeid(Platform::AudioSource) && !static_cast<const Platform::AudioSource&>(c).playOnAwake) ||
           (t == typeid(AudioCleanUp) && !static_cast<const AudioCleanUp&>(c).shouldCrossfade &&
            !static_cast<const AudioCleanUp&>(c).addLoopingAudioSource);
}

bool SpellReadyFits(Platform::GameObject& root) {
    bool fits = true;
    ForEachInTree<Platform::Component>(root, [&](Platform::Component& c) { fits = fits && SpellReadyKnows(c); });
    return fits;
}

// What a new copy of a tree holds when its calls begin, recorded once on a ready copy (after its
// OnCreate) and put back before each reuse.
struct SpellReadyTree {
    struct Placement {
        Platform::Ref<Platform::GameObject> object;
        glm::vec3 position, scale;
        glm::quat rotation;
        bool active;
    };
    struct Switch {
        Platform::Ref<Platform::Component> component;
        bool enabled;
    };
    struct Particles {
        Platform::Ref<Platform::ParticleSystem> system;
        float duration, startDelay, startLifetime, startSpeed, startSize, simulationSpeed, rateOverTime;
        glm::vec4 startColor;
        bool loop, playOnAwake, emissionEnabled, useUnscaledTime;
    };
    struct Descent {
        Platform::Ref<BombDescentEffect> descent;
        float bombFallDuration, shakeDuration, shakeSpeed, shakeMagnitude, gameSpeedMultiplier;
        glm::vec3 bombStartPos;
        glm::quat bombStartRot, bombEndRot;
    };
    struct Bomb {
        Platform::Ref<BombSpellVisualization> bomb;
        float gameSpeedMultiplier;
    };
    struct Clips {
        Platform::Ref<Platform::ClipAnimation> animation;
        std::vector<Platform::ClipAnimation::State> states;
    };
    struct Sound {
        Platform::Ref<Platform::AudioSource> source;
        SoundSettings settings;
    };
    std::vector<Placement> placements;
    std::vector<Switch> switches;
    std::vector<Particles> particles;
    std::vector<Descent> descents;
    std::vector<Bomb> bombs;
    std::vector<Sound> sounds;
    std::vector<Clips> clips;
    std::vector<Platform::Ref<AudioCleanUp>> cleanUps;

    void Record(Platform::GameObject& object) {
        Platform::Transform& t = object.transform();
        placements.push_back({Platform::Ref<Platform::GameObject>(object), t.localPosition(), t.localScale(), t.localRotation(),
                              object.ActiveSelf()});
        for (size_t i = 0; i < object.ComponentCount(); ++i) {
            Platform::Component& c = object.ComponentAt(i);
            switches.push_back({Platform::Ref<Platform::Component>(c), c.Enabled()});
            if (auto* ps = dynamic_cast<Platform::ParticleSystem*>(&c))
                particles.push_back({Platform::Ref<Platform::ParticleSystem>(*ps), ps->duration, ps->startDelay, ps->startLifetime,
                                     ps->startSpeed, ps->startSize, ps->simulationSpeed, ps->rateOverTime, ps->startColor, ps->loop,
                                     ps->playOnAwake, ps->emissionEnabled, ps->useUnscaledTime});
            if (auto* d = dynamic_cast<BombDescentEffect*>(&c))
                descents.push_back({Platform::Ref<BombDescentEffect>(*d), d->bombFallDuration, d->cameraShakeDuration,
                                    d->cameraShakeSpeed, d->cameraShakeMagnitude, d->gameSpeedMultiplier, d->bombStartPos,
                                    d->bombStartRot, d->bombEndRot});
            if (auto* b = dynamic_cast<BombSpellVisualization*>(&c))
                bombs.push_back({Platform::Ref<BombSpellVisualization>(*b), b->gameSpeedMultiplier});
            if (auto* a = dynamic_cast<Platform::AudioSource*>(&c))
                sounds.push_back({Platform::Ref<Platform::AudioSource>(*a), SoundSettings::Of(*a)});
            if (auto* u = dynamic_cast<AudioCleanUp*>(&c)) cleanUps.emplace_back(*u);
            if (auto* a = dynamic_cast<Platform::ClipAnimation*>(&c))
                clips.push_back({Platform::Ref<Platform::ClipAnimation>(*a), a->States()});
        }
        for (size_t i = 0; i < t.ChildCount(); ++i) Record(t.Child(i).object());
    }

    // On the inactive copy, so that no hook runs.
    void Restore() const {
        for (const Placement& p : placements)
            if (Platform::GameObject* o = p.object.get()) {
                o->transform().SetLocalPosition(p.position);
                o->transform().SetLocalRotation(p.rotation);
                o->transform().SetLocalScale(p.scale);
                o->SetActive(p.active);
            }
        for (const Switch& s : switches)
            if (Platform::Component* c = s.component.get()) c->SetEnabled(s.enabled);
        for (const Particles& p : particles)
            if (Platform::ParticleSystem* ps = p.system.get()) {
                ps->Reset(false);
                ps->duration = p.duration;
                ps->startDelay = p.startDelay;
                ps->startLifetime = p.startLifetime;
                ps->startSpeed = p.startSpeed;
                ps->startSize = p.startSize;
                ps->simulationSpeed = p.simulationSpeed;
                ps->rateOverTime = p.rateOverTime;
                ps->startColor = p.startColor;
                ps->loop = p.loop;
                ps->playOnAwake = p.playOnAwake;
                ps->emissionEnabled = p.emissionEnabled;
                ps->useUnscaledTime = p.useUnscaledTime;
            }
        for (const Descent& d : descents)
            if (BombDescentEffect* e = d.descent.get()) {
                e->bombFallDuration = d.bombFallDuration;
                e->cameraShakeDuration = d.shakeDuration;
                e->cameraShakeSpeed = d.shakeSpeed;
                e->cameraShakeMagnitude = d.shakeMagnitude;
                e->gameSpeedMultiplier = d.gameSpeedMultiplier;
                e->bombStartPos = d.bombStartPos;
                e->bombStartRot = d.bombStartRot;
                e->bombEndRot = d.bombEndRot;
                e->decalSpawner = {};
                e->impacted = false;
            }
        for (const Bomb& b : bombs)
            if (BombSpellVisualization* v = b.bomb.get()) v->gameSpeedMultiplier = b.gameSpeedMultiplier;
        for (const Sound& s : sounds)
            if (Platform::AudioSource* a = s.source.get()) s.settings.PutBack(*a);
        for (const Clips& k : clips)
            if (Platform::ClipAnimation* a = k.animation.get()) {
                a->Stop();
                for (const Platform::ClipAnimation::State& recorded : k.states)
                    if (Platform::ClipAnimation::State* state = (*a)[recorded.name]) *state = recorded;
            }
        for (const Platform::Ref<AudioCleanUp>& u : cleanUps)
            if (AudioCleanUp* cleanUp = u.get()) cleanUp->ClearForReuse();
    }
};

}  // namespace

// One field effect kept with a ready copy.
struct SpellVisualizerFactory::ReadyEffect {
    Platform::Ref<Platform::GameObject> object;
    SpellReadyTree state;
    bool out = false;      // on the field
    bool ending = false;   // lingering until due
    double due = 0;
};

// One ready copy of a card's visualization and its field effects.
struct SpellVisualizerFactory::Ready {
    int32_t cardId = 0;
    Platform::Ref<Platform::GameObject> visual;
    Platform::Ref<SpellVisualization> visualization;
    const Platform::Prefab* effectTemplate = nullptr;   // none when the kind lays no field effect
    std::vector<std::unique_ptr<ReadyEffect>> effects;
    std::unique_ptr<Handle> handle;
    SpellReadyTree visualState;
    bool visualOut = false;     // taken by a cast (until it is back)
    bool visualEnding = false;  // ended, back after the flush of the frame of visualDue
    double visualDue = 0;
    // The visualization's own sound object, which its cast may let go into the scene to fade out
    // (then back under `soundHome` where its clean-up would destroy it).
    Platform::Ref<AudioCleanUp> sound;
    Platform::Ref<Platform::GameObject> soundHome;
    bool hasSound = false;
    bool soundEnding = false;   // faded, back after the flush

    bool SoundHome() const {
        if (!hasSound) return true;
        const AudioCleanUp* s = sound.get();
        const Platform::Transform* parent = s ? s->transform().parent() : nullptr;
        return parent && soundHome && parent == &soundHome->transform() && !soundEnding;
    }
    bool Free() const;
};

// What the spell keeps: its calls go to the visualization while it lives and are dropped after.
class SpellVisualizerFactory::Handle final : public ISpellVisualizer {
public:
    Handle() = default;
    explicit Handle(SpellVisualization& visualization) { Open(visualization); }

    // From now on the calls go to this visualization (a ready copy's new cast).
    void Open(SpellVisualization& visualization) {
        visualization_ = visualization;
        reticle_ = visualization.GetTargetReticleRadius();
        open_ = true;
        released_ = false;
    }
    // The spell has made its last call (RemoveFieldEffectNow), or none was given out yet.
    bool Released() const { return released_; }
    // The visualization has ended: the calls are dropped.
    void Close() { open_ = false; }

    void InitializeFieldEffect(const CardStat& cardStats, Lockstep::Math::Vector2Fixed origin) override {
        if (SpellVisualization* v = Live()) v->InitializeFieldEffect(cardStats, origin);
    }
    void InitializeUnitEffect(Unit& unit) override {
        if (SpellVisualization* v = Live()) v->InitializeUnitEffect(unit);
    }
    void RemoveFieldEffectNow() override {
        released_ = true;
        if (SpellVisualization* v = Live()) v->RemoveFieldEffectNow();
    }
    void RemoveUnitEffectNow(Unit& unit) override {
        if (SpellVisualization* v = Live()) v->RemoveUnitEffectNow(unit);
    }
    int64_t GetTargetReticleRadius() override {
        if (SpellVisualization* v = Live()) reticle_ = v->GetTargetReticleRadius();
        return reticle_;
    }

private:
    // Null once the visualization's object has begun to go: a destroyed visualization does
    // nothing more.
    SpellVisualization* Live() const {
        SpellVisualization* v = open_ ? visualization_.get() : nullptr;
        return v && !v->object().IsDestroyed() ? v : nullptr;
    }

    Platform::Ref<SpellVisualization> visualization_;
    int64_t reticle_ = 0;
    bool open_ = false;
    bool released_ = true;
};

bool SpellVisualizerFactory::Ready::Free() const {
    for (const auto& e : effects)
        if (e->out) return false;
    return !visualOut && visual && visualization && SoundHome() &&
           (!visualization->MayEndBeforeItsSpell() || handle->Released());
}

void SpellVisualizerFactory::ReadyPump::Pump() {
    if (factory) factory->ReturnDueEffects();
}

SpellVisualizerFactory::SpellVisualizerFactory() = default;
SpellVisualizerFactory::~SpellVisualizerFactory() = default;

const std::vector<int32_t>& SpellVisualizerFactory::CardIds() {
    static const std::vector<int32_t> ids = [] {
        std::vector<int32_t> out;
        for (const Entry& e : Table()) out.push_back(e.cardId);
        return out;
    }();
    return ids;
}

Platform::Prefab* SpellVisualizerFactory::TemplateOf(int32_t cardId) {
    for (const Entry& e : Table())
        if (e.cardId == cardId) return &(this->*e.field);
    return nullptr;
}

ISpellVisualizer* SpellVisualizerFactory::CreateVisualizer(int32_t cardId, Spell& spell) {
    const Platform::Prefab* prefab = TemplateOf(cardId);
    if (!prefab || !*prefab) {
        engine().log().Error("SpellVisualizerFactory.CreateVisualizer: " +
                             std::string(prefab ? "an empty template for card id " : "no visualization for card id ") +
                             std::to_string(cardId) + "; the spell is not drawn");
        return nullptr;
    }
    const glm::vec3 at = Vector2FixedEngineExtensions::ToVector3(spell.position);
    // A ready copy, placed as a new one; one more when none is free. Only in the scene that new
    // copies go to.
    Platform::GameObject* holder = ReadyHolder();
    if (holder && holder->scene() == &engine().scenes().Active() &&
        std::find(neverReady_.begin(), neverReady_.end(), cardId) == neverReady_.end()) {
        Ready* ready = nullptr;
        for (const auto& r : ready_)
            if (r->cardId == cardId && r->Free()) {
                ready = r.get();
                break;
            }
        if (!ready) ready = MakeReady(cardId, *prefab);
        if (ready) {
            ready->visualState.Restore();
            ready->visualization->ClearForReuse();
            Platform::GameObject& copy = *ready->visual;
            PutOut(copy, at);
            ready->visualOut = true;
            if (cardId == 76)
                if (auto* strafing = dynamic_cast<StrafingRunVisualization*>(ready->visualization.get()))
                    strafing->strafingRunCard = dynamic_cast<const StrafingRunCard*>(&spell);
            ready->handle->Open(*ready->visualization);
            ++casts_;
            return ready->handle.get();
        }
    }
    Platform::GameObject& copy = CopyAt(engine(), *prefab, at);
    SpellVisualization* visualization = copy.Find<SpellVisualization>();
    if (!visualization) {
        engine().log().Error("SpellVisualizerFactory.CreateVisualizer: the template of card id " +
                             std::to_string(cardId) + " makes no spell visualization; the spell is not drawn");
        engine().Destroy(copy);
        return nullptr;
    }
    if (cardId == 76)
        if (auto* strafing = dynamic_cast<StrafingRunVisualization*>(visualization))
            strafing->strafingRunCard = dynamic_cast<const StrafingRunCard*>(&spell);
    handles_.push_back(std::make_unique<Handle>(*visualization));
    ++casts_;
    return handles_.back().get();
}

void SpellVisualizerFactory::PrepareVisualizer(int32_t cardId) {
    const Platform::Prefab* prefab = TemplateOf(cardId);
    if (!prefab || !*prefab || !ReadyHolder()) return;
    for (int i = 0; i < kSpellReadyPerDeck; ++i)
        if (!MakeReady(cardId, *prefab)) return;
    // Every free copy out in the scene at once and back: the scene's list of roots and the render
    // world's list of what it draws grow now to hold them all, not at a cast.
    const auto soundOf = [](const Ready& r) { return r.sound ? &r.sound->object() : nullptr; };
    std::vector<Ready*> free;
    for (const auto& r : ready_)
        if (r->Free()) free.push_back(r.get());
    for (Ready* r : free) {
        for (Platform::GameObject* o : {r->visual.get(), soundOf(*r)})
            if (o) o->transform().SetParent(nullptr, false);
        for (const auto& e : r->effects)
            if (e->object) e->object->transform().SetParent(nullptr, false);
    }
    for (Ready* r : free) {
        if (r->visual) PutBack(*r->visual);
        for (const auto& e : r->effects)
            if (e->object) PutBack(*e->object);
        if (Platform::GameObject* sound = soundOf(*r)) PutSoundBack(*r, *sound);
    }
}

size_t SpellVisualizerFactory::ReadyCount(int32_t cardId) const noexcept {
    return static_cast<size_t>(std::count_if(ready_.begin(), ready_.end(), [cardId](const auto& r) { return r->cardId == cardId; }));
}

Platform::GameObject* SpellVisualizerFactory::ReadyHolder() {
    if (!readyHolder_ && !object().IsDestroyed()) {
        Platform::GameObject& holder = object().AddChild("Ready");
        holder.SetActive(false);   // the copies wait here, inactive
        readyHolder_ = holder;
    }
    return readyHolder_.get();
}

SpellVisualizerFactory::Ready* SpellVisualizerFactory::MakeReady(int32_t cardId, const Platform::Prefab& prefab) {
    if (!readyHolder_ || std::find(neverReady_.begin(), neverReady_.end(), cardId) != neverReady_.end()) return nullptr;
    Platform::Transform& holder = readyHolder_->transform();
    // Built under the inactive holder first: a kind that cannot be reused goes without a hook run.
    Platform::GameObject& visual = engine().Instantiate(prefab, &holder);
    auto* visualization = visual.Find<SpellVisualization>();
    const Platform::Prefab* effectTemplate = visualization ? visualization->ReadyFieldEffectTemplate() : nullptr;
    Platform::GameObject* effect = effectTemplate && *effectTemplate ? &engine().Instantiate(*effectTemplate, &holder) : nullptr;
    // At most one sound object of its own, below its root.
    size_t cleanUps = 0;
    AudioCleanUp* sound = nullptr;
    ForEachInTree<AudioCleanUp>(visual, [&](AudioCleanUp& u) {
        ++cleanUps;
        sound = &u;
    });
    const bool soundFits = cleanUps == 0 || (cleanUps == 1 && &sound->object() != &visual);
    if (!visualization || !soundFits || !SpellReadyFits(visual) || (effect && !SpellReadyFits(*effect))) {
        engine().Destroy(visual);
        if (effect) engine().Destroy(*effect);
        neverReady_.push_back(cardId);
        return nullptr;
    }
    // Once active, as a new copy is before its first call (OnCreate has run), then put away.
    visual.transform().SetParent(nullptr, false);
    visual.transform().SetParent(&holder, false);
    auto ready = std::make_unique<Ready>();
    ready->cardId = cardId;
    ready->visual = visual;
    ready->visualization = *visualization;
    ready->handle = std::make_unique<Handle>();
    ready->visualState.Record(visual);
    if (effect) {
        ready->effectTemplate = effectTemplate;
        AdoptEffect(*ready, *effect);
        for (int i = 1; i < visualization->ReadyFieldEffectCount(); ++i)
            if (!MakeEffect(*ready)) break;
    }
    if (sound) {
        ready->sound = *sound;
        ready->soundHome = sound->transform().parent()->object();
        ready->hasSound = true;
        sound->keeper = Platform::Ref<Platform::Component>(*this);
    }
    visualization->WarmForReuse(effect);
    visualization->keeper = Platform::Ref<Platform::Component>(*this);
    ready_.push_back(std::move(ready));
    return ready_.back().get();
}

SpellVisualizerFactory::ReadyEffect& SpellVisualizerFactory::AdoptEffect(Ready& ready, Platform::GameObject& effect) {
    // Once active, as a new copy is before its first call (OnCreate has run), then put away.
    effect.transform().SetParent(nullptr, false);
    effect.transform().SetParent(&readyHolder_->transform(), false);
    auto kept = std::make_unique<ReadyEffect>();
    kept->object = effect;
    kept->state.Record(effect);
    ready.effects.push_back(std::move(kept));
    return *ready.effects.back();
}

SpellVisualizerFactory::ReadyEffect* SpellVisualizerFactory::MakeEffect(Ready& ready) {
    if (!readyHolder_ || !ready.effectTemplate || !*ready.effectTemplate) return nullptr;
    Platform::GameObject& effect = engine().Instantiate(*ready.effectTemplate, &readyHolder_->transform());
    if (!SpellReadyFits(effect)) {
        engine().Destroy(effect);
        return nullptr;
    }
    return &AdoptEffect(ready, effect);
}

SpellVisualizerFactory::Ready* SpellVisualizerFactory::ReadyOf(const SpellVisualization& visualization) {
    for (const auto& r : ready_)
        if (r->visualization.get() == &visualization) return r.get();
    return nullptr;
}

void SpellVisualizerFactory::PutOut(Platform::GameObject& copy, glm::vec3 at) {
    engine().Renew(copy);
    copy.transform().SetParent(nullptr, false);
    copy.transform().SetPosition(at);
    copy.transform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void SpellVisualizerFactory::PutBack(Platform::GameObject& copy) {
    if (readyHolder_) copy.transform().SetParent(&readyHolder_->transform(), false);
    else engine().Destroy(copy);
}

void SpellVisualizerFactory::VisualizationEnded(SpellVisualization& visualization, float delay) {
    Ready* ready = ReadyOf(visualization);
    if (!ready || !ready->visualOut) {
        engine().Destroy(visualization.object(), delay);
        return;
    }
    if (ready->visualEnding) return;   // a second end keeps the first one's time, as a destruction does
    // It goes back after the flush of the frame it would be destroyed in, when it would be gone.
    ready->visualEnding = true;
    ready->visualDue = engine().time().Now() + (delay > 0.0f ? static_cast<double>(delay) : 0.0);
    if (!(delay > 0.0f)) ready->handle->Close();
}

Platform::GameObject* SpellVisualizerFactory::TakeFieldEffect(SpellVisualization& visualization, glm::vec3 at) {
    Ready* ready = ReadyOf(visualization);
    if (!ready || !ready->visualOut || ready->visualEnding || !ready->effectTemplate) return nullptr;
    ReadyEffect* kept = nullptr;
    for (const auto& e : ready->effects)
        if (!e->out && e->object) {
            kept = e.get();
            break;
        }
    // More at once than were made ready: one more, which stays.
    if (!kept) kept = MakeEffect(*ready);
    if (!kept) return nullptr;
    kept->state.Restore();
    Platform::GameObject& effect = *kept->object;
    PutOut(effect, at);
    kept->out = true;
    kept->ending = false;
    return &effect;
}

bool SpellVisualizerFactory::FieldEffectEnds(SpellVisualization& visualization, Platform::GameObject& effect, float delay) {
    Ready* ready = ReadyOf(visualization);
    if (!ready) return false;
    for (const auto& e : ready->effects)
        if (e->object.get() == &effect) {
            // Back already, or a second end: the first one's time holds, as a destruction's does.
            if (!e->out || e->ending) return true;
            e->ending = true;
            e->due = engine().time().Now() + (delay > 0.0f ? static_cast<double>(delay) : 0.0);
            return true;
        }
    return false;
}

void SpellVisualizerFactory::SoundFaded(AudioCleanUp& cleanUp) {
    for (const auto& r : ready_)
        if (r->sound.get() == &cleanUp) {
            // It goes back after the flush, when a destroyed one would be gone.
            r->soundEnding = true;
            return;
        }
    engine().Destroy(cleanUp.object());
}

void SpellVisualizerFactory::PutSoundBack(Ready& ready, Platform::GameObject& sound) {
    // Switched off where it is first, as a destruction would (a source still playing stops there).
    sound.SetActive(false);
    if (Platform::GameObject* home = ready.soundHome.get()) sound.transform().SetParent(&home->transform(), false);
    else engine().Destroy(sound);
}

void SpellVisualizerFactory::ReturnDueEffects() {
    const double now = engine().time().Now();
    for (const auto& r : ready_) {
        if (r->soundEnding) {
            r->soundEnding = false;
            if (AudioCleanUp* sound = r->sound.get()) PutSoundBack(*r, sound->object());
        }
        if (r->visualEnding && r->visualDue <= now) {
            r->handle->Close();
            if (SpellVisualization* v = r->visualization.get()) v->BeforeReturn();
            r->visualEnding = false;
            r->visualOut = false;
            if (Platform::GameObject* visual = r->visual.get()) PutBack(*visual);
        }
        for (const auto& e : r->effects)
            if (e->ending && e->due <= now) {
                e->ending = false;
                e->out = false;
                if (Platform::GameObject* effect = e->object.get()) PutBack(*effect);
            }
    }
}

void SpellVisualizerFactory::OnEnabled() {
    if (pumping_) return;
    pump_.factory = this;
    engine().AddPump(Platform::FramePhase::Render, pump_, kSpellReadyPumpOrder);
    pumping_ = true;
}

void SpellVisualizerFactory::OnDisabled() {
    if (!pumping_) return;
    engine().RemovePump(pump_);
    pumping_ = false;
}

void SpellVisualizerFactory::OnDestroyed() {
    OnDisabled();
    // A lingering field effect has no holder to go back to: it goes when it would have. Those still
    // in use go when their visualizations end them (without a keeper, they destroy).
    const double now = engine().time().Now();
    for (const auto& r : ready_) {
        for (const auto& e : r->effects)
            if (Platform::GameObject* effect = e->object.get(); effect && e->out && e->ending)
                engine().Destroy(*effect, static_cast<float>(std::max(e->due - now, 0.0)));
        if (Platform::GameObject* visual = r->visual.get(); visual && r->visualEnding)
            engine().Destroy(*visual, static_cast<float>(std::max(r->visualDue - now, 0.0)));
        if (AudioCleanUp* sound = r->sound.get(); sound && r->soundEnding) engine().Destroy(sound->object());
    }
}

SpellVisualization* SpellVisualizerFactory::BuiltTemplate(Platform::Prefab& prefab) {
    for (const Built& b : built_)
        if (b.prefab == &prefab) return b.visualization.get();
    if (!prefab) return nullptr;
    if (!templates_) {
        Platform::GameObject& holder = object().AddChild("Templates");
        holder.SetActive(false);   // the templates never run
        templates_ = holder;
    }
    Platform::GameObject& built = engine().Instantiate(prefab, &templates_->transform());
    SpellVisualization* visualization = built.Find<SpellVisualization>();
    built_.push_back({&prefab, RefTo(visualization)});
    return visualization;
}

ISpellVisualizer* SpellVisualizerFactory::GetSpellVisualizer(int32_t cardId) {
    Platform::Prefab* prefab = TemplateOf(cardId);
    return BuiltTemplate(prefab ? *prefab : nullVisualizer);
}

Platform::GameObject* SpellVisualizerFactory::CreateDummyVisualizer(int32_t cardId) {
    const Platform::Prefab* prefab = TemplateOf(cardId);
    if (!prefab || !*prefab) return nullptr;
    return &CopyAt(engine(), *prefab, glm::vec3(0.0f));
}

}  // namespace Quarrystone::Drovn::Game::Visuals
