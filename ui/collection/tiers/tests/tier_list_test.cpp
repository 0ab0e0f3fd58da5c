// The tier list in the client's menu scene (the battle page's tier line opens it), on both
// backends: the scroll position of a tier; the list at tiers 0, 5 and 17, grey above the player's
// tier; coming-soon tiles and a release while open; the tier-up 4 → 5 with its card steps, 6 → 6
// and 17 → 17 down, the season-best prestige chests, closing during each sequence, a change held
// by the reward screen, a rebuild during a change; bad tiers and short lists; the chest presses;
// drawn grey above the tier and scrolled by a mouse drag in the window; the next build made ahead
// while the list is closed, taken by the opening, and read and drawn as one made on the spot.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <sstream>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "presentation/headless/call_log.h"
#include "ui/collection/deck/deck_card_ui.h"
#include "ui/collection/deck/deck_support.h"
#include "ui/collection/tiers/tier_template.h"
#include "ui/collection/tiers/tier_ui.h"
#include "ui/menu/battle_screen_template.h"
#include "ui/menu/battle_screen_ui.h"
#include "ui/menu/main_menu_ui.h"
#include "ui/menu/menu_kit.h"
#include "ui/testing/menu/menu_scene.h"
#include "ui/testing/screenshot_file.h"
#include "ui/toolkit/chest_ui.h"
#include "ui/toolkit/popup_handler.h"

namespace Quarrystone::Drovn::Game::ScreenTesting {
namespace {

namespace SDD = SharedDataDefinitions;
using Tile = DeckBuildingCardUI;

constexpr int W = 540, H = 960;
constexpr const char* kContent = "TierUI/Panel/Scroll/Viewport/Content";
// Cards moved to tiers of their own: 76 (owned) and 75 (not owned) to 5, 72 to 6; 74 (not owned)
// comes soon at 7. None of the unowned ones is in the starting hand.
constexpr int32_t kOwnedAt5 = 76, kUnownedAt5 = 75, kAt6 = 72, kSoonAt7 = 74;
constexpr int64_t kTicksPerSecond = 10'000'000;

TEST(TierScroll, TheBottomTierIsAt0TheTopAt1AndTheOthersByTheirEntry) {
    // Tiers 0 and 17 give exactly 0 and 1 although the entry position passed in is the same as for
    // tier 5 below; the two ends do not depend on the layout.
    EXPECT_FLOAT_EQ(TierScreen::ScrollPosition(0, 5000, 1000, -2000, 500, 0), 0);
    EXPECT_FLOAT_EQ(TierScreen::ScrollPosition(17, 5000, 1000, -2000, 500, 0), 1);
    // D = 4000; the entry's top 1750 from the content's top.
    EXPECT_FLOAT_EQ(TierScreen::ScrollPosition(5, 5000, 1000, -2000, 500, 0), (4000.0f - 1750) / 4000);
    // The last argument shifts the result by its share of the scrollable height: 200 / 4000 adds
    // 0.05, from 0.5625 to 0.6125.
    EXPECT_FLOAT_EQ(TierScreen::ScrollPosition(5, 5000, 1000, -2000, 500, 200), (4000.0f + 200 - 1750) / 4000);
    // The content is 200 shorter than the view, so there is nothing to scroll, and the formula
    // would divide by a negative height.
    EXPECT_FLOAT_EQ(TierScreen::ScrollPosition(5, 800, 1000, -200, 500, 0), 0) << "a list no taller than its view";
    // The entries are kept from the top tier down, so the index is 17 minus the tier, held within
    // 0 to 17.
    EXPECT_EQ(TierScreen::InverseTierPosition(0), 17);
    EXPECT_EQ(TierScreen::InverseTierPosition(17), 0);
    EXPECT_EQ(TierScreen::InverseTierPosition(20), 0) << "clamped";
    EXPECT_EQ(TierScreen::InverseTierPosition(-3), 17);
}

// Runs the tier list in the menu with rules of its own, so the expected texts and tiles follow
// from the numbers set here. The player stands at tier 5, which is also the season best; tests
// change the tier through progress() and then show the list or start a change.
class TierList : public MenuSceneTest {
protected:
    TierList()
        : MenuSceneTest(
              [](ClientKit& kit) {
                  PutMainMenu(kit);
                  kit.menuScreens.battleScreen = {BattlePageTemplate()};
                  kit.menuScreens.tiers = TierListScreenTemplate();
              },
              {.width = W, .height = H, .audio = false, .steppedClock = true}) {
        SDD::MetaRuleset& m = meta();
        // Both ladders are replaced so that labels can be worked out: tier t needs t * 100 points
        // and its season marker reads t * 50. Tier 5 shows "500" and tier 9 shows "450".
        m.TierRules = std::vector<int32_t>{};
        m.TierResetRules = std::vector<int32_t>{};
        for (int32_t t = 0; t < 18; ++t) {
            m.TierRules->push_back(t * 100);
            m.TierResetRules->push_back(t * 50);
        }
        Rule(kOwnedAt5).AvailableTier = 5;
        Rule(kUnownedAt5).AvailableTier = 5;
        Rule(kAt6).AvailableTier = 6;
        // The ruleset may come without chest rewards, so the missing levels are created. Chests
        // that are already there stay, and the new ones are added behind them.
        SDD::ChestRewardRuleset& chests = m.ChestRewardRuleset ? *m.ChestRewardRuleset : m.ChestRewardRuleset.emplace();
        if (!chests.ChestRewardsV2) chests.ChestRewardsV2.emplace();
        chests.ChestRewardsV2->push_back(Chest("Prestige", 40));
        chests.ChestRewardsV2->push_back(Chest("GuardianBattle3", 50));
        SDD::ChestContentsRarityRule second = Chest("GuardianBattle4", 51);
        // Four awards against three slots on the entry, so that a test covers the one too many.
        // Tier 10 uses this chest; tier 11 would need chest 52, which is left out on purpose of
        // the missing-chest case.
        second.BonusCardAwards = std::vector<SDD::BonusCardAward>{{76, 100, 2}, {70, 50, 1}, {72, 25, 1}, {79, 10, 1}};
        chests.ChestRewardsV2->push_back(second);
        Own(kOwnedAt5);
        progress().Tier = 5;
        progress().CurrentSeasonBestTier = 5;
        // Waits until the battle page exists, for 200 frames at most, so a page that fails to come
        // cannot hang the run.
        for (int i = 0; i < 200 && !page(); ++i) screen.Step(1, 0.05f);
        // Calls logged while the menu was starting are dropped; a test that counts log lines then
        // sees just its own.
        CallLog::Of(screen.engine()).Clear();
    }

    static SDD::ChestContentsRarityRule Chest(const char* name, int32_t id) {
        SDD::ChestContentsRarityRule chest;
        chest.ChestName = name;
        chest.ChestId = id;
        return chest;
    }
    GameMaster& master() { return *GameMaster::instance(screen.engine()); }
    SDD::MetaRuleset& meta() { return *master().MetaRuleset; }
    SDD::PlayerProgress& progress() { return *master().pmc->player->PlayerProgress; }
    PlayerModelCoordinator* pmc() { return master().pmc.get(); }
    // The lookup returns a pointer to const, and the cast lets a test edit the rule in place. The
    // id must have a rule, since the result is dereferenced at once.
    SDD::MetaCardRule& Rule(int32_t id) { return const_cast<SDD::MetaCardRule&>(*meta().GetCardRule(id)); }
    void Own(int32_t id) {
        // A card the player already has is left alone, so no second record of the same id arises.
        if (master().pmc->player->GetCardById(id)) return;
        SDD::Card card;
        card.CardId = id;
        progress().Cards->push_back(card);
    }
    // Null until the menu has made the battle page, which is what the constructor's wait relies
    // on.
    BattlePage* page() { return dynamic_cast<BattlePage*>(menu().battleScreen.get()); }
    TierScreen& list() { return dynamic_cast<TierScreen&>(*menu().tierUI); }
    // Entry(5) reads index 12. A tier out of range is clamped by InverseTierPosition, so Entry(20)
    // quietly gives tier 17 instead of failing.
    TierEntryUI& Entry(int32_t tier) { return *list().tierEntries.at(static_cast<size_t>(TierScreen::InverseTierPosition(tier))); }
    bool Shown() { return list().disabler->IsDisplayed(); }
    static bool Grey(const Platform::Ref<Platform::Image>& image) { return image && image->material == Platform::UiMaterials::Grayscale; }
    // Reads the look and not the model: a tile counts as not found when its icon is drawn with the
    // grey material. A tile without an icon therefore counts as found.
    static bool Unfound(const Tile& tile) { return tile.icon && tile.icon->material == Platform::UiMaterials::Grayscale; }
    // Null when the entry has no tile for the card. The pointer is good until the list is built
    // again.
    const Tile* TileOf(TierEntryUI& entry, int32_t id) {
        for (const auto& tile : entry.cards)
            if (tile && tile->cardId == id) return tile.get();
        return nullptr;
    }
    // The battle page's tier line, as a player opens the list.
    void OpenFromTheBattlePage() {
        MainMenu& m = dynamic_cast<MainMenu&>(menu());
        // The press waits until the menu's start delay has passed in unscaled time, with a limit
        // of 100 frames, or 5 s.
        for (int i = 0; i < 100 && screen.engine().time().UnscaledNow() < m.startTime + m.startDelay; ++i) screen.Step(1, 0.05f);
        std::vector<Platform::GameObject*> buttons = screen.FindAll("SubPlayerInfo/TierButton");
        // A failed ASSERT leaves just this helper and the test goes on, so callers check Shown()
        // again right after the call.
        ASSERT_EQ(buttons.size(), 1u);
        screen.ClickAt(screen.ScreenRect(*buttons[0]).center());
        screen.Step(30, 0.05f);
    }
    // Finds a planned step of the current change by its label, or null if it was not planned.
    // Tests use it to tell a tier-up from a tier-down and to read start times without waiting for
    // them. The next change plans a new timeline, so do not keep the pointer across one.
    const Toolkit::TimelineStep* Step(std::string_view what) {
        const auto& t = list().timeline;
        const auto found = std::find_if(t.begin(), t.end(), [what](const auto& s) { return s.what == what; });
        return found == t.end() ? nullptr : &*found;
    }
    // Counts from the same clock the deck screens read; a negative value gives a moment already
    // past.
    DateTime InSeconds(double seconds) {
        return DateTime(DeckSupport::Now(screen.engine()).Ticks() + static_cast<int64_t>(seconds * kTicksPerSecond), DateTimeKind::Utc);
    }
};

TEST_P(TierList, TheTierLineOpensTheListAtTheTierGreyAboveItAndTheHeaderHidden) {
    OpenFromTheBattlePage();
    ASSERT_TRUE(Shown());
    ASSERT_EQ(list().tierEntries.size(), 18u);
    EXPECT_EQ(list().tierEntries.front()->tier, 17);
    EXPECT_EQ(list().tierEntries.back()->tier, 0);
    if (auto* header = HeaderStatAnimationUI::instance(screen.engine())) { EXPECT_FALSE(header->object().ActiveSelf()); }
    EXPECT_NEAR(list().scroll->verticalNormalizedPosition(), list().GetTierScrollPos(5), 1e-3f);
    EXPECT_NEAR(list().contentGroup->alpha, 1, 1e-3f) << "faded in";
    // The player's own tier keeps its colour: tiers 0 to 5 are coloured, 6 to 17 grey.
    for (int32_t t = 0; t < 18; ++t) EXPECT_EQ(Grey(Entry(t).imagesToGreyscale[0]), t > 5) << "tier " << t;
    const Tile* unowned = TileOf(Entry(5), kUnownedAt5);
    ASSERT_NE(unowned, nullptr);
    EXPECT_FALSE(Unfound(*unowned)) << "at or below the tier: found, owned or not";
    ASSERT_NE(TileOf(Entry(6), kAt6), nullptr);
    EXPECT_TRUE(Unfound(*TileOf(Entry(6), kAt6))) << "above the tier: not found";
    // The label counts from 1 while the tiers count from 0.
    EXPECT_EQ(screen.ReadText(std::string(kContent) + "/Tier5/TierLabel"), "Tier 6");
    EXPECT_EQ(screen.ReadText(std::string(kContent) + "/Tier5/VictoryPoints/Label"), "500");
    // From tier 9 the prestige banner stands in place of the plain label, and its own count starts
    // at 0 there.
    EXPECT_FALSE(Entry(9).tierLabel->object().ActiveSelf());
    EXPECT_EQ(screen.ReadText(std::string(kContent) + "/Tier9/PrestigeBanner/Label"), "PrestigeTier_0");
    EXPECT_EQ(screen.ReadText(std::string(kContent) + "/Tier9/SeasonMarker"), "450");
    EXPECT_FLOAT_EQ(Entry(10).dropRateSlider->value(), 2);
    // Tier 10 (prestige 1): three of the battle chest's four awards, the fourth past the slots.
    EXPECT_TRUE(Entry(10).bonusCards[2]->object().ActiveSelf());
    EXPECT_EQ(Entry(10).bonusCardChance[0]->text(), "100%");
    EXPECT_FALSE(Entry(11).bonusCards[0]->object().ActiveSelf()) << "chest 52 is missing: no bonus cards";
    screen.Click("TierUI/Panel/Top/Close");
    EXPECT_FALSE(Shown());
    if (auto* header = HeaderStatAnimationUI::instance(screen.engine())) { EXPECT_TRUE(header->object().ActiveSelf()); }
}

TEST_P(TierList, TheBottomAndTopTiersScrollToTheEndsAndATierOutsideTheListIsClamped) {
    // Tier 20 lies past the last entry and must end up where tier 17 does, at the very top.
    for (const auto& [tier, position] : {std::pair{0, 0.0f}, {17, 1.0f}, {20, 1.0f}}) {
        progress().Tier = tier;
        list().Show(pmc(), false);
        screen.Step(30, 0.05f);
        EXPECT_NEAR(list().scroll->verticalNormalizedPosition(), position, 1e-3f) << tier;
    }
}

TEST_P(TierList, ComingSoonTilesAndAReleaseWhileTheListIsOpen) {
    Rule(kSoonAt7).AvailableTier = 7;
    Rule(kSoonAt7).ReleaseDate = InSeconds(3 * 3600);
    list().Show(pmc(), false);
    screen.Step(2, 0.05f);
    TierEntryUI& seven = Entry(7);
    // A coming-soon tile is in both lists: cards holds the entry's tiles, comingSoonCards those
    // still waiting for their release. The release takes it out of the second list and leaves the
    // tile standing.
    ASSERT_EQ(seven.comingSoonCards.size(), 1u);
    EXPECT_EQ(seven.cards.size(), 1u) << "only the coming-soon tile";
    EXPECT_TRUE(seven.comingSoonCards[0]->isComingSoon);
    EXPECT_FALSE(Entry(12).cardUIContainer->object().ActiveSelf()) << "no tiles: no card area";
    EXPECT_TRUE(Entry(5).cardUIContainer->object().ActiveSelf());
    Rule(kSoonAt7).ReleaseDate = InSeconds(-10);   // released meanwhile
    // 1.5 s of frames, well short of the minute between two release checks, so the tile must still
    // wait although its date has passed.
    screen.Step(30, 0.05f);
    EXPECT_EQ(seven.comingSoonCards.size(), 1u) << "the check waits its minute";
    // 125 frames of 0.5 s make 62.5 s, enough for one check to come round.
    screen.Step(125, 0.5f);
    EXPECT_TRUE(seven.comingSoonCards.empty());
    EXPECT_FALSE(seven.cards[0]->isComingSoon);
    EXPECT_TRUE(Unfound(*seven.cards[0])) << "released, not owned";
    EXPECT_FALSE(seven.Upcoming(kSoonAt7)) << "gone from the shared list";
}

TEST_P(TierList, ATierUpFrom4To5ScrollsThenLightsTheCardsOneByOne) {
    // The argument is the tier before the change; the new one is read from the player, already at
    // 5. Since 5 is above 4, the change goes up.
    list().DoTierChangeAnimation(pmc(), 4);
    ASSERT_TRUE(Shown());
    screen.Step(2, 0.05f);
    TierEntryUI& five = Entry(5);
    EXPECT_TRUE(Grey(five.imagesToGreyscale[0])) << "the new tier turns grey first";
    // Taken from the screen, so the expected times below move with the setting instead of
    // repeating its value.
    const float d = list().tierUpAnimDuration;
    const auto* scroll = Step("scroll to the new tier");
    ASSERT_NE(scroll, nullptr);
    EXPECT_FLOAT_EQ(scroll->at, 0.5f);
    EXPECT_FLOAT_EQ(scroll->duration, d);
    const auto* first = Step("card 0 lights up");
    ASSERT_NE(first, nullptr);
    // The cards start one after another, 0.22 s apart: d + 1.12 for the first, d + 1.34 for the
    // second.
    EXPECT_NEAR(first->at, d + 1.12f, 1e-4f);
    ASSERT_NE(Step("card 1 lights up"), nullptr);
    EXPECT_NEAR(Step("card 1 lights up")->at, d + 1.34f, 1e-4f);
    // With the two frames above this makes 1.1 s. The first card is due at d + 1.12, so it must
    // still be dark here whatever the length of the scroll.
    screen.Step(20, 0.05f);   // a second in: the scroll has ended
    EXPECT_FALSE(Grey(five.imagesToGreyscale[0])) << "its images regain colour";
    EXPECT_TRUE(Unfound(*five.cards[0])) << "its cards not yet";
    // Two more seconds carry the change past its second and last card.
    screen.Step(40, 0.05f);
    for (const auto& tile : five.cards) EXPECT_FALSE(Unfound(*tile));
    EXPECT_NEAR(list().scroll->verticalNormalizedPosition(), list().GetTierScrollPos(5), 1e-3f);
}

TEST_P(TierList, AChangeToTheSameTierGoesDownAndAtTheTopTierSkipsTheLostTier) {
    // Puts a card at tier 7, the tier lost by the change at 6, so that there is a tile to darken.
    Rule(kSoonAt7).AvailableTier = 7;
    progress().Tier = 6;
    // Equal tiers count as a drop, not as a rise or as no change. The tier lost is the one above
    // the player's, here 7.
    list().DoTierChangeAnimation(pmc(), 6);
    screen.Step(2, 0.05f);
    EXPECT_NE(Step("tier-down starts"), nullptr);
    ASSERT_NE(Step("card 0 darkens"), nullptr) << "tier 7's tiles are the lost ones";
    progress().Tier = 17;
    progress().CurrentSeasonBestTier = 17;
    // Above tier 17 there is no entry to lose. The change must still run as a tier-down, just
    // without the steps for the lost tier's cards and battlefield.
    list().DoTierChangeAnimation(pmc(), 17);
    screen.Step(80, 0.05f);
    EXPECT_NE(Step("tier-down starts"), nullptr);
    EXPECT_EQ(Step("card 0 darkens"), nullptr);
    EXPECT_EQ(Step("lost battlefield punches"), nullptr);
}

TEST_P(TierList, ReachingTheSeasonBestPrestigeTierOpensItsChestsAfterTheLastCard) {
    progress().Tier = 10;
    // The chests open only if the new tier is the season best, so both values are set to 10 before
    // the change from 9.
    progress().CurrentSeasonBestTier = 10;
    list().DoTierChangeAnimation(pmc(), 9);
    screen.Step(2, 0.05f);
    TierEntryUI& ten = Entry(10);
    EXPECT_TRUE(ten.prestigeChestGray) << "grey while the change plays";
    EXPECT_TRUE(ten.prestigeBattleChestGray);
    // Three seconds, enough for the cards and for the chests that follow them.
    screen.Step(60, 0.05f);
    EXPECT_FALSE(ten.prestigeChestGray);
    EXPECT_FALSE(ten.prestigeBattleChestGray);
    EXPECT_TRUE(ten.prestigeChestFanfare->ActiveSelf());
    EXPECT_FALSE(ten.prestigeChestReward->isGray());
    // Below the season best the chest stays grey.
    progress().CurrentSeasonBestTier = 12;
    progress().Tier = 11;
    // Tier 11 is reached again below a season best of 12, so its chest must not open a second
    // time.
    list().DoTierChangeAnimation(pmc(), 10);
    screen.Step(60, 0.05f);
    EXPECT_TRUE(Entry(11).prestigeChestGray);
}

TEST_P(TierList, ClosingStopsATierUpButNotATierDown) {
    list().DoTierChangeAnimation(pmc(), 4);
    // 0.15 s in, the change is still in its opening part and the sequence is certain to be running
    // when the list closes.
    screen.Step(3, 0.05f);
    ASSERT_TRUE(list().tierUpSequence.IsActive());
    list().Hide();
    EXPECT_FALSE(list().tierUpSequence.IsActive());
    progress().Tier = 4;
    // From 5 to 4, so this one is a tier-down, whose sequence Hide leaves running even though the
    // list itself disappears.
    list().DoTierChangeAnimation(pmc(), 5);
    screen.Step(3, 0.05f);
    ASSERT_TRUE(list().tierDownSequence.IsActive());
    list().Hide();
    EXPECT_TRUE(list().tierDownSequence.IsActive()) << "the tier-down plays on";
    EXPECT_FALSE(Shown());
}

TEST_P(TierList, AChangeHeldByTheRewardScreenShowsOnlyAfterItAndTheLoadDelay) {
    TierUI::Shared& shared = TierUI::shared(screen.engine());
    // The change passes through shared state: the pending flag asks for it, PreviousTier tells
    // where it started, and the wait flag holds it back. While the wait flag is set, frames pass
    // without the list taking the request.
    shared.tierChangeAnimationPending = true;
    shared.PreviousTier = 4;
    shared.tierChangeAnimationWait = true;
    screen.Step(10, 0.05f);
    EXPECT_FALSE(list().TierShowPending);
    EXPECT_FALSE(Shown());
    shared.tierChangeAnimationWait = false;
    // The list takes the request over as its own TierShowPending and clears the shared flag, so it
    // is not started twice. It stays hidden because the load delay has only begun.
    screen.Step(2, 0.05f);
    EXPECT_TRUE(list().TierShowPending);
    EXPECT_FALSE(shared.tierChangeAnimationPending);
    EXPECT_FALSE(Shown());
    screen.Step(20, 0.05f);   // past tierChangeLoadDelay
    EXPECT_TRUE(Shown());
    EXPECT_FALSE(list().TierShowPending);
    // PreviousTier 4 against the player's 5 makes it a tier-up.
    EXPECT_NE(Step("tier-up starts"), nullptr);
}

TEST_P(TierList, ARebuildDuringAChangeEndsItsRoutineAndShortListsLeaveLabelsEmpty) {
    list().DoTierChangeAnimation(pmc(), 4);
    screen.Step(2, 0.05f);
    // Leaves thresholds for tiers 0 to 2 only, and none for the season markers. Entries past the
    // end of a list must stay, with empty labels, rather than read beyond it.
    meta().TierRules->resize(3);
    meta().TierResetRules->clear();
    // Builds new entries while the tier-up from 4 is still playing. Its remaining steps belong to
    // the old entries and must not run on.
    list().Show(pmc(), false);
    screen.Step(80, 0.05f);
    EXPECT_EQ(list().tierEntries.size(), 18u);
    EXPECT_EQ(screen.ReadText(std::string(kContent) + "/Tier5/VictoryPoints/Label"), "");
    EXPECT_EQ(screen.ReadText(std::string(kContent) + "/Tier2/VictoryPoints/Label"), "200");
    EXPECT_EQ(screen.ReadText(std::string(kContent) + "/Tier12/SeasonMarker"), "");
    // The interrupted change had turned tier 5 grey; the rebuilt entry shows the colour that fits
    // the player's tier.
    EXPECT_FALSE(Grey(Entry(5).imagesToGreyscale[0]));
}

TEST_P(TierList, TheChestsOpenTheirInformationOnly) {
    list().Show(pmc(), false);
    screen.Step(2, 0.05f);
    // The handlers are called directly, without scrolling to tier 10. The player stands at 5, so
    // the presses answer for a tier not yet reached too.
    Entry(10).OnChestPress();
    Entry(10).OnBattleChestPress();
    const auto shown = CallLog::Of(screen.engine()).LinesStartingWith("UnlockChestPopup.Show(");
    // 40 and 51 in the lines below are the ids the fixture gave the two chests.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NE(shown[0].find("\"Prestige_Name\", 40, 1, 2147483647, false, false"), std::string::npos) << shown[0];
    EXPECT_NE(shown[1].find("\"GuardianBattle4_Name\", 51, 1, 2147483647, false, false"), std::string::npos) << shown[1];
    Entry(10).OnBattleChestInfoPress();
    EXPECT_TRUE(list().prestigeBattleChestInfo->IsDisplayed());
    list().HidePrestigeBattleChestInfo();
    EXPECT_FALSE(list().prestigeBattleChestInfo->IsDisplayed());
}

TEST_P(TierList, DrawnGreyAboveTheTierAndScrolledByAMouseDrag) {
    OpenFromTheBattlePage();
    ASSERT_TRUE(Shown());
    const float before = list().scroll->verticalNormalizedPosition();
    // Saves a picture to the path named by the environment variable, for looking at by eye;
    // without the variable nothing is written.
    if (screen.HasPixels() && std::getenv("TIER_SHOT")) SavePng(screen.Screenshot(), std::getenv("TIER_SHOT"));
    if (screen.HasPixels()) {
        const Rgb coloured = screen.PixelIn(std::string(kContent) + "/Tier5/Background", {0.02f, 0.5f});
        const Platform::Rect r = screen.ScreenRect(std::string(kContent) + "/Tier5/Background");
        EXPECT_TRUE(Near(coloured, Rgb{41, 51, 82}, 12)) << coloured << " " << r.x << "," << r.y << " " << r.width << "x" << r.height;
        // Grey means red and blue nearly equal. In the coloured background above they lie 41
        // apart, so a tolerance of 6 tells the two states clearly apart.
        const Rgb grey = screen.PixelIn(std::string(kContent) + "/Tier6/Background", {0.02f, 0.1f});
        EXPECT_LE(std::abs(grey.r - grey.b), 6) << grey << ": tier 6 is grey";
    }
    const Platform::Rect view = screen.ScreenRect("TierUI/Panel/Scroll");
    // The content follows the pointer down and brings the higher tiers into view, so the position
    // grows towards 1.
    screen.DragAt(view.center(), view.center() - glm::vec2(0, 200), 8);
    screen.Step(10, 0.05f);
    EXPECT_GT(list().scroll->verticalNormalizedPosition(), before + 0.01f) << "dragged down: towards the top tiers";
}

// ---- the next build made ahead while the list is closed ----

class TierListMadeAhead : public TierList {
protected:
    size_t SpareTileCount() { return list().spareTiles.kinds[0].size() + list().spareTiles.kinds[1].size(); }
    // True when the spare entries and both kinds of tile match exactly what the next build needs
    // at this moment. Surplus spares count as not ready, and so do counts that a rule change has
    // made out of date.
    bool AllMadeAhead() {
        const std::array<size_t, 2> wanted = TierEntryUI::TileCounts(screen.engine(), pmc());
        return list().spareEntries.size() == TierScreen::TierCount && list().spareTiles.kinds[0].size() == wanted[0] &&
               list().spareTiles.kinds[1].size() == wanted[1];
    }
    // The frames at rest until the whole next build stands.
    void RestUntilMadeAhead() {
        // Gives up after 200 frames without failing, so callers check AllMadeAhead() themselves.
        for (int i = 0; i < 200 && !AllMadeAhead(); ++i) screen.Step(1, 0.05f);
    }
    // Whatever was made ahead goes, so that the next build makes everything on the spot.
    void DropWhatWasMadeAhead() {
        TierScreen& l = list();
        for (auto* spares : {&l.spareEntries, &l.spareTiles.kinds[0], &l.spareTiles.kinds[1]}) {
            for (const auto& o : *spares)
                if (o) screen.engine().Destroy(*o);
            // The list is emptied as well as its objects destroyed, or the next build would find
            // references to objects that are gone.
            spares->clear();
        }
        l.tilesWanted.reset();
    }
    // What a player and a caller find of the list: each entry's place, texts and grey state, and
    // each tile's card, place, look and location.
    std::string Reading() {
        // Written as one text so that two builds can be compared in a single check and a mismatch
        // shows where they differ. Object identity is left out, since a build from spares uses
        // other objects; names, places and order must agree.
        std::ostringstream out;
        const auto rect = [this](Platform::GameObject& o) {
            const Platform::Rect r = screen.ScreenRect(o);
            std::ostringstream s;
            s << r.x << "," << r.y << " " << r.width << "x" << r.height;
            return s.str();
        };
        out << "scroll " << list().scroll->verticalNormalizedPosition() << "\n";
        for (const auto& entry : list().tierEntries) {
            out << entry->object().name() << " tier " << entry->tier << " at " << rect(entry->object()) << " points \""
                << entry->requiredVictoryPoints->text() << "\" label \"" << entry->tierLabel->text() << "\" "
                << entry->tierLabel->object().ActiveSelf() << " grey " << Grey(entry->imagesToGreyscale[0]) << " chests "
                << entry->prestigeChestGray << entry->prestigeBattleChestGray << " soon " << entry->comingSoonCards.size() << "\n";
            for (const auto& tile : entry->cards)
                out << "  " << tile->object().name() << " " << tile->cardId << " at " << rect(tile->object()) << " unfound "
                    << Unfound(*tile) << " soon " << tile->isComingSoon << " location " << static_cast<int>(tile->displayLocation) << "\n";
        }
        return out.str();
    }
};

TEST_P(TierListMadeAhead, WhileClosedTheNextBuildIsMadeAheadSwitchedOffAndTheOpeningTakesIt) {
    // Adds a coming-soon tile to the build, so that this sort has to be made ahead as well.
    Rule(kSoonAt7).AvailableTier = 7;
    Rule(kSoonAt7).ReleaseDate = InSeconds(3 * 3600);
    RestUntilMadeAhead();
    ASSERT_TRUE(AllMadeAhead());
    TierScreen& l = list();
    const std::array<size_t, 2> wanted = TierEntryUI::TileCounts(screen.engine(), pmc());
    // Without a single tile the checks on tiles below would pass while proving nothing.
    EXPECT_GT(wanted[0] + wanted[1], 0u);
    EXPECT_EQ(l.spareHolder->transform().ChildCount(), TierScreen::TierCount + wanted[0] + wanted[1]);
    EXPECT_FALSE(l.spareHolder->ActiveInHierarchy()) << "nothing made ahead runs a hook, draws or takes a hit";
    // More resting frames must not add to a stock that is already complete.
    screen.Step(5, 0.05f);
    EXPECT_EQ(l.spareEntries.size(), TierScreen::TierCount) << "made once";
    EXPECT_EQ(SpareTileCount(), wanted[0] + wanted[1]);
    // The addresses are noted before the opening because taking the spares empties the lists.
    // Comparing them afterwards shows that the very objects were used and not equal copies.
    std::vector<Platform::GameObject*> entries, tiles;
    for (const auto& o : l.spareEntries) entries.push_back(o.get());
    for (const auto& kind : l.spareTiles.kinds)
        for (const auto& o : kind) tiles.push_back(o.get());

    OpenFromTheBattlePage();
    ASSERT_TRUE(Shown());
    ASSERT_EQ(l.tierEntries.size(), TierScreen::TierCount);
    size_t shownTiles = 0;
    for (size_t i = 0; i < l.tierEntries.size(); ++i) {
        // Entries are taken in order: spare 0 becomes the entry of tier 17.
        EXPECT_EQ(&l.tierEntries[i]->object(), entries[i]) << "entry " << i << " is the one made ahead";
        EXPECT_EQ(l.tierEntries[i]->object().transform().parent(), &l.tierEntryContainer->transform());
        for (const auto& tile : l.tierEntries[i]->cards) {
            ++shownTiles;
            // Which spare tile goes to which entry is left open; it just has to be one of them.
            EXPECT_NE(std::find(tiles.begin(), tiles.end(), &tile->object()), tiles.end()) << tile->object().name() << " was made ahead";
        }
    }
    // Together with the search above, this shows that the spares covered the build exactly.
    EXPECT_EQ(shownTiles, wanted[0] + wanted[1]);
    EXPECT_EQ(l.spareHolder->transform().ChildCount(), 0u) << "all taken, and nothing made while the list shows";
    screen.Step(20, 0.05f);
    EXPECT_TRUE(l.spareEntries.empty());
    screen.Click("TierUI/Panel/Top/Close");
    ASSERT_FALSE(Shown());
    RestUntilMadeAhead();
    EXPECT_TRUE(AllMadeAhead()) << "closed: the next build is made ahead again";
}

TEST_P(TierListMadeAhead, ABuildFromWhatWasMadeAheadReadsAndDrawsAsOneMadeOnTheSpot) {
    // No frame is stepped between the drop and the opening, so nothing can be made ahead in
    // between and the build is truly made on the spot.
    DropWhatWasMadeAhead();
    list().Show(pmc(), false);
    screen.Step(40, 0.05f);
    const std::string onTheSpot = Reading();
    const Platform::Texture drawn = screen.HasPixels() ? screen.Screenshot() : Platform::Texture{};
    // Guards the comparisons below: two empty readings would be equal too.
    EXPECT_NE(onTheSpot.find("Tier5 tier 5"), std::string::npos) << onTheSpot;

    list().Hide();
    RestUntilMadeAhead();
    ASSERT_TRUE(AllMadeAhead());
    list().Show(pmc(), false);
    screen.Step(40, 0.05f);
    EXPECT_EQ(Reading(), onTheSpot) << "from what was made ahead";
    // Compared pixel for pixel, without a tolerance, so a difference in drawing order shows up as
    // well.
    if (screen.HasPixels()) { EXPECT_TRUE(screen.Screenshot().pixels == drawn.pixels) << "drawn alike"; }

    // Opened before the whole build stands: what is missing is made on the spot.
    list().Hide();
    DropWhatWasMadeAhead();
    // Five frames make some of the entries but not all 18. The two checks below hold the test to
    // that middle state; if the pace of making ahead changes, this count has to follow.
    screen.Step(5, 0.05f);
    ASSERT_GT(list().spareEntries.size(), 0u);
    ASSERT_LT(list().spareEntries.size(), TierScreen::TierCount);
    list().Show(pmc(), false);
    screen.Step(40, 0.05f);
    EXPECT_EQ(Reading(), onTheSpot) << "partly made ahead";
    if (screen.HasPixels()) { EXPECT_TRUE(screen.Screenshot().pixels == drawn.pixels) << "drawn alike"; }
}

INSTANTIATE_TEST_SUITE_P(Backends, TierList, BothBackends, BackendName);
// A derived fixture is a suite of its own, so it needs its own line for its tests to run on both
// backends. It does not repeat the tests of TierList.
INSTANTIATE_TEST_SUITE_P(Backends, TierListMadeAhead, BothBackends, BackendName);

}  // namespace
}  // namespace Quarrystone::Drovn::Game::ScreenTesting
