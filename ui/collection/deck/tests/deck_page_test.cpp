// The deck building page in the client's menu scene (the menu of the client's kit with this page in
// its deck slot), on both backends, as a player reaches it from the footer: the tabs made from the
// rules and the demonstration record, the sort button and the order it gives, a card received, the
// presses of each state of a tab (the card information, the selection popup, the use state, exactly
// one swap and its fly into the slot), the universal counters, the trainer below and at the rune
// unlock level, the intro of the visible tiles, and bad records drawn or ignored with a warning. In
// the window the page is drawn in placeholder art and the chosen card's art lands in the slot.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "platform/log/logger.h"
#include "platform/client_clock.h"
#include "rules/client_time.h"
#include "platform/text/localization.h"
#include "platform/text/text_format.h"
#include "ui/toolkit/popup_handler.h"
#include "rules/names.h"
#include "ui/toolkit/ui_string_utils.h"
#include "ui/collection/deck/deck_building_page.h"
#include "ui/collection/deck/deck_support.h"
#include "ui/collection/deck/deck_templates.h"
#include "ui/menu/main_menu_ui.h"
#include "ui/menu/menu_kit.h"
#include "ui/testing/menu/menu_scene.h"

namespace Quarrystone::Drovn::Game::ScreenTesting {
namespace {

namespace SDD = SharedDataDefinitions;

constexpr int W = 540, H = 960;
constexpr const char* kSpells = "DeckBuildingUI/Scroll/Viewport/Content/SpellPage";

class DeckPage : public MenuSceneTest {
protected:
    DeckPage()
        : MenuSceneTest(
              [](ClientKit& kit) {
                  PutMainMenu(kit);
                  kit.menuScreens.deckBuilding = DeckBuildingScreen();
                  kit.menuScreens.infoPanel = OpenedInfoPanelScreen();
              },
              {.width = W, .height = H, .audio = false, .steppedClock = true}) {
        screen.engine().log().AddSink(log);
        for (int i = 0; i < 200 && (!menu().deckBuilder || page().spellTab()->deckCards.empty()); ++i) screen.Step(1, 0.05f);
    }
    DeckBuildingPage& page() { return dynamic_cast<DeckBuildingPage&>(*menu().deckBuilder); }
    DeckBuildingSpellTab& spells() { return *page().spellTab(); }
    DeckBuildingWarriorTab& troops() { return *page().warriorTab(); }
    OpenedInfoPanel& panel() { return dynamic_cast<OpenedInfoPanel&>(*menu().infoPanel); }
    GameMaster& master() { return *GameMaster::instance(screen.engine()); }
    SDD::Player& player() { return *master().pmc->player; }
    SDD::Deck& deck() { return (*player().Decks)[static_cast<size_t>(player().CurrentDeck)]; }
    void Give(std::initializer_list<int32_t> cards) {
        for (int32_t id : cards) {
            SDD::Card card;
            card.CardId = id;
            player().PlayerProgress->Cards->push_back(card);
        }
        page().RefreshUI(true);
    }
    // The footer's deck button and the page's move.
    void Open() {
        for (int i = 0; i < 100 && screen.engine().time().UnscaledNow() < Menu().startTime + Menu().startDelay; ++i)
            screen.Step(1, 0.05f);
        screen.Click("Footer/DeckButton");
        screen.Step(60);
    }
    MainMenu& Menu() { return dynamic_cast<MainMenu&>(menu()); }
    void ClickTile(const DeckBuildingCardUI& tile) { screen.ClickAt(screen.ScreenRect(tile.object()).center()); }
    // The list scrolled as a player's drag leaves it: the content's top that far above the view's.
    void ScrollTo(float y) {
        page().verticalScroll->SetAnchoredPosition({0, y});
        screen.Step(2);
    }
    // The visible library tiles in display order.
    std::vector<DeckBuildingCardUI*> Shown() {
        std::vector<DeckBuildingCardUI*> shown;
        Platform::Transform& library = spells().LibraryContainer->object().transform();
        for (size_t i = 0; i < library.ChildCount(); ++i)
            if (auto* tile = library.Child(i).object().Find<DeckBuildingCardUI>(); tile && library.Child(i).object().ActiveSelf())
                shown.push_back(tile);
        return shown;
    }
    std::shared_ptr<Platform::RecordingLogSink> log = std::make_shared<Platform::RecordingLogSink>();
};

TEST_P(DeckPage, ThePageStandsInItsPageMadeFromTheRulesAndTheRecord) {
    EXPECT_EQ(&screen.Find("DeckPage/DeckBuildingUI"), &page().object());
    // The demonstration record owns its starting hand, all of it in the deck.
    EXPECT_EQ(spells().deckCards.size(), 8u);
    EXPECT_EQ(troops().deckCards.size(), 4u);
    EXPECT_EQ(spells().totalCards, 23);
    EXPECT_EQ(troops().totalCards, 28);
    EXPECT_EQ(screen.ReadText(std::string(kSpells) + "/Count"), "8 / 23");
    EXPECT_EQ(spells().notFoundCards.size(), 15u);
    EXPECT_TRUE(Shown().empty()) << "every owned spell is in the deck";
    // The starting hand's first spell is the first tutorial battle's.
    EXPECT_EQ(spells().deckCards[0]->cardId, 82);
    EXPECT_EQ(screen.ReadText("DeckBuildingUI/Top/AverageMana"), "3.9");
    EXPECT_EQ(screen.ReadText("DeckBuildingUI/Top/Sort/Label"), DeckSupport::Localized(screen.engine(), "SortByMana"));
    Open();
    EXPECT_EQ(menu().currentPage, 1);
    if (screen.HasPixels()) {
        const Rgb background{33, 43, 66};
        EXPECT_TRUE(Near(screen.PixelIn("DeckBuildingUI/Background", {0.02f, 0.5f}), background))
            << screen.PixelIn("DeckBuildingUI/Background", {0.02f, 0.5f});
    }
}

TEST_P(DeckPage, TheSortButtonCyclesAndTheLibraryFollowsItsKeys) {
    Give({67, 75, 77, 89, 96, 101, 107, 110});
    Open();
    const std::vector<std::pair<std::string, CardSorting>> presses = {
        {"SortByRarity", CardSorting::Rarity}, {"SortByTier", CardSorting::Tier}, {"SortByMana", CardSorting::Cost}};
    for (const auto& [text, sorting] : presses) {
        screen.Click("DeckBuildingUI/Top/Sort");
        EXPECT_EQ(page().currentSort, sorting);
        EXPECT_EQ(screen.ReadText("DeckBuildingUI/Top/Sort/Label"), DeckSupport::Localized(screen.engine(), text));
        const std::vector<DeckBuildingCardUI*> shown = Shown();
        ASSERT_EQ(shown.size(), 8u);
        for (size_t i = 1; i < shown.size(); ++i)
            EXPECT_LE(CardSort::Key(sorting, shown[i - 1]->metaCardRule, shown[i - 1]->battleCardRule),
                      CardSort::Key(sorting, shown[i]->metaCardRule, shown[i]->battleCardRule))
                << text << " at " << i;
    }
}

TEST_P(DeckPage, SortingByRarityPutsTheHeaviestRarityBetweenUncommonAndRare) {
    for (SDD::MetaCardRule& rule : *master().MetaRuleset->Cards)
        if (rule.CardId == 75) rule.Rarity = SDD::Rarity::Ulmog;
    Give({67, 75, 96, 77});   // common, heaviest, rare, uncommon
    page().ToggleSort();
    ASSERT_EQ(page().currentSort, CardSorting::Rarity);
    std::vector<int32_t> order;
    for (auto* tile : Shown()) order.push_back(tile->cardId);
    EXPECT_EQ(order, (std::vector<int32_t>{67, 77, 75, 96}));
}

TEST_P(DeckPage, AReceivedCardMovesToTheLibraryAndTheCountRises) {
    ASSERT_NE(spells().GetNotFoundCard(67), nullptr);
    Give({67});
    EXPECT_EQ(spells().GetNotFoundCard(67), nullptr);
    DeckBuildingCardUI* tile = spells().GetLibraryCard(67);
    ASSERT_NE(tile, nullptr);
    EXPECT_TRUE(tile->object().ActiveSelf());
    EXPECT_EQ(tile->object().parent(), &spells().LibraryContainer->object());
    EXPECT_EQ(screen.ReadText(std::string(kSpells) + "/Count"), "9 / 23");
    EXPECT_TRUE(tile->icon->material.empty()) << "a found card leaves the grey material";
    // Released and leaving: the not-found list keeps its heading while it has cards.
    EXPECT_TRUE(spells().notFoundLabel->ActiveSelf());
}

TEST_P(DeckPage, AnIdleDeckSlotOpensTheCardInformationAndSwapsNothing) {
    Open();
    ClickTile(*spells().deckCards[1]);
    ASSERT_EQ(panel().opened.size(), 1u);
    EXPECT_EQ(panel().opened[0].first.CardId, 76);
    EXPECT_TRUE(panel().opened[0].second);
    screen.Step(30);
    EXPECT_EQ((*deck().SpellCards)[1], 76);
}

TEST_P(DeckPage, ChosenUsedAndDroppedIntoASlotTheCardFliesIn) {
    Give({67, 75});
    Open();
    DeckBuildingCardUI& library = *spells().GetLibraryCard(67);
    DeckBuildingCardUI& slot = *spells().deckCards[2];
    const int32_t leaving = slot.cardId;
    Rgb before{}, chosen{};
    if (screen.HasPixels()) {
        before = screen.Pixel(glm::ivec2(screen.ScreenRect(slot.icon->object()).center()));
        ScrollTo(500);
        chosen = screen.Pixel(glm::ivec2(screen.ScreenRect(library.icon->object()).center()));
        ScrollTo(0);
        ASSERT_FALSE(Near(before, chosen)) << "two placeholder faces apart: " << before;
    }
    ScrollTo(500);
    ClickTile(library);
    screen.Step(40);
    EXPECT_EQ(spells().selectedCard, 67);
    EXPECT_TRUE(spells().cardSelectionUI->object().ActiveSelf()) << "the library card's popup opens";
    screen.Click(std::string(kSpells) + "/Library/SelectionPopup/Use");
    EXPECT_TRUE(spells().usePressed);
    EXPECT_FALSE(spells().GetLibraryCard(75)->object().ActiveSelf()) << "only the chosen card stays";
    EXPECT_TRUE(library.object().ActiveSelf());
    EXPECT_TRUE(slot.selection->object().ActiveSelf()) << "the deck slots glow";
    screen.Step(40);
    screen.ClickAt(screen.ScreenRect(slot.object()).center());
    EXPECT_FALSE(spells().usePressed);
    EXPECT_EQ(slot.cardId, 67) << "drawn at once, before the record";
    EXPECT_TRUE(spells().cardTweenVisual->object().ActiveSelf()) << "the copy flies";
    screen.Step(60);
    EXPECT_FALSE(spells().cardTweenVisual->object().ActiveSelf());
    EXPECT_EQ((*deck().SpellCards)[2], 67) << "the offline record took the swap";
    EXPECT_EQ(std::count(deck().SpellCards->begin(), deck().SpellCards->end(), 67), 1);
    EXPECT_TRUE(spells().GetLibraryCard(leaving)->object().ActiveSelf()) << "the card that left the deck is in the library";
    EXPECT_EQ(slot.canvasHider->alpha, 1);
    if (screen.HasPixels()) {
        screen.Step(20);
        const Rgb after = screen.Pixel(glm::ivec2(screen.ScreenRect(slot.icon->object()).center()));
        EXPECT_TRUE(Near(after, chosen)) << after << " against " << chosen;
    }
    EXPECT_TRUE(panel().opened.empty());
}

TEST_P(DeckPage, InTheUseStateALibraryPressCancelsWithoutASwap) {
    Give({67});
    Open();
    spells().OnUseButtonPress(67);
    ASSERT_TRUE(spells().usePressed);
    ScrollTo(500);
    ClickTile(*spells().GetLibraryCard(67));
    EXPECT_FALSE(spells().usePressed);
    EXPECT_EQ(spells().selectedCard, 0);
    screen.Step(30);
    EXPECT_EQ(std::count(deck().SpellCards->begin(), deck().SpellCards->end(), 67), 0);
    EXPECT_TRUE(panel().opened.empty());
    EXPECT_TRUE(spells().notFoundLabel->ActiveSelf()) << "the refresh shows the lists again";
}

TEST_P(DeckPage, TheUniversalCountersShowTheRecordsCountsAndMinusOneForTheHeaviest) {
    const std::vector<std::string> expected = {"0", "0", "0", "0", "-1"};
    for (size_t r = 0; r < 5; ++r) {
        EXPECT_EQ(screen.ReadText(std::string(kSpells) + "/Universal/Universal" + std::to_string(r) + "/Count"), expected[r]) << r;
        EXPECT_EQ(spells().universalCardUIs[r]->cardId, 91);
    }
}

// The counters a player reads: one per rarity that has a universal card, each the record's count
// (0 where the record has none); the heaviest rarity's, which reads -1, is not shown.
TEST_P(DeckPage, OnlyTheRaritiesWithAUniversalCardShowACounterAndItReadsTheRecord) {
    // The page made its record for each universal card it counts: three heroic ones received.
    player().GetUniversalCardProgress(SDD::Rarity::Heroic)->Quantity = 3;
    page().RefreshUI(true);
    Open();
    const struct {
        const char* shown;
        bool visible;
    } rows[] = {{"0", true}, {"0", true}, {"0", true}, {"3", true}, {"", false}};
    for (const std::string page : {"SpellPage", "UnitPage"}) {
        if (page == "UnitPage") {
            screen.Click("DeckBuildingUI/Tabs/UnitTab");
            screen.Step(10);
        }
        for (size_t r = 0; r < 5; ++r) {
            const std::string path = "DeckBuildingUI/Scroll/Viewport/Content/" + page + "/Universal/Universal" + std::to_string(r);
            EXPECT_EQ(screen.Find(path).ActiveInHierarchy(), rows[r].visible) << path;
            if (rows[r].visible) {
                EXPECT_EQ(screen.ReadText(path + "/Count"), rows[r].shown) << path;
            }
        }
    }
    if (screen.HasPixels()) {
        // The heroic counter drawn in its purple with its count in white over it.
        const std::string heroicCounter = std::string(kSpells) + "/Universal/Universal3";
        screen.Click("DeckBuildingUI/Tabs/SpellTab");
        screen.Step(10);
        const Rgb purple{191, 102, 230};
        EXPECT_TRUE(Near(screen.PixelIn(heroicCounter, {0.05f, 0.5f}), purple)) << screen.PixelIn(heroicCounter, {0.05f, 0.5f});
    }
}

TEST_P(DeckPage, TheTrainerStartsAtOnceBelowTheRuneLevelAndAfterTheRuneScreenAtIt) {
    Open();
    player().PlayerProgress->Level = master().MetaRuleset->RuneUnlockLevel;
    screen.Click("DeckBuildingUI/Top/Trainer");
    EXPECT_TRUE(DeckBuildingUI::shared(screen.engine()).PlayTrainerPending);
    EXPECT_FALSE(GameMaster::Shared(screen.engine()).playingTrainer) << "the fight waits for the rune screen";
    DeckBuildingUI::shared(screen.engine()).PlayTrainerPending = false;
    player().PlayerProgress->Level = master().MetaRuleset->RuneUnlockLevel - 1;
    page().FightTrainer();
    EXPECT_FALSE(DeckBuildingUI::shared(screen.engine()).PlayTrainerPending);
    EXPECT_TRUE(GameMaster::Shared(screen.engine()).playingTrainer);
}

TEST_P(DeckPage, TheSortIntroTimesOnlyTheVisibleLibraryTiles) {
    Give({67, 75, 77, 89, 96});
    page().SortCards();
    const std::vector<DeckBuildingCardUI*> shown = Shown();
    ASSERT_EQ(shown.size(), 5u);
    const auto& steps = spells().introSteps;
    ASSERT_EQ(steps.size(), 15u) << "three steps a visible tile, none for the tiles in the deck";
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(steps[3 * i].what, shown[i]->object().name() + " fades in");
        EXPECT_NEAR(steps[3 * i].at, CardSort::IntroStart(i, spells().deckIntroOffset), 1e-5f);
        EXPECT_NEAR(steps[3 * i].duration, 0.1f, 1e-5f);
    }
    screen.Step(60);
    for (auto* tile : shown) EXPECT_EQ(tile->canvasHider->alpha, 1);
}

TEST_P(DeckPage, ShortAndLongDeckListsDrawTheSlotsTheyHave) {
    deck().SpellCards = std::vector<int32_t>{83, 76, 106};
    page().RefreshUI(true);
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(spells().deckCards[i]->canvasHider->alpha, i < 3 ? 1.0f : 0.0f) << i;
    EXPECT_TRUE(log->Contains("slots of a row of 8"));
    deck().SpellCards = std::vector<int32_t>{83, 76, 106, 121, 116, 113, 78, 89, 67};
    page().RefreshUI(true);
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(spells().deckCards[i]->canvasHider->alpha, 1.0f) << i;
    EXPECT_EQ(spells().deckCards[7]->cardId, 89);
}

TEST_P(DeckPage, AnEmptySlotPressedOpensNothing) {
    (*deck().SpellCards)[0] = 0;
    page().RefreshUI(true);
    Open();
    spells().OnCardPress(*spells().deckCards[0], 0);
    EXPECT_TRUE(panel().opened.empty());
    EXPECT_TRUE(log->Contains("No card information for card 0"));
    page().RefreshUI(true);
    EXPECT_EQ(spells().deckCards[1]->cardId, 76) << "the next refresh draws as before";
}

TEST_P(DeckPage, ACardPastTheNameTableGetsAnEmptyNameAndAWarning) {
    // Card 67's rules renumbered past the table (in place: the tiles keep their rules).
    const int32_t id = static_cast<int32_t>(SDD::Names::CardNames.size()) + 6;
    for (SDD::MetaCardRule& rule : *master().MetaRuleset->Cards)
        if (rule.CardId == 67) rule.CardId = id;
    master().BattleRuleset->GetCardRule(67)->CardId = id;
    (*deck().SpellCards)[0] = id;
    Give({id});
    EXPECT_EQ(spells().deckCards[0]->cardId, id);
    EXPECT_EQ(spells().deckCards[0]->displayNameText->text(), "");
    EXPECT_TRUE(log->Contains("has no entry in the card-name table"));
    (*deck().SpellCards)[0] = 83;
    page().RefreshUI(true);
    EXPECT_NE(spells().deckCards[0]->displayNameText->text(), "") << "the next refresh draws its card's name";
}

// On a manual client clock: card 67 is released in 30 minutes (the next release of all) and card
// 75 in two days; both stand in the coming-soon list in release order, greyed. The first ticks
// every second; once its time passes the minute's check moves it to the not-found list with its
// tier line, and a coming-soon card the player receives moves to the library.
TEST_P(DeckPage, ComingSoonCardsCountDownAndMoveOnWhenReleasedOrReceived) {
    const DateTime start = DateTime::FromParts(2030, 6, 1, 12, 0, 0, 0, DateTimeKind::Utc);
    Platform::ManualClientClock clock(ToUtcTime(start));
    DeckSupport::Clock(screen.engine()).clock = &clock;
    for (SDD::MetaCardRule& rule : *master().MetaRuleset->Cards) {
        if (rule.CardId == 67) rule.ReleaseDate = start.AddTicks(30 * DateTime::TicksPerMinute);
        if (rule.CardId == 75) rule.ReleaseDate = start.AddTicks(2 * DateTime::TicksPerDay);
    }
    DeckBuildingSpellTab& tab = spells();
    tab.MoveToComingSoon(*tab.GetNotFoundCard(75));
    tab.MoveToComingSoon(*tab.GetNotFoundCard(67));
    page().SortCards();
    ASSERT_EQ(tab.comingSoonCards.size(), 2u);
    Platform::Transform& list = tab.comingSoonContainer->object().transform();
    EXPECT_EQ(list.Child(0).object().name(), SDD::Names::CardNames[67]) << "release order, whatever the sort";
    EXPECT_TRUE(tab.comingSoonLabel->ActiveSelf());
    DeckBuildingCardUI& next = *list.Child(0).object().Find<DeckBuildingCardUI>();
    ASSERT_EQ(next.cardId, 67);
    EXPECT_EQ(next.icon->material, std::string(Platform::UiMaterials::Grayscale));

    tab.nextComingSoonUpdate = 0;
    tab.ComingSoonCheck();
    const double now = screen.engine().time().Now();
    EXPECT_NEAR(tab.nextComingSoonUpdate, now + 1, 1e-6) << "the last hour ticks every second";
    EXPECT_EQ(next.comingSoonText->text(), DeckSupport::Localized(screen.engine(), "ReleasedIn"));
    EXPECT_EQ(next.comingSoonCountdownText->text(),
              UIStringUtils::TimeStringForSeconds(Platform::Localization::Of(screen.engine()), std::chrono::minutes(30), false, true));

    clock.Set(ToUtcTime(start.AddTicks(31 * DateTime::TicksPerMinute)));
    tab.nextComingSoonUpdate = 0;
    tab.ComingSoonCheck();
    EXPECT_EQ(next.displayLocation, DeckBuildingCardUI::DisplayLocation::Unfound);
    EXPECT_EQ(tab.GetNotFoundCard(67), &next);
    EXPECT_FALSE(next.tierUnlockText->text().empty()) << "greyed with its tier line";
    EXPECT_NEAR(tab.nextComingSoonUpdate, now + 60, 1e-6) << "back to once a minute";

    Give({75});
    EXPECT_EQ(tab.comingSoonCards.size(), 0u);
    ASSERT_NE(tab.GetLibraryCard(75), nullptr);
    EXPECT_TRUE(tab.GetLibraryCard(75)->icon->material.empty());
    EXPECT_FALSE(tab.comingSoonLabel->ActiveSelf());
    DeckSupport::Clock(screen.engine()).clock = nullptr;
}

// A drag up the list scrolls the tabs' content (through SDL's event queue in the window); a
// press on a tile afterwards still reaches it.
TEST_P(DeckPage, ADragUpTheListScrollsItAndATileStillTakesItsPress) {
    Open();
    const float before = page().verticalScroll->anchoredPosition().y;
    const glm::vec2 from = screen.PointIn("DeckBuildingUI/Scroll", {0.5f, 0.3f});
    screen.DragAt(from, from + glm::vec2(0, 200), 10);
    screen.Step(30);
    EXPECT_GT(page().verticalScroll->anchoredPosition().y, before + 100) << "the list moved up with the finger";
    DeckBuildingCardUI& tile = *spells().notFoundCards.front();
    const Platform::Rect rect = screen.ScreenRect(tile.object());
    ASSERT_GT(rect.y, screen.ScreenRect("DeckBuildingUI/Scroll").y) << "the tile is in view";
    ClickTile(tile);
    ASSERT_EQ(panel().opened.size(), 1u) << "a not-found tile opens the card information at level 0";
    EXPECT_EQ(panel().opened[0].first.CardId, tile.cardId);
    EXPECT_EQ(panel().opened[0].first.Level, 0);
}

// The selection popup of a card in the library's last row lies under its card and above the
// "Not Found Yet" heading, clear of both, its buttons inside it.
TEST_P(DeckPage, TheSelectionPopupOfTheLastRowStaysClearOfTheHeadingBelow) {
    Give({67, 75, 77, 89});
    Open();
    ScrollTo(500);
    DeckBuildingCardUI& card = *Shown().back();
    ClickTile(card);
    screen.Step(40);
    ASSERT_TRUE(spells().cardSelectionUI->object().ActiveSelf());
    const Platform::Rect popup = screen.ScreenRect(spells().cardSelectionUI->object());
    const Platform::Rect tile = screen.ScreenRect(card.object());
    const Platform::Rect heading = screen.ScreenRect(*spells().notFoundLabel);
    // Screen rectangles run from the bottom left: y grows upwards.
    EXPECT_LE(popup.y + popup.height, tile.y) << "below its card";
    EXPECT_GE(popup.y, heading.y + heading.height) << "above the heading";
    for (Platform::GameObject* button : {spells().cardSelectionUIInfo.get(), spells().cardSelectionUIUse.get()}) {
        const Platform::Rect r = screen.ScreenRect(*button);
        EXPECT_TRUE(r.y >= popup.y && r.y + r.height <= popup.y + popup.height) << button->name() << " inside the popup";
    }
    if (screen.HasPixels()) {
        // The heading's line under the popup's middle shows the page's background.
        const Rgb background = screen.PixelIn("DeckBuildingUI/Background", {0.02f, 0.5f});
        const Rgb under = screen.Pixel(glm::ivec2(popup.center().x, heading.center().y));
        EXPECT_TRUE(Near(under, background)) << under;
    }
}

// The troop tab is built hidden: its unfound and coming-soon tiles are greyed all the same when
// a player opens it, images and texts, and draw grey.
TEST_P(DeckPage, TheTroopTabsUnfoundTilesAreGreyWhenItIsFirstOpened) {
    Open();
    screen.Click("DeckBuildingUI/Tabs/UnitTab");
    screen.Step(10);
    ASSERT_TRUE(page().unitPage->object().ActiveInHierarchy());
    ASSERT_FALSE(troops().notFoundCards.empty());
    DeckBuildingCardUI& tile = *troops().notFoundCards.front();
    EXPECT_EQ(tile.icon->material, std::string(Platform::UiMaterials::Grayscale));
    EXPECT_EQ(tile.border->material, std::string(Platform::UiMaterials::Grayscale));
    EXPECT_EQ(tile.levelText->color, DeckBuildingCardUI::GreyText);
    for (const auto& deckTile : troops().deckCards) EXPECT_TRUE(deckTile->icon->material.empty()) << "owned tiles keep their colours";
    EXPECT_EQ(troops().deckCards.back()->slotIndex, 3) << "a deck tile shown late keeps its slot";
    if (screen.HasPixels()) {
        const auto grey = [](Rgb c) { return std::abs(c.r - c.g) < 6 && std::abs(c.g - c.b) < 6; };
        const Rgb art = screen.Pixel(glm::ivec2(screen.ScreenRect(tile.icon->object()).center()));
        const Rgb frame = screen.Pixel(glm::ivec2(screen.ScreenRect(tile.border->object()).center()));
        EXPECT_TRUE(grey(art)) << art;
        EXPECT_TRUE(grey(frame)) << frame;
        const Rgb owned = screen.Pixel(glm::ivec2(screen.ScreenRect(troops().deckCards.front()->icon->object()).center()));
        EXPECT_FALSE(grey(owned)) << "an owned troop's art in its colours: " << owned;
    }
}

// A tile a player reads: a card not found yet names itself once, on its level line; an owned card
// reads its level there and no name.
TEST_P(DeckPage, AnUnfoundTileNamesItsCardOnceAndAnOwnedOneShowsItsLevel) {
    Open();
    const auto shownTexts = [](Platform::GameObject& root) {
        std::vector<std::string> texts;
        const auto walk = [&texts](const auto& self, Platform::GameObject& o) -> void {
            if (!o.ActiveInHierarchy()) return;
            if (const auto* text = o.Find<Platform::Text>(); text && !text->text().empty()) texts.emplace_back(text->text());
            for (size_t i = 0; i < o.transform().ChildCount(); ++i) self(self, o.transform().Child(i).object());
        };
        walk(walk, root);
        return texts;
    };
    ASSERT_FALSE(spells().notFoundCards.empty());
    const int32_t unfound = spells().notFoundCards.front()->cardId;
    const std::string name = DeckSupport::CardDisplayName(screen.engine(), unfound);
    ASSERT_FALSE(name.empty());
    const std::vector<std::string> onUnfound =
        shownTexts(screen.Find(std::string(kSpells) + "/NotFound/" + std::string(SDD::Names::CardNames[static_cast<size_t>(unfound)])));
    EXPECT_EQ(std::count(onUnfound.begin(), onUnfound.end(), name), 1) << testing::PrintToString(onUnfound);
    DeckBuildingCardUI& owned = *spells().deckCards.front();
    const std::vector<std::string> onOwned = shownTexts(owned.object());
    EXPECT_EQ(std::count(onOwned.begin(), onOwned.end(), DeckSupport::CardDisplayName(screen.engine(), owned.cardId)), 0)
        << testing::PrintToString(onOwned);
    EXPECT_EQ(std::count(onOwned.begin(), onOwned.end(), owned.levelText->text()), 1) << testing::PrintToString(onOwned);
    EXPECT_NE(owned.levelText->text(), "");
}

// The tab buttons, the two information popups and a universal counter, clicked.
TEST_P(DeckPage, TheTabButtonsAndTheInformationPopupsAnswerTheirClicks) {
    Open();
    screen.Click("DeckBuildingUI/Tabs/UnitTab");
    EXPECT_TRUE(page().unitPage->object().ActiveSelf());
    EXPECT_FALSE(page().spellPage->object().ActiveSelf());
    Platform::Transform& tabs = screen.Find("DeckBuildingUI/Tabs").transform();
    EXPECT_EQ(tabs.Child(3).object().name(), "UnitTab") << "the open tab drawn over the other";
    EXPECT_EQ(tabs.Child(2).object().name(), "UnitShadow");
    EXPECT_TRUE(page().tabPunchTween.IsActive());
    screen.Click("DeckBuildingUI/Tabs/SpellTab");
    EXPECT_TRUE(page().spellPage->object().ActiveSelf());
    EXPECT_EQ(tabs.Child(3).object().name(), "SpellTab");

    master().MetaRuleset->CraftingRules.emplace();
    master().MetaRuleset->CraftingRules->UnlockLevel = 4;
    master().MetaRuleset->CraftingRules->CraftingEnabled = true;
    screen.Click("DeckBuildingUI/Top/DustInfo");
    ASSERT_TRUE(page().dustInfoDisabler->IsDisplayed());
    EXPECT_TRUE(page().unlockText->object().ActiveSelf()) << "level 1 is below the unlock level";
    EXPECT_EQ(page().unlockText->text(), Platform::FormatText(DeckSupport::Localized(screen.engine(), "UnlockCrafting"), {5}));
    screen.Click("DustInfoPopup/Panel/Dialogue/Close");
    EXPECT_FALSE(page().dustInfoDisabler->IsDisplayed());

    player().PlayerProgress->Level = 4;
    master().MetaRuleset->CraftingRules->CraftingEnabled = false;
    screen.Click(std::string(kSpells) + "/Universal/Universal2");
    ASSERT_TRUE(page().universalInfoDisabler->IsDisplayed()) << "a universal counter opens the universal information";
    EXPECT_TRUE(page().unlockText2->object().ActiveSelf()) << "crafting off: the unlock line even above the level";
    screen.Click("UniversalInfoPopup/Panel/Dialogue/Close");
    EXPECT_FALSE(page().universalInfoDisabler->IsDisplayed());
    EXPECT_TRUE(panel().opened.empty());
}

INSTANTIATE_TEST_SUITE_P(Backends, DeckPage, BothBackends, BackendName);

}  // namespace
}  // namespace Quarrystone::Drovn::Game::ScreenTesting
