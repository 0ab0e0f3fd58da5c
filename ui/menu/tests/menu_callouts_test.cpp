// The footer buttons' looks, the pills, callouts and seen-markers over preference and record
// fixtures, the redraw of the pages and the floating text, headless on the menu's template.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/log/logger.h"
#include "presentation/headless/call_log.h"
#include "rules/client_time.h"
#include "ui/menu/tests/support/menu_scene.h"
#include "ui/toolkit/sprite_manager.h"

namespace Quarrystone::Drovn::Game::Testing {
namespace {

namespace SDD = SharedDataDefinitions;
using ScreenTesting::Backend;
using ScreenTesting::Screen;
using Lines = std::vector<std::string>;

// Runs the menu in a headless scene and checks how its footer buttons, pills, callouts and
// floating texts look once the data they read has changed. A test writes player records, rules or
// saved preferences first, then calls a refresh, a scroll or a setter, and reads the scene objects
// and preferences back. Buttons, pills and pages share one index: 0 shop, 1 deck, 2 battle, 3
// clan, 4 challenges. Hiding a callout and saving its seen-marker happen at once, while scrolls
// and animations need frames, so tests let a scroll settle before starting the next one.
class MenuCalloutsTest : public ::testing::Test {
protected:
    MenuCalloutsTest() : scene(screen) {
        // The sprite manager is built before Ready so its sprites are there when the menu comes
        // up; the gold tests reach it through SpriteManager::instance.
        BuildSpriteManager(scene.engine().CreateObject("SpriteManager"));
        scene.Ready();
    }
    MainMenu& menu() { return scene.menu(); }
    // The index is not checked here, so it must be one of the five pages, 0 to 4.
    MainMenuFooterButtonUI& button(int i) { return *menu().pageButtons[static_cast<size_t>(i)]; }
    bool PillShown(int i) { return menu().pills[static_cast<size_t>(i)]->ActiveSelf(); }
    // The text can be read while the pill is hidden, which lets a test check the count apart from
    // the visibility.
    std::string PillLabel(int i) { return menu().pillLabels[static_cast<size_t>(i)]->text(); }
    float YScale(const Platform::GameObject& o) { return o.transform().localScale().y; }
    // The tests count 60 frames a second, so 55 frames are about 0.92 s, enough for a page scroll
    // to end.
    void Settle() { screen.Step(55); }
    // Counts only direct children of the menu with this name; the comparison adds 1 or 0. A text
    // that has destroyed itself drops out of the count.
    int FloatingTexts() {
        int n = 0;
        const Platform::Transform& t = menu().object().transform();
        for (size_t i = 0; i < t.ChildCount(); ++i) n += t.Child(i).object().name() == "FloatingText";
        return n;
    }
    void SetRotation(int32_t rotation) { scene.player().StoreContents->RotationCount = rotation; }
    // The dates are offsets in days from the scene's client time, so the cases hold whatever the
    // clock says: (-1, 1) is running, (1, 2) has not started and (-3, -1) has ended.
    SDD::ChallengeRule Challenge(std::string id, bool standard, int startDays, int endDays) {
        SDD::ChallengeRule c;
        c.Id = std::move(id);
        c.isStandard = standard;
        const DateTime now = ToDateTime(scene.master().ClientTimeUTC());
        c.StartDate = now.AddTicks(startDays * DateTime::TicksPerDay);
        c.EndDate = now.AddTicks(endDays * DateTime::TicksPerDay);
        return c;
    }

    // Must stay declared before scene: members are constructed in this order, and scene is built
    // from screen.
    Screen screen{Backend::Headless, MenuScene::Config()};
    MenuScene scene;
};

// ----- footer buttons -----

TEST_F(MenuCalloutsTest, TheSelectedButtonGrowsWithItsPartsCounterScaledAndTheOthersHideTheirLabels) {
    // The scene comes up on the battle page, so button 2 is selected without any click.
    const MainMenuFooterButtonUI& battle = button(2);
    const float S = battle.buttonSelectedSize;
    EXPECT_FLOAT_EQ(YScale(battle.object()), S);
    EXPECT_FLOAT_EQ(battle.layout->preferredWidth, battle.initialPreferredWidth * S);
    // Children inherit the button's scale, so its parts carry the inverse to keep their own size:
    // were S 1.25, a part at 0.8 would show at 1.25 * 0.8 = 1.
    EXPECT_FLOAT_EQ(YScale(battle.icon->object()), 1 / S);
    EXPECT_FLOAT_EQ(YScale(*battle.name), 1 / S);
    EXPECT_FLOAT_EQ(YScale(*battle.pill), 1 / S);
    EXPECT_FLOAT_EQ(battle.selectionHighlight->color.a, 1);
    // The unselected labels are hidden by a vertical scale of 0, not by deactivating their
    // objects, so that scale is what is checked.
    for (int i : {0, 1, 3, 4}) {
        EXPECT_FLOAT_EQ(YScale(button(i).object()), 1) << i;
        EXPECT_FLOAT_EQ(YScale(*button(i).name), 0) << i;
        EXPECT_FLOAT_EQ(button(i).layout->preferredWidth, button(i).initialPreferredWidth) << i;
    }
}

TEST_F(MenuCalloutsTest, AnAnimationCutShortRestartsFromItsOwnResetLook) {
    MainMenuFooterButtonUI& deck = button(1);
    const float S = deck.buttonSelectedSize;
    // Select, cut halfway by a deselect, cut again by a select: each starts from its reset look.
    deck.ActivateSelectionVisuals();
    // Four frames leave the growth unfinished, which makes the next call a real interruption.
    screen.Step(4);
    deck.DeactivateSelectionVisuals();
    // A deselect begins at the full size S, although the growth it cut short had not got there.
    EXPECT_FLOAT_EQ(YScale(deck.object()), S);
    screen.Step(3);
    deck.ActivateSelectionVisuals();
    // A select begins at scale 1 and the initial width, whatever the shrinking had reached.
    // Without this reset, repeated cuts could carry odd sizes along.
    EXPECT_FLOAT_EQ(YScale(deck.object()), 1);
    EXPECT_FLOAT_EQ(deck.layout->preferredWidth, deck.initialPreferredWidth);
    screen.Step(12);
    deck.ActivateSelectionVisuals();   // twice in a row ends at the same look
    // Twelve frames, 0.2 s, are enough for the selection to reach its final look.
    screen.Step(12);
    EXPECT_FLOAT_EQ(YScale(deck.object()), S);
    EXPECT_FLOAT_EQ(deck.layout->preferredWidth, deck.initialPreferredWidth * S);
    EXPECT_TRUE(deck.selected);
}

TEST_F(MenuCalloutsTest, GoldButtons) {
    const SpriteManager& sprites = *SpriteManager::instance(scene.engine());
    // Unselected: gold shows the highlight in the gold sprite; back, the highlight goes.
    MainMenuFooterButtonUI& shop = button(0);
    shop.MakeGold();
    // The gold look has two parts, the grayscale material on the background and the gold sprite on
    // the highlight; undoing it must take back both.
    EXPECT_EQ(shop.bgImage->material, sprites.grayscaleMat);
    EXPECT_TRUE(shop.selectionHighlight->object().ActiveSelf());
    EXPECT_EQ(shop.selectionHighlight->sprite, sprites.goldFooterButton);
    shop.MakeUnGold();
    EXPECT_TRUE(shop.bgImage->material.empty());
    EXPECT_FALSE(shop.selectionHighlight->object().ActiveSelf());
    // Selected: back from gold it keeps its highlight with the normal sprite.
    MainMenuFooterButtonUI& battle = button(2);
    // Gold replaces the sprite of a highlight that is already showing, so undoing it must restore
    // the sprite without hiding the highlight.
    battle.MakeGold();
    battle.MakeUnGold();
    EXPECT_TRUE(battle.selectionHighlight->object().ActiveSelf());
    EXPECT_EQ(battle.selectionHighlight->sprite, sprites.selectionFooterButton);
}

TEST_F(MenuCalloutsTest, TheFooterButtonsCallTheirPages) {
    // The clicks go through the scene by object path, so the wiring of the buttons is tested too,
    // not just the scroll methods.
    screen.Click("Footer/ClanButton");
    Settle();
    EXPECT_EQ(menu().currentPage, 3);
    screen.Click("Footer/ShopButton");
    Settle();
    EXPECT_EQ(menu().currentPage, 0);
    screen.Click("Footer/ChallengesButton");
    Settle();
    EXPECT_EQ(menu().currentPage, 4);
}

// ----- pills -----

struct PillCase {
    const char* name;
    int32_t level;          // 0-based
    int32_t shownPage;
    int32_t unread;         // "UnreadClanMessages"
    int32_t seenRotation;   // "StoreRotation"
    // Copied straight into specialShopOfferShow, so the row needs no real offer behind it.
    bool offerCallout;
    bool shopPill, clanPill;
    // What the preference must hold after the refresh: the unread count itself, or 0 where the
    // refresh resets it.
    int32_t unreadAfter;
};

TEST_F(MenuCalloutsTest, ThePillsFollowTheMarkersAndThePage) {
    // The store rotation is 7 in these rows, so a seen rotation of 6 means new goods and 7 means
    // none. For the clan pill, 0-based level 2 is the lowest that shows it, and 1 lies just below.
    const PillCase cases[] = {
        {"new rotation, unread messages", 2, 2, 4, 6, false, true, true, 4},
        {"the rotation seen", 2, 2, 4, 7, false, false, true, 4},
        {"the offer callout hides the shop pill", 2, 2, 0, 6, true, false, false, 0},
        {"below level 2: no clan pill, the count reset", 1, 2, 4, 7, false, false, false, 0},
        {"on the clan page: hidden and reset", 2, 3, 4, 7, false, false, false, 0},
    };
    for (const PillCase& c : cases) {
        // The rows share one scene, so each input is written again for each row and nothing
        // carries over from the row before.
        scene.player().PlayerProgress->Level = c.level;
        SetRotation(7);
        // The page is set before the preferences, so a marker written by the page change cannot
        // replace the row's values.
        menu().SetToPage(c.shownPage);
        scene.prefs().SetInt("UnreadClanMessages", c.unread);
        scene.prefs().SetInt("StoreRotation", c.seenRotation);
        menu().specialShopOfferShow = c.offerCallout;
        menu().RefreshPillState();
        EXPECT_EQ(PillShown(0), c.shopPill) << c.name;
        EXPECT_EQ(PillShown(3), c.clanPill) << c.name;
        EXPECT_EQ(PillLabel(0), "1") << c.name;
        // In the row below level 2 the label reads "4" while the preference is already 0 and the
        // pill is hidden: the label is filled before the reset.
        EXPECT_EQ(PillLabel(3), std::to_string(c.unread)) << c.name;   // the count read, before a reset
        EXPECT_EQ(scene.prefs().GetInt("UnreadClanMessages"), c.unreadAfter) << c.name;
    }
}

TEST_F(MenuCalloutsTest, TheDeckPillCountsThePlayableCardsThatCanBeUpgraded) {
    menu().RefreshPillState();
    EXPECT_FALSE(PillShown(1));   // no rules: nothing counted
}

TEST_F(MenuCalloutsTest, EnteringTheShopMarksTheRotationSeen) {
    SetRotation(3);
    menu().RefreshPillState();
    EXPECT_TRUE(PillShown(0));
    // The marker is saved and the pill hidden within this call, before a frame has run, so leaving
    // in the middle of the scroll still counts as seen.
    menu().ScrollToShopPage(false);
    EXPECT_EQ(scene.prefs().GetInt("StoreRotation"), 3);
    EXPECT_FALSE(PillShown(0));
    Settle();
    menu().ScrollToBattlePage();
    Settle();
    // Back on the battle page the saved rotation equals the current one, so the pill does not
    // return.
    EXPECT_FALSE(PillShown(0));
}

// ----- callouts -----

TEST_F(MenuCalloutsTest, TheClanCalloutShowsUntilTheClanPageIsSeenFromLevelTwo) {
    const auto shown = [&] { return menu().clanCalloutObjects[0]->ActiveSelf(); };
    // Levels in the record are 0-based; 1 and 2 are the two sides of the limit.
    scene.player().PlayerProgress->Level = 1;
    menu().RefreshCalloutState();
    EXPECT_FALSE(shown());
    scene.player().PlayerProgress->Level = 2;
    menu().RefreshCalloutState();
    EXPECT_TRUE(shown());
    // The scroll itself hides the callout and saves the marker; the checks below run before the
    // page has moved.
    menu().ScrollToClanPage();
    EXPECT_FALSE(shown());
    EXPECT_EQ(scene.prefs().GetInt("ClanScreenSeen"), 1);
    Settle();
    menu().ScrollToBattlePage();
    Settle();
    EXPECT_FALSE(shown());
}

TEST_F(MenuCalloutsTest, ABundleOfferRaisesTheShopCalloutOncePerRotation) {
    const auto shown = [&] { return menu().specialShopOffer->ActiveSelf(); };
    SetRotation(5);
    // The rotation has to be set first, because the setter compares it with the saved one and then
    // saves it.
    menu().SetShopHasBundleOffer(true);
    EXPECT_TRUE(shown());
    EXPECT_TRUE(menu().specialShopOfferShow);
    EXPECT_EQ(scene.prefs().GetInt("LastBundlelOfferStore"), 5);
    // The callout also turns the shop's footer button gold, so the offer is visible in the footer
    // too.
    EXPECT_EQ(button(0).selectionHighlight->sprite, SpriteManager::instance(scene.engine())->goldFooterButton);
    // Opening the shop hides it and clears both flags; the same bundle in the same rotation stays quiet.
    menu().ScrollToShopPage(false);
    EXPECT_FALSE(shown());
    EXPECT_FALSE(menu().ShopHasBundleOffer());
    Settle();
    menu().ScrollToBattlePage();
    Settle();
    // Rotation 5 is still saved from the first offer, so the repeated report is turned down as a
    // whole: the flag stays false along with the callout.
    menu().SetShopHasBundleOffer(true);
    EXPECT_FALSE(shown());
    EXPECT_FALSE(menu().ShopHasBundleOffer());
    // A new rotation raises it again.
    SetRotation(6);
    menu().SetShopHasBundleOffer(true);
    EXPECT_TRUE(shown());
}

TEST_F(MenuCalloutsTest, ASpecialOfferRaisesTheCalloutOncePerOfferIdAndTrack) {
    const auto shown = [&] { return menu().specialShopOffer->ActiveSelf(); };
    SDD::CurrentOffer offer;
    offer.Offer = "OFFER_7";
    // The key is the offer track. The setter takes the same track and looks up there which offer
    // id to compare and save.
    scene.player().OfferState->CurrentOffers->insert_or_assign("1", offer);
    menu().SetHasSpecialOffer(true, "1");
    EXPECT_TRUE(shown());
    EXPECT_EQ(scene.prefs().GetString("LastSpecialOfferStore_1"), "OFFER_7");
    // Hiding leaves the saved id in place, which is why the same offer reported again stays quiet.
    menu().HideSpecialShopOffer();
    menu().SetHasSpecialOffer(true, "1");
    EXPECT_FALSE(shown());
    EXPECT_FALSE(menu().ShopHasSpecialOffer());
    // Reporting no offer clears the marker: the same id raises it again.
    menu().SetHasSpecialOffer(false, "1");
    EXPECT_EQ(scene.prefs().GetString("LastSpecialOfferStore_1"), "");
    menu().SetHasSpecialOffer(true, "1");
    EXPECT_TRUE(shown());
    // On the shop page the flag is set but the callout stays hidden.
    menu().SetToPage(0);
    // Track 2 has a marker under its own key, so the OFFER_7 saved for track 1 has no say in it.
    menu().SetHasSpecialOffer(false, "2");
    menu().SetHasSpecialOffer(true, "2");
    EXPECT_TRUE(menu().ShopHasSpecialOffer());
    EXPECT_FALSE(shown());
}

TEST_F(MenuCalloutsTest, TheChallengeCalloutShowsForARunningSpecialChallengeNotYetSeen) {
    const auto shown = [&] { return menu().specialChallengeCallout->ActiveSelf(); };
    // A row holds the challenges offered, the saved marker as JSON text, the minimum level of the
    // rules and whether the callout is due.
    struct Case { const char* name; std::vector<SDD::ChallengeRule> challenges; std::string seen; int32_t minLevel; bool due; };
    // The player keeps the scene's level, which is below 3. A marker that cannot be read as a list
    // counts as nothing seen, so a challenge is announced again rather than missed. A list with
    // one bad item still yields its good ids: ["A", 2] keeps A seen.
    const Case cases[] = {
        {"running and new", {Challenge("A", false, -1, 1)}, "", 0, true},
        {"standard", {Challenge("A", true, -1, 1)}, "", 0, false},
        {"not started", {Challenge("A", false, 1, 2)}, "", 0, false},
        {"ended", {Challenge("A", false, -3, -1)}, "", 0, false},
        {"seen", {Challenge("A", false, -1, 1)}, R"(["A"])", 0, false},
        {"another seen", {Challenge("A", false, -1, 1)}, R"(["B"])", 0, true},
        {"below the minimum level", {Challenge("A", false, -1, 1)}, "", 3, false},
        {"a damaged marker reads as nothing seen", {Challenge("A", false, -1, 1)}, R"({"A": 1})", 0, true},
        {"not JSON at all", {Challenge("A", false, -1, 1)}, "[\"A\"", 0, true},
        {"an item that is no id is left out, the ids kept", {Challenge("A", false, -1, 1)}, R"(["A", 2])", 0, false},
        {"nested past the reader", {Challenge("A", false, -1, 1)}, std::string(100000, '[') + std::string(100000, ']'), 0, true},
    };
    for (const Case& c : cases) {
        scene.prefs().SetString("LastSeenChallenges", c.seen);
        // The emplace makes fresh rules for the row, so the minimum level of an earlier row cannot
        // linger.
        scene.master().CurrentChallenges.emplace().minPlayerLevel = c.minLevel;
        menu().RefreshSpecialChallengeCallout(c.challenges);
        EXPECT_EQ(shown(), c.due) << c.name;
        // The challenges button goes gold together with the callout. An empty material is the
        // normal look, so a non-empty one has to agree with due.
        EXPECT_EQ(!button(4).bgImage->material.empty(), c.due) << c.name;
    }
}

TEST_F(MenuCalloutsTest, ADamagedSeenChallengesMarkerIsWarnedOfOnce) {
    // Shared, because the log keeps the sink while the test goes on reading its lines.
    const auto log = std::make_shared<Platform::RecordingLogSink>();
    scene.engine().log().AddSink(log);
    // Counts over the whole log since the sink was added, so the expected numbers below add up: 0,
    // then 1, then 2.
    const auto warnings = [&] {
        int n = 0;
        for (const auto& line : log->Lines())
            n += line.level == Platform::LogLevel::Warning && line.text.find("LastSeenChallenges") != std::string::npos;
        return n;
    };
    scene.master().CurrentChallenges.emplace();
    const std::vector<SDD::ChallengeRule> challenges{Challenge("A", false, -1, 1)};
    scene.prefs().SetString("LastSeenChallenges", R"(["A"])");
    menu().RefreshSpecialChallengeCallout(challenges);
    EXPECT_EQ(warnings(), 0) << "a readable marker";
    scene.prefs().SetString("LastSeenChallenges", R"({"A": 1})");
    menu().RefreshSpecialChallengeCallout(challenges);
    // The marker text is unchanged since the last refresh, so this one must add no warning.
    menu().RefreshSpecialChallengeCallout(challenges);
    EXPECT_EQ(warnings(), 1) << "the damaged marker named once, not at every redraw";
    // The ids in this marker are still usable, but its damage is reported all the same, since the
    // text differs from the one already warned of.
    scene.prefs().SetString("LastSeenChallenges", R"(["A", 2])");
    menu().RefreshSpecialChallengeCallout(challenges);
    EXPECT_EQ(warnings(), 2) << "another damaged marker";
}

TEST_F(MenuCalloutsTest, EnteringTheChallengesPageMarksTheRunningSpecialChallengesSeen) {
    // A reference into the rules, so the lists assigned below are what the menu reads on entering
    // the page. Another emplace would leave it dangling.
    auto& current = scene.master().CurrentChallenges.emplace();
    current.Challenges = std::vector<SDD::ChallengeRule>{Challenge("OLD", false, -5, -1), Challenge("A", false, -1, 1),
                                                         Challenge("STD", true, -1, 1), Challenge("B", false, -2, 2)};
    menu().RefreshSpecialChallengeCallout(*current.Challenges);
    EXPECT_TRUE(menu().specialChallengeCallout->ActiveSelf());
    menu().ScrollToChallengesPage();
    EXPECT_FALSE(menu().specialChallengeCallout->ActiveSelf());
    // OLD has ended and STD is a standard challenge, so neither is saved; A and B stay in the
    // order of the rules.
    EXPECT_EQ(scene.prefs().GetString("LastSeenChallenges"), R"(["A","B"])");
    menu().RefreshSpecialChallengeCallout(*current.Challenges);
    EXPECT_FALSE(menu().specialChallengeCallout->ActiveSelf());
    // With no special challenge running the list written is empty.
    current.Challenges = std::vector<SDD::ChallengeRule>{Challenge("STD", true, -1, 1)};
    Settle();
    menu().ScrollToBattlePage();
    Settle();
    menu().ScrollToChallengesPage();
    // The marker is replaced, not added to: A and B are gone once they no longer run.
    EXPECT_EQ(scene.prefs().GetString("LastSeenChallenges"), "[]");
}

// ----- redraw -----

TEST_F(MenuCalloutsTest, RefreshUIsRedrawsEveryPageInOrder) {
    int headers = 0;
    menu().OnHeaderStatsRefreshed.Subscribe([&headers] { ++headers; });
    menu().RefreshUIs();
    EXPECT_EQ(headers, 1);
    // The whole list is compared, so a missing, extra or reordered redraw fails as well. The
    // header refresh is an event and not a recorded call, hence the separate counter.
    EXPECT_EQ(scene.Calls(), (Lines{"DeckBuildingUI.RefreshUI(true)", "BattleScreenUI.RefreshUI()",
                                    "ShopUI.RefreshShopContents(0, 0, false)", "ClanUI.RefreshUI()",
                                    "ChallengesUI.RefreshUI([0])"}));
}

// ----- floating text and header events -----

TEST_F(MenuCalloutsTest, OneFloatingTextPerRiseOfRealTimeAlsoWhenTheGameIsPaused) {
    menu().ShowFloatingText("first");
    // The first text is still rising, so this request is dropped, not queued.
    menu().ShowFloatingText("second");
    EXPECT_EQ(FloatingTexts(), 1);
    // At time scale 0 the real time still runs: the rise ends and the next text may start.
    scene.engine().time().SetScale(0);
    // Half a second of real time, still inside the rise of 1.5 s.
    screen.Step(30);
    menu().ShowFloatingText("dropped");
    EXPECT_EQ(FloatingTexts(), 1);
    // Now 100 frames, about 1.67 s, have passed and the rise is over. The first text still exists
    // because its animation has stood still, so the count becomes 2.
    screen.Step(70);
    menu().ShowFloatingText("third", {0, 1, 0, 1});
    EXPECT_EQ(FloatingTexts(), 2);
    // Their animations run on game time, frozen until now; each destroys itself 1.3 s in, 0.2 s
    // before its rise ends.
    scene.engine().time().SetScale(1);
    // 75 frames are 1.25 s, just short of the 1.3 s at which the texts go; the six frames after
    // them make 1.35 s.
    screen.Step(75);
    EXPECT_EQ(FloatingTexts(), 2);
    screen.Step(6);
    EXPECT_EQ(FloatingTexts(), 0);
}

TEST_F(MenuCalloutsTest, TheFloatingTextPopsRisesAndFades) {
    menu().ShowFloatingText("Not now", {1, 0, 0, 1});
    Platform::GameObject* floating = nullptr;
    const Platform::Transform& t = menu().object().transform();
    for (size_t i = 0; i < t.ChildCount(); ++i)
        if (t.Child(i).object().name() == "FloatingText") floating = &t.Child(i).object();
    // Stops the test here, as the lines below follow the pointer.
    ASSERT_NE(floating, nullptr);
    const auto* label = floating->transform().Child(0).object().Find<Platform::Text>();
    EXPECT_EQ(label->text(), "Not now");
    EXPECT_EQ(label->color, (Platform::Color{1, 0, 0, 1}));
    // The text starts at scale 0, so nothing of it shows until the pop has begun.
    EXPECT_EQ(floating->transform().localScale(), glm::vec3(0));
    const float startY = floating->transform().Position().y;
    screen.Step(36);   // 0.6 s: popped to 2.2, faded in, rising
    EXPECT_NEAR(floating->transform().localScale().x, 2.2f, 0.05f);
    EXPECT_NEAR(floating->Find<Platform::CanvasGroup>()->alpha, 1.0f, 1e-3f);
    EXPECT_GT(floating->transform().Position().y, startY);
    screen.Step(40);   // 1.27 s: shrinking towards 2 and fading out
    EXPECT_LT(floating->transform().localScale().x, 2.2f);
    EXPECT_LT(floating->Find<Platform::CanvasGroup>()->alpha, 1.0f);
}

TEST_F(MenuCalloutsTest, HeaderStatsReachTheHeaderOrLandAtOnceWithoutOne) {
    bool landed = false;
    // With no subscriber to the event the callback runs inside the call, so whoever waits for the
    // stats to land is not left waiting.
    menu().AddHeaderStats(10, 0, 0, 0, 0, {}, {}, {}, {}, {}, [&landed] { landed = true; });
    EXPECT_TRUE(landed);   // nobody flies them in
    std::vector<int32_t> amounts;
    std::function<void()> pending;
    menu().OnHeaderStatsAdded.Subscribe([&](int32_t gold, int32_t gems, int32_t xp, int32_t dust, int32_t runes, glm::vec3,
                                            glm::vec3, glm::vec3, glm::vec3, glm::vec3, std::function<void()> callback) {
        amounts = {gold, gems, xp, dust, runes};
        // Held back as a header would during its flight, so the test decides when the stats land.
        pending = std::move(callback);
    });
    landed = false;
    menu().AddHeaderStats(10, 0, 3, 0, 2, {1, 2, 3}, {}, {}, {}, {}, [&landed] { landed = true; });
    EXPECT_EQ(amounts, (std::vector<int32_t>{10, 0, 3, 0, 2}));
    // Once there is a subscriber the menu leaves the callback to it; calling it as well would
    // report the landing twice.
    EXPECT_FALSE(landed);
    pending();
    EXPECT_TRUE(landed);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Testing
