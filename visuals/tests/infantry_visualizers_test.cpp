// The infantry visualizers bound to real units of the bundled rules in a battle of units on the
// headless engine, their battle run by a coordinator that only holds it: the weapon modes and
// their props; the commando's stealth (its alpha from his stats, back after the last hit, ended
// by his gun and his death, never again once his charge is placed, the charge at the target's
// rim exploding on its own); the radioman's line over the call's duration at the match's speed,
// held, hidden on interruption, a second line leaving the first running, the reticle at the
// strike point; the AT gunner's grenade; the grenadier's side prop and thrown grenade; the war
// hero's attacks; the flame sweep, its speed and its cuts; the sniper's lines; the trebuchet's
// retract sound from its animation; and visuals bound to units of another kind, skipped with one
// warning each.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iostream>
#include <memory>
#include <set>
#include <utility>
#include <string>
#include <vector>

#include "battle/units/kits/at_gunner.h"
#include "battle/units/kits/commando_attack.h"
#include "battle/units/kits/grenadier.h"
#include "battle/units/kits/radioman_attack.h"
#include "battle/units/tests/support/bundled_battle.h"
#include "battle/units/unit.h"
#include "coordinators/game/game_coordinator.h"
#include "platform/backends/headless/headless_engine.h"
#include "presentation/battle_presentation.h"
#include "rules/battle_ruleset.h"
#include "visuals/audio_template.h"
#include "visuals/projectiles/grenade_visualizer.h"
#include "visuals/units/animation_hashes.h"
#include "visuals/units/infantry/infantry_templates.h"
#include "visuals/units/infantry/sweep_visualizers.h"
#include "visuals/units/infantry/weapon_mode_visualizers.h"
#include "visuals/units/unit_visualizer_factory.h"
#include "visuals/units/unit_visualizer_templates.h"

namespace Quarrystone::Drovn::Game {
namespace {

constexpr float kInfantrySimFrame = 0.05f;     // an engine frame per simulation frame in the played battles
constexpr float kInfantryFrame = 0.07f;   // the frames of the timed checks: no time falls on a frame's edge
constexpr int32_t kInfantryRadioTowerId = 66;      // a building that does not shoot
constexpr int32_t kInfantryHalfTrackId = 63;        // a heavy-class unit
constexpr int32_t kInfantryRiflemanId = 49;

// Holds the battle under test as a running coordinator's, so that the visuals follow its units;
// it does not run it (the test does).
class InfantryCoordinator final : public GameCoordinator {
protected:
    void OnFrame() override {}
    void OnLateFrame() override {}
};

void InfantrySetRuleStat(SharedDataDefinitions::BattleRuleset& rules, int32_t unitId, const std::string& key, int32_t value) {
    for (auto& unit : *rules.Units)
        if (unit.UnitId == unitId) {
            auto& values = unit.Stats->at(key);
            std::fill(values.begin(), values.end(), value);
        }
}

// The first object of that name in the tree (the root included); null without one.
Platform::GameObject* InfantryChildNamed(Platform::GameObject& root, std::string_view name) {
    if (root.name() == name) return &root;
    for (size_t i = 0; i < root.transform().ChildCount(); ++i)
        if (Platform::GameObject* found = InfantryChildNamed(root.transform().Child(i).object(), name)) return found;
    return nullptr;
}

float InfantryYawDegrees(glm::quat q) { return glm::degrees(2.0f * std::atan2(q.y, q.w)); }

class InfantryVisualsTest : public ::testing::Test {
protected:
    InfantryVisualsTest() {
        eng.scenes().Register(0, "Battle", [this](Platform::Scene& scene) {
            Visuals::AudioManagerTemplate()(scene.CreateRoot("AudioManager"));
            factory = scene.CreateRoot("UnitVisualizerFactory").Add<UnitVisualizerFactory>();
            factory->unitVisualizers = UnitVisualizerTemplates(86);
            coordinator = scene.CreateRoot("Coordinator").Add<InfantryCoordinator>();
            coordinator->doPositionSmoothing = false;   // the visuals stand where their units stand
        });
        eng.Boot(0);
        eng.Step(1, kInfantryFrame);
    }
    ~InfantryVisualsTest() override {
        // The battle is the test's: the coordinator only borrowed it.
        if (coordinator) (void)coordinator->gameSimulationContext.release();
        if (HasFailure())
            for (const auto& line : eng.logs().Lines()) std::cerr << "log: " << line.text << "\n";
    }

    // A battle of the bundled rules (edited) drawn by the scene's factory from here on.
    void Start(const std::function<void(SharedDataDefinitions::BattleRuleset&)>& edit = {}) {
        auto rules = UnitTesting::BundledRuleset();
        if (edit) edit(*rules);
        if (battle) {
            // The visuals of the battle before let go of its units first.
            (void)coordinator->gameSimulationContext.release();
            eng.Step(1, kInfantryFrame);
        }
        battle = std::make_unique<UnitTesting::BundledBattle>(rules);
        statsMade.clear();
        coordinator->gameSimulationContext.reset(&battle->context);
        battle->context.services.unitVisualizerFactory = factory.get();
    }
    // A unit of the rules at level 6, its stats made for its player on its first placing.
    Unit& Place(int32_t player, int32_t unitId, Lockstep::Math::Vector2Fixed at) {
        if (statsMade.insert({player, unitId}).second) battle->factory->AddUnitStat(unitId, player, 6, 0);
        return battle->Place(player, unitId, at);
    }
    template <class V = UnitVisualizer>
    V& VisualOf(Unit& unit) {
        auto* v = dynamic_cast<V*>(unit.unitVisualizer);
        EXPECT_NE(v, nullptr);
        return *v;
    }
    // Simulation frames, an engine frame after each.
    void Play(int frames) {
        for (int i = 0; i < frames; ++i) {
            battle->units.Frames(1);
            eng.Step(1, kInfantrySimFrame);
        }
    }
    // Plays until `done` holds (at most `limit` frames); whether it did.
    bool PlayUntil(const std::function<bool()>& done, int limit = 2000) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Play(1);
        }
        return done();
    }
    void Step(int frames = 1) { eng.Step(frames, kInfantryFrame); }
    size_t Warnings(std::string_view text) const {
        size_t n = 0;
        for (const auto& line : eng.logs().Lines())
            if (line.level == Platform::LogLevel::Warning && line.text.find(text) != std::string::npos) ++n;
        return n;
    }
    size_t Played(std::string_view clip) {
        size_t n = 0;
        for (auto kind : {Platform::AudioRecord::Kind::OneShot, Platform::AudioRecord::Kind::Play})
            for (const std::string& name : Platform::AudioSystem::Of(eng.engine()).recorder().Clips(kind))
                if (name == clip) ++n;
        return n;
    }
    static float Alpha(Platform::Renderer& renderer) { return renderer.material()->GetColor("_Color").a; }

    Platform::HeadlessEngine eng;
    Platform::Ref<UnitVisualizerFactory> factory;
    Platform::Ref<InfantryCoordinator> coordinator;
    std::unique_ptr<UnitTesting::BundledBattle> battle;
    std::set<std::pair<int32_t, int32_t>> statsMade;
};

// ----- weapon modes -----

TEST_F(InfantryVisualsTest, AWeaponModeSetsAnimModeAndSwapsThePropsAndOtherIndicesChangeNothing) {
    Start();
    // Attacks started in turn, and the mode and props they leave.
    struct Row {
        int32_t unitId;
        std::vector<int32_t> attacks;
        float animMode;
        std::vector<std::string> shown, hidden;
    };
    const std::vector<Row> rows = {
        // Each starts in his own mode: the engineer with his rifle, the radioman with his radio.
        {kCombatEngineerUnitId, {}, 1.0f, {"RifleHand", "ToolBack"}, {"RifleBack", "ToolHand"}},
        {kRadiomanUnitId, {}, 0.0f, {"Radio"}, {"Pistol"}},
        {kCombatEngineerUnitId, {1, 0}, 0.0f, {"RifleBack", "ToolHand"}, {"RifleHand", "ToolBack"}},
        {kCombatEngineerUnitId, {0, 1}, 1.0f, {"RifleHand", "ToolBack"}, {"RifleBack", "ToolHand"}},
        {kCombatEngineerUnitId, {0, 2, 3}, 0.0f, {"RifleBack", "ToolHand"}, {"RifleHand", "ToolBack"}},
        {kRadiomanUnitId, {0, 1}, 1.0f, {"Pistol"}, {"Radio"}},
        {kRadiomanUnitId, {1, 0}, 0.0f, {"Radio"}, {"Pistol"}},
        {kRadiomanUnitId, {1, 2}, 1.0f, {"Pistol"}, {"Radio"}},
        // The commando draws his gun for a gun attack; his charge comes to hand only at his creation.
        {kCommandoUnitId, {}, 1.0f, {"ExplosiveInHand"}, {"SmgInHand"}},
        {kCommandoUnitId, {1}, 1.0f, {"ExplosiveInHand"}, {"SmgInHand"}},
        {kCommandoUnitId, {0, 1}, 0.0f, {"SmgInHand"}, {"ExplosiveInHand"}},
    };
    int32_t x = -10000;   // along the red side, the field being 20 units wide
    for (const Row& row : rows) {
        std::string attacks;
        for (int32_t a : row.attacks) attacks += " " + std::to_string(a);
        SCOPED_TRACE("unit " + std::to_string(row.unitId) + " attacks" + attacks);
        Unit& unit = Place(0, row.unitId, {x += 1800, -30000});
        UnitVisualizer& v = VisualOf(unit);
        for (int32_t a : row.attacks) v.AttackStarted(a, nullptr);
        EXPECT_EQ(v.modelAnimator->GetFloat("AnimMode"), row.animMode);
        for (const std::string& name : row.shown) EXPECT_TRUE(InfantryChildNamed(v.object(), name)->ActiveSelf()) << name;
        for (const std::string& name : row.hidden) EXPECT_FALSE(InfantryChildNamed(v.object(), name)->ActiveSelf()) << name;
    }
}

// ----- the commando -----

class CommandoTest : public InfantryVisualsTest {
protected:
    CommandoTest() {
        Start();
        commando = &VisualOf<CommandoUnitVisualizer>(Place(0, kCommandoUnitId, {8000, -6000}));
    }
    // The body and every extra mesh at `alpha`, their colour kept.
    void ExpectLook(float alpha) {
        EXPECT_FLOAT_EQ(Alpha(*commando->teamRenderer), alpha);
        EXPECT_EQ(glm::vec3(commando->teamRenderer->material()->GetColor("_Color")), glm::vec3(1.0f));
        ASSERT_EQ(commando->stealthMeshes.size(), 3u);
        for (const auto& mesh : commando->stealthMeshes) EXPECT_FLOAT_EQ(Alpha(*mesh), alpha) << mesh->object().name();
        const bool stealthed = alpha < 1.0f;
        EXPECT_EQ(commando->hideHealthBar, stealthed);
        for (const auto& shadow : commando->shadowMeshes) EXPECT_EQ(shadow->Enabled(), !stealthed);
    }
    CommandoUnitVisualizer* commando = nullptr;
};

TEST_F(CommandoTest, HeIsTranslucentFromCreationWithTheAlphaOfHisStats) {
    EXPECT_FLOAT_EQ(commando->stealthAlpha, 0.3f);   // 300 per mille
    EXPECT_FLOAT_EQ(commando->stealthUnhideDuration, 0.5f);
    EXPECT_FLOAT_EQ(commando->explosiveDelay, 3.0f);
    EXPECT_TRUE(commando->stealthOn());
    EXPECT_FALSE(commando->shadowMeshes.empty());
    ExpectLook(0.3f);
}

TEST_F(CommandoTest, HitsShowHimAndStealthReturnsAfterTheLastHit) {
    // Seconds of the hits (on frame times); he is translucent again stealthUnhideDuration (0.5 s)
    // after the last hit so far.
    struct Row {
        const char* what;
        std::vector<float> hits;
    };
    const std::vector<Row> rows = {{"one hit", {0.0f}},
                                   {"two hits within the unhide time", {0.0f, 0.28f}},
                                   {"a hit after stealth has returned", {0.0f, 0.7f}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        commando->SetStealth(true);
        ExpectLook(0.3f);
        float now = 0.0f, lastHit = 0.0f;
        size_t next = 0;
        bool seenVisible = false, seenBack = false;
        while (now < row.hits.back() + 0.8f) {
            while (next < row.hits.size() && row.hits[next] <= now + 1e-4f) {
                commando->HandleDamage();
                lastHit = now;
                ++next;
            }
            const bool back = now >= lastHit + 0.5f - 1e-4f;
            EXPECT_EQ(commando->stealthOn(), back) << "at " << now;
            seenVisible = seenVisible || !back;
            seenBack = seenBack || back;
            Step();
            now += kInfantryFrame;
        }
        EXPECT_TRUE(seenVisible && seenBack);
        ExpectLook(0.3f);
    }
}

TEST_F(CommandoTest, HisGunEndsStealthForGoodAndSoDoesDeath) {
    commando->HandleDamage();
    commando->AttackStarted(0, nullptr);   // the gun comes out
    EXPECT_FALSE(commando->stealthOn());
    EXPECT_TRUE(InfantryChildNamed(commando->object(), "SmgInHand")->ActiveSelf());
    ExpectLook(1.0f);
    // The hit's return still waits, and finds him armed with his charge: he is translucent again.
    Step(10);
    EXPECT_TRUE(commando->stealthOn());
    // Death ends stealth and the pending return with it.
    commando->HandleDamage();
    EXPECT_TRUE(commando->reStealthPending());
    commando->HandleDeath();
    EXPECT_FALSE(commando->reStealthPending());
    Step(10);
    EXPECT_FALSE(commando->stealthOn());
}

TEST_F(CommandoTest, TheChargeSitsOnTheTargetsRimExplodesOnItsOwnAndHeStaysVisibleAfterAHit) {
    Unit& tower = Place(1, kInfantryRadioTowerId, {8000, 0});
    UnitVisualizer& towerVisual = VisualOf(tower);
    const auto* attack = dynamic_cast<const CommandoAttack*>(commando->unit->unitAttack);
    ASSERT_NE(attack, nullptr);
    // He walks up to the tower and places his charge.
    Platform::Ref<CommandoExplosiveVisualizer> charge;
    ASSERT_TRUE(PlayUntil([&] {
        if (auto* found = towerVisual.object().FindInChildren<CommandoExplosiveVisualizer>()) charge = *found;
        return static_cast<bool>(charge);
    }));
    EXPECT_FALSE(attack->hasExplosives());
    EXPECT_FALSE(InfantryChildNamed(commando->object(), "ExplosiveInHand")->ActiveSelf());
    // On the tower's rim, on the commando's side.
    const glm::vec3 centre = towerVisual.transform().Position();
    const glm::vec3 toCommando = glm::normalize(commando->transform().Position() - centre);
    const glm::vec3 at = charge->transform().Position();
    EXPECT_NEAR(glm::distance(at, centre), towerVisual.unitRadius(), 0.05f);
    EXPECT_GT(glm::dot(glm::normalize(at - centre), toCommando), 0.95f);
    EXPECT_TRUE(charge->fuseEffect->IsEmitting());
    // Placing the charge changed neither his look nor his mode.
    EXPECT_TRUE(commando->stealthOn());
    // A hit now shows him for good: without the charge nothing turns stealth back on.
    commando->HandleDamage();
    EXPECT_FALSE(commando->reStealthPending());
    Play(20);
    EXPECT_FALSE(commando->stealthOn());
    // The fuse burns three seconds; the charge leaves the tower, explodes and is gone.
    ASSERT_TRUE(PlayUntil([&] { return !charge || charge->exploded(); }, 80));
    ASSERT_TRUE(charge);
    EXPECT_EQ(charge->transform().parent(), nullptr);
    EXPECT_FALSE(charge->fuseEffect->IsEmitting());
    EXPECT_TRUE(charge->explodeEffect->IsPlaying());
    EXPECT_FALSE(InfantryChildNamed(charge->object(), "Charge")->ActiveSelf());
    EXPECT_EQ(Played("CommandoChargePlaced"), 1u);
    EXPECT_EQ(Played("CommandoChargeExplode"), 1u);
    Play(30);
    EXPECT_FALSE(charge);
}

// ----- the radioman -----

class RadiomanTest : public InfantryVisualsTest {
protected:
    void StartRadioman(int32_t callMilliseconds, int32_t matchSpeed) {
        Start([&](SharedDataDefinitions::BattleRuleset& rules) {
            InfantrySetRuleStat(rules, kRadiomanUnitId, "attackDuration", callMilliseconds);
            rules.MatchRuleset->GameSpeedMultiplier = matchSpeed;
        });
        radioman = &VisualOf<RadiomanUnitVisualizer>(Place(1, kRadiomanUnitId, {5000, 8000}));
        line = radioman->airStrikeLine.get();
    }
    bool LineShown() const { return line->object().ActiveSelf(); }
    bool StartDotShown() const { return radioman->airStrikeStartDot->ActiveSelf(); }
    bool EndDotShown() const { return radioman->airStrikeEndDot->ActiveSelf(); }
    glm::vec3 Start3() const { return Vector2FixedEngineExtensions::ToVector3(radioman->unit->Position) + glm::vec3(0, 0.55f, 0); }
    glm::vec3 Target3() const { return Vector2FixedEngineExtensions::ToVector3(radioman->radiomanAttack()->nextAirStrikePosition()) + glm::vec3(0, 0.55f, 0); }

    RadiomanUnitVisualizer* radioman = nullptr;
    Platform::LineRenderer* line = nullptr;
};

TEST_F(RadiomanTest, TheLineDrawsOverTheCallAtTheMatchSpeedThenHoldsAndHides) {
    struct Row {
        int32_t callMilliseconds, matchSpeed;
        float drawSeconds;
    };
    for (const Row& row : {Row{2000, 1500, 2.0f / 1.5f}, Row{2000, 1000, 2.0f}, Row{1500, 1000, 1.5f}, Row{1500, 500, 3.0f}}) {
        SCOPED_TRACE(std::to_string(row.callMilliseconds) + " ms at " + std::to_string(row.matchSpeed));
        StartRadioman(row.callMilliseconds, row.matchSpeed);
        // The side's colour on the line; the dots take the side's material.
        EXPECT_EQ(line->startColor, radioman->airStrikeEffectColors[1]);
        EXPECT_EQ(line->endColor, radioman->airStrikeEffectColors[1]);
        EXPECT_EQ(radioman->airStrikeEndDot->Find<Platform::MeshRenderer>()->sharedMaterial(), radioman->airStrikeDotMaterials[1]);
        EXPECT_FALSE(LineShown() || StartDotShown() || EndDotShown());

        radioman->AttackStarted(0, nullptr);
        const glm::vec3 start = Start3(), target = Target3();
        ASSERT_GT(glm::distance(start, target), 1.0f);
        EXPECT_TRUE(LineShown() && StartDotShown());
        float elapsed = 0.0f, endDotAt = -1.0f, hiddenAt = -1.0f;
        while (hiddenAt < 0.0f && elapsed < 10.0f) {
            if (elapsed < row.drawSeconds) {
                // The line grows linearly from the radioman to the strike point.
                EXPECT_NEAR(glm::distance(line->GetPosition(1), start + (target - start) * (elapsed / row.drawSeconds)), 0.0f, 1e-3f)
                    << "at " << elapsed;
                EXPECT_EQ(line->GetPosition(0), start);
            }
            Step();
            elapsed += kInfantryFrame;
            if (endDotAt < 0.0f && EndDotShown()) {
                endDotAt = elapsed;
                EXPECT_NEAR(glm::distance(line->GetPosition(1), target), 0.0f, 1e-4f);
                EXPECT_NEAR(glm::distance(radioman->airStrikeEndDot->transform().Position(), target), 0.0f, 1e-4f);
                EXPECT_NEAR(glm::distance(radioman->airStrikeStartDot->transform().Position(), start), 0.0f, 1e-4f);
            }
            if (!LineShown()) hiddenAt = elapsed;
        }
        EXPECT_GT(endDotAt, row.drawSeconds);
        EXPECT_LE(endDotAt, row.drawSeconds + kInfantryFrame + 1e-4f);
        const float hold = radioman->airStrikeLineHideDelay;
        EXPECT_GE(hiddenAt, row.drawSeconds + hold - 1e-4f);
        EXPECT_LT(hiddenAt, row.drawSeconds + hold + kInfantryFrame);
        EXPECT_FALSE(StartDotShown() || EndDotShown());
    }
}

TEST_F(RadiomanTest, AnInterruptionHidesTheLineAtOnceAndASecondCallLeavesTheFirstRunning) {
    StartRadioman(2000, 1000);
    radioman->AttackStarted(0, nullptr);
    Step(5);
    radioman->AttackInterrupted(0);
    EXPECT_FALSE(LineShown() || StartDotShown() || EndDotShown());
    Step(60);
    EXPECT_FALSE(LineShown() || StartDotShown() || EndDotShown());

    // A second call while the first is drawing: the first is not stopped and hides the line at
    // its own end (2 s drawn + 1 s held), while the second still holds its dots.
    radioman->AttackStarted(0, nullptr);
    Step(10);   // 0.7 s
    radioman->AttackStarted(0, nullptr);
    float elapsed = 0.7f;
    while (LineShown() && elapsed < 10.0f) {
        Step();
        elapsed += kInfantryFrame;
    }
    EXPECT_GE(elapsed, 3.0f - 1e-4f);
    EXPECT_LT(elapsed, 3.0f + kInfantryFrame);
}

TEST_F(RadiomanTest, TheReticleMarksTheStrikePointWhenTheCallGoesOut) {
    StartRadioman(1500, 1000);
    radioman->AttackHitTarget(1, nullptr);   // a pistol shot: no reticle
    EXPECT_FALSE(radioman->airStrikeReticle->IsPlaying());
    radioman->AttackHitTarget(0, nullptr);
    EXPECT_TRUE(radioman->airStrikeReticle->IsPlaying());
    EXPECT_NEAR(glm::distance(radioman->airStrikeReticle->transform().Position(),
                              Vector2FixedEngineExtensions::ToVector3(radioman->radiomanAttack()->nextAirStrikePosition()) + glm::vec3(0, 0.5f, 0)),
                0.0f, 1e-4f);
    EXPECT_EQ(radioman->airStrikeReticle->startColor, radioman->airStrikeEffectColors[1]);
}

TEST_F(RadiomanTest, InABattleHisCallDrawsTheLineToTheStrikePoint) {
    StartRadioman(1500, 1000);
    Unit& tower = Place(0, kInfantryRadioTowerId, {5000, 1000});
    (void)tower;
    ASSERT_TRUE(PlayUntil([&] { return LineShown(); }));
    EXPECT_EQ(line->GetPosition(0), Start3());
    ASSERT_TRUE(PlayUntil([&] { return EndDotShown(); }, 60));
    EXPECT_NEAR(glm::distance(line->GetPosition(1), Target3()), 0.0f, 1e-3f);
}

// ----- the AT gunner -----

TEST_F(InfantryVisualsTest, TheATGunnersGrenadeIsOnHisBackDuringRifleShotsOnTheRifleForAHeavyTargetAndGoneOnceFired) {
    Start();
    auto& gunner = VisualOf<ATGunnerUnitVisualizer>(Place(0, kATGunnerUnitId, {8000, -8000}));
    ASSERT_EQ(gunner.teamColorGrenades.size(), 2u);
    // Red: entry 0 on the rifle; every other grenade hidden.
    EXPECT_EQ(gunner.grenade.get(), gunner.teamColorGrenades[0].get());
    EXPECT_TRUE(gunner.grenade->ActiveSelf());
    EXPECT_FALSE(gunner.backGrenade->ActiveSelf() || gunner.teamColorGrenades[1]->ActiveSelf() ||
                 gunner.teamColorBackGrenades[1]->ActiveSelf());
    gunner.AttackStarted(0, nullptr);
    EXPECT_FALSE(gunner.grenade->ActiveSelf());
    EXPECT_TRUE(gunner.backGrenade->ActiveSelf());
    // A heavy target comes into his sight: the grenade goes onto the rifle, and is fired.
    Place(1, kInfantryHalfTrackId, {8000, -4000});   // within his grenade's range
    const ATGunnerAttack* attack = gunner.atGunnerAttack();
    ASSERT_TRUE(attack && attack->hasGrenade);
    ASSERT_TRUE(PlayUntil([&] { return attack->currentTarget() != nullptr; }));
    Play(1);
    EXPECT_TRUE(gunner.grenade->ActiveSelf());
    EXPECT_FALSE(gunner.backGrenade->ActiveSelf());
    ASSERT_TRUE(PlayUntil([&] { return !attack->hasGrenade; }));
    Play(3);
    EXPECT_FALSE(gunner.grenade->ActiveSelf());
    // His rifle shots after it show neither.
    gunner.AttackStarted(0, nullptr);
    Play(5);
    EXPECT_FALSE(gunner.grenade->ActiveSelf() || gunner.backGrenade->ActiveSelf());
}

// ----- the grenadier and the war hero -----

TEST_F(InfantryVisualsTest, AGrenadiersPropIsOfHisSideAndHisGrenadeFliesToThePointTheSimulationChose) {
    Start();
    for (int32_t player : {0, 1}) {
        auto& grenadier = VisualOf<GrenadierUnitVisualizer>(Place(player, kGrenadierUnitId, {-8000 + player * 3000, -30000}));
        ASSERT_EQ(grenadier.teamColorGrenades.size(), 2u);
        EXPECT_EQ(grenadier.teamColorGrenades[static_cast<size_t>(player)]->ActiveSelf(), true);
        EXPECT_EQ(grenadier.teamColorGrenades[static_cast<size_t>(1 - player)]->ActiveSelf(), false);
        EXPECT_FLOAT_EQ(grenadier.grenadeTravelDuration, 0.6f);
        EXPECT_FLOAT_EQ(grenadier.grenadeFuseDuration, 0.9f);
    }
    // A battle of one grenadier and a building: the grenade is his.
    Start();
    auto& thrower = VisualOf<GrenadierUnitVisualizer>(Place(0, kGrenadierUnitId, {8000, -6000}));
    Place(1, kInfantryRadioTowerId, {8000, 0});
    const auto* attack = dynamic_cast<const GrenadierAttack*>(thrower.unit->unitAttack);
    ASSERT_NE(attack, nullptr);
    Platform::Ref<GrenadeVisualizer> grenade;
    glm::vec3 from{0.0f};
    // The frame of the throw: his visual stands where he threw from.
    ASSERT_TRUE(PlayUntil([&] {
        Platform::Scene& scene = eng.engine().scenes().Active();
        for (size_t i = 0; i < scene.RootCount() && !grenade; ++i)
            if (auto* g = scene.Root(i).Find<GrenadeVisualizer>()) grenade = *g;
        from = thrower.transform().Position();
        return static_cast<bool>(grenade);
    }));
    const glm::vec3 aim = Vector2FixedEngineExtensions::ToVector3(attack->lastGrenadePos());
    EXPECT_GT(glm::distance(aim, from), 1.0f);
    EXPECT_TRUE(grenade->teamColorMeshes[0]->ActiveSelf());
    EXPECT_FALSE(grenade->teamColorMeshes[1]->ActiveSelf());
    // It flies from him to the point of the simulation's throw.
    EXPECT_LT(glm::distance(grenade->transform().Position(), from), glm::distance(aim, from) * 0.5f);
    ASSERT_TRUE(PlayUntil([&] { return grenade && grenade->landed(); }, 40));
    EXPECT_NEAR(glm::distance(grenade->transform().Position(), aim), 0.0f, 1e-3f);
}

TEST_F(InfantryVisualsTest, TheWarHeroPlaysAnAttackClipOnlyForHisFlameAndRunsHisMachineGunUntilItsTargetIsGone) {
    Start();
    auto& hero = VisualOf<WarHeroUnitVisualizer>(Place(0, kWarHeroUnitId, {8000, -30000}));
    struct Row {
        int32_t attackIndex;
        size_t attackClips;
        bool machineGun, sweep;
    };
    size_t clipsBefore = Played("WarHeroAttack");
    for (const Row& row : {Row{0, 0, true, false}, Row{1, 0, false, false}, Row{2, 1, false, true}, Row{3, 0, false, false}}) {
        SCOPED_TRACE("index " + std::to_string(row.attackIndex));
        hero.AttackInterrupted(row.attackIndex);
        hero.modelAnimator->ResetTrigger("Attack");
        hero.AttackStarted(row.attackIndex, nullptr);
        // Every attack winds up and animates.
        EXPECT_TRUE(hero.modelAnimator->IsTriggerSet("Attack"));
        EXPECT_EQ(hero.attackEffect->IsEmitting(), row.machineGun);
        EXPECT_EQ(hero.machinegunAudioSource->IsPlaying(), row.machineGun);
        EXPECT_EQ(hero.sweeping(), row.sweep);
        eng.Step(1, kInfantrySimFrame);   // the sounds of the frame go out after it
        EXPECT_EQ(Played("WarHeroAttack") - clipsBefore, row.attackClips);
        clipsBefore = Played("WarHeroAttack");
    }
    // The grenade leaves when the grenade attack hits, aimed where the simulation threw it; no
    // other attack throws one.
    const auto grenades = [&] {
        size_t n = 0;
        Platform::Scene& scene = eng.engine().scenes().Active();
        for (size_t i = 0; i < scene.RootCount(); ++i) n += scene.Root(i).Find<GrenadeVisualizer>() ? 1 : 0;
        return n;
    };
    for (int32_t index : {0, 2, 3}) hero.FireAttack(index, nullptr);
    EXPECT_EQ(grenades(), 0u);
    hero.FireAttack(1, nullptr);
    ASSERT_EQ(grenades(), 1u);
    eng.Step(100, kInfantrySimFrame);   // no simulation meanwhile: no other throw
    EXPECT_EQ(grenades(), 0u);          // landed, exploded and gone

    // In a battle his machine gun runs while its target lives and stops in the first rendered
    // frame that finds the target dead.
    hero.AttackInterrupted(0);
    Unit& target = Place(1, kInfantryRiflemanId, {8000, -26000});
    ASSERT_TRUE(PlayUntil([&] { return hero.attackEffect->IsEmitting(); }));
    EXPECT_EQ(hero.unit->unitAttack->currentTarget(), &target);
    Play(3);
    EXPECT_TRUE(hero.attackEffect->IsEmitting());
    EXPECT_TRUE(hero.machinegunAudioSource->IsPlaying());
    target.unitLife->TakeDamage(target, 100000000);
    ASSERT_FALSE(target.Alive);
    eng.Step(1, kInfantrySimFrame);
    EXPECT_FALSE(hero.attackEffect->IsEmitting());
    EXPECT_FALSE(hero.machinegunAudioSource->IsPlaying());
}

// ----- the flame sweep -----

class FlameSweepTest : public InfantryVisualsTest {
protected:
    FlameSweepTest() {
        Start([](SharedDataDefinitions::BattleRuleset& rules) {
            InfantrySetRuleStat(rules, kFlamethrowerUnitId, "attackDuration", 1500);
            InfantrySetRuleStat(rules, kFlamethrowerUnitId, "arcSplashMillidegrees", 60000);
        });
        flamer = &VisualOf<FlamethrowerUnitVisualizer>(Place(0, kFlamethrowerUnitId, {8000, -30000}));
        flamer->sweep.flameSweepCurve = Platform::AnimationCurve::Linear();
    }
    float Turn() const { return InfantryYawDegrees(flamer->sweep.flameSweepTransform->transform().localRotation()); }
    bool Flame() const { return flamer->sweep.flameEffect->IsEmitting(); }

    FlamethrowerUnitVisualizer* flamer = nullptr;
};

TEST_F(FlameSweepTest, TheSweepTurnsByTheCurveTimesHalfTheArcOverTheAttackDividedByItsSpeedFlamingInTheMiddle) {
    struct Row {
        int64_t speedChange;   // per mille added to the attack speed
        float seconds;
    };
    for (const Row& row : {Row{0, 1.5f}, Row{500, 1.0f}}) {
        SCOPED_TRACE("speed change " + std::to_string(row.speedChange));
        flamer->HandleAttackSpeedChange(row.speedChange);
        flamer->AttackStarted(0, nullptr);
        // The sweep's first step is taken at once, with the last frame's time.
        int frame = 0;
        bool flamed = false;
        while (flamer->sweeping() && frame < 100) {
            const float t = std::min((frame + 1) * kInfantryFrame / row.seconds, 1.0f);
            EXPECT_NEAR(Turn(), t * 30.0f, 0.01f) << "frame " << frame;
            EXPECT_EQ(Flame(), t > 0.2f && t < 0.8f) << "t " << t;
            flamed = flamed || Flame();
            Step();
            ++frame;
        }
        EXPECT_TRUE(flamed);
        // Straight again in the first frame past the sweep's time.
        EXPECT_GT(frame * kInfantryFrame, row.seconds);
        EXPECT_LE(frame * kInfantryFrame, row.seconds + kInfantryFrame + 1e-4f);
        EXPECT_NEAR(Turn(), 0.0f, 1e-4f);
        EXPECT_FALSE(Flame());
    }
}

TEST_F(FlameSweepTest, ANewAttackAnInterruptionOrDeathCutsTheSweepShortAndPutsItStraight) {
    struct Row {
        const char* what;
        std::function<void(FlamethrowerUnitVisualizer&)> cut;
        bool sweepsAgain;
    };
    const std::vector<Row> rows = {
        {"interruption", [](FlamethrowerUnitVisualizer& v) { v.AttackInterrupted(0); }, false},
        {"a new attack", [](FlamethrowerUnitVisualizer& v) { v.AttackStarted(0, nullptr); }, true},
        {"the death animation", [](FlamethrowerUnitVisualizer& v) { v.AnimateDeath(); }, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        flamer->AttackStarted(0, nullptr);
        Step(10);   // 0.77 s of 1.5: turned and flaming
        ASSERT_TRUE(Flame());
        ASSERT_GT(Turn(), 10.0f);
        row.cut(*flamer);
        EXPECT_EQ(flamer->sweeping(), row.sweepsAgain);
        if (row.sweepsAgain) {
            // Over again from the start.
            EXPECT_NEAR(Turn(), kInfantryFrame / 1.5f * 30.0f, 0.01f);
        } else {
            EXPECT_NEAR(Turn(), 0.0f, 1e-4f);
            EXPECT_FALSE(Flame());
            Step(5);
            EXPECT_NEAR(Turn(), 0.0f, 1e-4f);
        }
        flamer->KillFlameSweep();
    }
}

TEST_F(InfantryVisualsTest, TheWarHerosFlameSweepsOverHisThirdAttackAndEndsWithTheBattle) {
    Start();
    auto& hero = VisualOf<WarHeroUnitVisualizer>(Place(0, kWarHeroUnitId, {8000, -30000}));
    hero.sweep.flameSweepCurve = Platform::AnimationCurve::Linear();
    hero.AttackStarted(2, nullptr);
    Step(5);
    // The third attack lasts 1.2 s; half of 30 degrees.
    EXPECT_NEAR(InfantryYawDegrees(hero.sweep.flameSweepTransform->transform().localRotation()), 6 * kInfantryFrame / 1.2f * 15.0f, 0.01f);
    hero.PlayCelebration(true);
    EXPECT_FALSE(hero.sweeping());
    EXPECT_NEAR(InfantryYawDegrees(hero.sweep.flameSweepTransform->transform().localRotation()), 0.0f, 1e-4f);
    EXPECT_FALSE(hero.sweep.flameEffect->IsEmitting());
}

// ----- the sniper -----

TEST_F(InfantryVisualsTest, TheSnipersLinesStayOnTheTargetsSpotUntilTheShotAndThenFollowIt) {
    Start();
    auto& sniper = VisualOf<SniperUnitVisualizer>(Place(0, kSniperUnitId, {8000, -10000}));
    ASSERT_EQ(sniper.attackLineRenderers.size(), 1u);
    Visuals::TargetedLineRenderer& aim = *sniper.attackLineRenderers[0];
    Unit& target = Place(1, kInfantryRadioTowerId, {8000, -2000});
    ASSERT_TRUE(PlayUntil([&] { return aim.useFixedEndPoint; }));
    // Where the target's visual stood when the aiming began.
    EXPECT_EQ(aim.fixedEndPoint, VisualOf(target).transform().Position());
    EXPECT_TRUE(aim.isVisible);
    // The shot lands on the living target: the lines follow it from then on.
    ASSERT_TRUE(PlayUntil([&] { return !aim.useFixedEndPoint; }, 200));
    EXPECT_TRUE(aim.isVisible);   // released by the shot, not by the line's end
    EXPECT_TRUE(target.Alive);
}

TEST_F(InfantryVisualsTest, ASniperWhoseTargetDiesBeforeTheShotKeepsItsLinesOnTheLastSpot) {
    Start();
    auto& sniper = VisualOf<SniperUnitVisualizer>(Place(0, kSniperUnitId, {8000, -10000}));
    Visuals::TargetedLineRenderer& aim = *sniper.attackLineRenderers[0];
    Unit& target = Place(1, kInfantryRiflemanId, {8000, -800});
    ASSERT_TRUE(PlayUntil([&] { return aim.useFixedEndPoint; }));
    const glm::vec3 spot = aim.fixedEndPoint;
    target.unitLife->TakeDamage(target, 100000000);
    Play(1);
    ASSERT_FALSE(target.Alive);
    sniper.FireAttack(0, target.unitVisualizer);   // a shot arriving after the death
    EXPECT_TRUE(aim.useFixedEndPoint);
    EXPECT_EQ(aim.fixedEndPoint, spot);
}

// ----- the trebuchet -----

TEST_F(InfantryVisualsTest, TheTrebuchetsAttackAnimationPlaysTheRetractSoundAThirdIntoTheAttack) {
    // The bundled rules have no trebuchet: its visual is bound to a rifleman, whose stats it never reads.
    Start();
    Unit& rifleman = Place(0, kInfantryRiflemanId, {8000, -30000});
    Platform::GameObject& copy = eng.engine().Instantiate(UnitVisualizerTemplate(kTrebuchetUnitId));
    auto& trebuchet = *copy.Find<TrebuchetUnitVisualizer>();
    trebuchet.Init(rifleman);
    ASSERT_NE(copy.Find<TrebuchetAnimationEventHandler>(), nullptr);
    Step(2);
    trebuchet.AnimateAttack(0, nullptr);
    // The attack clip is 0.5 s long: its event at a third of it.
    int frames = 0;
    while (Played("TrebuchetRetract") == 0 && frames < 20) {
        Step();
        ++frames;
    }
    EXPECT_EQ(Played("TrebuchetRetract"), 1u);
    EXPECT_GE(frames, 2);
    EXPECT_LE(frames, 5);
    Step(20);
    EXPECT_EQ(Played("TrebuchetRetract"), 1u);
    EXPECT_EQ(Warnings("has no receiver"), 0u);
}

// ----- visuals on units of another kind -----

TEST_F(InfantryVisualsTest, AVisualOnAUnitOfAnotherKindSkipsWhatItCannotReadWithOneWarning) {
    Start();
    struct Row {
        int32_t templateId;
        std::function<void(UnitVisualizer&)> events;
        const char* warning;
        std::function<bool(UnitVisualizer&)> skipped;
    };
    const std::vector<Row> rows = {
        {kCommandoUnitId,
         [](UnitVisualizer& v) {
             for (int i = 0; i < 3; ++i) v.HandleDamage();
         },
         "CommandoUnitVisualizer: the unit has no commando stats",
         [](UnitVisualizer& v) { return !dynamic_cast<CommandoUnitVisualizer&>(v).stealthOn() && !v.hideHealthBar; }},
        {kRadiomanUnitId,
         [](UnitVisualizer& v) {
             for (int i = 0; i < 3; ++i) v.AttackStarted(0, nullptr);
         },
         "RadiomanUnitVisualizer: the unit's attack is not a radioman's",
         [](UnitVisualizer& v) { return !dynamic_cast<RadiomanUnitVisualizer&>(v).airStrikeLine->object().ActiveSelf(); }},
        {kWarHeroUnitId,
         [](UnitVisualizer& v) {
             for (int i = 0; i < 3; ++i) v.AttackStarted(2, nullptr);
         },
         "fewer than three attack durations",
         [](UnitVisualizer& v) { return !dynamic_cast<WarHeroUnitVisualizer&>(v).sweeping(); }},
        {kFlamethrowerUnitId,
         [](UnitVisualizer& v) {
             for (int i = 0; i < 3; ++i) v.AttackStarted(0, nullptr);
         },
         "FlamethrowerUnitVisualizer: the unit's stats give no single attack or no arc-splash damage",
         [](UnitVisualizer& v) { return !dynamic_cast<FlamethrowerUnitVisualizer&>(v).sweeping(); }},
        {kGrenadierUnitId,
         [](UnitVisualizer& v) {
             for (int i = 0; i < 3; ++i) v.FireAttack(1, nullptr);
         },
         "GrenadierUnitVisualizer: the unit's attack is not a grenadier's",
         [](UnitVisualizer&) { return true; }},
        {kATGunnerUnitId,
         [](UnitVisualizer& v) {
             for (int i = 0; i < 3; ++i) v.AttackStarted(0, nullptr);
         },
         "ATGunnerUnitVisualizer: the unit's attack is not an AT gunner's",
         [](UnitVisualizer& v) { return !dynamic_cast<ATGunnerUnitVisualizer&>(v).backGrenade->ActiveSelf(); }},
    };
    int32_t x = -10000;   // along the red side, the field being 20 units wide
    for (const Row& row : rows) {
        SCOPED_TRACE(row.warning);
        // A rifleman: none of these stats or attacks.
        Unit& rifleman = Place(0, kInfantryRiflemanId, {x += 2000, -30000});
        Platform::GameObject& copy = eng.engine().Instantiate(UnitVisualizerTemplate(row.templateId));
        UnitVisualizer& v = *copy.Find<UnitVisualizer>();
        v.Init(rifleman);
        row.events(v);
        Step(3);
        EXPECT_EQ(Warnings(row.warning), 1u);
        EXPECT_TRUE(row.skipped(v));
    }
    // No grenade was thrown.
    Platform::Scene& scene = eng.engine().scenes().Active();
    for (size_t i = 0; i < scene.RootCount(); ++i) EXPECT_EQ(scene.Root(i).Find<GrenadeVisualizer>(), nullptr);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
