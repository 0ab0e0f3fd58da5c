// The unit visualizer factory's kept unit visuals: a deploy on a reused copy (after a life of the
// same id that died or was unspawned, flashed, changed side, on either side, and after one of
// another id) goes through its whole life frame for frame as a new copy of the id's template does;
// more deployed at once than kept all draw, and an id keeps only as many as were alive at once;
// Refs from outside to a visual that went back read null as after a destruction; kinds that are
// not kept are built and destroyed as before.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "battle/simulation/game_simulation_context.h"
#include "battle/units/tests/support/inert_components.h"
#include "coordinators/game/game_coordinator.h"
#include "platform/audio/audio.h"
#include "platform/backends/headless/headless_engine.h"
#include "platform/render/animator.h"
#include "platform/render/material.h"
#include "platform/render/particles.h"
#include "platform/render/render_world.h"
#include "rules/names.h"
#include "visuals/audio_manager.h"
#include "visuals/health/camera_health_bars.h"
#include "visuals/tests/support/loose_unit.h"
#include "visuals/units/resource_loading_unit_visualizer_factory.h"
#include "visuals/units/unit_visual_pool.h"
#include "visuals/units/unit_visualizer.h"
#include "visuals/units/unit_visualizer_factory.h"
#include "visuals/units/unit_visualizer_templates.h"

namespace Quarrystone::Drovn::Game {
namespace {

using Testing::LooseUnit;

constexpr float UnitReuseFrame = 1.0f / 30;

// A battle's coordinator with a context and no simulation: the visuals follow their loose units.
class UnitReuseCoordinator final : public GameCoordinator {};

class UnitReuseLife final : public Testing::InertUnitLife {
public:
    int64_t currentLife() const override { return 60000; }
};

std::string UnitReuseNumber(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", static_cast<double>(v) + 0.0);
    return text;
}

std::string UnitReuseVector(glm::vec4 v) {
    return UnitReuseNumber(v.x) + "," + UnitReuseNumber(v.y) + "," + UnitReuseNumber(v.z) + "," + UnitReuseNumber(v.w);
}

// Empty when the lives are the same; else the first frame that differs, both ways.
std::string UnitReuseDifference(const std::vector<std::string>& got, const std::vector<std::string>& fresh) {
    for (size_t i = 0; i < got.size() || i < fresh.size(); ++i) {
        const std::string a = i < got.size() ? got[i] : "(ended)";
        const std::string b = i < fresh.size() ? fresh[i] : "(ended)";
        if (a == b) continue;
        // From a little before the first character that differs.
        size_t at = 0;
        while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
        const size_t from = at > 200 ? at - 200 : 0;
        return "frame " + std::to_string(i) + ":\n  reused ..." + a.substr(from, 400) + "\n  new    ..." + b.substr(from, 400);
    }
    return {};
}

// One unit's life: its id, owner, where it walks, what happens to it, and how it ends.
struct UnitReuseScript {
    int32_t unitId;
    int32_t player;
    Lockstep::Math::Vector2Fixed from, step;   // its place, and how far it walks each frame
    int32_t rotation;                          // milli-degrees
    int walkFrames;                            // before the ending
    int flashAt = -1;                          // the frame of a hit's flash; -1: none
    int attackAt = -1;                         // the frame an attack starts; -1: none
    int sideChangeAt = -1;                     // the frame it changes owner; -1: none
    bool unspawn = false;                      // unspawned rather than killed
    bool knockback = false;                    // knocked back at the middle of its walk
};

class UnitReuseTest : public ::testing::Test {
protected:
    UnitReuseTest() {
        eng.scenes().Register(0, "Battle", [this](Platform::Scene& scene) {
            audio = scene.CreateRoot("AudioManager").Add<Visuals::AudioManager>();
            coordinator = scene.CreateRoot("GameCoordinator").Add<UnitReuseCoordinator>();
            Platform::GameObject& factoryObject = scene.CreateRoot("UnitVisualizerFactory");
            factory = factoryObject.Add<UnitVisualizerFactory>();
        });
        eng.Boot(0);
        coordinator->gameSimulationContext = std::make_unique<GameSimulationContext>();
        coordinator->unitVisualizerFactory = factory->object();
        factory->unitVisualizers = UnitVisualizerTemplates(SharedDataDefinitions::Names::UnitNames.size());
        factory->damageColor = {glm::vec4{1, 0.2f, 0.2f, 1}, glm::vec4{0.2f, 0.2f, 1, 1}};
        factory->deathColor = glm::vec4{0.15f, 0.1f, 0.05f, 1};
        namespace Property = Platform::MaterialProperty;
        factory->unspawnMaterial = std::make_shared<Platform::Material>(
            "Custom/Dissolve",
            std::vector<Platform::Material::Property>{{Platform::PropertyToId(Property::DissolveAmount),
                                                       std::string(Property::DissolveAmount), 1.0f}});
        eng.Step(1, UnitReuseFrame);
        baseRoots = eng.scenes().Active().RootCount();
    }

    // What the frame shows of the units: every active object of the roots made since the
    // fixture's, depth first (name, world placement, components with their states), what the
    // render world draws, the health bars, the unit sounds and the log lines.
    std::string Observe() {
        std::string out;
        const std::function<void(Platform::GameObject&)> walk = [&](Platform::GameObject& o) {
            if (!o.ActiveInHierarchy()) return;
            const Platform::Transform& t = o.transform();
            const glm::quat r = t.Rotation();
            const glm::vec3 p = t.Position(), s = t.LossyScale();
            out += "[" + o.name() + " " + UnitReuseVector({p, 0}) + " " + UnitReuseVector({s, 0}) + " " +
                   UnitReuseVector({r.w, r.x, r.y, r.z});
            for (size_t i = 0; i < o.ComponentCount(); ++i) {
                Platform::Component& c = o.ComponentAt(i);
                out += std::string(" ") + typeid(c).name() + (c.Enabled() ? "+" : "-");
                if (auto* a = dynamic_cast<Platform::Animator*>(&c)) {
                    const Platform::AnimatorStateInfo state = a->CurrentState();
                    out += "(" + std::string(state.name) + " " + UnitReuseNumber(state.normalizedTime) + " " +
                           std::to_string(a->IsInTransition()) + " " + UnitReuseNumber(a->speed);
                    for (const Platform::AnimatorParameter& param : a->parameters()) {
                        if (param.type == Platform::AnimatorParameterType::Float) out += " " + UnitReuseNumber(a->GetFloat(param.name));
                        if (param.type == Platform::AnimatorParameterType::Bool) out += " " + std::to_string(a->GetBool(param.name));
                        if (param.type == Platform::AnimatorParameterType::Trigger)
                            out += " " + std::to_string(a->IsTriggerSet(param.name));
                    }
                    out += ")";
                }
                if (auto* renderer = dynamic_cast<Platform::Renderer*>(&c)) {
                    out += "(" + std::to_string(renderer->castShadows);
                    for (const Platform::MaterialPtr& m : renderer->sharedMaterials()) {
                        if (!m) continue;
                        out += " " + m->name + "/" + m->shader() + "/" + std::to_string(m->renderQueue);
                        for (const Platform::Material::Property& property : m->properties()) {
                            out += " " + property.name;
                            if (const auto* f = std::get_if<float>(&property.value)) out += "=" + UnitReuseNumber(*f);
                            if (const auto* v = std::get_if<glm::vec4>(&property.value)) out += "=" + UnitReuseVector(*v);
                            if (const auto* x = std::get_if<Platform::TexturePtr>(&property.value))
                                out += "=" + std::to_string(*x != nullptr);
                        }
                    }
                    out += ")";
                }
                if (auto* source = dynamic_cast<Platform::AudioSource*>(&c))
                    out += "(" + std::to_string(source->IsPlaying()) + " " + std::to_string(source->OneShotsPlaying()) + " " +
                           UnitReuseNumber(source->volume) + ")";
                if (auto* ps = dynamic_cast<Platform::ParticleSystem*>(&c))
                    out += "(" + std::to_string(ps->ParticleCount()) + " " + std::to_string(ps->IsPlaying()) + " " +
                           UnitReuseNumber(ps->Time()) + ")";
                if (auto* v = dynamic_cast<UnitVisualizer*>(&c))
                    out += "(" + std::to_string(v->TeamSide) + " " + std::to_string(v->playingIdle) + std::to_string(v->playingRun) +
                           std::to_string(v->isAttacking) + std::to_string(v->isMoving) + std::to_string(v->inKnockback) +
                           std::to_string(v->hideHealthBar) + std::to_string(v->ended()) + " " + std::to_string(v->animPauseStack) +
                           " " + UnitReuseNumber(v->deathAnimMultiplier) + " " + UnitReuseNumber(v->moveSpeedMultiplier) + " " +
                           UnitReuseNumber(v->attackSpeedMultiplier) + " " + UnitReuseVector(v->damageColor) + " " +
                           UnitReuseVector(v->deathColor) + " " + std::to_string(v->shadowMeshes.size()) + ")";
            }
            out += "]";
            for (size_t i = 0; i < t.ChildCount(); ++i) walk(t.Child(i).object());
        };
        Platform::Scene& scene = eng.scenes().Active();
        for (size_t i = baseRoots; i < scene.RootCount(); ++i) walk(scene.Root(i));
        size_t drawn = 0;
        for (Platform::DrawnComponent* c : Platform::RenderWorld::Of(eng.engine()).Drawn())
            if (c->IsActiveAndEnabled()) ++drawn;
        out += " drawn " + std::to_string(drawn);
        const auto& bars = Visuals::CameraHealthBars::shared(eng.engine());
        out += " bars " + std::to_string(bars.lastFrameRateCount == eng.engine().time().FrameCount() ? bars.healthBarCount : 0);
        out += " sounds " + std::to_string(Sounds() - soundsBefore);
        out += " tracked " + std::to_string(audio->units.size());
        out += " logged " + std::to_string(eng.logs().Lines().size() - logsBefore);
        return out;
    }
    size_t Sounds() {
        return Platform::AudioSystem::Of(eng.engine()).recorder().Clips(Platform::AudioRecord::Kind::OneShot).size();
    }

    // The unit's whole life, observed after its deploy and each frame until its visual is gone
    // (or back). Through the factory, or (`fresh`) on a new copy of the id's template, as the
    // factory made one for every deploy before it kept them.
    std::vector<std::string> Life(const UnitReuseScript& c, bool fresh = false) {
        eng.engine().random().Seed(4242);   // the same draws for every life compared
        soundsBefore = Sounds();
        logsBefore = eng.logs().Lines().size();
        std::vector<std::string> seen;
        LooseUnit loose(c.player, c.from, 600);
        loose.unit.unitStatsModifier->unitStats->unitId = c.unitId;
        loose.unit.Rotation = c.rotation;
        loose.unit.Alive = true;
        loose.unit.doAvoidance = true;
        loose.unit.unitLife = &life;
        UnitVisualizer* v = nullptr;
        if (fresh) {
            Platform::GameObject& copy = eng.engine().Instantiate(factory->unitVisualizers[static_cast<size_t>(c.unitId)]);
            copy.transform().SetPosition(Vector2FixedEngineExtensions::ToVector3(c.from));
            copy.transform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
            v = copy.Find<UnitVisualizer>();
            EXPECT_NE(v, nullptr);
            if (!v) return seen;
            v->Init(loose.unit);
        } else {
            v = dynamic_cast<UnitVisualizer*>(factory->CreateVisualizer(c.unitId, loose.unit, c.player));
            EXPECT_NE(v, nullptr);
            if (!v) return seen;
        }
        loose.unit.unitVisualizer = v;
        const Platform::Ref<Platform::GameObject> object(v->object());
        seen.push_back(Observe());
        for (int frame = 0; frame < c.walkFrames; ++frame) {
            loose.unit.lastSimulationPosition = loose.unit.Position;
            loose.unit.Position = loose.unit.Position + c.step;
            if (frame == 1) v->AnimateRun();
            if (frame == c.flashAt) v->SetDamageColor();
            if (frame == c.attackAt) v->AttackStarted(0, nullptr);
            if (frame == c.sideChangeAt) v->HandleTeamChange(1 - c.player);
            if (c.knockback && frame == c.walkFrames / 2) v->ApplyVisualizerKnockback({1000, 0}, 200, 3000);
            eng.Step(1, UnitReuseFrame);
            seen.push_back(Observe());
        }
        loose.unit.Alive = false;
        if (c.unspawn) v->HandleUnspawn();
        else v->HandleDeath();
        seen.push_back(Observe());
        for (int frame = 0; frame < 200 && object; ++frame) {
            eng.Step(1, UnitReuseFrame);
            seen.push_back(Observe());
        }
        EXPECT_FALSE(object) << "the visual never went";
        // The spawn and death bursts' lingers run out.
        for (int frame = 0; frame < 40; ++frame) {
            eng.Step(1, UnitReuseFrame);
            seen.push_back(Observe());
        }
        return seen;
    }

    // A unit id whose placeholder kind is kept: the plain unit visualizer's.
    static bool PlainKind(int32_t unitId) {
        Platform::HeadlessEngine probe;
        Platform::GameObject& copy = probe.engine().Instantiate(UnitVisualizerTemplate(unitId));
        const auto* v = copy.Find<UnitVisualizer>();
        return v && typeid(*v) == typeid(UnitVisualizer);
    }

    Platform::HeadlessEngine eng;
    Platform::Ref<Visuals::AudioManager> audio;
    Platform::Ref<UnitReuseCoordinator> coordinator;
    Platform::Ref<UnitVisualizerFactory> factory;
    UnitReuseLife life;
    size_t baseRoots = 0;
    size_t soundsBefore = 0;   // the sounds and log lines of the lives before, left out of Observe
    size_t logsBefore = 0;
};

struct UnitReuseCase {
    UnitReuseScript life;     // the one compared
    UnitReuseScript before;   // of the same id, differing in everything
    UnitReuseScript other;    // of another id
};

const std::vector<UnitReuseCase>& UnitReuseCases() {
    static const std::vector<UnitReuseCase> cases{
        // Killed after a flash and an attack; before it one of the other side unspawned mid-flash.
        {{5, 0, {3000, -8000}, {0, 120}, 90000, 40, 10, 20},
         {5, 1, {-5000, 12000}, {80, -60}, 270000, 12, 8, 4, -1, true},
         {8, 0, {0, 0}, {40, 40}, 0, 20, 5, 2}},
        // Unspawned (dissolved) on the other side; before it one killed while knocked back.
        {{8, 1, {-4000, 6000}, {-50, 0}, 180000, 30, 12, -1, -1, true},
         {8, 0, {6000, -2000}, {0, 200}, 0, 26, 3, 6, -1, false, true},
         {5, 1, {1000, 1000}, {10, 10}, 45000, 18, -1, 3}},
        // A side change mid-walk, then killed; before it one that changed side and was unspawned.
        {{5, 1, {2000, 15000}, {30, -90}, 0, 36, 20, 5, 12},
         {5, 0, {-7000, 0}, {-20, 20}, 135000, 24, 22, 2, 10, true},
         {8, 1, {0, 5000}, {0, 0}, 0, 10}},
    };
    return cases;
}

TEST_F(UnitReuseTest, TheCasesIdsAreOfTheKeptKind) {
    for (int32_t id : {5, 8}) EXPECT_TRUE(PlainKind(id)) << id;
}

TEST_F(UnitReuseTest, AReusedUnitLivesFrameForFrameAsANewCopyOfItsTemplate) {
    for (const UnitReuseCase& c : UnitReuseCases()) {
        SCOPED_TRACE("unit " + std::to_string(c.life.unitId) + " of player " + std::to_string(c.life.player));
        const std::vector<std::string> fresh = Life(c.life, true);
        ASSERT_GT(fresh.size(), 60u);
        ASSERT_EQ(eng.scenes().Active().RootCount(), baseRoots);   // all gone
        // Its first deploy through the factory: a copy made then.
        EXPECT_EQ(UnitReuseDifference(Life(c.life), fresh), "");
        const size_t kept = factory->pool().KeptCount(c.life.unitId);
        EXPECT_GE(kept, 1u);
        EXPECT_EQ(factory->pool().FreeCount(c.life.unitId), kept);
        // After a life of the same id that differed in everything, and one of another id: the
        // same copy again.
        Life(c.before);
        Life(c.other);
        EXPECT_EQ(UnitReuseDifference(Life(c.life), fresh), "");
        EXPECT_EQ(factory->pool().KeptCount(c.life.unitId), kept);
        ASSERT_EQ(eng.scenes().Active().RootCount(), baseRoots);
    }
}

// Copies made ready when the battle loads its units, before the first frame of their deploy, live
// as new copies too, and nothing of them shows while they wait.
TEST_F(UnitReuseTest, CopiesMadeReadyWhenTheBattleLoadsItsUnitsLiveAsNewCopies) {
    for (const UnitReuseCase& c : UnitReuseCases()) {
        SCOPED_TRACE("unit " + std::to_string(c.life.unitId));
        const std::vector<std::string> fresh = Life(c.life, true);
        factory->LoadUnitResources(c.life.unitId);
        EXPECT_EQ(factory->pool().FreeCount(c.life.unitId), static_cast<size_t>(UnitVisualPool::kReadyPerUnitId));
        eng.Step(3, UnitReuseFrame);
        EXPECT_EQ(Observe(), fresh.back());
        EXPECT_EQ(UnitReuseDifference(Life(c.life), fresh), "");
        EXPECT_EQ(factory->pool().KeptCount(c.life.unitId), static_cast<size_t>(UnitVisualPool::kReadyPerUnitId));
    }
}

TEST_F(UnitReuseTest, MoreDeployedAtOnceThanKeptAllDrawAndTheIdKeepsAsManyAsWereAlive) {
    factory->LoadUnitResources(5);
    const size_t ready = static_cast<size_t>(UnitVisualPool::kReadyPerUnitId);
    ASSERT_EQ(factory->pool().KeptCount(5), ready);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::vector<std::unique_ptr<LooseUnit>> units;
        std::vector<UnitVisualizer*> visuals;
        for (int i = 0; i < static_cast<int>(ready) + 2; ++i) {
            units.push_back(std::make_unique<LooseUnit>(i % 2, Lockstep::Math::Vector2Fixed{i * 3000, 1000}));
            units.back()->unit.Alive = true;
            visuals.push_back(dynamic_cast<UnitVisualizer*>(factory->CreateVisualizer(5, units.back()->unit, i % 2)));
            ASSERT_NE(visuals.back(), nullptr);
            units.back()->unit.unitVisualizer = visuals.back();
        }
        eng.Step(2, UnitReuseFrame);
        for (size_t i = 0; i < visuals.size(); ++i) {
            EXPECT_TRUE(visuals[i]->IsActiveAndEnabled());
            EXPECT_TRUE(visuals[i]->teamRenderer->IsActiveAndEnabled());
            EXPECT_NEAR(visuals[i]->transform().Position().x, static_cast<float>(i) * 3.0f, 1e-4f);
            for (size_t j = 0; j < i; ++j) EXPECT_NE(visuals[i], visuals[j]);
        }
        for (UnitVisualizer* v : visuals) v->HandleDeath();
        eng.Step(150, UnitReuseFrame);
        EXPECT_EQ(eng.scenes().Active().RootCount(), baseRoots);
        // Two more were made for the last two, and they stay; no more after.
        EXPECT_EQ(factory->pool().KeptCount(5), ready + 2);
        EXPECT_EQ(factory->pool().FreeCount(5), ready + 2);
        EXPECT_EQ(factory->pool().EffectCount(5), (ready + 2) * 4);   // both sides' spawn and death bursts each
    }
}

TEST_F(UnitReuseTest, RefsFromOutsideToAVisualThatWentBackReadNullAndItsOwnPartsStillReachEachOther) {
    LooseUnit first(0, {1000, 1000});
    first.unit.Alive = true;
    auto* v = dynamic_cast<UnitVisualizer*>(factory->CreateVisualizer(5, first.unit, 0));
    ASSERT_NE(v, nullptr);
    const Platform::Ref<Platform::GameObject> object(v->object());
    const Platform::Ref<UnitVisualizer> visual(*v);
    const Platform::Ref<Platform::Renderer> renderer(v->teamRenderer);
    v->HandleUnspawn();
    eng.Step(40, UnitReuseFrame);
    EXPECT_FALSE(object);
    EXPECT_FALSE(visual);
    EXPECT_FALSE(renderer);
    EXPECT_EQ(factory->pool().FreeCount(5), 1u);
    // The same copy for the next unit of the id: its own parts reach each other.
    LooseUnit second(1, {-2000, 3000});
    second.unit.Alive = true;
    auto* again = dynamic_cast<UnitVisualizer*>(factory->CreateVisualizer(5, second.unit, 1));
    ASSERT_EQ(again, v);
    ASSERT_TRUE(again->teamRenderer);
    ASSERT_TRUE(again->sinkTransform);
    ASSERT_TRUE(again->modelAnimator);
    EXPECT_EQ(&again->teamRenderer->object().transform().parent()->object(), again->sinkTransform.get());
    EXPECT_FALSE(object);
    EXPECT_EQ(again->unit, &second.unit);
}

TEST_F(UnitReuseTest, KindsThatAreNotKeptAreBuiltAndDestroyedAsBefore) {
    // The first id whose kind is not the plain one (a vehicle, a mine or a soldier).
    int32_t other = 0;
    for (int32_t id = 1; id < static_cast<int32_t>(factory->unitVisualizers.size()) && !other; ++id)
        if (factory->unitVisualizers[static_cast<size_t>(id)] && !PlainKind(id)) other = id;
    ASSERT_NE(other, 0);
    factory->LoadUnitResources(other);
    EXPECT_TRUE(factory->pool().NeverKept(other));
    EXPECT_EQ(factory->pool().KeptCount(other), 0u);
    LooseUnit loose(0, {0, 0});
    loose.unit.Alive = true;
    IUnitVisualizer* v = factory->CreateVisualizer(other, loose.unit, 0);
    ASSERT_NE(v, nullptr);
    auto* component = dynamic_cast<Platform::Component*>(v);
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(component->object().parent(), nullptr);
    EXPECT_EQ(factory->pool().KeptCount(other), 0u);
}

// The resource-loading factory keeps them the same way.
TEST(UnitReuseResourceLoading, ThePreloadedUnitsVisualIsReusedAfterItsUnspawn) {
    Platform::HeadlessEngine eng;
    Platform::Ref<ResourceLoadingUnitVisualizerFactory> factory;
    auto registry = std::make_shared<UnitTemplateRegistry>();
    registry->Register("units/Five", UnitVisualizerTemplate(5));
    eng.scenes().Register(0, "Battle", [&](Platform::Scene& scene) {
        std::vector<std::string> paths(8);
        paths[5] = "units/Five";
        factory = scene.CreateRoot("UnitVisualizerFactory").Add<ResourceLoadingUnitVisualizerFactory>(paths, registry);
    });
    eng.Boot(0);
    factory->LoadUnitResources(5);
    EXPECT_EQ(factory->pool().FreeCount(5), static_cast<size_t>(UnitVisualPool::kReadyPerUnitId));
    LooseUnit loose(0, {2000, 0});
    loose.unit.Alive = true;
    auto* first = dynamic_cast<UnitVisualizer*>(factory->CreateVisualizer(5, loose.unit, 0));
    ASSERT_NE(first, nullptr);
    first->HandleUnspawn();
    eng.Step(3);
    EXPECT_EQ(factory->pool().FreeCount(5), static_cast<size_t>(UnitVisualPool::kReadyPerUnitId));
    EXPECT_EQ(factory->pool().KeptCount(5), static_cast<size_t>(UnitVisualPool::kReadyPerUnitId));
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
