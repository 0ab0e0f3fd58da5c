// The spell visuals in the SDL2 window: an area spell's disc drawn at the cast point out to its
// radius (from above, and through the battle camera over the ground), a bomb falling onto its mark
// and leaving its crater, and a bombing carpet rolling across the field.

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

#include "battle/simulation/spells/carpet_bomb_card.h"
#include "battle/simulation/spells/spell.h"
#include "battle/simulation/spells/spell_card_stats.h"
#include "platform/backends/sdl2/tests/support/window_fixture.h"
#include "platform/render/camera.h"
#include "platform/render/particles.h"
#include "visuals/audio_manager.h"
#include "visuals/battle_visuals.h"
#include "visuals/destruction/destruction_manager.h"
#include "visuals/spells/moving_strike_visualizations.h"
#include "visuals/spells/radius_spell_visualizations.h"
#include "visuals/spells/spell_templates.h"
#include "visuals/spells/spell_visualizer_factory.h"
#include "visuals/tests/support/camera_scene.h"

namespace Quarrystone::Drovn::Game::Visuals {
namespace {

using Platform::Testing::Near;
using Platform::Testing::PixelAt;
using Platform::Testing::Rgb;

constexpr float SpellFrame = 0.05f;
constexpr Rgb SpellBackground{0, 0, 102};

Rgb SpellRgb(glm::vec4 c) {
    const auto channel = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {channel(c.r), channel(c.g), channel(c.b)};
}

class SpellsWindow : public Platform::Testing::WindowTest {
protected:
    SpellsWindow() {
        look.bombDropHeight = 6.0f;
        Platform::GameObject& o = window->engine().CreateObject("Camera");
        camera = o.Add<Platform::Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 5;   // 24 pixels a unit
        camera->clearColor = {0, 0, 0.4f, 1};
        camera->isMain = true;
        LookDown();
        Platform::GameObject& spells = window->engine().CreateObject("SpellVisualizerFactory");
        SpellVisualizerFactoryTemplate(look)(spells);
        factory = *spells.Find<SpellVisualizerFactory>();
        Step();
    }
    // From above: +x to the right, +z up the screen, the origin at the window's centre.
    void LookDown() {
        camera->transform().SetPosition({0, 20, 0});
        camera->transform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
    }
    // From behind player 0's end, 40 degrees down onto the origin: height shows up the screen.
    void LookAslant() {
        const glm::quat r = glm::angleAxis(glm::radians(40.0f), glm::vec3(1, 0, 0));
        camera->transform().SetRotation(r);
        camera->transform().SetPosition(-(r * glm::vec3(0, 0, 1)) * 15.0f);
    }
    Rgb At(const Platform::Texture& shot, glm::vec3 world) {
        const glm::vec3 s = camera->WorldToScreenPoint(world);
        return PixelAt(shot, static_cast<int>(std::lround(s.x)), static_cast<int>(std::lround(s.y)));
    }
    template <class V>
    V& Make(const Platform::Prefab& prefab, glm::vec3 position) {
        Platform::GameObject& copy = CopyAt(window->engine(), prefab, position);
        return *copy.Find<V>();
    }
    void Step(int frames = 1) { window->Step(frames, SpellFrame); }
    void StepUntilImpact(const BombDescentEffect& descent) {
        for (int i = 0; i < 40 && !descent.impacted; ++i) Step();
    }
    // The pictures of a cast's life: its field effect laid a frame after the cast, every third of
    // its 24 frames, then every `lingerEvery`th of the `lingerFrames` after the spell's end.
    std::vector<Platform::Texture> CastPictures(ISpellVisualizer* v, const CardStat& cardStats, Lockstep::Math::Vector2Fixed at,
                                                int lingerFrames, int lingerEvery) {
        EXPECT_NE(v, nullptr);
        std::vector<Platform::Texture> shots;
        if (!v) return shots;
        Step();
        v->InitializeFieldEffect(cardStats, at);
        for (int frame = 0; frame < 24; ++frame) {
            Step();
            if (frame % 3 == 1) shots.push_back(window->Screenshot());
        }
        v->RemoveFieldEffectNow();
        for (int frame = 0; frame < lingerFrames; ++frame) {
            Step();
            if (frame % lingerEvery == 0) shots.push_back(window->Screenshot());
        }
        return shots;
    }
    static void ExpectSamePictures(const std::vector<Platform::Texture>& shots, const std::vector<Platform::Texture>& first) {
        ASSERT_EQ(shots.size(), first.size());
        for (size_t i = 0; i < shots.size(); ++i) EXPECT_TRUE(shots[i].pixels == first[i].pixels) << "shot " << i;
    }

    SpellVisualsLook look;
    Platform::Ref<Platform::Camera> camera;
    Platform::Ref<SpellVisualizerFactory> factory;
};

TEST_F(SpellsWindow, AnAreaSpellsDiscIsDrawnAtTheCastPointOutToItsRadius) {
    auto& v = Make<RadiusSpellVisualization>(factory->bunkerRocketsVisualizer, {1, 0, -1});
    RadiusSpellCardStat stats;
    stats.spellRadius = 3000;
    v.InitializeFieldEffect(stats, {1000, -1000});
    Step(2);
    const Platform::Texture shot = window->Screenshot();
    const glm::vec3 centre{1, 0, -1};
    const Rgb field = SpellRgb(look.fieldColor);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        const float a = glm::radians(45.0f * static_cast<float>(i) + 10.0f);
        const glm::vec3 out{std::cos(a), 0, std::sin(a)};
        EXPECT_TRUE(Near(At(shot, centre + out * 2.75f), field)) << At(shot, centre + out * 2.75f);
        EXPECT_TRUE(Near(At(shot, centre + out * 3.3f), SpellBackground)) << At(shot, centre + out * 3.3f);
    }
    // It lingers after the spell ends, then goes.
    v.RemoveFieldEffectNow();
    Step(2);
    EXPECT_TRUE(Near(At(window->Screenshot(), centre + glm::vec3(2.75f, 0, 0)), field));
    Step(10);
    EXPECT_TRUE(Near(At(window->Screenshot(), centre + glm::vec3(2.75f, 0, 0)), SpellBackground));
}

TEST_F(SpellsWindow, ABombFallsOntoItsMarkAndLeavesItsCrater) {
    LookAslant();
    Platform::GameObject& wear = window->engine().CreateObject("DestructionManager");
    DestructionManager& manager = wear.Add<DestructionManager>();
    const glm::vec4 craterColor{0.55f, 0.35f, 0.1f, 1};
    for (const char* name : {"ScorchMarks", "Craters"}) {
        Platform::GameObject& pool = wear.AddChild(name);
        auto& ps = pool.Add<Platform::ParticleSystem>();
        ps.playOnAwake = false;
        ps.emissionEnabled = false;
        ps.renderMode = Platform::ParticleSystem::RenderMode::HorizontalBillboard;
        ps.startColor = craterColor;
        ps.SetMaxParticles(16);
        manager.decalPools.emplace_back(pool.Add<DecalPool>());
    }
    Step();

    auto& v = Make<BombSpellVisualization>(factory->fireBombVisualizer, {0, 0, 0});
    BombCardStat stats;
    stats.spellRadius = 2000;   // the template's base: scale 1
    stats.impactDelay = 1000;
    stats.effectDuration = 1000;
    v.InitializeFieldEffect(stats, {0, 0});
    BombDescentEffect& descent = *v.fieldEffect->Find<BombDescentEffect>();
    const Rgb bomb = SpellRgb(look.bombColor), crater = SpellRgb(craterColor);
    const glm::vec3 mark{0, 0.25f, 0};   // where the decals lie

    Step(2);
    float lastHeight = 1e9f;
    for (int checks = 0; checks < 3; ++checks) {
        SCOPED_TRACE(checks);
        const Platform::Texture shot = window->Screenshot();
        const glm::vec3 at = descent.bombTransform->transform().Position();
        EXPECT_LT(at.y, lastHeight);
        EXPECT_GT(at.y, 1.0f);
        EXPECT_NEAR(at.x, 0.0f, 1e-4f);
        lastHeight = at.y;
        EXPECT_TRUE(Near(At(shot, at), bomb)) << At(shot, at);
        EXPECT_TRUE(Near(At(shot, mark), SpellBackground)) << At(shot, mark);   // no crater yet
        Step(5);
    }
    StepUntilImpact(descent);
    ASSERT_TRUE(descent.impacted);
    Step(20);   // the burst has faded
    const Platform::Texture after = window->Screenshot();
    EXPECT_TRUE(Near(At(after, mark), crater)) << At(after, mark);
    EXPECT_TRUE(Near(At(after, glm::vec3(0, 3, 0)), SpellBackground)) << At(after, glm::vec3(0, 3, 0));
}

// A bomb cast through the factory, its copy reused a second time and again after a disc of
// another card, draws the same pictures at the same frames as a new copy of its template.
TEST_F(SpellsWindow, AReusedBombDrawsFrameForFrameAsTheFirstCast) {
    LookAslant();
    BombCardStat stats;
    stats.spellRadius = 2000;
    stats.impactDelay = 600;
    stats.effectDuration = 800;
    RadiusSpellCardStat disc;
    disc.spellRadius = 3000;
    // Through the factory, or on a new copy of the template as the factory made one for each cast.
    const auto cast = [&](int32_t cardId, const CardStat& cardStats, bool fresh = false) {
        window->engine().random().Seed(5);
        Spell spell;
        spell.position = {1000, -500};
        ISpellVisualizer* v = fresh ? &Make<BombSpellVisualization>(factory->fireBombVisualizer, {1, 0, -0.5f})
                                    : factory->CreateVisualizer(cardId, spell);
        return CastPictures(v, cardStats, spell.position, 14, 4);
    };
    const std::vector<Platform::Texture> first = cast(82, stats, true);
    ASSERT_EQ(first.size(), 12u);
    EXPECT_NE(first[1].pixels, first.back().pixels);   // the bomb showed, then went
    const auto same = [&](const std::vector<Platform::Texture>& shots) { ExpectSamePictures(shots, first); };
    same(cast(82, stats));   // the factory's first: a copy made now
    same(cast(82, stats));   // that copy again
    cast(101, disc);
    same(cast(82, stats));
    EXPECT_EQ(factory->ReadyCount(82), 1u);
}

// A carpet cast through the factory, its copy reused after one of the other player's and after a
// bomb of another card, draws the same pictures at the same frames as a new copy of its template.
TEST_F(SpellsWindow, AReusedCarpetDrawsFrameForFrameAsTheFirstCast) {
    // The sound's clean-up follows the audio manager: without one, a sound let go never fades out.
    Platform::GameObject& audio = window->engine().CreateObject("AudioManager");
    Platform::AudioSource& card = audio.AddChild("CardSource").Add<Platform::AudioSource>();
    audio.Add<AudioManager>().cardAudioSource = card;
    Step();
    CarpetBombCardStat mine, theirs;
    mine.moveVector = {0, -1000};
    mine.moveSpeed = 4000;
    theirs.playerIndex = 1;
    theirs.moveVector = {0, 1000};
    theirs.moveSpeed = 2500;
    BombCardStat bomb;
    bomb.spellRadius = 2000;
    bomb.impactDelay = 400;
    bomb.effectDuration = 600;
    // Through the factory, or on a new copy of the template as the factory made one for each cast.
    const auto cast = [&](int32_t cardId, const CardStat& cardStats, bool fresh = false) {
        window->engine().random().Seed(7);
        Spell spell;
        spell.position = {1000, 3000};
        ISpellVisualizer* v = fresh ? &Make<CarpetBombVisualization>(factory->carpetBombVisualizer, {1, 0, 3})
                                    : factory->CreateVisualizer(cardId, spell);
        return CastPictures(v, cardStats, spell.position, 50, 5);   // the carpet's linger and its sound's fade
    };
    const std::vector<Platform::Texture> first = cast(106, mine, true);
    ASSERT_EQ(first.size(), 18u);
    EXPECT_NE(first[0].pixels, first[6].pixels);      // it rolls
    EXPECT_NE(first[1].pixels, first.back().pixels);  // and goes
    const auto same = [&](const std::vector<Platform::Texture>& shots) { ExpectSamePictures(shots, first); };
    same(cast(106, mine));   // the factory's first: a copy made now
    cast(106, theirs);
    same(cast(106, mine));   // that copy again
    cast(82, bomb);
    same(cast(106, mine));
    EXPECT_EQ(factory->ReadyCount(106), 1u);
}

TEST_F(SpellsWindow, ACarpetRollsAcrossTheField) {
    auto& v = Make<CarpetBombVisualization>(factory->carpetBombVisualizer, {0, 0, 3});
    CarpetBombCardStat stats;
    stats.moveVector = {0, -1000};
    stats.moveSpeed = 4000;   // 4 units a second down the screen
    v.InitializeFieldEffect(stats, {0, 3000});
    Step();
    const Rgb carpet = SpellRgb(look.carpetColor);
    // Beside its fire, which rides at its centre.
    const Platform::Texture before = window->Screenshot();
    EXPECT_TRUE(Near(At(before, {4, 0, 3}), carpet)) << At(before, {4, 0, 3});
    EXPECT_TRUE(Near(At(before, {4, 0, -3}), SpellBackground)) << At(before, {4, 0, -3});
    Step(30);   // 1.5 s: 6 units on
    const Platform::Texture after = window->Screenshot();
    const float z = v.fieldEffect->transform().Position().z;
    EXPECT_NEAR(z, 3.0f - 4.0f * 31 * SpellFrame, 0.25f);
    EXPECT_TRUE(Near(At(after, {4, 0, z}), carpet)) << At(after, {4, 0, z});
    EXPECT_TRUE(Near(At(after, {4, 0, 3}), SpellBackground)) << At(after, {4, 0, 3});
}

// Through the battle camera of player 0, over the battlefield's ground: the disc lies over the
// ground, out to its radius.
class SpellsOnTheField : public Platform::Testing::WindowTest {
protected:
    static constexpr int BattleScene = 1;
    SpellsOnTheField() {
        window->scenes().Register(BattleScene, "Battle", [this](Platform::Scene& scene) {
            cameras.Build(scene);
            AddBattlefieldGround(scene.CreateRoot("Battlefield"), groundLook);
            Platform::GameObject& spells = scene.CreateRoot("SpellVisualizerFactory");
            SpellVisualizerFactoryTemplate()(spells);
            factory = *spells.Find<SpellVisualizerFactory>();
        });
        window->scenes().Load(BattleScene, Platform::LoadMode::Single);
        window->Step(2);
        cameras.Bind(0);
        window->Step(1);
    }
    Rgb At(const Platform::Texture& shot, glm::vec3 world) {
        const glm::vec3 s = cameras.camera(0).WorldToScreenPoint(world);
        return PixelAt(shot, static_cast<int>(std::lround(s.x)), static_cast<int>(std::lround(s.y)));
    }

    BattleVisualsLook groundLook;
    Testing::CameraScene cameras;
    Platform::Ref<SpellVisualizerFactory> factory;
};

TEST_F(SpellsOnTheField, AFieldEffectLiesOverTheGroundAtTheCastPoint) {
    Spell spell;
    spell.position = {1000, -8000};
    ISpellVisualizer* visual = factory->CreateVisualizer(113, spell);
    ASSERT_NE(visual, nullptr);
    RadiusSpellCardStat stats;
    stats.spellRadius = 2000;
    visual->InitializeFieldEffect(stats, spell.position);
    window->Step(2);
    const Platform::Texture shot = window->Screenshot();
    const Rgb field = SpellRgb(SpellVisualsLook{}.fieldColor), ground = SpellRgb(groundLook.groundColor);
    const glm::vec3 centre{1, 0.05f, -8};
    for (const glm::vec3 out : {glm::vec3(1, 0, 0), glm::vec3(-1, 0, 0), glm::vec3(0, 0, 1), glm::vec3(0, 0, -1)}) {
        SCOPED_TRACE(out.x + 2 * out.z);
        EXPECT_TRUE(Near(At(shot, centre + out * 1.7f), field)) << At(shot, centre + out * 1.7f);
        EXPECT_TRUE(Near(At(shot, centre + out * 2.4f), ground)) << At(shot, centre + out * 2.4f);
    }
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Visuals
