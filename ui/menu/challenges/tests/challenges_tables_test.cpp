// The challenges page's rules in the menu scene on the headless engine, whose clocks stand still
// between frames: which screen shows at the level boundary, which rules are listed and where,
// the sections with no entry, refreshes with the info popup open and closed, the entries' colours,
// fees and countdown, and the info popup's rewards.

#include <gtest/gtest.h>

#include "presentation/headless/call_log.h"
#include "ui/menu/challenges/challenge_progress_ui.h"
#include "ui/menu/challenges/tests/support/challenges_scene.h"
#include "ui/toolkit/sprite_manager.h"

namespace Quarrystone::Drovn::Game::ScreenTesting {
namespace {

using Lines = std::vector<std::string>;

// Shortcuts into the scene. Each looks its object up again at the call, so a test can go on using
// them after a Refresh has rebuilt the entries. A reference kept from Entry is good for the
// current list of entries and should be taken anew after the next Refresh.
class ChallengeTables : public ChallengesScene {
protected:
    // Reads the state through the parents, so an active object under a hidden page counts as
    // hidden. The path is relative to the page's root.
    bool Active(const std::string& path) { return screen.Find(root() + "/" + path).ActiveInHierarchy(); }
    // at() throws on an index past the list, so a missing entry fails the test instead of reading
    // foreign memory.
    ChallengeEntryUI& Entry(size_t i) { return *page().entries.at(i); }
    const SpriteManager& sprites() { return *SpriteManager::instance(screen.engine()); }
    Lines Calls(std::string_view prefix) { return CallLog::Of(screen.engine()).LinesStartingWith(prefix); }
    // The cast to a reference throws when the page holds another kind of progress view, so no null
    // check is needed.
    ChallengeProgressTrack& track() { return dynamic_cast<ChallengeProgressTrack&>(*page().challengeProgressUI); }
};

// The level decides first: at 2 of the needed 3 the locked page shows even with a joined
// challenge. From 3 on, the joined challenge decides between the track and the selection.
TEST_P(ChallengeTables, TheLevelBoundaryChoosesTheScreen) {
    struct Case {
        std::string name;
        int32_t level;
        bool joined;
        bool locked, selection, track;
    };
    const std::vector<Case> cases = {
        {"one level below", 2, false, true, false, false},
        {"one level below, joined", 2, true, true, false, false},
        {"at the level", 3, false, false, true, false},
        {"at the level, joined", 3, true, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before Refresh, which replaces the rules inside the existing list and leaves this
        // minimum as it is.
        master().CurrentChallenges->minPlayerLevel = 3;
        progress().Level = c.level;
        // The record outlives a case, so the rows without a challenge also have to overwrite the
        // one joined in the row before.
        Join(c.joined ? "A" : "");
        Refresh({Rule("A", true)});
        EXPECT_EQ(Active("LockedPage"), c.locked);
        EXPECT_EQ(Active("SelectionPage"), c.selection);
        // The track is asked for its own switch, the two pages for their state in the hierarchy.
        EXPECT_EQ(track().object().ActiveSelf(), c.track);
        // The level in the players' counting.
        EXPECT_EQ(screen.ReadText(root() + "/LockedPage/Text"), "Challenges unlock at level 4");
    }
}

TEST_P(ChallengeTables, RulesAreListedFromTheirUpcomingDisplayToTheirEndInTheServersOrder) {
    // Read once, so the dates set below lie exactly on the boundary or one tick beside it. The
    // scene's clock does not move while the rules are built.
    const DateTime now = Now();
    SDD::ChallengeRule endsNow = Rule("ends now", false), ended = Rule("ended a tick ago", false);
    // Both ends of the listing are tested to the tick: an EndDate equal to now is still listed,
    // one tick earlier is not.
    endsNow.EndDate = now;
    ended.EndDate = now.AddTicks(-1);
    // Starts in five hours and has no display time of its own until the next line sets it to now,
    // which is already enough to be listed.
    SDD::ChallengeRule displayNow = Rule("display from now", false, 5);
    displayNow.DisplayUpcomingStart = now;
    // Both upcoming rules start in 5 hours. Shown 6 hours ahead, the display began an hour ago;
    // shown 4 hours ahead, it begins in an hour. The rule without a display time stays out until
    // it starts.
    Refresh({Rule("standard B", true), ended, endsNow, Rule("upcoming shown", false, 5, 24, 6),
             Rule("upcoming hidden", false, 5, 24, 4), displayNow, Rule("no display", false, 5), Rule("standard A", true),
             Rule("standard ended", true, -5, -1)});
    Lines special, standard;
    // Splits the page's own list by kind and keeps its order. B before A among the standard ones
    // shows that nothing sorts them by name.
    for (const auto& entry : page().entries) (entry->rule.isStandard ? standard : special).push_back(*entry->rule.Id);
    EXPECT_EQ(special, (Lines{"ends now", "upcoming shown", "display from now"}));
    EXPECT_EQ(standard, (Lines{"standard B", "standard A"}));
    // Titles can be compared with ids because Rule uses the id as the English name too.
    EXPECT_EQ(Titles("StandardSection"), standard);
    // The one that ends now is listed, and its countdown's first step takes it off at once.
    EXPECT_EQ(Titles("SpecialSection"), (Lines{"upcoming shown", "display from now"}));
}

// A section follows the entries that are listed, not the rules that are sent: in the second row an
// event is sent, but it ended an hour ago, so the special section hides.
TEST_P(ChallengeTables, ASectionShowsOnlyWithEntriesAndTwoRefreshesLeaveOneEntryEach) {
    struct Case {
        std::string name;
        std::vector<SDD::ChallengeRule> rules;
        bool special, standard;
    };
    const std::vector<Case> cases = {
        {"both", {Rule("S", true), Rule("E", false)}, true, true},
        {"no event running", {Rule("S", true), Rule("over", false, -5, -1)}, false, true},
        {"no standard", {Rule("E", false)}, true, false},
        {"none", {}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Refresh(c.rules);
        // The same rules again: entries left over from the first refresh would show up as a count
        // of 2 below.
        Refresh(c.rules);
        EXPECT_EQ(Active("SelectionPage/SpecialSection"), c.special);
        EXPECT_EQ(Active("SelectionPage/StandardSection"), c.standard);
        // Counts the objects in the scene, while the check of page().entries below counts the
        // page's own list. An old object that had left the list but not the scene would be caught
        // here.
        EXPECT_EQ(screen.FindAll("SpecialSection/Content/Entry").size(), c.special ? 1u : 0u);
        EXPECT_EQ(screen.FindAll("StandardSection/Content/Entry").size(), c.standard ? 1u : 0u);
        EXPECT_EQ(page().entries.size(), (c.special ? 1u : 0u) + (c.standard ? 1u : 0u));
    }
}

// The popup is tied to its challenge by id and reads the gems again at a refresh.
TEST_P(ChallengeTables, ARefreshRefillsAnOpenPopupForItsChallengeAndLeavesAClosedOneClosed) {
    SDD::ChallengeRule paid = Rule("PAID", true);
    paid.GemEntryFee = 50;
    // 10 gems against a fee of 50, so the popup first opens in the colour for a fee that can't be
    // paid.
    progress().Gems = 10;
    Refresh({paid, Rule("OTHER", true)});
    EXPECT_FALSE(popup().IsDisplayed());
    Refresh({paid, Rule("OTHER", true)});
    EXPECT_FALSE(popup().IsDisplayed()) << "a refresh opens no popup";

    popup().Show(paid);
    EXPECT_EQ(popup().buttonGemsLabel->color, ShopUI::instance(screen.engine())->cantAffordColor);
    progress().Gems = 50;
    // The order is swapped on purpose: PAID moves from the first place to the second, so a popup
    // that remembered a position would now show OTHER.
    Refresh({Rule("OTHER", true), paid});
    EXPECT_TRUE(popup().IsDisplayed());
    EXPECT_EQ(popup().challengeRule->Id, "PAID");
    EXPECT_EQ(popup().infoChallengeTitle->text(), "PAID");
    // 50 gems against a fee of 50: having exactly the fee is enough.
    EXPECT_EQ(popup().buttonGemsLabel->color, ShopUI::instance(screen.engine())->canAffordColor) << "the fee follows the record";
}

TEST_P(ChallengeTables, AnUpcomingEventIsRetintedWithinOneStepAndAnEndedOneLeaves) {
    // SOON starts in 2 hours and is shown from 3 hours ahead, so it is listed already. ENDING has
    // 0.5 / 3600 of an hour left, which is half a second, and so it survives the frame that
    // Refresh steps.
    Refresh({Rule("SOON", false, 2, 24, 3), Rule("NOW", false, -1, 24), Rule("ENDING", false, -1, 0.5 / 3600)});
    ASSERT_EQ(page().entries.size(), 3u);
    // Compares the first image of each of the three shades with the sprite manager's colours at
    // the same index, so an entry with mixed colour sets fails.
    const auto tinted = [this](ChallengeEntryUI& e, int32_t colors) {
        return e.darkTintedImages.front()->color == sprites().challengesDarkColors[static_cast<size_t>(colors)] &&
               e.lightTintedImages.front()->color == sprites().challengesLightColors[static_cast<size_t>(colors)] &&
               e.darkestTintedImages.front()->color == sprites().challengesDarkestColors[static_cast<size_t>(colors)];
    };
    EXPECT_TRUE(tinted(Entry(0), ChallengeRules::UpcomingColors));
    // The second banner sprite belongs to the upcoming state.
    EXPECT_EQ(Entry(0).bannerIcon->sprite, Entry(0).bannerSprites[1]);
    // rfind with position 0 tests for a prefix. The time after it is left unchecked and printed on
    // failure.
    EXPECT_EQ(Entry(0).timeRemainingLabel->text().rfind("Starts in ", 0), 0u) << Entry(0).timeRemainingLabel->text();
    EXPECT_TRUE(tinted(Entry(1), ChallengeRules::RunningColors));
    EXPECT_EQ(Entry(1).timeRemainingLabel->text().rfind("Ends in ", 0), 0u) << Entry(1).timeRemainingLabel->text();
    EXPECT_TRUE(Entry(2).object().ActiveSelf());
    // Past the end of the third: its next step takes it off the list.
    screen.Step(2, 0.6f);
    // An ended entry is switched off but keeps its place in page().entries, which is why Entry(2)
    // can still be read here.
    EXPECT_FALSE(Entry(2).object().ActiveSelf());
    EXPECT_EQ(Titles("SpecialSection"), (Lines{"SOON", "NOW"}));
}

// Checks the same fee in two places, the list entry and the popup's button, which word a free
// entry differently: "First entry free" and "Free".
TEST_P(ChallengeTables, TheFeeIsFreeUntilTheFirstEntryAndColouredAtTheFee) {
    struct Case {
        std::string name;
        bool firstEntryFree;
        // No value means that the history has no count for the challenge, which differs from a
        // stored 0. Both have to give the free entry.
        std::optional<int32_t> entries;
        int32_t gems;
        std::string entryFee, buttonFee;
        bool affordable;
    };
    // In the free rows the player has 0 gems and the colour is still the affordable one. After one
    // entry the same 0 gems face the full 1,200. The last two rows put the colour's boundary
    // between 1199 and 1200.
    const std::vector<Case> cases = {
        {"free, never entered", true, std::nullopt, 0, "First entry free", "Free", true},
        {"free, counted 0", true, 0, 0, "First entry free", "Free", true},
        {"free, entered once", true, 1, 0, "1,200", "1,200", false},
        {"one gem short", false, std::nullopt, 1199, "1,200", "1,200", false},
        {"exactly the fee", false, std::nullopt, 1200, "1,200", "1,200", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SDD::ChallengeRule rule = Rule("FEE", true);
        rule.GemEntryFee = 1200;
        rule.FirstEntryFree = c.firstEntryFree;
        // Replaces the counts with an empty map, so the count that an earlier row added for FEE is
        // gone before this row adds its own.
        player().ChallengeHistory->ChallengeEntryCount.emplace();
        if (c.entries) player().ChallengeHistory->ChallengeEntryCount->Add("FEE", *c.entries);
        progress().Gems = c.gems;
        // The record is complete before this point, because both the entry and the popup take
        // their fee from it when they are filled.
        Refresh({rule});
        popup().Show(rule);
        const ShopUI& shop = *ShopUI::instance(screen.engine());
        const Platform::Color expected = c.affordable ? shop.canAffordColor : shop.cantAffordColor;
        ChallengeEntryUI& entry = Entry(0);
        EXPECT_EQ(entry.entryFeeLabel->text(), c.entryFee);
        EXPECT_EQ(entry.entryFeeLabel->color, expected);
        // The gem is hidden through its parent and the free label takes its place, so one of the
        // two shows at a time.
        EXPECT_EQ(entry.gemImage->object().parent()->ActiveSelf(), c.entryFee != "First entry free");
        EXPECT_EQ(entry.freeFeeLabel->ActiveSelf(), c.entryFee == "First entry free");
        EXPECT_EQ(popup().buttonGemsLabel->text(), c.buttonFee);
        EXPECT_EQ(popup().buttonGemsLabel->color, expected);
        // On the button the gem image itself is switched, not its parent.
        EXPECT_EQ(popup().buttonGemsImage->object().ActiveSelf(), c.buttonFee != "Free");
        // Closes the popup so that the next row opens it afresh.
        popup().Hide();
    }
}

// The joined challenge stands between two others, a standard one and an event, so both kinds are
// checked for the grey.
TEST_P(ChallengeTables, WhileInAChallengeTheOthersAreGreyedAndRefuseTaps) {
    progress().Level = 5;
    Join("IN", 4, 2);
    SDD::ChallengeRule in = Rule("IN", true);
    // The limit sets the number of loss boxes: three boxes for MaxLosses 3, of which the 2 losses
    // fill the first two.
    in.MaxLosses = 3;
    Refresh({Rule("OTHER", true), in, Rule("EVENT", false)});
    // The indices used below follow the order given to Refresh, so the test stops here if an entry
    // is missing.
    ASSERT_EQ(page().entries.size(), 3u);
    EXPECT_TRUE(track().object().ActiveSelf()) << "the joined challenge's track shows";
    const std::string grey = sprites().grayscaleMat;
    EXPECT_EQ(Entry(0).challengeIcon->material, grey);
    EXPECT_EQ(Entry(1).challengeIcon->material, "");
    EXPECT_EQ(Entry(2).challengeIcon->material, grey);
    // The joined entry shows its run: four wins, two of three loss boxes filled, the third empty.
    ChallengeEntryUI& joined = Entry(1);
    EXPECT_FALSE(joined.entryFeeContainer->ActiveSelf());
    EXPECT_TRUE(joined.objectiveContainer->ActiveSelf());
    EXPECT_EQ(joined.winsProgressLabel->text(), "4");
    ASSERT_EQ(joined.lossBoxes.size(), 3u);
    EXPECT_TRUE(joined.lossBoxes[0]->ActiveSelf() && joined.lossBoxes[1]->ActiveSelf());
    EXPECT_FALSE(joined.lossBoxes[2]->ActiveSelf());
    // The parent of the unfilled box stays on, so the third loss still shows as an empty place.
    EXPECT_TRUE(joined.lossBoxes[2]->parent()->ActiveSelf());

    // Drops the calls recorded while the scene was built and refreshed, so the list compared below
    // comes from the press alone.
    CallLog::Of(screen.engine()).Clear();
    Entry(0).OnEventPressed();
    EXPECT_EQ(Calls("MainMenuUI.ShowFloatingText"), (Lines{"MainMenuUI.ShowFloatingText(\"Finish your challenge first\", (1, 1, 1, 1))"}));
    EXPECT_FALSE(popup().IsDisplayed());
    // The joined entry reopens its track with the opening animation.
    page().ShowChallengeSelectionScreen();
    // The track was already showing after Refresh. Without seeing it hidden here, the check after
    // the press would prove nothing.
    EXPECT_FALSE(track().object().ActiveSelf());
    page().challengeProgressUI->openPending = false;
    Entry(1).OnEventPressed();
    EXPECT_TRUE(track().object().ActiveSelf());
    EXPECT_FALSE(Active("SelectionPage"));
}

// Levels are stored one lower than players count them: a minimum of 6 is announced as level 7, and
// a stored level of 6 is enough.
TEST_P(ChallengeTables, AnEntryPressBelowTheLevelNamesTheLevelAsPlayersCountIt) {
    master().CurrentChallenges->minPlayerLevel = 6;
    progress().Level = 5;
    Refresh({Rule("A", true)});
    CallLog::Of(screen.engine()).Clear();
    Entry(0).OnEventPressed();
    EXPECT_EQ(Calls("MainMenuUI.ShowFloatingText"), (Lines{"MainMenuUI.ShowFloatingText(\"Challenges open at level 7\", (1, 1, 1, 1))"}));
    // No Refresh follows this change, so the second press shows that the level is read at the
    // press and not when the entry was filled.
    progress().Level = 6;
    Entry(0).OnEventPressed();
    EXPECT_TRUE(popup().IsDisplayed());
}

// The popup is shown directly, without a Refresh, so the button depends on the rule, the clock and
// the record and not on the list.
TEST_P(ChallengeTables, TheJoinButtonShowsOnlyForAStartedChallengeWhileInNone) {
    struct Case {
        std::string name;
        double startHours;
        std::string joined;
        bool shown;
    };
    // A start equal to now counts as started. In the last row the challenge itself has started,
    // but the player is in another one, and that alone hides the button.
    const std::vector<Case> cases = {
        {"started", -1, "", true},
        {"starts exactly now", 0, "", true},
        {"upcoming", 1, "", false},
        {"in another challenge", -1, "OTHER", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Join(c.joined);
        popup().Show(Rule("X", false, c.startHours, 24, 2));
        EXPECT_EQ(screen.Find("ChallengeInfoPopup/Panel/Content/JoinButton").ActiveSelf(), c.shown);
        // The spacer goes with the button, so it leaves no gap when the button is hidden.
        EXPECT_EQ(popup().cotdSpacer->ActiveSelf(), c.shown);
        popup().Hide();
    }
}

// The order of precedence is seen in the rows: cards win over gems, a chest wins over gold. There
// are four slots, while the top reward is taken from the end of the whole list.
TEST_P(ChallengeTables, TheRewardSlotsTakeTheFirstKindThatApplies) {
    SDD::ChallengeRule rule = Rule("R", true);
    const auto reward = [](int32_t wins, int32_t gold, int32_t gems, int32_t dust, std::vector<SDD::GenericChestAward> chests,
                           std::vector<std::pair<int32_t, int32_t>> cards) {
        SDD::OneTimeChallengeRewardRule r;
        r.WinsRequired = wins;
        r.GoldAward = gold;
        r.GemAward = gems;
        r.DustAward = dust;
        r.ChestAwards = std::move(chests);
        // The card map exists even when it holds no cards, so the rows for chests, gold and
        // nothing also check that an empty map is not taken for a card reward.
        r.CardAward.emplace();
        for (auto [card, copies] : cards) r.CardAward->Add(card, copies);
        return r;
    };
    // Card 72 is uncommon, 52 common; the map keeps the data's order.
    rule.OneTimeRewards = std::vector<SDD::OneTimeChallengeRewardRule>{
        reward(1, 0, 30, 0, {}, {{72, 4}, {52, 9}}),   // cards and gems: a card reward
        reward(2, 500, 0, 0, {{.ChestId = 2}}, {}),    // a chest before gold
        reward(3, 0, 0, 0, {}, {}),                    // nothing: the slot keeps what it had
        reward(5, 0, 0, 0, {{.ChestId = 3}, {.ChestId = 3}}, {}),
        reward(7, 80, 0, 0, {}, {}),                   // a fifth: no slot for it
    };
    popup().Show(rule);
    ASSERT_EQ(popup().oneTimeRewardIcons.size(), 4u);
    const SpriteManager& s = sprites();
    // Card 72 is listed first, so the slot takes its rarity colour, index 1, and its 4 copies. The
    // 9 copies of card 52 do not count.
    EXPECT_EQ(popup().oneTimeRewardIcons[0]->sprite, s.cardIcon);
    EXPECT_EQ(popup().oneTimeRewardIcons[0]->color, s.cardRarityColor[1]);
    EXPECT_EQ(popup().oneTimeRewardAmountLabels[0]->text(), "x4");
    EXPECT_EQ(popup().oneTimeRewardAtWinsLabels[0]->text(), "At 1 wins");
    EXPECT_EQ(popup().oneTimeRewardIcons[1]->sprite, s.chestIcon);
    EXPECT_EQ(popup().oneTimeRewardAmountLabels[1]->text(), "x1");
    EXPECT_EQ(popup().oneTimeRewardIcons[3]->sprite, s.chestIcon);
    // Two awards of the same chest share one slot and are counted.
    EXPECT_EQ(popup().oneTimeRewardAmountLabels[3]->text(), "x2");
    // Slot 2 is covered here: its reward gives nothing, yet the slot stays visible.
    for (size_t i = 0; i < 4; ++i) EXPECT_TRUE(popup().oneTimeRewardIcons[i]->object().parent()->ActiveSelf()) << i;
    // The top reward is the last rule's, also beyond the slots: 80 gold.
    EXPECT_EQ(popup().winsRewardLabel->text(), "7 wins reward");
    EXPECT_EQ(popup().topOneTimeRewardIcon->sprite, s.goldCardSprite);
    EXPECT_EQ(popup().topOneTimeRewardLabel->text(), "x80");
    EXPECT_FALSE(popup().topOneTimeRewardChest->object().parent()->ActiveSelf());

    // Fewer rewards hide the other slots.
    rule.OneTimeRewards->resize(1);
    popup().Show(rule);
    EXPECT_TRUE(popup().oneTimeRewardIcons[0]->object().parent()->ActiveSelf());
    EXPECT_FALSE(popup().oneTimeRewardIcons[1]->object().parent()->ActiveSelf());
    // The top place shows the card's own picture, where the small slot shows the general card
    // icon.
    EXPECT_EQ(popup().topOneTimeRewardIcon->sprite, s.SpriteAt(s.cardSprites, 72, "cardSprites"));
    EXPECT_EQ(popup().topOneTimeRewardLabel->text(), "x4");

    // A card the rules lack shows the card icon untinted.
    rule.OneTimeRewards->front().CardAward.emplace();
    rule.OneTimeRewards->front().CardAward->Add(9999, 2);
    popup().Show(rule);
    EXPECT_EQ(popup().oneTimeRewardIcons[0]->sprite, s.cardIcon);
    // The same icon was tinted for card 72 just before, so white also shows that the old tint does
    // not remain.
    EXPECT_EQ(popup().oneTimeRewardIcons[0]->color, Platform::Colors::White);
    EXPECT_EQ(popup().oneTimeRewardAmountLabels[0]->text(), "x2");
}

// The top place writes no number for a single chest, unlike the small slots, which write x1.
TEST_P(ChallengeTables, OneChestOnTopShowsNoCountAndTwoShowX2) {
    struct Case {
        std::string name;
        int chests;
        std::string label;
    };
    for (const Case& c : std::vector<Case>{{"one", 1, ""}, {"two", 2, "x2"}}) {
        SCOPED_TRACE(c.name);
        SDD::ChallengeRule rule = Rule("C", true);
        SDD::OneTimeChallengeRewardRule reward;
        reward.WinsRequired = 4;
        reward.ChestAwards = std::vector<SDD::GenericChestAward>(static_cast<size_t>(c.chests), SDD::GenericChestAward{.ChestId = 2});
        rule.OneTimeRewards = std::vector<SDD::OneTimeChallengeRewardRule>{reward};
        popup().Show(rule);
        // The frame lets the replaced art leave the scene before the slot's children are counted.
        screen.Step();
        EXPECT_EQ(popup().topOneTimeRewardLabel->text(), c.label);
        ASSERT_TRUE(popup().topOneTimeRewardChest);
        EXPECT_TRUE(popup().topOneTimeRewardChest->object().parent()->ActiveSelf());
        // A chest is shown as art in its own holder, so the flat icon has to give way to it.
        EXPECT_FALSE(popup().topOneTimeRewardIcon->object().ActiveSelf());
        EXPECT_EQ(screen.Find("ChallengeInfoPopup/Panel/Content/TopReward/ChestSlot").transform().ChildCount(), 1u)
            << "the chest's art replaces the old one";
        popup().Hide();
    }
}

TEST_P(ChallengeTables, TheOpeningPlaysOnlyWhenThePopupIsNotShownYet) {
    popup().Show(Rule("A", true));
    const std::vector<Toolkit::TimelineStep> expected = {{"background fades in", 0, 0.5f}, {"content grows", 0, 0.25f}};
    EXPECT_EQ(popup().steps, expected);
    // No frame has passed since Show, so the fade is still at its start.
    EXPECT_FLOAT_EQ(popup().backgroundFade->color.a, 0);
    // 30 frames of 1/30 second make one second, longer than the 0.5 and 0.25 of the two steps, so
    // both have reached their end values.
    screen.Step(30, 1.0f / 30);
    EXPECT_NEAR(popup().backgroundFade->color.a, 0.55f, 1e-4f);
    EXPECT_NEAR(popup().mainContentContainer->transform().localScale().x, 1, 1e-4f);
    // Empties the record of steps, so anything found in it afterwards comes from the second Show.
    popup().steps.clear();
    popup().Show(Rule("B", true));
    EXPECT_TRUE(popup().steps.empty()) << "a displayed popup is refilled without animating";
    // An opening played again would have put the fade back to 0.
    EXPECT_NEAR(popup().backgroundFade->color.a, 0.55f, 1e-4f);
}

// Presses run over every reward, including the fifth, which has no slot, and over positions
// outside the list.
TEST_P(ChallengeTables, ARewardSlotOpensTheCardsOrTheChestsInformation) {
    SDD::ChallengeRule rule = Rule("R", true);
    SDD::OneTimeChallengeRewardRule card, chest, playerTier, unknown, gems;
    card.CardAward.emplace();
    card.CardAward->Add(72, 3);
    chest.ChestAwards = std::vector<SDD::GenericChestAward>{{.ChestId = 2, .ChestTier = 5}};
    // The award's own tier of 1 must not be used: with the player's Tier at 11, the popup is
    // expected to get tier 8.
    playerTier.ChestAwards = std::vector<SDD::GenericChestAward>{{.ChestId = 3, .ChestTier = 1, .UsePlayerTier = true}};
    unknown.ChestAwards = std::vector<SDD::GenericChestAward>{{.ChestId = 99}};
    gems.GemAward = 10;
    rule.OneTimeRewards = std::vector<SDD::OneTimeChallengeRewardRule>{card, chest, playerTier, unknown, gems};
    progress().Tier = 11;
    popup().Show(rule);
    CallLog::Of(screen.engine()).Clear();
    // 0 is the card, 1 to 3 are the chests and 4 is the gems, which have no information to open. 5
    // and -1 lie outside the list and have to be ignored.
    for (int32_t i : {0, 1, 2, 3, 4, 5, -1}) popup().OnOneTimeRewardInfoPress(i);
    EXPECT_EQ(Calls("InfoPanelUI."), (Lines{"InfoPanelUI.InitializeCardUI({}, false)"}));
    // The two false values mean that no chest is unlocking and this one can't be unlocked, and the
    // callbacks are null, so the popup just informs. An unknown chest, 99, still opens it, with no
    // name and tier 0.
    EXPECT_EQ(Calls("UnlockChestPopup."),
              (Lines{"UnlockChestPopup.Show({PlayerModelCoordinator}, \"Silver_Name\", 2, 5, 2147483647, false, false, null, null, null)",
                     "UnlockChestPopup.Show({PlayerModelCoordinator}, \"Gold_Name\", 3, 8, 2147483647, false, false, null, null, null)",
                     "UnlockChestPopup.Show({PlayerModelCoordinator}, \"\", 99, 0, 2147483647, false, false, null, null, null)"}));
}

// Supplies the one backend the tests run on. Without an instantiation the TEST_P bodies would not
// run.
INSTANTIATE_TEST_SUITE_P(Headless, ChallengeTables, ::testing::Values(Backend::Headless), BackendName);

}  // namespace
}  // namespace Quarrystone::Drovn::Game::ScreenTesting
