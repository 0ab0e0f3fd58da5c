// Presentation never feeds the simulation, spells included: whole bot battles whose decks hold every
// spell card of the bundled rules hash alike with the spell visuals drawn (an engine frame after
// every simulation frame) and without any, and once the battle's visuals have settled, only the
// spells still running keep a visualization.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "battle/simulation/game_simulation_context.h"
#include "battle/simulation/spells/spell.h"
#include "battle/simulation/tests/support/headless_battle.h"
#include "lockstep/simulation/lockstep_simulation.h"
#include "platform/backends/headless/headless_engine.h"
#include "visuals/spells/spell_templates.h"
#include "visuals/spells/spell_visualization.h"
#include "visuals/spells/spell_visualizer_factory.h"

namespace Quarrystone::Drovn::Game::Visuals {
namespace {

using Testing::BattleEnd;
using Testing::HeadlessBattle;
using Testing::HeadlessPlayer;

// Keeps the order of `ids` and any repeats; with the level fixed at 6, two decks differ only in
// their ids.
std::vector<SharedDataDefinitions::PublicCard> SpellDeck(const std::vector<int32_t>& ids) {
    std::vector<SharedDataDefinitions::PublicCard> deck;
    for (int32_t id : ids) deck.push_back({.CardId = id, .Level = 6});
    return deck;
}

// The visualization, handle, running-spell and problem fields are filled by a drawn run only; a
// bare run leaves them zero or empty, so they are not to be compared between the two.
struct SpellBattleRun {
    std::vector<uint64_t> hashes;
    BattleEnd end = BattleEnd::NotEnded;
    std::string badState;
    std::set<int32_t> cast;          // the spell cards both sides sent
    size_t visualizationsMade = 0;
    size_t handles = 0;              // the factory's, which a reused visualization keeps
    size_t visualizationsLeft = 0;   // once the visuals have settled
    size_t spellsStillRunning = 0;   // with a visual, at the battle's end
    std::vector<std::string> problems;   // the engine log's warnings and errors
};

// Looks at the scene's roots only. The copies the factory holds ready are not among them, so the
// count is of visualizations in use.
size_t LiveSpellVisualizations(Platform::Engine& engine) {
    size_t n = 0;
    Platform::Scene& scene = engine.scenes().Active();
    for (size_t i = 0; i < scene.RootCount(); ++i)
        if (scene.Root(i).Find<SpellVisualization>()) ++n;
    return n;
}

// Both kinds of run boot an engine of their own, but a bare one never steps it or hands the
// simulation the factory. The two share nothing except their arguments.
SpellBattleRun PlaySpellBattle(uint32_t seed, HeadlessPlayer player, const std::vector<int32_t>& red,
                               const std::vector<int32_t>& blue, bool drawn) {
    Platform::HeadlessEngine eng;
    Platform::Ref<SpellVisualizerFactory> factory;
    // `factory` is set while the scene is being built, so Boot has to come before its first use
    // below.
    eng.scenes().Register(0, "Battle", [&](Platform::Scene& scene) {
        Platform::GameObject& root = scene.CreateRoot("SpellVisualizerFactory");
        SpellVisualizerFactoryTemplate()(root);
        factory = *root.Find<SpellVisualizerFactory>();
    });
    eng.Boot(0);

    // The bots' seeds come from `seed` alone (3 gives 3 and 4), so calls that differ only in
    // `drawn` start the same battle.
    HeadlessBattle battle({.seed = seed,
                           .players = {player, player},
                           .botSeeds = {seed, seed + 1},
                           .editProfiles = [&](auto& profiles) {
                               profiles[0].ActiveDeck->SpellCards = SpellDeck(red);
                               profiles[1].ActiveDeck->SpellCards = SpellDeck(blue);
                           }});
    if (drawn) {
        battle.context().services.spellVisualizerFactory = factory.get();
        battle.onFrameEnd = [&](const HeadlessBattle&) { eng.Step(1, 0.05f); };
    }
    const auto& result = battle.Run();
    SpellBattleRun run;
    run.hashes = result.turnHashes;
    run.end = result.end;
    run.badState = result.badStateMessage;
    // Both sides' cards merge into one set: a card sent twice, or by both sides, counts once.
    for (const auto& sent : result.cardsSent) run.cast.insert(sent.begin(), sent.end());
    if (drawn) {
        run.visualizationsMade = factory->CastCount();
        run.handles = factory->HandleCount();
        // Counted before the settling steps. The simulation stands still after Run, so these
        // spells never end and their visualizations should outlast the wait.
        battle.context().lockstepSimulation->Process([&](Lockstep::Simulation::ILockstepSimulant& simulant) {
            if (auto* spell = dynamic_cast<Spell*>(&simulant); spell && spell->visualization) ++run.spellsStillRunning;
        });
        eng.Step(300, 0.05f);   // 15 s: every linger and fade has run out
        run.visualizationsLeft = LiveSpellVisualizations(eng.engine());
        for (const auto& line : eng.logs().Lines())
            if (line.level != Platform::LogLevel::Info) run.problems.push_back(line.text);
        // The battle is declared after the engine and so is destroyed before it; keep that order,
        // as running spells may still hold visualizations.
        battle.context().services.spellVisualizerFactory = nullptr;
    }
    return run;
}

TEST(SpellVisualsBattleTest, BattlesCastingEverySpellHashAsWithoutVisualsAndLeaveOnlyRunningSpellsDrawn) {
    const std::vector<int32_t>& all = SpellVisualizerFactory::CardIds();
    // The ranges below rely on this count, so a changed card list stops the test before they are
    // formed.
    ASSERT_EQ(all.size(), 22u);
    const std::vector<int32_t> first(all.begin(), all.begin() + 8);
    const std::vector<int32_t> second(all.begin() + 8, all.begin() + 16);
    std::vector<int32_t> third(all.begin() + 16, all.end());
    // The last six ids plus these two make a deck of eight, like the others.
    third.insert(third.end(), {75, 83});
    struct Decks {
        uint32_t seed;
        HeadlessPlayer player;
        std::vector<int32_t> red, blue;
    };
    std::set<int32_t> cast;
    // Every deck is played in two battles (the first under seeds 3 and 4, the second under 3 and
    // 5, the third under 4 and 5), which gives each card two chances to be sent.
    for (const Decks& decks : std::vector<Decks>{{3, HeadlessPlayer::Scripted, first, second},
                                                 {4, HeadlessPlayer::Scripted, third, first},
                                                 {5, HeadlessPlayer::SmartyPants, second, third}}) {
        SCOPED_TRACE("seed " + std::to_string(decks.seed));
        const SpellBattleRun bare = PlaySpellBattle(decks.seed, decks.player, decks.red, decks.blue, false);
        const SpellBattleRun drawn = PlaySpellBattle(decks.seed, decks.player, decks.red, decks.blue, true);
        // Checked apart from the comparison below, which two runs failing alike would pass.
        EXPECT_NE(drawn.end, BattleEnd::BadState) << drawn.badState;
        EXPECT_EQ(drawn.end, bare.end);
        // Two empty hash lists would also compare equal.
        ASSERT_GT(bare.hashes.size(), 100u);
        EXPECT_EQ(drawn.hashes, bare.hashes);
        EXPECT_EQ(drawn.cast, bare.cast);
        EXPECT_GT(drawn.visualizationsMade, 5u);
        // Fewer handles than casts means at least one handle served more than one cast.
        EXPECT_LT(drawn.handles, drawn.visualizationsMade);
        EXPECT_EQ(drawn.visualizationsLeft, drawn.spellsStillRunning);
        // Every card's template suits the stats its spell hands it.
        EXPECT_EQ(drawn.problems, std::vector<std::string>{});
        // Ids outside the factory's list are left out, so equal sizes at the end mean that every
        // listed card was sent in some battle.
        for (int32_t id : drawn.cast)
            if (std::find(all.begin(), all.end(), id) != all.end()) cast.insert(id);
    }
    EXPECT_EQ(cast.size(), all.size());
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Visuals
