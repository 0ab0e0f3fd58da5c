/*
 * Plays cards through a real card factory fitted with Z83CardImplementation and checks which stat
 * record and which spell object come out. The fixture builds its rule set by hand, then the play
 * services, and SetUp swaps in the recording visualizer factory, a new unit factory and the Z83
 * implementation. The tests enter at three depths: a GameAction run by the frame loop, PlayCard on
 * the factory, and PlaySpell on the implementation itself. Spells created on the way are read back
 * from the shared visuals recorder.
 */
#include "battle/simulation/z83_card_implementation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "battle/simulation/card_factory.h"
#include "battle/simulation/deck_dealer.h"
#include "battle/simulation/game_action_executor.h"
#include "battle/simulation/game_simulation_context.h"
#include "battle/simulation/mana_manager.h"
#include "battle/simulation/spells/bomb_cards.h"
#include "battle/simulation/spells/carpet_bomb_card.h"
#include "battle/simulation/spells/spell_card_stats.h"
#include "battle/simulation/spells/strafing_run_card.h"
#include "battle/simulation/tests/support/battle_context_fixture.h"
#include "battle/simulation/tests/support/battle_setup_support.h"
#include "battle/simulation/tests/support/card_test_support.h"
#include "battle/simulation/tests/support/game_action_executor_services.h"
#include "battle/units/unit_factory.h"
#include "lockstep/errors.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game {
namespace {

using SharedDataDefinitions::ActionType;
using SharedDataDefinitions::CardBounds;
using SharedDataDefinitions::GameAction;
using Testing::MakeCardRule;
using Testing::MakeDeck;
using Testing::PlayServices;
using Testing::RecordingSpellVisualizerFactory;
using Testing::TestBattle;
using ::testing::ElementsAre;

using Stats = std::vector<std::pair<std::string, int32_t>>;

const Stats kAreaStats{{"effectDuration", 200},  {"spellRadius", 2000},   {"rectWidth", 20000},
                       {"rectHeight", 4000},     {"canTargetBuildings", 1}, {"canTargetTroops", 1},
                       {"canTargetUlmogs", 1},   {"canTargetAllies", 0},  {"canTargetEnemies", 1},
                       {"affectsFlyingUnits", 0}};

// Takes the base list by value, so kAreaStats stays as it is while the copy grows. Names are
// appended without a check for duplicates.
Stats With(Stats stats, const Stats& more) {
    stats.insert(stats.end(), more.begin(), more.end());
    return stats;
}

constexpr int32_t kTroopUnit = 17;

// Player 0 holds the strafing run, the carpet bomb, a bomb, bunker rockets and field troops
// (cards 11 to 14) in its deck; the rules give each what its record reads.
class Z83CardImplementationTest : public ::testing::Test {
protected:
    // The rules come before the services, which add plain rules for the cards still without one.
    static int AddRules(TestBattle& battle) {
        auto& rules = *battle.context.ruleset;
        // Starts from an empty card list, so a card has a rule only if it is added below or by the
        // services afterwards.
        rules.Cards.emplace();
        rules.Cards->push_back(MakeCardRule(
            76, With(kAreaStats, {{"damage", 1}, {"damageVsUlmog", 1}, {"damageVsBuilding", 1}, {"waveDuration", 500},
                                  {"waveTickDuration", 100}, {"waveSpacingDuration", 100}, {"waveSpeed", 10000},
                                  {"numberOfWaves", 1}, {"maxAngleOffset", 0}, {"secondaryAngleOffset", 0}})));
        // The 4 is the mana cost that the tests read back: GetCardManaCost gives 4, and playing
        // the card takes 4000 from currentPlayerMilliMana.
        rules.Cards->push_back(MakeCardRule(
            106, With(kAreaStats, {{"moveSpeed", 20000}, {"damageTickDuration", 50}, {"damage", 1},
                                   {"damageVsUlmog", 1}, {"damageVsBuilding", 1}, {"impactDelay", 0},
                                   {"knockbackDuration", 1}, {"knockbackSpeed", 1}}),
            4, CardBounds::Everywhere));
        rules.Cards->push_back(MakeCardRule(
            110, With(kAreaStats, {{"damage", 1}, {"damageVsUlmog", 1}, {"damageVsBuilding", 1}, {"impactDelay", 1},
                                   {"knockbackDuration", 1}, {"knockbackSpeed", 1}})));
        rules.Cards->push_back(MakeCardRule(113, kAreaStats));
        // back() is the record for card 113 pushed just above, so this line has to stay directly
        // behind that push.
        rules.Cards->back().SpawnsUnit = 3;
        // Every card outside the spell table is a troop card: these field the bundled rules'
        // unit 17.
        rules.Units.emplace();
        // Copies the bundled rule into this battle's own unit list, which leaves the bundled set
        // untouched.
        rules.Units->push_back(*Testing::BundledRuleset()->GetUnitRule(kTroopUnit));
        // These ids are the troops and plain cards of both decks built in the services member
        // below. A card added to a deck there needs an entry here, or the services give it a plain
        // rule that fields no unit 17.
        for (int32_t id : {1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13, 14, 21, 22, 23, 24, 25, 26, 27, 28}) {
            rules.Cards->push_back(MakeCardRule(id, {}));
            rules.Cards->back().SpawnsUnit = kTroopUnit;
        }
        return 0;
    }

    // Sets up the services with the game's card rules instead of the recording ones.
    void SetUp() override {
        battle.context.services.spellVisualizerFactory = &visuals;
        // The new unit factory has to be in place, with its context set, before the card factory
        // is initialised: the first test reads from it which units the cards need.
        context().services.unitFactory = std::make_unique<UnitFactory>();
        context().services.unitFactory->gameSimulationContext = &context();
        context().battleServices.cardFactory->Initialize(context(), std::make_unique<Z83CardImplementation>());
    }

    GameSimulationContext& context() { return battle.context; }
    CardFactory& cards() { return *battle.context.battleServices.cardFactory; }

    // Members are built in the order they are declared, and this order matters: rules_ and
    // services both work on battle, so it comes first.
    TestBattle battle{{.randomSeed = 5}};
    RecordingSpellVisualizerFactory visuals;
    // The value is unused; the member exists so that AddRules runs between the construction of
    // battle and of services. Moved below services, it would wipe the rules that the services had
    // added.
    int rules_ = AddRules(battle);
    PlayServices services{battle, {.decks = {MakeDeck({1, 2, 3, 4}, {76, 106, 110, 113, 11, 12, 13, 14}),
                                             MakeDeck({5, 6, 7, 8}, {21, 22, 23, 24, 25, 26, 27, 28})}}};
};

TEST_F(Z83CardImplementationTest, EachCardGetsTheRecordOfItsKind) {
    EXPECT_NE(dynamic_cast<StrafingRunCardStat*>(cards().GetCardStat(0, 76).get()), nullptr);
    EXPECT_NE(dynamic_cast<CarpetBombCardStat*>(cards().GetCardStat(0, 106).get()), nullptr);
    EXPECT_NE(dynamic_cast<BombCardStat*>(cards().GetCardStat(0, 110).get()), nullptr);
    auto* rockets = dynamic_cast<SpawnUnitRadiusCardStat*>(cards().GetCardStat(0, 113).get());
    // An assertion that ends the test here, because the next line dereferences the pointer.
    ASSERT_NE(rockets, nullptr);
    EXPECT_EQ(rockets->unitId, 3);
    const auto& rocketsCard = *cards().GetCardStat(0, 11);
    // typeid compares the exact class. A dynamic_cast would also accept a class derived from
    // SpawnUnitCardStat, so it could not show that card 11 gets the plain record.
    EXPECT_EQ(typeid(rocketsCard), typeid(SpawnUnitCardStat));
    EXPECT_EQ(cards().GetCardManaCost(106, 0), 4);
    // Twenty cards field unit 17, yet it is listed once, next to unit 3 of card 113.
    EXPECT_THAT(context().services.unitFactory->requiredUnitVisualizers, ElementsAre(3, kTroopUnit));
}

TEST_F(Z83CardImplementationTest, APlayedSpellJoinsAtTheFrameAfterItsActionAndStartsThere) {
    // Mana is kept in thousandths here: 10000 is 10 mana, enough for the card's cost of 4.
    context().battleServices.manaManager->currentPlayerMilliMana[0] = 10000;
    // Replaces the shuffled deal with a known one. The first three spells, 106 76 11, form the
    // hand, and 12 13 stay in the deck.
    context().battleServices.deckDealer->SetHandForTutorial(0, std::vector<int32_t>{1, 2, 3, 4},
                                                            std::vector<int32_t>{106, 76, 11, 12, 13});
    GameAction action;
    action.playerId = 0;
    action.actionType = ActionType::PlayCard;
    action.actionNumber = 106;
    action.targetSimulationFrame = 3;
    action.actionPositionX = 5000;
    action.actionPositionY = 9000;
    context().battleServices.gameActionExecutor->AddGameAction(action);

    std::vector<std::string> journal;
    battle.OnEveryFrameEnd([&] {
        // The empty journal makes this note the first frame end at which a visualizer exists, and
        // no later one.
        if (!visuals.visualizers.empty() && journal.empty())
            journal.push_back("created at the end of frame " + std::to_string(battle.loop.SimulationFrame()));
    });
    for (int i = 0; i < 4; ++i) {
        battle.loop.SimulateOneFrame();
        // Runs after the frame-end hook of the same frame. If the spell started in the frame that
        // created it, the entry would read frame 3 and the test would fail.
        if (!visuals.visualizers.empty() && !visuals.visualizers[0].calls.empty() && journal.size() == 1)
            journal.push_back("started in frame " + std::to_string(battle.loop.SimulationFrame()));
    }
    EXPECT_THAT(journal, ElementsAre("created at the end of frame 3", "started in frame 4"));
    auto* bomb = dynamic_cast<CarpetBombCard*>(visuals.spells.at(0));
    ASSERT_NE(bomb, nullptr);
    // The action's target of 5000, 9000 is not where the card stands: player 0's carpet bomb has
    // its position at x 0 and y -65000.
    EXPECT_EQ(bomb->position, Lockstep::Math::Vector2Fixed(0, -65000));
    // 10000 less the cost of 4000 leaves 6000; after the four frames the balance stands 17 above
    // that.
    EXPECT_EQ(context().battleServices.manaManager->currentPlayerMilliMana[0], 6000 + 17);
    // Card 106 leaves slot 0 and 12, the front of the deck, takes that slot, so the other two
    // cards keep their places.
    EXPECT_THAT(context().battleServices.deckDealer->GetHand(0).currentCardIdentifiers, ElementsAre(12, 76, 11));
}

TEST_F(Z83CardImplementationTest, TheStrafingRunIsPlayedAtTheRestrictedPosition) {
    context().battleServices.manaManager->currentPlayerMilliMana[0] = 10000;
    context().battleServices.deckDealer->SetHandForTutorial(0, std::vector<int32_t>{1, 2, 3, 4},
                                                            std::vector<int32_t>{76, 106, 11, 12});
    // Goes straight to the factory, with no action and no frame simulated, so the spell can be
    // checked right after the call.
    cards().PlayCard(76, 0, {30000, 2000});
    auto* run = dynamic_cast<StrafingRunCard*>(visuals.spells.at(0));
    ASSERT_NE(run, nullptr);
    // x is pulled in from 30000 to 10000, while y is already acceptable and stays at 2000.
    EXPECT_EQ(run->position, Lockstep::Math::Vector2Fixed(10000, 2000));
    EXPECT_EQ(run->ownerIndex(), 0);
}

TEST_F(Z83CardImplementationTest, ASpellIdWithoutASpellIsNotImplementedARecordOfAnotherClassIsHandedAsNone) {
    Z83CardImplementation implementation;
    try {
        // The record handed over is a valid one for card 110, so the failure can come only from
        // the id 60.
        implementation.PlaySpell(context(), 60, cards().GetCardStat(0, 110), 0, {});
        ADD_FAILURE() << "card 60 was played as a spell";
    } catch (const NotImplementedException& error) {
        EXPECT_STREQ(error.what(), "Unknown card identifier 60 cannot play spell");
    }
    // The strafing run's record is no bomb record: the dive bomb gets none and refuses to start.
    EXPECT_THROW(implementation.PlaySpell(context(), 110, cards().GetCardStat(0, 76), 0, {}), ArgumentException);
    // The same call with the card's own record succeeds, which ties the exception above to the
    // record and not to the card or the position.
    implementation.PlaySpell(context(), 110, cards().GetCardStat(0, 110), 0, {});
    EXPECT_NE(dynamic_cast<DiveBombCard*>(visuals.spells.back()), nullptr);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
