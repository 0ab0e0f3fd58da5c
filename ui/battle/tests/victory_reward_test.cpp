// The victory reward overlay on its own template beside the stand-in main menu, headless on the
// manual clock: the snapshot, the end screen's shields and chest taken over from the display's
// real end screen, the flights onto the stand-in battle page with their rune shares, and the
// warning of each step that finds something missing.

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "battle/simulation/tests/support/battle_context_fixture.h"
#include "coordinators/game/battle_relay_game_coordinator.h"
#include "coordinators/game/tests/support/local_battle_fixture.h"
#include "platform/backends/headless/headless_engine.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"
#include "presentation/collection.h"
#include "presentation/headless/call_log.h"
#include "presentation/headless/headless_templates.h"
#include "presentation/headless/main_menu.h"
#include "presentation/tutorial.h"
#include "rules/client_time.h"
#include "ui/battle/end_game_ui.h"
#include "ui/battle/gameplay_hud.h"
#include "ui/battle/gameplay_template.h"
#include "ui/battle/victory_reward_template.h"
#include "ui/battle/victory_reward_ui.h"
#include "ui/toolkit/chest_ui.h"

namespace Quarrystone::Drovn::Game::Testing {
namespace {

namespace SDD = SharedDataDefinitions;

// Records warnings of the engine's log.
class WarningSink final : public Platform::ILogSink {
public:
    // Warnings and infos are kept apart so tests can compare the warnings as a whole list; lines
    // of other levels are dropped.
    void Write(Platform::LogLevel level, std::string_view line) override {
        if (level == Platform::LogLevel::Warning) warnings.emplace_back(line);
        else if (level == Platform::LogLevel::Info) infos.emplace_back(line);
    }
    std::vector<std::string> warnings, infos;
};

// A battle page that fails in one of its hand-off steps.
class FailingPage final : public BattleScreenUI {
public:
    void SetPlayerAvatarSprite(const Sprite&) override {}
    void Initialize(PlayerModelCoordinator*) override {}
    void OpenLeaderboard() override {}
    void ViewProfile(std::string_view) override {}
    void RefreshUI() override {}
    void ResetUI() override {}
    void TryStartBattle() override {}
    void StartBattle() override {}
    // The same call serves two moments: without the punch the hand-off shows the old count, with
    // it a landing adds runes. Separate step names let a case fail one and not the other.
    void RefreshRunePoints(int32_t, bool punch) override { Maybe(punch ? "rune" : "runes shown"); }
    void RefreshChampionChest(bool) override { Maybe("shield"); }
    void InitializeChestSlot(int32_t, bool) override { Maybe("chest"); }
    void CancelPendingChampionChestUpdate() override {}
    void DoVictoryPointChange(int32_t) override { Maybe("points"); }
    // A duration above zero gets the gold step scheduled; with zero there would be no step for the
    // "gold" case to fail in.
    float GetGoldIncreaseDuration(int32_t) override { return 1.0f; }
    void DoGoldIncrease(int32_t) override { Maybe("gold"); }
    // Counted before the possible throw, so a page that fails in this very step still shows that
    // its sequence was ended.
    void EndVictoryRewardSequence() override {
        ++ended;
        Maybe("end");
    }
    // Throws when the step is the one named in `failing`. Left empty, it matches none of the steps
    // and the page works throughout.
    void Maybe(const std::string& step) const {
        if (step == failing) throw std::runtime_error("boom");
    }
    std::string failing;
    int ended = 0;
};

// An end screen that only records that the battle was left.
class RecordingEndScreen final : public IEndGameUI {
public:
    // Holds the engine by reference just to reach its call log, so it must not outlive the
    // fixture's engine.
    explicit RecordingEndScreen(Platform::Engine& engine) : engine_(engine) {}
    void ExitBattle() override { CallLog::Of(engine_).Add("EndGameUI.ExitBattle()"); }

private:
    Platform::Engine& engine_;
};

class VictoryRewardTest : public ::testing::Test {
protected:
    // Builds the world in order of need: a booted scene, the host with a player record, the menu
    // with the overlay in it, then the battle display wired to that same overlay.
    VictoryRewardTest() {
        // The scene has to be registered under its number before Boot asks for it.
        eng.scenes().Register(0, "Battle", [](Platform::Scene&) {});
        eng.Boot(0);
        engine().log().AddSink(sink);
        Platform::UiSystem::Of(engine()).SetScreen({1080, 1920});
        host = std::make_unique<TestBattleHost>(engine());
        host->player.emplace();
        Record().PlayerProgress.emplace();
        // One chest and three empty slots, so the first empty one is index 1 unless a test
        // replaces the list.
        Record().PlayerProgress->CurrentChests = std::vector<std::optional<SDD::ChestSlot>>{SDD::ChestSlot{}, std::nullopt,
                                                                                           std::nullopt, std::nullopt};
        Record().Season.emplace();
        // Both lookups get the same host as a bare pointer; the destructor has to take them back.
        GameCoordinator::Host(engine()) = host.get();
        LocalBattleHost(engine()) = host.get();
        MenuScreens screens = HeadlessMenuScreens(false);
        screens.victoryReward = VictoryRewardScreen();
        menu = engine().Instantiate(HeadlessMainMenuTemplate(std::move(screens))).Find<HeadlessMainMenuUI>();
        host->menu = *menu;
        // Either cast gives null if the template carries another type. The first test asserts
        // both, while later tests use them unchecked.
        overlay = dynamic_cast<VictoryRewardOverlay*>(menu->victoryRewardUI.get());
        page = dynamic_cast<HeadlessBattleScreenUI*>(menu->battleScreen.get());
        hud = engine().Instantiate(GameplayTemplate()).Find<GameplayHud>();
        // The display's end screen must hand over to the menu's overlay, or the tests would be
        // watching one overlay while another did the work.
        hud->victoryRewardUI = menu->victoryRewardUI;
        host->gameplay = *hud;
        // The menu's start-up takes the first snapshot.
        if (overlay) overlay->Initialize(Record());
        eng.Step(1, 0.05f);
    }
    ~VictoryRewardTest() override {
        engine().log().RemoveSink(*sink);
        // The host is declared after the engine and so is destroyed before it; without these
        // resets the engine would be left with pointers to a dead host while it shuts down.
        GameCoordinator::Host(engine()) = nullptr;
        LocalBattleHost(engine()) = nullptr;
    }
    Platform::Engine& engine() { return eng.engine(); }
    SDD::Player& Record() { return *host->player; }
    // The coordinator stays for the rest of the test, since nothing here removes it. Shields fly
    // only while it is present.
    void InRelayBattle() { engine().CreateObject("GameCoordinator").Add<BattleRelayGameCoordinator>(); }

    // The end screen of a battle won with `points` shields and a chest of `chest` (0 none),
    // played out; then its close button.
    EndGameUI& CloseEndScreen(int32_t points, int32_t chest = 0, bool won = true) {
        // Takes the snapshot afresh before the battle ends, so a change to the record after this
        // method returns counts as a gain in the page's hand-off.
        overlay->Initialize(Record());
        hud->InitializeGameUI(nullptr, nullptr, &battle.context);
        SDD::PlayerBattleRewardPayload reward;
        reward.DestructionPoints = points;
        reward.VictoryPoints = won ? 10 : -5;
        battle.context.score.winner = won ? SDD::WinningPlayer::Player0 : SDD::WinningPlayer::Player1;
        if (chest != 0) {
            // The payload's chest stays empty for 0, which is how a battle without a chest is told
            // from one with a chest.
            reward.Chest = SDD::ChestSlot{};
            reward.Chest->Rarity = chest;
        }
        hud->EndGame(&battle.context, won, 90.0f, &reward);
        EndGameUI& screen = *hud->endOfBattle->endGameUI->Find<EndGameUI>();
        // Plays the end screen's sequence out with a little to spare, so the shields rest in their
        // final places when the overlay takes them over.
        Run(screen.endGameSequence.Duration() + 0.2f);
        // Closing starts the overlay's flight but does not play it; callers step the clock
        // themselves and can look at the first frame.
        screen.CloseEndGameUI();
        return screen;
    }
    // Rounds down to whole frames and adds two, so the time asked for is always passed: 0.12
    // seconds gives 2 + 2 steps, which is 0.2 seconds.
    void Run(float seconds) { eng.Step(static_cast<int>(seconds / 0.05f) + 2, 0.05f); }
    // The end-screen flight played to its end, then the page's hand-off, as on the return.
    void BackOnThePage() {
        // The flight has to finish first, since the page's Initialize starts the hand-off. The
        // rewards are scheduled when this returns but have not been played.
        Run(overlay->endGameSequence.Duration());
        page->Initialize(nullptr);
    }
    // Gives the first step of that name in the overlay's current timeline, or null. The pointer
    // leads into the timeline itself, so use it before another sequence is built.
    const VictoryRewardOverlay::Step* Find(const std::string& what) const {
        for (const auto& step : overlay->timeline)
            if (step.what == what) return &step;
        return nullptr;
    }
    // A missing step gives -1, which no real start time can equal, so one comparison covers both
    // the time and the absence of a step.
    float StartOf(const std::string& what) const {
        const auto* step = Find(what);
        return step ? step->at : -1.0f;
    }
    std::vector<std::string> Calls(std::string_view prefix) { return CallLog::Of(engine()).LinesStartingWith(prefix); }
    // The anchored position is relative to the parent. Tests that compare objects under different
    // parents use the transform's Position instead.
    glm::vec2 At(const Platform::Ref<Platform::CanvasGroup>& group) {
        return Platform::RectOf(group->object()).anchoredPosition();
    }
    // Matches the start of the line only and keeps the order in which the warnings came, which the
    // fault cases rely on.
    std::vector<std::string> Warnings(std::string_view start) const {
        std::vector<std::string> found;
        for (const auto& line : sink->warnings)
            if (line.rfind(start, 0) == 0) found.push_back(line);
        return found;
    }

    // First of the members and therefore the last destroyed, after the host and the battle. Its
    // frame length is the 0.05 seconds that Run counts in.
    Platform::HeadlessEngine eng{{.frameSeconds = 0.05f}};
    std::shared_ptr<WarningSink> sink = std::make_shared<WarningSink>();
    TestBattle battle;
    std::unique_ptr<TestBattleHost> host;
    // These four point at components that live in the engine's scene, so the fixture never deletes
    // them.
    HeadlessMainMenuUI* menu = nullptr;
    VictoryRewardOverlay* overlay = nullptr;
    HeadlessBattleScreenUI* page = nullptr;
    GameplayHud* hud = nullptr;
};

TEST_F(VictoryRewardTest, TheSnapshotFindsTheFirstEmptySlotAndShowingLocksTheMenu) {
    // The fixture finds both by a cast that may fail, so they are checked here before use.
    ASSERT_NE(overlay, nullptr);
    ASSERT_NE(page, nullptr);
    // The stand-in the menu template carried has given way to the overlay.
    EXPECT_EQ(overlay->object().name(), "VictoryRewardUI");
    Record().PlayerProgress->VictoryPoints = 1200;
    Record().PlayerProgress->Gold = 340;
    Record().PlayerProgress->PermanentRunePoints = 4;
    Record().Season->RunePoints = 9;
    Record().ChampionChestPoints = 2;
    Record().ChampionChestCount = 1;
    Record().ChampionChestRarityBump = 3;
    overlay->Initialize(Record());
    EXPECT_EQ(overlay->openChestSlot, 1);
    EXPECT_EQ(overlay->prevVictoryPoints, 1200);
    EXPECT_EQ(overlay->prevGoldAmount, 340);
    // The overlay counts both kinds of runes together: 4 permanent and 9 of the season make 13.
    EXPECT_EQ(overlay->runePoints, 13);
    EXPECT_EQ(overlay->ChampionChestPoints, 2);
    EXPECT_EQ(overlay->ChampionChestCount, 1);
    EXPECT_EQ(overlay->ChampionChestRarityBump, 3);
    EXPECT_FALSE(overlay->visible);

    // With all four slots taken there is no first empty one, and the snapshot marks that with -1.
    Record().PlayerProgress->CurrentChests = std::vector<std::optional<SDD::ChestSlot>>(4, SDD::ChestSlot{});
    overlay->Initialize(Record());
    EXPECT_EQ(overlay->openChestSlot, -1);

    overlay->ShowUI();
    EXPECT_TRUE(overlay->visible);
    EXPECT_TRUE(overlay->object().ActiveSelf());
    EXPECT_TRUE(TierUI::shared(engine()).tierChangeAnimationWait);
    // Showing adds one lock under the value -40, and hiding has to remove that same one, or the
    // menu could not be scrolled afterwards.
    EXPECT_EQ(menu->scrollLocks, std::vector<int32_t>{-40});
    overlay->HideUI();
    EXPECT_FALSE(overlay->visible);
    EXPECT_FALSE(TierUI::shared(engine()).tierChangeAnimationWait);
    EXPECT_TRUE(menu->scrollLocks.empty());
    overlay->ShowUI();
    // Destroyed while still shown and without HideUI: the overlay has to give back its scroll lock
    // on this path too.
    engine().Destroy(overlay->object());
    eng.Step(1, 0.05f);
    EXPECT_TRUE(menu->scrollLocks.empty());
}

TEST_F(VictoryRewardTest, ShieldsFlyOnlyFromARelayBattleNotFriendlyNorWithTheChampionChestOnHold) {
    using namespace std::chrono_literals;
    // The fields set up each situation, and `flying` is how many of the two shields won should
    // leave the end screen.
    struct Case {
        const char* name;
        bool relay, friendly, onHold;
        int32_t flying;
    };
    // The case without a relay has to come first, because the coordinator added for the second one
    // remains for the others.
    for (const Case& c : {Case{"trainer, local or replay", false, false, false, 0}, Case{"relay", true, false, false, 2},
                          Case{"friendly", true, true, false, 0}, Case{"on hold", true, false, true, 0}}) {
        SCOPED_TRACE(c.name);
        if (c.relay && !GameCoordinator::instance(engine())) InRelayBattle();
        if (!c.relay && GameCoordinator::instance(engine())) FAIL() << "cases with a relay come last";
        // On hold means no champion chest left and the next one still an hour away. The date is
        // the same in every case, so a count of 1 is enough to let the shields fly.
        Record().ChampionChestCount = c.onHold ? 0 : 1;
        Record().NextChampionChest = ToDateTime(engine().time().DeviceUtcNow()).AddTicks(DateTime::TicksPerHour);
        // Set before the end screen is closed, and read back below as false: the flag covers one
        // battle and must not leak into the next.
        overlay->inFriendlyBattle = c.friendly;
        EndGameUI& screen = CloseEndScreen(2);
        // The overlay appears even when no shield flies, for it also carries the other rewards
        // back to the menu.
        EXPECT_TRUE(overlay->visible);
        EXPECT_EQ(overlay->objectivesComplete, c.flying);
        EXPECT_FALSE(overlay->inFriendlyBattle);
        EXPECT_EQ(overlay->towerLeftShield->alpha, c.flying > 0 ? 1.0f : 0.0f);
        // When shields fly, the overlay's copy takes the place of the end screen's own shield,
        // which is switched off so that two are not seen. Otherwise the original stays.
        EXPECT_EQ(screen.playerTowerLeft->object().ActiveSelf(), c.flying == 0);
        EXPECT_EQ(Find("left shield moves") != nullptr, c.flying > 0);
        overlay->HideUI();
    }
}

TEST_F(VictoryRewardTest, FromTheEndScreenOneShieldGoesToTheCentreTwoToHalfTheirPlacesThreeToTheirPlaces) {
    InRelayBattle();
    Record().ChampionChestCount = 1;
    // Read before the first flight moves the shields; all the targets below are worked out from
    // these places.
    const glm::vec2 left = overlay->towerLeftShieldStartPos, right = overlay->towerRightShieldStartPos,
                    castle = overlay->castleShieldStartPos;
    // Were the left place at 0, the centre, the half way and the full place would be one point and
    // the three cases would prove nothing.
    ASSERT_LT(left.x, 0);
    struct Case {
        int32_t n;
        glm::vec2 left, right;
    };
    // One shield ends at x 0, two end at half their own x, three at their full places; the height
    // is unchanged. The right-hand target of the first case is not compared.
    for (const Case& c : {Case{1, {0, left.y}, right}, Case{2, {left.x / 2, left.y}, {right.x / 2, right.y}},
                          Case{3, left, right}}) {
        SCOPED_TRACE(c.n);
        EndGameUI& screen = CloseEndScreen(c.n);
        // The overlay's shields start where the end screen's were.
        const auto& endLeft = Platform::RectOf(screen.playerTowerLeft->object());
        // The end screen's shield hangs directly from the screen's root, which lets its anchored
        // position be set against the overlay's own.
        EXPECT_EQ(endLeft.transform().parent(), &screen.transform());
        EXPECT_EQ(At(overlay->towerLeftShield), endLeft.anchoredPosition());
        // The starts are 0.03 seconds apart in the order left, castle, right. With two shields the
        // castle's turn is left out but not closed up, so the right one still starts at 0.09.
        EXPECT_FLOAT_EQ(StartOf("left shield moves"), 0.03f);
        EXPECT_FLOAT_EQ(StartOf("castle shield moves"), c.n == 3 ? 0.06f : -1.0f);
        EXPECT_FLOAT_EQ(StartOf("right shield moves"), c.n >= 2 ? 0.09f : -1.0f);
        // Mid-flight the left shield is on its way.
        const glm::vec2 from = At(overlay->towerLeftShield);
        // Stops about half way through the left shield's move, rounded down to whole frames.
        eng.Step(static_cast<int>((0.03f + overlay->endGameMoveDuration / 2) / 0.05f), 0.05f);
        const glm::vec2 mid = At(overlay->towerLeftShield);
        // A shield that starts on its target does not move, so being under way is checked only
        // when the two places differ.
        if (from != c.left) {
            EXPECT_NE(mid, from);
            EXPECT_NE(mid, c.left);
        }
        Run(overlay->endGameMoveDuration);
        EXPECT_NEAR(At(overlay->towerLeftShield).x, c.left.x, 0.01f);
        EXPECT_NEAR(At(overlay->towerLeftShield).y, c.left.y, 0.01f);
        // The end screen may leave the shield tilted; the flight has to bring it upright as well
        // as into place.
        EXPECT_NEAR(glm::roll(overlay->towerLeftShield->transform().localRotation()), 0.0f, 1e-4f);
        if (c.n >= 2) {
            EXPECT_NEAR(At(overlay->towerRightShield).x, c.right.x, 0.01f);
            EXPECT_EQ(overlay->towerRightShield->alpha, 1.0f);
        }
        if (c.n == 3) {
            EXPECT_NEAR(At(overlay->castleShield).x, castle.x, 0.01f);
            EXPECT_NEAR(At(overlay->castleShield).y, castle.y, 0.01f);
        }
        EXPECT_EQ(overlay->castleShield->alpha, c.n == 3 ? 1.0f : 0.0f);
        overlay->HideUI();
    }
    // Each leaving logged the call and asked the replay list for its headers again.
    EXPECT_EQ(Calls("ReplayUI.LoadReplayHeaders").size(), 3u);
    // The log is not cleared between the cases, so three closings add up to three calls.
    EXPECT_EQ(Calls("GameMaster.GoBackToMenuScene").size(), 3u);
}

TEST_F(VictoryRewardTest, RuneSharesAndWhereTheirIconsRise) {
    InRelayBattle();
    Record().ChampionChestCount = 1;
    const glm::vec2 left = overlay->towerLeftShieldStartPos, right = overlay->towerRightShieldStartPos,
                    castle = overlay->castleShieldStartPos;
    struct Case {
        int32_t gained, shields;
        std::vector<int32_t> shares;
        std::vector<glm::vec2> at;   // without shields
    };
    // Shares are equal with the remainder on the last: 7 over three gives 2, 2 and 3, and 5 over
    // two gives 2 and 3. With no shields there is an icon for each rune up to three, so 2 gives
    // two icons and 1 gives one.
    for (const Case& c : {Case{7, 3, {2, 2, 3}, {}}, Case{7, 0, {2, 2, 3}, {left, castle, right}},
                          Case{2, 0, {1, 1}, {{left.x / 2, left.y}, {right.x / 2, right.y}}}, Case{1, 0, {1}, {{0, left.y}}},
                          Case{5, 2, {2, 3}, {}}}) {
        SCOPED_TRACE(std::to_string(c.gained) + " with " + std::to_string(c.shields));
        CallLog::Of(engine()).Clear();
        // The count is 10 when the snapshot is taken and is raised only after the end screen has
        // closed; the difference is what the hand-off takes as gained.
        Record().PlayerProgress->PermanentRunePoints = 10;
        CloseEndScreen(c.shields);
        Record().PlayerProgress->PermanentRunePoints = 10 + c.gained;
        BackOnThePage();
        ASSERT_EQ(overlay->runeIcons.size(), c.shares.size());
        for (size_t i = 0; i < c.shares.size(); ++i) {
            EXPECT_EQ(overlay->runeIcons[i].share, c.shares[i]) << i;
            EXPECT_EQ(overlay->runeIcons[i].last, i + 1 == c.shares.size()) << i;
            // Start places are compared only for runes without shields, which take the places the
            // same number of shields would have.
            if (!c.at.empty()) {
                EXPECT_EQ(overlay->runeIcons[i].rect->anchoredPosition(), c.at[i]) << i;
                // The icons leave a quarter of a second apart: 0.5, 0.75 and 1.0.
                EXPECT_FLOAT_EQ(StartOf("rune " + std::to_string(i) + " flies"), 0.5f + 0.25f * i);
            }
        }
        // Everything gained is pending when the hand-off starts, and the landings bring it down to
        // 0, checked after the sequence.
        EXPECT_EQ(BattleScreenUI::shared(engine()).pendingRunePoints, c.gained);
        // The page shows the old count, then each landing adds its share.
        EXPECT_EQ(Calls("BattleScreenUI.RefreshRunePoints").front(), "BattleScreenUI.RefreshRunePoints(10, false)");
        Run(overlay->rewardSequence.Duration());
        EXPECT_EQ(BattleScreenUI::shared(engine()).pendingRunePoints, 0);
        EXPECT_EQ(overlay->runePoints, 10 + c.gained);
        EXPECT_EQ(Calls("BattleScreenUI.RefreshRunePoints").back(),
                  "BattleScreenUI.RefreshRunePoints(" + std::to_string(10 + c.gained) + ", true)");
        // One call shows the old count and one more follows for each share, so three shares make
        // four calls.
        EXPECT_EQ(Calls("BattleScreenUI.RefreshRunePoints").size(), c.shares.size() + 1);
        EXPECT_FALSE(overlay->visible);
        EXPECT_EQ(Calls("BattleScreenUI.EndVictoryRewardSequence").size(), 1u);
    }
}

TEST_F(VictoryRewardTest, OnThePageTheCastleLeavesFirstThenTheRightAndTheLeftLastIntoTheChampionChest) {
    InRelayBattle();
    Record().ChampionChestCount = 1;
    struct Case {
        int32_t n;
        float left;
    };
    // The left shield goes last and its start depends on the number: alone it leaves at 0.5, after
    // the right one at 0.75, and after the right one and the castle at 1.0.
    for (const Case& c : {Case{1, 0.5f}, Case{2, 0.75f}, Case{3, 1.0f}}) {
        SCOPED_TRACE(c.n);
        CallLog::Of(engine()).Clear();
        CloseEndScreen(c.n);
        // Read after the snapshot and before any landing, so that the sum below counts this case's
        // shields alone.
        const int32_t points = overlay->ChampionChestPoints;
        BackOnThePage();
        EXPECT_FLOAT_EQ(StartOf("left shield flies"), c.left);
        EXPECT_FLOAT_EQ(StartOf("right shield flies"), c.n >= 2 ? 0.5f : -1.0f);
        EXPECT_FLOAT_EQ(StartOf("castle shield flies"), c.n == 3 ? 0.75f : -1.0f);
        EXPECT_FLOAT_EQ(StartOf("left shield shrinks"), c.left);
        // An update of the champion chest is still to come with the shields, so it must not be
        // cancelled. With no shields the page is told to cancel it.
        EXPECT_TRUE(Calls("BattleScreenUI.CancelPendingChampionChestUpdate").empty());
        Run(overlay->rewardSequence.Duration());
        // Each shield landed on the page's champion chest shield at its target size.
        const glm::vec2 shield = Platform::RectOf(page->championChestShield->object()).transform().Position();
        // The overlay and the page have different parents, so the landing is compared by Position
        // and not by anchored place.
        const glm::vec3 landed = Platform::RectOf(overlay->towerLeftShield->object()).transform().Position();
        EXPECT_NEAR(landed.x, shield.x, 0.5f);
        EXPECT_NEAR(landed.y, shield.y, 0.5f);
        EXPECT_EQ(Platform::RectOf(overlay->towerLeftShield->object()).sizeDelta(), overlay->shieldTargetScale);
        EXPECT_EQ(overlay->towerLeftShield->alpha, 0.0f);
        EXPECT_EQ(overlay->ChampionChestPoints, points + c.n);
        EXPECT_EQ(Calls("BattleScreenUI.RefreshChampionChest(true)").size(), static_cast<size_t>(c.n));
    }
}

TEST_F(VictoryRewardTest, TheHandOffCallsInOrderWithTheChestIntoItsSlotAndTheGold) {
    InRelayBattle();
    Record().ChampionChestCount = 1;
    Record().PlayerProgress->Gold = 100;
    Record().PlayerProgress->VictoryPoints = 50;
    // A challenge reward brings gold of its own, 5 directly and 7 from a chest. On top of the
    // record's 100, the gold ends at 112.
    SDD::GenericRewardPayload challenge;
    challenge.GoldAwarded = 5;
    SDD::ChestOpenPayload chestGold;
    chestGold.Reward.emplace();
    chestGold.Reward->Gold = 7;
    challenge.ChestPayloads = std::vector<SDD::ChestOpenPayload>{};
    challenge.ChestPayloads->push_back(std::move(chestGold));
    // Gives the gold step a length, so that DoGoldIncrease is scheduled at all.
    page->goldIncreaseSeconds = 2.0f;
    CloseEndScreen(1, 2);
    EXPECT_TRUE(overlay->chestReceived);
    EXPECT_TRUE(overlay->chestUI->object().ActiveSelf());
    // Left for the overlay after the end screen and before the page's hand-off, which is when the
    // pending reward is read.
    ChallengeProgressUI::shared(engine()).pendingOneTimeReward = std::make_shared<const SDD::GenericRewardPayload>(std::move(challenge));
    CallLog::Of(engine()).Clear();
    BackOnThePage();
    // The label is checked before any reward has played, so it has to show the points of the
    // snapshot.
    EXPECT_EQ(page->victoryPointAmtLabel->text(), "50");
    Run(overlay->rewardSequence.Duration());
    // Index 1 is the first empty slot of the fixture's record, and the chest has to land there.
    const glm::vec3 slot = page->chests[1]->chestUI->transform().Position();
    const glm::vec3 chest = overlay->chestUIRect->transform().Position();
    EXPECT_NEAR(chest.x, slot.x, 0.5f);
    EXPECT_NEAR(chest.y, slot.y, 0.5f);
    EXPECT_FALSE(overlay->chestUI->object().ActiveSelf());
    // The gold starts from the old 100 and ends at 112, the page's sequence ends after all the
    // rewards, and the scroll lock is given back last. No rune line appears, as the record's runes
    // did not change.
    const std::vector<std::string> expected = {
        "BattleScreenUI.Initialize(null)",
        "HeaderStatAnimationUI.SetGoldUI(100)",
        "BattleScreenUI.GetGoldIncreaseDuration(100) -> 2",
        "BattleScreenUI.RefreshChampionChest(true)",
        "BattleScreenUI.InitializeChestSlot(1, true)",
        "BattleScreenUI.DoVictoryPointChange(50)",
        "BattleScreenUI.DoGoldIncrease(112)",
        "BattleScreenUI.EndVictoryRewardSequence()",
        "MainMenuUI.SetScrollLock(false, -40)",
    };
    std::vector<std::string> seen;
    for (const auto& line : CallLog::Of(engine()).Lines())
        if (line.rfind("BattleScreenUI.", 0) == 0 || line.rfind("HeaderStat", 0) == 0 || line.rfind("MainMenuUI.SetScrollLock", 0) == 0)
            seen.push_back(line);
    EXPECT_EQ(seen, expected);
    // Both pending marks have to be cleared by the end, with -1 standing for no slot.
    EXPECT_EQ(page->pendingChestSlotUpdate, -1);
    EXPECT_FALSE(page->pendingHeaderUpdate);
    EXPECT_FALSE(overlay->visible);
    EXPECT_EQ(std::count(sink->infos.begin(), sink->infos.end(), "endvictorysequencestart"), 1);
}

TEST_F(VictoryRewardTest, WithoutGoldThePagesHeaderUpdateClearsAtOnce) {
    CloseEndScreen(0);
    // A duration of zero says that there is no gold to count up, so the overlay schedules no gold
    // step and clears the header mark within the hand-off.
    page->goldIncreaseSeconds = 0;
    BackOnThePage();
    EXPECT_FALSE(page->pendingHeaderUpdate);
    EXPECT_EQ(Find("gold"), nullptr);
    // No shields are coming, so the page is told once to drop its waiting champion chest update.
    EXPECT_EQ(Calls("BattleScreenUI.CancelPendingChampionChestUpdate").size(), 1u);
    Run(overlay->rewardSequence.Duration());
    EXPECT_TRUE(Calls("BattleScreenUI.DoGoldIncrease").empty());
    EXPECT_EQ(Calls("BattleScreenUI.EndVictoryRewardSequence").size(), 1u);
}

TEST_F(VictoryRewardTest, ALostTutorialMatchHidesTheOverlayBeforeTheBattleIsLeft) {
    RecordingEndScreen screen(engine());
    // Both results run through the same tutorial match, so the result alone accounts for the
    // different order.
    for (const bool won : {false, true}) {
        SCOPED_TRACE(won ? "won" : "lost");
        CallLog::Of(engine()).Clear();
        TutorialUI::shared(engine()).activeTutorial = SDD::Tutorial::TutorialFirstMatch;
        overlay->Initialize(Record());
        overlay->ShowUI();
        // Set by hand after showing, for the flight is started directly here and not through a
        // real end screen.
        overlay->victory = won;
        overlay->AnimateEndGame(screen, 0, 0);
        Run(overlay->endGameSequence.Duration());
        const auto& lines = CallLog::Of(engine()).Lines();
        const auto exit = std::find(lines.begin(), lines.end(), "EndGameUI.ExitBattle()");
        const auto hidden = std::find(lines.begin(), lines.end(), "MainMenuUI.SetScrollLock(false, -40)");
        ASSERT_NE(exit, lines.end());
        // Positions in the log stand for time. After a win the overlay is still shown, so the
        // unlock line is missing, `hidden` is the end of the list and comes after the exit.
        EXPECT_EQ(hidden < exit, !won);
        EXPECT_EQ(overlay->visible, won);
        // After the win the overlay is still up and would hold its scroll lock into whatever
        // follows.
        overlay->HideUI();
    }
    // The infos are not cleared between the rounds, so the two exits add up.
    EXPECT_EQ(std::count_if(sink->infos.begin(), sink->infos.end(),
                            [](const std::string& l) { return l.rfind("**Calling Exit Battle: ", 0) == 0; }),
              2);
}

TEST_F(VictoryRewardTest, AFaultAtEachStepOnThePageLogsItsWarningHidesAndEndsThePagesSequence) {
    InRelayBattle();
    Record().ChampionChestCount = 1;
    struct Case {
        int32_t shields;
        const char* failing;
        std::vector<std::string> warnings;
    };
    // The numbers follow the landing order of right, castle and left: -2, 0, -4 for the shields
    // and -1, 1, -3 for their runes. Three warnings show that a fault in one landing does not stop
    // the others. The texts are compared letter by letter, spacing included.
    for (const Case& c : {Case{3, "shield", {"VictoyRewardException -2 boom", "VictoyRewardException 0 boom",
                                              "VictoyRewardException -4 boom"}},
                          Case{3, "rune", {"VictoyRewardException-1 boom", "VictoyRewardException 1 boom",
                                           "VictoyRewardException -3 boom"}},
                          Case{0, "rune", {"VictoyRewardException 2 boom", "VictoyRewardException 2 boom"}},
                          Case{0, "chest", {"VictoyRewardException 3 boom"}},
                          Case{0, "points", {"VictoyRewardException 4 boom"}},
                          Case{0, "gold", {"VictoyRewardException 5 boom"}},
                          Case{0, "end", {"VictoyRewardException 6 boom"}},
                          Case{0, "runes shown", {"VictoyRewardException 7 boom"}}}) {
        SCOPED_TRACE(std::string(c.failing) + " " + std::to_string(c.shields));
        sink->warnings.clear();
        // No runes at the snapshot and 2 after the end screen, so each case has runes to fly. The
        // chest passed below likewise gives every case a chest step.
        Record().PlayerProgress->PermanentRunePoints = 0;
        CloseEndScreen(c.shields, 2);
        Record().PlayerProgress->PermanentRunePoints = 2;
        Run(overlay->endGameSequence.Duration());
        // Takes the place of the menu's page, and AnimateRewards is called on it directly because
        // its own Initialize does nothing.
        FailingPage& failing = engine().CreateObject("FailingPage").Add<FailingPage>();
        failing.failing = c.failing;
        // Borrows the real page's targets so that the flights have somewhere to go and the named
        // step is the one thing that fails.
        failing.chests = page->chests;
        failing.runePointIcon = page->runePointIcon;
        failing.championChestShield = page->championChestShield;
        overlay->AnimateRewards(failing);
        // The old rune count is shown inside AnimateRewards itself, so this fault strikes before
        // anything is scheduled, while the others wait for the clock.
        const bool early = std::string(c.failing) == "runes shown";
        if (!early) {
            EXPECT_TRUE(overlay->visible);
        }
        Run(overlay->rewardSequence.Duration());
        EXPECT_EQ(Warnings("VictoyReward"), c.warnings);
        // The page's end failing again on the failure path is said once more, in words of ours.
        EXPECT_EQ(Warnings("VictoryRewardUI: ").size(), std::string(c.failing) == "end" ? 1u : 0u);
        EXPECT_FALSE(overlay->visible);
        // Every step scheduled on the page ends the page's sequence; a fault in AnimateRewards
        // itself leaves it as it was.
        if (early) {
            EXPECT_EQ(failing.ended, 0);
        } else {
            // At least one and not exactly one, since several steps may fail in a case and each
            // ends the sequence again.
            EXPECT_GE(failing.ended, 1);
        }
        // Runes are taken off the pending count as they land. When that landing fails all 2 are
        // still pending, and the early fault comes before any were added.
        EXPECT_EQ(BattleScreenUI::shared(engine()).pendingRunePoints, early || std::string(c.failing) == "rune" ? (early ? 0 : 2) : 0);
        // The count belongs to the shared page state and not to this failing page, so it would
        // carry over into the next case.
        BattleScreenUI::shared(engine()).pendingRunePoints = 0;
        engine().Destroy(failing.object());
    }
}

TEST_F(VictoryRewardTest, AChestWonWithNoEmptySlotInTheSnapshotStopsTheRewards) {
    // Filled before the end screen takes its snapshot, so the overlay goes into the hand-off with
    // no slot to send the chest to.
    Record().PlayerProgress->CurrentChests = std::vector<std::optional<SDD::ChestSlot>>(4, SDD::ChestSlot{});
    CloseEndScreen(0, 2);
    EXPECT_EQ(overlay->openChestSlot, -1);
    BackOnThePage();
    // One warning, with the number used for faults in AnimateRewards itself: the missing slot is
    // found while the rewards are being laid out and not in a later step.
    ASSERT_EQ(Warnings("VictoyReward").size(), 1u);
    EXPECT_EQ(Warnings("VictoyReward")[0].rfind("VictoyRewardException 7 no empty chest slot", 0), 0u);
    EXPECT_FALSE(overlay->visible);
    // Lets time pass to show that nothing stayed scheduled: neither the chest nor the end of the
    // page's sequence comes later.
    Run(3);
    EXPECT_TRUE(Calls("BattleScreenUI.InitializeChestSlot").empty());
    EXPECT_TRUE(Calls("BattleScreenUI.EndVictoryRewardSequence").empty());
    // The warning says what went wrong, nothing of the record.
    EXPECT_EQ(Warnings("VictoyReward")[0].find("Gold"), std::string::npos);
}

TEST_F(VictoryRewardTest, WithTheChallengeTrackShowingTheRewardsFlyToItAndItsWinPlays) {
    InRelayBattle();
    Record().ChampionChestCount = 1;
    // This is what sends the flights to the challenge track. The tests that leave the current page
    // alone see them go to the battle page.
    menu->currentPage = 4;
    CloseEndScreen(2);
    // Raised after the snapshot, so there are runes to fly to the track along with the two
    // shields.
    Record().PlayerProgress->PermanentRunePoints = 4;
    CallLog::Of(engine()).Clear();
    BackOnThePage();
    ChallengeProgressUI& track = *menu->challengeUI->challengeProgressUI;
    // The hand-off marks the win and the opening at once, before any step has played, and leaves
    // the loss unmarked.
    EXPECT_TRUE(track.victoryPending);
    EXPECT_TRUE(track.openPending);
    EXPECT_FALSE(track.lossPending);
    Run(overlay->rewardSequence.Duration());
    // The rune icons aimed at the track's icon.
    const glm::vec3 icon = track.runePointsIcon->transform().Position();
    // The marker that the rune icons fly towards is moved onto the track's icon, and the two are
    // compared by Position since their parents differ.
    const glm::vec3 marker = overlay->runePointTargetRect->transform().Position();
    EXPECT_NEAR(marker.x, icon.x, 0.5f);
    EXPECT_NEAR(marker.y, icon.y, 0.5f);
    // The progress displays are opened before the flights and closed in the opposite order, and
    // the win plays only after both are gone.
    const std::vector<std::string> expected = {"ChallengesUI.ShowChallengeProgress(false)", "ChallengeProgressUI.ShowRunePoints()",
                                               "ChallengeProgressUI.ShowChampionChestProgress()",
                                               "ChallengeProgressUI.HideChampionChestProgress()",
                                               "ChallengeProgressUI.HideRunePoints()", "ChallengeProgressUI.AnimateWin()"};
    std::vector<std::string> seen;
    // The prefix is short on purpose: it takes in the lines of both ChallengesUI and
    // ChallengeProgressUI.
    for (const auto& line : CallLog::Of(engine()).Lines())
        if (line.rfind("Challenge", 0) == 0) seen.push_back(line);
    EXPECT_EQ(seen, expected);
}

TEST_F(VictoryRewardTest, WithoutItsPartsTheEndScreenFlightWarnsAndTheBattleIsStillLeft) {
    RecordingEndScreen screen(engine());
    overlay->Initialize(Record());
    overlay->ShowUI();
    // Emptying one reference is enough to make the flight fail as it is being set up.
    overlay->dimmer = {};
    overlay->AnimateEndGame(screen, 0, 0);
    // Checked without stepping the clock, so the warning, the hiding and the exit must all happen
    // within the call. The exit matters most, or the player would be stuck in a finished battle.
    EXPECT_EQ(Warnings("VictoyReward"), std::vector<std::string>{"VictoyRewardException Z no dimmer"});
    EXPECT_FALSE(overlay->visible);
    EXPECT_EQ(CallLog::Of(engine()).Count("EndGameUI.ExitBattle()"), 1u);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Testing
