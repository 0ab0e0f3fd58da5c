// The battle page's chest slot views and the unlock popup in the client's offline menu, on both
// backends, against the fake game server: the four slot states, the countdown's price and its
// notice at zero, the popup's forms for the callers, and one chest from the unlock to the reward.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "platform/text/localization.h"
#include "presentation/headless/call_log.h"
#include "presentation/headless/tutorial.h"
#include "rules/client_time.h"
#include "rules/json/record.h"
#include "server/tests/support/fake_game_server.h"
#include "server/web_api_request.h"
#include "ui/menu/battle_screen_template.h"
#include "ui/menu/battle_screen_ui.h"
#include "ui/menu/menu_kit.h"
#include "ui/menu/tests/support/chest_records.h"
#include "ui/shop/chest_unlock/chest_slot_view.h"
#include "ui/shop/chest_unlock/chest_unlock_template.h"
#include "ui/shop/chest_unlock/unlock_chest_screen.h"
#include "ui/shop/shortage/shortage_popups.h"
#include "ui/shop/shortage/shortage_templates.h"
#include "ui/testing/menu/menu_scene.h"
#include "ui/toolkit/ui_string_utils.h"

namespace Quarrystone::Drovn::Game::ScreenTesting {
namespace {

namespace SDD = SharedDataDefinitions;
using Testing::Answer;
using Testing::Chest;
using Testing::ChestRule;
using Testing::FakeGameServer;
using State = ChestSlotView::State;

constexpr const char* kSlots = "BattlePage/BattleScreenUI/Foreground/Chests/";
constexpr const char* kPopup = "MainMenuUI/UnlockChestPopup/Panel/Window/";
constexpr int64_t kTicksPerSecond = 10'000'000;

class ChestUnlock : public MenuSceneTest {
protected:
    ChestUnlock()
        : MenuSceneTest(
              [](ClientKit& kit) {
                  PutMainMenu(kit);
                  kit.menuScreens.battleScreen = {
                      BattlePageTemplate({}, {}, [](std::string name, int) { return ChestSlotViewDescription(std::move(name)); })};
                  kit.menuScreens.unlockChestPopup = UnlockChestScreenTemplate();
                  kit.menuScreens.notEnoughGems = NotEnoughGemsScreenTemplate();
              },
              {.width = 540, .height = 960, .audio = false, .steppedClock = true}) {
        Platform::Engine& eng = screen.engine();
        EXPECT_TRUE(WebAPIRequest::ConfigureServer(eng, server.Settings()));
        WebAPIRequest::SetUpHttpClient(eng);
        // Online: offline the client sends nothing.
        if (GameMaster* master = GameMaster::instance(eng)) master->offlineMode = false;
        Platform::Localization& texts = Platform::Localization::Of(eng);
        for (const auto& [key, text] : {std::pair{"CountdownDays", "{0}d"}, {"CountdownDaysHours", "{0}d {1}h"}, {"CountdownHours", "{0}h"},
                                        {"CountdownHoursMinutes", "{0}h {1}m"}, {"countdownMinutes", "{0}m"},
                                        {"CountdownMinutesSeconds", "{0}m {1}s"}, {"CountdownSeconds", "{0}s"}})
            texts.Set("en", key, text);
        for (int i = 0; i < 400 && !page().pmc; ++i) screen.Step(1, 0.05f);
        EXPECT_TRUE(page().pmc);
        // The pages settle in their places.
        screen.Step(40, 0.05f);
        master().pmc->sessionToken = "tok";
        SDD::MetaRuleset& rules = *master().MetaRuleset;
        SDD::ChestRewardRuleset& chests = rules.ChestRewardRuleset ? *rules.ChestRewardRuleset : rules.ChestRewardRuleset.emplace();
        chests.ChestOpenSecondsPerGem = 60;
        // Wooden unlocks in an hour less a second (its locked time reads one hour), Silver in two.
        chests.ChestRewardsV2 = std::vector<SDD::ChestContentsRarityRule>{ChestRule("Wooden", 1, 3599), ChestRule("Silver", 2, 7200)};
        progress().Gems = 0;
        progress().CurrentChests = std::vector<std::optional<SDD::ChestSlot>>(4);
        // The tutorial driver the slots and the replies report to.
        if (!TutorialUI::instance(eng)) screen.canvas().AddChild("TutorialUI").Add<HeadlessTutorialUI>();
        CallLog::Of(eng).Clear();
    }
    ~ChestUnlock() override { WebAPIRequest::Services(screen.engine()).http = nullptr; }

    GameMaster& master() { return *GameMaster::instance(screen.engine()); }
    SDD::PlayerProgress& progress() { return *master().pmc->player->PlayerProgress; }
    BattlePage& page() { return dynamic_cast<BattlePage&>(*menu().battleScreen); }
    UnlockChestScreen& popup() { return dynamic_cast<UnlockChestScreen&>(*menu().unlockChestPopup); }
    ChestSlotView& slot(size_t i) { return dynamic_cast<ChestSlotView&>(*page().chests.at(i)); }
    std::string Slot(int i, std::string_view part = {}) {
        return std::string(kSlots) + "Slot" + std::to_string(i) + (part.empty() ? "" : "/" + std::string(part));
    }
    DateTime Now() { return ToDateTime(master().ClientTimeUTC()); }
    DateTime InSeconds(double seconds) {
        return DateTime(Now().Ticks() + static_cast<int64_t>(seconds * kTicksPerSecond), DateTimeKind::Utc);
    }
    std::optional<SDD::ChestSlot>& Record(int i) { return (*progress().CurrentChests)[static_cast<size_t>(i)]; }
    // The record's slots drawn again, and a frame for the views' first pass.
    void Redraw() {
        page().RefreshUI();
        screen.Step(2, 0.05f);
    }
    std::string Time(int64_t seconds, bool zeroValues) {
        return UIStringUtils::TimeStringForSeconds(Platform::Localization::Of(screen.engine()), Platform::UtcTicks(seconds * kTicksPerSecond),
                                                   zeroValues, true);
    }
    std::vector<std::string> Calls(std::string_view prefix) { return CallLog::Of(screen.engine()).LinesStartingWith(prefix); }
    template <class F>
    bool StepUntil(F done, int frames = 3000) {
        for (int i = 0; i < frames && !done(); ++i) {
            screen.Step(1, 0.05f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    bool Active(const std::string& path) { return screen.Find(path).ActiveInHierarchy(); }

    FakeGameServer server;
};

TEST_P(ChestUnlock, EachSlotShowsOneOfTheFourStates) {
    Record(1) = Chest(1);
    Record(2) = Chest(2, 0, true, InSeconds(600));
    Record(3) = Chest(1, 0, true, InSeconds(-5));
    Redraw();

    // The groups of each state: in slot (frame, unlock time), countdown, ready, empty.
    struct Row {
        int slot;
        State state;
        bool art, frame, timeToOpen, countdown, ready, empty;
    };
    const Row rows[] = {
        {0, State::Empty, false, false, false, false, false, true},
        {1, State::Locked, true, true, true, false, false, false},
        {2, State::Unlocking, true, true, false, true, false, false},
        {3, State::Ready, true, true, false, false, true, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.slot);
        EXPECT_EQ(slot(r.slot).state(), r.state);
        EXPECT_EQ(Active(Slot(r.slot, "ChestParent/Chest")), r.art);
        EXPECT_EQ(Active(Slot(r.slot, "Frame")), r.frame) << "the first object shows in every state but Empty";
        EXPECT_EQ(Active(Slot(r.slot, "TimeToOpen")), r.timeToOpen);
        EXPECT_EQ(Active(Slot(r.slot, "Countdown")), r.countdown);
        EXPECT_EQ(Active(Slot(r.slot, "CountdownTab")), r.countdown);
        EXPECT_EQ(Active(Slot(r.slot, "ReadyTab")), r.ready);
        EXPECT_EQ(Active(Slot(r.slot, "Empty")), r.empty);
    }
    EXPECT_FALSE(slot(0).isUnlocked());
    EXPECT_FALSE(slot(0).isUnlocking());
    // A locked chest reads its SecondsToOpen + 1 without zero values: an exact hour is hours alone.
    EXPECT_EQ(screen.ReadText(Slot(1, "TimeToOpen")), Time(3600, false));
    EXPECT_NE(Time(3600, false), Time(3600, true));
    EXPECT_TRUE(slot(2).countdownSequencePlaying());
    EXPECT_TRUE(slot(3).chestOpenSequencePlaying());
    EXPECT_FALSE(slot(3).countdownSequencePlaying());
    if (screen.HasPixels()) {
        screen.Step(3);
        // Four different slots on screen: empty, locked, counting down, ready.
        const Rgb empty = screen.PixelIn(Slot(0), {0.5f, 0.1f});
        const Rgb ready = screen.PixelIn(Slot(3, "ReadyTab"));
        const Rgb counting = screen.PixelIn(Slot(2, "CountdownTab"), {0.7f, 0.5f});
        EXPECT_FALSE(Near(ready, counting, 30)) << ready << " " << counting;
        EXPECT_FALSE(Near(empty, counting, 30)) << empty << " " << counting;
        EXPECT_FALSE(Near(empty, ready, 30)) << empty << " " << ready;
    }
}

TEST_P(ChestUnlock, TheCountdownPriceIsAtLeastOneGemRoundedHalfUp) {
    struct Row {
        double secondsLeft;
        const char* gems;
    };
    // 61 s: 60 / 60 = 1; 91 s: 90 / 60 = 1.5, to 2; 1 s: nothing left to pay for, still 1.
    const Row rows[] = {{61.5, "1"}, {91.5, "2"}, {1.5, "1"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.secondsLeft);
        Record(0) = Chest(2, 0, true, InSeconds(r.secondsLeft));
        Redraw();
        EXPECT_EQ(slot(0).state(), State::Unlocking);
        EXPECT_EQ(screen.ReadText(Slot(0, "GemsToOpen")), r.gems);
    }
}

TEST_P(ChestUnlock, ACountdownSeenReachingZeroNotifiesOnceAndRebindingAddsNothing) {
    Record(0) = Chest(2, 0, true, InSeconds(2.5));
    // A chest already ready when first seen (after a restart, say) posts no notice.
    Record(1) = Chest(2, 0, true, InSeconds(-10));
    Redraw();
    EXPECT_TRUE(Calls("HeaderStatAnimationUI.LoadNotification").empty());
    const size_t unlockedAtStart = Calls("TutorialUI.TriggerTutorialEvent").size();
    ASSERT_TRUE(StepUntil([&] { return slot(0).state() == State::Ready; }));
    screen.Step(30, 0.05f);
    EXPECT_EQ(Calls("HeaderStatAnimationUI.LoadNotification"),
              std::vector<std::string>{"HeaderStatAnimationUI.LoadNotification(\"ChestAvailableNotification\")"});
    EXPECT_EQ(Calls("TutorialUI.TriggerTutorialEvent").size(), unlockedAtStart + 1);
    EXPECT_EQ(Calls("TutorialUI.TriggerTutorialEvent").back(), "TutorialUI.TriggerTutorialEvent(3, 18)") << "the first menu tutorial";

    // The battle page binds the same ready chest again on its redraws: nothing new.
    Redraw();
    Redraw();
    screen.Step(30, 0.05f);
    EXPECT_EQ(Calls("HeaderStatAnimationUI.LoadNotification").size(), 1u);
    EXPECT_EQ(Calls("TutorialUI.TriggerTutorialEvent").size(), unlockedAtStart + 1);
    EXPECT_TRUE(slot(0).isUnlocked());
}

TEST_P(ChestUnlock, ALockedChestWhileAnotherUnlocksOffersOpenNowAtItsFullPrice) {
    Record(0) = Chest(2, 0, true, InSeconds(600));
    Record(1) = Chest(1);
    Redraw();
    screen.Click(Slot(1));
    screen.Step(20, 0.05f);
    ASSERT_TRUE(popup().myCanvas->IsDisplayed());
    EXPECT_FALSE(Active(std::string(kPopup) + "Unlock"));
    ASSERT_TRUE(Active(std::string(kPopup) + "OpenNow"));
    // The locked chest's whole 3600 s less a second, at 60 s a gem: 60.
    EXPECT_EQ(screen.ReadText(std::string(kPopup) + "OpenNow/Button/Cost"), "60");
    const std::string whole = screen.ReadText(std::string(kPopup) + "OpenNow/TimeLeft");
    EXPECT_EQ(whole, Time(3600, false));
    screen.Step(50, 0.05f);
    EXPECT_EQ(screen.ReadText(std::string(kPopup) + "OpenNow/TimeLeft"), whole) << "a locked chest's time does not run";

    // The unlocking chest itself: a live countdown, and its price stays that of the opening.
    popup().Hide();
    screen.Click(Slot(0));
    screen.Step(2, 0.05f);
    const std::string price = screen.ReadText(std::string(kPopup) + "OpenNow/Button/Cost");
    const std::string first = screen.ReadText(std::string(kPopup) + "OpenNow/TimeLeft");
    // The time left is read from the server's clock, which runs on the device's: the next second
    // shows within a second of real time, however fast the frames go.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    screen.Step(20, 0.05f);
    while (screen.ReadText(std::string(kPopup) + "OpenNow/TimeLeft") == first && std::chrono::steady_clock::now() < until)
        screen.Step(20, 0.05f);
    EXPECT_NE(screen.ReadText(std::string(kPopup) + "OpenNow/TimeLeft"), first);
    EXPECT_EQ(screen.ReadText(std::string(kPopup) + "OpenNow/Button/Cost"), price);
}

TEST_P(ChestUnlock, OpenNowWithoutGemsShowsTheShortageUnlessGemsAreFree) {
    Record(0) = Chest(2, 0, true, InSeconds(600));
    Redraw();
    auto& gems = dynamic_cast<NotEnoughGemsScreen&>(*NotEnoughGemsPopup::instance(screen.engine()));

    screen.Click(Slot(0));
    screen.Step(20, 0.05f);
    screen.Click(std::string(kPopup) + "OpenNow/Button");
    screen.Step(2, 0.05f);
    EXPECT_TRUE(gems.disabler->IsDisplayed());
    EXPECT_TRUE(popup().myCanvas->IsDisplayed()) << "the unlock popup stays under the shortage";
    if (screen.HasPixels()) {
        const Rgb shortage = screen.PixelIn("MainMenuUI/NotEnoughGemsPopup/Panel/Window", {0.05f, 0.5f});
        EXPECT_FALSE(Near(shortage, screen.PixelIn("MainMenuUI/NotEnoughGemsPopup/Panel", {0.02f, 0.02f}), 10));
    }
    gems.CloseWindow();

    // Gems free: nothing at all (the server decides).
    master().pmc->player->StoreContents.emplace().Morvesk = 1;
    screen.Click(std::string(kPopup) + "OpenNow/Button");
    screen.Step(2, 0.05f);
    EXPECT_FALSE(gems.disabler->IsDisplayed());
    EXPECT_TRUE(popup().myCanvas->IsDisplayed());
    EXPECT_TRUE(server.RequestsTo("player/tok/openchest/0/True").empty());

    // Enough gems: the chest opens with gems and the popup closes.
    master().pmc->player->StoreContents.reset();
    popup().Hide();
    progress().Gems = 100;
    screen.Click(Slot(0));
    screen.Step(20, 0.05f);
    screen.Click(std::string(kPopup) + "OpenNow/Button");
    EXPECT_TRUE(StepUntil([&] { return !server.RequestsTo("player/tok/openchest/0/True").empty(); }));
    EXPECT_FALSE(popup().myCanvas->IsDisplayed());
}

TEST_P(ChestUnlock, InformationOnlyShowsNeitherButtonAndTheContentsRules) {
    SDD::ChestRewardRuleset& chests = *master().MetaRuleset->ChestRewardRuleset;
    SDD::ChestContentsRarityRule legend = ChestRule("LegendBattle2", 7, 60);
    legend.GemsBase = 5;
    // More bonus cards than the popup has displays: the extra ones are left out.
    legend.BonusCardAwards = std::vector<SDD::BonusCardAward>{{1, 100, 2}, {2, 50, 1}, {3, 25, 1}, {4, 10, 1}, {5, 5, 1}};
    chests.ChestRewardsV2->push_back(legend);
    const SDD::MetaRuleset& rules = *master().MetaRuleset;
    EXPECT_TRUE(UnlockChestScreen::IsPrestigeChest(7, rules));
    EXPECT_FALSE(UnlockChestScreen::IsPrestigeChest(1, rules));
    EXPECT_FALSE(UnlockChestScreen::IsPrestigeChest(0, rules)) << "an absent name's id 0 matches no real chest";

    popup().Show(master().pmc.get(), "Legend", 7, 2, INT32_MAX, false, false, {}, {}, {});
    screen.Step(20, 0.05f);
    EXPECT_FALSE(Active(std::string(kPopup) + "Unlock"));
    EXPECT_FALSE(Active(std::string(kPopup) + "OpenNow"));
    EXPECT_EQ(screen.ReadText(std::string(kPopup) + "Name"), "Legend");
    EXPECT_EQ(screen.ReadText(std::string(kPopup) + "Tier"), "PrestigeTier_2");
    EXPECT_TRUE(Active(std::string(kPopup) + "Info/Gems"));
    int shown = 0;
    for (const auto& card : popup().bonusCardDisplays) shown += card->object().ActiveSelf() ? 1 : 0;
    EXPECT_EQ(shown, 3);
    EXPECT_EQ(popup().bonusCardDisplays.size(), 3u);

    // A plain chest without gems or bonus cards: no gem row, no bonus area, "TierNumber" + 1.
    popup().Show(master().pmc.get(), "Wooden", 1, 4, INT32_MAX, false, false, {}, {}, {});
    screen.Step(20, 0.05f);
    EXPECT_FALSE(Active(std::string(kPopup) + "Info/Gems"));
    EXPECT_FALSE(Active(std::string(kPopup) + "Info/BonusCards"));
    EXPECT_EQ(screen.ReadText(std::string(kPopup) + "Tier"), "Tier 5");
    EXPECT_FALSE(Active(std::string(kPopup) + "Info/Rarities")) << "no guaranteed rarity: no block, no pointer";

    // The opening: the information grows in 0.3 s, the chest settles from its tilt in 0.7 s.
    ASSERT_FALSE(popup().openingSteps.empty());
    EXPECT_EQ(popup().openingSteps.front(), (Toolkit::TimelineStep{"information grows", 0, 0.3f}));
    EXPECT_EQ(popup().openingSteps.back(), (Toolkit::TimelineStep{"chest grows wide", 0, 0.7f}));
    screen.Step(30, 0.05f);
    EXPECT_NEAR(popup().animateChestRect->anchoredPosition().x, 0, 0.01f);
}

TEST_P(ChestUnlock, NothingUnlockingOffersTheUnlockButtonWithItsTime) {
    Record(2) = Chest(1);
    Redraw();
    screen.Click(Slot(2));
    screen.Step(20, 0.05f);
    ASSERT_TRUE(Active(std::string(kPopup) + "Unlock"));
    EXPECT_FALSE(Active(std::string(kPopup) + "OpenNow"));
    EXPECT_EQ(screen.ReadText(std::string(kPopup) + "Unlock/Time"), Time(3600, false));
    screen.Click(std::string(kPopup) + "Unlock");
    EXPECT_TRUE(StepUntil([&] { return !server.RequestsTo("player/tok/startunlockchest/2").empty(); }));
    EXPECT_FALSE(popup().myCanvas->IsDisplayed());
}

// One chest end to end: the unlock's reply starts the countdown, the clock runs out, a tap opens
// the chest and the reward reaches the chest reward popup.
TEST_P(ChestUnlock, AChestFromUnlockToReward) {
    Record(0) = Chest(1);
    Redraw();
    SDD::Player unlocking = *master().pmc->player;
    (*unlocking.PlayerProgress->CurrentChests)[0] = Chest(1, 0, true, InSeconds(3));
    server.Standing("player/tok/startunlockchest/0", Answer::Json(nlohmann::json::parse(Json::WriteJson(unlocking))));
    screen.Click(Slot(0));
    screen.Step(20, 0.05f);
    screen.Click(std::string(kPopup) + "Unlock");
    ASSERT_TRUE(StepUntil([&] { return slot(0).state() == State::Unlocking; }));
    EXPECT_TRUE(CallLog::Of(screen.engine()).Contains("TutorialUI.TriggerTutorialEvent(3, 20)")) << "the first menu tutorial hears the unlock";
    ASSERT_TRUE(StepUntil([&] { return slot(0).state() == State::Ready; }));

    SDD::Player opened = *master().pmc->player;
    (*opened.PlayerProgress->CurrentChests)[0].reset();
    const nlohmann::json reply = {{"Reward", {{"ChestId", 1}, {"Gold", 42}}}, {"Player", nlohmann::json::parse(Json::WriteJson(opened))}};
    server.Standing("player/tok/openchest/0/False", Answer::Json(reply));
    screen.Click(Slot(0));
    ASSERT_TRUE(StepUntil([&] { return !Calls("ChestPopupUI.ReceiveChestReward").empty(); }));
    EXPECT_EQ(Calls("ChestPopupUI.Initialize"), std::vector<std::string>{"ChestPopupUI.Initialize(1, 0)"});
    EXPECT_TRUE(StepUntil([&] { return slot(0).state() == State::Empty; }));
}

INSTANTIATE_TEST_SUITE_P(Backends, ChestUnlock, BothBackends, BackendName);

}  // namespace
}  // namespace Quarrystone::Drovn::Game::ScreenTesting
