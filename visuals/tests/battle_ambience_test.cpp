// The battle ambience on the headless engine: the zones along the field's long axis, the
// attacking unit visuals counted in them (with the overlap at the boundaries), the peaks that
// alone play battle noise sized by their thresholds, the cross-fades through each zone's clean-up
// component, the victory cheer that returns every zone to ambience, and a new battle's set-up
// that clears the cheer of the one before.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/backends/headless/headless_engine.h"
#include "visuals/ambience/battle_ambience.h"
#include "visuals/ambience/sound_setup.h"
#include "visuals/ambience/sound_territory.h"
#include "visuals/audio_clean_up.h"
#include "visuals/audio_manager.h"
#include "visuals/audio_template.h"
#include "visuals/kingdom/kingdom_scenes.h"
#include "visuals/tests/support/loose_unit.h"
#include "visuals/units/unit_visualizer.h"
#include "visuals/units/unit_visualizer_templates.h"

namespace Quarrystone::Drovn::Game::Visuals {
namespace {

class AmbienceTest : public ::testing::Test {
protected:
    AmbienceTest() {
        eng.scenes().Register(0, "Battle", [](Platform::Scene& scene) { AudioManagerTemplate()(scene.CreateRoot("AudioManager")); });
        eng.scenes().Register(1, "Kingdom", [](Platform::Scene& scene) { BuildKingdomScene(scene, 1, nullptr); });
        eng.Boot(0);
        look.startZ = -60;
        look.endZ = 60;
        look.zones = 4;
        look.smallBattleThreshold = 2;
        look.medBattleThreshold = 4;
        look.largeBattleThreshold = 6;
        look.refreshRateInSeconds = 2.0f;
    }
    AudioManager& Manager() { return *AudioManager::instance(eng.engine()); }
    SoundSetup& MakeSetup() {
        SoundSetup& setup = *eng.engine().Instantiate(SoundSetupTemplate(look)).Find<SoundSetup>();
        eng.Step(2);   // made, and the zones started
        return setup;
    }
    // An attacking (or only moving) unit visual at world z.
    UnitVisualizer& UnitAt(float z, bool attacking = true) {
        units.push_back(std::make_unique<Testing::LooseUnit>(0));
        UnitVisualizer& v = *eng.engine().Instantiate(UnitVisualizerTemplate(5)).Find<UnitVisualizer>();
        v.Init(units.back()->unit);
        v.transform().SetPosition({0.0f, 0.0f, z});
        v.isAttacking = attacking;
        v.isMoving = !attacking;
        return v;
    }
    // Past the next re-evaluation.
    void Refresh() { eng.Step(static_cast<int>(look.refreshRateInSeconds * 60) + 2); }
    static std::vector<int32_t> Attacking(const SoundSetup& setup) {
        std::vector<int32_t> counts;
        for (const auto& zone : setup.soundTerritoryScripts) counts.push_back(zone->unitsAttacking);
        return counts;
    }
    static std::vector<std::string> Playing(const SoundSetup& setup) {
        std::vector<std::string> names;
        for (const auto& zone : setup.soundTerritoryScripts) names.push_back(zone->playing ? zone->playing->name : "");
        return names;
    }

    Platform::HeadlessEngine eng;
    BattleAmbienceLook look;
    std::vector<std::unique_ptr<Testing::LooseUnit>> units;
};

TEST_F(AmbienceTest, TheZonesSplitTheStretchEquallyAndSitAtTheirCentres) {
    struct Case {
        float startZ, endZ;
        int32_t zones;
        std::vector<float> bounds;   // zones + 1 boundaries
    };
    const std::vector<Case> cases = {
        {-60, 60, 4, {-60, -30, 0, 30, 60}},
        {-72, 72, 6, {-72, -48, -24, 0, 24, 48, 72}},
        {10, 20, 1, {10, 20}},
        {-60, 60, 0, {}},    // no zones: nothing made, nothing divided
        {-60, 60, -3, {}},
    };
    for (const Case& c : cases) {
        look.startZ = c.startZ;
        look.endZ = c.endZ;
        look.zones = c.zones;
        look.Y = 2.5f;
        SoundSetup& setup = MakeSetup();
        const size_t n = c.bounds.empty() ? 0 : c.bounds.size() - 1;
        ASSERT_EQ(setup.soundTerritoryScripts.size(), n) << c.zones;
        ASSERT_EQ(setup.soundTerritoryZMin.size(), n);
        EXPECT_EQ(setup.transform().ChildCount(), n);
        for (size_t i = 0; i < n; ++i) {
            EXPECT_FLOAT_EQ(setup.soundTerritoryZMin[i], c.bounds[i]) << c.zones << " zone " << i;
            EXPECT_FLOAT_EQ(setup.soundTerritoryZMax[i], c.bounds[i + 1]) << c.zones << " zone " << i;
            const SoundTerritory& zone = *setup.soundTerritoryScripts[i];
            EXPECT_FLOAT_EQ(zone.zStart, c.bounds[i]);
            EXPECT_FLOAT_EQ(zone.zEnd, c.bounds[i + 1]);
            EXPECT_EQ(zone.transform().Position(), glm::vec3(0.0f, 2.5f, (c.bounds[i] + c.bounds[i + 1]) / 2)) << i;
            EXPECT_EQ(&zone.transform().parent()->object(), &setup.object());
            // Every zone starts on its ambience, and knows its clean-up component.
            EXPECT_EQ(zone.playing, zone.ambience);
            EXPECT_TRUE(zone.audioUtility);
        }
        // The cycle runs without zones too.
        Refresh();
    }
}

TEST_F(AmbienceTest, AnAttackerCountsInEachZoneWithinTheOverlapAndAMovingUnitOnlyInsideItsOwn) {
    SoundSetup& setup = MakeSetup();
    struct Case {
        float z;
        bool attacking;
        std::vector<int32_t> attackers, movers;
    };
    const std::vector<Case> cases = {
        {-28.5f, true, {1, 1, 0, 0}, {0, 0, 0, 0}},   // within 3 of the boundary at -30
        {-25.0f, true, {0, 1, 0, 0}, {0, 0, 0, 0}},
        {-33.0f, true, {1, 0, 0, 0}, {0, 0, 0, 0}},   // exactly 3 off: the margin is strict
        {59.0f, true, {0, 0, 0, 1}, {0, 0, 0, 0}},
        {62.9f, true, {0, 0, 0, 1}, {0, 0, 0, 0}},    // beyond the end, within the margin
        {-28.5f, false, {0, 0, 0, 0}, {0, 1, 0, 0}},  // moving: no margin
        {-30.0f, false, {0, 0, 0, 0}, {0, 0, 0, 0}},  // on a boundary: in neither
    };
    for (const Case& c : cases) {
        UnitVisualizer& unit = UnitAt(c.z, c.attacking);
        Refresh();
        EXPECT_EQ(Attacking(setup), c.attackers) << c.z;
        std::vector<int32_t> movers;
        for (const auto& zone : setup.soundTerritoryScripts) movers.push_back(zone->unitsMoving);
        EXPECT_EQ(movers, c.movers) << c.z;
        eng.engine().Destroy(unit.object());
        eng.Step();
    }
}

TEST(AmbiencePeaks, AZoneIsAPeakOnlyWhenItHasStrictlyMoreThanEachNeighbour) {
    struct Case {
        std::vector<int32_t> counts;
        std::vector<bool> peaks;
    };
    const std::vector<Case> cases = {
        {{0, 5, 2, 5}, {false, true, false, true}},
        {{3, 3, 0, 0}, {false, false, false, false}},
        {{4, 1, 1, 2}, {true, false, false, true}},
        {{0, 0, 0, 0}, {false, false, false, false}},
        {{2, 1}, {true, false}},
        {{7}, {true}},   // a single zone has no neighbour
        {{0}, {true}},
    };
    for (const Case& c : cases)
        for (size_t i = 0; i < c.counts.size(); ++i)
            EXPECT_EQ(SoundSetup::IsPeak(c.counts, i), c.peaks[i]) << "zone " << i << " of " << ::testing::PrintToString(c.counts);
    EXPECT_FALSE(SoundSetup::IsPeak({}, 0));
}

TEST_F(AmbienceTest, APeakPlaysTheLargestSoundWhoseThresholdItsCountExceedsAndCrossFadesOnlyOnAChange) {
    SoundSetup& setup = MakeSetup();
    SoundTerritory& zone = *setup.soundTerritoryScripts[0];
    AudioCleanUp& cleanUp = *zone.audioUtility;
    struct Case {
        int32_t attackers;
        const Platform::AudioClipPtr* clip;
        const std::string* mixer;
    };
    // Thresholds 2, 4 and 6: a count must exceed them.
    const std::vector<Case> cases = {{0, &zone.ambience, &look.ambienceMixer},      {2, &zone.ambience, &look.ambienceMixer},
                                     {3, &zone.smallBattle, &look.smallBattleMixer}, {4, &zone.smallBattle, &look.smallBattleMixer},
                                     {5, &zone.medBattle, &look.medBattleMixer},     {6, &zone.medBattle, &look.medBattleMixer},
                                     {7, &zone.largeBattle, &look.largeBattleMixer}, {40, &zone.largeBattle, &look.largeBattleMixer},
                                     {1, &zone.ambience, &look.ambienceMixer}};
    for (const Case& c : cases) {
        const Platform::AudioClipPtr before = zone.playing;
        const double fadeStart = cleanUp.timeSinceCrossFadeStart;
        zone.unitsAttacking = c.attackers;
        zone.ChooseSound();
        EXPECT_EQ(zone.clipToPlayNext, *c.clip) << c.attackers;
        EXPECT_EQ(zone.mixerGroupToUseNext, *c.mixer) << c.attackers;
        EXPECT_EQ(zone.playing, *c.clip) << c.attackers;
        if (*c.clip == before) {
            EXPECT_EQ(cleanUp.timeSinceCrossFadeStart, fadeStart) << c.attackers << ": cross-faded again";
        } else {
            ASSERT_TRUE(cleanUp.activeSource);
            EXPECT_EQ(cleanUp.activeSource->clip, *c.clip);
            EXPECT_EQ(cleanUp.activeSource->outputGroup, *c.mixer);
            EXPECT_TRUE(cleanUp.activeSource->IsPlaying());
        }
        eng.Step(70);   // the cross-fade over
    }
    // Not a peak: ambience; without the cross-fade switch it only stores the choice.
    zone.unitsAttacking = 9;
    zone.ChooseSound();
    ASSERT_EQ(zone.playing, zone.largeBattle);
    zone.ChooseSound(false);
    EXPECT_EQ(zone.clipToPlayNext, zone.ambience);
    EXPECT_EQ(zone.playing, zone.largeBattle);
    zone.ChooseSound(true);
    EXPECT_EQ(zone.playing, zone.ambience);
}

TEST_F(AmbienceTest, OnlyThePeaksPlayBattleNoiseAndAfterTheVictoryCheerEveryZoneAmbience) {
    SoundSetup& setup = MakeSetup();
    // Counts (0, 5, 2, 5) at the zone centres -45, -15, 15 and 45.
    for (const auto& [z, n] : std::vector<std::pair<float, int>>{{-15.0f, 5}, {15.0f, 2}, {45.0f, 5}})
        for (int i = 0; i < n; ++i) UnitAt(z);
    Refresh();
    EXPECT_EQ(Attacking(setup), (std::vector<int32_t>{0, 5, 2, 5}));
    EXPECT_EQ(Playing(setup), (std::vector<std::string>{look.ambience, look.medBattle, look.ambience, look.medBattle}));

    // Two more in zone 2 (4 > 2 small, not a peak against 5): still ambience there.
    UnitAt(15.0f);
    UnitAt(15.0f);
    Refresh();
    EXPECT_EQ(Playing(setup), (std::vector<std::string>{look.ambience, look.medBattle, look.ambience, look.medBattle}));

    Manager().PlayVictoryCheer();
    Refresh();
    EXPECT_EQ(Attacking(setup), (std::vector<int32_t>{0, 0, 0, 0}));
    EXPECT_EQ(Playing(setup), (std::vector<std::string>(4, look.ambience)));

    // The next battle's set-up: the cheer is the last battle's, and its fighting is heard again.
    eng.engine().Destroy(setup.object());
    SoundSetup& next = MakeSetup();
    EXPECT_FALSE(Manager().playingVictoryCheer());
    Refresh();
    EXPECT_EQ(Attacking(next), (std::vector<int32_t>{0, 5, 4, 5}));
    EXPECT_EQ(Playing(next), (std::vector<std::string>{look.ambience, look.medBattle, look.ambience, look.medBattle}));
}

TEST_F(AmbienceTest, EveryKingdomSceneHoldsTheBattleAmbienceWithTheAudioLooksTones) {
    eng.scenes().Load(1, Platform::LoadMode::Additive);
    eng.Step(3);
    const SoundSetup* setup = nullptr;
    ASSERT_NE(eng.engine().scenes().Find(1), nullptr);
    Platform::Scene& kingdom = *eng.engine().scenes().Find(1);
    for (size_t i = 0; i < kingdom.RootCount() && !setup; ++i) setup = kingdom.Root(i).FindInChildren<SoundSetup>(true);
    ASSERT_NE(setup, nullptr);
    const BattleAmbienceLook defaults;
    EXPECT_EQ(setup->soundTerritoryScripts.size(), static_cast<size_t>(defaults.zones));
    EXPECT_FLOAT_EQ(setup->soundTerritoryZMin.front(), defaults.startZ);
    EXPECT_FLOAT_EQ(setup->soundTerritoryZMax.back(), defaults.endZ);
    // The zones' clips are the manager's by name.
    const SoundTerritory& zone = *setup->soundTerritoryScripts.front();
    EXPECT_EQ(zone.ambience, Manager().FindAudioClipByName(defaults.ambience));
    EXPECT_EQ(zone.largeBattle, Manager().FindAudioClipByName(defaults.largeBattle));
    EXPECT_TRUE(zone.mySource->IsPlaying());
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Visuals
