// Presentation never feeds the simulation, infantry included: bot battles whose decks hold the
// commando, the radioman, the AT gunner, the grenadier and the war hero (with heavy vehicles for
// the AT gunner's grenade) hash alike drawn by the scene's unit visualizer factory (an engine frame
// after every simulation frame, the visuals following their units through a coordinator that holds
// the battle) and without any visuals, and the infantry visuals warn about nothing.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "battle/simulation/tests/support/headless_battle.h"
#include "coordinators/game/game_coordinator.h"
#include "platform/backends/headless/headless_engine.h"
#include "visuals/audio_template.h"
#include "visuals/units/infantry/infantry_templates.h"
#include "visuals/units/unit_visualizer.h"
#include "visuals/units/unit_visualizer_factory.h"
#include "visuals/units/unit_visualizer_templates.h"

namespace Quarrystone::Drovn::Game {
namespace {

// Holds the battle so that the visuals follow its units; the battle runs itself.
class InfantryBattleCoordinator final : public GameCoordinator {
protected:
    void OnFrame() override {}
    void OnLateFrame() override {}
};

std::vector<SharedDataDefinitions::PublicCard> InfantryDeck(const std::vector<int32_t>& ids) {
    std::vector<SharedDataDefinitions::PublicCard> deck;
    for (int32_t id : ids) deck.push_back({.CardId = id, .Level = 6});
    return deck;
}

struct InfantryBattleRun {
    std::vector<uint64_t> hashes;
    Testing::BattleEnd end = Testing::BattleEnd::NotEnded;
    std::string badState;
    std::set<int32_t> drawnUnitIds;        // unit ids that had a visual
    std::vector<std::string> problems;     // the infantry visuals' and the animators' warnings
};

InfantryBattleRun PlayInfantryBattle(uint32_t seed, const std::vector<int32_t>& red, const std::vector<int32_t>& blue, bool drawn) {
    Platform::HeadlessEngine eng;
    Platform::Ref<UnitVisualizerFactory> factory;
    Platform::Ref<InfantryBattleCoordinator> coordinator;
    eng.scenes().Register(0, "Battle", [&](Platform::Scene& scene) {
        Visuals::AudioManagerTemplate()(scene.CreateRoot("AudioManager"));
        factory = scene.CreateRoot("UnitVisualizerFactory").Add<UnitVisualizerFactory>();
        factory->unitVisualizers = UnitVisualizerTemplates(86);
        coordinator = scene.CreateRoot("Coordinator").Add<InfantryBattleCoordinator>();
        coordinator->doPositionSmoothing = false;
    });
    eng.Boot(0);

    Testing::HeadlessBattle battle({.seed = seed,
                           .players = {Testing::HeadlessPlayer::SmartyPants, Testing::HeadlessPlayer::SmartyPants},
                           .botSeeds = {seed, seed + 7},
                           .editProfiles = [&](auto& profiles) {
                               profiles[0].ActiveDeck->TroopCards = InfantryDeck(red);
                               profiles[1].ActiveDeck->TroopCards = InfantryDeck(blue);
                           }});
    InfantryBattleRun run;
    if (drawn) {
        coordinator->gameSimulationContext.reset(&battle.context());
        battle.context().services.unitVisualizerFactory = factory.get();
        battle.onFrameEnd = [&](const Testing::HeadlessBattle&) {
            eng.Step(1, 0.05f);
            Platform::Scene& scene = eng.engine().scenes().Active();
            for (size_t i = 0; i < scene.RootCount(); ++i)
                if (const auto* visual = scene.Root(i).Find<UnitVisualizer>(); visual && visual->following())
                    run.drawnUnitIds.insert(visual->unitId());
        };
    }
    const auto& result = battle.Run();
    run.hashes = result.turnHashes;
    run.end = result.end;
    run.badState = result.badStateMessage;
    if (drawn) {
        battle.context().services.unitVisualizerFactory = nullptr;
        (void)coordinator->gameSimulationContext.release();
        eng.Step(200, 0.05f);   // the visuals let go of the battle's units and play out
        for (const auto& line : eng.logs().Lines())
            if (line.level != Platform::LogLevel::Info &&
                (line.text.find("UnitVisualizer") != std::string::npos || line.text.find("Animator") != std::string::npos))
                run.problems.push_back(line.text);
    }
    return run;
}

TEST(InfantryVisualsBattleTest, BattlesOfInfantryHashAsWithoutVisualsAndTheirVisualsWarnAboutNothing) {
    struct Decks {
        uint32_t seed;
        std::vector<int32_t> red, blue;
    };
    // Commando 103, radioman 109, AT gunner 123, grenadier 108, war hero 120; the troop
    // transport 85 and the half-track 88 are heavy targets for the AT gunner.
    std::set<int32_t> drawn;
    for (const Decks& decks : {Decks{11, {103, 109, 123, 108}, {120, 85, 88, 108}}, Decks{12, {120, 85, 88, 123}, {103, 109, 108, 123}}}) {
        SCOPED_TRACE("seed " + std::to_string(decks.seed));
        const InfantryBattleRun bare = PlayInfantryBattle(decks.seed, decks.red, decks.blue, false);
        const InfantryBattleRun with = PlayInfantryBattle(decks.seed, decks.red, decks.blue, true);
        EXPECT_NE(with.end, Testing::BattleEnd::BadState) << with.badState;
        EXPECT_EQ(with.end, bare.end);
        ASSERT_GT(bare.hashes.size(), 100u);
        EXPECT_EQ(with.hashes, bare.hashes);
        EXPECT_EQ(with.problems, std::vector<std::string>{});
        drawn.insert(with.drawnUnitIds.begin(), with.drawnUnitIds.end());
    }
    for (int32_t id : {kCommandoUnitId, kRadiomanUnitId, kATGunnerUnitId, kGrenadierUnitId, kWarHeroUnitId}) EXPECT_TRUE(drawn.count(id)) << id;
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
