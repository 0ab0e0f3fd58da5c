// The joined challenge's track in the menu scene on the headless engine: the win slots and their
// reward states, the loss marks, the counters, the countdown, the end chest, and a one-time reward
// from the win that earns it to its collection.

#include <gtest/gtest.h>

#include <algorithm>

#include "presentation/headless/call_log.h"
#include "presentation/headless/tutorial.h"
#include "rules/meta_ruleset.h"
#include "rules/names.h"
#include "ui/menu/challenges/challenge_progress_ui.h"
#include "ui/menu/challenges/tests/support/challenges_scene.h"
#include "ui/toolkit/sprite_manager.h"

namespace Quarrystone::Drovn::Game::ScreenTesting {
namespace {

using State = ChallengeProgressDivider::RewardState;

// Builds a reward from its win count and coins alone. Card, chest and dust awards stay at their
// defaults, and the tests that need them fill them in on the returned rule.
SDD::OneTimeChallengeRewardRule Reward(int32_t wins, int32_t gold, int32_t gems = 0) {
    SDD::OneTimeChallengeRewardRule r;
    r.WinsRequired = wins;
    r.GoldAward = gold;
    r.GemAward = gems;
    return r;
}

// Drives the track inside the menu scene. A test sets the pending flags and claims first, because
// ShowRun writes the run and draws it in one go; what the track shows is then read back through
// Dividers, States and LitMarks. Settle moves time on for tests that start a sequence.
class ChallengeTrack : public ChallengesScene {
protected:
    // The cast is to a reference, so a page holding another kind of progress screen throws
    // std::bad_cast here instead of handing a null pointer to the test.
    ChallengeProgressTrack& track() { return dynamic_cast<ChallengeProgressTrack&>(*page().challengeProgressUI); }
    // Collects the slots in child order, so index i stands for win i + 1. The pointers are
    // gathered afresh on each call because a redraw replaces the slots; one kept from before a
    // redraw must not be used afterwards.
    std::vector<ChallengeProgressDivider*> Dividers() {
        std::vector<ChallengeProgressDivider*> found;
        Platform::Transform& slots = track().progressBarSeparatorParent->transform();
        for (size_t i = 0; i < slots.ChildCount(); ++i)
            if (auto* d = slots.Child(i).object().Find<ChallengeProgressDivider>()) found.push_back(d);
        return found;
    }
    // Same indexing as Dividers: the reward for win 3 is at index 2.
    std::vector<State> States() {
        std::vector<State> states;
        for (auto* d : Dividers()) states.push_back(d->rewardState);
        return states;
    }
    // The track of `rule` for a player `wins` and `losses` into it.
    void ShowRun(const SDD::ChallengeRule& rule, int32_t wins, int32_t losses, bool rewardAnimation = false) {
        // The record and the rule list are both written before the page draws. The rule must carry
        // an id, since it is dereferenced here, and the list afterwards holds this one rule only.
        // The list takes a copy, so a test that changes its local rule calls ShowRun again to
        // bring the change to the track.
        Join(*rule.Id, wins, losses);
        master().CurrentChallenges->Challenges = std::vector<SDD::ChallengeRule>{rule};
        page().ShowChallengeProgress(rewardAnimation);
    }
    // Counts marks by their own active flag, not by whether their row is visible. A run without a
    // loss limit therefore still counts three lit marks while the row that holds them is hidden.
    size_t LitMarks() {
        size_t lit = 0;
        for (const auto& mark : track().lossMarks) lit += mark->object().ActiveSelf() ? 1 : 0;
        return lit;
    }
    // Past the end of a win's or a loss's sequence.
    void Settle() { screen.Step(240, 1.0f / 60); }
    // Records the reward of that win count as claimed, under the same key the rules build from the
    // id and the wins. A claim alone makes the slot Collected; with a pending reward beside it the
    // slot is Earned, or Unearned while the win is still to be shown. The history and its list
    // must already exist.
    void Claim(const std::string& id, int32_t wins) {
        player().ChallengeHistory->ClaimedChallengeRewards->push_back(SDD::ChallengeHistory::ClaimedRewardKey(id, wins));
    }
};

TEST_P(ChallengeTrack, TwelveWinSlotsWithRewardsAtThreeAndTwelve) {
    SDD::ChallengeRule rule = Rule("T", true);
    rule.MaxWins = 12;
    rule.OneTimeRewards = std::vector<SDD::OneTimeChallengeRewardRule>{Reward(3, 100), Reward(12, 0, 20)};
    ShowRun(rule, 0, 0);
    ASSERT_EQ(Dividers().size(), 12u);
    std::vector<State> expected(12, State::Hidden);
    // Rewards sit one below their win count: wins 3 and 12 land at indices 2 and 11. The ten slots
    // without a reward stay Hidden.
    expected[2] = expected[11] = State::Unearned;
    EXPECT_EQ(States(), expected);
    EXPECT_FALSE(Dividers()[0]->dividerIcon->ActiveSelf()) << "the first slot has no line";
    EXPECT_TRUE(Dividers()[1]->dividerIcon->ActiveSelf());
    // The offset is the direction in which a slot's popup is pushed to stay inside the bar: right
    // for the first slot, left for the last, none in between.
    EXPECT_EQ(Dividers()[0]->popupOffset, 1);
    EXPECT_EQ(Dividers()[5]->popupOffset, 0);
    EXPECT_EQ(Dividers()[11]->popupOffset, -1);
    const SpriteManager& s = *SpriteManager::instance(screen.engine());
    EXPECT_EQ(Dividers()[2]->dividerRewardIcon->sprite, s.goldIcon);
    EXPECT_EQ(Dividers()[11]->dividerRewardIcon->sprite, s.gemIcon);
    // A redraw replaces the slots.
    page().ShowChallengeProgress(false);
    screen.Step();
    EXPECT_EQ(Dividers().size(), 12u);

    // Two rewards at one win count: the later one in the list.
    rule.OneTimeRewards = std::vector<SDD::OneTimeChallengeRewardRule>{Reward(3, 100), Reward(3, 0, 5)};
    ShowRun(rule, 0, 0);
    screen.Step();
    EXPECT_EQ(Dividers()[2]->oneTimeReward.GemAward, 5);
    EXPECT_EQ(Dividers()[2]->dividerRewardIcon->sprite, s.gemIcon);

    // One slot: its offset is 1; no slot: an empty bar.
    rule.MaxWins = 1;
    ShowRun(rule, 0, 0);
    screen.Step();
    ASSERT_EQ(Dividers().size(), 1u);
    // A single slot is both the first and the last one. The rule for the first decides, giving 1
    // and not -1.
    EXPECT_EQ(Dividers()[0]->popupOffset, 1);
    rule.MaxWins = 0;
    ShowRun(rule, 0, 0);
    screen.Step();
    EXPECT_TRUE(Dividers().empty());
    // With no wins to reach, the share of wins would be 0 / 0. The bar has to stand at exactly 0,
    // and a NaN would fail this comparison.
    EXPECT_EQ(track().progressBar->value(), 0);
}

TEST_P(ChallengeTrack, LossesLightAtMostThreeMarksAndNoLimitHidesTheRow) {
    struct Case {
        std::string name;
        int32_t maxLosses, losses;
        size_t lit;
        bool row, battle;
        float winsBound;
    };
    // Lit marks follow the losses up to the three marks there are, so 4 losses of 5 light 3. The
    // battle button goes only when a limit is reached: 3 of 3 hides it, while 7 losses with a
    // limit of 0 leave it, as 0 means no limit. Without the loss row the wins area reaches down to
    // 0.25 instead of 0.55.
    const std::vector<Case> cases = {
        {"one of three", 3, 1, 1, true, true, 0.55f},
        {"three of three: over", 3, 3, 3, true, false, 0.55f},
        {"four", 5, 4, 3, true, true, 0.55f},
        {"no limit", 0, 7, 3, false, true, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SDD::ChallengeRule rule = Rule("L", true);
        rule.MaxLosses = c.maxLosses;
        ShowRun(rule, 2, c.losses);
        EXPECT_EQ(LitMarks(), c.lit);
        EXPECT_EQ(track().lossesContainer->ActiveSelf(), c.row);
        EXPECT_EQ(track().battleButton->ActiveSelf(), c.battle);
        // The bound belongs to the label's grandparent, the area that grows when the loss row is
        // hidden, not to the label itself. Moving the label to another depth in the layout breaks
        // this lookup.
        auto& wins = *track().winsLabel->object().parent()->parent()->Find<Platform::RectTransform>();
        EXPECT_FLOAT_EQ(wins.anchorMin().y, c.winsBound);
    }
}

TEST_P(ChallengeTrack, TheCountersHoldTheChestOfTheDisplayedWins) {
    SDD::ChallengeRule rule = Rule("C", true);
    // The chest grows by a fixed step per win, so at 3 wins the gold is 100 + 1250 * 3 = 3850 and
    // the cards are 4 + 2 * 3 = 10. The gold total is written with a thousands separator, the gain
    // of the next win without one.
    rule.ChestContents->GoldMinBase = 100;
    rule.ChestContents->GoldMinPerTier = 1250;
    rule.ChestContents->CardCountBase = 4;
    rule.ChestContents->CardCountPerTier = 2;
    ShowRun(rule, 3, 0);
    EXPECT_EQ(track().currentGoldCount, 100 + 1250 * 3);
    EXPECT_EQ(track().currentGoldLabel->text(), "3,850");
    EXPECT_EQ(track().currentCardLabel->text(), "10");
    EXPECT_EQ(track().nextGoldLabel->text(), "+1250");
    EXPECT_EQ(track().winsLabel->text(), "3");
    EXPECT_NEAR(track().progressBar->value(), 3.0f / 12, 1e-6f);
    // A win still to be shown counts one less.
    track().victoryPending = true;
    page().ShowChallengeProgress(false);
    EXPECT_EQ(track().currentGoldCount, 100 + 1250 * 2);
    EXPECT_EQ(track().winsLabel->text(), "2");
    // The pending flag drops as soon as the animation starts, while the in-progress flag stays up
    // until the sequence has ended. Only then does the label move from the 2 wins drawn before to
    // the 3 in the record.
    track().AnimateWin();
    EXPECT_FALSE(track().victoryPending);
    EXPECT_TRUE(track().animateWinInProgress);
    Settle();
    EXPECT_FALSE(track().animateWinInProgress);
    EXPECT_EQ(track().winsLabel->text(), "3");
    EXPECT_EQ(track().currentGoldCount, 100 + 1250 * 3) << "the count-up ends where the redraw draws";
    EXPECT_EQ(track().currentGoldLabel->text(), "3,850");
    EXPECT_EQ(track().currentCardCount, 10);
}

TEST_P(ChallengeTrack, ALossDropsItsMarkInAndWithoutALimitOnlyRedraws) {
    struct Case {
        std::string name;
        int32_t maxLosses, losses;
        bool animated;
        size_t lit;
    };
    // A mark drops in only when the run has a limit and the latest loss has a mark of its own. The
    // second loss of three has one; the fifth loss of six does not, as there are three marks; with
    // no losses there is nothing to drop.
    const std::vector<Case> cases = {
        {"the second of three", 3, 2, true, 2},
        {"no loss limit (its row hidden)", 0, 2, false, 2},
        {"past the marks", 6, 5, false, 3},
        {"none counted", 3, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SDD::ChallengeRule rule = Rule("X", true);
        rule.MaxLosses = c.maxLosses;
        track().lossPending = true;
        ShowRun(rule, 1, c.losses);
        // Where the slots stand before the loss: the shakes bring them back there.
        struct Place {
            glm::vec2 at;
            float turn;
        };
        const auto places = [&] {
            std::vector<Place> found;
            for (const auto& mark : track().lossMarks) {
                // The position is taken from the mark's parent, the slot, because that is what
                // shakes. The turn is the rotation about the z axis in degrees.
                auto& slot = *mark->object().parent()->Find<Platform::RectTransform>();
                found.push_back({slot.anchoredPosition(), glm::degrees(glm::roll(slot.transform().localRotation()))});
            }
            return found;
        };
        const std::vector<Place> before = places();
        track().AnimateLoss();
        EXPECT_FALSE(track().lossPending);
        if (c.maxLosses == 0) {
            EXPECT_FALSE(track().animateLossInProgress) << "the menu's events need not wait";
        }
        // The step is found by its name, so renaming it in the track makes the animated case fail
        // here even though the animation still plays.
        const bool marked = std::find_if(track().lossSteps.begin(), track().lossSteps.end(),
                                         [](const Toolkit::TimelineStep& s) { return s.what == "mark lands"; }) != track().lossSteps.end();
        EXPECT_EQ(marked, c.animated);
        if (c.animated) {
            // 90 frames of 1/60 s are 1.5 s into the sequence: after the landing and before the
            // shakes have died down. Changing the timing of the sequence can move this sample
            // outside the shakes.
            screen.Step(90, 1.0f / 60);   // the mark has landed: the shakes run
            const std::vector<Place> shaking = places();
            bool moved = false;
            for (size_t k = 0; k < shaking.size(); ++k)
                moved = moved || shaking[k].at != before[k].at || shaking[k].turn != before[k].turn;
            EXPECT_TRUE(moved) << "the slots rattle with the new mark";
        }
        Settle();
        EXPECT_FALSE(track().animateLossInProgress);
        EXPECT_EQ(LitMarks(), c.lit);
        const std::vector<Place> after = places();
        for (size_t k = 0; k < after.size(); ++k) {
            EXPECT_NEAR(after[k].at.x, before[k].at.x, 1e-3f);
            EXPECT_NEAR(after[k].at.y, before[k].at.y, 1e-3f);
            // The turn is compared with 0 rather than with the earlier value, so a slot has to end
            // upright. The positions have to return to where they were.
            EXPECT_NEAR(after[k].turn, 0, 1e-3f);
        }
        // The track is the same object in each pass, and the search above looks at what its step
        // list holds. Left in place, the landing of the first case could be found in the second,
        // which must have none.
        track().lossSteps.clear();
    }
}

TEST_P(ChallengeTrack, AnEarnedRewardIsUnearnedBeforeItsWinEarnedAfterAndCollectedOnThePress) {
    SDD::ChallengeRule rule = Rule("R", true);
    rule.OneTimeRewards = std::vector<SDD::OneTimeChallengeRewardRule>{Reward(3, 250)};
    Claim("R", 3);
    auto reward = std::make_shared<SDD::GenericRewardPayload>();
    reward->GoldAwarded = 250;
    // The claim is already in the record and the payload is waiting, so only the pending win keeps
    // the reward from showing. With it the track draws 3 - 1 = 2 wins, which is short of the 3
    // required.
    ChallengeProgressUI::shared(screen.engine()).pendingOneTimeReward = reward;
    track().victoryPending = true;
    ShowRun(rule, 3, 0);
    EXPECT_EQ(States()[2], State::Unearned) << "one win less is shown";
    track().AnimateWin();
    Settle();
    EXPECT_EQ(States()[2], State::Earned);
    EXPECT_TRUE(Dividers()[2]->glow->ActiveSelf());
    EXPECT_TRUE(track().rewardPopupVisible);
    CallLog::Of(screen.engine()).Clear();
    // The press collects only on the challenges page; its release closes the popup all the same,
    // and the next redraw opens it again.
    screen.ClickAt({10, 10});
    EXPECT_NE(ChallengeProgressUI::shared(screen.engine()).pendingOneTimeReward, nullptr);
    EXPECT_FALSE(track().rewardPopupVisible);
    EXPECT_FALSE(Dividers()[2]->PopupOpen());
    page().ShowChallengeProgress(false);
    screen.Step();
    EXPECT_TRUE(track().rewardPopupVisible);
    // Pages are counted from 0, so 4 is the fifth page, the challenges page. The same click that
    // collected nothing before now takes the pending reward.
    menu().currentPage = 4;
    screen.ClickAt({10, 10});
    screen.Step();
    EXPECT_EQ(ChallengeProgressUI::shared(screen.engine()).pendingOneTimeReward, nullptr);
    EXPECT_FALSE(track().rewardPopupVisible);
    EXPECT_EQ(States()[2], State::Collected);
    EXPECT_EQ(Dividers()[2]->dividerRewardIcon->sprite, SpriteManager::instance(screen.engine())->checkIcon);
    // The log was cleared before the first click, so the single line also shows that the click off
    // the page added nothing to the header.
    EXPECT_EQ(CallLog::Of(screen.engine()).LinesStartingWith("MainMenuUI.AddHeaderStats").size(), 1u);
    // A claimed reward with nothing pending stays collected; an unclaimed one is still to win.
    rule.OneTimeRewards->push_back(Reward(6, 10));
    ShowRun(rule, 7, 0);
    screen.Step();
    EXPECT_EQ(States()[2], State::Collected);
    // The run stands at 7 wins, past the 6 required, yet the slot is not collected. The state
    // follows the claims in the record, not the number of wins alone.
    EXPECT_EQ(States()[5], State::Unearned);
}

TEST_P(ChallengeTrack, AFinishedRunShowsItsChestAndOpensItOnlyWhenNothingIsPending) {
    SDD::ChallengeRule rule = Rule("F", true);
    rule.MaxWins = 4;
    rule.OneTimeRewards = std::vector<SDD::OneTimeChallengeRewardRule>{Reward(4, 50)};
    Claim("F", 4);
    // The payload is empty. That it is there at all is enough to hold back the completion display
    // and keep the chest button off.
    ChallengeProgressUI::shared(screen.engine()).pendingOneTimeReward = std::make_shared<SDD::GenericRewardPayload>();
    ShowRun(rule, 4, 0, true);
    EXPECT_TRUE(track().challengeComplete);
    EXPECT_TRUE(track().rewardChestContainer->ActiveSelf());
    EXPECT_FALSE(track().challengeCompleteShowing) << "the reward waits to be collected first";
    EXPECT_FALSE(track().challengeChestButton->interactable);
    EXPECT_FALSE(track().battleButton->ActiveSelf());
    EXPECT_FALSE(track().backButton->ActiveSelf());
    // Collected, the redraw draws the chest without the display, ready to open.
    track().OnOneTimeRewardProgressPress();
    EXPECT_FALSE(track().challengeCompleteShowing);
    EXPECT_TRUE(track().challengeChestButton->interactable);
    ShowRun(rule, 4, 0, true);
    EXPECT_TRUE(track().challengeCompleteShowing);
    EXPECT_FALSE(track().challengeChestButton->interactable) << "until the display has settled";
    // A copy, not a reference, so that the list can be compared with itself after the second Show.
    // A restarted display would lay its steps out again.
    const auto steps = track().completeSteps;
    ShowRun(rule, 4, 0, true);
    EXPECT_EQ(track().completeSteps, steps) << "a Show while the display is up does nothing";
    EXPECT_FALSE(track().backgroundButton->interactable);
    EXPECT_TRUE(track().shine->IsPlaying());
    Settle();
    EXPECT_TRUE(track().challengeChestButton->interactable);
    EXPECT_TRUE(track().backgroundButton->interactable);
    EXPECT_NEAR(track().backgroundFade->color.a, 0.85f, 1e-4f);
    EXPECT_EQ(track().text->transform().localScale(), glm::vec3(1));
    EXPECT_EQ(track().rewardButtonContainer->transform().localScale(), glm::vec3(1));
    // Either answer will do, because an effect can have stopped emitting while its last particles
    // are still alive.
    EXPECT_TRUE(track().textEffect->IsPlaying() || track().textEffect->IsAlive());
    EXPECT_TRUE(track().rewardCanvas->Enabled());
    track().OnChallengeChestPress();
    EXPECT_FALSE(track().challengeCompleteShowing);
    EXPECT_FALSE(track().challengeChestButton->interactable);
    EXPECT_FALSE(track().rewardCanvas->Enabled()) << "the end chest's display goes";
    for (Platform::ParticleSystem* effect : {track().shine.get(), track().textShine.get(), track().textEffect.get()}) {
        EXPECT_FALSE(effect->IsEmitting());
        // No particles may be left either: stopping the emission alone would let the old ones live
        // on after the display has gone.
        EXPECT_EQ(effect->ParticleCount(), 0);
    }
}

// The end chest's press asks for the chest only when the record says the run is over; either way
// the completion display closes and the page swipes again.
TEST_P(ChallengeTrack, TheEndChestAsksForTheChestOnlyForARunTheRecordCallsOver) {
    struct Case {
        std::string name;
        int32_t winsWhenPressed;
        bool asks;
    };
    const std::vector<Case> cases = {{"over", 4, true}, {"not over by the record", 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SDD::ChallengeRule rule = Rule("P", true);
        rule.MaxWins = 4;
        track().victoryPending = true;
        // The run is drawn as 3 wins because of the pending victory, and AnimateWin takes it to 4
        // of 4, which opens the completion display. The first Settle runs through the win, the
        // second through the display.
        ShowRun(rule, 4, 0);
        track().AnimateWin();
        Settle();
        ASSERT_TRUE(track().challengeCompleteShowing);
        Settle();
        // The record is rewritten while the display is up, so in the second case the screen shows
        // a finished run and the record holds 2 wins of 4. The press has to go by the record.
        Join("P", c.winsWhenPressed, 0);
        CallLog::Of(screen.engine()).Clear();
        track().OnChallengeChestPress();
        EXPECT_EQ(CallLog::Of(screen.engine()).LinesStartingWith("ChestPopupUI.Initialize").size(), c.asks ? 1u : 0u);
        EXPECT_FALSE(track().challengeCompleteShowing);
        EXPECT_EQ(CallLog::Of(screen.engine()).LinesStartingWith("MainMenuUI.SetScrollLock(false, -130)").size(), 1u);
        // The markers wait for the chest popup's queue to end, when it shows a chest.
        EXPECT_EQ(ChallengeProgressDivider::DisableRendering(screen.engine()), c.asks);
        // The switch belongs to the engine and outlives the redraw. No chest popup finishes its
        // queue in this test, so the markers are turned back on by hand for the next case.
        track().SetDividerCanvases(true);
    }
}

TEST_P(ChallengeTrack, TheCountdownStartsEndsAndHides) {
    struct Case {
        std::string name;
        bool standard;
        double start, end;
        std::string prefix;   // empty: hidden
    };
    // Start and end are offsets from now, negative ones in the past. A standard challenge shows no
    // countdown even with an end ahead, and an event whose end has passed hides its label too.
    const std::vector<Case> cases = {
        {"standard", true, -1, 24, ""},
        {"upcoming", false, 2, 24, "Starts in "},
        {"running", false, -1, 24, "Ends in "},
        {"ended", false, -5, -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowRun(Rule("D", c.standard, c.start, c.end, 3), 0, 0);
        const bool shown = track().timeRemainingLabel->object().ActiveSelf();
        EXPECT_EQ(shown, !c.prefix.empty());
        if (shown) {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test. The time that follows the prefix is left unchecked.
            EXPECT_EQ(track().timeRemainingLabel->text().rfind(c.prefix, 0), 0u) << track().timeRemainingLabel->text();
        }
    }
}

TEST_P(ChallengeTrack, TheOpeningPlaysWhenAskedAndTheMirrorsFade) {
    // The draw uses the flag up, so the opening plays for this Show and not again for the next. It
    // has to be set before ShowRun.
    page().challengeProgressUI->openPending = true;
    ShowRun(Rule("O", true), 0, 0);
    EXPECT_FALSE(track().openPending);
    ASSERT_FALSE(track().openSteps.empty());
    EXPECT_EQ(track().openSteps.front().what, "banner fades in");
    screen.Step(60, 1.0f / 60);
    EXPECT_FLOAT_EQ(track().bannerGroup->alpha, 1);
    EXPECT_FLOAT_EQ(track().infoContainerGroup->alpha, 1);

    auto& group = *track().runePointsUI->Find<Platform::CanvasGroup>();
    EXPECT_FLOAT_EQ(group.alpha, 0);
    track().ShowRunePoints();
    screen.Step(30, 1.0f / 60);
    EXPECT_FLOAT_EQ(group.alpha, 1);
    track().HideRunePoints();
    // Half a second after the call the group is still opaque, as the delay is one second. The 60
    // frames that follow bring the total to 1.5 s, by which time the delay and the fade are both
    // over.
    screen.Step(30, 1.0f / 60);
    EXPECT_FLOAT_EQ(group.alpha, 1) << "a second before it fades";
    screen.Step(60, 1.0f / 60);
    EXPECT_FLOAT_EQ(group.alpha, 0);
}

// The markers and their popups: what each kind of reward shows, where the popups at the ends sit,
// what a tap on a popup opens, and how a popup closes.
TEST_P(ChallengeTrack, EachRewardKindHasItsMarkerAndItsPopup) {
    SDD::MetaCardRule universal;
    universal.CardId = 60;   // a card the rules lack
    universal.CardType = SDD::CardType::Universal;
    universal.Rarity = SDD::Rarity::Heroic;
    // The card has to be in the ruleset before the track is drawn, since its universal type and
    // heroic rarity are what choose the icon and the name expected below.
    master().MetaRuleset->Cards->push_back(universal);
    const auto cards = [](int32_t wins, int32_t card, int32_t copies) {
        SDD::OneTimeChallengeRewardRule r = Reward(wins, 0);
        r.CardAward->Add(card, copies);
        return r;
    };
    // Makes the given number of identical chests. One chest shows no amount and three show "x3",
    // which is why both counts are used.
    const auto chests = [](int32_t wins, size_t count) {
        SDD::OneTimeChallengeRewardRule r = Reward(wins, 0);
        r.ChestAwards = std::vector<SDD::GenericChestAward>(count, SDD::GenericChestAward{.ChestId = 2, .ChestTier = 4});
        return r;
    };
    SDD::OneTimeChallengeRewardRule dust = Reward(7, 0);
    dust.DustAward = 1500;
    SDD::ChallengeRule rule = Rule("K", true);
    rule.MaxWins = 8;
    // Card 72 is uncommon.
    rule.OneTimeRewards = std::vector<SDD::OneTimeChallengeRewardRule>{
        cards(1, 60, 2), cards(2, 72, 3), chests(3, 1), chests(4, 3), Reward(5, 0, 40), Reward(6, 2500), dust, Reward(8, 0, 1)};
    // Each of the 8 slots gets one reward. The gem reward at win 8 is not in the table below; it
    // is there so that the last slot has a popup whose position can be measured.
    ShowRun(rule, 0, 0);
    const SpriteManager& s = *SpriteManager::instance(screen.engine());
    // The slot is 0-based. For a chest only the chest amount is checked, otherwise the art and the
    // amount, so the fields of the other kind are left empty in the table.
    struct Case {
        size_t slot;
        std::string icon;
        Platform::Color tint;
        std::string art, amount, chestAmount, name;
        bool chest;
    };
    const Platform::Color white = Platform::Colors::White;
    // An ordinary card shares one marker icon and is told apart by the tint of its rarity, while a
    // universal card has its own sprite and stays white. Amounts of a thousand or more carry a
    // separator: 2500 gold reads "x2,500".
    const std::vector<Case> cases = {
        {0, s.universalHeroic, white, s.universalHeroic, "x2", "", std::string(SDD::Names::CardNames[60]) + "_NameRarity", false},
        {1, s.cardIcon, s.cardRarityColor[1], s.cardSprites[72], "x3", "", std::string(SDD::Names::CardNames[72]) + "_Name", false},
        {2, s.chestIcon, white, "", "", "", "Silver_Name", true},
        {3, s.chestIcon, white, "", "", "x3", "Silver_Name", true},
        {4, s.gemIcon, white, s.gemCardSprite, "x40", "", "Gems", false},
        {5, s.goldIcon, white, s.goldCardSprite, "x2,500", "", "Gold", false},
        {6, s.dustIcon, white, s.dustCardSprite, "x1,500", "", "Dust", false},
    };
    // Cleared once before the loop and not per case, because the counts after it add up the
    // presses of the seven popups: two cards and two chests, with nothing from gems, gold or dust.
    CallLog::Of(screen.engine()).Clear();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot + 1);
        ChallengeProgressDivider& d = *Dividers()[c.slot];
        EXPECT_EQ(d.dividerRewardIcon->sprite, c.icon);
        EXPECT_EQ(d.dividerRewardIcon->color, c.tint);
        EXPECT_FALSE(d.glow->ActiveSelf());
        EXPECT_FALSE(d.PopupOpen()) << "a reward still to win keeps its popup closed";
        d.OnRewardPress();
        EXPECT_TRUE(d.PopupOpen());
        EXPECT_TRUE(track().rewardPopupVisible);
        EXPECT_FALSE(d.collectLabel->object().ActiveSelf()) << "nothing to collect yet";
        EXPECT_EQ(d.nameLabel->text(), c.name);
        EXPECT_EQ(d.rewardChestPopup->object().parent()->ActiveSelf(), c.chest);
        EXPECT_EQ(d.rewardArtContainer->ActiveSelf(), !c.chest);
        if (c.chest) {
            EXPECT_EQ(d.chestAmountLabel->text(), c.chestAmount);
        } else {
            EXPECT_EQ(d.rewardDisplayIcon->sprite, c.art);
            EXPECT_EQ(d.rewardAmountLabel->text(), c.amount);
        }
        d.OnPopupPress();
        // The press on the popup releases somewhere: it closes.
        screen.ClickAt({5, 5});
        EXPECT_FALSE(d.PopupOpen());
        EXPECT_FALSE(track().rewardPopupVisible);
    }
    // Only cards and chests open information: the card at level 0, the chest as a description.
    EXPECT_EQ(CallLog::Of(screen.engine()).LinesStartingWith("InfoPanelUI.InitializeCardUI").size(), 2u);
    EXPECT_EQ(CallLog::Of(screen.engine()).LinesStartingWith("UnlockChestPopup.Show").size(), 2u);

    // The popups of the ends sit 24 units inwards.
    const auto popupX = [&](size_t slot) { return Dividers()[slot]->rewardDisplayPopup->Find<Platform::RectTransform>()->anchoredPosition().x; };
    // The shift is the slot's offset times 24: 1 gives 24 for the first slot, 0 leaves the fourth
    // in place, and -1 gives -24 for the eighth.
    EXPECT_FLOAT_EQ(popupX(0), 24);
    EXPECT_FLOAT_EQ(popupX(3), 0);
    EXPECT_FLOAT_EQ(popupX(7), -24);
}

TEST_P(ChallengeTrack, AnEarnedPopupOpensByItselfWithItsCollectLabelAndOpensNoInformation) {
    SDD::OneTimeChallengeRewardRule chest = Reward(2, 0);
    chest.ChestAwards = std::vector<SDD::GenericChestAward>{{.ChestId = 2}};
    SDD::ChallengeRule rule = Rule("E", true);
    rule.OneTimeRewards = std::vector<SDD::OneTimeChallengeRewardRule>{chest};
    Claim("E", 2);
    ChallengeProgressUI::shared(screen.engine()).pendingOneTimeReward = std::make_shared<SDD::GenericRewardPayload>();
    ShowRun(rule, 2, 0);
    // The reference stays valid to the end of the test because nothing is collected off the
    // challenges page, so no redraw replaces the slot.
    ChallengeProgressDivider& d = *Dividers()[1];
    ASSERT_EQ(d.rewardState, State::Earned);
    EXPECT_TRUE(d.PopupOpen());
    EXPECT_TRUE(d.glow->ActiveSelf());
    EXPECT_TRUE(d.collectLabel->object().ActiveSelf());
    EXPECT_TRUE(d.earnRewardEffect->IsPlaying());
    // A press leaves it open (off the challenges page it collects nothing); its release closes it.
    screen.Press({5, 5});
    EXPECT_TRUE(d.PopupOpen());
    CallLog::Of(screen.engine()).Clear();
    d.OnPopupPress();
    EXPECT_TRUE(CallLog::Of(screen.engine()).LinesStartingWith("UnlockChestPopup.").empty()) << "an earned reward is collected, not described";
    screen.Release();
    EXPECT_FALSE(d.PopupOpen());
}

TEST_P(ChallengeTrack, CollectingTakesTheChestsCoinsOutOfTheHeaderAndHidesTheMarkersWhileTheChestPopupShows) {
    SDD::ChallengeRule rule = Rule("H", true);
    rule.OneTimeRewards = std::vector<SDD::OneTimeChallengeRewardRule>{Reward(1, 0, 5), Reward(4, 20)};
    Claim("H", 1);
    auto reward = std::make_shared<SDD::GenericRewardPayload>();
    reward->GemsAwarded = 5;
    reward->GoldAwarded = 70;
    // Makes two chest payloads, of which only the first gets a reward. The second has no coins to
    // count, so it must be passed over when the header's amounts are added up.
    reward->ChestPayloads.emplace(2);
    SDD::ChestReward coins;
    coins.Gold = 70;
    coins.Gems = 3;
    (*reward->ChestPayloads)[0].Reward = coins;
    reward->CardPayloads = std::vector<SDD::CardRewardObject>{};
    ChallengeProgressUI::shared(screen.engine()).pendingOneTimeReward = reward;
    // The battle's end screen left the tutorial's blocker up.
    Platform::GameObject& blocker = screen.engine().CreateObject("ClickBlock");
    screen.engine().CreateObject("TutorialUI").Add<HeadlessTutorialUI>().clickBlock = blocker;
    ShowRun(rule, 1, 0);
    menu().currentPage = 4;
    CallLog::Of(screen.engine()).Clear();
    // A press without its release, so that the state between the two can be looked at: the reward
    // is collected on the press, and the chest popup's queue ends only with the release below.
    screen.Press({5, 5});
    EXPECT_FALSE(blocker.ActiveSelf());
    // Only the coins inside the chest are held back from the header. That is 3 gems, not the 5 of
    // the whole payload; the gold is 70 in both.
    EXPECT_EQ(CallLog::Of(screen.engine()).LinesStartingWith("HeaderStatAnimationUI.Remove"),
              (std::vector<std::string>{"HeaderStatAnimationUI.RemoveGoldDiff(70)", "HeaderStatAnimationUI.RemoveGemDiff(3)"}));
    EXPECT_EQ(CallLog::Of(screen.engine()).LinesStartingWith("MainMenuUI.SetScrollLock(false, -110)").size(), 1u);
    EXPECT_EQ(CallLog::Of(screen.engine()).LinesStartingWith("ChestPopupUI.QueueRewards").size(), 1u);
    // Redrawn while the chest popup shows the chest: the markers are made without their canvas.
    ASSERT_EQ(States()[0], State::Collected);
    // Looks at the canvas of the marker, not at its object. Slot 3 holds a reward that has not
    // been won, which shows that the switch covers more than the collected marker.
    const auto drawn = [&](size_t slot) { return Dividers()[slot]->dividerOneTimeContainer->Find<Platform::Canvas>()->Enabled(); };
    EXPECT_FALSE(drawn(0));
    EXPECT_FALSE(drawn(3));
    EXPECT_TRUE(ChallengeProgressDivider::DisableRendering(screen.engine()));
    // Its queue done, the chest popup turns them back on.
    screen.Release();
    EXPECT_TRUE(drawn(0));
    EXPECT_TRUE(drawn(3));
    EXPECT_FALSE(ChallengeProgressDivider::DisableRendering(screen.engine()));
}

// The fixture takes its backend as the parameter, so a backend added to this list runs the whole
// suite once more, with its name in the test names.
INSTANTIATE_TEST_SUITE_P(Headless, ChallengeTrack, ::testing::Values(Backend::Headless), BackendName);

}  // namespace
}  // namespace Quarrystone::Drovn::Game::ScreenTesting
