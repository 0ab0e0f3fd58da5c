// The tutorial's overlays on both backends, worked by path: the darkened frame's panels and its
// faux button (one press per step, except at the steps that take several), the pointer that loops
// while the battle is paused, the pointers for a stuck player and the timed calls, each on the
// clock it runs on.

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_system.h"
#include "presentation/headless/headless_templates.h"
#include "presentation/main_menu.h"
#include "tutorial/tutorial_driver.h"
#include "tutorial/tutorial_template.h"
#include "ui/battle/gameplay_hud.h"
#include "ui/battle/gameplay_template.h"
#include "ui/battle/spawn_unit_button.h"
#include "ui/toolkit/builder.h"
#include "ui/testing/screen.h"

namespace Quarrystone::Drovn::Game {
namespace {

using ScreenTesting::Rgb;
using Tutorial = SharedDataDefinitions::Tutorial;

// Every event that reaches a step script, as "tutorial:action@step".
struct ScriptLog {
    // In the order of arrival. AtMenuStep empties the list, so a test that calls it sees only what
    // came afterwards.
    std::vector<std::string> lines;
    // The script keeps a pointer to this log, so a copy of the log would not receive its lines. It
    // leaves the step alone; tests set completedTutorialActions by hand.
    TutorialDriver::StepScript Script(Tutorial tutorial) {
        return [this, tutorial](TutorialDriver& driver, TutorialAction action, glm::vec2) {
            lines.push_back(std::to_string(static_cast<int>(tutorial)) + ":" + std::to_string(static_cast<int>(action)) + "@" +
                            std::to_string(driver.completedTutorialActions));
        };
    }
};

// Works the driver on a bare screen, without a login or a GameMaster. The clock is stepped: time
// passes by what screen.Step is given, so Step(10, 0.1f) is one second. A time scale of 0 stands
// for the paused battle, in which real time goes on and game time does not.
class TutorialOverlay : public ScreenTesting::ScreenTest {
protected:
    TutorialOverlay() : ScreenTest({.width = 270, .height = 480, .steppedClock = true}) {
        // The scene under the overlay: a light ground.
        Toolkit::Build(screen.canvas(), Toolkit::Node("Scene").Stretch().Image({0.6f, 0.8f, 0.6f, 1}));
        TutorialLayout layout;
        layout.firstMatchScript = log.Script(Tutorial::TutorialFirstMatch);
        layout.secondMatchScript = log.Script(Tutorial::TutorialSecondMatch);
        layout.firstMetagameScript = log.Script(Tutorial::TutorialFirstMetagame);
        layout.secondMetagameScript = log.Script(Tutorial::TutorialSecondMetagame);
        screen.engine().Instantiate(TutorialTemplate(layout));
        driver = dynamic_cast<TutorialDriver*>(TutorialUI::instance(screen.engine()));
        screen.Step();
    }
    // Puts the shared tutorial state back to its defaults, the active tutorial among them.
    ~TutorialOverlay() override { TutorialUI::shared(screen.engine()) = {}; }

    // A menu tour at a step, with a menu registered (its events reach its script only then).
    void AtMenuStep(Tutorial tutorial, int32_t step) {
        // The menu is made on the first call and reused after that, so a test can go through many
        // steps with one menu.
        if (!menu) menu = screen.engine().Instantiate(HeadlessMainMenuTemplate()).Find<MainMenuUI>();
        TutorialUI::shared(screen.engine()).activeTutorial = tutorial;
        driver->completedTutorialActions = step;
        // Registering sends the active tutorial an event at its current step, so tutorial and step
        // must be set before it. The log is emptied after it, or that event would show up among
        // the test's own.
        driver->RegisterMainMenuUI(menu, nullptr);
        log.lines.clear();
    }
    // Counts lines such as "3:17@12", where 17 is the faux button's action. The colon and the @
    // around it keep a step 17, as in "3:0@17", from being counted.
    size_t FauxPresses() const {
        size_t n = 0;
        for (const std::string& line : log.lines) n += line.find(":17@") != std::string::npos;
        return n;
    }

    ScriptLog log;
    TutorialDriver* driver = nullptr;
    MainMenuUI* menu = nullptr;
};

TEST_P(TutorialOverlay, TheDarkenedFrameDarkensAllButItsCutOutWhoseClickIsOneFauxPress) {
    ASSERT_NE(driver, nullptr);
    AtMenuStep(Tutorial::TutorialFirstMetagame, 12);
    // The cut-out: x 60 to 200, y 100 to 300 of the 270 × 480 screen.
    driver->EnableDarkenedFrame(60, 200, 100, 300);
    screen.Step();
    const Platform::Rect cut = screen.ScreenRect("DarkenFrame/FauxButton");
    EXPECT_NEAR(cut.x, 60, 1);
    EXPECT_NEAR(cut.y, 100, 1);
    EXPECT_NEAR(cut.width, 140, 1);
    EXPECT_NEAR(cut.height, 200, 1);
    EXPECT_NEAR(screen.ScreenRect("DarkenFrame/Left").width, 60, 1);
    EXPECT_NEAR(screen.ScreenRect("DarkenFrame/Top").y, 300, 1);
    // Colours can be compared only on a backend that draws; the rectangles above are checked on
    // both.
    if (screen.HasPixels()) {
        const Rgb outside = screen.Pixel({20, 400});
        const Rgb inside = screen.Pixel({130, 200});
        EXPECT_LT(outside.r + outside.g + outside.b, inside.r + inside.g + inside.b - 60)
            << "outside " << outside << ", inside " << inside;
    }
    screen.ClickAt({20, 400});
    EXPECT_EQ(FauxPresses(), 0u) << "a click on a dark panel is no press";
    // Both clicks land in the cut-out. The script does not move the step on, so the second is a
    // repeat at step 12 and is dropped.
    screen.ClickAt({130, 200});
    screen.ClickAt({150, 250});
    EXPECT_EQ(FauxPresses(), 1u) << "two presses at one step are one";
    EXPECT_TRUE(driver->fauxButtonTrigger);
}

TEST_P(TutorialOverlay, TheWholeScreenAsCutOutShowsNoPanelAndTakesEveryClick) {
    AtMenuStep(Tutorial::TutorialSecondMetagame, 54);
    // Taken from the driver, since the frame's edges are given in the overlay's own pixels.
    const glm::vec2 size = driver->OverlayPixels();
    driver->EnableDarkenedFrame(0, size.x, 0, size.y);
    screen.Step();
    for (const char* panel : {"DarkenFrame/Left", "DarkenFrame/Right", "DarkenFrame/Top", "DarkenFrame/Bottom"}) {
        const Platform::Rect r = screen.ScreenRect(panel);
        // Compared by area, because a panel may keep its full height and still be invisible at
        // zero width. Less than one pixel leaves room for rounding.
        EXPECT_LT(r.width * r.height, 1.0f) << panel;
    }
    // At this step every press counts.
    screen.ClickAt({5, 5});
    screen.ClickAt({size.x - 5, size.y - 5});
    EXPECT_EQ(FauxPresses(), 2u);
}

TEST_P(TutorialOverlay, RepeatedPressesCountOnlyAtTheStepsThatTakeSeveral) {
    struct Case {
        Tutorial tutorial;
        int32_t step;
        size_t presses;
    };
    // Steps 17 and 53 lie just before steps that take several presses and still count one, so the
    // exception must not begin a step early.
    for (const Case& c : {Case{Tutorial::TutorialFirstMetagame, 17, 1}, Case{Tutorial::TutorialFirstMetagame, 18, 2},
                          Case{Tutorial::TutorialFirstMetagame, 27, 2}, Case{Tutorial::TutorialFirstMetagame, 32, 2},
                          Case{Tutorial::TutorialSecondMetagame, 53, 1}, Case{Tutorial::TutorialSecondMetagame, 54, 2}}) {
        AtMenuStep(c.tutorial, c.step);
        driver->OnFauxButtonPress();
        driver->OnFauxButtonPress();
        EXPECT_EQ(FauxPresses(), c.presses) << static_cast<int>(c.tutorial) << " step " << c.step;
    }
    // A new step takes a press again, and the other tutorial's same step number too.
    AtMenuStep(Tutorial::TutorialFirstMetagame, 12);
    driver->OnFauxButtonPress();
    AtMenuStep(Tutorial::TutorialSecondMetagame, 12);
    driver->OnFauxButtonPress();
    // AtMenuStep emptied the log after the first tutorial's press, so the one counted here is the
    // second tutorial's, accepted although its step number is also 12.
    EXPECT_EQ(FauxPresses(), 1u);
}

TEST_P(TutorialOverlay, AMinimisedScreenLeavesTheFramesAsTheyAre) {
    driver->EnableDarkenedFrame(60, 200, 100, 300);
    screen.Step();
    // The screen has no size: fractions of it would be infinite.
    Platform::UiSystem::Of(screen.engine()).SetScreen({0, 0});
    // Must change nothing. The frame is stored as anchors, fractions of the screen, and with a
    // size of zero these would come from a division by zero.
    driver->EnableDarkenedFrame(10, 20, 10, 20);
    Platform::RectTransform& button = Platform::RectOf(screen.Find("DarkenFrame/FauxButton"));
    EXPECT_TRUE(std::isfinite(button.anchorMax().x));
    // Still the left edge of the first call, 60 of 270 or about 0.222. An edge at 10 would have
    // given about 0.037.
    EXPECT_NEAR(button.anchorMin().x, 60.0f / 270.0f, 1e-4f);
}

TEST_P(TutorialOverlay, APointerShownWhileTheBattleIsPausedStillFadesInAndLoops) {
    // The battle's pause. What moves from here on has to run on real time.
    screen.engine().time().SetScale(0.0f);
    driver->CreatePointer({135, 240}, UIPointer::UIPointerAction::Tap);
    driver->CreatePointer({100, 200}, UIPointer::UIPointerAction::SwipeUp);
    ASSERT_EQ(screen.FindAll("TutorialUI/Pointer").size(), 1u) << "a second pointer replaces the first";
    UIPointer& hand = *driver->pointer;
    EXPECT_EQ(hand.currentAction, UIPointer::UIPointerAction::SwipeUp);
    EXPECT_NEAR(hand.transform().Position().x, 100, 0.5f);
    // The raised hand's place before any frame has run, to compare with its place during the
    // swipe.
    const glm::vec2 raised = Platform::RectOf(screen.Find("Pointer/Root/HandUp")).anchoredPosition();
    Platform::Texture first;
    // Stays an empty texture on a backend without pixels, where the comparison below is skipped as
    // well.
    if (screen.HasPixels()) first = screen.Screenshot();
    screen.Step(12, 0.05f);   // 0.6 s: faded in and scaled up
    EXPECT_NEAR(hand.mainGroup->alpha, 1.0f, 1e-3f);
    EXPECT_TRUE(hand.MainSequencePlaying());
    screen.Step(10, 0.05f);   // into the press and the swipe
    const glm::vec2 pressed = Platform::RectOf(screen.Find("Pointer/Root")).anchoredPosition();
    EXPECT_GT(pressed.y, 1.0f) << "the swipe moves the pointer up";
    // An anchored position is relative to the parent, so this is the hand's own movement on top of
    // the root's swipe.
    EXPECT_NE(Platform::RectOf(screen.Find("Pointer/Root/HandUp")).anchoredPosition(), raised);
    if (screen.HasPixels()) {
        const Platform::Texture second = screen.Screenshot();
        // Each differing pixel adds one. More than 50 of them show that the drawing changed, not
        // just the numbers in the transforms.
        int differ = 0;
        for (int y = 0; y < second.height; ++y)
            for (int x = 0; x < second.width; ++x) differ += first.PixelAt(x, y) != second.PixelAt(x, y);
        EXPECT_GT(differ, 50) << "the pointer is drawn where it moved";
    }
    screen.engine().time().SetScale(1.0f);
}

TEST_P(TutorialOverlay, APointerForAStuckPlayerWaitsInGameTimeAndAPressOrAStepChangeCancelsIt) {
    AtMenuStep(Tutorial::TutorialFirstMetagame, 20);
    enum class Then { Nothing, Press, NextStep };
    struct Case {
        float timeScale;
        Then then;
        bool shown;
    };
    // The pointer is due after 1.0 s. Each case acts after 0.4 s and looks after 1.4 s, so a press
    // or a new step falls inside the wait. In the last case 1.4 s of real time are no game time at
    // all, and the wait never ends.
    for (const Case& c : {Case{1, Then::Nothing, true}, Case{1, Then::Press, false}, Case{1, Then::NextStep, false},
                          Case{0, Then::Nothing, false}}) {
        driver->DestroyPointer();
        driver->completedTutorialActions = 20;
        // Without this a press at step 20 could be taken for a repeat of an earlier one and not
        // count.
        driver->previousPressStep = 0;
        // Set on purpose, so the check after the call shows that the call itself cleared it.
        driver->fauxButtonTrigger = true;
        screen.engine().time().SetScale(c.timeScale);
        driver->SpawnPointerIfNotProgressed(glm::vec3(50, 60, 0), 1.0f, 20);
        EXPECT_FALSE(driver->fauxButtonTrigger) << "the wait starts with the trigger cleared";
        screen.Step(4, 0.1f);
        if (c.then == Then::Press) driver->OnFauxButtonPress();
        if (c.then == Then::NextStep) driver->completedTutorialActions = 21;
        screen.Step(10, 0.1f);
        EXPECT_EQ(static_cast<bool>(driver->pointer), c.shown) << "time scale " << c.timeScale << ", case " << static_cast<int>(c.then);
        if (c.shown) {
            EXPECT_NEAR(driver->pointer->transform().Position().y, 60, 0.5f);
        }
    }
    screen.engine().time().SetScale(1.0f);
}

TEST_P(TutorialOverlay, TimedCallsRunOnTheirClockAndAStepChangeCancelsNone) {
    std::vector<std::string> ran;
    driver->completedTutorialActions = 3;
    screen.engine().time().SetScale(0.0f);
    driver->InvokeInSeconds(0.5f, [&] { ran.push_back("game"); });
    driver->InvokeInSecondsRealtime(0.5f, [&] { ran.push_back("real"); });
    int tested = 0;
    // After its wait this call keeps asking the condition and runs once it holds, here when the
    // step reaches 5.
    driver->InvokeInSecondsConditioinal(0.5f, [&] { ran.push_back("condition"); }, [&](int32_t) {
        ++tested;
        return driver->completedTutorialActions == 5;
    });
    driver->completedTutorialActions = 4;   // the step moves on: nothing is cancelled
    // One second of real time and none of game time: twice the real-time call's wait, while the
    // game-time call has not begun to count down.
    screen.Step(10, 0.1f);
    EXPECT_EQ(ran, (std::vector<std::string>{"real"})) << "paused, only the real-time call ran";
    screen.engine().time().SetScale(1.0f);
    // 0.8 s of game time ends the 0.5 s wait. The conditional call stays out because the step is
    // 4, not 5.
    screen.Step(8, 0.1f);
    EXPECT_EQ(ran, (std::vector<std::string>{"real", "game"}));
    EXPECT_GT(tested, 1) << "the condition is tested once per frame after the wait";
    driver->completedTutorialActions = 5;
    screen.Step(2, 0.1f);
    EXPECT_EQ(ran, (std::vector<std::string>{"real", "game", "condition"}));
}

TEST_P(TutorialOverlay, TheHelperTooltipShowsAfterItsWaitAndGoesWithTheStep) {
    screen.engine().time().SetScale(0.0f);   // a real-time wait
    driver->completedTutorialActions = 7;
    // The label is named by a key; the text read back below is what the key resolves to.
    driver->ShowHelperTooltipIfNotProgressed(7, 0.5f, {80, 90}, "CastTactics", {0, 0});
    // 0.3 s is short of the 0.5 s wait; the next four steps bring it to 0.7 s.
    screen.Step(3, 0.1f);
    EXPECT_FALSE(driver->pointer);
    screen.Step(4, 0.1f);
    ASSERT_TRUE(driver->pointer);
    EXPECT_EQ(screen.ReadText("Label/Text"), "Drag a tactic onto the field");
    // Nothing is called to take the tooltip away: the driver has to notice by itself that the step
    // is no longer 7.
    driver->completedTutorialActions = 8;
    screen.Step(8, 0.1f);
    EXPECT_FALSE(driver->pointer);
    // The label object is switched off and not destroyed, so it can still be found by its path.
    EXPECT_FALSE(screen.Find("TutorialUI/Label").ActiveSelf()) << "the label shrank away";
    screen.engine().time().SetScale(1.0f);
}

TEST_P(TutorialOverlay, DisableTutorialRemovesEveryOverlay) {
    driver->CreatePointer({50, 50}, UIPointer::UIPointerAction::Tap);
    driver->EnableDarkenedFrame(10, 100, 10, 100);
    driver->EnableSelectionFrame(10, 100, 10, 100);
    driver->SetLabel("WelcomeToDrovn", {0, 0});
    driver->clickBlock->SetActive(true);
    // Lets the overlays finish appearing, so that they are removed from their full state.
    screen.Step(10, 0.1f);
    driver->DisableTutorial();
    // The label shrinks away over time, so the overlays are checked only after another 1.2 s.
    screen.Step(12, 0.1f);
    EXPECT_FALSE(driver->pointer);
    // The pointer is destroyed and must not be found at all, while the other parts stay in place
    // switched off and are asked for their active state.
    EXPECT_TRUE(screen.FindAll("TutorialUI/Pointer").empty());
    for (const char* part : {"TutorialUI/DarkenFrame", "TutorialUI/SelectionFrame", "TutorialUI/Label", "TutorialUI/ClickBlock"})
        EXPECT_FALSE(screen.Find(part).ActiveSelf()) << part;
}

TEST_P(TutorialOverlay, WithoutACoordinatorEventsPassUncheckedAndATourWaitsForTheMenu) {
    // No GameMaster exists on this screen, so there is no player's record to check the event
    // against.
    TutorialUI::shared(screen.engine()).activeTutorial = Tutorial::TutorialFirstMatch;
    driver->completedTutorialActions = 3;
    driver->TriggerTutorialEvent(Tutorial::TutorialFirstMatch, TutorialAction::UnitOne);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"1:2@3"}));

    log.lines.clear();
    TutorialUI::shared(screen.engine()).activeTutorial = Tutorial::TutorialFirstMetagame;
    driver->completedTutorialActions = 10;
    // A tour cannot act without its menu: this event is dropped, and Initialize holds the start
    // back as well.
    driver->TriggerTutorialEvent(Tutorial::TutorialFirstMetagame, TutorialAction::FauxButtonPress);
    driver->Initialize();
    EXPECT_TRUE(log.lines.empty()) << "a tour's events wait for the menu";
    EXPECT_FALSE(driver->clickBlock->ActiveSelf());
    menu = screen.engine().Instantiate(HeadlessMainMenuTemplate()).Find<MainMenuUI>();
    driver->RegisterMainMenuUI(menu, nullptr);
    // Registering the menu makes up for the start that was held back, with action 0 at step 10.
    // The faux press from before is not sent again.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"3:0@10"}));
    EXPECT_TRUE(driver->initializationTrigger);
    EXPECT_TRUE(driver->clickBlock->ActiveSelf());
}

TEST_P(TutorialOverlay, WhileThePauseLastsTheLabelGrowsAndTheTemporaryPointersComeAndGo) {
    screen.engine().time().SetScale(0.0f);
    driver->SetLabel("RecruitRiflemen", {0, -150});
    driver->SetLabel("RecruitMoreRiflemen", {0, -150});
    // Used here only as an object with a place on the screen for the pointers to aim at.
    Platform::GameObject& target = screen.Find("TutorialUI/SwipeArrow");
    driver->CreatePointer({40, 40}, UIPointer::UIPointerAction::Tap);
    // A second handle on the main pointer. It turns false if the pointer is destroyed and so tells
    // a kept pointer from a new one in its place.
    const Platform::Ref<UIPointer> main = driver->pointer;
    driver->SpawnTemporaryPointer(target, 0.5f, UIPointer::UIPointerAction::SwipeDown);
    driver->ShowTemporaryArrow(target, 0.5f, {0, 30});
    // 0.2 s of a 0.5 s life: the temporary pointer stands beside the main one. After five more
    // steps, at 0.7 s, it is gone.
    screen.Step(2, 0.1f);
    EXPECT_EQ(screen.FindAll("TutorialUI/Pointer").size(), 2u);
    EXPECT_EQ(screen.FindAll("TutorialUI/Arrow").size(), 1u);
    screen.Step(5, 0.1f);
    EXPECT_EQ(screen.ReadText("Label/Text"), "Recruit more riflemen") << "one label, the last text";
    EXPECT_NEAR(screen.Find("TutorialUI/Label").transform().localScale().x, 1.0f, 1e-3f);
    EXPECT_NEAR(Platform::RectOf(screen.Find("TutorialUI/Label")).anchoredPosition().y, -150, 1e-3f);
    EXPECT_EQ(screen.FindAll("TutorialUI/Pointer").size(), 1u) << "the temporary pointer went after its delay";
    EXPECT_TRUE(screen.FindAll("TutorialUI/Arrow").empty());
    EXPECT_TRUE(main && driver->pointer == main) << "the main pointer is not the temporary one's";
    // A delayed pointer replaces the main one at its object, read when the delay ends.
    driver->SpawnPointerDelayed(target, 0.3f);
    screen.Step(5, 0.1f);
    // Unlike the temporary pointer, the delayed one takes the main one's place and the old object
    // is destroyed.
    EXPECT_FALSE(main);
    ASSERT_TRUE(driver->pointer);
    EXPECT_NEAR(driver->pointer->transform().Position().x, target.transform().Position().x, 0.5f);
    screen.engine().time().SetScale(1.0f);
}

TEST_P(TutorialOverlay, ATapPointerPressesSpreadsItsRingRisesAndLoops) {
    // The template's pointer: fades in over 0.3 s and grows over 0.5 s; then each loop of 1.4 s
    // waits 0.3 s, presses for 0.3 s, spreads the ring for 0.5 s and rises for 0.3 s.
    driver->CreatePointer({135, 240}, UIPointer::UIPointerAction::Tap);
    Platform::GameObject& up = screen.Find("Pointer/Root/HandUp");
    Platform::GameObject& down = screen.Find("Pointer/Root/HandDown");
    Platform::GameObject& ring = screen.Find("Pointer/Root/Ring");
    // The roll is the turn about the z axis, the only one that shows on a flat screen.
    const auto degrees = [](Platform::GameObject& o) { return glm::degrees(glm::roll(o.transform().localRotation())); };
    for (int loop = 0; loop < 2; ++loop) {
        // The first loop begins at 0.5 s, when the pointer has grown, so its ring spreads from 1.1
        // to 1.6 s. The second begins at 1.9 s and spreads from 2.5 to 3.0 s. The first pass stops
        // at 26 × 0.05 = 1.3 s; the second adds 1.0 s to the 1.75 s where the first ended.
        screen.Step(loop == 0 ? 26 : 20, 0.05f);   // 1.3 s and 2.75 s: mid-spread of each loop
        EXPECT_TRUE(down.ActiveSelf()) << "loop " << loop;
        EXPECT_FALSE(up.ActiveSelf());
        EXPECT_TRUE(ring.ActiveSelf());
        EXPECT_NEAR(degrees(down), 10.0f, 0.5f);
        const float scale = ring.transform().localScale().x;
        // Strictly between start and end size: the ring is caught while it spreads, and its alpha
        // below while it fades.
        EXPECT_GT(scale, 1.2f);
        EXPECT_LT(scale, 2.5f);
        const float alpha = ring.Find<Platform::Image>()->color.a;
        EXPECT_GT(alpha, 0.0f);
        EXPECT_LT(alpha, 0.9f);
        // 0.45 s later, at 1.75 s and 3.2 s, each loop is in its rise.
        screen.Step(9, 0.05f);   // past the ring: rising
        EXPECT_TRUE(up.ActiveSelf());
        EXPECT_FALSE(ring.ActiveSelf());
        // Back at its own size, so the next loop's ring does not start from the spread one.
        EXPECT_NEAR(ring.transform().localScale().x, 1.0f, 1e-4f);
    }
}

TEST_P(TutorialOverlay, OnEachTroopButtonTheRaisedHandIsDrawnOnTheScreenOverTheButton) {
    // The battle display's troop buttons sit on the screen's bottom edge: the hand is drawn above
    // the point it is given, on the button, not below it.
    GameplayHud& hud = *screen.engine().Instantiate(GameplayTemplate()).Find<GameplayHud>();
    hud.object().Find<Platform::Canvas>()->SetEnabled(true);   // as a battle binds it
    screen.Step();
    ASSERT_EQ(hud.units->spawnButtons.size(), 4u);
    screen.engine().time().SetScale(0.0f);   // as at the paused steps
    for (size_t slot = 0; slot < hud.units->spawnButtons.size(); ++slot) {
        SCOPED_TRACE("troop button " + std::to_string(slot));
        Platform::GameObject& button = hud.units->spawnButtons[slot]->object();
        const glm::vec3 at = button.transform().Position();
        // Replaces the pointer of the previous button, so the path below finds only the one for
        // this slot.
        driver->CreatePointer({at.x, at.y}, UIPointer::UIPointerAction::Tap);
        // 0.6 s lies between the end of the growth at 0.5 s and the press at 0.8 s.
        screen.Step(12, 0.05f);   // faded in and grown, still raised
        const Platform::Rect hand = screen.ScreenRect("TutorialUI/Pointer/Root/HandUp");
        const Platform::Rect target = screen.ScreenRect(button);
        const glm::vec2 size = screen.Size();
        EXPECT_GE(hand.y, 0) << "the hand's bottom on the screen";
        EXPECT_LE(hand.y + hand.height, size.y);
        EXPECT_GE(hand.x, 0);
        EXPECT_LE(hand.x + hand.width, size.x);
        // Over the button: the hand's rectangle overlaps the button's by most of its area.
        const float w = std::min(hand.x + hand.width, target.x + target.width) - std::max(hand.x, target.x);
        const float h = std::min(hand.y + hand.height, target.y + target.height) - std::max(hand.y, target.y);
        // Without an overlap w or h is negative, and two negative sides would multiply to a
        // positive area. Clamping both to zero makes a hand beside the button fail.
        EXPECT_GT(std::max(w, 0.0f) * std::max(h, 0.0f), 0.5f * hand.width * hand.height);
        if (screen.HasPixels()) {
            // Taken at the middle of the hand's width and three tenths of its height up from the
            // bottom.
            const Rgb drawn = screen.Pixel({static_cast<int>(hand.x + hand.width * 0.5f), static_cast<int>(hand.y + hand.height * 0.3f)});
            EXPECT_TRUE(ScreenTesting::Near(drawn, {255, 219, 178}, 30)) << drawn << ": the raised hand drawn";
        }
    }
    screen.engine().time().SetScale(1.0f);
}

// Runs each test above once per backend, which is why the pixel checks ask HasPixels first.
INSTANTIATE_TEST_SUITE_P(Backends, TutorialOverlay, ScreenTesting::BothBackends, ScreenTesting::BackendName);

}  // namespace
}  // namespace Quarrystone::Drovn::Game
