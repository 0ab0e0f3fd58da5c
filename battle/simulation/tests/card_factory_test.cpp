/*
 * Exercises a CardFactory on a small two-player battle: it builds one record per player and deck
 * card, answers lookups from those records, moves a requested position into the card's area, and
 * turns a play into spent mana, a changed hand and a call to the card implementation. The fixture
 * installs an implementation that writes down the calls it gets, so the tests can compare what the
 * factory asked for. A change to a rule or a deck shows in the records after the next
 * initialization.
 */
#include "battle/simulation/card_factory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/simulation/deck_dealer.h"
#include "battle/simulation/game_simulation_context.h"
#include "battle/simulation/mana_manager.h"
#include "battle/simulation/tests/support/battle_context_fixture.h"
#include "battle/simulation/tests/support/card_test_support.h"
#include "battle/simulation/tests/support/game_action_executor_services.h"
#include "lockstep/errors.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game {
namespace {

using Lockstep::Math::Vector2Fixed;
using SharedDataDefinitions::CardBounds;
using Testing::PlayServices;
using Testing::RecordingCardImplementation;
using Testing::TestBattle;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// gtest builds a new fixture for each test. Both players start with 5000 milli-mana, and cards 15,
// 18 and 6 cost 3 mana, which is 3000.
class CardFactoryTest : public ::testing::Test {
protected:
    // Starts the stats anew, as a rune does, with a fresh recording implementation.
    RecordingCardImplementation& Reinitialize() {
        auto implementation = std::make_unique<RecordingCardImplementation>();
        // Taken before the move: afterwards the factory owns the object and the local pointer is
        // null. Another initialization installs another implementation, so fetch the recorder
        // again after it.
        RecordingCardImplementation& recorder = *implementation;
        factory().Initialize(battle.context, std::move(implementation));
        return recorder;
    }
    void SetBounds(int32_t cardId, CardBounds bounds) {
        // The records made earlier are renewed from the changed rule. A recorder fetched before
        // this call must not be used after it.
        battle.context.ruleset->GetCardRule(cardId)->Bounds = bounds;
        Reinitialize();
    }
    CardFactory& factory() { return *battle.context.battleServices.cardFactory; }
    DeckDealer& dealer() { return *battle.context.battleServices.deckDealer; }
    ManaManager& mana() { return *battle.context.battleServices.manaManager; }
    uint64_t hash() const { return battle.loop.frameHashValue(); }

    // Hand of player 0: troops 1-4, spells 18 15 17; deck 11 16 14 12 13.
    // Hand of player 1: troops 5-8, spells 28 26 24; deck 25 22 23 21 27.
    TestBattle battle{{.randomSeed = 12345}};
    // Built from the battle, so it must be declared after it: members are constructed in this
    // order and destroyed in reverse.
    PlayServices services{battle};
};

TEST_F(CardFactoryTest, EachPlayersDeckGetsItsStatsSpellsFirstInDeckOrderAtTheBoostedLevel) {
    // Both players hold the boosted card 13 once the decks below are changed. Player 0 keeps the
    // level 4 set on the card, while player 1's copy comes out at 2, so the boost depends on the
    // owner's profile.
    battle.context.boostedCard = 13;
    battle.context.playerProfiles[1]->Level = 2;  // display level 3: boosted
    (*battle.context.playerProfiles[0]->ActiveDeck->SpellCards)[2].Level = 4;
    (*battle.context.playerProfiles[1]->ActiveDeck->TroopCards)[0].Level = 1;
    battle.context.playerProfiles[1]->ActiveDeck->SpellCards->at(0).CardId = 13;
    const auto& recorder = Reinitialize();

    using Init = RecordingCardImplementation::Initialized;
    // Player, card id, level. The order is part of the check: {1, 5, 1} is player 1's first troop,
    // after all eight of that player's spells.
    const std::vector<Init> expected = {
        {0, 11, 0}, {0, 12, 0}, {0, 13, 4}, {0, 14, 0}, {0, 15, 0}, {0, 16, 0}, {0, 17, 0}, {0, 18, 0},
        {0, 1, 0},  {0, 2, 0},  {0, 3, 0},  {0, 4, 0},
        {1, 13, 2}, {1, 22, 0}, {1, 23, 0}, {1, 24, 0}, {1, 25, 0}, {1, 26, 0}, {1, 27, 0}, {1, 28, 0},
        {1, 5, 1},  {1, 6, 0},  {1, 7, 0},  {1, 8, 0},
    };
    EXPECT_EQ(recorder.initialized, expected);
    EXPECT_EQ(factory().GetCardStat(1, 13)->cardLevel, 2);
    EXPECT_EQ(factory().GetCardStat(0, 13)->cardLevel, 4);  // player 0's display level is too low
    // 8 spells and 4 troops. The fixture had initialized the factory before, so 12 also shows that
    // a second initialization does not pile up records.
    EXPECT_EQ(factory().playerCardStats[0].size(), 12u);
    EXPECT_EQ(factory().GetCardManaCost(15, 0), 3);
}

TEST_F(CardFactoryTest, LookupsOfAMissingRecordOrPlayerFail) {
    // Records are kept per player, so 21 is a missing key for player 0. A player index of 2 or -1
    // fails as an argument out of range instead.
    EXPECT_THROW(factory().GetCardStat(0, 21), KeyNotFoundException);  // player 1's card
    EXPECT_THROW(factory().GetCardManaCost(999, 1), KeyNotFoundException);
    EXPECT_THROW(factory().CardUsesExtendedPlayZone(999, 0), KeyNotFoundException);
    EXPECT_THROW(factory().GetCardStat(2, 11), ArgumentOutOfRangeException);
    EXPECT_THROW(factory().SetCardStat(-1, 11, std::make_shared<CardStat>()), ArgumentOutOfRangeException);
}

TEST_F(CardFactoryTest, SettingARecordReplacesTheOldOne) {
    auto replacement = std::make_shared<CardStat>();
    replacement->manaCost = 7;
    factory().SetCardStat(0, 15, replacement);
    EXPECT_EQ(factory().GetCardStat(0, 15), replacement);
    EXPECT_EQ(factory().GetCardStatForTutorial(15, 0), replacement);
    EXPECT_EQ(factory().GetCardManaCost(15, 0), 7);
    EXPECT_EQ(factory().playerCardStats[0].size(), 12u);
}

struct RestrictCase {
    std::string name;
    CardBounds bounds;
    int32_t player;
    Vector2Fixed requested;
    Vector2Fixed expected;
    int32_t redTowers = 2;
    int32_t blueTowers = 2;
};

// gtest finds this through the argument's type, so it must stay in the namespace of RestrictCase.
void PrintTo(const RestrictCase& c, std::ostream* os) { *os << c.name; }

class CardFactoryRestrictTest : public CardFactoryTest, public ::testing::WithParamInterface<RestrictCase> {};

TEST_P(CardFactoryRestrictTest, ThePositionMovesIntoTheCardsArea) {
    const RestrictCase& c = GetParam();
    auto& match = *battle.context.ruleset->MatchRuleset;
    match.FieldSpawnMaximumX = 8000;
    // The index is the number of enemy towers still standing: 2 gives -5000, 1 gives 10000 and 0
    // gives 30000. These limits are written for player 0; for player 1 the sign turns, so 10000
    // becomes -10000.
    match.FieldSpawnMaximumZByTowerCount = std::vector<int32_t>{30000, 10000, -5000};
    // Index 0 is red, player 0, and index 1 is blue. With one red and no blue tower, player 1 is
    // stopped at -10000; reading the blue count would allow -30000 and leave the requested -20000
    // unchanged.
    battle.context.score.towerCounts[0] = c.redTowers;
    battle.context.score.towerCounts[1] = c.blueTowers;
    // The card needs a record for the asking player, so each side uses a spell of its own deck.
    const int32_t card = c.player == 0 ? 15 : 26;
    SetBounds(card, c.bounds);
    EXPECT_EQ(factory().RestrictCardToPlayableBounds(card, c.player, c.requested), c.expected);
}

// Most requests lie outside the area, so that the cut shows: {9500, 20000} against two towers
// becomes {8000, -5000}. GroundLimited keeps the wider 10000 sideways and ends at -45000 for
// player 0. With no capture point held, the request is ignored: red gets {4000, -56000} and blue
// the same point with both signs turned. The names become part of the test names, so they must be
// unique and without spaces.
INSTANTIATE_TEST_SUITE_P(
    Bounds, CardFactoryRestrictTest,
    ::testing::Values(
        RestrictCase{"AnywhereStaysOnTheField", CardBounds::Anywhere, 0, {20000, -90000}, {10000, -80000}},
        RestrictCase{"EverywhereStaysOnTheField", CardBounds::Everywhere, 1, {-12000, 85000}, {-10000, 80000}},
        RestrictCase{"UntargetedIsOnlyClamped", CardBounds::Untargeted, 0, {500, 60000}, {500, 60000}},
        RestrictCase{"TowerLimitedBothEnemyTowersStand", CardBounds::TowerLimited, 0, {9500, 20000}, {8000, -5000}},
        RestrictCase{"TowerLimitedNoEnemyTowerLeft", CardBounds::TowerLimited, 0, {-9000, 40000}, {-8000, 30000}, 2,
                     0},
        RestrictCase{"TowerLimitedNotBehindTheOwnBackEdge", CardBounds::TowerLimited, 0, {0, -79000}, {0, -65000}},
        RestrictCase{"TowerLimitedPlayerOneCountsRedTowers", CardBounds::TowerLimited, 1, {0, -20000}, {0, -10000}, 1,
                     0},
        RestrictCase{"TowerLimitedPlayerOneBackEdge", CardBounds::TowerLimited, 1, {0, 79000}, {0, 65000}},
        RestrictCase{"GroundLimitedPlayerZero", CardBounds::GroundLimited, 0, {11000, 0}, {10000, -45000}},
        RestrictCase{"GroundLimitedPlayerZeroBackEdge", CardBounds::GroundLimited, 0, {0, -70000}, {0, -65000}},
        RestrictCase{"GroundLimitedPlayerOne", CardBounds::GroundLimited, 1, {0, 0}, {0, 45000}},
        RestrictCase{"AirLimitedReachesTheExtendedZone", CardBounds::AirLimited, 0, {0, 30000}, {0, 10000}},
        RestrictCase{"AirLimitedPlayerOne", CardBounds::AirLimited, 1, {0, -30000}, {0, -10000}},
        RestrictCase{"FarthestCapturePointNoneHeldRed", CardBounds::FarthestCapturePoint, 0, {0, 10000},
                     {4000, -56000}},
        RestrictCase{"FarthestCapturePointNoneHeldBlue", CardBounds::FarthestCapturePoint, 1, {7000, -3000},
                     {-4000, 56000}}),
    [](const ::testing::TestParamInfo<RestrictCase>& info) { return info.param.name; });

TEST_F(CardFactoryTest, TowerLimitedFailsWhenTheTowerCountHasNoLine) {
    // The count itself is the index into the table, so a count past the last entry throws and is
    // not clamped.
    battle.context.score.towerCounts[1] = 3;
    SetBounds(15, CardBounds::TowerLimited);
    EXPECT_THROW(factory().RestrictCardToPlayableBounds(15, 0, {0, 0}), IndexOutOfRangeException);
}

TEST_F(CardFactoryTest, OnlyAirLimitedCardsUseTheExtendedZone) {
    SetBounds(15, CardBounds::AirLimited);
    SetBounds(17, CardBounds::GroundLimited);
    EXPECT_TRUE(factory().CardUsesExtendedPlayZone(15, 0));
    EXPECT_FALSE(factory().CardUsesExtendedPlayZone(17, 0));
}

TEST_F(CardFactoryTest, APlaySpendsRotatesFoldsTheDealerAndHandsOverTheRestrictedPosition) {
    SetBounds(15, CardBounds::GroundLimited);
    auto* recorder = dynamic_cast<RecordingCardImplementation*>(factory().gameCardImplementation.get());
    const uint64_t before = hash();

    factory().PlayCard(15, 0, {3000, 20000});

    EXPECT_EQ(mana().currentPlayerMilliMana[0], 2000);
    // The front card of the deck, 11, fills the slot that 15 left, and 15 goes to the back of the
    // deck. The other slots keep their places.
    EXPECT_THAT(dealer().GetHand(0).currentCardIdentifiers, ElementsAre(18, 11, 17));
    EXPECT_THAT(dealer().GetDeck(0), ElementsAre(16, 14, 12, 13, 15));
    // The dealer is read after the play, so its new hand and deck must have been folded into the
    // old hash, exactly once.
    EXPECT_EQ(hash(), dealer().ContributeToHash(before));
    EXPECT_THAT(recorder->plays, ElementsAre(RecordingCardImplementation::Play{0, 15, {3000, -45000}, 0}));
}

TEST_F(CardFactoryTest, PlaysThatCannotRunChangeNothing) {
    auto* recorder = dynamic_cast<RecordingCardImplementation*>(factory().gameCardImplementation.get());
    const PlayerHand hand = dealer().GetHand(0);
    const uint64_t before = hash();

    factory().PlayCard(11, 0, {});   // in the deck, not in the hand
    factory().PlayCard(28, 0, {});   // the other player's card
    // The hand is checked before the record is looked up; GetCardManaCost throws for this same id.
    factory().PlayCard(999, 0, {});  // no such card: dropped like one not in hand
    mana().currentPlayerMilliMana[1] = 2999;
    factory().PlayCard(28, 1, {});   // too little mana

    EXPECT_THAT(recorder->plays, IsEmpty());
    EXPECT_EQ(dealer().GetHand(0), hand);
    EXPECT_THAT(dealer().GetHand(1).currentCardIdentifiers, ElementsAre(28, 26, 24));
    EXPECT_EQ(mana().currentPlayerMilliMana[0], 5000);
    EXPECT_EQ(mana().currentPlayerMilliMana[1], 2999);
    EXPECT_EQ(hash(), before);
}

TEST_F(CardFactoryTest, OfTwoPlaysOfOneSpellOnlyTheFirstRuns) {
    // Enough for two plays at 3000 each, so the second is refused because of the hand and not the
    // mana.
    mana().currentPlayerMilliMana[0] = 10000;
    auto* recorder = dynamic_cast<RecordingCardImplementation*>(factory().gameCardImplementation.get());
    factory().PlayCard(18, 0, {});
    factory().PlayCard(18, 0, {});  // no longer in hand
    EXPECT_EQ(recorder->plays.size(), 1u);
    EXPECT_EQ(mana().currentPlayerMilliMana[0], 7000);
}

TEST_F(CardFactoryTest, ATroopStaysInItsSlotAndPlaysAgainOnceThereIsMana) {
    auto* recorder = dynamic_cast<RecordingCardImplementation*>(factory().gameCardImplementation.get());
    factory().PlayCard(6, 1, {});
    factory().PlayCard(6, 1, {});  // 2000 milli-mana left: too little
    // Exactly the cost, which must be enough and leave 0.
    mana().currentPlayerMilliMana[1] = 3000;
    factory().PlayCard(6, 1, {});
    EXPECT_EQ(recorder->plays.size(), 2u);
    EXPECT_THAT(dealer().GetHand(1).unitIdentifiers, ElementsAre(5, 6, 7, 8));
    EXPECT_EQ(mana().currentPlayerMilliMana[1], 0);
}

TEST_F(CardFactoryTest, ACardInHandWithoutARecordIsAnError) {
    // The factory is not initialized again, so card 40 has a rule and a place in the hand but no
    // record. Unlike a card that is not in hand, this throws, and it does so before any mana is
    // spent.
    battle.context.ruleset->CreateCardRule(40).ManaCost = 1;
    const std::vector<int32_t> troops{1, 2, 3, 4};
    const std::vector<int32_t> spells{40, 15, 17, 11};
    dealer().SetHandForTutorial(0, troops, spells);
    EXPECT_THROW(factory().PlayCard(40, 0, {}), KeyNotFoundException);
    EXPECT_EQ(mana().currentPlayerMilliMana[0], 5000);
}

TEST_F(CardFactoryTest, CheapCardsForScreenshotsChangeOnlyThatPlayer) {
    factory().MakeSpellsCheapForScreenShots(1, 1);
    EXPECT_EQ(factory().GetCardManaCost(26, 1), 1);
    // Troops become cheap too, whatever the method's name says: 6 is a troop, 26 a spell.
    EXPECT_EQ(factory().GetCardManaCost(6, 1), 1);
    EXPECT_EQ(factory().GetCardManaCost(15, 0), 3);
}

TEST(CardFactoryInitializeTest, ADeckCardWithoutARuleIsAnError) {
    TestBattle battle;
    PlayServices services(battle);
    // The services are built while the decks are still whole, so it is the explicit Initialize
    // below that meets the unknown id.
    battle.context.playerProfiles[1]->ActiveDeck->TroopCards->at(3).CardId = 77777;
    EXPECT_THROW(battle.context.battleServices.cardFactory->Initialize(battle.context,
                                                                       std::make_unique<RecordingCardImplementation>()),
                 InvalidOperationException);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
