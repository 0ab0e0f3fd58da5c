// The connection banner, the trainer's and the replay's controls and the replay list's entry,
// built from their templates into real trainer and replay battles (the coordinators' fixture),
// with the transition, the audio manager and the replay list as recording stand-ins.
#include <gtest/gtest.h>

#include "battle/simulation/game_simulation_context.h"
#include "battle/simulation/tests/support/battle_setup_support.h"
#include "coordinators/game/tests/support/local_battle_fixture.h"
#include "platform/ui/ui_system.h"
#include "presentation/headless/battle_presentation.h"
#include "presentation/headless/main_menu.h"
#include "ui/battle/battle_controls.h"
#include "ui/battle/battle_notices_template.h"
#include "ui/battle/connection_notices.h"

namespace Quarrystone::Drovn::Game {
namespace {

namespace SDD = SharedDataDefinitions;
using Testing::LocalBattleTest;
using Testing::LogWithTurns;
using AnimState = ExpandingMenuUI::AnimState;

// Sets only the kind and the key; the other fields of the event keep their defaults.
Platform::InputEvent Key(Platform::InputEvent::Kind kind, Platform::KeyCode key) {
    Platform::InputEvent e;
    e.kind = kind;
    e.key = key;
    return e;
}

// ----- the banner alone -----

class BannerTest : public ::testing::Test {
protected:
    // Boots the engine before instantiating, and leaves banner pointing into an object the engine
    // owns, so it is good only as long as eng lives.
    BannerTest() {
        eng.Boot(0);
        banner = eng.engine().Instantiate(ConnectionBannerTemplate({.fadeDelay = 1.0f})).Find<ConnectionBanner>();
    }
    std::string Text() const { return banner->opponentConnectionDisplay->text(); }
    // Frames of 0.1 s against a fadeDelay of 1.0 s make ten steps equal to one delay; the step
    // counts in the tests below rest on that ratio.
    Platform::HeadlessEngine eng{{.frameSeconds = 0.1f}};
    ConnectionBanner* banner = nullptr;
};

TEST_F(BannerTest, TheFirstBannerMadeStaysTheInstance) {
    ASSERT_NE(banner, nullptr);
    EXPECT_FALSE(banner->Showing());
    // Made in the same engine while the first still exists, so the lookup below has two candidates
    // to choose between.
    auto* second = eng.engine().Instantiate(ConnectionBannerTemplate()).Find<ConnectionBanner>();
    EXPECT_EQ(PlayerConnectNotificationUI::instance(eng.engine()), banner);
    EXPECT_NE(second, banner);
}

TEST_F(BannerTest, ADisconnectStaysAndAReconnectClearsAfterItsDelay) {
    banner->OnOpponentDisconnect();
    EXPECT_EQ(Text(), "OpponentDisconnected");
    EXPECT_TRUE(banner->Showing());
    // 30 frames are 3 s, three times fadeDelay, so a disconnect that started the clearing wait
    // would have gone by now.
    eng.Step(30);
    EXPECT_TRUE(banner->Showing()) << "stays until cleared";

    banner->OnOpponentReconnect();
    EXPECT_EQ(Text(), "OpponentReconnected");
    // 8 frames are 0.8 s, just short of the delay; the 4 after them bring the total to 1.2 s, just
    // past it. The two checks bracket the moment of clearing without depending on the exact frame.
    eng.Step(8);
    EXPECT_TRUE(banner->Showing());
    eng.Step(4);
    EXPECT_FALSE(banner->Showing()) << "cleared after fadeDelay (1 s)";
    // Clearing also leaves the text's alpha at zero, not just the Showing() flag down.
    EXPECT_EQ(banner->opponentConnectionDisplay->color.a, 0.0f);
}

// The reconnect's wait would end at 1.0 s. The disconnect comes at 0.5 s and the test runs on to
// 2.5 s, well beyond that end, so an old wait still alive would have wiped the new message.
TEST_F(BannerTest, ADisconnectDuringAPendingClearIsNotErasedByTheOldWait) {
    banner->OnOpponentReconnect();
    eng.Step(5);
    banner->OnOpponentDisconnect();
    eng.Step(20);
    EXPECT_TRUE(banner->Showing());
    EXPECT_EQ(Text(), "OpponentDisconnected");
}

// ----- in battles -----

class BattleControlsTest : public LocalBattleTest {
protected:
    BattleControlsTest() {
        // This only stores the hook: the controls exist, and the pointers below stop being null,
        // once a battle's scene is built and the hook runs. It captures this, so it must not
        // outlive the fixture.
        addControls = [this](Platform::Scene& scene) {
            Platform::GameObject& t = scene.CreateRoot("TrainerControls");
            TrainerControlsTemplate()(t);
            trainerControls = t.Find<TrainerControls>();
            Platform::GameObject& r = scene.CreateRoot("ReplayControls");
            ReplayControlsTemplate()(r);
            replayControls = r.Find<ReplayControls>();
            Platform::GameObject& b = scene.CreateRoot("ConnectionBanner");
            ConnectionBannerTemplate({.fadeDelay = 1.0f})(b);
            banner = b.Find<ConnectionBanner>();
            scene.CreateRoot("AudioManager").Add<HeadlessAudioManager>();
            // Read when the scene is built, not when the hook is stored, so a test can still clear
            // the flag in its body as long as it does so before starting the battle.
            if (withTransition) scene.CreateRoot("BattleTransition").Add<HeadlessBattleTransitionUI>();
            // The battle page's replay list, which the replay's exit reloads.
            if (auto* menu = dynamic_cast<HeadlessMainMenuUI*>(host.menu.get())) {
                // Done only when the host's menu is the headless one. The popup is attached to the
                // page and the page to the menu, which gives the replay's exit a path to the list
                // and lets the test count the reload.
                auto& page = scene.CreateRoot("BattleScreen").Add<HeadlessBattleScreenUI>();
                page.replayPopup = scene.CreateRoot("ReplayUI").Add<HeadlessReplayUI>();
                menu->battleScreen = page;
            }
        };
    }
    // Scripts a key down with no key up, so Escape counts as held in every later frame. The tests
    // use this to show that a held key doesn't leave twice.
    void HoldEscape() { Platform::UiSystem::Of(engine()).input().Script({Key(Platform::InputEvent::Kind::KeyDown, Platform::KeyCode::Escape)}); }
    // Checks the pointers from the outside in, since the replay and its context may not exist
    // during the first frames. Returns false if the score isn't running within 200 steps, so
    // callers assert on it.
    bool UntilReplayRuns() {
        return eng.StepUntil([this] { return replay && replay->gameSimulationContext && replay->gameSimulationContext->score.gameRunning; },
                             200);
    }
    // Follows the pointers unchecked, so call it only after UntilReplayRuns() has returned true.
    // The tests use differences between two readings rather than absolute values.
    int64_t Frame() { return replay->gameSimulationContext->lockstepSimulation->SimulationFrame(); }

    bool withTransition = true;
    // These point at components owned by the scene and are null until addControls has run.
    TrainerControls* trainerControls = nullptr;
    ReplayControls* replayControls = nullptr;
    ConnectionBanner* banner = nullptr;
};

TEST_F(BattleControlsTest, EscapeInATrainerBattleOpensTheMenuThenLeavesOnceThroughTheTransition) {
    TrainerGameCoordinator::SetupTrainerFight(engine(), Testing::BundledProfiles()[0], 0);
    ASSERT_TRUE(StartTrainer());
    ASSERT_TRUE(eng.StepUntil([&] { return trainerControls->uiDisabler->ActiveInHierarchy(); }, 20));
    ASSERT_EQ(TrainerControlUI::instance(engine()), trainerControls);
    ExpandingMenuUI& menu = *trainerControls->exitMenuExpander;
    ASSERT_EQ(menu.retractState(), AnimState::Begin);

    HoldEscape();
    eng.Step();
    EXPECT_EQ(menu.retractState(), AnimState::Entering);
    eng.Step(3);
    EXPECT_EQ(Count("BattleTransitionUI.FadeToBlack()"), 0u) << "nothing more while the menu opens";
    // No further key event is sent: the Escape still held from before is what triggers the exit
    // once the menu has opened.
    ASSERT_TRUE(eng.StepUntil([&] { return Count("BattleTransitionUI.FadeToBlack()") > 0; }, 40));
    EXPECT_TRUE(trainerControls->Leaving());
    // Escape stays held through the half second of real time.
    eng.Step(9);
    EXPECT_EQ(Count("GameMaster.GoBackToMenuScene()"), 0u);
    ASSERT_TRUE(eng.StepUntil([&] { return Count("GameMaster.GoBackToMenuScene()") > 0; }, 10));
    // Extra frames with Escape still down, giving a second exit the chance to show up in the
    // counts below.
    eng.Step(5);
    EXPECT_EQ(Count("BattleTransitionUI.FadeToBlack()"), 1u);
    EXPECT_EQ(Count("GameMaster.GoBackToMenuScene()"), 1u) << "left once";
}

TEST_F(BattleControlsTest, WithoutATransitionTheTrainersExitLeavesAtOnce) {
    withTransition = false;
    TrainerGameCoordinator::SetupTrainerFight(engine(), Testing::BundledProfiles()[0], 0);
    ASSERT_TRUE(StartTrainer());
    // No step follows, so the count proves that the leave happens inside the click itself.
    trainerControls->exitButton->onClick.Raise();
    EXPECT_EQ(Count("GameMaster.GoBackToMenuScene()"), 1u);
    // A second, direct call after leaving must change nothing.
    trainerControls->ExitTrainer();
    EXPECT_EQ(Count("GameMaster.GoBackToMenuScene()"), 1u);
}

TEST_F(BattleControlsTest, AReplayPausesSpeedsUpAndExitsThroughTheTransitionAtNormalSpeed) {
    StartReplay(LogWithTurns({}), 0);
    ASSERT_TRUE(UntilReplayRuns());
    ASSERT_EQ(ReplayControlUI::instance(engine()), replayControls);
    EXPECT_TRUE(replayControls->uiDisabler->ActiveInHierarchy());
    EXPECT_TRUE(replayControls->changeViewpointUI->ActiveInHierarchy());
    // A marker value: finding the default again after the click shows that pausing reset the
    // delay.
    replayControls->expandingMenu->autoRetractDelay = 99;
    const int64_t normalStart = Frame();
    eng.Step(10);
    // Measures the normal pace as a baseline for the fast one. The floor of 8 in 10 steps keeps
    // the later comparison from passing merely because the replay hardly moved.
    const int64_t normal = Frame() - normalStart;
    ASSERT_GE(normal, 8);

    replayControls->pauseButton->onClick.Raise();
    EXPECT_EQ(replayControls->expandingMenu->autoRetractDelay, replayControls->defaultRetractDelay);
    EXPECT_EQ(Count("AudioManager.PauseAudio(true)"), 1u);
    // One step lets the new time scale take hold before the frame is sampled.
    eng.Step();
    const int64_t paused = Frame();
    eng.Step(20);
    EXPECT_EQ(Frame(), paused) << "time scale 0 stops the replay";

    replayControls->fastButton->onClick.Raise();
    EXPECT_EQ(Count("AudioManager.PauseAudio(false)"), 1u);
    eng.Step();
    const int64_t fast = Frame();
    eng.Step(10);
    // Whole-number arithmetic: a baseline of 10 asks for at least 25 frames and one of 9 for 22,
    // where a full threefold pace would give 30 and 27.
    EXPECT_GE(Frame() - fast, normal * 5 / 2) << "three frames of 50 ms in each rendered frame, less the waits for turns";
    EXPECT_EQ(engine().time().Scale(), 3.0f);

    // Pausing again puts the scale at 0, so the 1.0 checked below must come from the exit and
    // can't be left over from the fast speed.
    replayControls->PauseReplay();
    eng.Step();
    HoldEscape();
    eng.Step();
    // First the normal speed and the sound, then the fade; the leave comes 0.5 s of real time later.
    EXPECT_EQ(engine().time().Scale(), 1.0f);
    // The first of the two came from the fast button, the second from the exit.
    EXPECT_EQ(Count("AudioManager.PauseAudio(false)"), 2u);
    EXPECT_EQ(Count("BattleTransitionUI.FadeToBlack()"), 1u);
    const auto calls = Calls("");
    EXPECT_LT(std::find(calls.begin(), calls.end(), "AudioManager.PauseAudio(false)") - calls.begin(),
              std::find(calls.begin(), calls.end(), "BattleTransitionUI.FadeToBlack()") - calls.begin());
    eng.Step(8);
    EXPECT_EQ(Count("GameMaster.GoBackToMenuScene()"), 0u);
    ASSERT_TRUE(eng.StepUntil([&] { return Count("GameMaster.GoBackToMenuScene()") > 0; }, 10));
    eng.Step(5);
    EXPECT_EQ(Count("GameMaster.GoBackToMenuScene()"), 1u) << "left once, Escape held all along";
    EXPECT_EQ(Count("ReplayUI.LoadReplayHeaders()"), 1u);
    EXPECT_EQ(Count("BattleTransitionUI.FadeToBlack()"), 1u);
}

TEST_F(BattleControlsTest, TheSwitchWatchesTheOtherSideAndTheBannerFollowsTheLogsEvents) {
    SDD::BattleLog log = LogWithTurns({});
    // Each event holds a turn, a player index and whether the player disconnected: player 1 drops
    // at turn 4 and is back at turn 9. The waits below run to turns 5 and 10, one past each event,
    // so it has been played when the banner is checked.
    log.playerConnectionEvents = std::vector<SDD::PlayerConnectionEvent>{{4, 1, true}, {9, 1, false}};
    StartReplay(log, 0);
    ASSERT_TRUE(UntilReplayRuns());
    ASSERT_EQ(PlayerConnectNotificationUI::instance(engine()), banner);
    ASSERT_TRUE(eng.StepUntil([&] { return replay->gameSimulationContext->simulationManager->LockStepTurnID() >= 5; }, 400));
    EXPECT_TRUE(banner->Showing());
    EXPECT_EQ(banner->opponentConnectionDisplay->text(), "OpponentDisconnected");

    replayControls->switchButton->onClick.Raise();
    EXPECT_EQ(replay->currentViewpointPlayerIndex, 1);
    EXPECT_FALSE(banner->Showing()) << "player 1 is not the opponent of side 1";
    // Switching back shows the banner again although no new event has come, so the switch must
    // work out the connection state afresh for the side being watched.
    replayControls->ChangeViewpointPlayer();
    EXPECT_EQ(replay->currentViewpointPlayerIndex, 0);
    EXPECT_TRUE(banner->Showing());

    ASSERT_TRUE(eng.StepUntil([&] { return replay->gameSimulationContext->simulationManager->LockStepTurnID() >= 10; }, 400));
    EXPECT_EQ(banner->opponentConnectionDisplay->text(), "OpponentReconnected");
    ASSERT_TRUE(eng.StepUntil([&] { return !banner->Showing(); }, 30)) << "cleared after a second";
}

TEST_F(BattleControlsTest, TheSwitchActsOnlyInAReplay) {
    TrainerGameCoordinator::SetupTrainerFight(engine(), Testing::BundledProfiles()[0], 0);
    ASSERT_TRUE(StartTrainer());
    // The hook builds both sets of controls in every scene, so the replay's exist in a trainer
    // battle too.
    ASSERT_NE(replayControls, nullptr);
    replayControls->ChangeViewpointPlayer();   // a trainer battle: nothing to switch, nothing breaks
    eng.Step(3);
    EXPECT_TRUE(trainer->gameSimulationContext->score.gameRunning);
}

// ----- the replay list's entry -----

SDD::PlayerProfile Profile(const char* id, const char* name) {
    SDD::PlayerProfile p;
    p.PlayerProfileID = id;
    p.DisplayName = name;
    return p;
}

TEST(ReplayButtonTest, TheEntryNamesTheOpponentAndColoursTheOutcomeFromTheLocalSide) {
    Platform::HeadlessEngine eng;
    eng.Boot(0);
    // The entry is assembled by hand rather than from a template; its labels and images are linked
    // here because Initialize() writes to them.
    Platform::GameObject& root = eng.engine().Instantiate([](Platform::GameObject& o) {
        ReplayButtonUI& entry = o.Add<ReplayButtonUI>();
        entry.opponentNameLabel = o.AddChild("Name").Add<Platform::Text>();
        entry.matchTimeLabel = o.AddChild("Time").Add<Platform::Text>();
        entry.background = o.AddChild("Background").Add<Platform::Image>();
        entry.border = o.AddChild("Border").Add<Platform::Image>();
    });
    ReplayButtonUI& entry = *root.Find<ReplayButtonUI>();
    const Platform::Color win = entry.victoryColor, loss = entry.lossColor, draw = entry.drawColor;
    // Each row gives the local id, the winner, the expected index of the local side, the label and
    // the colour. For "bob" with Player1 winning, the index is 1, the opponent is "Me" and the
    // outcome a win. One entry serves all rows, so each Initialize() must overwrite what the
    // previous row left.
    const struct {
        const char* local;
        SDD::WinningPlayer winner;
        int32_t index;
        const char* name;
        Platform::Color colour;
    } cases[] = {
        {"me", SDD::WinningPlayer::Player0, 0, "vs Bob", win},
        {"me", SDD::WinningPlayer::Player1, 0, "vs Bob", loss},
        {"bob", SDD::WinningPlayer::Player1, 1, "vs Me", win},
        {"bob", SDD::WinningPlayer::Player0, 1, "vs Me", loss},
        {"me", SDD::WinningPlayer::Draw, 0, "vs Bob", draw},
        {"bob", SDD::WinningPlayer::Draw, 1, "vs Me", draw},
        {"stranger", SDD::WinningPlayer::Player1, 1, "vs Me", win},   // not the first: the second
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.local) + " " + c.name);
        SDD::BattleHeader header;
        // The order matters: "me" at index 0 is matched with Player0 and "bob" at index 1 with
        // Player1.
        header.players = std::vector<SDD::PlayerProfile>{Profile("me", "Me"), Profile("bob", "Bob")};
        header.winningPlayer = c.winner;
        header.matchTime = DateTime::FromParts(2026, 3, 5, 14, 7, 9);
        entry.Initialize(header, std::optional<std::string>(c.local));
        EXPECT_EQ(entry.playerHeaderIndex, c.index);
        EXPECT_EQ(entry.opponentNameLabel->text(), c.name);
        // The month comes first, day and month are padded to two digits, and the seconds are
        // dropped.
        EXPECT_EQ(entry.matchTimeLabel->text(), "03/05/2026 14:07");
        EXPECT_EQ(entry.border->color, c.colour);
        // The background takes the outcome's colour with only its alpha replaced, while the border
        // keeps the colour unchanged.
        Platform::Color faded = c.colour;
        faded.a = entry.backgroundAlpha;
        EXPECT_EQ(entry.background->color, faded);
    }
    // An outcome outside the three leaves the colours as they were; a header without players
    // names nobody.
    SDD::BattleHeader odd;
    // 7 matches none of Player0, Player1 and Draw, so no colour is chosen. The label is still
    // rewritten, to the bare prefix with its trailing space, while the border keeps the win colour
    // from the table's last row.
    odd.winningPlayer = static_cast<SDD::WinningPlayer>(7);
    entry.Initialize(odd, std::optional<std::string>("me"));
    EXPECT_EQ(entry.opponentNameLabel->text(), "vs ");
    EXPECT_EQ(entry.border->color, win) << "as the stranger's entry left it";
    (void)draw;
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
