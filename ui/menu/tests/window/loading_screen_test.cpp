// The loading screen and the battle transition on both backends: the bar and its percentage, the
// loads that move it, the tips, the relay states with the cancel button and the back key, the
// opponent's banner, the gates; the transition's length, its burst into the loading screen and
// the black fades.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "coordinators/game/battle_relay_game_coordinator.h"
#include "platform/engine/scenes.h"
#include "platform/ui/headless_input.h"
#include "ui/menu/battle_transition_template.h"
#include "ui/menu/battle_transition_ui.h"
#include "ui/menu/loading_template.h"
#include "ui/menu/loading_ui.h"
#include "ui/testing/screen.h"

namespace Quarrystone::Drovn::Game {
namespace {

using ScreenTesting::Backend;
using State = BattleRelayGameCoordinator::CoordinatorState;

// Runs the loading screen and the battle transition on their own, without the menu scene, at 270
// by 480. The first fixture sets the loading screen's fields and calls its methods, or places a
// disabled relay coordinator in the scene whose state and battle token the screen reads on its
// next frame. The back-key test needs scripted keys and so builds its own headless screen. The
// second fixture puts a loading screen and a transition into one engine, because the transition
// opens the loading screen partway through. Time passes only through screen.Step, so checks placed
// between steps see the animations midway.
class LoadingScreenTest : public ScreenTesting::ScreenTest {
protected:
    LoadingScreenTest() : ScreenTest({.width = 270, .height = 480}) {
        Platform::GameObject& root = screen.engine().Instantiate(LoadingScreenTemplate());
        root.SetName("LoadingUI");
        loading = root.Find<LoadingScreen>();
        screen.Step(1);
    }
    // Clears the token Relay() stored while the engine it is looked up by still exists; the base
    // class, which holds the screen, is destroyed after this body.
    ~LoadingScreenTest() override { BattleRelayGameCoordinator::battleToken(screen.engine()).reset(); }
    std::string Percent() { return screen.ReadText("LoadingUI/Bar/Percent"); }
    float Fill() { return loading->loadingFill->fillAmount(); }
    // A relay coordinator in the scene, in `state`; the join is cancelable when asked.
    BattleRelayGameCoordinator& Relay(State state, bool cancelable) {
        // The coordinator is created on the first call and reused later, so a test can walk one
        // relay through several states. The token, in contrast, is replaced on each call.
        if (!relay) {
            // Its own frames stay off: the test sets its state.
            relay = screen.engine().CreateObject("GameCoordinator").Add<BattleRelayGameCoordinator>();
            relay->SetEnabled(false);
        }
        relay->state = state;
        SharedDataDefinitions::BattleTokenPayload token;
        token.isCancelable = cancelable;
        BattleRelayGameCoordinator::battleToken(screen.engine()) = token;
        return *relay;
    }
    bool CancelShown() { return screen.Find("LoadingUI/Cancel").ActiveInHierarchy(); }

    LoadingScreen* loading = nullptr;
    Platform::Ref<BattleRelayGameCoordinator> relay;
};

TEST_P(LoadingScreenTest, ThePercentageFollowsTheFractionInsideTheFillRange) {
    // A range narrower than 0..1 tells the bar and the text apart. For 0.125 the bar stands at 0.1
    // + 0.125 × 0.8 = 0.2, while the text comes from the fraction alone: 12.5 shows as 12%.
    loading->loadingFillRange = {0.1f, 0.9f};
    EXPECT_FALSE(loading->Shown()) << "hidden until a load shows it";
    const struct {
        float fraction, fill;
        const char* text;
    } rows[] = {
        {0.5f, 0.5f, "50%"}, {1.0f, 0.9f, "100%"}, {0.0f, 0.1f, "0%"}, {0.125f, 0.2f, "12%"},
        // Outside 0..1: the bar and the percentage stop at the ends.
        {1.5f, 0.9f, "100%"}, {-0.25f, 0.1f, "0%"},
    };
    for (const auto& r : rows) {
        // The rows go down as well as up, from 1.0 to 0.0: an explicit percentage may pull the bar
        // back, which pending loads may not.
        loading->ShowLoadPercent(r.fraction);
        EXPECT_TRUE(loading->Shown());
        EXPECT_NEAR(Fill(), r.fill, 1e-5f) << r.fraction;
        EXPECT_EQ(Percent(), r.text) << r.fraction;
    }
}

TEST_P(LoadingScreenTest, PendingLoadsMoveTheBarOnButNeverBack) {
    for (int i = 1; i <= 2; ++i) screen.engine().scenes().Register(i, "Load" + std::to_string(i), [](Platform::Scene&) {});
    loading->ShowLoadPercent(0.5f);
    for (int i = 1; i <= 2; ++i) {
        auto load = screen.engine().scenes().LoadAsync(i, Platform::LoadMode::Additive);
        // Holding the activation keeps the load pending at 0.9, so its share of the bar stays
        // fixed while the test reads it.
        load->HoldActivation(true);
        loading->asyncLoads.push_back(load);
    }
    screen.Step(3);
    // Two loads held at 0.9: 0.5 + 1.8 × 0.25, below the cap of 0.99.
    EXPECT_NEAR(Fill(), 0.95f, 1e-5f);
    EXPECT_EQ(Percent(), "95%");
    // Puts the bar past the 0.95 the two loads account for; the next frame must keep the larger
    // value.
    loading->loadingFill->SetFillAmount(0.98f);
    screen.Step(1);
    EXPECT_NEAR(Fill(), 0.98f, 1e-5f) << "the loads do not pull the bar back";
    // Once released the loads can finish, and the screen drops them from its list during the
    // following frames.
    for (const auto& load : loading->asyncLoads) load->HoldActivation(false);
    screen.Step(4);
    EXPECT_TRUE(loading->asyncLoads.empty()) << "the list is emptied once none is pending";
}

TEST_P(LoadingScreenTest, TipsFollowEachOtherFromTheFirstAndWrap) {
    const struct {
        int count, first;
        std::vector<std::string> shown;
    } rows[] = {
        {5, 4, {"TipsAndTricks_4", "TipsAndTricks_5", "TipsAndTricks_1", "TipsAndTricks_2"}},
        {1, 1, {"TipsAndTricks_1", "TipsAndTricks_1"}},
        {0, 0, {"", ""}},   // no tips: none shown
    };
    for (const auto& r : rows) {
        loading->tipsAndTricksCount = r.count;
        // tipId is the tip the next load shows; it moves on by one after each showing and starts
        // again at 1 past the count. With 5 tips and a start at 4 that gives 4, 5, 1, 2.
        loading->tipId = r.first;
        for (const auto& tip : r.shown) {
            loading->ShowInitialLoad(0);
            EXPECT_EQ(screen.ReadText("LoadingUI/Tip"), tip) << r.count;
        }
    }
    // The first tip of a fresh screen is drawn from 1 to the count.
    loading->tipId = 0;
    loading->tipsAndTricksCount = 3;
    loading->ShowInitialLoad(0);
    EXPECT_GE(loading->tipId, 2);
    EXPECT_LE(loading->tipId, 4);
}

TEST_P(LoadingScreenTest, TheRelayStatesDriveTheStatusAndTheCancelButton) {
    loading->ShowInitialLoad(0);
    // The rows run in order on one screen, so each starts from what the last one left. The button
    // needs both a waiting or connecting state and a cancelable token: PreparingForBattle hides it
    // although the token still allows cancelling. HandlingBattleResults closes the screen and
    // leaves the old status text standing.
    const struct {
        State state;
        bool cancelable;
        const char* status;
        bool cancel, shown;
    } rows[] = {
        // First seen in StartingUp: nothing changes.
        {State::StartingUp, true, "Loading", false, true},
        {State::ConnectingToRelay, true, "Connecting", true, true},
        {State::WaitingForOpponent, false, "Waiting for Opponent", false, true},
        {State::ReconnectingToRelay, true, "Connecting", true, true},
        {State::WaitingForOpponent, true, "Waiting for Opponent", true, true},
        {State::PreparingForBattle, true, "Setting Up", false, true},
        // Shown until the battle is ready to display (it never is here).
        {State::ReadyForBattle, true, "Opponent Getting Ready", false, true},
        {State::HandlingBattleResults, true, "Opponent Getting Ready", false, false},
    };
    for (const auto& r : rows) {
        Relay(r.state, r.cancelable);
        screen.Step(1);
        EXPECT_EQ(screen.ReadText("LoadingUI/Status"), r.status) << static_cast<int>(r.state);
        EXPECT_EQ(CancelShown(), r.cancel) << static_cast<int>(r.state);
        EXPECT_EQ(loading->Shown(), r.shown) << static_cast<int>(r.state);
    }
}

TEST_P(LoadingScreenTest, TheCancelButtonCancelsWhileWaiting) {
    loading->ShowInitialLoad(0);
    BattleRelayGameCoordinator& coordinator = Relay(State::WaitingForOpponent, true);
    // The screen notices the relay's state in its own frame, so the button can be clicked only
    // after this step.
    screen.Step(1);
    ASSERT_TRUE(CancelShown());
    EXPECT_EQ(screen.ReadText("LoadingUI/Versus"), "VS");
    screen.Click("LoadingUI/Cancel");
    // The coordinator's own frames are off, so the flag stays as the click set it.
    EXPECT_TRUE(coordinator.cancelling);
    EXPECT_FALSE(CancelShown());
    EXPECT_TRUE(MainMenuUI::shared(screen.engine()).DisableCOTDVoteTrigger);
}

TEST_P(LoadingScreenTest, OfflineTheOpponentsBannerOnlyShowsAndAProfileMissingLeavesItsBanner) {
    EXPECT_FALSE(screen.Find("LoadingUI/OpponentBanner").ActiveInHierarchy());
    loading->ShowInitialLoad(0);
    SharedDataDefinitions::PlayerProfile alice, bob;
    alice.DisplayName = "alice";
    bob.DisplayName = "bob";
    bob.VictoryPoints = 1234;
    // One profile only, at index 0: the local banner is filled, the opponent's left alone.
    loading->DisplayOpponent({alice}, 0);
    EXPECT_EQ(screen.ReadText("LoadingUI/MyBanner/Name"), "alice");
    EXPECT_EQ(screen.ReadText("LoadingUI/OpponentBanner/Name"), "");
    EXPECT_TRUE(screen.Find("LoadingUI/OpponentBanner").ActiveInHierarchy());
    // An index other than 0 or 1 fills neither.
    loading->DisplayOpponent({alice, bob}, 7);
    EXPECT_EQ(screen.ReadText("LoadingUI/OpponentBanner/Name"), "");
    // With index 1 the order turns round: bob is local and alice the opponent.
    loading->DisplayOpponent({alice, bob}, 1);
    EXPECT_EQ(screen.ReadText("LoadingUI/MyBanner/Name"), "bob");
    EXPECT_EQ(screen.ReadText("LoadingUI/OpponentBanner/Name"), "alice");
    EXPECT_EQ(screen.ReadText("LoadingUI/MyBanner/VictoryPoints"), "1234");
    EXPECT_FALSE(screen.Find("LoadingUI/OpponentBanner/LevelIcon").ActiveInHierarchy()) << "the opponent's level is not shown";
}

TEST_P(LoadingScreenTest, TheGatesCloseOverTheScreenAndHideIt) {
    loading->ShowLoadPercent(1);
    screen.Step(1);
    loading->StartGateClosingAnimation();
    // After 0.6 s the gates are still moving; the twelve frames below bring the total to 1.8 s, by
    // which time they have closed and gone together with the screen.
    screen.Step(6, 0.1f);
    EXPECT_TRUE(loading->gatesAnimating);
    EXPECT_TRUE(screen.Find("LoadingUI/Gates").ActiveInHierarchy());
    if (screen.HasPixels()) {
        // Samples close to the left edge at half height, where a gate already covers the screen at
        // this moment, with a tolerance of 12 for the colour.
        EXPECT_TRUE(ScreenTesting::Near(screen.PixelIn("LoadingUI/Gates", {0.02f, 0.5f}), {89, 77, 64}, 12));
    }
    screen.Step(12, 0.1f);
    EXPECT_FALSE(loading->gatesAnimating);
    EXPECT_TRUE(loading->loadingDelayFinished());
    EXPECT_FALSE(loading->Shown());
    EXPECT_FALSE(screen.Find("LoadingUI/Gates").ActiveInHierarchy());
}

// The back key on a headless engine's input script.
TEST(LoadingBackKey, APressDuringTheTransitionCancelsOnceTheButtonShows) {
    // Headless only, since the key press is fed in through HeadlessInput.
    ScreenTesting::Screen screen(Backend::Headless, {.width = 270, .height = 480});
    Platform::Engine& engine = screen.engine();
    LoadingScreen& loading = *engine.Instantiate(LoadingScreenTemplate()).Find<LoadingScreen>();
    BattleTransition& transition = *engine.Instantiate(BattleTransitionTemplate()).Find<BattleTransition>();
    screen.Step(1);
    transition.TransitionToLoading({0, 0, 0}, false);
    screen.Step(2);
    Platform::HeadlessInput(engine).KeyPress(Platform::KeyCode::Escape);
    screen.Step(2);
    // backbuttonhit remembers the press. There is no coordinator yet to cancel, so it must outlive
    // the transition.
    EXPECT_TRUE(loading.backbuttonhit) << "held while the transition shows";
    auto& relay = engine.CreateObject("GameCoordinator").Add<BattleRelayGameCoordinator>();
    relay.SetEnabled(false);
    // Connecting alone is not enough: no token has been set, so nothing says the join can be
    // cancelled.
    relay.state = State::ConnectingToRelay;
    screen.Step(3);
    EXPECT_TRUE(loading.backbuttonhit) << "not cancelable yet: the press waits";
    EXPECT_FALSE(relay.cancelling);
    SharedDataDefinitions::BattleTokenPayload token;
    token.isCancelable = true;
    // With a cancelable token and a waiting state, a single frame uses up the remembered press: it
    // cancels the relay and clears the flag.
    BattleRelayGameCoordinator::battleToken(engine) = token;
    relay.state = State::WaitingForOpponent;
    screen.Step(1);
    EXPECT_TRUE(relay.cancelling);
    EXPECT_FALSE(loading.backbuttonhit);
    // No fixture destructor clears the token here, so the test does it itself.
    BattleRelayGameCoordinator::battleToken(engine).reset();
}

INSTANTIATE_TEST_SUITE_P(Backends, LoadingScreenTest, ScreenTesting::BothBackends, ScreenTesting::BackendName);

// Instantiates both screens in one engine, so the transition has a loading screen to open, and
// runs one frame before the test body begins.
class TransitionTest : public ScreenTesting::ScreenTest {
protected:
    TransitionTest() : ScreenTest({.width = 270, .height = 480}) {
        Platform::GameObject& screenRoot = screen.engine().Instantiate(LoadingScreenTemplate());
        screenRoot.SetName("LoadingUI");
        loading = screenRoot.Find<LoadingScreen>();
        Platform::GameObject& root = screen.engine().Instantiate(BattleTransitionTemplate());
        root.SetName("BattleTransitionUI");
        transition = root.Find<BattleTransition>();
        screen.Step(1);
    }
    float Dimmer() const { return transition->dimmer->alpha; }
    bool MainShown() const { return transition->mainCanvas->Enabled(); }

    LoadingScreen* loading = nullptr;
    BattleTransition* transition = nullptr;
};

TEST_P(TransitionTest, ItLastsTheFlightThePauseAndTheShrink) {
    const struct {
        float move, fadeIn, pause, sword;
    } rows[] = {{0.45f, 0.35f, 0.15f, 0.4f}, {0.3f, 0.6f, 0.2f, 0.5f}};
    for (const auto& r : rows) {
        transition->moveToCenterDuration = r.move;
        transition->fadeInDuration = r.fadeIn;
        transition->pauseDuration = r.pause;
        transition->swordMoveDuration = r.sword;
        // The flight and the fade-in run side by side, so only the longer one counts. The first
        // row gives 0.45 + 0.15 + 0.4 = 1.0 s, the second 0.6 + 0.2 + 0.5 = 1.3 s.
        EXPECT_NEAR(transition->TransitionToLoading({0, 0, 0}, false), std::max(r.move, r.fadeIn) + r.pause + r.sword, 1e-5f);
        // 1.5 s outlasts both rows, so the first transition is over before the second starts.
        screen.Step(30, 0.05f);
    }
}

TEST_P(TransitionTest, TheScreenDarkensBurstsIntoTheLoadingScreenAndClears) {
    const float duration = transition->TransitionToLoading({0, 0, 0}, false);
    EXPECT_TRUE(MainShown());
    EXPECT_TRUE(transition->shieldCanvas->Enabled());
    screen.Step(6, 0.05f);
    EXPECT_GT(Dimmer(), 0.5f);
    EXPECT_FALSE(loading->Shown()) << "the loading screen waits for the burst";
    if (screen.HasPixels()) {
        // A corner lies away from the shield in the centre, so it shows the dimmed background; the
        // sum of its channels may reach 765 at most.
        const ScreenTesting::Rgb corner = screen.Pixel({5, 5});
        EXPECT_LT(corner.r + corner.g + corner.b, 200) << corner;
    }
    // Steps the whole returned duration again on top of the 0.3 s already spent. The cast rounds
    // down, and the two extra frames make up for that.
    screen.Step(static_cast<int>(duration / 0.05f) + 2, 0.05f);
    EXPECT_TRUE(loading->Shown());
    EXPECT_EQ(screen.ReadText("LoadingUI/Bar/Percent"), "0%");
    EXPECT_FALSE(MainShown());
    EXPECT_FALSE(transition->shieldCanvas->Enabled());
}

TEST_P(TransitionTest, AFadeOutStopsTheFadeToBlackAndStartsFromBlack) {
    transition->FadeToBlack();
    screen.Step(3, 0.05f);
    const float halfway = Dimmer();
    EXPECT_GT(halfway, 0.1f);
    EXPECT_LT(halfway, 1.0f);
    transition->FadeOut();
    // Checked without a step: FadeOut itself sets full black, jumping up from the halfway value,
    // and fades from there.
    EXPECT_FLOAT_EQ(Dimmer(), 1.0f);
    screen.Step(4, 0.05f);
    EXPECT_LT(Dimmer(), 1.0f);
    EXPECT_GT(Dimmer(), 0.0f);
    EXPECT_TRUE(MainShown());
    // 0.5 s after FadeOut the dimmer is clear and its canvas off. A fade to black still running
    // would have pulled the alpha up again.
    screen.Step(6, 0.05f);
    EXPECT_FLOAT_EQ(Dimmer(), 0.0f);
    EXPECT_FALSE(MainShown());
    // Black stays black until faded out.
    transition->FadeToBlack();
    screen.Step(20, 0.05f);
    EXPECT_FLOAT_EQ(Dimmer(), 1.0f);
    EXPECT_TRUE(MainShown());
}

INSTANTIATE_TEST_SUITE_P(Backends, TransitionTest, ScreenTesting::BothBackends, ScreenTesting::BackendName);

}  // namespace
}  // namespace Quarrystone::Drovn::Game
