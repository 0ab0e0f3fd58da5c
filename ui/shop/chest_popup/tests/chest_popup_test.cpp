// The chest reward popup in the menu scene, on both backends, on the virtual clock: the chest's
// reply before and after its drop, the order of reveals with the balance counters, a draft's
// gold, an empty reward, the queue of cards before chests with its offer source, taps during a
// flip and on a held new card, the fan's places, the draft picks kept per chest until the last
// close, the card counter and its upgrade indicator, universal and maxed cards, and bad input
// (options without cards, an unknown rarity, a negative chest id, a card without a rule).

#include <gtest/gtest.h>

#include <cmath>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "platform/text/localization.h"
#include "rules/names.h"
#include "presentation/headless/call_log.h"
#include "presentation/headless/shop.h"
#include "ui/shop/chest_popup/chest_popup_template.h"
#include "ui/shop/chest_popup/chest_reward_popup.h"
#include "ui/testing/menu/menu_scene.h"
#include "ui/toolkit/popup_handler.h"

namespace Quarrystone::Drovn::Game::ScreenTesting {
namespace {

namespace SDD = SharedDataDefinitions;
using Card = SDD::CardRewardObject;

constexpr const char* kPopup = "MainMenuUI/ChestPopupUI";
constexpr const char* kInfo = "MainMenuUI/ChestPopupUI/Panel/Main/Reward/Info";
constexpr float kFrame = 0.02f;
// Cards of the bundled rules: a common troop, a rare spell.
constexpr int32_t kCommon = 52, kRare = 73;

SDD::ChestReward Reward(int32_t gold, int32_t gems, int32_t dust, std::vector<Card> cards) {
    SDD::ChestReward r;
    r.Gold = gold;
    r.Gems = gems;
    r.Dust = dust;
    r.CardRewards = std::move(cards);
    return r;
}

class ChestPopup : public MenuSceneTest {
protected:
    ChestPopup()
        : MenuSceneTest([](ClientKit& kit) { kit.menuScreens.chestPopup = ChestPopupScreen(); },
                        {.width = 540, .height = 960, .audio = false, .steppedClock = true}) {
        SDD::PlayerProgress& p = Progress();
        p.Gold = 1000;
        p.Gems = 50;
        p.CraftingDust = 300;
        // Display level 1 of a common card needs 20 copies.
        (*Rules().CardLevelCounts)[SDD::Rarity::Common] = {2, 4, 20, 50, 100};
        CallLog::Of(screen.engine()).Clear();
    }

    ChestRewardPopup& popup() { return *screen.Find(kPopup).Find<ChestRewardPopup>(); }
    GameMaster& master() { return *GameMaster::instance(screen.engine()); }
    SDD::MetaRuleset& Rules() { return *master().MetaRuleset; }
    SDD::Player& Record() { return *master().pmc->player; }
    SDD::PlayerProgress& Progress() { return *Record().PlayerProgress; }
    SDD::Card& Owned(int32_t cardId) { return *Record().GetCardById(cardId, true); }
    bool Shown() { return popup().disabler->IsDisplayed(); }
    void Run(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += kFrame) screen.Step(1, kFrame);
    }
    // A chest that has dropped, been answered and opened: taps count from here.
    void Opened(int32_t chestId, const SDD::ChestReward& reward) {
        popup().Initialize(chestId, 0);
        popup().ReceiveChestReward(reward, &Record());
        Run(popup().chestDropDuration + popup().chestOpenDuration + 0.1f);
    }
    // A tap, then time for the flip to land by itself.
    void Reveal() {
        popup().OnNextClick();
        Run(3.0f);
    }
    std::string Info(const char* part) { return screen.ReadText(std::string(kInfo) + "/" + part); }
    std::string CardName(int32_t id) {
        const std::string key = std::string(SDD::Names::CardNames[static_cast<size_t>(id)]) + "_Name";
        const std::string& text = Platform::Localization::Of(screen.engine()).Get(key);
        return text.empty() ? key : text;
    }
    std::vector<std::string> Calls(std::string_view prefix) { return CallLog::Of(screen.engine()).LinesStartingWith(prefix); }
};

TEST_P(ChestPopup, AReplyBeforeTheLandingOpensAfterItAndALaterOneOpensOnArrival) {
    ChestRewardPopup& p = popup();
    p.Initialize(1, 0);
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(p.chestDropping && p.waitingForReward);
    p.ReceiveChestReward(Reward(10, 0, 0, {}), &Record());
    EXPECT_TRUE(p.chestOpenPending);
    EXPECT_FALSE(p.chestOpening);
    Run(p.chestDropDuration + kFrame);
    EXPECT_TRUE(p.chestOpening);
    EXPECT_FALSE(p.chestOpenPending);

    p.Initialize(1, 0);
    Run(p.chestDropDuration + 0.2f);
    EXPECT_FALSE(p.chestDropping);
    EXPECT_TRUE(p.waitingForReward);
    EXPECT_FALSE(p.chestOpening);
    p.OnNextClick();   // too early: dropped
    EXPECT_TRUE(Shown());
    p.ReceiveChestReward(Reward(10, 0, 0, {}), &Record());
    EXPECT_TRUE(p.chestOpening);
    Run(p.chestOpenDelay + kFrame);
    EXPECT_EQ(p.faceDownCards.size(), 1u);
}

TEST_P(ChestPopup, SixRewardsTurnGoldGemsDustThenTheCardsInOrderAndTheGoldCountsFromTheEarlierBalance) {
    Progress().Gold = 1150;   // this chest's 100 and a queued chest's 50 included
    Owned(kCommon).Quantity = 10;
    SDD::ChestOpenPayload first, second;
    first.ChestId = 1;
    first.Reward = Reward(100, 5, 20, {{kCommon, SDD::Rarity::Common, 1}, {kRare, SDD::Rarity::Rare, 1}, {kCommon, SDD::Rarity::Common, 2}});
    second.ChestId = 2;
    second.Reward = Reward(50, 0, 0, {});
    std::vector<SDD::ChestOpenPayload> chests;
    chests.push_back(std::move(first));
    chests.push_back(std::move(second));
    popup().QueueRewards(std::nullopt, std::move(chests), &Record(), nullptr);
    Run(popup().chestDropDuration + popup().chestOpenDuration + 0.1f);
    ASSERT_EQ(popup().faceDownCards.size(), 6u);

    popup().OnNextClick();
    Run(popup().flipBeginDuration + popup().flipGoldShowDuration + popup().flipCompleteDuration + 0.05f);
    EXPECT_EQ(Info("Name"), "Gold");
    EXPECT_EQ(Info("Progress/Gold/Label"), "1,000");
    Run(popup().fillDelay + 1.0f);
    const int mid = popup().currentGold;
    EXPECT_GT(mid, 1000);
    EXPECT_LT(mid, 1100);
    Run(1.1f);
    EXPECT_EQ(Info("Progress/Gold/Label"), "1,100");   // by this reward's gold alone
    const struct {
        const char* name;
        const char* counter;
        const char* from;
        const char* to;
    } currencies[] = {{"Gems", "Progress/Gems/Label", "45", "50"}, {"Dust", "Progress/Dust/Label", "280", "300"}};
    for (const auto& c : currencies) {
        popup().OnNextClick();
        popup().OnNextClick();   // lands at once
        EXPECT_EQ(Info("Name"), c.name);
        EXPECT_EQ(Info(c.counter), c.from);
        Run(popup().fillDelay + 2.05f);
        EXPECT_EQ(Info(c.counter), c.to);
    }
    for (int32_t id : {kCommon, kRare, kCommon}) {
        Reveal();
        EXPECT_EQ(Info("Name"), CardName(id));
    }
    EXPECT_EQ(popup().collectedCards.size(), 5u);
    EXPECT_TRUE(popup().faceDownCards.empty());
    popup().OnNextClick();   // the last tap closes and the queued chest drops
    EXPECT_TRUE(Shown());
    EXPECT_EQ(popup().chestId, 2);
    EXPECT_TRUE(popup().collectedCards.empty());
}

TEST_P(ChestPopup, ADraftsGoldCountsFromTheWholeBalanceItsGemsAndDustFromTheBalanceBefore) {
    SDD::ChestReward draft = Reward(100, 5, 20, {});
    draft.CardRewardChoices = std::vector<std::vector<Card>>{{{kCommon, SDD::Rarity::Common, 1}}, {{kRare, SDD::Rarity::Rare, 1}}};
    Opened(1, draft);
    EXPECT_EQ(popup().currentGold, 1000);
    EXPECT_EQ(popup().currentGem, 45);
    EXPECT_EQ(popup().currentDust, 280);
    EXPECT_EQ(popup().faceDownCards.size(), 4u);   // gold, gems, dust and one pick
}

TEST_P(ChestPopup, AnEmptyRewardDealsNothingAndTheFirstTapAfterTheOpeningCloses) {
    Opened(3, Reward(0, 0, 0, {}));
    EXPECT_TRUE(popup().faceDownCards.empty());
    popup().OnNextClick();
    EXPECT_FALSE(Shown());
}

TEST_P(ChestPopup, QueuedCardsComeFirstTurningByThemselvesAndTheOfferSourceHearsOnlyAfterTheLast) {
    RecordingOfferSource offer(screen.engine(), "OfferSource#1");
    std::vector<SDD::ChestOpenPayload> chests(2);
    chests[0].ChestId = 1;
    chests[0].Reward = Reward(10, 0, 0, {});
    chests[1].ChestId = 2;
    chests[1].Reward = Reward(20, 0, 0, {});
    popup().QueueRewards(std::vector<Card>{{kCommon, SDD::Rarity::Common, 3}}, std::move(chests), &Record(), &offer);
    EXPECT_FALSE(popup().canShowChest);
    EXPECT_TRUE(popup().autoFlipPending);
    ASSERT_EQ(popup().faceDownCards.size(), 1u);
    Run(popup().faceDownArrangeDuration + popup().faceDownArrangeDelaySpread + 0.05f);
    EXPECT_TRUE(popup().cardFlipping);   // turned by itself
    Run(3.0f);
    popup().OnNextClick();
    EXPECT_EQ(popup().chestId, 1);
    for (int chest = 0; chest < 2; ++chest) {
        Run(popup().chestDropDuration + popup().chestOpenDuration + 0.1f);
        EXPECT_TRUE(Calls("OfferSource#1").empty());
        Reveal();
        popup().OnNextClick();
    }
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Calls("OfferSource#1"), std::vector<std::string>{"OfferSource#1.FinishSpecialOfferRewardAnimation()"});

    // Nothing queued: told at once, and nothing shows.
    popup().QueueRewards(std::vector<Card>{}, std::nullopt, &Record(), &offer);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Calls("OfferSource#1").size(), 2u);
}

TEST_P(ChestPopup, ATapDuringAFlipLandsAtOnceAndATapOnAHeldNewCardOnlyReleasesIt) {
    Opened(1, Reward(0, 0, 0, {{kCommon, SDD::Rarity::Common, 1}, {kRare, SDD::Rarity::Rare, 1, true}}));
    popup().OnNextClick();
    Run(kFrame * 2);
    ASSERT_TRUE(popup().cardFlipping);
    popup().OnNextClick();
    EXPECT_FALSE(popup().cardFlipping);
    EXPECT_TRUE(screen.Find(std::string(kPopup) + "/Panel/Main/Reward/Slot/Card").ActiveInHierarchy());

    popup().OnNextClick();   // the new card
    Run(popup().flipBeginDuration + 1.0f);
    ASSERT_TRUE(popup().newCardShowing);
    Run(5.0f);
    EXPECT_TRUE(popup().newCardShowing);   // held until a tap
    popup().OnNextClick();
    EXPECT_FALSE(popup().newCardShowing);
    EXPECT_TRUE(popup().cardFlipping);     // the flip goes on to its end
    Run(popup().flipCompleteDuration + 0.05f);
    EXPECT_FALSE(popup().cardFlipping);
    EXPECT_EQ(screen.ReadText(std::string(kPopup) + "/Panel/Main/Reward/Slot/Card/Quantity"), "New Card");
}

TEST_P(ChestPopup, TheFanSpreadsOneTwoAndFiveCards) {
    const struct {
        int cards;
        std::vector<float> t;
    } rows[] = {{1, {0.5f}}, {2, {0.33f, 0.66f}}, {5, {0, 0.25f, 0.5f, 0.75f, 1}}};
    for (const auto& r : rows) {
        Opened(1, Reward(0, 0, 0, std::vector<Card>(static_cast<size_t>(r.cards), Card{kCommon, SDD::Rarity::Common, 1})));
        Run(0.5f);   // the fan's last move ends
        ChestRewardPopup& p = popup();
        ASSERT_EQ(p.faceDownCards.size(), static_cast<size_t>(r.cards));
        for (size_t i = 0; i < r.t.size(); ++i) {
            const glm::vec2 at = p.faceDownCards[i]->anchoredPosition();
            EXPECT_EQ(at.x, std::round(std::lerp(-p.faceDownMaxWidth, p.faceDownMaxWidth, r.t[i]))) << r.cards << " #" << i;
            EXPECT_EQ(at.y, std::round(std::lerp(-p.faceDownMaxOffset, 0.0f, p.faceDownOffsetCurve.Evaluate(r.t[i]))));
        }
        p.CloseUI();
    }
    // The top card (the last dealt) moves first.
    popup().Initialize(1, 0);
    popup().ReceiveChestReward(Reward(0, 0, 0, std::vector<Card>(5, Card{kCommon, SDD::Rarity::Common, 1})), &Record());
    Run(popup().chestDropDuration + popup().chestOpenDelay + 0.1f);
    EXPECT_NE(popup().faceDownCards.back()->anchoredPosition(), glm::vec2(0, -200));
    EXPECT_EQ(popup().faceDownCards.front()->anchoredPosition(), glm::vec2(0, -200));
}

TEST_P(ChestPopup, PicksOfTwoDraftChestsStayUntilTheLastCloseAndLeaveAsTwoLists) {
    SDD::ChestReward draft = Reward(0, 0, 0, {});
    draft.CardRewardChoices = std::vector<std::vector<Card>>{
        {{kCommon, SDD::Rarity::Common, 1}, {kCommon, SDD::Rarity::Common, 2}}, {{kRare, SDD::Rarity::Rare, 1}, {kRare, SDD::Rarity::Rare, 2}}};
    std::vector<SDD::ChestOpenPayload> chests(2);
    chests[0].ChestId = chests[1].ChestId = 1;
    chests[0].Reward = chests[1].Reward = draft;
    popup().QueueRewards(std::nullopt, std::move(chests), &Record(), nullptr);
    const std::vector<int32_t> picks[] = {{0, 1}, {1, 1}};
    for (const auto& chest : picks) {
        Run(popup().chestDropDuration + popup().chestOpenDuration + 0.1f);
        ASSERT_EQ(popup().faceDownCards.size(), 2u);
        for (int32_t pick : chest) {
            popup().OnNextClick();
            Run(popup().draftButtonFlipDuration + kFrame);
            ASSERT_EQ(popup().draftChoiceButtons.size(), 2u);
            popup().OnNextClick();   // ignored while choosing
            EXPECT_TRUE(popup().draftSelectionPending);
            screen.Click(std::string(kPopup) + "/Panel/Main/Draft/Choice" + std::to_string(pick));
            EXPECT_FALSE(popup().draftSelectionPending);
            Run(3.0f);
        }
        popup().CloseIfNotDrafting();
    }
    // The second close had nothing queued: both lists went out, in order, and are gone.
    EXPECT_TRUE(popup().cardDraftChoices.empty());
    EXPECT_FALSE(Shown());
}

TEST_P(ChestPopup, TheCardCounterCountsFromTheRecordLessThisAndLaterRewards) {
    Owned(kCommon).Quantity = 10;
    std::vector<SDD::ChestOpenPayload> chests(2);
    chests[0].ChestId = chests[1].ChestId = 1;
    chests[0].Reward = Reward(0, 0, 0, {{kCommon, SDD::Rarity::Common, 3}});
    chests[1].Reward = Reward(0, 0, 0, {{kCommon, SDD::Rarity::Common, 2}});
    popup().QueueRewards(std::nullopt, std::move(chests), &Record(), nullptr);
    const struct {
        const char* before;
        const char* after;
        float sliderAfter;
    } reveals[] = {{"5/20", "8/20", 0.4f}, {"8/20", "10/20", 0.5f}};
    for (const auto& r : reveals) {
        Run(popup().chestDropDuration + popup().chestOpenDuration + 0.1f);
        popup().OnNextClick();
        popup().OnNextClick();   // lands at once
        EXPECT_EQ(Info("Counter/Numbers/Label"), r.before);
        Run(popup().fillDelay + popup().fillDuration + 0.1f);
        EXPECT_EQ(Info("Counter/Numbers/Label"), r.after);
        EXPECT_NEAR(popup().cardQtySlider->value(), r.sliderAfter, 1e-4f);
        EXPECT_FALSE(screen.Find(std::string(kInfo) + "/Counter/Upgrade").ActiveSelf());
        popup().OnNextClick();
    }

    // Alone: 7 → 10 of 20, the slider 0.35 → 0.5.
    Opened(1, Reward(0, 0, 0, {{kCommon, SDD::Rarity::Common, 3}}));
    popup().OnNextClick();
    popup().OnNextClick();
    EXPECT_EQ(Info("Counter/Numbers/Label"), "7/20");
    EXPECT_NEAR(popup().cardQtySlider->value(), 0.35f, 1e-4f);
}

TEST_P(ChestPopup, ACounterCrossingTheCountPopsTheIndicatorOnceAndOneStartingAboveLoopsAtOnce) {
    Owned(kCommon).Quantity = 22;   // 19 → 22 of 20: crosses
    Opened(1, Reward(0, 0, 0, {{kCommon, SDD::Rarity::Common, 3}}));
    popup().OnNextClick();
    popup().OnNextClick();
    const Platform::GameObject& upgrade = screen.Find(std::string(kInfo) + "/Counter/Upgrade");
    EXPECT_FALSE(upgrade.ActiveSelf());
    Run(popup().fillDelay + popup().fillDuration + 0.1f);
    EXPECT_TRUE(upgrade.ActiveSelf());
    EXPECT_TRUE(popup().upgradeAvailablePlaying);
    EXPECT_TRUE(popup().upgradeCadeParticles->IsPlaying());
    EXPECT_FALSE(popup().upgradeAvailableSequence.IsPlaying());   // waits for the label's pop
    Run(0.55f + 0.35f + 0.1f);
    EXPECT_TRUE(popup().upgradeAvailableSequence.IsPlaying());
    popup().CloseUI();

    Owned(kCommon).Quantity = 30;   // 27 → 30: already upgradable, no pop
    Opened(1, Reward(0, 0, 0, {{kCommon, SDD::Rarity::Common, 3}}));
    popup().OnNextClick();
    popup().OnNextClick();
    EXPECT_TRUE(upgrade.ActiveSelf());
    EXPECT_TRUE(popup().upgradeAvailableSequence.IsPlaying());
    EXPECT_FLOAT_EQ(popup().upgradeLabel->transform().localScale().x, 1.2f);
}

TEST_P(ChestPopup, AUniversalCardShowsItsCountAndAMaxedOneTheMaxedText) {
    SDD::MetaCardRule* rule = const_cast<SDD::MetaCardRule*>(Rules().GetCardRule(kRare));
    ASSERT_NE(rule, nullptr);
    rule->CardType = SDD::CardType::Universal;
    Owned(kRare).Quantity = 1200;
    Opened(1, Reward(0, 0, 0, {{kRare, SDD::Rarity::Rare, 200}}));
    popup().OnNextClick();
    popup().OnNextClick();
    EXPECT_EQ(Info("Counter/Numbers/Label"), "1,000");
    EXPECT_EQ(popup().cardQtySlider->value(), 0.0f);
    EXPECT_EQ(Info("Level"), "");
    popup().CloseUI();

    Owned(kCommon).Level = SDD::Card::MaxLevel;
    Owned(kCommon).Quantity = 9;
    Opened(1, Reward(0, 0, 0, {{kCommon, SDD::Rarity::Common, 4}}));
    popup().OnNextClick();
    popup().OnNextClick();
    EXPECT_EQ(Info("Counter/Numbers/Label"), "MaxedOut (5)");
    EXPECT_EQ(popup().cardQtySlider->value(), 1.0f);
}

TEST_P(ChestPopup, BadRewardsNeverLeaveThePopupStuck) {
    // Options that offer nothing: no draft, the reveal goes on and the last tap closes.
    SDD::ChestReward empty = Reward(0, 0, 0, {{kCommon, SDD::Rarity::Common, 1}});
    empty.CardRewardChoices = std::vector<std::vector<Card>>{{}, {}};
    // A card of rarity 7 without a rule, and a chest id below zero.
    const struct {
        const char* name;
        int32_t chestId;
        SDD::ChestReward reward;
    } rows[] = {
        {"empty options", 1, empty},
        {"rarity 7, no rule", 1, Reward(0, 0, 0, {{9999, static_cast<SDD::Rarity>(7), 2}})},
        {"chest -3", -3, Reward(5, 0, 0, {{kCommon, SDD::Rarity::Common, 1}})},
        {"chest past the lists", 400, Reward(5, 0, 0, {})},
    };
    for (const auto& r : rows) {
        Opened(r.chestId, r.reward);
        for (int tap = 0; tap < 6 && Shown(); ++tap) Reveal();
        EXPECT_FALSE(Shown()) << r.name;
        EXPECT_FALSE(popup().draftSelectionPending) << r.name;
    }
    // A card without a rule shows the reward's rarity and no name.
    Opened(1, Reward(0, 0, 0, {{9999, SDD::Rarity::Rare, 2}}));
    Reveal();
    EXPECT_EQ(Info("Name"), "");
    EXPECT_EQ(Info("Rarity"), "Rarity_2");
    // A reward without a reply: the close control ends the wait.
    popup().CloseUI();
    popup().Initialize(1, 0);
    Run(2.0f);
    popup().CloseIfNotDrafting();
    EXPECT_FALSE(Shown());
    // Prepared and answered while inactive (the menu under a battle): nothing drops or opens,
    // and the next tap closes.
    popup().object().SetActive(false);
    popup().Initialize(1, 0);
    popup().ReceiveChestReward(Reward(5, 0, 0, {}), &Record());
    popup().object().SetActive(true);
    Run(2.0f);
    EXPECT_TRUE(popup().faceDownCards.empty());
    popup().OnNextClick();
    EXPECT_FALSE(Shown());
    // A queued chest without its reward is passed over; the next one shows.
    std::vector<SDD::ChestOpenPayload> chests(2);
    chests[0].ChestId = 2;
    chests[1].ChestId = 3;
    chests[1].Reward = Reward(5, 0, 0, {});
    popup().QueueRewards(std::nullopt, std::move(chests), &Record(), nullptr);
    EXPECT_EQ(popup().chestId, 3);
    EXPECT_FALSE(popup().waitingForReward);
}

TEST_P(ChestPopup, TheTapAreaAndTheCloseControlWorkByClick) {
    Opened(1, Reward(25, 0, 0, {}));
    screen.Click(std::string(kPopup) + "/Panel");
    Run(3.0f);
    EXPECT_EQ(Info("Name"), "Gold");
    if (screen.HasPixels()) {
        // The reward card is drawn where it lies.
        const Rgb border = screen.PixelIn(std::string(kPopup) + "/Panel/Main/Reward/Slot/Card/Border", {0.02f, 0.5f});
        EXPECT_GT(border.r, 150);
    }
    screen.Click(std::string(kPopup) + "/Panel/Main/Close");
    EXPECT_FALSE(Shown());
}

INSTANTIATE_TEST_SUITE_P(Backends, ChestPopup, BothBackends, BackendName);

}  // namespace
}  // namespace Quarrystone::Drovn::Game::ScreenTesting
