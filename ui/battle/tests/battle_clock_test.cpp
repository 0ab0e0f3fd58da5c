// The battle clock, the gates, the time bar and the end-of-battle screen on the display's own
// template, bound to a battle context of fakes whose frame counter the tests run on, headless on
// the manual clock.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "battle/simulation/tests/support/battle_context_fixture.h"
#include "platform/backends/headless/headless_engine.h"
#include "platform/text/localization.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"
#include "presentation/headless/battle_interface.h"
#include "presentation/headless/call_log.h"
#include "presentation/headless/tutorial.h"
#include "presentation/main_menu.h"
#include "ui/battle/battle_clock.h"
#include "ui/battle/card_ui.h"
#include "ui/battle/end_game_ui.h"
#include "ui/battle/gameplay_hud.h"
#include "ui/battle/hand_cards.h"
#include "ui/battle/gameplay_template.h"
#include "ui/battle/gameplay_timer_ui.h"

namespace Quarrystone::Drovn::Game::Testing {
namespace {

namespace SDD = SharedDataDefinitions;
using Win = EndGameUI::WinState;

// Builds the display but leaves it unbound, so that a test can set the rules first and then call
// Bind. Two times run apart here: ToFrame moves the battle's frames without advancing the engine,
// and eng.Step or Tick moves the engine's time without advancing the battle.
class ClockTest : public ::testing::Test {
protected:
    ClockTest() {
        eng.scenes().Register(0, "Battle", [](Platform::Scene&) {});
        eng.Boot(0);
        // Later checks rest on this width: the middle card is expected at x 540, half of 1080.
        Platform::UiSystem::Of(engine()).SetScreen({1080, 1920});
        hud = engine().Instantiate(GameplayTemplate()).Find<GameplayHud>();
        clock = hud->battleClock.get();
    }
    Platform::Engine& engine() { return eng.engine(); }
    // The tests edit these rules before Bind, because the set-up takes its durations from them:
    // the bar's gameDuration is already right when Bind returns.
    SDD::MatchRuleset& match() { return *battle.context.ruleset->MatchRuleset; }
    // May be called again on the same display for a new set-up. It does not rewind the battle,
    // whose frame counter stays where ToFrame left it.
    void Bind() { hud->InitializeGameUI(nullptr, nullptr, &battle.context); }
    // Runs the battle to `frame` (never back).
    void ToFrame(int64_t frame) {
        while (battle.loop.SimulationFrame() < frame) battle.loop.SimulateOneFrame();
    }
    // The clock's next tick: a second of game time.
    void Tick() { eng.Step(1, 1.0f); }
    std::string ClockText() { return clock->gameTime->text(); }
    float Alpha(const Platform::Ref<Platform::CanvasGroup>& group) { return group->alpha; }

    Platform::HeadlessEngine eng{{.frameSeconds = 0.05f}};
    TestBattle battle;
    // Both point into the object tree that eng holds, and the tests go on using them after binding
    // again.
    GameplayHud* hud = nullptr;
    BattleClock* clock = nullptr;
};

TEST_F(ClockTest, TheClockCountsDownWarnsAndSwitchesToOvertime) {
    match().TimeLimit = 180000;
    match().OvertimeTimeLimit = 60000;
    match().EndGameStartTime = 200000;   // no speed-up banner in this battle
    Bind();
    EXPECT_EQ(ClockText(), "03:00");
    EXPECT_EQ(clock->gameTime->color, clock->defaultTimerColor);

    // The text is the limit less the time gone, with the fraction dropped: frame 3410 is 170.5 s,
    // 9.5 s are left and the clock reads 00:09. rseconds is the limit in force, 180 at first and
    // 180 + 60 = 240 in overtime.
    struct Case { int64_t frame; const char* text; bool warning; int64_t rseconds; };
    for (const Case& c : {Case{1200, "02:00", false, 180}, Case{3410, "00:09", true, 180},
                          Case{3600, "00:00", true, 180},    // exactly the limit: still regular time
                          Case{3601, "00:59", false, 240},   // overtime: the banner resets the colour
                          Case{4610, "00:09", true, 240}}) {
        ToFrame(c.frame);
        // The text follows the clock's own tick and not the battle's frame, so a case moves the
        // battle first and then lets a second pass.
        Tick();
        EXPECT_EQ(ClockText(), c.text) << "frame " << c.frame;
        EXPECT_EQ(clock->gameTime->color == clock->timeLeftWarningColor, c.warning) << "frame " << c.frame;
        EXPECT_EQ(clock->rseconds, c.rseconds) << "frame " << c.frame;
    }
    // The sudden-death banner came in with the overtime and the bar drained.
    EXPECT_GT(Alpha(clock->overtimeBanner), 0.0f);
    // The rules give milliseconds and the bar takes seconds: 60000 becomes 60.
    EXPECT_EQ(clock->gameplayTimerUI->overtimeDuration, 60.0f);
}

TEST_F(ClockTest, TheFirstTutorialMatchNeverSwitchesToOvertimeNorShowsBanners) {
    TutorialUI::shared(engine()).activeTutorial = SDD::Tutorial::TutorialFirstMatch;
    match().TimeLimit = 180000;
    match().EndGameStartTime = 120000;
    Bind();
    // Frame 3700 is 185 s, past both the 120 s start of the speed-up and the 180 s limit. An
    // rseconds that is still 180 shows that no overtime was added.
    ToFrame(3700);
    Tick();
    EXPECT_EQ(clock->rseconds, 180);
    EXPECT_FALSE(clock->endGameSpeedUpBegun);
    // Gives a banner one more second to fade in, so that the zero alphas below mean none was
    // started.
    eng.Step(10, 0.1f);
    EXPECT_EQ(Alpha(clock->speedUpBanner), 0.0f);
    EXPECT_EQ(Alpha(clock->overtimeBanner), 0.0f);
    TutorialUI::shared(engine()).activeTutorial = SDD::Tutorial::None;
}

TEST_F(ClockTest, TheSpeedUpBannerPlaysOnceWithTheSecondsLeftAndGoesAfterFiveSeconds) {
    // The label's wording comes from the localization table, with {0} replaced by the seconds;
    // setting it here fixes the text expected below.
    Platform::Localization::Of(engine()).Set("en", "SecondsRemaining", "{0} seconds left!");
    match().TimeLimit = 180000;
    match().EndGameStartTime = 120000;
    Bind();
    // Frame 2401 is 120.05 s, the first frame after the speed-up's start. The label says 60 with
    // 59.95 s left, where the clock's own text would drop the fraction.
    ToFrame(2401);
    Tick();
    ASSERT_TRUE(clock->endGameSpeedUpBegun);
    EXPECT_EQ(clock->timeRemainingText->text(), "60 seconds left!");
    eng.Step(6, 0.05f);   // in within 0.3 s; the phase label still hidden
    EXPECT_FLOAT_EQ(Alpha(clock->speedUpBanner), 1.0f);
    EXPECT_FLOAT_EQ(Alpha(clock->speedUpLabel), 0.0f);
    eng.Step(40, 0.05f);  // 2.3 s: the phase label fading in, the seconds label gone
    EXPECT_GT(Alpha(clock->speedUpLabel), 0.0f);
    // The seconds label leaves by shrinking, so its scale is checked here and not an alpha.
    EXPECT_EQ(clock->timeRemainingLabel->transform().localScale().x, 0.0f);
    eng.Step(60, 0.05f);  // 5.3 s: faded out
    EXPECT_FLOAT_EQ(Alpha(clock->speedUpBanner), 0.0f);
    // The end of the battle forgets it.
    hud->EndGame(&battle.context, true, 130.0f, nullptr);
    EXPECT_FALSE(clock->endGameSpeedUpBegun);
}

TEST_F(ClockTest, TheEndClockShowsTheWholeLengthAndADrawWinsOverWon) {
    Bind();
    struct Case { float length; const char* text; };
    // The length is cut to whole seconds, and minutes do not roll over into hours: 3725 s is 62 ×
    // 60 + 5 and reads 62:05. A length that is not a finite number reads 00:00.
    for (const Case& c : {Case{65.9f, "01:05"}, Case{3725.0f, "62:05"}, Case{0.4f, "00:00"},
                          Case{std::numeric_limits<float>::quiet_NaN(), "00:00"},
                          Case{std::numeric_limits<float>::infinity(), "00:00"}}) {
        // Each length gets a set-up of its own, so one case's end screen does not carry over into
        // the next.
        Bind();
        hud->EndGame(&battle.context, true, c.length, nullptr);
        EXPECT_EQ(ClockText(), c.text) << c.length;
    }
    EndGameUI* screen = hud->endOfBattle->endGameUI->Find<EndGameUI>();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(hud->endOfBattle->endGameUI->ActiveSelf());
    EXPECT_FALSE(hud->inGameDisabler->ActiveSelf());
    // The context's winner is a draw until the simulation names one.
    EXPECT_EQ(screen->_winState, Win::Draw);
    battle.context.score.winner = SDD::WinningPlayer::Player0;
    Bind();
    // Once a winner is named, the flag passed to EndGame decides: false gives a loss although the
    // score names Player0.
    hud->EndGame(&battle.context, false, 10.0f, nullptr);
    EXPECT_EQ(hud->endOfBattle->endGameUI->Find<EndGameUI>()->_winState, Win::Loss);
}

TEST_F(ClockTest, TheClockRoutineEndsWithTheEndScreenOrWithoutABattle) {
    match().TimeLimit = 180000;
    Bind();
    ToFrame(200);
    hud->EndGame(&battle.context, true, 10.0f, nullptr);
    const std::string shown = ClockText();
    // The battle moves on from 10 s to 20 s behind the end screen, so a clock routine that still
    // ran would change the text at the next tick.
    ToFrame(400);
    Tick();
    EXPECT_EQ(ClockText(), shown);
    // The battle still stands at frame 400, which is 20 s, so the first tick after this shows 180
    // - 20 = 160 s, or 02:40.
    Bind();
    hud->OnContextRemoved();
    Tick();
    Tick();
    EXPECT_EQ(ClockText(), "02:40");   // the bound battle's first tick (at 20 s), never another
}

TEST_F(ClockTest, TheGatesOpenWithTheirCountdownAndRunOnOnceRemoved) {
    // Shifts the countdown to known times: "3" shows at 2.25 s, "2" at 3.25 s and "GO" at 5.25 s.
    clock->gateOpenDelay = 2.0f;
    Bind();
    ASSERT_TRUE(clock->gates->ActiveSelf());
    EXPECT_FALSE(clock->getReadyText->object().ActiveSelf());
    EXPECT_EQ(clock->getReadyText->text(), "Get Ready");
    EXPECT_EQ(hud->StartGameGates(), 9.0f);
    EXPECT_TRUE(clock->getReadyText->object().ActiveSelf());
    // Read before anything moves, because the left gate is expected to travel exactly its own
    // width.
    const float width = clock->leftGate->rect().width;
    eng.Step(45, 0.05f);   // 2.25 s: the gates are sliding apart, "3" shows
    EXPECT_LT(clock->leftGate->anchoredPosition().x, 0.0f);
    EXPECT_GT(clock->rightGate->anchoredPosition().x, 0.0f);
    EXPECT_EQ(clock->countDownText->text(), "3");
    EXPECT_FALSE(clock->getReadyText->object().ActiveSelf());
    eng.Step(20, 0.05f);
    EXPECT_EQ(clock->countDownText->text(), "2");
    // This hides the gates at 3.25 s but stops neither the count nor the slide: two seconds later
    // "GO" shows and the left gate has gone its full way.
    hud->RemoveGameGates();   // a coordinator starts the battle early
    EXPECT_FALSE(clock->gates->ActiveSelf());
    eng.Step(40, 0.05f);   // 5.25 s: "GO" with its glow
    EXPECT_EQ(clock->getReadyText->text(), "GO");
    EXPECT_TRUE(clock->getReadyGlow->object().ActiveSelf());
    EXPECT_FLOAT_EQ(clock->leftGate->anchoredPosition().x, -width);
    // Reaches 6.75 s; the countdown that ran on must not have switched the gates back on.
    eng.Step(30, 0.05f);
    EXPECT_FALSE(clock->gates->ActiveSelf());
    // A battle bound while it runs starts with the gates gone.
    battle.context.score.gameRunning = true;
    Bind();
    EXPECT_FALSE(clock->gates->ActiveSelf());
}

TEST_F(ClockTest, TheTimerBlinksRedAndWhiteAndStaysWhiteAfterwards) {
    Bind();
    const Platform::Color red{1, 0, 0, 1}, white{1, 1, 1, 1};
    // The first red comes with the call itself, before any time has passed.
    hud->StartTimerBlinking();
    EXPECT_EQ(clock->gameTime->color, red);
    eng.Step(2, 0.05f);   // 0.1 s
    EXPECT_EQ(clock->gameTime->color, red);
    eng.Step(7, 0.05f);   // 0.45 s
    EXPECT_EQ(clock->gameTime->color, white);
    eng.Step(8, 0.05f);   // 0.85 s: red again
    EXPECT_EQ(clock->gameTime->color, red);
    hud->EndTimerBlinking();   // the red step and its white one finish, then 20 s of nothing
    eng.Step(6, 0.05f);
    EXPECT_EQ(clock->gameTime->color, white);
    // Two more seconds, long enough for a red step to show if the blinking had gone on.
    eng.Step(40, 0.05f);
    EXPECT_EQ(clock->gameTime->color, white);
}

TEST_F(ClockTest, TheSurrenderButtonTurnsOffAndOnWithoutGoing) {
    Platform::GameObject& surrender = engine().CreateObject("Surrender");
    Platform::Button& button = surrender.Add<Platform::Button>();
    // Replaces the button bound by the template, so the checks depend on nothing but this object
    // and the two hud calls.
    hud->surrenderButton = surrender;
    hud->DisableSurrenderButton();
    EXPECT_FALSE(button.interactable);
    // Turning the button off stops its presses only; the object stays active and so does not
    // vanish from the display.
    EXPECT_TRUE(surrender.ActiveSelf());
    hud->EnableSurrenderButton();
    EXPECT_TRUE(button.interactable);
}

// A rune display that keeps what the clock asked of it.
class RecordingRuneDisplay final : public RuneDisplay {
public:
    bool IsActivated() const override { return activated; }
    void SetActivated(bool value) override {
        activated = value;
        calls.push_back(value ? "SetActivated(true)" : "SetActivated(false)");
    }
    void StartTimeoutFade(float seconds, bool withArrows) override {
        // The seconds are cut to a whole number to give a text that compares exactly: 10.0 is kept
        // as 10.
        calls.push_back("StartTimeoutFade(" + std::to_string(static_cast<int>(seconds)) + (withArrows ? ", arrows)" : ")"));
    }
    void Disable() override {
        calls.push_back("Disable()");
        // Turns the object off besides noting the call, so the test has to switch it on again
        // before the next phase.
        object().SetActive(false);
    }
    void ShowRuneEntrance() override { calls.push_back("ShowRuneEntrance()"); }
    bool activated = false;
    std::vector<std::string> calls;
};

TEST_F(ClockTest, TheRuneDisplaysFadeBeforeTheWindowEndsAndGoAfterIt) {
    // The rune window runs from 10 s to 60 s of battle time.
    match().StartRunePlayableTime = 10000;
    match().EndRunePlayableTime = 60000;
    match().EndGameStartTime = 200000;
    auto& mine = engine().CreateObject("PlayerRune").Add<RecordingRuneDisplay>();
    auto& theirs = engine().CreateObject("OpponentRune").Add<RecordingRuneDisplay>();
    // Both have to be in place before Bind, because the set-up already acts on them: at frame 0
    // the window is not open yet.
    clock->playerRune = mine;
    clock->opponentRune = theirs;
    Bind();
    // Before the window the displays go.
    EXPECT_EQ(mine.calls, (std::vector<std::string>{"Disable()"}));
    for (RecordingRuneDisplay* rune : {&mine, &theirs}) {
        rune->object().SetActive(true);
        rune->calls.clear();
    }
    ToFrame(20 * 45);   // 45 s: inside the window, no fade yet
    Tick();
    EXPECT_TRUE(mine.calls.empty());
    ToFrame(20 * 51);   // within kingdomBenefitTimeoutDuration of the window's end: one fade each
    Tick();
    Tick();
    // At 51 s the window has 9 s left, yet the fade is asked for with 10, so the figure is not the
    // time remaining. Two ticks have passed and a single entry shows that the fade is not started
    // again. Only the player's own rune gets the arrows.
    EXPECT_EQ(mine.calls, (std::vector<std::string>{"StartTimeoutFade(10, arrows)"}));
    EXPECT_EQ(theirs.calls, (std::vector<std::string>{"StartTimeoutFade(10)"}));
    ToFrame(20 * 61);   // past the window: the displays go
    Tick();
    EXPECT_EQ(mine.calls.back(), "Disable()");
    EXPECT_EQ(theirs.calls.back(), "Disable()");
    // An activation that is over (no rune runs in this battle) ends the display.
    mine.object().SetActive(true);
    // Set directly and not through SetActivated, and the list is emptied next, so that it holds
    // only what the clock calls.
    mine.activated = true;
    mine.calls.clear();
    Tick();
    EXPECT_EQ(mine.calls, (std::vector<std::string>{"SetActivated(false)", "Disable()"}));
}

// ----- the time bar -----

TEST_F(ClockTest, TheBarFillsOverWholeSecondsThenOverTheOvertime) {
    // The bar works in whole seconds: 90500 ms counts as 90 and the 30999 ms below as 30, which
    // puts the first marker at 30/90, a third of the way.
    match().TimeLimit = 90500;
    match().OvertimeTimeLimit = 30000;
    match().StartGameEndTime = 30999;
    match().EndGameStartTime = 60000;
    Bind();
    GameplayTimerUI& bar = *clock->gameplayTimerUI;
    EXPECT_EQ(bar.gameDuration, 90.0f);
    EXPECT_FLOAT_EQ(bar.startGameEndTimeSlider->value(), 30.0f / 90.0f);
    struct Case { int64_t frame; float value; bool markers; };
    // Frame 900 is 45 s of 90, so 0.5, and frame 1800 fills the bar. One frame later it starts
    // again over the 30 s of overtime with 0.05/30, and frame 2100, 15 s in, gives 0.5. Overtime
    // is counted from 90 s, not from 90.5.
    for (const Case& c : {Case{900, 0.5f, true}, Case{1800, 1.0f, true}, Case{1801, 0.05f / 30.0f, false},
                          Case{2100, 0.5f, false}}) {
        ToFrame(c.frame);
        // Called directly, so the value can be read for exactly this frame without stepping the
        // engine.
        bar.Refresh();
        EXPECT_NEAR(bar.currentTimeSlider->value(), c.value, 1e-5f) << "frame " << c.frame;
        EXPECT_EQ(bar.cursorsActive, c.markers) << "frame " << c.frame;
    }
    EXPECT_EQ(bar.startGameEndTimeSlider->value(), 0.0f);
    // The drain owns the bar for 0.5 s, then the overtime colour.
    bar.DoSuddenDeathAnimation();
    eng.Step(5, 0.05f);
    // A quarter of a second into the drain. The battle still stands at frame 2100, where Refresh
    // gives 0.5, so a smaller value can only come from the drain.
    const float draining = bar.currentTimeSlider->value();
    EXPECT_LT(draining, 0.5f);
    EXPECT_GT(draining, 0.0f);
    EXPECT_FALSE(bar.cursorsActive);
    // Makes 0.55 s in all, just past the end of the drain.
    eng.Step(6, 0.05f);
    EXPECT_FALSE(bar.tweenActive);
    EXPECT_EQ(bar.currentTimeSlider->fillRect->object().Find<Platform::Image>()->color, bar.overtimeBarColor);
}

TEST_F(ClockTest, TheBarLetsGoOfARemovedContext) {
    // Held by pointer so that it can be freed while the display lives on; the fixture's own battle
    // lasts as long as the test.
    auto other = std::make_unique<TestBattle>();
    hud->InitializeGameUI(nullptr, nullptr, &other->context);
    eng.Step(2);
    // The order is the rule under test: the display is told first, the battle is freed next, and
    // the frames after that must not touch it.
    hud->OnContextRemoved();
    other.reset();   // the coordinator frees the battle after the frame
    eng.Step(3);     // (the sanitizer reports a read of the freed context)
    EXPECT_EQ(clock->gameplayTimerUI->context, nullptr);
}

TEST_F(ClockTest, LimitsBelowASecondLeaveTheBarFull) {
    // Both limits come to 0 whole seconds, which leaves no length to divide by; the bar is
    // expected to stand full.
    match().TimeLimit = 900;
    match().OvertimeTimeLimit = 500;
    Bind();
    ToFrame(40);
    clock->gameplayTimerUI->Refresh();
    EXPECT_EQ(clock->gameplayTimerUI->currentTimeSlider->value(), 1.0f);
    // Now the match has 10 s but the overtime still has none. Frame 400 is 20 s, past the limit,
    // and the bar is full again.
    match().TimeLimit = 10000;
    Bind();
    ToFrame(400);
    clock->gameplayTimerUI->Refresh();
    EXPECT_EQ(clock->gameplayTimerUI->currentTimeSlider->value(), 1.0f);
}

// The display's graphics in the draw list that show anything, and whether the clock and the
// frame-rate figure are among them.
struct DrawnParts {
    int shown = 0;
    bool clock = false, frameRate = false;
};
DrawnParts DrawnOf(Platform::Engine& engine, GameplayHud& hud) {
    // Items are matched by their root canvas, so whatever other canvases draw is not counted.
    const Platform::Canvas* own = hud.object().Find<Platform::Canvas>();
    DrawnParts drawn;
    for (const Platform::UiDrawItem& item : Platform::UiSystem::Of(engine).DrawList()) {
        // Written as a negated comparison, this drops an alpha that is not a number along with
        // those of 0 or less.
        if (!item.canvas || &item.canvas->rootCanvas() != own || !(item.alpha > 0.0f)) continue;
        ++drawn.shown;
        // The flags are joined with "or" so that a later item that does not match cannot clear
        // them. The clock is matched by its object, the frame rate by its graphic.
        drawn.clock = drawn.clock || &item.graphic->object() == hud.battleClock->timerDisplay.get();
        drawn.frameRate = drawn.frameRate || item.graphic == hud.fpsText.get();
    }
    return drawn;
}

TEST_F(ClockTest, TheDisplayDrawsFromABattlesSetUpUntilTheReturnToTheMenu) {
    // Built beside the menu, before any battle: nothing, the clock and the frame rate included.
    eng.Step(3);
    EXPECT_EQ(DrawnOf(engine(), *hud).shown, 0);
    // A battle's set-up shows it, laid out over the screen.
    Bind();
    eng.Step(2);
    const DrawnParts inBattle = DrawnOf(engine(), *hud);
    EXPECT_GT(inBattle.shown, 20);
    EXPECT_TRUE(inBattle.clock);
    EXPECT_TRUE(inBattle.frameRate);
    // Corners 0 and 2 lie on a diagonal, so the mean of their x is the card's centre. Finding it
    // at half of 1080 shows that the layout used the whole screen.
    const auto card = hud->hand->cardDisplays[1]->uiTrans->WorldCorners();
    EXPECT_NEAR((card[0].x + card[2].x) / 2, 540.0f, 1.0f);
    // The battle over and its end screen up, then back to the menu: nothing again, end screen and
    // all, although the clock stays shown for the next battle.
    hud->EndGame(&battle.context, true, 60.0f, nullptr);
    // Letting go of the battle does not hide the display: the end screen still draws until
    // ResetUI.
    hud->OnContextRemoved();
    eng.Step(2);
    EXPECT_GT(DrawnOf(engine(), *hud).shown, 0);
    hud->ResetUI();
    eng.Step(2);
    EXPECT_EQ(DrawnOf(engine(), *hud).shown, 0);
    // The clock's own object is still active, so the empty draw list does not come from switching
    // the clock off.
    EXPECT_TRUE(hud->battleClock->timerDisplay->ActiveSelf());
    // The next battle shows it again.
    Bind();
    eng.Step(2);
    EXPECT_TRUE(DrawnOf(engine(), *hud).clock);
}

// ----- the end screen -----

class EndScreenTest : public ClockTest {
protected:
    EndScreenTest() {
        SDD::PlayerProfile me, them;
        me.DisplayName = "Me";
        them.DisplayName = "Them";
        them.ClanID = "c1";
        them.ClanName = "Rooks";
        // The order matters: entry 0 fills the player's labels and entry 1 the opponent's. The
        // first profile has no clan set, which brings out the "No Clan" text.
        battle.context.playerProfiles = {me, them};
    }
    EndGameUI& Open(const SDD::PlayerBattleRewardPayload& reward, bool won = true) {
        // A new set-up before each end lets one test open the screen several times. The score has
        // to be written before the call, since the timeline is ready when it returns.
        Bind();
        hud->EndGame(&battle.context, won, 90.0f, &reward);
        return *hud->endOfBattle->endGameUI->Find<EndGameUI>();
    }
    // Finds a step by its exact name, without playing the sequence. The result points into the
    // screen's timeline, so it should not be kept across another Open.
    static const EndGameUI::Step* Find(const EndGameUI& screen, const std::string& what) {
        for (const auto& step : screen.timeline)
            if (step.what == what) return &step;
        return nullptr;
    }
    static float StartOf(const EndGameUI& screen, const std::string& what) {
        const EndGameUI::Step* step = Find(screen, what);
        // A missing step gives -1, so a comparison with an expected start such as 1.5 fails as a
        // check and no null pointer is read.
        return step ? step->at : -1.0f;
    }
    // Plays the whole sequence.
    void PlayOut(const EndGameUI& screen) { eng.Step(static_cast<int>(screen.endGameSequence.Duration() / 0.05f) + 4, 0.05f); }
};

TEST_F(EndScreenTest, VictoryPointsDecideTheShownOutcomeNotTheWinState) {
    // Winner and flag both say the battle is lost, which gives the win state Loss; the 12 points
    // alone turn the shown outcome into a victory.
    battle.context.score.winner = SDD::WinningPlayer::Player1;
    SDD::PlayerBattleRewardPayload reward;
    reward.VictoryPoints = 12;
    EndGameUI& screen = Open(reward, false);
    EXPECT_EQ(screen._winState, Win::Loss);
    EXPECT_EQ(screen.shownOutcome, Win::Win);
    EXPECT_EQ(screen.victoryPointsLabel->text(), "+12");
    EXPECT_EQ(screen.victoryPointsLabel->color, screen.vpLabelColorWin);
    EXPECT_NE(Find(screen, "outcome Victory"), nullptr);
    EXPECT_NE(Find(screen, "victory points +12"), nullptr);
    EXPECT_EQ(screen.playerNameLabel->text(), "Me");
    EXPECT_EQ(screen.opponentClanLabel->text(), "Rooks");
    EXPECT_EQ(screen.playerClanLabel->text(), "No Clan");
    // The outcome's text and the close button are checked as the sequence leaves them, so it has
    // to run to its end first.
    PlayOut(screen);
    EXPECT_EQ(screen.outcomeLabel->text(), "Victory");
    EXPECT_TRUE(screen.closeButtonGroup->object().ActiveSelf());
    EXPECT_FLOAT_EQ(screen.closeButtonGroup->alpha, 1.0f);
    EXPECT_FLOAT_EQ(screen.background->color.a, 0.62f);

    // The reward overlay gets the win state, not the shown outcome.
    HeadlessVictoryRewardUI& overlay = engine().CreateObject("VictoryReward").Add<HeadlessVictoryRewardUI>();
    overlay.object().SetActive(false);
    hud->victoryRewardUI = overlay;
    screen.closeButton->onClick.Invoke();
    EXPECT_FALSE(overlay.victory);
    EXPECT_TRUE(overlay.defeat);
    EXPECT_FALSE(hud->endOfBattle->endGameUI->ActiveSelf());   // left the battle through it
}

TEST_F(EndScreenTest, TheVictoryPointsTextByOutcome) {
    struct Case { int32_t vp; SDD::WinningPlayer winner; bool won; const char* text; const char* outcome; bool panel; };
    // Points other than 0 settle the outcome by their sign, so -8 shows a defeat for a battle that
    // was won. With 0 the win state decides and the panel is hidden; the text is then "+0", or a
    // bare "0" for a defeat.
    for (const Case& c : {Case{-8, SDD::WinningPlayer::Player0, true, "-8", "outcome Defeat", true},
                          Case{0, SDD::WinningPlayer::Draw, true, "+0", "outcome Draw", false},
                          Case{0, SDD::WinningPlayer::Player1, false, "0", "outcome Defeat", false},
                          Case{0, SDD::WinningPlayer::Player0, true, "+0", "outcome Victory", false}}) {
        battle.context.score.winner = c.winner;
        SDD::PlayerBattleRewardPayload reward;
        reward.VictoryPoints = c.vp;
        EndGameUI& screen = Open(reward, c.won);
        EXPECT_EQ(screen.victoryPointsLabel->text(), c.text) << c.vp;
        EXPECT_NE(Find(screen, c.outcome), nullptr) << c.outcome;
        EXPECT_EQ(screen.victoryPointsRect->object().ActiveSelf(), c.panel) << c.vp;
        if (c.winner == SDD::WinningPlayer::Draw) {
            EXPECT_EQ(screen.victoryPointsLabel->color, screen.vpLabelColorDraw);
        }
    }
}

TEST_F(EndScreenTest, TheSurrenderNoticeOnlyWhenTheOpponentGaveUp) {
    SDD::PlayerBattleRewardPayload reward;
    struct Case { bool surrendered; int32_t who; bool notice; float backdrop; };
    // The player at this display is 0, so only a surrender by player 1 brings the notice. It takes
    // the place at 1.5 s and moves the backdrop and the banner back by two seconds, to 3.5 s.
    for (const Case& c : {Case{false, 2, false, 1.5f}, Case{true, 1, true, 3.5f}, Case{true, 0, false, 1.5f}}) {
        battle.context.score.HasSomeoneSurrendered = c.surrendered;
        battle.context.score.surrenderedPlayerId = c.who;
        EndGameUI& screen = Open(reward);
        EXPECT_EQ(Find(screen, "surrendered") != nullptr, c.notice);
        if (c.notice) {
            EXPECT_FLOAT_EQ(StartOf(screen, "surrendered"), 1.5f);
        }
        EXPECT_FLOAT_EQ(StartOf(screen, "background"), c.backdrop) << c.who;
        EXPECT_FLOAT_EQ(StartOf(screen, "player banner"), c.backdrop);
    }
}

TEST_F(EndScreenTest, ShieldRowsSpreadByTheirCount) {
    struct Case { int32_t player, opponent; std::vector<const char*> steps, absent; };
    // One point brings the left shield alone, two add the right one and turn them, and three add
    // the castle and spread the towers.
    for (const Case& c :
         {Case{1, 0, {"player left shield", "player name rises"}, {"player right shield", "opponent left shield"}},
          Case{2, 1, {"opponent left shield", "player right shield", "player left shield turns"}, {"player castle shield"}},
          Case{3, 3, {"player castle shield", "player towers spread", "opponent towers spread"}, {}}}) {
        // The shield rows are drawn from the score, while objectivesComplete comes from the
        // reward; both get the same count here.
        battle.context.score.playerDestructionPoints = {c.player, c.opponent};
        SDD::PlayerBattleRewardPayload reward;
        reward.DestructionPoints = c.player;
        EndGameUI& screen = Open(reward);
        for (const char* step : c.steps) EXPECT_NE(Find(screen, step), nullptr) << c.player << " " << step;
        for (const char* step : c.absent) EXPECT_EQ(Find(screen, step), nullptr) << c.player << " " << step;
        EXPECT_EQ(screen.objectivesComplete, c.player);
        // The opponent's row comes first, the player's a quarter second after it.
        if (c.opponent > 0) {
            EXPECT_LT(StartOf(screen, "opponent left shield"), StartOf(screen, "player left shield"));
        }
        PlayOut(screen);
        // With at least one shield the name ends at y 0; the case without shields, after the loop,
        // leaves it at 200.
        EXPECT_FLOAT_EQ(screen.playerNameContainer->anchoredPosition().y, 0.0f);
        // Roll is the turn about z, the one seen on a flat screen, and glm gives it in radians. A
        // single shield stays upright; from two on the left one is tilted by 15 degrees.
        const float rotation = glm::degrees(glm::roll(screen.playerTowerLeft->transform().localRotation()));
        EXPECT_NEAR(rotation, c.player >= 2 ? 15.0f : 0.0f, 0.01f) << c.player;
        if (c.player == 3) {
            // With three shields the left tower ends towerShieldOffset2 to the left of its anchor.
            EXPECT_FLOAT_EQ(screen.playerTowerLeft->object().Find<Platform::RectTransform>()->anchoredPosition().x,
                            -screen.towerShieldOffset2);
        }
    }
    // No shields: the name stays up.
    battle.context.score.playerDestructionPoints = {0, 0};
    EndGameUI& screen = Open(SDD::PlayerBattleRewardPayload{});
    PlayOut(screen);
    EXPECT_FLOAT_EQ(screen.playerNameContainer->anchoredPosition().y, 200.0f);
}

TEST_F(EndScreenTest, RewardsRowsFollowTheReply) {
    // Destruction points 0: no gold row, and the outcome rises only with a chest.
    SDD::PlayerBattleRewardPayload gold;
    // DestructionPoints is left alone, so these 40 gold do not bring in the gold row.
    gold.GoldAward = 40;
    EndGameUI& noPoints = Open(gold);
    EXPECT_EQ(Find(noPoints, "gold row"), nullptr);
    EXPECT_EQ(Find(noPoints, "outcome rises"), nullptr);
    EXPECT_EQ(noPoints.rewardChestId, 0);

    SDD::PlayerBattleRewardPayload full;
    full.GoldAward = 40;
    full.DestructionPoints = 2;
    full.Chest = SDD::ChestSlot{};
    // The slot has to be filled before its rarity can be written. rewardChestId takes that rarity,
    // 3, and is 0 for a reward without a chest.
    full.Chest->Rarity = 3;
    EndGameUI& screen = Open(full);
    EXPECT_NE(Find(screen, "gold 40"), nullptr);
    EXPECT_NE(Find(screen, "chest"), nullptr);
    EXPECT_EQ(screen.rewardChestId, 3);
    EXPECT_EQ(screen.goldRewardAmount->text(), "40");
    // No meta rules here: the chest's label stays empty.
    EXPECT_EQ(screen.chestLabel->text(), "");
    // Everything of the rewards joins the outcome's rise.
    EXPECT_FLOAT_EQ(StartOf(screen, "chest"), StartOf(screen, "outcome rises"));
    EXPECT_FLOAT_EQ(StartOf(screen, "gold row"), StartOf(screen, "outcome rises"));
    EXPECT_GT(StartOf(screen, "close button"), StartOf(screen, "outcome rises"));

    // No gold outside a relay battle: the row fades in with neither amount nor limit notice.
    SDD::PlayerBattleRewardPayload noGold;
    noGold.DestructionPoints = 1;
    EndGameUI& capped = Open(noGold);
    EXPECT_NE(Find(capped, "gold row"), nullptr);
    EXPECT_FALSE(capped.goldRewardContainer->ActiveSelf());
    EXPECT_FALSE(capped.goldRewardCapObject->ActiveSelf());
}

TEST_F(EndScreenTest, AWonTutorialMatchGetsItsFixedRewardAndFliesNoShields) {
    HeadlessTutorialUI& tutorial = engine().CreateObject("Tutorial").Add<HeadlessTutorialUI>();
    TutorialUI::shared(engine()).activeTutorial = SDD::Tutorial::TutorialSecondMatch;
    // The shield rows still follow this score of 2 to 1, although the tutorial's fixed reward
    // takes the place of the payload below, 30 victory points included.
    battle.context.score.playerDestructionPoints = {2, 1};
    battle.context.score.winner = SDD::WinningPlayer::Player0;
    SDD::PlayerBattleRewardPayload reward;
    reward.VictoryPoints = 30;
    EndGameUI& screen = Open(reward);
    // Chest 2 and 10 gold belong to the fixed reward; the payload sets neither. Its 0 victory
    // points leave the outcome to the win state, hence Victory.
    EXPECT_EQ(screen.rewardChestId, 2);
    EXPECT_EQ(screen.goldRewardAmount->text(), "10");
    EXPECT_NE(Find(screen, "outcome Victory"), nullptr);
    EXPECT_FALSE(screen.victoryPointsRect->object().ActiveSelf());   // 0 victory points
    EXPECT_NE(Find(screen, "player right shield"), nullptr);        // 2 points shown...
    EXPECT_EQ(screen.objectivesComplete, 0);                        // ...but none to fly
    // The calls are counted before any time is stepped, so all of them were made while the battle
    // was bound and ended, not during the sequence.
    const auto events = CallLog::Of(engine()).LinesStartingWith("TutorialUI.TriggerTutorialEvent");
    EXPECT_EQ(events.size(), 2u);
    EXPECT_EQ(CallLog::Of(engine()).LinesStartingWith("TutorialUI.DisableTutorial").size(), 1u);
    TutorialUI::shared(engine()).activeTutorial = SDD::Tutorial::None;
    (void)tutorial;
}

TEST_F(EndScreenTest, AOneTimeChallengeRewardWaitsBehindTheClickBlock) {
    HeadlessTutorialUI& tutorial = engine().CreateObject("Tutorial").Add<HeadlessTutorialUI>();
    tutorial.clickBlock = engine().CreateObject("ClickBlock");
    // Starts switched off, so that the later check passes only if CloseEndGameUI switches it on.
    tutorial.clickBlock->SetActive(false);
    SDD::PlayerBattleRewardPayload reward;
    reward.ChallengeRewards = SDD::GenericRewardPayload{};
    reward.ChallengeRewards->GoldAwarded = 500;
    EndGameUI& screen = Open(reward);
    // The reward is already waiting here once the screen has opened, before the player closes it.
    const auto& pending = ChallengeProgressUI::shared(engine()).pendingOneTimeReward;
    ASSERT_NE(pending, nullptr);
    EXPECT_EQ(pending->GoldAwarded, 500);
    screen.CloseEndGameUI();
    EXPECT_TRUE(tutorial.clickBlock->ActiveSelf());
    // A battle without one clears the slot.
    Open(SDD::PlayerBattleRewardPayload{});
    EXPECT_EQ(ChallengeProgressUI::shared(engine()).pendingOneTimeReward, nullptr);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Testing
