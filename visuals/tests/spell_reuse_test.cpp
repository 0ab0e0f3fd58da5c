// The spell visualizer factory's ready copies: a cast on a reused copy (after a cast of the same
// card that ended early or late, after a cast of another card, or a copy made ready at the
// battle's set-up) goes through its whole life frame for frame as a new copy of the card's
// template does; more casts at once than ready copies all draw, and a card keeps only as many
// copies as were alive at once. The bombing carpet too, whose sound fades out on its own after the
// carpet and whose visualization ends early when the battle's interface is put away.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "battle/simulation/spells/artillery_barrage_card.h"
#include "battle/simulation/spells/carpet_bomb_card.h"
#include "battle/simulation/spells/spell.h"
#include "battle/simulation/spells/strafing_run_card.h"
#include "battle/simulation/card_stat.h"
#include "battle/simulation/game_simulation_context.h"
#include "battle/simulation/spells/spell_card_stats.h"
#include "visuals/audio_clean_up.h"
#include "visuals/audio_manager.h"
#include "visuals/spells/moving_strike_visualizations.h"
#include "presentation/headless/battle_interface.h"
#include "presentation/battle_presentation.h"
#include "visuals/spells/radius_spell_visualizations.h"
#include "visuals/spells/spell_parts.h"
#include "visuals/spells/spell_templates.h"
#include "visuals/spells/spell_visualizer_factory.h"
#include "coordinators/game/game_coordinator.h"
#include "platform/backends/headless/headless_engine.h"
#include "platform/render/animator.h"
#include "platform/render/material.h"
#include "platform/render/particles.h"
#include "platform/render/render_world.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game::Visuals {
namespace {

constexpr float ReuseFrame = 0.05f;

// A coordinator that only holds a battle's rules, for the match speed.
class ReuseRulesCoordinator final : public GameCoordinator {
protected:
    void OnFrame() override {}
    void OnLateFrame() override {}
};

// A battle camera that counts its shakes.
class ReuseShakeCounter final : public DrovnCameraControl {
public:
    void RegisterGameplayUI(GameplayUI*) override {}
    void PlayShake(float, float, float) override { ++shakes; }
    int shakes = 0;
};

// One cast: its card, player, place and stats, and when its spell removes the field effect.
struct ReuseCast {
    int32_t cardId;
    int32_t player;
    Lockstep::Math::Vector2Fixed at;
    int32_t radius;          // milli-units
    int32_t impactDelay;     // ms (bombs)
    int32_t effectDuration;  // ms
    int removeAfter;         // frames after the field effect starts
    bool spawnStats = false; // stats without a spell radius (logged once per visualization)
    int32_t moveSpeed = 0;   // the carpet's, milli-units a second
    int linger = 14;         // frames observed after the removal (a bomb's linger is 0.5 s)
    int putAwayAfter = -1;   // the frame after the field effect's start the battle's interface is put away
    int shots = 1;           // field effects laid (a barrage's shells), one every shotEvery frames
    int shotEvery = 2;
};

std::shared_ptr<CardStat> ReuseStatsOf(const ReuseCast& c) {
    std::shared_ptr<CardStat> stats;
    if (c.cardId == 76) {
        auto strafing = std::make_shared<StrafingRunCardStat>();
        strafing->spellRadius = c.radius;
        strafing->waveDuration = c.impactDelay;
        strafing->waveSpeed = c.moveSpeed;
        stats = strafing;
    } else if (c.cardId == 75 || c.cardId == 83) {
        auto barrage = std::make_shared<ArtilleryBarrageCardStat>();
        barrage->spellRadius = c.radius;
        barrage->damageRadius = c.radius;
        barrage->durationUntilDamage = c.impactDelay;
        barrage->effectDuration = c.effectDuration;
        stats = barrage;
    } else if (c.cardId == 106) {
        auto carpet = std::make_shared<CarpetBombCardStat>();
        carpet->moveVector = c.player == 0 ? Lockstep::Math::Vector2Fixed::Up : Lockstep::Math::Vector2Fixed::Down;
        carpet->moveSpeed = c.moveSpeed;
        stats = carpet;
    } else if (c.cardId == 82 || c.cardId == 105 || c.cardId == 110 || c.cardId == 121) {
        auto bomb = std::make_shared<BombCardStat>();
        bomb->spellRadius = c.radius;
        bomb->impactDelay = c.impactDelay;
        bomb->effectDuration = c.effectDuration;
        stats = bomb;
    } else if (c.cardId == 67 || c.cardId == 77 || c.spawnStats) {
        stats = std::make_shared<SpawnUnitCardStat>();
    } else {
        auto radius = std::make_shared<RadiusSpellCardStat>();
        radius->spellRadius = c.radius;
        radius->effectDuration = c.effectDuration;
        stats = radius;
    }
    stats->playerIndex = c.player;
    return stats;
}

std::string ReuseNumber(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", static_cast<double>(v) + 0.0);
    return text;
}

std::string ReuseVector(glm::vec3 v) { return ReuseNumber(v.x) + "," + ReuseNumber(v.y) + "," + ReuseNumber(v.z); }

// Empty when the lives are the same; else the first frame that differs, both ways.
std::string ReuseDifference(const std::vector<std::string>& got, const std::vector<std::string>& fresh) {
    for (size_t i = 0; i < got.size() || i < fresh.size(); ++i) {
        const std::string a = i < got.size() ? got[i] : "(ended)";
        const std::string b = i < fresh.size() ? fresh[i] : "(ended)";
        if (a == b) continue;
        // From a little before the first character that differs.
        size_t at = 0;
        while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
        const size_t from = at > 160 ? at - 160 : 0;
        return "frame " + std::to_string(i) + ", at " + std::to_string(at) + ":\n  reused " + a.substr(from, 400) +
               "\n  new    " + b.substr(from, 400);
    }
    return {};
}

// What the simulation keeps of a new copy, as the factory gave out before it kept copies: the
// calls after the visualization's object began to go are dropped.
class ReuseFreshHandle final : public ISpellVisualizer {
public:
    Platform::Ref<SpellVisualization> visualization;

    void InitializeFieldEffect(const CardStat& stats, Lockstep::Math::Vector2Fixed origin) override {
        if (SpellVisualization* v = Live()) v->InitializeFieldEffect(stats, origin);
    }
    void InitializeUnitEffect(Unit& unit) override {
        if (SpellVisualization* v = Live()) v->InitializeUnitEffect(unit);
    }
    void RemoveFieldEffectNow() override {
        if (SpellVisualization* v = Live()) v->RemoveFieldEffectNow();
    }
    void RemoveUnitEffectNow(Unit& unit) override {
        if (SpellVisualization* v = Live()) v->RemoveUnitEffectNow(unit);
    }
    int64_t GetTargetReticleRadius() override { return Live() ? Live()->GetTargetReticleRadius() : 0; }

private:
    SpellVisualization* Live() const {
        SpellVisualization* v = visualization.get();
        return v && !v->object().IsDestroyed() ? v : nullptr;
    }
};

class SpellReuseTest : public ::testing::Test {
protected:
    SpellReuseTest() {
        eng.scenes().Register(0, "Battle", [this](Platform::Scene& scene) {
            Platform::GameObject& audio = scene.CreateRoot("AudioManager");
            Platform::AudioSource& card = audio.AddChild("CardSource").Add<Platform::AudioSource>();
            audio.Add<AudioManager>().cardAudioSource = card;
            camera = scene.CreateRoot("Camera0").Add<ReuseShakeCounter>();
            Platform::GameObject& spells = scene.CreateRoot("SpellVisualizerFactory");
            SpellVisualizerFactoryTemplate()(spells);
            factory = *spells.Find<SpellVisualizerFactory>();
        });
        eng.Boot(0);
        DrovnCameraControl::drovnCameras(eng.engine())[0] = *camera;
        eng.Step(1, ReuseFrame);
        baseRoots = eng.scenes().Active().RootCount();
    }

    // What the frame shows of the spells: every active object of the roots made since the
    // fixture's, depth first (name, world placement, components with their states), what the
    // render world draws, the camera's shakes and the card sounds.
    std::string Observe() {
        std::string out;
        const std::function<void(Platform::GameObject&)> walk = [&](Platform::GameObject& o) {
            if (!o.ActiveInHierarchy()) return;
            const Platform::Transform& t = o.transform();
            const glm::quat r = t.Rotation();
            out += "[" + o.name() + " " + ReuseVector(t.Position()) + " " + ReuseVector(t.LossyScale()) + " " +
                   ReuseNumber(r.w) + "," + ReuseNumber(r.x) + "," + ReuseNumber(r.y) + "," + ReuseNumber(r.z);
            for (size_t i = 0; i < o.ComponentCount(); ++i) {
                Platform::Component& c = o.ComponentAt(i);
                out += std::string(" ") + typeid(c).name() + (c.Enabled() ? "+" : "-");
                if (auto* ps = dynamic_cast<Platform::ParticleSystem*>(&c))
                    out += "(" + std::to_string(ps->ParticleCount()) + " " + std::to_string(ps->IsPlaying()) +
                           std::to_string(ps->IsEmitting()) + " " + ReuseNumber(ps->Time()) + " " +
                           std::to_string(ps->Emitted()) + " " + ReuseNumber(ps->startLifetime) + " " +
                           ReuseNumber(ps->duration) + " " + std::to_string(ps->playOnAwake) + ")";
                if (auto* d = dynamic_cast<BombDescentEffect*>(&c))
                    out += "(" + std::to_string(d->impacted) + " " + ReuseNumber(d->bombFallDuration) + " " +
                           ReuseNumber(d->cameraShakeDuration) + ")";
                if (auto* b = dynamic_cast<BombSpellVisualization*>(&c)) out += "(" + ReuseNumber(b->gameSpeedMultiplier) + ")";
                if (auto* a = dynamic_cast<Platform::AudioSource*>(&c))
                    out += "(" + std::string(a->clip ? a->clip->name : "-") + " " + std::to_string(a->IsPlaying()) + " " +
                           ReuseNumber(a->Time()) + " " + ReuseNumber(a->volume) + " " + ReuseNumber(a->pitch) + " " +
                           ReuseNumber(a->spatialBlend) + std::to_string(a->loop) + std::to_string(a->mute) + ")";
                if (auto* u = dynamic_cast<AudioCleanUp*>(&c))
                    out += "(" + std::to_string(u->isDead) + std::to_string(u->destroyAudioSource) + " " +
                           ReuseNumber(u->currentVolume) + " " + ReuseNumber(u->isDead ? static_cast<float>(eng.engine().time().Now() - u->timeOfDeath) : 0.0f) + " " +
                           std::to_string(static_cast<bool>(u->audioSource1)) + ")";
                if (auto* clips = dynamic_cast<Platform::ClipAnimation*>(&c))
                    for (const Platform::ClipAnimation::State& state : clips->States())
                        out += "(" + state.name + " " + std::to_string(state.enabled) + " " + ReuseNumber(state.weight) + " " +
                               ReuseNumber(state.time) + ")";
                if (auto* carpet = dynamic_cast<CarpetBombVisualization*>(&c))
                    out += "(" + ReuseNumber(carpet->rollingShakeCooldown) + " " + std::to_string(static_cast<bool>(carpet->fieldEffect)) +
                           std::to_string(carpet->carpetBombStats != nullptr) +
                           std::to_string(static_cast<bool>(carpet->fieldEffectParticles)) + ")";
            }
            out += "]";
            for (size_t i = 0; i < t.ChildCount(); ++i) walk(t.Child(i).object());
        };
        Platform::Scene& scene = eng.scenes().Active();
        for (size_t i = baseRoots; i < scene.RootCount(); ++i) walk(scene.Root(i));
        out += " drawn " + std::to_string(Platform::RenderWorld::Of(eng.engine()).Drawn().size());
        out += " shakes " + std::to_string(camera->shakes - shakesBefore);
        out += " sounds " + std::to_string(Sounds() - soundsBefore);
        out += " played " + std::to_string(Played() - playedBefore);
        out += " logged " + std::to_string(eng.logs().Lines().size() - logsBefore);
        for (size_t i = logsBefore; i < eng.logs().Lines().size(); ++i) out += " [" + std::string(eng.logs().Lines()[i].text) + "]";
        return out;
    }
    size_t Sounds() {
        return Platform::AudioSystem::Of(eng.engine()).recorder().Clips(Platform::AudioRecord::Kind::OneShot).size();
    }
    // The sources' own plays and stops.
    size_t Played() {
        const Platform::AudioRecorder& recorder = Platform::AudioSystem::Of(eng.engine()).recorder();
        return recorder.Clips(Platform::AudioRecord::Kind::Play).size() + recorder.Clips(Platform::AudioRecord::Kind::Stop).size();
    }

    // The battle's interface, which a carpet watches: shown from now on, put away by PutAway.
    void ShowInterface() {
        if (inGame) return;
        Platform::GameObject& master = eng.engine().CreateObject("GameMaster");
        PlayerModelCoordinator& pmc = master.Add<PlayerModelCoordinator>();
        master.Add<GameMaster>(pmc, true);
        Platform::GameObject& ui = eng.engine().CreateObject("GameplayUI");
        HeadlessGameplayUI& gameplay = ui.Add<HeadlessGameplayUI>();
        Platform::GameObject& shown = ui.AddChild("InGame");
        gameplay.inGameDisabler = shown;
        pmc.gameplayUI = gameplay;
        inGame = shown;
        eng.Step(1, ReuseFrame);   // their start, and what it logs, before the casts
        baseRoots = eng.scenes().Active().RootCount();
    }

    // The cast's whole life, observed after each call and each frame until its field effect's
    // linger has run out. Through the factory, or (`fresh`) on a new copy of the card's template as
    // the factory made one for every cast before it kept them.
    std::vector<std::string> Life(const ReuseCast& c, bool fresh = false) {
        eng.engine().random().Seed(99);   // the same draws for every cast compared
        shakesBefore = camera->shakes;
        soundsBefore = Sounds();
        playedBefore = Played();
        logsBefore = eng.logs().Lines().size();
        std::vector<std::string> seen;
        // A strafing run's visualization reads its wave's direction from its card.
        StrafingRunCard spell;
        spell.position = c.at;
        spell.moveVector = c.player == 0 ? Lockstep::Math::Vector2Fixed{600, 800} : Lockstep::Math::Vector2Fixed{-1000, 0};
        ISpellVisualizer* v = nullptr;
        if (fresh) {
            const Platform::Prefab* prefab = nullptr;
            if (c.cardId == 82) prefab = &factory->fireBombVisualizer;
            if (c.cardId == 105) prefab = &factory->rocketStrikeVisualizer;
            if (c.cardId == 101) prefab = &factory->chargeVisualizer;
            if (c.cardId == 67) prefab = &factory->landminesVisualizer;
            if (c.cardId == 77) prefab = &factory->paratroopersVisualizer;
            if (c.cardId == 106) prefab = &factory->carpetBombVisualizer;
            if (c.cardId == 75) prefab = &factory->bombingRunVisualizer;
            if (c.cardId == 76) prefab = &factory->strafingRunVisualizer;
            if (c.cardId == 83) prefab = &factory->artilleryBarrageVisualizer;
            EXPECT_NE(prefab, nullptr);
            SpellVisualization* copy =
                CopyAt(eng.engine(), *prefab, Vector2FixedEngineExtensions::ToVector3(c.at)).Find<SpellVisualization>();
            freshHandle.visualization = RefTo(copy);
            if (auto* strafing = dynamic_cast<StrafingRunVisualization*>(copy)) strafing->strafingRunCard = &spell;
            v = copy ? &freshHandle : nullptr;
        } else {
            v = factory->CreateVisualizer(c.cardId, spell);
        }
        EXPECT_NE(v, nullptr);
        if (!v) return seen;
        seen.push_back(Observe());
        eng.Step(1, ReuseFrame);
        seen.push_back(Observe());
        const std::shared_ptr<CardStat> stats = ReuseStatsOf(c);
        v->InitializeFieldEffect(*stats, c.at);
        seen.push_back(Observe());
        for (int frame = 0, shot = 1; frame < c.removeAfter; ++frame) {
            if (frame == c.putAwayAfter && inGame) inGame->SetActive(false);
            eng.Step(1, ReuseFrame);
            seen.push_back(Observe());
            if (shot < c.shots && (frame + 1) % c.shotEvery == 0) {
                v->InitializeFieldEffect(*stats, c.at + Lockstep::Math::Vector2Fixed{1500, -700} * static_cast<int64_t>(shot));
                seen.push_back(Observe());
                ++shot;
            }
        }
        v->RemoveFieldEffectNow();
        seen.push_back(Observe());
        for (int frame = 0; frame < c.linger; ++frame) {
            eng.Step(1, ReuseFrame);
            seen.push_back(Observe());
        }
        if (inGame) inGame->SetActive(true);
        return seen;
    }

    Platform::HeadlessEngine eng;
    Platform::Ref<SpellVisualizerFactory> factory;
    Platform::Ref<ReuseShakeCounter> camera;
    size_t baseRoots = 0;
    int shakesBefore = 0;
    size_t soundsBefore = 0;   // the shakes, sounds and log lines of the casts before, left out of Observe
    size_t playedBefore = 0;
    size_t logsBefore = 0;
    Platform::Ref<Platform::GameObject> inGame;
    ReuseFreshHandle freshHandle;
};

struct ReuseCase {
    ReuseCast cast;      // the one compared
    ReuseCast before;    // of the same card, differing in everything
    ReuseCast other;     // of another card
};

const std::vector<ReuseCase>& ReuseCases() {
    static const std::vector<ReuseCase> cases{
        // A bomb; before it one of the same card removed in mid-fall, by the other player.
        {{82, 0, {3000, -8000}, 2000, 600, 1500, 40}, {82, 1, {-5000, 12000}, 4000, 900, 800, 5}, {101, 0, {0, 0}, 3000, 0, 1000, 20}},
        // Turned by the cast point's side, with a random offset.
        {{105, 1, {-4000, 6000}, 3000, 400, 1000, 30}, {105, 0, {6000, -2000}, 1000, 700, 2000, 45}, {82, 1, {1000, 1000}, 2000, 500, 500, 25}},
        // A disc on the ground.
        {{101, 1, {2000, 15000}, 2500, 0, 1200, 24}, {101, 0, {-7000, 0}, 6000, 0, 3000, 3}, {67, 0, {0, 5000}, 0, 0, 0, 12}},
        // A marker.
        {{67, 0, {-1000, -3000}, 0, 0, 0, 16}, {67, 1, {5000, 9000}, 0, 0, 0, 2}, {105, 0, {2000, 2000}, 2000, 300, 600, 30}},
        // Stats that a radius visualization logs once.
        {{101, 0, {1000, 2000}, 0, 0, 0, 6, true}, {101, 1, {0, 0}, 0, 0, 0, 3, true}, {82, 0, {0, 0}, 2000, 300, 300, 12}},
        // No field effect.
        {{77, 0, {500, 500}, 0, 0, 0, 8}, {77, 1, {-500, 800}, 0, 0, 0, 1}, {82, 0, {0, 0}, 2000, 300, 300, 12}},
        // A carpet that shakes the cameras and sounds; before it one of the other player's that ended
        // before its sound began (its sound still begins, loose in the scene, and fades out).
        {{106, 0, {2000, -10000}, 0, 0, 0, 30, false, 4000, 60},
         {106, 1, {-3000, 12000}, 0, 0, 0, 4, false, 2500, 60},
         {82, 0, {0, 0}, 2000, 300, 300, 12}},
        // A barrage of six shells with its looping sound; before it one of three shells by the other
        // player, removed while they fell.
        {{83, 0, {1000, -6000}, 2000, 600, 900, 30, false, 0, 60, -1, 6, 3},
         {83, 1, {-4000, 7000}, 3000, 800, 400, 5, false, 0, 60, -1, 3, 1},
         {101, 0, {0, 0}, 3000, 0, 1000, 20}},
        // A bombing run: its aircraft turned for the other side, its sound once.
        {{75, 1, {3000, 5000}, 2500, 500, 700, 28, false, 0, 20, -1, 9, 2},
         {75, 0, {-2000, -3000}, 1500, 900, 1200, 12, false, 0, 20, -1, 4, 2},
         {106, 0, {0, 0}, 0, 0, 0, 6, false, 3000, 60}},
        // A strafing run of three waves, the second cutting the first short; before it one of the
        // other player's ended in its first wave.
        {{76, 0, {2000, -3000}, 1500, 800, 0, 40, false, 6000, 40, -1, 3, 12},
         {76, 1, {-1000, 4000}, 1500, 1200, 0, 6, false, 9000, 40, -1, 1, 2},
         {83, 0, {0, 0}, 2000, 600, 900, 8, false, 0, 60, -1, 2, 3}},
        // Player 1's carpet, turned about; before it a disc of another card and a marker.
        {{106, 1, {0, 20000}, 0, 0, 0, 14, false, 6000, 60},
         {101, 0, {-7000, 0}, 6000, 0, 3000, 3},
         {67, 0, {0, 5000}, 0, 0, 0, 12}},
    };
    return cases;
}

TEST_F(SpellReuseTest, AReusedCastLivesFrameForFrameAsANewCopyOfItsTemplate) {
    for (const ReuseCase& c : ReuseCases()) {
        SCOPED_TRACE("card " + std::to_string(c.cast.cardId));
        const std::vector<std::string> fresh = Life(c.cast, true);
        ASSERT_GT(fresh.size(), 10u);
        ASSERT_EQ(eng.scenes().Active().RootCount(), baseRoots);   // all gone
        // Its first cast through the factory, a copy made then.
        EXPECT_EQ(ReuseDifference(Life(c.cast), fresh), "");
        EXPECT_GT(factory->ReadyCount(c.cast.cardId), 0u);   // kept
        // After a cast of the same card that differed in everything and ended early, and one of
        // another card: the same copy again.
        Life(c.before);
        Life(c.other);
        const size_t copies = factory->ReadyCount(c.cast.cardId);
        EXPECT_EQ(ReuseDifference(Life(c.cast), fresh), "");
        EXPECT_EQ(factory->ReadyCount(c.cast.cardId), copies);
        ASSERT_EQ(eng.scenes().Active().RootCount(), baseRoots);
    }
}

// The same at one and a half times the match speed, which a bomb's descent applies when it starts.
TEST_F(SpellReuseTest, AtTheMatchSpeedAReusedCastLivesAsANewCopy) {
    Platform::GameObject& root = eng.engine().CreateObject("Coordinator");
    ReuseRulesCoordinator& coordinator = root.Add<ReuseRulesCoordinator>();
    coordinator.gameSimulationContext = std::make_unique<GameSimulationContext>();
    auto rules = std::make_shared<SharedDataDefinitions::BattleRuleset>();
    rules->MatchRuleset = SharedDataDefinitions::MatchRuleset{};
    rules->MatchRuleset->GameSpeedMultiplier = 1500;
    coordinator.gameSimulationContext->ruleset = rules;
    baseRoots = eng.scenes().Active().RootCount();
    for (const ReuseCase& c : ReuseCases()) {
        SCOPED_TRACE("card " + std::to_string(c.cast.cardId));
        const std::vector<std::string> fresh = Life(c.cast, true);
        Life(c.before);
        Life(c.other);
        EXPECT_EQ(ReuseDifference(Life(c.cast), fresh), "");
    }
}

// A copy made ready at the set-up, before the first frame of its cast, lives as a new copy too.
TEST_F(SpellReuseTest, ACopyMadeReadyAtTheSetUpLivesAsANewCopy) {
    for (const ReuseCase& c : ReuseCases()) {
        SCOPED_TRACE("card " + std::to_string(c.cast.cardId));
        const std::vector<std::string> fresh = Life(c.cast, true);
        const size_t before = factory->ReadyCount(c.cast.cardId);   // a card of an earlier row has some
        factory->PrepareVisualizer(c.cast.cardId);
        EXPECT_EQ(factory->ReadyCount(c.cast.cardId), before + 2);
        eng.Step(3, ReuseFrame);
        EXPECT_EQ(Observe(), fresh.back());   // nothing of them shows
        EXPECT_EQ(ReuseDifference(Life(c.cast), fresh), "");
        EXPECT_EQ(factory->ReadyCount(c.cast.cardId), before + 2);
    }
}

TEST_F(SpellReuseTest, MoreCastsAtOnceThanReadyCopiesAllDrawAndTheCardKeepsAsManyAsWereAlive) {
    factory->PrepareVisualizer(82);
    ASSERT_EQ(factory->ReadyCount(82), 2u);
    const size_t handles = factory->HandleCount();
    auto stats = std::make_shared<BombCardStat>();
    stats->spellRadius = 2000;
    stats->impactDelay = 500;
    stats->effectDuration = 1000;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::vector<Spell> spells(3);
        std::vector<ISpellVisualizer*> casts;
        for (size_t i = 0; i < spells.size(); ++i) {
            spells[i].position = {static_cast<int64_t>(i) * 4000, 2000};
            casts.push_back(factory->CreateVisualizer(82, spells[i]));
            ASSERT_NE(casts.back(), nullptr);
            casts.back()->InitializeFieldEffect(*stats, spells[i].position);
        }
        EXPECT_NE(casts[0], casts[1]);
        EXPECT_NE(casts[1], casts[2]);
        eng.Step(2, ReuseFrame);
        // Three field effects on the field, each with its particle systems and bomb drawn.
        size_t effects = 0, drawn = 0;
        Platform::Scene& scene = eng.scenes().Active();
        for (size_t i = baseRoots; i < scene.RootCount(); ++i)
            if (BombDescentEffect* d = scene.Root(i).Find<BombDescentEffect>()) {
                ++effects;
                EXPECT_TRUE(d->IsActiveAndEnabled());
                EXPECT_NEAR(d->transform().Position().x, static_cast<float>(effects - 1) * 4.0f, 1e-4f);
            }
        for (Platform::DrawnComponent* c : Platform::RenderWorld::Of(eng.engine()).Drawn())
            if (c->object().scene() == &scene && c->transform().Position().y < 20.0f) ++drawn;
        EXPECT_EQ(effects, 3u);
        EXPECT_GE(drawn, 3u * 4u);   // a bomb, its trail, the impact and the haze each
        for (ISpellVisualizer* v : casts) v->RemoveFieldEffectNow();
        eng.Step(14, ReuseFrame);
        EXPECT_EQ(scene.RootCount(), baseRoots);
        // One more was made for the third, and it stays; no more after.
        EXPECT_EQ(factory->ReadyCount(82), 3u);
        EXPECT_EQ(factory->HandleCount(), handles + 1);
    }
    EXPECT_EQ(factory->CastCount(), 9u);
}

// The spell's calls after its visualization ended are dropped until the copy's next cast.
TEST_F(SpellReuseTest, AnEndedCastsCallsAreDropped) {
    Spell spell;
    ISpellVisualizer* v = factory->CreateVisualizer(101, spell);
    ASSERT_NE(v, nullptr);
    auto stats = std::make_shared<RadiusSpellCardStat>();
    stats->spellRadius = 2000;
    v->InitializeFieldEffect(*stats, {});
    v->RemoveFieldEffectNow();
    eng.Step(14, ReuseFrame);
    const std::string before = Observe();
    v->InitializeFieldEffect(*stats, {});
    v->RemoveFieldEffectNow();
    eng.Step(1, ReuseFrame);
    EXPECT_EQ(Observe(), before);
    EXPECT_EQ(eng.scenes().Active().RootCount(), baseRoots);
}

// The battle's interface put away while a carpet rolls: its visualization ends then, before its
// spell's last call, and goes back to the card's copies in that frame (a new one would be destroyed
// then); its carpet lingers and its sound fades out as a new copy's do, and the reused copy's next
// cast lives as a new copy's too.
TEST_F(SpellReuseTest, ACarpetEndedByTheInterfaceLivesAsANewCopyAndItsCopyServesAgain) {
    ShowInterface();
    const ReuseCast early{106, 0, {1000, -5000}, 0, 0, 0, 20, false, 3000, 60, 12};
    const ReuseCast plain{106, 1, {-2000, 9000}, 0, 0, 0, 16, false, 5000, 60};
    const std::vector<std::string> freshEarly = Life(early, true);
    const std::vector<std::string> freshPlain = Life(plain, true);
    ASSERT_EQ(eng.scenes().Active().RootCount(), baseRoots);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        EXPECT_EQ(ReuseDifference(Life(early), freshEarly), "");
        EXPECT_EQ(ReuseDifference(Life(plain), freshPlain), "");
        EXPECT_EQ(factory->ReadyCount(106), 1u);
    }
    // In the frame the interface goes, the visualization is back: nothing of it is in the scene.
    Spell spell;
    ISpellVisualizer* v = factory->CreateVisualizer(106, spell);
    ASSERT_NE(v, nullptr);
    const std::shared_ptr<CardStat> stats = ReuseStatsOf(early);
    v->InitializeFieldEffect(*stats, early.at);
    eng.Step(3, ReuseFrame);
    inGame->SetActive(false);
    eng.Step(1, ReuseFrame);
    Platform::Scene& scene = eng.scenes().Active();
    for (size_t i = baseRoots; i < scene.RootCount(); ++i) EXPECT_EQ(scene.Root(i).Find<CarpetBombVisualization>(), nullptr);
    inGame->SetActive(true);
    v->RemoveFieldEffectNow();
    eng.Step(60, ReuseFrame);
    EXPECT_EQ(scene.RootCount(), baseRoots);
}

// A carpet ended early whose spell still runs keeps its copy: a cast in the meantime gets another,
// which the first spell's late calls do not reach; once the first spell has made its last call,
// its copy serves again.
TEST_F(SpellReuseTest, AnEarlyEndedCarpetsCopyWaitsForItsSpellsLastCall) {
    ShowInterface();
    const std::shared_ptr<CardStat> stats = ReuseStatsOf({106, 0, {}, 0, 0, 0, 0, false, 4000});
    Spell first, second;
    ISpellVisualizer* a = factory->CreateVisualizer(106, first);
    ASSERT_NE(a, nullptr);
    a->InitializeFieldEffect(*stats, {});
    eng.Step(2, ReuseFrame);
    inGame->SetActive(false);   // the end screen: the carpet ends while its spell runs on
    eng.Step(1, ReuseFrame);
    inGame->SetActive(true);
    eng.Step(60, ReuseFrame);   // its carpet and its sound are gone too
    EXPECT_EQ(eng.scenes().Active().RootCount(), baseRoots);
    EXPECT_EQ(factory->ReadyCount(106), 1u);

    ISpellVisualizer* b = factory->CreateVisualizer(106, second);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(factory->ReadyCount(106), 2u);   // one more: the first is still its spell's
    b->InitializeFieldEffect(*stats, {0, 3000});
    eng.Step(2, ReuseFrame);
    const auto carpetOf = [&]() -> CarpetBombVisualization* {
        Platform::Scene& scene = eng.scenes().Active();
        for (size_t i = baseRoots; i < scene.RootCount(); ++i)
            if (auto* carpet = scene.Root(i).Find<CarpetBombVisualization>()) return carpet;
        return nullptr;
    };
    CarpetBombVisualization* rolling = carpetOf();
    ASSERT_NE(rolling, nullptr);
    ASSERT_TRUE(rolling->fieldEffect);
    // The first spell's late calls go nowhere.
    a->InitializeFieldEffect(*stats, {5000, 0});
    a->RemoveFieldEffectNow();
    eng.Step(1, ReuseFrame);
    EXPECT_EQ(carpetOf(), rolling);
    EXPECT_TRUE(rolling->fieldEffect);
    size_t carpets = 0;
    Platform::Scene& scene = eng.scenes().Active();
    for (size_t i = baseRoots; i < scene.RootCount(); ++i)
        if (scene.Root(i).Find<Platform::ParticleSystem>()) ++carpets;
    EXPECT_EQ(carpets, 1u);
    b->RemoveFieldEffectNow();
    eng.Step(60, ReuseFrame);
    EXPECT_EQ(scene.RootCount(), baseRoots);
    // Both copies free now: two more casts take them, none is made.
    Spell third, fourth;
    EXPECT_NE(factory->CreateVisualizer(106, third), nullptr);
    EXPECT_NE(factory->CreateVisualizer(106, fourth), nullptr);
    EXPECT_EQ(factory->ReadyCount(106), 2u);
}

TEST_F(SpellReuseTest, MoreCarpetsAtOnceThanReadyCopiesAllRollAndTheCardKeepsAsManyAsWereAlive) {
    factory->PrepareVisualizer(106);
    ASSERT_EQ(factory->ReadyCount(106), 2u);
    const size_t handles = factory->HandleCount();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::vector<Spell> spells(3);
        std::vector<ISpellVisualizer*> casts;
        for (size_t i = 0; i < spells.size(); ++i) {
            spells[i].position = {static_cast<int64_t>(i) * 6000, -4000};
            casts.push_back(factory->CreateVisualizer(106, spells[i]));
            ASSERT_NE(casts.back(), nullptr);
            const std::shared_ptr<CardStat> stats = ReuseStatsOf({106, 0, {}, 0, 0, 0, 0, false, 2000});
            casts.back()->InitializeFieldEffect(*stats, spells[i].position);
        }
        EXPECT_NE(casts[0], casts[1]);
        EXPECT_NE(casts[1], casts[2]);
        EXPECT_NE(casts[0], casts[2]);
        eng.Step(12, ReuseFrame);   // past the sound's delay
        // Three carpets rolling up the field side by side, each with its fire, its band and its
        // sound playing under it.
        std::vector<float> xs;
        Platform::Scene& scene = eng.scenes().Active();
        for (size_t i = baseRoots; i < scene.RootCount(); ++i)
            if (scene.Root(i).Find<Platform::ParticleSystem>()) {
                Platform::GameObject& carpet = scene.Root(i);
                xs.push_back(carpet.transform().Position().x);
                EXPECT_NEAR(carpet.transform().Position().z, -4.0f + 2.0f * 12 * ReuseFrame, 1e-3f);
                Platform::AudioSource* sound = carpet.FindInChildren<Platform::AudioSource>();
                ASSERT_NE(sound, nullptr);
                EXPECT_TRUE(sound->IsPlaying());
            }
        EXPECT_EQ(xs, (std::vector<float>{0.0f, 6.0f, 12.0f}));
        size_t drawn = 0;
        for (Platform::DrawnComponent* c : Platform::RenderWorld::Of(eng.engine()).Drawn())
            if (c->object().scene() == &scene) ++drawn;
        EXPECT_EQ(drawn, 3u * 2u);   // the fire and the band each
        for (ISpellVisualizer* v : casts) v->RemoveFieldEffectNow();
        eng.Step(60, ReuseFrame);
        EXPECT_EQ(scene.RootCount(), baseRoots);
        // One more was made for the third, and it stays; no more after.
        EXPECT_EQ(factory->ReadyCount(106), 3u);
        EXPECT_EQ(factory->HandleCount(), handles + 1);
    }
    EXPECT_EQ(factory->CastCount(), 9u);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Visuals
