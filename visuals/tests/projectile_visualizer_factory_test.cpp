// The projectile visualizer factory on the headless engine: pools per player and key (the heavy
// shots apart), doubling and never shrinking, every visual in exactly one list, the templates by
// key and side, the fallback and its error, the shots nothing draws (logged once per key), the
// pools of both decks; and the resource-loading unit visualizer factory that prepares them.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "battle/simulation/tests/support/battle_setup_support.h"
#include "battle/units/kits/at_gunner.h"
#include "battle/units/kits/tank_attacks.h"
#include "platform/backends/headless/headless_engine.h"
#include "platform/render/material.h"
#include "rules/battle_ruleset.h"
#include "visuals/audio_template.h"
#include "visuals/tests/support/shot_scene.h"
#include "visuals/units/resource_loading_unit_visualizer_factory.h"
#include "visuals/units/unit_visualizer_factory.h"

namespace Quarrystone::Drovn::Game {
namespace {

using Testing::ShotScene;
using Testing::ShotUnit;

class ProjectileFactoryTest : public ::testing::Test {
protected:
    ProjectileFactoryTest() {
        eng.scenes().Register(0, "Battle", [this](Platform::Scene& scene) { shots.Build(scene); });
        eng.Boot(0);
    }

    size_t Errors(std::string_view text) const {
        size_t n = 0;
        for (const auto& line : eng.logs().Lines())
            if (line.level == Platform::LogLevel::Error && line.text.find(text) != std::string::npos) ++n;
        return n;
    }
    // The picture a visual shows, "projectiles/<name>/<side>".
    static std::string PictureOf(const IProjectileVisualizer* visual) {
        const auto* v = dynamic_cast<const ProjectileVisualizer*>(visual);
        if (!v) return "none";
        for (size_t i = 0; i < v->transform().ChildCount(); ++i)
            if (auto* renderer = v->transform().Child(i).object().Find<Platform::MeshRenderer>())
                return renderer->sharedMaterial()->name;
        return "no picture";
    }
    // Every visual the factory made is its child and is listed exactly once, as available exactly
    // when it is inactive.
    void ExpectEachVisualListedOnce() {
        std::set<const ProjectileVisualizer*> listed;
        size_t entries = 0;
        for (int32_t player = 0; player < 2; ++player) {
            for (const auto* pools : {shots.factory->AvailablePools(player), shots.factory->UnavailablePools(player)})
                for (const auto& [key, pool] : *pools)
                    for (const auto& visual : pool) {
                        ++entries;
                        listed.insert(visual.get());
                        EXPECT_EQ(visual->playerIndex, player);
                        EXPECT_EQ(visual->sourceUnitId, key);
                        EXPECT_EQ(visual->object().ActiveSelf(), pools == shots.factory->UnavailablePools(player));
                    }
        }
        EXPECT_EQ(entries, listed.size());
        EXPECT_EQ(listed.size(), shots.factory->transform().ChildCount());
    }

    Platform::HeadlessEngine eng{{.frameSeconds = 0.1f}};
    ShotScene shots;
};

TEST_F(ProjectileFactoryTest, The33rdShotInFlightDoublesThePoolTo64AndItNeverShrinks) {
    shots.StartBattle();
    ShotUnit& rifle = shots.AddUnit(49, 0, {0, 0});
    ShotUnit& target = shots.AddUnit(49, 1, {0, 20000});
    std::vector<Projectile*> fired;
    for (int i = 0; i < 32; ++i) fired.push_back(&shots.Fire(rifle, target));
    EXPECT_EQ(shots.factory->PoolSize(49, 0), 32u);
    EXPECT_TRUE(shots.factory->availablePoolP0.at(49).empty());
    fired.push_back(&shots.Fire(rifle, target));
    EXPECT_EQ(shots.factory->PoolSize(49, 0), 64u);
    EXPECT_EQ(shots.factory->unavailablePoolP0.at(49).size(), 33u);
    EXPECT_EQ(shots.factory->availablePoolP0.at(49).size(), 31u);
    ExpectEachVisualListedOnce();

    // All land; once their delay has passed every visual is available again, and the pool keeps 64.
    for (Projectile* shot : fired) {
        shot->projectileVisualizer->ApplyHitEffect();
        shot->projectileVisualizer->DestroyVisualizer();
    }
    eng.Step(10);
    EXPECT_EQ(shots.factory->availablePoolP0.at(49).size(), 64u);
    EXPECT_TRUE(shots.factory->unavailablePoolP0.at(49).empty());
    EXPECT_EQ(shots.factory->PoolSize(49, 0), 64u);
    ExpectEachVisualListedOnce();
    // The other player's pools are its own.
    EXPECT_EQ(shots.factory->PoolSize(49, 1), 0u);
}

// The super heavy tank's shell and the AT gunner's rifle grenade draw from the pools of the
// negated key, with their own templates; the attack component decides, shot by shot.
TEST_F(ProjectileFactoryTest, HeavyShotsHavePoolsOfTheirOwnUnderTheNegatedKey) {
    shots.StartBattle();
    ShotUnit& tank = shots.AddUnit(77, 0, {0, 0});
    ShotUnit& gunner = shots.AddUnit(85, 1, {0, 0});
    ShotUnit& target = shots.AddUnit(49, 1, {0, 20000});
    SuperHeavyTankAttack tankAttack;
    ATGunnerAttack gunnerAttack;
    tank.unit.unitAttack = &tankAttack;
    gunner.unit.unitAttack = &gunnerAttack;

    EXPECT_EQ(PictureOf(shots.Fire(tank, target).projectileVisualizer), "projectiles/Tank/2");
    tankAttack.activeAttackType = SuperHeavyTankAttack::ActiveAttackType::Heavy;
    EXPECT_EQ(PictureOf(shots.Fire(tank, target).projectileVisualizer), "projectiles/Howitzer/2");
    EXPECT_EQ(PictureOf(shots.Fire(gunner, target).projectileVisualizer), "projectiles/BulletSmall/2");
    gunnerAttack.activeAttackType = ATGunnerAttack::ActiveAttackType::Grenade;
    EXPECT_EQ(PictureOf(shots.Fire(gunner, target).projectileVisualizer), "projectiles/RifleGrenade/1");

    EXPECT_EQ(shots.factory->unavailablePoolP0.at(77).size(), 1u);
    EXPECT_EQ(shots.factory->unavailablePoolP0.at(-77).size(), 1u);
    EXPECT_EQ(shots.factory->unavailablePoolP1.at(85).size(), 1u);
    EXPECT_EQ(shots.factory->unavailablePoolP1.at(-85).size(), 1u);
    EXPECT_EQ(shots.factory->PoolSize(77, 0) + shots.factory->PoolSize(-77, 0), 64u);
    ExpectEachVisualListedOnce();
}

// Tower shots, sniper shots and rifle grenades show the side the coordinator gives the firing
// player, not the player index; the rest have one template for both.
TEST_F(ProjectileFactoryTest, SideTemplatesFollowTheCoordinatorsTeamColours) {
    struct Case {
        int32_t unitId;
        int32_t player;
        std::array<int32_t, 2> teamMaterialIndex;
        const char* picture;
    };
    const Case cases[] = {
        {20, 0, {0, 1}, "projectiles/KingdomTower/0"}, {20, 0, {1, 0}, "projectiles/KingdomTower/1"},
        {20, 1, {1, 0}, "projectiles/KingdomTower/0"}, {36, 1, {0, 1}, "projectiles/Sniper/1"},
        {36, 1, {0, 0}, "projectiles/Sniper/0"},       {21, 1, {1, 0}, "projectiles/KingdomCastle/2"},
        {50, 0, {0, 1}, "projectiles/Rocket/2"},       {78, 1, {0, 1}, "projectiles/BunkerRocket/2"},
        {53, 0, {0, 1}, "projectiles/Howitzer/2"},     {67, 1, {0, 1}, "projectiles/MortarSoldier/2"},
        {72, 0, {0, 1}, "projectiles/Tank/2"},         {59, 1, {0, 1}, "projectiles/BulletSmall/2"},
    };
    shots.StartBattle();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.unitId) + " of player " + std::to_string(c.player));
        // A fresh factory for each, since a pool keeps the side it was made with.
        Platform::GameObject& o = eng.engine().CreateObject("Factory");
        ProjectileVisualizerFactoryTemplate()(o);
        shots.factory = *o.Find<ProjectileVisualizerFactory>();
        shots.coordinator->teamMaterialIndex = c.teamMaterialIndex;
        EXPECT_EQ(PictureOf(shots.Fire(shots.AddUnit(c.unitId, c.player, {0, 0}), shots.AddUnit(49, 1 - c.player, {0, 9000}))
                                .projectileVisualizer),
                  c.picture);
    }
}

// What the factory cannot draw: an empty template falls back (with the error), and with no
// fallback either, a key outside the table, and a unit of neither player, answer null, each
// logged once per key however often it fires.
TEST_F(ProjectileFactoryTest, AnEmptyTemplateFallsBackWithItsErrorAndWithoutFallbackTheShotIsNotDrawn) {
    shots.StartBattle();
    shots.factory->tankProjectile = nullptr;
    ShotUnit& tank = shots.AddUnit(52, 0, {0, 0});
    ShotUnit& target = shots.AddUnit(49, 1, {0, 9000});
    EXPECT_EQ(PictureOf(shots.Fire(tank, target).projectileVisualizer), "projectiles/BulletSmall/2");
    EXPECT_EQ(Errors("Couldn't find projectile prefab for 52"), 1u);
    bool exact = false;
    for (const auto& line : eng.logs().Lines()) exact = exact || line.text == "Couldn't find projectile prefab for 52";
    EXPECT_TRUE(exact);
    // A unit the table does not know draws with the fallback too, without an error.
    EXPECT_EQ(PictureOf(shots.Fire(shots.AddUnit(10, 0, {0, 0}), target).projectileVisualizer), "projectiles/BulletSmall/2");
    EXPECT_EQ(Errors("10"), 0u);

    shots.factory->howitzerProjectile = nullptr;
    shots.factory->fallbackVisualizerTemplate = nullptr;
    ShotUnit& howitzer = shots.AddUnit(53, 1, {0, 0});
    ShotUnit& archer = shots.AddUnit(11, 0, {0, 0});   // no row in the table
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(shots.Fire(howitzer, target).projectileVisualizer, nullptr);
        EXPECT_EQ(shots.Fire(archer, target).projectileVisualizer, nullptr);
    }
    EXPECT_EQ(Errors("no projectile template for 53"), 1u);
    EXPECT_EQ(Errors("Couldn't find projectile prefab for 53"), 1u);
    EXPECT_EQ(Errors("no projectile template for 11"), 1u);
    EXPECT_EQ(shots.factory->availablePoolP1.count(53), 0u);
    EXPECT_EQ(shots.factory->availablePoolP0.count(11), 0u);

    // A unit that has changed to no side at all.
    ShotUnit& stray = shots.AddUnit(49, 0, {0, 0});
    stray.unit.unitStatsModifier->playerIndex = -1;
    for (int i = 0; i < 2; ++i) EXPECT_EQ(shots.Fire(stray, target).projectileVisualizer, nullptr);
    EXPECT_EQ(Errors("no pools serve that player"), 1u);
    // Pool operations for such a player do nothing.
    shots.factory->CreatePool(49, 2);
    shots.factory->IncrementPool(49, -1);
    EXPECT_EQ(shots.factory->AvailablePools(2), nullptr);
}

TEST_F(ProjectileFactoryTest, AVisualIsPlacedAtTheLaunchPointFacingTheAimPoint) {
    shots.StartBattle();
    ShotUnit& rifle = shots.AddUnit(49, 0, {2000, 0});
    ShotUnit& target = shots.AddUnit(49, 1, {2000, 10000});
    rifle.SetOffsets({0, 2, 0}, {0, 0, 0});
    target.SetOffsets({0, 0, 0}, {0, 2, 0});
    Projectile& shot = shots.Fire(rifle, target);
    const ProjectileVisualizer& visual = ShotScene::VisualOf(shot);
    EXPECT_EQ(visual.transform().Position(), glm::vec3(2, 2, 0));
    const glm::vec3 forward = visual.transform().Rotation() * glm::vec3(0, 0, 1);
    EXPECT_NEAR(forward.x, 0.0f, 1e-5f);
    EXPECT_NEAR(forward.y, 0.0f, 1e-5f);
    EXPECT_NEAR(forward.z, 1.0f, 1e-5f);
    EXPECT_EQ(visual.projectile, &shot);
}

// The pools of both decks, in deck order: each player's troop cards, then spell cards, by the
// unit each card spawns; only units with a template get one. Asked while the battle is still being
// set up (the coordinator has no context yet), they are made once it has.
TEST_F(ProjectileFactoryTest, InitializePoolsMakesThePoolsOfBothDecksOnceTheBattleIsThere) {
    const auto ruleset = Testing::BundledRuleset();
    const auto profiles = Testing::BundledProfiles();
    std::vector<std::pair<int32_t, int32_t>> expected;   // (player, key) in order of first making
    for (int32_t player = 0; player < 2; ++player)
        for (const auto* cards : {&profiles[static_cast<size_t>(player)].ActiveDeck->TroopCards,
                                  &profiles[static_cast<size_t>(player)].ActiveDeck->SpellCards})
            for (const auto& card : **cards) {
                const auto* rule = ruleset->GetCardRule(card.CardId);
                const int32_t unit = rule ? rule->SpawnsUnit : 0;
                if (unit == 0 || !shots.factory->GetProjectileTemplate(unit, player)) continue;
                if (std::find(expected.begin(), expected.end(), std::pair(player, unit)) == expected.end())
                    expected.emplace_back(player, unit);
            }
    ASSERT_FALSE(expected.empty()) << "the bundled decks bring no unit that fires";

    shots.factory->InitializePools();   // no battle yet
    eng.Step(1);
    EXPECT_TRUE(shots.factory->availablePoolP0.empty() && shots.factory->availablePoolP1.empty());

    GameSimulationContext& context = shots.StartBattle(ruleset);
    context.playerProfiles = {profiles[0], profiles[1]};
    eng.Step(1);
    size_t pools = shots.factory->availablePoolP0.size() + shots.factory->availablePoolP1.size();
    EXPECT_EQ(pools, expected.size());
    // The factory's children are the pools' visuals, 32 a pool, in the order the pools were made.
    ASSERT_EQ(shots.factory->transform().ChildCount(), 32 * expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const auto* visual = shots.factory->transform().Child(32 * i).object().Find<ProjectileVisualizer>();
        EXPECT_EQ(visual->playerIndex, expected[i].first);
        EXPECT_EQ(visual->sourceUnitId, expected[i].second);
    }
    // Again: the pools exist, nothing is added.
    shots.factory->InitializePools();
    EXPECT_EQ(shots.factory->transform().ChildCount(), 32 * expected.size());
    ExpectEachVisualListedOnce();
}

// ----- the resource-loading unit visualizer factory -----

class ResourceLoadingTest : public ProjectileFactoryTest {
protected:
    ResourceLoadingTest() {
        auto registry = std::make_shared<UnitTemplateRegistry>();
        registry->Register("units/Rifleman", [](Platform::GameObject& root) {
            root.SetName("Rifleman");
            root.Add<Noted>();
        });
        // Every unit at "units/<name>"; only the rifleman is registered.
        Platform::GameObject& o = eng.engine().Instantiate(ResourceLoadingUnitVisualizerFactoryTemplate(std::move(registry)));
        units = *o.Find<ResourceLoadingUnitVisualizerFactory>();
    }

    class Noted final : public Platform::Component, public NullUnitVisualizer {
    public:
        void Init(Unit& unit) override { bound = &unit; }
        Unit* bound = nullptr;
    };

    Platform::Ref<ResourceLoadingUnitVisualizerFactory> units;
};

TEST_F(ResourceLoadingTest, PreloadingAUnitPreparesTheProjectilePoolsThenLoadsItsTemplate) {
    GameSimulationContext& context = shots.StartBattle(Testing::BundledRuleset());
    const auto profiles = Testing::BundledProfiles();
    context.playerProfiles = {profiles[0], profiles[1]};
    ASSERT_TRUE(shots.factory->availablePoolP0.empty());
    units->LoadUnitResources(49);
    EXPECT_FALSE(shots.factory->availablePoolP0.empty() && shots.factory->availablePoolP1.empty());
    EXPECT_EQ(Errors("Tried to load"), 0u);

    ShotUnit& rifle = shots.AddUnit(49, 1, {1500, -2500});
    IUnitVisualizer* visual = units->CreateVisualizer(49, rifle.unit, 1);
    ASSERT_NE(visual, nullptr);
    auto* noted = dynamic_cast<Noted*>(visual);
    ASSERT_NE(noted, nullptr);
    EXPECT_EQ(noted->bound, &rifle.unit);
    EXPECT_EQ(noted->transform().Position(), glm::vec3(1.5f, 0.0f, -2.5f));
}

// The client's unit factory holds its templates directly; loading its units still makes the
// projectile pools, so that no pool of 32 visuals is made at a unit's first shot in mid-battle.
TEST_F(ProjectileFactoryTest, TheDirectTemplateUnitFactoryPreparesTheProjectilePoolsAsTheBattleLoadsItsUnits) {
    GameSimulationContext& context = shots.StartBattle(Testing::BundledRuleset());
    const auto profiles = Testing::BundledProfiles();
    context.playerProfiles = {profiles[0], profiles[1]};
    UnitVisualizerFactory& units = eng.engine().CreateObject("Units").Add<UnitVisualizerFactory>();
    ASSERT_TRUE(shots.factory->availablePoolP0.empty());
    ASSERT_TRUE(shots.factory->availablePoolP1.empty());
    units.LoadUnitResources(49);
    EXPECT_FALSE(shots.factory->availablePoolP0.empty());
    EXPECT_FALSE(shots.factory->availablePoolP1.empty());
    ExpectEachVisualListedOnce();
}

TEST_F(ResourceLoadingTest, TheTwoErrorsReadAsTheyStandAndAnswerNull) {
    struct Case {
        int32_t unitId;
        const char* loadError;
    };
    const Case cases[] = {
        {50, "Tried to load the resource for Unit RocketLauncher, but got a null resource, the path was \"units/RocketLauncher\""},
        {17, "Tried to load the resource for Unit ShieldKnight, but got a null resource, the path was \"units/ShieldKnight\""},
        {0, "Tried to load the resource for Unit None, but got a null resource, the path was \"\""},
        {200, "Tried to load the resource for Unit 200, but got a null resource, the path was \"\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unitId);
        units->LoadUnitResources(c.unitId);
        ASSERT_FALSE(eng.logs().Lines().empty());
        EXPECT_EQ(eng.logs().Lines().back().level, Platform::LogLevel::Error);
        EXPECT_EQ(eng.logs().Lines().back().text, c.loadError);
        ShotUnit& unit = shots.AddUnit(c.unitId, 0, {0, 0});
        EXPECT_EQ(units->CreateVisualizer(c.unitId, unit.unit, 0), nullptr);
        EXPECT_EQ(eng.logs().Lines().back().text, "Tried to intantiate a unit of type " + std::to_string(c.unitId) +
                                                      ", but no visualizer was preloaded for that unit");
    }
    // Never preloaded at all.
    ShotUnit& rifle = shots.AddUnit(49, 0, {0, 0});
    EXPECT_EQ(units->CreateVisualizer(49, rifle.unit, 0), nullptr);
    EXPECT_EQ(eng.logs().Lines().back().text, "Tried to intantiate a unit of type 49, but no visualizer was preloaded for that unit");
}

// Every sound the templates play is a clip of the audio manager's list, so that it is there by name.
TEST(ProjectileSoundsTest, EveryTemplatesSoundIsInTheAudioManagersList) {
    const Visuals::AudioManagerLook audio;
    const auto listed = [&audio](const std::string& name) {
        return std::find(audio.interfaceSounds.begin(), audio.interfaceSounds.end(), name) != audio.interfaceSounds.end();
    };
    for (const std::string& name : ProjectileSoundNames()) EXPECT_TRUE(listed(name)) << name;
    const ProjectileLooks looks;
    for (const ProjectileLook* look : {&looks.redKingdomTower, &looks.blueKingdomTower, &looks.kingdomCastle, &looks.redSniper,
                                       &looks.blueSniper, &looks.bulletSmall, &looks.rocket, &looks.bunkerRocket, &looks.tank,
                                       &looks.howitzer, &looks.mortarSoldier, &looks.rifleGrenadeAxis, &looks.rifleGrenadeAllies})
        EXPECT_TRUE(listed(look->explodeSound)) << look->name;
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
