// The card info panel and the card level-up screen in the client's menu scene (the menu of the
// client's kit with the deck page and this panel in their slots), on both backends: a deck tile
// opens the panel with its stat rows drawn; cards it does not show; a second card while shown;
// the last level; the upgrade's refusals, its gold and its gems; the Use and Craft buttons; the
// warrior stats slots; the level-up screen skipped, closed, backed out of, reopening the panel only
// when it was open and sending the experience to the header only on close.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "platform/engine/instance.h"
#include "platform/log/logger.h"
#include "platform/ui/input.h"
#include "presentation/headless/shop.h"
#include "presentation/shop.h"
#include "ui/collection/cardinfo/card_level_up_ui.h"
#include "ui/collection/cardinfo/cardinfo_templates.h"
#include "ui/collection/cardinfo/info_panel_ui.h"
#include "ui/collection/deck/deck_building_page.h"
#include "ui/collection/deck/deck_support.h"
#include "ui/collection/deck/deck_templates.h"
#include "ui/menu/main_menu_ui.h"
#include "ui/menu/menu_kit.h"
#include "ui/testing/menu/menu_scene.h"
#include "ui/toolkit/popup_handler.h"
#include "ui/toolkit/sprite_manager.h"

namespace Quarrystone::Drovn::Game::ScreenTesting {
namespace {

namespace SDD = SharedDataDefinitions;

// Portrait scene size shared by both backends. Sample points are given as fractions of an
// element's rect, so they follow the layout if this size changes.
constexpr int W = 540, H = 960;
constexpr const char* kBody = "InfoPanelUI/Panel/Foreground";
// Parent of the stat rows. Its children are addressed as Stat0, Stat1 and so on, so Row(0,
// "Value") reads this path plus "/Stat0/Value".
constexpr const char* kRows = "InfoPanelUI/Panel/Foreground/Stats/Viewport/Content";

// Fixture that builds the menu scene with the deck page and the panel, and gives the tests live
// access to the master's rules and the player's records. Tests edit those records first and open
// the panel afterwards, then advance time with screen.Step, because animations and page moves need
// stepped frames to finish. Log lines and header events are collected from construction on, so a
// test can also check that something did not happen.
class CardInfo : public MenuSceneTest {
protected:
    CardInfo()
        : MenuSceneTest(
              [](ClientKit& kit) {
                  PutMainMenu(kit);
                  kit.menuScreens.deckBuilding = DeckBuildingScreen();
                  kit.menuScreens.infoPanel = InfoPanelScreenTemplate();
              },
              {.width = W, .height = H, .audio = false, .steppedClock = true}) {
        screen.engine().log().AddSink(log);
        // Steps until the deck page exists and its spell tab has cards, for at most 200 steps of
        // 0.05. The null check on deckBuilder must come first, since page() dereferences it.
        for (int i = 0; i < 200 && (!menu().deckBuilder || page().spellTab()->deckCards.empty()); ++i) screen.Step(1, 0.05f);
        // Records only the experience (third integer) and its start position (third vector) of
        // each header event. The subscription is scoped, so it lives as long as the `added` member
        // holds it.
        added = menu().OnHeaderStatsAdded.SubscribeScoped(
            [this](int32_t, int32_t, int32_t xp, int32_t, int32_t, glm::vec3, glm::vec3, glm::vec3 from, glm::vec3, glm::vec3,
                   std::function<void()>) { flown.push_back({xp, from}); });
    }
    // The cast is to a reference, so a slot holding another screen type throws instead of
    // returning null.
    DeckBuildingPage& page() { return dynamic_cast<DeckBuildingPage&>(*menu().deckBuilder); }
    InfoPanelScreen& panel() { return dynamic_cast<InfoPanelScreen&>(*menu().infoPanel); }
    CardLevelUpUI& levelUp() { return *panel().cardLevelUpUI; }
    GameMaster& master() { return *GameMaster::instance(screen.engine()); }
    SDD::MetaRuleset& meta() { return *master().MetaRuleset; }
    SDD::Player& player() { return *master().pmc->player; }
    // Returns the player's record, adding one with default values if there is none. The reference
    // points into the Cards container, so don't rely on it after another card is pushed; the tests
    // here call this once each.
    SDD::Card& Own(int32_t id) {
        if (SDD::Card* card = player().GetCardById(id, false)) return *card;
        SDD::Card card;
        card.CardId = id;
        player().PlayerProgress->Cards->push_back(card);
        return player().PlayerProgress->Cards->back();
    }
    bool Shown() { return panel().disabler->IsDisplayed(); }
    bool LevelUpShown() { return levelUp().disabler->IsDisplayed(); }
    std::string Row(int i, const char* part) { return screen.ReadText(std::string(kRows) + "/Stat" + std::to_string(i) + "/" + part); }
    // Counts active rows only, because rows left over from a card with more stats stay in the
    // scene, inactive, for reuse.
    int ActiveRows() {
        return static_cast<int>(std::count_if(panel().statRows.begin(), panel().statRows.end(),
                                               [](const auto& row) { return row && row->object().ActiveSelf(); }));
    }
    // Shows a fresh card made from the id and level alone, not the player's record, so opening a
    // card does not make it owned. Levels count from 0 here: level 0 reads "Level 1". The 40 steps
    // of 0.05 let the opening animation finish.
    void Open(int32_t id, int32_t level) {
        SDD::Card card;
        card.CardId = id;
        card.Level = level;
        panel().InitializeCardUI(card, true);
        screen.Step(40, 0.05f);
    }
    // The footer's deck button and the page's move.
    void OpenDeckPage() {
        MainMenu& m = dynamic_cast<MainMenu&>(menu());
        // Waits, for at most 100 steps, until the unscaled clock has passed the menu's start time
        // plus its start delay; only then is the footer pressed.
        for (int i = 0; i < 100 && screen.engine().time().UnscaledNow() < m.startTime + m.startDelay; ++i) screen.Step(1, 0.05f);
        screen.Click("Footer/DeckButton");
        screen.Step(60);
    }
    bool Logged(std::string_view text) { return log->Contains(text); }
    // Whether a text of the subtree reads `text`.
    static bool HasText(Platform::GameObject& object, std::string_view text) {
        // Compares the whole text, not a part of it, then searches the children depth first and
        // stops at the first match.
        if (auto* label = object.Find<Platform::Text>(); label && label->text() == text) return true;
        Platform::Transform& t = object.transform();
        for (size_t i = 0; i < t.ChildCount(); ++i)
            if (HasText(t.Child(i).object(), text)) return true;
        return false;
    }
    // Created by the member initializer, so it already exists when the constructor body hands it
    // to the logger. Ownership is shared with the engine's log.
    std::shared_ptr<Platform::RecordingLogSink> log = std::make_shared<Platform::RecordingLogSink>();
    Platform::Subscription added;
    std::vector<std::pair<int32_t, glm::vec3>> flown;
};

TEST_P(CardInfo, ADeckTileOpensThePanelWithItsRowsDrawnAndCloseHidesIt) {
    OpenDeckPage();
    DeckBuildingCardUI& tile = *page().spellTab()->deckCards[1];
    // Pins the tile to a known card, since the expected texts and numbers below are those of card
    // 76.
    ASSERT_EQ(tile.cardId, 76);
    screen.ClickAt(screen.ScreenRect(tile.object()).center());
    screen.Step(40, 0.05f);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(screen.ReadText(std::string(kBody) + "/TitleBanner/Title"), DeckSupport::CardDisplayName(screen.engine(), 76));
    EXPECT_EQ(screen.ReadText(std::string(kBody) + "/Level"), "Level 1");
    EXPECT_EQ(screen.ReadText(std::string(kBody) + "/Rarity"), "Uncommon");
    EXPECT_EQ(screen.ReadText(std::string(kBody) + "/Type"), "Spell");
    // Damage 40000 → 44000, building damage, radius 2500.
    EXPECT_EQ(ActiveRows(), 3);
    EXPECT_EQ(Row(0, "Title"), "Damage");
    // Values are shown in thousands: 40000 / 1000 gives "40", and the gain (44000 - 40000) / 1000
    // gives 4, which gets its plus sign.
    EXPECT_EQ(Row(0, "Value"), "40");
    EXPECT_EQ(Row(0, "Upgrade"), "+4");
    EXPECT_EQ(Row(2, "Value"), "2.5");
    EXPECT_EQ(Row(2, "Upgrade"), "") << "a radius that does not grow";
    EXPECT_NEAR(panel().backgroundFade->alpha, 0.75f, 1e-3f) << "the open animation has run";
    // Colours can be checked only on a backend that draws. The row tint expected below is the
    // default damageStatColor in bytes: 0.55 * 255 is about 140 and 0.2 * 255 is 51, with a
    // tolerance of 12.
    if (screen.HasPixels()) {
        const Rgb body{41, 48, 71};
        EXPECT_TRUE(Near(screen.PixelIn(kBody, {0.02f, 0.5f}), body)) << screen.PixelIn(kBody, {0.02f, 0.5f});
        // The damage row in its tint, the first stat icon in its placeholder white.
        EXPECT_TRUE(Near(screen.PixelIn(std::string(kRows) + "/Stat0", {0.5f, 0.1f}), Rgb{140, 51, 51}, 12))
            << screen.PixelIn(std::string(kRows) + "/Stat0", {0.5f, 0.1f});
        EXPECT_TRUE(Near(screen.PixelIn(std::string(kRows) + "/Stat0/Icon"), Rgb{255, 255, 255}));
    }
    screen.Click(std::string(kBody) + "/Close");
    screen.Step(10, 0.05f);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(panel().cardId, 76) << "the panel keeps the last card";
}

TEST_P(CardInfo, CardsItDoesNotShowLeaveThePanelAsItWas) {
    Open(76, 0);
    // An id without a meta rule, and a universal card.
    SDD::MetaCardRule& universal = meta().CreateCardRule(990);
    universal.CardType = SDD::CardType::Universal;
    // Both ids must be turned away before any state changes: the panel still holds card 76 and its
    // first row still reads that card's damage.
    for (int32_t id : {12345, 990}) {
        SDD::Card card;
        card.CardId = id;
        panel().InitializeCardUI(card, true);
        EXPECT_EQ(panel().cardId, 76) << id;
        EXPECT_EQ(Row(0, "Value"), "40") << id;
    }
    // Second half of the rule: with the panel closed, a universal card must not bring it up
    // either.
    panel().OnClosePress();
    screen.Step(10, 0.05f);
    SDD::Card card;
    card.CardId = 990;
    panel().InitializeCardUI(card, true);
    EXPECT_FALSE(Shown()) << "a universal card opens nothing";
}

TEST_P(CardInfo, ASecondCardWhileShownSkipsTheOpeningAndRebuildsTheRows) {
    Open(52, 0);
    const int troopRows = ActiveRows();
    EXPECT_EQ(Row(0, "Title"), "Hit points");
    Open(76, 0);
    EXPECT_NEAR(panel().backgroundFade->alpha, 0.75f, 1e-3f);
    // Calls the panel directly instead of Open, whose 40 steps would let a restarted fade run to
    // its end and hide it. Without a step in between, a restart would show as an alpha near 0.
    SDD::Card card;
    card.CardId = 83;
    panel().InitializeCardUI(card, true);
    EXPECT_NEAR(panel().backgroundFade->alpha, 0.75f, 1e-3f) << "no second fade from 0";
    EXPECT_NE(troopRows, ActiveRows());
    EXPECT_EQ(ActiveRows(), 3);
    EXPECT_EQ(Row(0, "Value"), "80");
    // The fourth row made for the troop is still in the scene, exactly once, although the spell
    // shows only three.
    EXPECT_EQ(screen.FindAll(std::string(kRows) + "/Stat3").size(), 1u) << "the troop's rows are reused, not added to";
}

TEST_P(CardInfo, TheWarriorPopupSlotsFollowTheRows) {
    // Five popup rows for one troop, three for another.
    const auto popupRows = [this](int32_t id, int count) {
        // GetCardRule returns a const pointer, so the const is cast away to edit the live rule.
        // The result is dereferenced unchecked: the id must have a rule.
        SDD::MetaCardRule& rule = *const_cast<SDD::MetaCardRule*>(meta().GetCardRule(id));
        rule.Stats.emplace();
        // The "button" row goes in the panel's grid and carries the warrior stats button; the
        // "popup" rows fill the popup's slots. All popup rows share one key, so slots are counted
        // per row and not per distinct stat.
        rule.Stats->push_back({"maxHealth;health", "num;u;button"});
        for (int i = 0; i < count; ++i) rule.Stats->push_back({"damage;damage", "num;u;popup"});
    };
    popupRows(52, 5);
    popupRows(80, 3);
    const auto slotsShown = [this] {
        int n = 0;
        for (const auto& slot : panel().warriorStatUis) n += slot->object().ActiveSelf() ? 1 : 0;
        return n;
    };
    ASSERT_EQ(panel().warriorStatUis.size(), 5u);
    // Going 5, 3, 5 checks both directions: surplus slots are hidden for the shorter card and come
    // back for the longer one.
    for (const auto& [id, shown] : std::vector<std::pair<int32_t, int>>{{52, 5}, {80, 3}, {52, 5}}) {
        Open(id, 0);
        EXPECT_EQ(slotsShown(), shown) << id;
    }
    // The row's button opens the popup; a press beside it closes it.
    ASSERT_TRUE(panel().statRows[0]->warriorStatsButton->object().ActiveSelf());
    screen.Click(std::string(kRows) + "/Stat0/WarriorStats");
    screen.Step(20, 0.05f);
    EXPECT_TRUE(panel().leftOpen);
    EXPECT_TRUE(panel().warriorStatsPopup->ActiveSelf());
    screen.ClickAt(screen.PointIn("InfoPanelUI/Panel/WarriorStats/Shade", {0.95f, 0.5f}));
    screen.Step(20, 0.05f);
    EXPECT_FALSE(panel().leftOpen);
    EXPECT_FALSE(panel().warriorStatsPopup->ActiveSelf());
}

TEST_P(CardInfo, AtTheLastLevelNoRowGainsAndUpgradeDoesNothing) {
    SDD::Card& card = Own(67);
    card.Level = SDD::Card::MaxLevel;
    // Copies and gold are plentiful, so the level is the only thing left that can stop the
    // upgrade.
    card.Quantity = 100000;
    player().PlayerProgress->Gold = 1'000'000;
    Open(67, card.Level);
    for (const auto& row : panel().statRows) {
        if (!row->object().ActiveSelf()) continue;
        EXPECT_EQ(row->upgradeText->text(), "");
    }
    EXPECT_FALSE(panel().upgradeButton->object().ActiveSelf()) << "the level rules hold no next level";
    EXPECT_FALSE(panel().upgradeRewardContainer->ActiveSelf());
    // Called directly because the hidden button cannot be clicked; UpgradeCard has to hold the
    // limit by itself.
    panel().UpgradeCard();
    EXPECT_EQ(card.Level, SDD::Card::MaxLevel);
    // A refused upgrade must not leave the pending flag set, or later upgrades would be refused as
    // well.
    EXPECT_FALSE(menu().cardLevelUpPending);
    EXPECT_TRUE(Logged("actualCardLevel: 20"));
    EXPECT_TRUE(Logged("SharedConstants.MaxCardLevel: 20"));
}

TEST_P(CardInfo, AnUpgradeIsRefusedWhileAnotherIsPendingAndPaysWithGemsWhenGoldIsShort) {
    SDD::Card& card = Own(67);
    card.Level = 5;
    card.Quantity = 100000;
    // The cost is looked up by the display level to reach: stored level 5 is display level 6, so
    // this asks for 7.
    const int32_t cost = meta().GetNextCardUpgradeCost(67, card.DisplayLevel() + 1);
    // Keeps the gold set below positive, so the shortfall is exactly 100.
    ASSERT_GT(cost, 100);
    player().PlayerProgress->Gold = cost - 100;
    player().PlayerProgress->Gems = 1000;
    meta().StoreRules.emplace().GoldPerGem = 20;
    // The menu's stand-in, as the shop's popup would be shown: the gems asked and the confirm.
    auto* shown = dynamic_cast<HeadlessPurchaseCoinsForGemsPopup*>(PurchaseCoinsForGemsPopup::instance(screen.engine()));
    ASSERT_NE(shown, nullptr);
    HeadlessPurchaseCoinsForGemsPopup& popup = *shown;
    Open(67, card.Level);
    // Being short of gold only recolours the cost. The button stays usable, because the press
    // leads to the offer to pay with gems.
    EXPECT_TRUE(panel().upgradeButton->interactable);
    const ShopUI* shop = ShopUI::instance(screen.engine());
    // Takes the shop's colour if a shop exists, and a fixed one otherwise; the panel's cost text
    // has to agree in either case.
    const Platform::Color cantAfford = shop ? shop->cantAffordColor : Platform::Color{1, 0.3f, 0.25f, 1};
    EXPECT_EQ(panel().upgradeCostText->color, cantAfford) << "100 gold short";

    // Set by hand to stand for a level-up already under way. The press must stop before the gem
    // popup asks for anything.
    menu().cardLevelUpPending = true;
    screen.Click(std::string(kBody) + "/Buttons/Upgrade");
    EXPECT_TRUE(popup.asked.empty()) << "a level-up on its way";
    EXPECT_TRUE(Logged("cardleveluppending: True"));
    menu().cardLevelUpPending = false;

    screen.Click(std::string(kBody) + "/Buttons/Upgrade");
    // The shortfall is turned into gems: 100 / 20 = 5. The list must hold this one request, which
    // also shows that the refused press added none.
    ASSERT_EQ(popup.asked, std::vector<int32_t>{5}) << "100 gold at 20 a gem";
    EXPECT_TRUE(Logged("next cost:" + std::to_string(cost)));
    // Runs the popup's confirm callback. The level is checked with no step in between, so the
    // offline upgrade has to complete within this call.
    popup.okay();
    EXPECT_EQ(card.Level, 6) << "the level-up paid with gems";
    EXPECT_FALSE(menu().cardLevelUpPending) << "the offline level-up shows no view and holds nothing back";
}

// Use needs three things at once: the deck page in front, an owned card, and a card not yet in the
// deck. Each hidden case below breaks one of them.
TEST_P(CardInfo, UseShowsOnlyOnTheDeckPageForAnOwnedCardOutsideTheDeck) {
    Own(67);
    Open(67, 0);
    EXPECT_FALSE(panel().useButton->object().ActiveSelf()) << "on the battle page";
    panel().OnClosePress();   // the open panel takes the footer's presses
    screen.Step(10, 0.05f);
    OpenDeckPage();
    Open(67, 0);
    EXPECT_TRUE(panel().useButton->object().ActiveSelf());
    Open(76, 0);
    EXPECT_FALSE(panel().useButton->object().ActiveSelf()) << "in the deck";
    Open(70, 0);
    EXPECT_FALSE(panel().useButton->object().ActiveSelf()) << "not owned";
    // Goes back to the one card that meets all three conditions, as the last one opened is not
    // owned.
    Open(67, 0);
    screen.Click(std::string(kBody) + "/Buttons/Use");
    screen.Step(10, 0.05f);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(page().spellTab()->selectedCard, 67) << "the spell tab took the card";
    EXPECT_TRUE(page().spellTab()->usePressed);
}

TEST_P(CardInfo, CraftBelowTheUnlockLevelTellsTheLevelPlusOne) {
    // The stored unlock level counts from 0 like card levels, so 3 is told to the player as level
    // 4.
    meta().CraftingRules.emplace().UnlockLevel = 3;
    Own(67);
    Open(67, 0);
    // The locked button is only greyed out. It still takes the press, which is how the player gets
    // the message.
    EXPECT_EQ(panel().craftButtonBG->material, std::string(SpriteManager::GrayscaleMaterial));
    screen.Click(std::string(kBody) + "/Buttons/Craft");
    EXPECT_TRUE(HasText(menu().object(), "Crafting unlocks at level 4"));
}

TEST_P(CardInfo, TheLevelUpScreenSkipsOnTheFirstCloseClosesOnTheSecondAndReopensThePanel) {
    SDD::Card& card = Own(76);
    card.Quantity = 100000;
    Open(76, 0);
    // Has to be copied before the level changes: the level-up screen gets the old record here,
    // while the player's record already holds the new level.
    const SDD::Card before = card;
    card.Level = 1;   // the reply's record
    panel().ShowUpgrade(7, before);
    // Only two short steps, so the level-up animation is still running and the first press finds
    // something to skip.
    screen.Step(2, 0.05f);
    ASSERT_TRUE(LevelUpShown());
    EXPECT_FALSE(Shown()) << "the panel gives way";
    EXPECT_TRUE(menu().cardLevelingUp);
    EXPECT_EQ(screen.ReadText("InfoPanelUI/CardLevelUp/Screen/Window/Level"), "Level 1");
    // Counted from the old record: level 0 is display level 1, and the copies are those listed for
    // the next display level, 2.
    const int32_t copies = CardLevelUpUI::CopiesConsumed(meta(), SDD::Rarity::Uncommon, before);
    EXPECT_EQ(copies, 10) << "uncommon, display level 1 → index 2";
    EXPECT_EQ(levelUp().cardStatCount, 2) << "damage and building damage grow, the radius does not";
    EXPECT_TRUE(flown.empty());

    screen.Click("InfoPanelUI/CardLevelUp/Screen");
    screen.Step(1, 0.05f);
    EXPECT_TRUE(LevelUpShown()) << "the first close skips";
    // Skipping must leave the screen in its final state, with the bar, the level and the revealed
    // stat gains all in place.
    EXPECT_EQ(screen.ReadText("InfoPanelUI/CardLevelUp/Screen/Window/Bar/Qty"), "0/" + std::to_string(copies));
    EXPECT_EQ(screen.ReadText("InfoPanelUI/CardLevelUp/Screen/Window/Level"), "Level 2");
    EXPECT_TRUE(levelUp().statUis[0]->revealer->ActiveSelf());
    EXPECT_TRUE(levelUp().statUis[0]->upgradeText->object().ActiveSelf());
    EXPECT_TRUE(flown.empty()) << "no experience before the close";
    if (screen.HasPixels()) {
        screen.Step(1, 0.05f);
        const Rgb window{38, 46, 69};
        EXPECT_TRUE(Near(screen.PixelIn("InfoPanelUI/CardLevelUp/Screen/Window", {0.03f, 0.03f}), window))
            << screen.PixelIn("InfoPanelUI/CardLevelUp/Screen/Window", {0.03f, 0.03f});
    }

    screen.Click("InfoPanelUI/CardLevelUp/Screen");
    screen.Step(20, 0.05f);
    EXPECT_FALSE(LevelUpShown());
    EXPECT_FALSE(menu().cardLevelingUp);
    // Exactly one event for the two presses: the experience is sent by the close and not by the
    // skip.
    ASSERT_EQ(flown.size(), 1u);
    EXPECT_EQ(flown[0].first, 7);
    EXPECT_NE(flown[0].second, glm::vec3(0)) << "from the panel's reward area";
    ASSERT_TRUE(Shown()) << "it was open: it reopens";
    EXPECT_EQ(screen.ReadText(std::string(kBody) + "/Level"), "Level 2");
}

TEST_P(CardInfo, BackClosesAtOnceAndAClosedPanelStaysClosed) {
    SDD::Card& card = Own(67);
    const SDD::Card before = card;
    card.Level = 1;
    // The panel is never opened in this test, so the card it works on is set by hand.
    panel().cardId = 67;
    panel().ShowUpgrade(3, before);
    screen.Step(2, 0.05f);
    ASSERT_TRUE(LevelUpShown());
    // An ordinary close is not allowed yet, but Escape still closes the screen at once, and the
    // experience must reach the header all the same.
    EXPECT_FALSE(levelUp().canClose);
    screen.TapKey(Platform::KeyCode::Escape);
    screen.Step(20, 0.05f);
    EXPECT_FALSE(LevelUpShown()) << "back skips nothing";
    EXPECT_FALSE(Shown()) << "the panel was closed";
    ASSERT_EQ(flown.size(), 1u);
    EXPECT_EQ(flown[0].first, 3);
}

TEST_P(CardInfo, ALevelUpReplyDuringAPlayerLevelUpShowsNothingAndReleasesTheFlag) {
    SDD::Card& card = Own(67);
    Open(67, 0);
    // The player's own level-up takes precedence. The card reply shows no screen, yet it must
    // clear the pending flag, because a set flag makes UpgradeCard refuse every later press.
    menu().levelUpPending = true;
    menu().cardLevelUpPending = true;
    panel().ShowUpgrade(4, card);
    screen.Step(2, 0.05f);
    EXPECT_FALSE(LevelUpShown());
    EXPECT_FALSE(menu().cardLevelUpPending);
}

TEST_P(CardInfo, AVideoLinkOffTheSiteGetsNoThumbnail) {
    // Changed before opening, since the panel takes the link from the rule when it shows the card.
    const_cast<SDD::MetaCardRule*>(meta().GetCardRule(76))->VideoLink = "https://elsewhere.example/watch?v=abc";
    Open(76, 0);
    EXPECT_FALSE(panel().videoLinkSection->ActiveSelf());
    // The link itself is kept as given; only the section with the thumbnail is hidden.
    EXPECT_EQ(panel().videoURL, "https://elsewhere.example/watch?v=abc");
}

// Runs each TEST_P above once per backend. The plain TESTs below need no scene and run once.
INSTANTIATE_TEST_SUITE_P(Backends, CardInfo, BothBackends, BackendName);

TEST(CardLevelUpCopies, TheCountIndexIsCappedAtTwentyAndAMissingEntryCountsNone) {
    SDD::MetaRuleset rules;
    // Entries 0 to 20, each ten times its index, so a result names the entry used: 200 means index
    // 20.
    std::vector<int32_t> counts(21);
    for (size_t i = 0; i < counts.size(); ++i) counts[i] = static_cast<int32_t>(i) * 10;
    rules.CardLevelCounts.emplace()[SDD::Rarity::Rare] = counts;
    (*rules.CardLevelCounts)[SDD::Rarity::Common] = {1, 2, 3};
    const auto copies = [&](SDD::Rarity rarity, int32_t level) {
        SDD::Card card;
        card.Level = level;
        return CardLevelUpUI::CopiesConsumed(rules, rarity, card);
    };
    EXPECT_EQ(copies(SDD::Rarity::Rare, 0), 20) << "display level 1: index 2";
    EXPECT_EQ(copies(SDD::Rarity::Rare, 18), 200) << "leaving display level 19: index 20";
    // Level 19 would give index 21, one past the list; the cap brings it back to 20, the same
    // entry as for level 18.
    EXPECT_EQ(copies(SDD::Rarity::Rare, 19), 200) << "capped at 20";
    // Level 5 gives index 7, but this list has three entries, so the answer is 0 and not a read
    // past its end.
    EXPECT_EQ(copies(SDD::Rarity::Common, 5), 0) << "past a short list";
    EXPECT_EQ(copies(SDD::Rarity::Heroic, 0), 0) << "a rarity without counts";
    rules.CardLevelCounts.reset();
    EXPECT_EQ(copies(SDD::Rarity::Rare, 0), 0);
}

TEST(InfoStatRow, DamageRowsAreTintedHealRowsNeverAndGainsCarryTheirSign) {
    // Near pairs mark the edges of the rule. "healDamage" contains damage and stays plain, while
    // "healWindupDuration" is tinted despite its start. "Damage" matches with a capital, but
    // "splashradius" fails where "splashRadius" matches.
    const std::vector<std::pair<const char*, bool>> keys = {
        {"damageVsUlmog", true},        {"Damage", true},           {"maxSpinAttacks", true},   {"projectileSplashRadius2", true},
        {"hpPercentReductionX", true},  {"splashRadius", true},     {"healWindupDuration", true}, {"empowerMultiplier", true},
        {"healDamage", false},          {"selfHEALrate", false},    {"maxDamageIncrease", false},
        {"damageIncreaseEffectDuration", false}, {"maxHealth", false}, {"splashradius", false}, {"speed", false},
    };
    for (const auto& [key, tinted] : keys) EXPECT_EQ(InfoStatUI::IsDamageStat(key), tinted) << key;
    EXPECT_EQ(InfoStatUI::UpgradeText("3"), "+3");
    EXPECT_EQ(InfoStatUI::UpgradeText("-3"), "-3");
    EXPECT_EQ(InfoStatUI::UpgradeText("0.25"), "+0.25");
    // No gain must stay empty, or a row whose stat does not grow would show a lone plus sign.
    EXPECT_EQ(InfoStatUI::UpgradeText(""), "");
}

TEST(InfoPanelVideo, OnlyALongEnoughCleanLinkOnTheSiteNamesAVideo) {
    const std::string host = "videos.example", prefix = "https://www.videos.example/watch?v=";
    // One good link, then one failure per rule: nothing after the prefix, another host, characters
    // outside the allowed set (twice), an id of 65 characters where 64 is the limit, and a link
    // that holds the host but is shorter than the prefix.
    const std::vector<std::pair<std::string, std::string>> links = {
        {prefix + "abc_DEF-123", "abc_DEF-123"},
        {prefix, ""},
        {"https://elsewhere.example/watch?v=abc", ""},
        {prefix + "abc/../../x", ""},
        {prefix + "abc?x=1", ""},
        {prefix + std::string(65, 'a'), ""},
        {"videos.example", ""},
    };
    for (const auto& [link, id] : links) EXPECT_EQ(InfoPanelScreen::VideoId(host, prefix, link), id) << link;
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::ScreenTesting
