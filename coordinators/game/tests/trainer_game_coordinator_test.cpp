// The trainer and tutorial coordinator, headless: fitting the trainer opponent to the player
// with the engine's seeded generator, the battle with its gates, its one command per turn and
// its log, and what the tutorial battles send and set at their end.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "battle/coordinators/replay_turns.h"
#include "battle/simulation/bots/tutorial_bot.h"
#include "battle/simulation/deck_dealer.h"
#include "battle/simulation/game_simulation_context.h"
#include "battle/simulation/tests/support/battle_setup_support.h"
#include "coordinators/game/tests/support/local_battle_fixture.h"
#include "lockstep/math/fnv_incremental_hash.h"
#include "rules/player_progress.h"

namespace Quarrystone::Drovn::Game::Testing {
namespace {

namespace SDD = SharedDataDefinitions;
using SDD::PlayerProfile;
using SDD::PublicCard;

// Ids count up from `firstId`: Cards({3, 0, 7}, 200) gives cards 200, 201 and 202 with levels 3, 0
// and 7. Separate starting ids let a test tell whose cards it is looking at.
std::vector<PublicCard> Cards(const std::vector<int32_t>& levels, int32_t firstId = 100) {
    std::vector<PublicCard> cards;
    for (int32_t level : levels) cards.push_back({firstId++, level});
    return cards;
}

// Reads the optional without checking it, so the deck has to hold a card list, even if an empty
// one.
std::vector<int32_t> Levels(const std::optional<std::vector<PublicCard>>& cards) {
    std::vector<int32_t> levels;
    for (const PublicCard& card : *cards) levels.push_back(card.Level);
    return levels;
}

// These tests call only the static setup and read the profiles it leaves in the engine; no scene
// is booted.
class TrainerSetupTest : public LocalBattleTest {
protected:
    // The trainer profile with decks of the given levels, and a player with the given ones.
    PlayerProfile Fit(std::vector<PublicCard> playerSpells, std::vector<PublicCard> playerTroops,
                      std::vector<PublicCard> trainerSpells, std::vector<PublicCard> trainerTroops,
                      int32_t playerVictoryPoints = 10, int32_t playerLevel = 4) {
        // Besides the deck and the tier this profile keeps its defaults, so other values in the
        // result come from the fitting.
        PlayerProfile trainerProfile;
        trainerProfile.ActiveDeck.emplace();
        trainerProfile.ActiveDeck->SpellCards = std::move(trainerSpells);
        trainerProfile.ActiveDeck->TroopCards = std::move(trainerTroops);
        trainerProfile.Tier = 0;
        // Replaces the whole list, which leaves one trainer at index 0, the index passed to
        // SetupTrainerFight below. Repeated calls in one test therefore don't build on each
        // other's opponent.
        host.meta->TrainerProfiles = std::vector<PlayerProfile>{trainerProfile};
        PlayerProfile player;
        player.ActiveDeck.emplace();
        player.ActiveDeck->SpellCards = std::move(playerSpells);
        player.ActiveDeck->TroopCards = std::move(playerTroops);
        player.VictoryPoints = playerVictoryPoints;
        player.Level = playerLevel;
        TrainerGameCoordinator::SetupTrainerFight(engine(), player, 0);
        // Index 0 holds the player and index 1 the fitted opponent.
        const auto& profiles = TrainerGameCoordinator::playerProfiles(engine());
        // A non-fatal check, because googletest's ASSERT macros can't be used in a function that
        // returns a value.
        EXPECT_TRUE(profiles[0] && profiles[1]);
        // Returned by value, since the next Fit overwrites the profiles stored in the engine.
        return *profiles[1];
    }
};

// The level is chosen first and clamped to 0 to 19 afterwards. A player's 20 gives 19 or 20, and
// both end at 19; clamping first would have allowed 18 as well. In the same way 25 can only give
// 19, while 0 and -4 can only give 0.
TEST_F(TrainerSetupTest, EachCardIsOneLevelBelowOrEqualToThePlayersWithinTheLevelRange) {
    struct Case {
        std::vector<int32_t> player;
        std::vector<std::set<int32_t>> allowed;
    };
    const std::vector<Case> cases = {
        {{3, 0, 7}, {{2, 3}, {0}, {6, 7}}},
        {{19, 1, 25}, {{18, 19}, {0, 1}, {19}}},
        {{-4, 20, 2}, {{0}, {19}, {1, 2}}},
    };
    for (const Case& c : cases) {
        // Many draws, so that both choices of every card show up.
        std::vector<std::set<int32_t>> seen(c.allowed.size());
        for (int draw = 0; draw < 40; ++draw) {
            // Level 9 is in none of the allowed sets, so a card that the fitting skipped fails the
            // checks below. The four id ranges keep the decks apart for the check of the card id.
            const PlayerProfile opponent = Fit(Cards(c.player), Cards(c.player, 200), Cards({9, 9, 9}, 300),
                                               Cards({9, 9, 9}, 400));
            const auto spells = Levels(opponent.ActiveDeck->SpellCards);
            const auto troops = Levels(opponent.ActiveDeck->TroopCards);
            for (size_t i = 0; i < c.allowed.size(); ++i) {
                EXPECT_TRUE(c.allowed[i].count(spells[i])) << "spell " << i << " level " << spells[i];
                EXPECT_TRUE(c.allowed[i].count(troops[i])) << "troop " << i << " level " << troops[i];
                // Collected from the spells only; the troops are checked for range but not for
                // showing both choices.
                seen[i].insert(spells[i]);
            }
            // The opponent keeps its own cards.
            EXPECT_EQ((*opponent.ActiveDeck->SpellCards)[0].CardId, 300);
        }
        // Equality of the sets is stricter than the range check in the loop: it also fails when
        // one of two possible levels never came up in the 40 draws.
        for (size_t i = 0; i < c.allowed.size(); ++i) EXPECT_EQ(seen[i], c.allowed[i]) << "card " << i;
    }
}

TEST_F(TrainerSetupTest, OnlyTheCardsPairedByPositionChange) {
    // The opponent has fewer troops than the player, and more spells.
    const PlayerProfile opponent = Fit(Cards({5}), Cards({5, 5, 5, 5}), Cards({12, 12, 12}), Cards({12, 12}));
    // The player has four troops and the opponent two, so the player's last two have no partner
    // and add nothing to the opponent's deck.
    EXPECT_EQ(Levels(opponent.ActiveDeck->TroopCards).size(), 2u);
    for (int32_t level : Levels(opponent.ActiveDeck->TroopCards)) EXPECT_TRUE(level == 4 || level == 5);
    const auto spells = Levels(opponent.ActiveDeck->SpellCards);
    // One player spell against three: only position 0 is fitted to the player's 5, giving 4 or 5.
    // The other two keep their own 12.
    EXPECT_TRUE(spells[0] == 4 || spells[0] == 5);
    EXPECT_EQ(spells[1], 12);
    EXPECT_EQ(spells[2], 12);
}

TEST_F(TrainerSetupTest, VictoryPointsWithinFifteenBelowAndThirteenAboveAndTheTierFollows) {
    struct Case {
        int32_t playerPoints;
        int32_t lowest;
        int32_t highest;
    };
    // The range is the player's points minus 15 to plus 13, with a floor of 0. For 10 points that
    // is -5, raised to 0, up to 23; for 100 it is 85 to 113.
    for (const Case& c : {Case{10, 0, 23}, Case{100, 85, 113}, Case{0, 0, 13}}) {
        std::set<int32_t> seen;
        // Both ends of the range have to turn up, and 85 to 113 has 29 values, so this takes many
        // more draws than the two choices of a card level.
        for (int draw = 0; draw < 400; ++draw) {
            const PlayerProfile opponent = Fit(Cards({1}), Cards({1}), Cards({1}), Cards({1}), c.playerPoints, 7);
            EXPECT_GE(opponent.VictoryPoints, c.lowest);
            EXPECT_LE(opponent.VictoryPoints, c.highest);
            // The expected tier comes from the same rule on the host's own meta rules, so a change
            // of the tier table in the fixture needs no change here.
            EXPECT_EQ(opponent.Tier, SDD::PlayerProgress::CalculateTier(*host.meta, opponent.VictoryPoints, 0));
            // The opponent takes over the player's level, which is the 7 passed to Fit.
            EXPECT_EQ(opponent.Level, 7);
            seen.insert(opponent.VictoryPoints);
        }
        // std::set is ordered, so its first and last elements are the lowest and highest points
        // drawn.
        EXPECT_EQ(*seen.begin(), c.lowest);
        EXPECT_EQ(*seen.rbegin(), c.highest);
    }
}

TEST_F(TrainerSetupTest, TheSameEngineSeedFitsTheSameOpponent) {
    // Each call fits once; the two fits are the two calls in the comparison. Seeding inside the
    // lambda is essential, as every fit draws from the engine's generator and leaves it in a
    // different state.
    auto fitTwice = [this] {
        eng.engine().random().Seed(99);
        return Fit(Cards({3, 0, 7, 11}), Cards({2, 2}), Cards({5, 5, 5, 5}), Cards({5, 5}), 40);
    };
    EXPECT_EQ(fitTwice(), fitTwice());
}

TEST_F(TrainerSetupTest, TheClansBadgeGoesOnThePlayersProfileAndLevelsAreClamped) {
    // The clan has to be on the host before Fit, because the badge is written to the player's
    // profile during the setup.
    host.clan.emplace();
    host.clan->Icon = 4;
    host.clan->Border = 5;
    host.clan->Background = 6;
    Fit(Cards({1}), Cards({1}), Cards({1}), Cards({1}), 10, 30);
    const auto& profiles = TrainerGameCoordinator::playerProfiles(engine());
    EXPECT_EQ(profiles[0]->ClanIcon, 4);
    EXPECT_EQ(profiles[0]->ClanBorder, 5);
    EXPECT_EQ(profiles[0]->ClanBackground, 6);
    // The player's level of 30 was passed in; the opponent's copy of it is cut to 19, the same
    // upper limit as for card levels.
    EXPECT_EQ(profiles[1]->Level, 19);
    EXPECT_EQ(TrainerGameCoordinator::shared(engine()).botAI, TrainerBotAI::DefaultAI);
}

TEST_F(TrainerSetupTest, TheTutorialIndexChoosesTheMatchAndAMissingProfileIsRefused) {
    struct Case {
        int32_t index;
        TrainerBotAI ai;
    };
    for (const Case& c : {Case{0, TrainerBotAI::TutorialFirstMatch}, Case{1, TrainerBotAI::TutorialSecondMatch}}) {
        TrainerGameCoordinator::SetupTutorialFight(engine(), BundledProfiles()[0], c.index);
        EXPECT_EQ(TrainerGameCoordinator::shared(engine()).botAI, c.ai);
    }
    // The fixture's meta rules hold tutorial profiles 0 and 1, so 2 is the first index past the
    // end; -1 covers the other side. EXPECT_THROW with std::exception also accepts types derived
    // from it.
    EXPECT_THROW(TrainerGameCoordinator::SetupTutorialFight(engine(), BundledProfiles()[0], 2), std::exception);
    EXPECT_THROW(TrainerGameCoordinator::SetupTrainerFight(engine(), BundledProfiles()[0], -1), std::exception);
    // Makes MetaRules() return null, the case where there are no profiles to choose from at all.
    // It comes last because the checks above need the rules.
    host.meta.reset();
    EXPECT_THROW(TrainerGameCoordinator::SetupTrainerFight(engine(), BundledProfiles()[0], 0), std::exception);
}

// ----- the battle -----

class TrainerBattleTest : public LocalBattleTest {
protected:
    // The fight has to be set up before a test boots the trainer scene, since the coordinator
    // starts from the profiles stored in the engine.
    void SetUp() override { TrainerGameCoordinator::SetupTrainerFight(engine(), BundledProfiles()[0], 0); }
};

// Counts frames around the opening: the 3 steps at the start and the 93 below make 96, and 96 ×
// 0.05 s is 4.8 s, where the battle still isn't running. Four more frames bring it past the wait.
TEST_F(TrainerBattleTest, ATrainerFightOpensItsGatesAfterFourPointEightSecondsOfRealTime) {
    eng.Boot(TrainerScene);
    ASSERT_TRUE(trainer);
    eng.Step(3);
    ASSERT_TRUE(trainer->gameSimulationContext);
    EXPECT_EQ(trainer->teamMaterialIndex, (std::array<int32_t, 2>{1, 0}));
    EXPECT_EQ(Count("GameplayUI.StartGameGates()"), 1u);
    EXPECT_FALSE(trainer->gameSimulationContext->score.gameRunning);
    // The player's requests during the gates are dropped and use no id.
    trainer->playerCommandForwarder->PlayerActionSpawnUnit(0);
    // 4.8 s of real time at a time scale of 0: the gates open all the same.
    eng.time().SetScale(0.0f);
    eng.Step(93);
    EXPECT_FALSE(trainer->gameSimulationContext->score.gameRunning);
    eng.Step(4);
    EXPECT_TRUE(trainer->gameSimulationContext->score.gameRunning);
    EXPECT_EQ(Count("GameplayUI.RemoveGameGates()"), 1u);
    EXPECT_EQ(Count("TrainerControlUI.ActivateTrainerControls()"), 1u);
    EXPECT_EQ(Count("GameplayUI.DisableSurrenderButton()"), 1u);
    // Still 2, the id that the next test finds on the player's first logged action, so the spawn
    // requested behind the gates took none.
    EXPECT_EQ(trainer->playerCommandForwarder->GetNextActionId(), 2);
}

// Follows the player's actions from request to log: two spawns in one turn, a surrender in a later
// one, then the log's entries, the result, the end screen and the way back to the menu.
TEST_F(TrainerBattleTest, EveryTurnGetsOneMergedCommandAndOnlyTurnsWithActionsAreLogged) {
    ASSERT_TRUE(StartTrainer());
    TrainerGameCoordinator& coordinator = *trainer;
    GameSimulationContext& context = *coordinator.gameSimulationContext;
    EXPECT_EQ(coordinator.battleLog.header->matchBracket, "trainer");
    EXPECT_EQ(coordinator.battleLog.header->matchGUID, "");
    EXPECT_EQ(coordinator.battleLog.gameSeed, coordinator.gameSeed);
    EXPECT_EQ(coordinator.battleLog.rulesetId, host.rules->RulesetVersion);
    ASSERT_TRUE(coordinator.battleLog.header->players);
    EXPECT_EQ(coordinator.battleLog.header->players->size(), 2u);
    // The bot stays quiet at first: nothing logged yet.
    EXPECT_TRUE(coordinator.battleLog.lockstepFrameActions->empty());

    // Two actions of the player in one turn travel in one command, then surrender a turn later.
    const int32_t turn = context.simulationManager->LockStepTurnID();
    // No frame runs between the two spawns, so they fall into the same turn.
    coordinator.playerCommandForwarder->PlayerActionSpawnUnit(0);
    coordinator.playerCommandForwarder->PlayerActionSpawnUnit(1);
    // Waits until the turn after the spawns' request has passed too, so that the surrender can't
    // join their command.
    ASSERT_TRUE(eng.StepUntil([&] { return context.simulationManager->LockStepTurnID() > turn + 1; }, 40));
    coordinator.playerCommandForwarder->PlayerActionSurrender();
    ASSERT_TRUE(RunToEnd(coordinator, 200));

    const auto& entries = *coordinator.battleLog.lockstepFrameActions;
    ASSERT_GE(entries.size(), 2u);
    std::vector<SDD::GameAction> mine;
    // Starts below 0 so that an entry for turn 0 would pass the first comparison.
    int32_t previousTurn = -1;
    for (const auto& entry : entries) {
        // Strictly rising turn numbers mean that no turn has two entries, which is how the merging
        // into one command shows in the log.
        EXPECT_GT(entry.lockstepFrameNumber, previousTurn);
        previousTurn = entry.lockstepFrameNumber;
        // An entry without actions would mean that a quiet turn had been logged.
        ASSERT_TRUE(entry.frameActions && !entry.frameActions->empty());
        // The bot's actions share these entries, so the player's own are picked out by id before
        // they are counted.
        for (const auto& action : *entry.frameActions)
            if (action.playerId == 0) mine.push_back(action);
    }
    ASSERT_EQ(mine.size(), 3u);
    // The player's ids go up by two, 2, 4 and 6, one for each request and in the order of the
    // requests.
    EXPECT_EQ(mine[0].actionId, 2);
    EXPECT_EQ(mine[1].actionId, 4);
    EXPECT_EQ(mine[2].actionId, 6);
    EXPECT_EQ(mine[2].actionType, SDD::ActionType::Surrender);
    // The two troops in the turn after the one in which they were asked for.
    EXPECT_EQ(entries.front().lockstepFrameNumber, turn + 1);
    // Player 0 gave up, so the victory goes to the other side.
    EXPECT_EQ(context.score.winner, SDD::WinningPlayer::Player1);

    // The end screen of the player's camera: lost, with the player's destruction points.
    EXPECT_EQ(Calls("GameplayUI.EndGame(").size(), 1u);
    EXPECT_EQ(Calls("GameplayUI.EndGame(")[0].find("false") != std::string::npos, true);
    // A trainer fight must leave the tutorial's progress alone.
    EXPECT_TRUE(Calls("GameMaster.UpdateTutorial").empty());

    // Leaving undoes what the start of the fight switched: the trainer controls go off and the
    // surrender button comes back. The frames after it give the coordinator time to carry this
    // out.
    coordinator.LeaveBattle();
    eng.Step(3);
    EXPECT_EQ(Count("TrainerControlUI.DisableTrainerControls()"), 1u);
    EXPECT_EQ(Count("GameplayUI.EnableSurrenderButton()"), 1u);
    EXPECT_EQ(Count("GameMaster.hideHealthBars = true"), 1u);
    EXPECT_EQ(Count("GameMaster.GoBackToMenuScene()"), 1u);
}

TEST_F(TrainerBattleTest, TheTrainerBracketIsFoldedIntoTheFirstFrameHashOnce) {
    ASSERT_TRUE(StartTrainer());
    // The expected value is built by chaining the seven characters of "trainer" through the hash,
    // starting from the same basis that ContributeToHash is given. Each step feeds the next, so a
    // different order of characters or a second pass would give another value.
    uint64_t basis = 0x1234;
    for (char c : std::string("trainer"))
        basis = Lockstep::Math::FNVIncrementalHash::CalculateIncrementalHash(static_cast<uint8_t>(c), basis);
    EXPECT_EQ(trainer->ContributeToHash(0x1234), basis);
}

// ----- the tutorial battles -----

struct TutorialCase {
    // 0 is the first tutorial match and 1 the second, as SetupTutorialFight takes it.
    int32_t tutorialIndex;
    bool playerWins;
    // Whether the scene gets the tutorial driver. Without it there is nothing to reset, and the
    // active tutorial stays None.
    bool withTutorialUI;
    std::vector<std::string> sent;   // the tutorial updates
    SDD::Tutorial activeTutorial;
    // True in the table just for losses of the second match, with or without the driver.
    bool lostSecondTutorial;
    // The reset calls expected from the driver, as lines of the call log.
    std::vector<std::string> tutorialCalls;
};

class TutorialBattleTest : public LocalBattleTest, public ::testing::WithParamInterface<TutorialCase> {};

TEST_P(TutorialBattleTest, TheEndSendsAndSetsTheTutorialsProgress) {
    const TutorialCase& c = GetParam();
    // Set before Boot, since the scene is built there.
    withTutorialUI = c.withTutorialUI;
    TrainerGameCoordinator::SetupTutorialFight(engine(), BundledProfiles()[0], c.tutorialIndex);
    // A tutorial battle starts without the gates' wait.
    eng.Boot(TrainerScene);
    // Six frames are enough because there are no gates to wait for. The context is tested first,
    // as it is null until the coordinator has prepared the battle.
    ASSERT_TRUE(eng.StepUntil([&] { return trainer->gameSimulationContext && trainer->gameSimulationContext->score.gameRunning; }, 6));
    // Fatal on purpose: the next line reads through the pointer.
    ASSERT_NE(trainer->GetTutorialBot(), nullptr);
    EXPECT_EQ(trainer->GetTutorialBot()->tutorialIndex, c.tutorialIndex);
    EXPECT_TRUE(Calls("TrainerControlUI.").empty());
    EXPECT_EQ(Count("GameplayUI.StartGameGates()"), 0u);

    // The result is decided by letting the other side surrender: the opponent when the player
    // should win, the player otherwise.
    if (c.playerWins)
        trainer->opponentCommandForwarder->PlayerActionSurrender();
    else
        trainer->playerCommandForwarder->PlayerActionSurrender();
    ASSERT_TRUE(RunToEnd(*trainer, 100));

    EXPECT_EQ(trainer->gameSimulationContext->score.gameCompletedReason, SDD::BattleCompletedReason::GameComplete);
    // Compares the whole list, so an unexpected or repeated update fails just as a missing one
    // does.
    EXPECT_EQ(Calls("GameMaster.UpdateTutorial"), c.sent);
    const TutorialUI::Shared& shared = TutorialUI::shared(engine());
    EXPECT_EQ(shared.activeTutorial, c.activeTutorial);
    EXPECT_EQ(shared.lostSecondTutorial, c.lostSecondTutorial);
    std::vector<std::string> resets;
    // Only reset lines are kept, so other calls to the tutorial's interface don't affect the
    // comparison.
    for (const std::string& line : Calls("TutorialUI.Reset")) resets.push_back(line);
    EXPECT_EQ(resets, c.tutorialCalls);
}

// A tutorial player's deck still has empty spell places (which the profile leaves out): both
// tutorial battles start from it, the tutorial's opponent dealing the lesson's spell where the
// script expects it.
struct EmptyPlacesCase {
    int32_t tutorialIndex;
    // The filled spell places only, in deck order.
    std::vector<int32_t> spells;
    // The player's first hand, in order.
    std::vector<int32_t> hand;
};

class TutorialDeckTest : public LocalBattleTest, public ::testing::WithParamInterface<EmptyPlacesCase> {};

TEST_P(TutorialDeckTest, TheTutorialBattleStartsFromADeckWithEmptySpellPlaces) {
    const EmptyPlacesCase& c = GetParam();
    // A copy of the bundled player of which only the spells are replaced; the troops stay as they
    // are.
    PlayerProfile player = BundledProfiles()[0];
    // Replaces the bundled list with an empty one, so the loop below doesn't append to it.
    player.ActiveDeck->SpellCards.emplace();
    for (const int32_t id : c.spells) player.ActiveDeck->SpellCards->push_back({id, 6});
    TrainerGameCoordinator::SetupTutorialFight(engine(), player, c.tutorialIndex);
    eng.Boot(TrainerScene);
    ASSERT_TRUE(eng.StepUntil([&] { return trainer->gameSimulationContext && trainer->gameSimulationContext->score.gameRunning; }, 6))
        << "the tutorial battle does not start";
    // Hand 0 is the player's. It is read as soon as the battle runs, before a card has been
    // played.
    const PlayerHand& hand = trainer->gameSimulationContext->battleServices.deckDealer->GetHand(0);
    EXPECT_EQ(std::vector<int32_t>(hand.currentCardIdentifiers.begin(), hand.currentCardIdentifiers.end()), c.hand);
}

// In both cases one spell is dealt out of deck order. With tutorial 0, card 82 is fifth in the
// deck but first in the hand, ahead of 75 and 77. With tutorial 1, card 83 (TutorialSpell in the
// fixture) is sixth in the deck and third in the hand, after 75 and 77.
INSTANTIATE_TEST_SUITE_P(Decks, TutorialDeckTest,
                         ::testing::Values(EmptyPlacesCase{0, {75, 77, 105, 110, 82, 101}, {82, 75, 77}},
                                           EmptyPlacesCase{1, {75, 77, 105, 110, 117, 83, 101}, {75, 77, 83}}));

// A win sends one update and moves the active tutorial on to the metagame that follows the match.
// A loss sends nothing and, with the driver present, stays on the same match and resets its state.
INSTANTIATE_TEST_SUITE_P(
    Results, TutorialBattleTest,
    ::testing::Values(
        TutorialCase{1, true, true, {"GameMaster.UpdateTutorial(4, 42)"}, SDD::Tutorial::TutorialSecondMetagame, false, {}},
        TutorialCase{1, false, true, {}, SDD::Tutorial::TutorialSecondMatch, true, {"TutorialUI.ResetSecondMatchState()"}},
        // Without the tutorial driver the loss is still remembered.
        TutorialCase{1, false, false, {}, SDD::Tutorial::None, true, {}},
        TutorialCase{0, true, true, {"GameMaster.UpdateTutorial(3, 10)"}, SDD::Tutorial::TutorialFirstMetagame, false, {}},
        TutorialCase{0, false, true, {}, SDD::Tutorial::TutorialFirstMatch, false, {"TutorialUI.ResetFirstMatchState()"}}));

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Testing
