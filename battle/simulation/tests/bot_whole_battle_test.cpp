// Two trainer bots play whole battles on the bundled rules, each through its own forwarder,
// player 0 thinking first after every frame: fifty battles, each to its end by a rule and
// never into the bad state; and the same battle and bot seeds give the same battle again.
//
// The fifty battles play every card of the play table that the bundled rules can play: each
// battle deals both bots a deck of twelve taken in turn from those cards, and between them the
// battles play them all. The cards the bundled battle cannot play yet are a named list.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "battle/simulation/tests/support/battle_setup_support.h"
#include "battle/simulation/tests/support/headless_battle.h"
#include "battle/simulation/tests/support/same_battle.h"
#include "battle/units/registry/component_registry.h"
#include "battle/units/registry/unit_builder.h"
#include "lockstep/errors.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game::Testing {
namespace {

constexpr uint32_t kBattles = 50;
constexpr std::size_t kDeckSize = 12;
constexpr std::size_t kTroopSlots = 4;

// The card ids a battle can play: castle troops, castle troops with a seek point, field
// troops, air-dropped troops and spells.
const std::set<int32_t> kPlayTable = {
    52, 70, 71, 72, 73, 80, 81, 84, 97, 98, 99, 103, 104, 108, 112, 114, 115, 118, 123,
    85, 88, 109,
    74, 79, 86, 111,
    87, 100, 120,
    67, 75, 76, 77, 78, 82, 83, 89, 90, 96, 101, 102, 105, 106, 107, 110, 113, 116, 117, 119, 121, 122};

// The play-table cards the bundled battle cannot play yet, and why.
const std::map<int32_t, std::string> kNotYetPlayable = {};

const SharedDataDefinitions::BattleRuleset& BundledRules() {
    static const std::shared_ptr<SharedDataDefinitions::BattleRuleset> botWholeBattleRules = BundledRuleset();
    return *botWholeBattleRules;
}

// Empty when the card can be played; otherwise why not.
std::string WhyNotPlayable(int32_t cardId) {
    const auto* card = BundledRules().GetCardRule(cardId);
    if (card == nullptr) return "no card rule";
    if (card->SpawnsUnit == 0) return {};
    const auto* unit = BundledRules().GetUnitRule(card->SpawnsUnit);
    if (unit == nullptr) return "its unit has no rule";
    const UnitBuilder builder;
    const auto& c = *unit->Components;
    const std::optional<std::string>* names[] = {&c.Life, &c.Target, &c.Move,  &c.Attack, &c.Damage,
                                                 &c.Face, &c.Death,  &c.Spawn, &c.Special};
    for (int32_t k = 0; k < kComponentKindCount; ++k) {
        try {
            builder.Table(static_cast<ComponentKind>(k)).Select(*names[k]);
        } catch (const NotSupportedException&) {
            return "its unit cannot be built";
        }
    }
    return {};
}

std::vector<int32_t> PlayableCards() {
    std::vector<int32_t> playable;
    for (int32_t id : kPlayTable)
        if (kNotYetPlayable.count(id) == 0) playable.push_back(id);
    return playable;
}

// Twelve playable cards taken in turn, from a start that moves on with every battle and
// differs between the players; the first four fill the troop slots.
SharedDataDefinitions::PublicDeck DeckFor(uint32_t battle, int32_t player) {
    const std::vector<int32_t> playable = PlayableCards();
    const std::size_t start = (battle * 5 + static_cast<uint32_t>(player) * 7) % playable.size();
    SharedDataDefinitions::PublicDeck deck;
    deck.TroopCards.emplace();
    deck.SpellCards.emplace();
    for (std::size_t i = 0; i < kDeckSize; ++i) {
        const SharedDataDefinitions::PublicCard card{playable[(start + i) % playable.size()], 6};
        (i < kTroopSlots ? *deck.TroopCards : *deck.SpellCards).push_back(card);
    }
    return deck;
}

std::set<int32_t> CardsOf(const SharedDataDefinitions::PublicDeck& deck) {
    std::set<int32_t> cards;
    for (const auto* list : {&*deck.TroopCards, &*deck.SpellCards})
        for (const auto& card : *list) cards.insert(card.CardId);
    return cards;
}

HeadlessBattleOptions BotBattle(uint32_t battle) {
    return {.seed = 1000 + battle,
            .players = {HeadlessPlayer::SmartyPants, HeadlessPlayer::SmartyPants},
            .botSeeds = {7 * battle + 1, 13 * battle + 2},
            .editProfiles =
                [battle](std::array<SharedDataDefinitions::PlayerProfile, 2>& profiles) {
                    for (int32_t player : {0, 1}) {
                        auto& deck = *profiles[static_cast<std::size_t>(player)].ActiveDeck;
                        const SharedDataDefinitions::PublicDeck dealt = DeckFor(battle, player);
                        deck.TroopCards = dealt.TroopCards;
                        deck.SpellCards = dealt.SpellCards;
                    }
                }};
}

TEST(BotDecks, TheCardsNotYetPlayableAreTheKnownOnes) {
    ASSERT_GE(PlayableCards().size(), kDeckSize);
    for (int32_t id : kPlayTable) {
        const std::string why = WhyNotPlayable(id);
        const auto known = kNotYetPlayable.find(id);
        if (known == kNotYetPlayable.end())
            EXPECT_EQ(why, "") << "card " << id;
        else
            EXPECT_EQ(why, known->second) << "card " << id << (why.empty() ? " is playable now: take it off the list" : "");
    }
}

TEST(BotDecks, TheFiftyBattlesPlayEveryPlayableCard) {
    std::set<int32_t> played;
    for (uint32_t battle = 0; battle < kBattles; ++battle) {
        HeadlessBattle headless(BotBattle(battle));
        const HeadlessBattleResult& r = headless.Run();
        for (const auto& sent : r.cardsSent) played.insert(sent.begin(), sent.end());
    }
    const std::vector<int32_t> playable = PlayableCards();
    EXPECT_EQ(played, std::set<int32_t>(playable.begin(), playable.end()));
}

TEST(BotDecks, TheFiftyBattlesDealEveryPlayableCard) {
    std::set<int32_t> dealt;
    for (uint32_t battle = 0; battle < kBattles; ++battle)
        for (int32_t player : {0, 1}) {
            const std::set<int32_t> deck = CardsOf(DeckFor(battle, player));
            EXPECT_EQ(deck.size(), kDeckSize);
            dealt.insert(deck.begin(), deck.end());
        }
    const std::vector<int32_t> playable = PlayableCards();
    EXPECT_EQ(dealt, std::set<int32_t>(playable.begin(), playable.end()));
}

class BotsPlayAWholeBattle : public ::testing::TestWithParam<uint32_t> {};

TEST_P(BotsPlayAWholeBattle, ToItsEndByARule) {
    HeadlessBattle battle(BotBattle(GetParam()));
    const HeadlessBattleResult& r = battle.Run();
    EXPECT_THAT(r.end, ::testing::AnyOf(BattleEnd::DestructionPoints, BattleEnd::TimeLimit, BattleEnd::Overtime))
        << r.badStateMessage;
    EXPECT_TRUE(r.completed);
    EXPECT_THAT(battle.built().log.errors, ::testing::IsEmpty());
    // Both bots took part and their troops fought.
    EXPECT_GT(r.actionsSent[0], 3);
    EXPECT_GT(r.actionsSent[1], 3);
    EXPECT_GT(r.unitsDied, 5);
    // The bots play only cards of their decks.
    for (int32_t player : {0, 1}) {
        const std::set<int32_t> deck = CardsOf(DeckFor(GetParam(), player));
        for (int32_t card : r.cardsSent[static_cast<std::size_t>(player)]) EXPECT_EQ(deck.count(card), 1u) << card;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, BotsPlayAWholeBattle, ::testing::Range<uint32_t>(0, kBattles));

class BotsReplayTheirBattle : public ::testing::TestWithParam<uint32_t> {};

TEST_P(BotsReplayTheirBattle, WithTheSameSeeds) {
    HeadlessBattle first(BotBattle(GetParam()));
    HeadlessBattle again(BotBattle(GetParam()));
    const HeadlessBattleResult& a = first.Run();
    const HeadlessBattleResult& b = again.Run();
    ExpectSameBattle(a, b);
}

INSTANTIATE_TEST_SUITE_P(Seeds, BotsReplayTheirBattle, ::testing::Values(0u, 33u));

TEST(BotsPlayAWholeBattle, OtherBotSeedsPlayAnotherBattleOnTheSameBattleSeed) {
    HeadlessBattleOptions options = BotBattle(5);
    options.maxTurns = 100;
    HeadlessBattle first(options);
    options.botSeeds = {options.botSeeds[0] + 1, options.botSeeds[1]};
    HeadlessBattle other(options);
    EXPECT_NE(first.Run().turnHashes, other.Run().turnHashes);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Testing
