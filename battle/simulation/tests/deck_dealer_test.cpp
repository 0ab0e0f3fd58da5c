/*
 * Tests the dealer that splits a deck into troops, a hand of three spells and a queue of the
 * remaining spells. Initialize checks the decks, shuffles the spells with the battle's random
 * system, moves card 96 back and raises DeckInitialized; SetHandForTutorial deals a given order
 * without a shuffle. After that, CardWasPlayed rotates spells between hand and queue. Fixed seeds
 * make exact hands, hashes and generator positions comparable, and the generator's position serves
 * as proof of how many draws were made.
 */
#include "battle/simulation/deck_dealer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "battle/simulation/game_simulation_context.h"
#include "battle/simulation/tests/support/battle_context_fixture.h"
#include "battle/simulation/tests/support/game_action_executor_services.h"
#include "lockstep/errors.h"
#include "lockstep/math/fnv_incremental_hash.h"

namespace Quarrystone::Drovn::Game {
namespace {

using SharedDataDefinitions::PublicDeck;
using Testing::DefaultDecks;
using Testing::GiveDecks;
using Testing::MakeDeck;
using Testing::TestBattle;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Ne;

// The generator's position right after seeding.
constexpr uint32_t kFreshGenerator = 624;

// Holds copies of the hands and decks, since the battle and the dealer they come from end with
// Deal.
struct Dealt {
    PlayerHand hands[2];
    std::vector<int32_t> decks[2];
    uint64_t hash;
    uint32_t generatorPosition;
};

// Builds a new battle for each call, so the result depends on the seed and the decks alone and two
// calls can be compared.
Dealt Deal(uint32_t seed, const std::array<PublicDeck, 2>& decks = DefaultDecks()) {
    TestBattle battle({.randomSeed = seed});
    GiveDecks(battle, decks);
    DeckDealer dealer;
    dealer.Initialize(battle.context);
    return {{dealer.GetHand(0), dealer.GetHand(1)},
            {dealer.GetDeck(0), dealer.GetDeck(1)},
            dealer.ContributeToHash(Lockstep::Math::FNVIncrementalHash::initialBasis),
            battle.context.services.randomSystem->peek_state()};
}

TEST(DeckDealerTest, TheDealMatchesTheIndependentModel) {
    // Values from deck_dealer_golden_gen.py.
    const Dealt dealt = Deal(12345);
    // Troops are not shuffled and keep the order of the deck. Of the shuffled spells, the first
    // three become the hand and the other five the queue.
    EXPECT_THAT(dealt.hands[0].unitIdentifiers, ElementsAre(1, 2, 3, 4));
    EXPECT_THAT(dealt.hands[0].currentCardIdentifiers, ElementsAre(18, 15, 17));
    EXPECT_THAT(dealt.decks[0], ElementsAre(11, 16, 14, 12, 13));
    EXPECT_THAT(dealt.hands[1].unitIdentifiers, ElementsAre(5, 6, 7, 8));
    EXPECT_THAT(dealt.hands[1].currentCardIdentifiers, ElementsAre(28, 26, 24));
    EXPECT_THAT(dealt.decks[1], ElementsAre(25, 22, 23, 21, 27));
    EXPECT_EQ(dealt.hash, 0x0602C4435CAA741Dull);
    // Seven draws per player.
    EXPECT_EQ(dealt.generatorPosition, 14u);

    const Dealt other = Deal(1);
    EXPECT_THAT(other.hands[0].currentCardIdentifiers, ElementsAre(18, 13, 12));
    EXPECT_THAT(other.decks[1], ElementsAre(22, 24, 27, 21, 26));
    EXPECT_EQ(other.hash, 0x30BEB8919467496Dull);
}

TEST(DeckDealerTest, TheSameSeedDealsTheSameHandsAndDecks) {
    // The last seed lies above the range of a signed 32-bit number, so it would expose a seed
    // squeezed through one.
    for (const uint32_t seed : {7u, 99u, 4000000000u}) {
        const Dealt a = Deal(seed);
        const Dealt b = Deal(seed);
        for (int player = 0; player < 2; ++player) {
            EXPECT_EQ(a.hands[player], b.hands[player]) << seed;
            EXPECT_EQ(a.decks[player], b.decks[player]) << seed;
        }
        EXPECT_EQ(a.hash, b.hash) << seed;
    }
}

TEST(DeckDealerTest, DealingRaisesDeckInitializedOnceBothPlayersAreDealt) {
    TestBattle battle;
    GiveDecks(battle, DefaultDecks());
    DeckDealer dealer;
    std::vector<std::size_t> deckSizesSeen;
    // Player 1 is dealt second. An event raised after each player would record 0 and then 5; the
    // single 5 shows one event, after both.
    dealer.DeckInitialized.Subscribe([&] { deckSizesSeen.push_back(dealer.GetDeck(1).size()); });
    dealer.Initialize(battle.context);
    EXPECT_THAT(deckSizesSeen, ElementsAre(5u));
}

TEST(DeckDealerTest, CardNinetySixIsNeverDealtIntoTheOpeningHand) {
    // The card sits first in one deck and last in the other, so the result does not hang on its
    // place before the shuffle.
    const std::array<PublicDeck, 2> withOne = {MakeDeck({1, 2, 3, 4}, {96, 12, 13, 14, 15, 16, 17, 18}),
                                               MakeDeck({5, 6, 7, 8}, {21, 22, 23, 24, 25, 26, 27, 96})};
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        const Dealt one = Deal(seed, withOne);
        for (int player = 0; player < 2; ++player) {
            EXPECT_THAT(one.hands[player].currentCardIdentifiers, Each(Ne(96))) << seed;
            // The card ends at the very back of the queue, not merely outside the hand.
            EXPECT_EQ(one.decks[player].back(), 96) << seed;
        }
    }
}

TEST(DeckDealerTest, OfTwoCopiesOfNinetySixOnlyTheLaterIsSureToReachTheBack) {
    // The single pass of swaps, as every device and stored battle computes it; values from
    // deck_dealer_golden_gen.py. With the copies next to each other after the shuffle, the
    // first one stays where it is, even in the opening hand.
    const std::array<PublicDeck, 2> withTwo = {MakeDeck({1, 2, 3, 4}, {96, 12, 96, 14, 15, 16, 17, 18}),
                                               DefaultDecks()[1]};
    // With the default deck, seed 1 shuffles to 18 13 12 and so on, so here a 96 starts in second
    // place. It moves back past 12, 15 and 17 until it meets the other copy. Swapping two equal
    // cards changes nothing, so from there the other copy is the one carried on, past 14 and 16 to
    // the end.
    const Dealt one = Deal(1, withTwo);
    EXPECT_THAT(one.hands[0].currentCardIdentifiers, ElementsAre(18, 12, 15));
    EXPECT_THAT(one.decks[0], ElementsAre(17, 96, 14, 16, 96));
    // Here the two copies meet in the second and third places. The swap between them has no effect
    // and the rear copy travels on, which leaves a 96 in hand slot 1.
    const Dealt seven = Deal(7, withTwo);
    EXPECT_THAT(seven.hands[0].currentCardIdentifiers, ElementsAre(15, 96, 14));
    EXPECT_THAT(seven.decks[0], ElementsAre(16, 12, 17, 18, 96));
}

TEST(DeckDealerTest, CardNinetySixMovesBackPastTheShuffledOrder) {
    // Seed 12345 shuffles player 0's spells to 18 15 17 11 16 14 12 13 (see the model);
    // with 96 in place of 15 the cards behind it each move one place forward.
    const Dealt dealt = Deal(12345, {MakeDeck({1, 2, 3, 4}, {11, 12, 13, 14, 96, 16, 17, 18}), DefaultDecks()[1]});
    EXPECT_THAT(dealt.hands[0].currentCardIdentifiers, ElementsAre(18, 17, 11));
    EXPECT_THAT(dealt.decks[0], ElementsAre(16, 14, 12, 13, 96));
}

TEST(DeckDealerTest, CardInHandCoversTheTroopsAndTheHandButNotTheDeck) {
    TestBattle battle({.randomSeed = 12345});
    GiveDecks(battle, DefaultDecks());
    DeckDealer dealer;
    dealer.Initialize(battle.context);

    // Besides cards still in the queue, the false cases cover the other player's troop 5 and hand
    // card 28, the id 0, and the player indices -1 and 2. An invalid player gives false here,
    // whereas CardWasPlayed throws for one.
    const std::tuple<int32_t, int32_t, bool> cases[] = {
        {0, 1, true},   {0, 4, true},   {0, 18, true},  {0, 15, true}, {0, 17, true},
        {0, 11, false}, {0, 13, false}, {0, 5, false},  {0, 28, false}, {0, 0, false},
        {1, 8, true},   {1, 24, true},  {1, 27, false}, {1, 1, false},  {-1, 1, false},
        {2, 1, false},
    };
    for (const auto& [player, card, inHand] : cases)
        EXPECT_EQ(dealer.CardInHand(player, card), inHand) << "player " << player << " card " << card;
}

TEST(DeckDealerTest, APlayedSpellGoesToTheBackAndTheFrontCardTakesItsSlot) {
    TestBattle battle({.randomSeed = 12345});
    GiveDecks(battle, DefaultDecks());
    DeckDealer dealer;
    dealer.Initialize(battle.context);

    std::vector<std::string> events;
    // The returned lambda keeps a reference to events, so the list must outlive the subscriptions'
    // use; all three handlers write to it, which records the order between different events.
    auto record = [&](const char* name) {
        return [&events, name](int32_t player, int32_t card, int32_t slot) {
            events.push_back(std::string(name) + " " + std::to_string(player) + " " + std::to_string(card) + " " +
                             std::to_string(slot));
        };
    };
    dealer.CardPlayed.Subscribe(record("played"));
    dealer.CardEnteredHand.Subscribe(record("entered"));
    dealer.UnitPlayed.Subscribe(record("unit"));

    // Hand 18 15 17, deck 11 16 14 12 13.
    dealer.CardWasPlayed(0, 15);
    // Both events name slot 1: the new card enters exactly where the old one left, and the play is
    // reported before the entry.
    EXPECT_THAT(events, ElementsAre("played 0 15 1", "entered 0 11 1"));
    EXPECT_THAT(dealer.GetHand(0).currentCardIdentifiers, ElementsAre(18, 11, 17));
    EXPECT_THAT(dealer.GetDeck(0), ElementsAre(16, 14, 12, 13, 15));
    EXPECT_EQ(dealer.GetCardInSlot(0, 1), 11);

    // Four more plays bring it to the front, the fifth back into the hand.
    for (const int32_t card : {18, 11, 17, 16}) dealer.CardWasPlayed(0, card);
    EXPECT_THAT(dealer.GetHand(0).currentCardIdentifiers, ElementsAre(13, 14, 12));
    EXPECT_THAT(dealer.GetDeck(0), ElementsAre(15, 18, 11, 17, 16));
    dealer.CardWasPlayed(0, 13);
    EXPECT_THAT(dealer.GetHand(0).currentCardIdentifiers, ElementsAre(15, 14, 12));
    EXPECT_THAT(dealer.GetDeck(0), ElementsAre(18, 11, 17, 16, 13));

    // The other player is untouched.
    EXPECT_THAT(dealer.GetHand(1).currentCardIdentifiers, ElementsAre(28, 26, 24));
    EXPECT_THAT(dealer.GetDeck(1), ElementsAre(25, 22, 23, 21, 27));
}

TEST(DeckDealerTest, APlayedTroopOnlyRaisesUnitPlayed) {
    TestBattle battle({.randomSeed = 12345});
    GiveDecks(battle, DefaultDecks());
    DeckDealer dealer;
    dealer.Initialize(battle.context);
    // The hash covers hands and decks, so an equal value afterwards shows that playing troops
    // moved nothing.
    const uint64_t before = dealer.ContributeToHash(1);

    std::vector<std::tuple<int32_t, int32_t, int32_t>> units;
    int otherEvents = 0;
    dealer.UnitPlayed.Subscribe([&](int32_t p, int32_t c, int32_t s) { units.emplace_back(p, c, s); });
    dealer.CardPlayed.Subscribe([&](int32_t, int32_t, int32_t) { ++otherEvents; });
    dealer.CardEnteredHand.Subscribe([&](int32_t, int32_t, int32_t) { ++otherEvents; });

    dealer.CardWasPlayed(1, 7);
    dealer.CardWasPlayed(1, 7);
    dealer.CardWasPlayed(1, 11);  // not this player's card: nothing at all
    // The same troop can be played twice in a row from slot 2, because it does not leave the hand.
    EXPECT_THAT(units, ElementsAre(std::make_tuple(1, 7, 2), std::make_tuple(1, 7, 2)));
    EXPECT_EQ(otherEvents, 0);
    EXPECT_EQ(dealer.ContributeToHash(1), before);
    EXPECT_EQ(dealer.GetUnitInSlot(1, 2), 7);
}

TEST(DeckDealerTest, TheHashFoldsEveryCardOfBothPlayersInOrder) {
    TestBattle battle;
    GiveDecks(battle, DefaultDecks());
    DeckDealer dealer;
    dealer.SetHandForTutorial(0, std::vector<int32_t>{1, 2, 3, 4}, std::vector<int32_t>{11, 12, 13, 14});
    dealer.SetHandForTutorial(1, std::vector<int32_t>{5, 6, 7, 8}, std::vector<int32_t>{21, 22, 23});

    // The fold starts from the value passed in, so the dealer's hash can be chained onto an
    // earlier one; 77 is just some start value.
    uint64_t expected = 77;
    // The order is player 0's troops, hand and queue, then the same for player 1. Here 14 is
    // player 0's whole queue, and player 1's is empty and adds nothing.
    for (const int32_t id : {1, 2, 3, 4, 11, 12, 13, 14, 5, 6, 7, 8, 21, 22, 23})
        expected = Lockstep::Math::FNVIncrementalHash::CalculateIncrementalHash(id, expected);
    EXPECT_EQ(dealer.ContributeToHash(77), expected);

    // The order matters: swapping two hand cards changes the fold.
    dealer.SetHandForTutorial(1, std::vector<int32_t>{5, 6, 7, 8}, std::vector<int32_t>{22, 21, 23});
    EXPECT_NE(dealer.ContributeToHash(77), expected);
}

TEST(DeckDealerTest, ATutorialDealIsTakenAsItStands) {
    TestBattle battle({.randomSeed = 5});
    GiveDecks(battle, DefaultDecks());
    DeckDealer dealer;
    dealer.Initialize(battle.context);
    // Taken after Initialize has drawn, so that the later comparison covers the tutorial deal
    // alone.
    const uint32_t position = battle.context.services.randomSystem->peek_state();
    int initialised = 0;
    dealer.DeckInitialized.Subscribe([&] { ++initialised; });

    dealer.SetHandForTutorial(1, std::vector<int32_t>{31, 32, 33, 34}, std::vector<int32_t>{41, 42, 43, 44, 45});
    EXPECT_THAT(dealer.GetHand(1).unitIdentifiers, ElementsAre(31, 32, 33, 34));
    EXPECT_THAT(dealer.GetHand(1).currentCardIdentifiers, ElementsAre(41, 42, 43));
    EXPECT_THAT(dealer.GetDeck(1), ElementsAre(44, 45));
    EXPECT_EQ(initialised, 1);
    EXPECT_EQ(battle.context.services.randomSystem->peek_state(), position);  // no shuffle

    // Raises DeckInitialized again without a new deal, so subscribers must cope with receiving it
    // more than once.
    dealer.CardLevelsChanged();
    EXPECT_EQ(initialised, 2);

    // A deal needs exactly the four troops and at least the three spells that fill the hand. This
    // one is a troop short and the next a spell short.
    EXPECT_THROW(dealer.SetHandForTutorial(1, std::vector<int32_t>{1, 2, 3}, std::vector<int32_t>{4, 5, 6}),
                 ArgumentException);
    EXPECT_THROW(dealer.SetHandForTutorial(1, std::vector<int32_t>{1, 2, 3, 4}, std::vector<int32_t>{4, 5}),
                 ArgumentException);
    // The rejected deals left the previous hand in place: the sizes are checked before anything is
    // stored.
    EXPECT_THAT(dealer.GetHand(1).unitIdentifiers, ElementsAre(31, 32, 33, 34));
    EXPECT_THROW(dealer.SetHandForTutorial(2, std::vector<int32_t>{1, 2, 3, 4}, std::vector<int32_t>{4, 5, 6}),
                 IndexOutOfRangeException);
}

TEST(DeckDealerTest, PlayingASpellWithAnEmptyDeckFailsWithoutTouchingTheSlot) {
    TestBattle battle;
    DeckDealer dealer;
    // Three spells fill the hand and leave the queue empty, so there is no card to take over a
    // freed slot.
    dealer.SetHandForTutorial(0, std::vector<int32_t>{1, 2, 3, 4}, std::vector<int32_t>{11, 12, 13});
    int events = 0;
    dealer.CardPlayed.Subscribe([&](int32_t, int32_t, int32_t) { ++events; });
    // The missing replacement is noticed before CardPlayed is raised and before the slot is
    // changed. A subscriber therefore does not hear of a play that failed.
    EXPECT_THROW(dealer.CardWasPlayed(0, 12), InvalidOperationException);
    EXPECT_EQ(events, 0);
    EXPECT_THAT(dealer.GetHand(0).currentCardIdentifiers, ElementsAre(11, 12, 13));
    dealer.CardWasPlayed(0, 2);  // a troop needs no deck
}

TEST(DeckDealerTest, SlotsOutOfRangeAreRejected) {
    // Nothing has been dealt to this dealer, so the range checks do not depend on a battle or a
    // deal. Troop slots end at 3, hand slots at 2 and players at 1.
    DeckDealer dealer;
    EXPECT_THROW(dealer.GetUnitInSlot(0, 4), IndexOutOfRangeException);
    EXPECT_THROW(dealer.GetUnitInSlot(0, -1), IndexOutOfRangeException);
    EXPECT_THROW(dealer.GetCardInSlot(1, 3), IndexOutOfRangeException);
    EXPECT_THROW(dealer.GetCardInSlot(2, 0), IndexOutOfRangeException);
    EXPECT_THROW(dealer.CardWasPlayed(-1, 0), IndexOutOfRangeException);
    EXPECT_THROW(dealer.GetDeck(2), IndexOutOfRangeException);
}

// One faulty deck, given by its card counts, with the text that the error must contain. The
// message may be a mere part of the full text, because it is matched as a substring.
struct BadDeckCase {
    const char* name;
    int troops;
    int spells;
    // Which player's deck is wrong.
    int player;
    const char* message;
    // Defaults to the battle rule, so only the tutorial cases need to name theirs.
    BattleDecks rule = BattleDecks::Battle;
};

// GoogleTest finds this function through the namespace of its argument and prints the case's name
// in failure messages instead of the raw bytes of the struct.
void PrintTo(const BadDeckCase& c, std::ostream* os) { *os << c.name; }

class DeckDealerBadDeckTest : public ::testing::TestWithParam<BadDeckCase> {};

TEST_P(DeckDealerBadDeckTest, FailsTheSetUpBeforeAnythingIsDealt) {
    const BadDeckCase& c = GetParam();
    std::vector<int32_t> troops, spells;
    for (int i = 0; i < c.troops; ++i) troops.push_back(1 + i);
    for (int i = 0; i < c.spells; ++i) spells.push_back(11 + i);
    std::array<PublicDeck, 2> decks = DefaultDecks();
    // The other player keeps a valid default deck, so the error can come only from the deck under
    // test.
    decks[static_cast<std::size_t>(c.player)] = MakeDeck(troops, spells);

    TestBattle battle;
    GiveDecks(battle, decks);
    battle.context.decks = c.rule;
    DeckDealer dealer;
    int initialised = 0;
    dealer.DeckInitialized.Subscribe([&] { ++initialised; });
    try {
        dealer.Initialize(battle.context);
        // Without this line a set-up that succeeds would skip the catch block and its message
        // check.
        ADD_FAILURE() << "no error";
    } catch (const ArgumentException& e) {
        EXPECT_THAT(e.what(), HasSubstr(c.message));
    }
    // Both decks are checked before the first draw. When player 1's deck is the faulty one, player
    // 0's valid deck must still not have been shuffled or dealt, and no event is raised.
    EXPECT_EQ(battle.context.services.randomSystem->peek_state(), kFreshGenerator);
    EXPECT_THAT(dealer.GetDeck(0), IsEmpty());
    EXPECT_EQ(initialised, 0);
}

// The case names become part of the test names, so they have to be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Decks, DeckDealerBadDeckTest,
    ::testing::Values(
        BadDeckCase{"ThreeTroops", 3, 8, 0, "Player 0's deck holds 3 troop and 8 spell cards; a battle deck holds 4 troop and 8 spell cards."},
        BadDeckCase{"FiveTroops", 5, 8, 1, "Player 1's deck holds 5 troop and 8 spell cards"},
        BadDeckCase{"SevenSpells", 4, 7, 0, "4 troop and 7 spell cards"},
        BadDeckCase{"NineSpells", 4, 9, 1, "4 troop and 9 spell cards"},
        BadDeckCase{"Empty", 0, 0, 1, "0 troop and 0 spell cards"},
        // The tutorial's decks may lack spells, but not the hand's three, nor a troop.
        BadDeckCase{"TutorialTwoSpells", 4, 2, 0,
                    "Player 0's deck holds 4 troop and 2 spell cards; a tutorial deck holds 4 troop and 3 to 8 spell cards.",
                    BattleDecks::Tutorial},
        BadDeckCase{"TutorialNineSpells", 4, 9, 1, "4 troop and 9 spell cards", BattleDecks::Tutorial},
        BadDeckCase{"TutorialThreeTroops", 3, 6, 0, "3 troop and 6 spell cards", BattleDecks::Tutorial}),
    [](const ::testing::TestParamInfo<BadDeckCase>& info) { return info.param.name; });

TEST(DeckDealerTest, TheTutorialsDecksWithEmptySpellPlacesAreDealtAsTheyStand) {
    // A profile leaves a deck's empty places out: a tutorial player's deck may hold 3 to 8 spells.
    for (const int spells : {3, 6, 8}) {
        std::vector<int32_t> ids;
        for (int i = 0; i < spells; ++i) ids.push_back(11 + i);
        std::array<PublicDeck, 2> decks = DefaultDecks();
        decks[0] = MakeDeck({1, 2, 3, 4}, ids);
        TestBattle battle({.randomSeed = 12345});
        GiveDecks(battle, decks);
        // The rule has to be set before Initialize, which picks the permitted deck sizes by it.
        battle.context.decks = BattleDecks::Tutorial;
        DeckDealer dealer;
        dealer.Initialize(battle.context);
        EXPECT_THAT(dealer.GetHand(0).unitIdentifiers, ElementsAre(1, 2, 3, 4)) << spells;
        // With 3 spells the hand takes them all and the queue is empty; with 6 it holds 3, and
        // with 8 the usual 5.
        EXPECT_EQ(dealer.GetDeck(0).size(), static_cast<std::size_t>(spells - 3)) << spells;
        // One draw for each spell but the last, for each player.
        EXPECT_EQ(battle.context.services.randomSystem->peek_state(), static_cast<uint32_t>(spells - 1 + 7)) << spells;
    }
    // The battle's own rule refuses the same deck.
    std::array<PublicDeck, 2> decks = DefaultDecks();
    decks[0] = MakeDeck({1, 2, 3, 4}, {11, 12, 13, 14, 15, 16});
    TestBattle battle;
    GiveDecks(battle, decks);
    DeckDealer dealer;
    EXPECT_THROW(dealer.Initialize(battle.context), ArgumentException);
}

TEST(DeckDealerTest, MissingProfilesAndDecksFailTheSetUp) {
    {
        TestBattle battle;
        GiveDecks(battle, DefaultDecks());
        // It is the second player's profile that is missing, so the unchanged generator below
        // shows that player 0 was not shuffled before the problem was found.
        battle.context.playerProfiles[1].reset();
        DeckDealer dealer;
        EXPECT_THROW(dealer.Initialize(battle.context), ArgumentException);
        EXPECT_EQ(battle.context.services.randomSystem->peek_state(), kFreshGenerator);
    }
    {
        TestBattle battle;
        GiveDecks(battle, DefaultDecks());
        // The profile itself remains and only its deck is gone, which is reported with the same
        // exception type.
        battle.context.playerProfiles[0]->ActiveDeck.reset();
        DeckDealer dealer;
        EXPECT_THROW(dealer.Initialize(battle.context), ArgumentException);
    }
    {
        TestBattle battle;
        GiveDecks(battle, DefaultDecks());
        // A missing spell list is an error of its own kind of input, distinct from the empty list
        // in the Empty case above, but it ends in the same exception.
        battle.context.playerProfiles[1]->ActiveDeck->SpellCards.reset();
        DeckDealer dealer;
        EXPECT_THROW(dealer.Initialize(battle.context), ArgumentException);
    }
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
