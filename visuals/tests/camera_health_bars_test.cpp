// The health bars against the drawing they record after the camera renders: the bar geometry
// (plate, fill, armour) for a table of bars, the repair icon and the stars, the frame's list and
// its growth, the hidden setting and the keys that flip it.

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <memory>
#include <string>
#include <vector>

#include "battle/units/effects/life_effects.h"
#include "battle/units/kits/war_hero.h"
#include "visuals/health/camera_health_bars.h"
#include "visuals/tests/support/loose_unit.h"
#include "rules/battle_ruleset.h"
#include "platform/backends/headless/headless_engine.h"
#include "platform/log/logger.h"
#include "platform/render/camera.h"
#include "platform/render/render_world.h"
#include "platform/ui/headless_input.h"

namespace Quarrystone::Drovn::Game::Visuals {
namespace {

using Platform::DrawCommand;

// Registers its bars every rendered frame, as a visualizer does.
class Registrant final : public Platform::Component {
public:
    // Registered anew on each frame, so a test swaps the bars by assigning a new list between
    // steps. Clearing it stops registration altogether, which is how the last test gets a list
    // left over from an older frame.
    std::vector<HealthBar> bars;

protected:
    void OnFrame() override {
        for (const HealthBar& b : bars)
            CameraHealthBars::AddHealthBar(engine(), b.pt, b.health, b.side, b.type, b.armor, b.unit, b.altColor);
    }
};

// Stands in for the player's stored setting with a plain bool. Tests write it to hide the bars and
// read it back to see what a key press did.
class FakeSetting final : public IHealthBarsSetting {
public:
    bool HideHealthBars() const override { return hidden; }
    void SetHideHealthBars(bool hide) override { hidden = hide; }
    bool hidden = false;
};

// One drawn rectangle, its edges as fractions of the screen (0 to 1) with y growing upward, so
// bottom is less than top.
struct Rect {
    float left, right, bottom, top;
    glm::vec4 color;
};

// A scene with round numbers: one camera looking straight down, one registrant and a fake setting.
// Tests change the registrant's bars, step the engine, then read the draw commands recorded for
// that frame.
class HealthBars : public ::testing::Test {
protected:
    HealthBars() {
        // The expected numbers rest on this size: 500 / 1000 gives the aspect of 0.5 that narrows
        // the horizontal border, and icon sizes are fractions of the 1000 pixel width.
        Platform::RenderWorld::Of(engine()).SetScreenSize({1000, 500});
        Platform::GameObject& eye = engine().CreateObject("BattleCamera");
        eye.transform().SetPosition({0, 20, 0});
        // A quarter turn about x points the camera from its height of 20 down at the ground, so a
        // step along world x is a step sideways on the screen and the origin sits at its centre.
        eye.transform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
        camera = &eye.Add<Platform::Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 5;   // 10 units across 500 pixels: 50 a unit
        bars = &eye.Add<CameraHealthBars>();
        // Width, height and border as screen fractions. The border counts in full vertically but
        // is multiplied by the aspect horizontally: 0.01 adds 0.01 above and below the bar, and
        // 0.005 at its left and right.
        bars->hbSizeWarrior = {0.1f, 0.02f, 0.01f};
        bars->hbSizeUlmog = {0.2f, 0.04f, 0.01f};
        bars->hbSizeTower = {0.3f, 0.04f, 0.01f};
        bars->hbSizeCastle = {0.4f, 0.04f, 0.01f};
        // Distinct colours let a test tell which one was picked: color5 is expected for the
        // alternative colour and color3 for side 1's armour.
        bars->color4 = {1, 1, 0, 1};
        bars->color5 = {1, 0, 1, 1};
        bars->color3 = {0, 0, 1, 1};
        registrant = &engine().CreateObject("Registrant").Add<Registrant>();
        // The shared state points at the fixture's own object, so a flip by the test or by the key
        // handling is seen by the other at once.
        CameraHealthBars::shared(engine()).setting = &setting;
    }
    Platform::Engine& engine() { return eng.engine(); }
    std::span<const DrawCommand> Commands() { return Platform::RenderWorld::Of(engine()).draw().Commands(); }
    // Finds the bars by the identity of the shared line material, not by kind alone. Null means
    // that no bars were drawn, which the hidden test relies on.
    const DrawCommand* BarBatch() {
        for (const DrawCommand& c : Commands())
            if (c.kind == DrawCommand::Kind::Triangles && c.material == CameraHealthBars::shared(engine()).lineMaterial.get())
                return &c;
        return nullptr;
    }
    // Returns the matching icons in the order they were drawn, which the star test depends on. The
    // pointers go into the recorded list, so the tests call this again after a step.
    std::vector<const DrawCommand*> Textures(const Platform::MaterialPtr& material) {
        std::vector<const DrawCommand*> found;
        for (const DrawCommand& c : Commands())
            if (c.kind == DrawCommand::Kind::ScreenTexture && c.material == material.get()) found.push_back(&c);
        return found;
    }
    // The batch's rectangles, each checked to be two triangles in the drawing order.
    std::vector<Rect> Rects() {
        const DrawCommand* batch = BarBatch();
        std::vector<Rect> rects;
        if (!batch) return rects;
        EXPECT_EQ(batch->projection, DrawCommand::Projection::Orthographic);
        EXPECT_EQ(batch->vertices.size() % 6, 0u);
        // Six vertices make one rectangle: bottom left, bottom right, top left, then bottom right,
        // top right, top left. The bound i + 5 keeps a batch of uneven length from being read past
        // its end after the size check has failed.
        for (size_t i = 0; i + 5 < batch->vertices.size(); i += 6) {
            const auto& v = batch->vertices;
            // Three corners are enough for the four edges; the checks below confirm that the other
            // three vertices agree with them. Only the first vertex's colour is read.
            const Rect r{v[i].position.x, v[i + 1].position.x, v[i].position.y, v[i + 2].position.y, v[i].color};
            EXPECT_EQ(v[i + 2].position.x, r.left);
            EXPECT_EQ(v[i + 3].position, v[i + 1].position);
            EXPECT_EQ(v[i + 4].position, glm::vec3(r.right, r.top, 0));
            EXPECT_EQ(v[i + 5].position, v[i + 2].position);
            EXPECT_EQ(v[i].position.z, 0.0f);
            rects.push_back(r);
        }
        return rects;
    }

    Platform::HeadlessEngine eng{{.frameSeconds = 1.0f / 60}};
    Platform::Camera* camera = nullptr;
    CameraHealthBars* bars = nullptr;
    Registrant* registrant = nullptr;
    FakeSetting setting;
};

// The origin projects to pixel (500, 250): the bar's centre at (0.5005, 0.501); aspect 0.5.
TEST_F(HealthBars, TheBarGeometryOfATableOfBars) {
    const glm::vec4 black{0, 0, 0, 1}, cyan{0, 1, 1, 1}, red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1},
        magenta{1, 0, 1, 1};
    struct Case {
        const char* name;
        HealthBar bar;
        std::vector<Rect> expected;
    };
    // Traced for the warrior: the centre 0.5005 less half of the width 0.1 gives 0.4505, and the
    // border takes the plate to 0.4455. Half health ends the fill at 0.4505 + 0.05 = 0.5005;
    // armour 0.3 ends its strip at 0.4505 + 0.03 = 0.4805. Fill and armour both grow from the left
    // edge.
    const std::vector<Case> cases = {
        {"full, no armour",
         {{0, 0, 0}, 1.0f, 0, HealthBarType::Warrior, 0, nullptr, false},
         {{0.4455f, 0.5555f, 0.481f, 0.521f, black}, {0.4505f, 0.5505f, 0.491f, 0.511f, cyan}}},
        {"half health, the other side",
         {{0, 0, 0}, 0.5f, 1, HealthBarType::Warrior, 0, nullptr, false},
         {{0.4455f, 0.5555f, 0.481f, 0.521f, black}, {0.4505f, 0.5005f, 0.491f, 0.511f, red}}},
        {"armour 0.3 on top, the plate raised by a bar's height",
         {{0, 0, 0}, 1.0f, 0, HealthBarType::Warrior, 0.3f, nullptr, false},
         {{0.4455f, 0.5555f, 0.481f, 0.541f, black},
          {0.4505f, 0.5505f, 0.491f, 0.511f, cyan},
          {0.4505f, 0.4805f, 0.511f, 0.531f, green}}},
        {"armour of the other side",
         {{0, 0, 0}, 1.0f, 1, HealthBarType::Warrior, 0.3f, nullptr, false},
         {{0.4455f, 0.5555f, 0.481f, 0.541f, black},
          {0.4505f, 0.5505f, 0.491f, 0.511f, red},
          {0.4505f, 0.4805f, 0.511f, 0.531f, blue}}},
        {"armour exactly 0",
         {{0, 0, 0}, 1.0f, 0, HealthBarType::Warrior, 0.0f, nullptr, false},
         {{0.4455f, 0.5555f, 0.481f, 0.521f, black}, {0.4505f, 0.5505f, 0.491f, 0.511f, cyan}}},
        {"the alternative colour",
         {{0, 0, 0}, 1.0f, 1, HealthBarType::Warrior, 0, nullptr, true},
         {{0.4455f, 0.5555f, 0.481f, 0.521f, black}, {0.4505f, 0.5505f, 0.491f, 0.511f, magenta}}},
        {"a castle's size, 2 units to the right (100 pixels)",
         {{2, 0, 0}, 1.0f, 0, HealthBarType::Castle, 0, nullptr, false},
         {{0.6005f - 0.2f - 0.005f, 0.6005f + 0.2f + 0.005f, 0.481f - 0.01f, 0.521f + 0.01f, black},
          {0.4005f, 0.8005f, 0.481f, 0.521f, cyan}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        registrant->bars = {c.bar};
        eng.Step(2);
        const std::vector<Rect> rects = Rects();
        // Fatal, because the loop below indexes the expected list by the number of rectangles
        // drawn. It also proves that armour of exactly 0 adds no third rectangle.
        ASSERT_EQ(rects.size(), c.expected.size());
        for (size_t i = 0; i < rects.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(rects[i].left, c.expected[i].left, 1e-5f);
            EXPECT_NEAR(rects[i].right, c.expected[i].right, 1e-5f);
            EXPECT_NEAR(rects[i].bottom, c.expected[i].bottom, 1e-5f);
            EXPECT_NEAR(rects[i].top, c.expected[i].top, 1e-5f);
            EXPECT_EQ(rects[i].color, c.expected[i].color);
        }
    }
}

TEST_F(HealthBars, AllBarsOfAFrameGoInOneBatchInRegistrationOrder) {
    registrant->bars = {{{0, 0, 0}, 1.0f, 0, HealthBarType::Warrior, 0.5f, nullptr, false},
                        {{-2, 0, 0}, 0.25f, 1, HealthBarType::Tower, 0, nullptr, false}};
    eng.Step(2);
    int batches = 0;
    // Counts triangle commands of every material, so a second batch under another material would
    // fail too.
    for (const DrawCommand& c : Commands()) batches += c.kind == DrawCommand::Kind::Triangles;
    EXPECT_EQ(batches, 1);
    const std::vector<Rect> rects = Rects();
    // Plate, fill and armour of the first bar, then plate and fill of the second: 3 + 2.
    ASSERT_EQ(rects.size(), 5u);
    EXPECT_EQ(rects[3].color, glm::vec4(0, 0, 0, 1));   // the second bar's plate after the first's armour
    // A quarter of the tower's width: 0.25 × 0.3 = 0.075.
    EXPECT_NEAR(rects[4].right - rects[4].left, 0.25f * 0.3f, 1e-5f);
}

TEST_F(HealthBars, TheFramesListStartsWithItsFirstRegistrationAndGrowsByDoubling) {
    Platform::Engine& e = engine();
    auto& s = CameraHealthBars::shared(e);
    // The vector's size is its capacity, made up front; healthBarCount says how many entries
    // belong to the list.
    EXPECT_EQ(s.healthBars.size(), 400u);
    eng.Step(1);
    // Called between steps, so all the calls fall in one frame and add to one list. The first 400
    // fill it and the 401st forces the doubling.
    for (int i = 0; i < 401; ++i) CameraHealthBars::AddHealthBar(e, {0, 0, 0}, 1, 0, HealthBarType::Warrior, 0, nullptr, false);
    EXPECT_EQ(s.healthBarCount, 401);
    EXPECT_EQ(s.healthBars.size(), 800u);
    // In a new frame: a None registration starts nothing, a dead bar starts the list but is left out.
    eng.Step(1);
    CameraHealthBars::AddHealthBar(e, {0, 0, 0}, 1, 0, HealthBarType::None, 0, nullptr, false);
    // Still the previous frame's count: the list is reset by the first real registration of a new
    // frame, not by the frame itself.
    EXPECT_EQ(s.healthBarCount, 401);
    CameraHealthBars::AddHealthBar(e, {0, 0, 0}, 0, 0, HealthBarType::Warrior, 0, nullptr, false);
    EXPECT_EQ(s.healthBarCount, 0);
    CameraHealthBars::AddHealthBar(e, {0, 0, 0}, -1, 0, HealthBarType::Warrior, 0, nullptr, false);
    // The one living bar after two with health 0 and −1, so it takes entry 0 and overwrites what
    // the earlier frame left there.
    CameraHealthBars::AddHealthBar(e, {1, 0, 0}, 0.5f, 0, HealthBarType::Warrior, 0, nullptr, false);
    EXPECT_EQ(s.healthBarCount, 1);
    EXPECT_EQ(s.healthBars.size(), 800u);   // never shrinks
    EXPECT_EQ(s.healthBars[0].pt, glm::vec3(1, 0, 0));
}

TEST_F(HealthBars, HiddenBarsAreNotDrawnButStillRegistered) {
    registrant->bars = {{{0, 0, 0}, 1.0f, 0, HealthBarType::Warrior, 0, nullptr, false}};
    eng.Step(2);
    EXPECT_NE(BarBatch(), nullptr);
    setting.hidden = true;
    eng.Step(1);
    EXPECT_EQ(BarBatch(), nullptr);
    EXPECT_EQ(CameraHealthBars::shared(engine()).healthBarCount, 1);
    // This field holds the number of the frame that last registered, whatever its name suggests.
    // Equality shows that registration went on while hiding only stopped the drawing.
    EXPECT_EQ(CameraHealthBars::shared(engine()).lastFrameRateCount, engine().time().FrameCount());
}

TEST_F(HealthBars, KeyBFlipsTheHiddenSettingAndKeyITheDebugFlag) {
    Platform::HeadlessInput keys(engine());
    eng.Step(1);
    keys.KeyPress(Platform::KeyCode::B);
    eng.Step(1);
    EXPECT_TRUE(setting.hidden);
    eng.Step(2);   // the key comes up: nothing more
    EXPECT_TRUE(setting.hidden);
    keys.KeyPress(Platform::KeyCode::B).KeyPress(Platform::KeyCode::I);
    // The two keys act at different moments: B has already flipped the setting back after this
    // step, while the debug flag changes only in the steps that follow.
    eng.Step(1);
    EXPECT_FALSE(setting.hidden);
    EXPECT_FALSE(CameraHealthBars::shared(engine()).showDebugStats);
    eng.Step(2);
    EXPECT_TRUE(CameraHealthBars::shared(engine()).showDebugStats);
}

TEST_F(HealthBars, SettingUpLogsTheCameraAndMakesTheMaterialsOnce) {
    auto sink = std::make_shared<Platform::RecordingLogSink>();
    // Added before the first step, since the set-up message is logged during it.
    engine().log().AddSink(sink);
    eng.Step(1);
    const auto& s = CameraHealthBars::shared(engine());
    ASSERT_TRUE(s.lineMaterial && s.repairIconMaterial && s.starIconMaterial);
    EXPECT_EQ(s.lineMaterial->shader(), "Hidden/Internal-Colored");
    EXPECT_EQ(s.lineMaterial->GetFloat("_Cull"), 0.0f);
    EXPECT_TRUE(s.lineMaterial->HasProperty("_ZWrite"));
    EXPECT_EQ(s.repairIconMaterial->shader(), "Custom/Unlit-Alpha-NoFog");
    EXPECT_NE(s.repairIconMaterial->mainTexture(), nullptr);
    EXPECT_NE(s.starIconMaterial->mainTexture(), nullptr);
    // Kept as a bare address to compare after a second camera has started: the materials are
    // shared by the engine's cameras and must not be made again.
    const Platform::Material* line = s.lineMaterial.get();
    engine().CreateObject("SecondCamera").Add<CameraHealthBars>();
    eng.Step(1);
    EXPECT_EQ(s.lineMaterial.get(), line);
    EXPECT_TRUE(sink->Contains("Setting up for: BattleCamera"));
}

// A tower (and a castle) regenerating after its delay shows the pulsing repair icon left of its bar.
TEST_F(HealthBars, TheRepairIconShowsOnlyPastTheDelayOnADamagedBuilding) {
    Testing::LooseUnit tower;
    RegenerateAfterDelayEffect regenerate;
    regenerate.regenerateDelayDuration = 3000;
    regenerate.currentDelay = 3000;
    // The unit sees later changes to this local effect: raising currentDelay below is enough to
    // bring up the icon.
    tower.unit.AddIntrinsicEffect(regenerate);
    const auto& s = CameraHealthBars::shared(engine());
    registrant->bars = {{{0, 0, 0}, 0.5f, 0, HealthBarType::Tower, 0, &tower.unit, false}};
    eng.Step(2);
    EXPECT_TRUE(Textures(s.repairIconMaterial).empty());   // the delay not yet past
    // The comparison is strict: a delay of 3000 against 3000 shows nothing, 3001 does.
    regenerate.currentDelay = 3001;
    eng.Step(1);
    auto icons = Textures(s.repairIconMaterial);
    ASSERT_EQ(icons.size(), 1u);
    // size = 2 × 1000 × 0.01 = 20; x = 500 − 0.15 × 1000 − 20; y = 250 + 10, height −20.
    EXPECT_EQ(icons[0]->projection, DrawCommand::Projection::Pixel);
    EXPECT_NEAR(icons[0]->rect.x, 330, 1e-3f);
    EXPECT_NEAR(icons[0]->rect.y, 260, 1e-3f);
    EXPECT_NEAR(icons[0]->rect.z, 20, 1e-3f);
    // The negative height runs from 260 back to 240, which centres the icon on the bar's 250.
    EXPECT_NEAR(icons[0]->rect.w, -20, 1e-3f);
    EXPECT_EQ(icons[0]->texture, s.repairIconMaterial->mainTexture());
    // The pulse: side 0's colour, its alpha between 0.25 and 1.
    EXPECT_EQ(glm::vec3(icons[0]->tint), glm::vec3(0, 1, 1));
    // Only bounds are checked, because the alpha varies with the pulse.
    EXPECT_GE(icons[0]->tint.a, 0.25f);
    EXPECT_LE(icons[0]->tint.a, 1.0f);
    // At full health, or as a unit, no icon; a castle's is twice as big.
    for (HealthBar bar : {HealthBar{{0, 0, 0}, 1.0f, 0, HealthBarType::Tower, 0, &tower.unit, false},
                          HealthBar{{0, 0, 0}, 0.5f, 0, HealthBarType::Warrior, 0, &tower.unit, false},
                          HealthBar{{0, 0, 0}, 0.5f, 0, HealthBarType::Tower, 0, nullptr, false}}) {
        // Each of the three bars breaks just one condition: damaged health, a building's type, or
        // a unit to ask.
        registrant->bars = {bar};
        eng.Step(1);
        EXPECT_TRUE(Textures(s.repairIconMaterial).empty());
    }
    registrant->bars = {{{0, 0, 0}, 0.5f, 1, HealthBarType::Castle, 0, &tower.unit, false}};
    eng.Step(1);
    icons = Textures(s.repairIconMaterial);
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_NEAR(icons[0]->rect.z, 40, 1e-3f);
    // Half of the castle's width is 0.2 × 1000 = 200 pixels and its icon is 40 wide, so the left
    // edge is at 260.
    EXPECT_NEAR(icons[0]->rect.x, 500 - 200 - 40, 1e-3f);
    EXPECT_EQ(glm::vec3(icons[0]->tint), glm::vec3(1, 0, 0));
}

TEST_F(HealthBars, AHeavyUnitsStarsAreCentredOnItsBarTheFirstRightmost) {
    Testing::LooseUnit hero;
    auto stats = std::make_shared<UnitStats>(7, 0, 0);
    SharedDataDefinitions::UnitRule rule;
    SharedDataDefinitions::RuleStats values;
    for (const char* key : {"grenadeOffsetRadius", "grenadeChanceToFear", "grenadeFearDuration", "grenadeTravelDuration",
                            "grenadeFuseDuration", "grenadeMinRifleShots", "grenadeMaxRifleShots", "burnEffectDuration",
                            "burnTickDuration", "burnDamagePerTick", "burnDamagePerTickVsUlmogs",
                            "burnDamagePerTickVsBuildings", "powerUpMultiplier", "powerUpCoodownDuration",
                            "powerUpMaxMultiplier", "capPointHoldDuration"})
        values[key] = {1};
    // Each key gets the same value of 1; the stars expected below follow the number of PowerUp
    // calls.
    rule.Stats = values;
    stats->ulmogStat = std::make_shared<WarHeroStat>(rule, *stats);
    hero.unit.unitStatsModifier->unitStats = stats;
    WarHeroAttack attack;
    attack.Initialize(hero.unit);
    hero.unit.unitAttack = &attack;
    const auto& s = CameraHealthBars::shared(engine());
    registrant->bars = {{{0, 0, 0}, 1.0f, 0, HealthBarType::Ulmog, 0, &hero.unit, false}};
    eng.Step(2);
    EXPECT_TRUE(Textures(s.starIconMaterial).empty());   // no star yet
    // size = 0.01 × 1000 × 1.5 = 15; y = 250 + 15 + 0.04 × 1000.
    attack.PowerUp(hero.unit);
    eng.Step(1);
    auto stars = Textures(s.starIconMaterial);
    ASSERT_EQ(stars.size(), 1u);
    // A lone star is centred on pixel 500, so its left edge is half its size of 15 to the left, at
    // 492.5.
    EXPECT_NEAR(stars[0]->rect.x, 500 - 7.5f, 1e-3f);
    EXPECT_NEAR(stars[0]->rect.y, 305, 1e-3f);
    EXPECT_NEAR(stars[0]->rect.w, -15, 1e-3f);
    attack.PowerUp(hero.unit);
    attack.PowerUp(hero.unit);
    eng.Step(1);
    stars = Textures(s.starIconMaterial);
    ASSERT_EQ(stars.size(), 3u);
    for (size_t k = 0; k < 3; ++k) {
        // For three stars the left edges are 507.5, 492.5 and 477.5: the row stays centred and
        // each further star goes to the left.
        const float offset = 15.0f * (1.0f - static_cast<float>(k));   // +size, 0, −size
        EXPECT_NEAR(stars[k]->rect.x, 500 + offset - 7.5f, 1e-3f);
        EXPECT_EQ(stars[k]->tint, glm::vec4(0, 1, 1, 1));   // not pulsing
    }
    // Only the heavy units' bars carry stars.
    registrant->bars = {{{0, 0, 0}, 1.0f, 0, HealthBarType::Warrior, 0, &hero.unit, false}};
    // The same unit still has its three power-ups, so the bar's type alone removes the stars.
    eng.Step(1);
    EXPECT_TRUE(Textures(s.starIconMaterial).empty());
}

// A leftover list may name units that have since gone. Positions, health and colours are stored in
// the entries and can still be drawn, but the unit pointer must not be followed once the list is
// from an older frame.
TEST_F(HealthBars, AnOlderFramesListDrawsItsBarsButReadsNoUnit) {
    Testing::LooseUnit tower;
    RegenerateAfterDelayEffect regenerate;
    regenerate.regenerateDelayDuration = 0;
    regenerate.currentDelay = 1;
    tower.unit.AddIntrinsicEffect(regenerate);
    registrant->bars = {{{0, 0, 0}, 0.5f, 0, HealthBarType::Tower, 0, &tower.unit, false}};
    eng.Step(2);
    // Shows first that this bar does earn an icon while its list is current; otherwise the empty
    // result at the end would prove nothing.
    EXPECT_EQ(Textures(CameraHealthBars::shared(engine()).repairIconMaterial).size(), 1u);
    registrant->bars.clear();   // nothing registers any more: the last list stays
    eng.Step(1);
    // The plate and the fill, drawn from the stored entry.
    EXPECT_EQ(Rects().size(), 2u);
    EXPECT_TRUE(Textures(CameraHealthBars::shared(engine()).repairIconMaterial).empty());
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Visuals
