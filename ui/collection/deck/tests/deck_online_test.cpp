// The deck page online against the fake game server: a card chosen and dropped into a deck slot
// sends exactly one swap request for the current deck, and the record of its reply redraws the row
// and the library; a deck button sends the switch and moves its highlight before the reply.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/headless/headless_client_kit.h"
#include "app/tests/support/logged_in_client.h"
#include "presentation/headless/headless_templates.h"
#include "ui/collection/deck/deck_building_page.h"
#include "ui/collection/deck/deck_templates.h"

namespace Quarrystone::Drovn::Game::Testing {
namespace {

using nlohmann::json;

std::string BundledMetaRules() {
    std::ifstream in("data/rules/local_meta_rules.json", std::ios::binary);
    std::stringstream read;
    read << in.rdbuf();
    return read.str();
}

json Deck(std::vector<int32_t> spells) {
    return {{"SpellCards", std::move(spells)}, {"TroopCards", {52, 80, 74, 79}}};
}

// The record of the player: the starting hand and card 67, three decks of the starting hand.
json Record(int32_t currentDeck, std::vector<int32_t> firstSpells) {
    json cards = json::array();
    for (int32_t id : {52, 80, 74, 79, 83, 76, 106, 121, 116, 113, 78, 89, 67}) cards.push_back({{"CardId", id}, {"Level", 0}});
    const std::vector<int32_t> hand = {83, 76, 106, 121, 116, 113, 78, 89};
    return {{"DisplayName", "Ada"},
            {"PublicProfileID", "pp-1"},
            {"currentActiveTutorial", 0},
            {"CurrentDeck", currentDeck},
            {"Decks", json::array({Deck(std::move(firstSpells)), Deck(hand), Deck(hand)})},
            {"PlayerProgress", {{"Level", 0}, {"Cards", cards}}}};
}

class DeckOnline : public ::testing::Test {
protected:
    DeckOnline() {
        const std::vector<int32_t> hand = {83, 76, 106, 121, 116, 113, 78, 89};
        ScriptLogin(server, {{"Player", Record(0, hand)}});
        server.Standing("currentmetarules/session-1/nocache",
                        Answer::Json({{"metaRulesJSON", BundledMetaRules()}, {"metaRulesHash", "mh1"}}));
        MenuScreens screens = HeadlessMenuScreens();
        screens.deckBuilding = DeckBuildingScreen();
        client.mainMenuUI = HeadlessClientMainMenuTemplate(std::move(screens));
    }
    // Logged in with the menu built; the stand-in menu does not set up its pages: the page is
    // initialized here as the menu's construction does.
    DeckBuildingPage& Page() {
        auto* page = dynamic_cast<DeckBuildingPage*>(client.pmc()->mainMenu->deckBuilder.get());
        if (!page) throw std::logic_error("no deck page in the menu");
        return *page;
    }
    FakeGameServer server;
    LoggedInClient client{server};
};

TEST_F(DeckOnline, ADroppedCardSendsOneSwapAndTheReplyRedrawsTheRow) {
    ASSERT_TRUE(client.LogIn());
    ASSERT_TRUE(client.BuildUI());
    DeckBuildingPage& page = Page();
    page.Initialize(client.pmc());
    page.Initialize(client.pmc());   // a second set-up makes no second set of tiles
    DeckBuildingSpellTab& spells = *page.spellTab();
    EXPECT_EQ(spells.deckCards.size(), 8u);
    EXPECT_EQ(spells.libraryCards.size() + spells.notFoundCards.size() + spells.comingSoonCards.size(),
              static_cast<size_t>(spells.totalCards));
    ASSERT_NE(spells.GetLibraryCard(67), nullptr);
    ASSERT_TRUE(spells.GetLibraryCard(67)->object().ActiveSelf());

    const std::string path = "player/session-1/swapcard/0/1/67/2";
    server.Standing(path, Answer::Json(Record(0, {83, 76, 67, 121, 116, 113, 78, 89})));
    spells.OnUseButtonPress(67);
    spells.OnCardPress(*spells.deckCards[2], 2);
    spells.OnCardPress(*spells.deckCards[3], 3);   // pressed again before the record: no second swap
    EXPECT_TRUE(client.pmc()->SwapCardOutstanding);
    ASSERT_TRUE(client.RunUntil([&] {
        const auto& deck = (*client.pmc()->player->Decks)[0];
        return (*deck.SpellCards)[2] == 67;
    }));
    client.RunFor(std::chrono::milliseconds(300));
    EXPECT_EQ(server.RequestsTo(path).size(), 1u);
    EXPECT_TRUE(server.RequestsTo("player/session-1/swapcard/0/1/67/3").empty());
    page.RefreshUI(true);
    EXPECT_EQ(spells.deckCards[2]->cardId, 67);
    EXPECT_FALSE(spells.GetLibraryCard(67)->object().ActiveSelf());
    EXPECT_TRUE(spells.GetLibraryCard(106)->object().ActiveSelf()) << "the card that left the deck shows in the library";
}

TEST_F(DeckOnline, ADeckButtonSendsTheSwitchAndItsHighlightMovesAtThePress) {
    ASSERT_TRUE(client.LogIn());
    ASSERT_TRUE(client.BuildUI());
    DeckBuildingPage& page = Page();
    page.Initialize(client.pmc());
    server.Standing("player/session-1/switchdeck/2", Answer::Json(Record(2, {83, 76, 106, 121, 116, 113, 78, 89})));
    page.SelectDeck(2);
    ASSERT_TRUE(client.RunUntil([&] { return client.pmc()->player->CurrentDeck == 2; }));
    EXPECT_EQ(server.RequestsTo("player/session-1/switchdeck/2").size(), 1u);
    client.RunFor(std::chrono::milliseconds(500));
    const glm::vec2 at = page.deckSelectionButton[2]->anchoredPosition() - page.deckSelectionOffset;
    EXPECT_NEAR(page.deckSelectionHighlight->anchoredPosition().x, at.x, 0.5f);
    EXPECT_NEAR(page.deckSelectionHighlight->anchoredPosition().y, at.y, 0.5f);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Testing
