/*
 * Pins down the life of a spell in the simulation: initialised, started, updated once a frame and
 * removed. A small spell writes each step with its frame number into a journal owned by the
 * fixture, and the tests compare that journal with the expected sequence. Elapsed time is added
 * after the update, so the first update sees 0 ms. Visuals and the check of a spell's stats type
 * are tested separately.
 */
#include "battle/simulation/spells/spell.h"
#include "battle/simulation/spells/spell_card_stats.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/simulation/game_simulation_context.h"
#include "battle/simulation/tests/support/battle_context_fixture.h"
#include "battle/simulation/tests/support/card_test_support.h"
#include "lockstep/errors.h"

namespace Quarrystone::Drovn::Game {
namespace {

using Lockstep::Math::Vector2Fixed;
using Testing::RecordingSpellVisualizerFactory;
using Testing::TestBattle;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// A spell with a fixed lifetime that writes its steps into a journal.
class JournalSpell final : public Spell {
public:
    // The journal is held by reference, so it must stay alive for as long as the spell can still
    // write to it.
    JournalSpell(std::vector<std::string>& journal, int64_t lifetime) : journal_(journal), lifetime_(lifetime) {}

    void Initialize(GameSimulationContext& context, int32_t playerIndex, Vector2Fixed playedPosition,
                    std::shared_ptr<const CardStat> stats) override {
        // The base class has to run first, since it ties the spell to its context, where the
        // visualizer factory is found.
        Spell::Initialize(context, playerIndex, playedPosition, std::move(stats));
        CreateVisualizer(76);
    }
    void CardStart() override { Note("start"); }
    void SimulationUpdate(int64_t) override {
        Note("update " + std::to_string(accumulatedMilliseconds));
        // The comparison includes equality, so a lifetime of 0 already ends the spell in its first
        // update.
        if (accumulatedMilliseconds >= lifetime_) DestroyCard();
    }
    void RemovedFromSimulation() override {
        Note("removed");
        Spell::RemovedFromSimulation();
    }

private:
    void Note(const std::string& step) {
        journal_.push_back(step + " @" + std::to_string(gameSimulationContext->lockstepSimulation->SimulationFrame()));
    }

    std::vector<std::string>& journal_;
    int64_t lifetime_;
};

class SpellBaseTest : public ::testing::Test {
protected:
    SpellBaseTest() { battle.context.services.spellVisualizerFactory = &visuals; }

    // Plays the spell at the end of frame 3, as the card factory does for an action of that
    // frame, and runs frames up to `lastFrame`.
    JournalSpell& PlayAtFrameThree(int64_t lifetime, int64_t lastFrame) {
        auto& spell = battle.context.Spawn<JournalSpell>(journal, lifetime);
        // The callback stays registered after this function returns, but frame 3 comes once, so
        // the spell is initialised once. Until then it is spawned but idle: no step appears in the
        // journal before frame 4.
        battle.OnEveryFrameEnd([this, &spell] {
            if (battle.loop.SimulationFrame() == 3) spell.Initialize(battle.context, 1, {2000, 3000}, stats);
        });
        while (battle.loop.SimulationFrame() < lastFrame) battle.loop.SimulateOneFrame();
        return spell;
    }

    TestBattle battle;
    RecordingSpellVisualizerFactory visuals;
    std::shared_ptr<const CardStat> stats = std::make_shared<CardStat>();
    std::vector<std::string> journal;
};

// Updates see 0, 50 and so on up to 1000 ms, which makes 21 of them in frames 4 to 24. The removal
// is noted in frame 24 as well, the frame that asked for it.
TEST_F(SpellBaseTest, ASpellOfOneSecondStartsInTheNextFrameAndUpdatesInTwentyOneFrames) {
    PlayAtFrameThree(1000, 30);
    std::vector<std::string> expected{"start @4"};
    for (int i = 0; i <= 20; ++i) expected.push_back("update " + std::to_string(50 * i) + " @" + std::to_string(4 + i));
    expected.push_back("removed @24");
    EXPECT_THAT(journal, ElementsAreArray(expected));
}

TEST_F(SpellBaseTest, ASpellWithoutLifetimeEndsInItsFirstFrame) {
    JournalSpell& spell = PlayAtFrameThree(0, 6);
    EXPECT_THAT(journal, ElementsAre("start @4", "update 0 @4", "removed @4"));
    EXPECT_EQ(spell.accumulatedMilliseconds, 50);  // its post-update still ran
}

// With a lifetime of 100, updates see 0, 50 and 100 ms, so the third frame removes the spell and
// its visual.
TEST_F(SpellBaseTest, InitializeKeepsThePlayAndTheVisualUntilTheSpellLeaves) {
    auto& spell = battle.context.Spawn<JournalSpell>(journal, 100);
    spell.Initialize(battle.context, 1, {2000, 3000}, stats);
    EXPECT_EQ(spell.ownerIndex(), 1);
    EXPECT_EQ(spell.position, Vector2Fixed(2000, 3000));
    EXPECT_EQ(spell.cardStats, stats);
    EXPECT_THAT(visuals.cardIds, ElementsAre(76));
    EXPECT_EQ(visuals.spells[0], &spell);
    EXPECT_EQ(spell.visualization, &visuals.visualizers[0]);
    for (int i = 0; i < 3; ++i) battle.loop.SimulateOneFrame();
    EXPECT_EQ(spell.visualization, nullptr);
}

// The factory is optional: initialising a spell without one succeeds and leaves the visual null.
TEST_F(SpellBaseTest, WithoutAVisualizerFactoryASpellHasNoVisual) {
    battle.context.services.spellVisualizerFactory = nullptr;
    auto& spell = battle.context.Spawn<JournalSpell>(journal, 0);
    spell.Initialize(battle.context, 0, {}, stats);
    EXPECT_EQ(spell.visualization, nullptr);
}

// Stats of the wrong type and null stats end in the same ArgumentException, so a spell class need
// not tell the two apart.
TEST(SpellStatsTest, ASpellClassRejectsStatsOfAnotherKind) {
    const std::shared_ptr<const CardStat> plain = std::make_shared<CardStat>();
    EXPECT_THROW(RequireSpellStats<RadiusSpellCardStat>(plain, "RadiusSpellCardStat"), ArgumentException);
    EXPECT_THROW(RequireSpellStats<RadiusSpellCardStat>(nullptr, "RadiusSpellCardStat"), ArgumentException);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
