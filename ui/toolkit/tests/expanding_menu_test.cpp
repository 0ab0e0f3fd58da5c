// The expanding menu and the fold-out states it shares with the battle display's panels: the
// timeline of one toggle on real time (also at time scale 0), a double toggle, a toggle while it
// waits, Reset during the opening; and a panel with animations of its own on game time.

#include <string>
#include <vector>

#include "ui/toolkit/expanding_menu.h"
#include "ui/toolkit/member_tween.h"
#include "ui/toolkit/tests/support/toolkit_fixture.h"

namespace Quarrystone::Drovn::Game {
namespace {

using namespace Quarrystone::Platform;
using Testing::Stage;

constexpr float kFrame = 1.0f / 128;   // exact in binary
constexpr float kTolerance = 1e-3f;

// A menu under the canvas: a container 100 × 80 whose contents' group starts transparent.
struct MenuStage : Stage {
    explicit MenuStage(float scale = 1) : Stage(kFrame) {
        eng.time().SetScale(scale);
        GameObject& root = eng.engine().Instantiate(
            [](GameObject& o) {
                o.SetName("Menu");
                RectOf(o);
                GameObject& container = o.AddChild("Container");
                RectTransform& rect = RectOf(container);
                rect.SetSizeDelta({100, 80});
                GameObject& contents = container.AddChild("Contents");
                RectOf(contents);
                CanvasGroup& group = contents.Add<CanvasGroup>();
                group.alpha = 0;
                ExpandingMenuUI& m = o.Add<ExpandingMenuUI>();
                m.expandingContainer = rect;
                m.fadeCanvasGroup = group;
            },
            &canvasObject->transform());
        menu = root.Find<ExpandingMenuUI>();
        container = menu->expandingContainer.get();
        group = menu->fadeCanvasGroup.get();
    }
    float width() const { return container->sizeDelta().x; }

    ExpandingMenuUI* menu = nullptr;
    RectTransform* container = nullptr;
    CanvasGroup* group = nullptr;
};

TEST(ExpandingMenu, DefaultsAndTheClosedState) {
    MenuStage s;
    ExpandingMenuUI& m = *s.menu;
    EXPECT_FLOAT_EQ(m.openTime, 0.08125f);
    EXPECT_EQ(m.openDistance, 500.0f);
    EXPECT_FLOAT_EQ(m.fadeTime, 0.0415f);
    EXPECT_EQ(m.fadeDelay, 0.75f);
    EXPECT_EQ(m.autoRetractDelay, 5.0f);
    EXPECT_EQ(m.openEase, Ease::Linear);
    EXPECT_EQ(m.retractState(), AnimState::Begin);
    EXPECT_FALSE(m.isOpen());
    s.StepTo(1);
    EXPECT_EQ(s.width(), 100.0f);   // the open sequence waits, paused
}

TEST(ExpandingMenu, OneToggleOpensFadesInWaitsAndClosesOnRealTime) {
    for (const float scale : {1.0f, 0.0f}) {
        SCOPED_TRACE(scale);
        MenuStage s(scale);
        ExpandingMenuUI& m = *s.menu;
        s.eng.Step();
        const double t0 = s.Now();
        m.ToggleDisplay();
        EXPECT_TRUE(m.isOpen());
        EXPECT_EQ(m.retractState(), AnimState::Entering);
        const auto at = [&](double seconds) { s.StepTo(t0 + seconds); };
        at(0.040625 - kFrame / 2);   // about halfway (whole frames)
        EXPECT_NEAR(s.width(), 100 + 400 * (5 * kFrame) / 0.08125f, kTolerance);
        at(0.08125 - kFrame);
        EXPECT_LT(s.width(), 500.0f);
        at(0.08125 + kFrame);
        EXPECT_EQ(s.width(), 500.0f);
        EXPECT_EQ(s.container->sizeDelta().y, 80.0f);
        // Open, but the contents wait for their delay; the sequence is not over yet.
        EXPECT_EQ(s.group->alpha, 0.0f);
        EXPECT_EQ(m.retractState(), AnimState::Entering);
        at(0.75);
        EXPECT_EQ(s.group->alpha, 0.0f);
        at(0.75 + 3 * kFrame);
        // The library's default ease: the fade is not given the opening's.
        EXPECT_NEAR(s.group->alpha, Evaluate(kDefaultEase, 3 * kFrame / 0.0415f), kTolerance);
        at(0.7915);   // the frame in which the sequence ends
        EXPECT_EQ(s.group->alpha, 1.0f);
        EXPECT_EQ(m.retractState(), AnimState::Delaying);
        EXPECT_TRUE(m.isOpen());
        // 5 s of real time after it finished opening it retracts by itself.
        const double opened = s.Now();
        s.StepTo(opened + 5 - kFrame);
        EXPECT_EQ(m.retractState(), AnimState::Delaying);
        s.StepTo(opened + 5);
        EXPECT_EQ(m.retractState(), AnimState::Exiting);
        EXPECT_FALSE(m.isOpen());
        EXPECT_LT(s.group->alpha, 1.0f);   // closing plays the opening backwards: the fade first
        s.StepTo(opened + 5 + 0.0415 + kFrame);
        EXPECT_EQ(s.group->alpha, 0.0f);
        EXPECT_EQ(s.width(), 500.0f);
        s.StepTo(opened + 5 + 0.7915 + kFrame);
        EXPECT_EQ(s.width(), 100.0f);
        EXPECT_EQ(m.retractState(), AnimState::Begin);
        // Opened again, it runs the same way.
        m.ToggleDisplay();
        s.StepTo(s.Now() + 0.8);
        EXPECT_EQ(s.width(), 500.0f);
        EXPECT_EQ(m.retractState(), AnimState::Delaying);
    }
}

TEST(ExpandingMenu, ToggleTwiceQuicklyPlaysBackFromTheEndWithoutAnAutomaticRetract) {
    MenuStage s;
    ExpandingMenuUI& m = *s.menu;
    m.ToggleDisplay();
    s.eng.Step(5);
    EXPECT_GT(s.width(), 100.0f);
    EXPECT_LT(s.width(), 500.0f);
    m.ToggleDisplay();
    // The opening jumps to its end (its completion, while exiting, ends the state) and plays back.
    EXPECT_EQ(s.width(), 500.0f);
    EXPECT_EQ(s.group->alpha, 1.0f);
    EXPECT_FALSE(m.isOpen());
    EXPECT_EQ(m.retractState(), AnimState::Begin);
    s.StepTo(s.Now() + 0.8);
    EXPECT_EQ(s.width(), 100.0f);
    EXPECT_EQ(s.group->alpha, 0.0f);
    s.StepTo(s.Now() + 6);
    EXPECT_EQ(m.retractState(), AnimState::Begin);
    EXPECT_EQ(s.width(), 100.0f);
}

TEST(ExpandingMenu, ToggleWhileWaitingStopsTheWaitAndCloses) {
    MenuStage s;
    ExpandingMenuUI& m = *s.menu;
    m.ToggleDisplay();
    s.StepTo(2);
    ASSERT_EQ(m.retractState(), AnimState::Delaying);
    m.ToggleDisplay();
    EXPECT_EQ(m.retractState(), AnimState::Exiting);
    EXPECT_FALSE(m.isOpen());
    EXPECT_EQ(s.eng.engine().LiveRoutineCount(), 0u);
    s.StepTo(3);
    EXPECT_EQ(m.retractState(), AnimState::Begin);
    EXPECT_EQ(s.width(), 100.0f);
    // Opened again before the first wait would have run out: the new wait counts from the new opening.
    m.ToggleDisplay();   // at 3 s: open at 3.79 s, retracting at 8.79 s, closed at 9.58 s
    s.StepTo(8.75);
    EXPECT_EQ(m.retractState(), AnimState::Delaying);
    s.StepTo(8.85);
    EXPECT_EQ(m.retractState(), AnimState::Exiting);
    s.StepTo(9.6);
    EXPECT_EQ(m.retractState(), AnimState::Begin);
}

TEST(ExpandingMenu, ResetDuringTheOpeningLeavesItClosed) {
    MenuStage s;
    ExpandingMenuUI& m = *s.menu;
    m.ToggleDisplay();
    s.eng.Step(4);
    m.Reset();
    EXPECT_EQ(s.width(), 100.0f);
    EXPECT_FALSE(m.isOpen());
    EXPECT_EQ(m.retractState(), AnimState::Begin);
    s.StepTo(8);
    EXPECT_EQ(s.width(), 100.0f);
    EXPECT_EQ(s.group->alpha, 0.0f);
    EXPECT_EQ(m.retractState(), AnimState::Begin);
    // Reset while it waits: the wait goes too.
    m.ToggleDisplay();
    s.StepTo(9);
    ASSERT_EQ(m.retractState(), AnimState::Delaying);
    m.Reset();
    EXPECT_EQ(s.eng.engine().LiveRoutineCount(), 0u);
    EXPECT_EQ(s.width(), 100.0f);
    EXPECT_EQ(s.group->alpha, 0.0f);
    m.ToggleDisplay();
    s.StepTo(10);
    EXPECT_EQ(s.width(), 500.0f);
}

TEST(ExpandingMenu, DestroyedMenuLeavesNoTween) {
    MenuStage s;
    s.menu->ToggleDisplay();
    s.eng.Step(3);
    s.eng.engine().Destroy(s.menu->object());
    s.eng.Step(2);
    EXPECT_EQ(Tweens::Of(s.eng.engine()).ActiveCount(), 0u);
    EXPECT_EQ(s.eng.engine().LiveRoutineCount(), 0u);
}

// A panel whose animations are its own (a card that slides in, waits on game time and fades out).
class CardPanel : public Component {
public:
    std::vector<std::string> trace;
    FoldOut foldOut{*this};

protected:
    void OnCreate() override {
        foldOut.autoRetractDelay = 1;
        foldOut.waitInRealTime = false;
        foldOut.playOpen = [this] {
            trace.push_back("enter");
            TweenAlpha(Tweens::Of(engine()), *object().Find<CanvasGroup>(), 1, 0.25f)
                .SetEase(Ease::Linear)
                .OnComplete([this] { foldOut.AnimationDone(); });
        };
        foldOut.playClose = [this] { trace.push_back("exit"); };
        foldOut.onOpened = [this] { trace.push_back("opened"); };
        foldOut.onRetract = [this] { trace.push_back("retract"); };
    }
    void OnDestroyed() override { foldOut.Destroyed(); }
};

TEST(FoldOut, APanelWithItsOwnAnimationsWaitsOnGameTime) {
    Stage s;
    GameObject& card = s.Element("Card");
    card.Add<CanvasGroup>().alpha = 0;
    CardPanel& panel = card.Add<CardPanel>();
    panel.foldOut.Toggle();
    EXPECT_EQ(panel.foldOut.state(), AnimState::Entering);
    s.StepTo(0.25);
    EXPECT_EQ(panel.foldOut.state(), AnimState::Delaying);
    EXPECT_TRUE(panel.foldOut.WaitPending());
    // Paused game time holds the wait.
    s.eng.time().SetScale(0);
    s.StepTo(5);
    EXPECT_EQ(panel.foldOut.state(), AnimState::Delaying);
    s.eng.time().SetScale(1);
    s.StepTo(6.125);
    EXPECT_EQ(panel.foldOut.state(), AnimState::Exiting);
    EXPECT_FALSE(panel.foldOut.isOpen());
    EXPECT_FALSE(panel.foldOut.WaitPending());
    EXPECT_EQ(panel.trace, (std::vector<std::string>{"enter", "opened", "retract", "exit"}));
    panel.foldOut.AnimationDone();
    EXPECT_EQ(panel.foldOut.state(), AnimState::Begin);
    // Opened while its object is inactive, it stays open: no wait can run there (nor is a
    // routine refused with a warning).
    panel.foldOut.Toggle();
    card.SetActive(false);
    panel.foldOut.AnimationDone();
    EXPECT_EQ(panel.foldOut.state(), AnimState::Delaying);
    EXPECT_FALSE(panel.foldOut.WaitPending());
    EXPECT_TRUE(s.eng.logs().Lines().empty());
    panel.foldOut.Reset();
    EXPECT_EQ(panel.foldOut.state(), AnimState::Begin);
    EXPECT_FALSE(panel.foldOut.isOpen());
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
