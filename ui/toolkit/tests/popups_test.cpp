// Popups and the back key: showing and hiding by canvas or object, the class-wide back stack, the
// back key acting once per press, the main menu's scroll lock keyed by handler id, and popups and
// their inner panels described with the builder.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/backends/headless/headless_engine.h"
#include "platform/ui/headless_input.h"
#include "platform/ui/ui_system.h"
#include "ui/toolkit/builder.h"
#include "ui/toolkit/popup_handler.h"

namespace Quarrystone::Drovn::Game {
namespace {

using Platform::GameObject;
using Platform::KeyCode;

// The main menu's lock set as the popups reach it: every call, in order.
class RecordingScrollLock final : public IScrollLock {
public:
    void SetScrollLock(bool isLocked, int32_t handlerID) override { calls.emplace_back(isLocked, handlerID); }
    std::vector<std::pair<bool, int32_t>> calls;
};

struct Popup {
    Platform::Ref<GameObject> root, panel;
    Platform::Ref<PopupHandler> handler;
    Platform::Ref<BackButtonComponent> back;
};

class Popups : public ::testing::Test {
protected:
    Popups() {
        eng.scenes().Register(0, "Menu", [](Platform::Scene&) {});
        eng.Boot(0);
        engine().CreateObject("BackButtonProcessor").Add<BackButtonProcessor>();
    }
    Platform::Engine& engine() { return eng.engine(); }

    // A popup as a scene holds one: its panel shown in the scene state, its back button closing
    // it (or only counting, with closes false), registered by the handler while shown.
    Popup Make(std::string name, bool closes = true, bool registerOnEnable = false) {
        Popup p;
        engine().Instantiate([&](GameObject& root) {
            root.SetName(name);
            GameObject& panel = root.AddChild("Panel");
            auto& handler = root.Add<PopupHandler>();
            handler.disableType = UIDisableType::GameObjectDeactivate;
            handler.disabler = panel;
            auto& back = root.Add<BackButtonComponent>();
            back.registerOnEnable = registerOnEnable;
            handler.backButtonHandler = back;
            Platform::Ref<PopupHandler> self(handler);
            back.OnBackButton.Subscribe([this, self, name, closes] {
                backs.push_back(name);
                if (closes && self) self->Hide();
            });
            p = {root, panel, handler, back};
        });
        return p;
    }
    size_t StackSize() { return BackButtonComponent::BackStack(engine()).size(); }
    void PressBack() {
        Platform::HeadlessInput(engine()).KeyPress(KeyCode::Escape);
        eng.Step(2);
    }

    Platform::HeadlessEngine eng;
    std::vector<std::string> backs;
};

TEST_F(Popups, HandlersTakeIdsInCreationOrderAndStartHidden) {
    const int32_t first = PopupHandler::HandlerCount(engine());
    auto lock = std::make_shared<RecordingScrollLock>();
    PopupHandler::SetScrollLockSource(engine(), [lock]() -> IScrollLock* { return lock.get(); });
    Popup a = Make("A"), b = Make("B"), c = Make("C");
    EXPECT_EQ(a.handler->handlerID(), first);
    EXPECT_EQ(b.handler->handlerID(), first + 1);
    EXPECT_EQ(c.handler->handlerID(), first + 2);
    EXPECT_EQ(PopupHandler::HandlerCount(engine()), first + 3);
    for (const Popup* p : {&a, &b, &c}) {
        EXPECT_FALSE(p->handler->IsDisplayed());
        EXPECT_FALSE(p->panel->ActiveSelf());
    }
    // Hiding a popup shown in its scene state went through the whole write.
    EXPECT_EQ(lock->calls, (std::vector<std::pair<bool, int32_t>>{{false, first}, {false, first + 1}, {false, first + 2}}));
    EXPECT_EQ(StackSize(), 0u);
}

TEST_F(Popups, TheBackKeyClosesTheLastShownFirst) {
    Popup a = Make("A"), b = Make("B");
    a.handler->Show();
    b.handler->Show();
    EXPECT_EQ(StackSize(), 2u);
    PressBack();
    EXPECT_EQ(backs, std::vector<std::string>{"B"});
    EXPECT_TRUE(a.handler->IsDisplayed());
    EXPECT_FALSE(b.handler->IsDisplayed());
    PressBack();
    EXPECT_EQ(backs, (std::vector<std::string>{"B", "A"}));
    EXPECT_FALSE(a.handler->IsDisplayed());
    EXPECT_EQ(StackSize(), 0u);
    PressBack();   // nothing left: the key is not consumed
    EXPECT_EQ(backs.size(), 2u);
    EXPECT_FALSE(BackButtonComponent::ActivateBackButton(engine()));
}

TEST_F(Popups, AHeldKeyActsOnlyOnTheFrameItWentDown) {
    Popup a = Make("A"), b = Make("B");
    a.handler->Show();
    b.handler->Show();
    auto& input = Platform::UiSystem::Of(engine()).input();
    input.Script({{Platform::InputEvent{.kind = Platform::InputEvent::Kind::KeyDown, .key = KeyCode::Escape, .text = {}}}});
    eng.Step(10);   // held for ten frames
    EXPECT_EQ(backs, std::vector<std::string>{"B"});
    EXPECT_TRUE(a.handler->IsDisplayed());
}

TEST_F(Popups, ABackActionThatDoesNotCloseRunsOnEveryPress) {
    Popup a = Make("A"), stuck = Make("Stuck", false);
    a.handler->Show();
    stuck.handler->Show();
    PressBack();
    PressBack();
    PressBack();
    EXPECT_EQ(backs, (std::vector<std::string>{"Stuck", "Stuck", "Stuck"}));
    EXPECT_TRUE(a.handler->IsDisplayed());
}

TEST_F(Popups, AComponentRegisteredOnEnableAndByItsPopupStandsTwice) {
    Popup p = Make("Twice", true, true);   // registered when enabled, at creation
    EXPECT_EQ(StackSize(), 1u);
    p.handler->Show();
    EXPECT_EQ(StackSize(), 2u);
    const auto& stack = BackButtonComponent::BackStack(engine());
    EXPECT_EQ(stack[0], stack[1]);   // the same action object
    p.back->Unregister();            // each removal takes one occurrence
    EXPECT_EQ(StackSize(), 1u);
    p.back->Unregister();
    p.back->Unregister();            // none left: nothing happens
    EXPECT_EQ(StackSize(), 0u);
}

TEST_F(Popups, ShowAndHideInTheWantedStateTouchNeitherTheStackNorTheLock) {
    auto lock = std::make_shared<RecordingScrollLock>();
    PopupHandler::SetScrollLockSource(engine(), [lock]() -> IScrollLock* { return lock.get(); });
    Popup p = Make("P");
    const int32_t id = p.handler->handlerID();
    lock->calls.clear();
    p.handler->Hide();
    EXPECT_TRUE(lock->calls.empty());
    p.handler->Show();
    p.handler->Show();
    EXPECT_EQ(StackSize(), 1u);
    EXPECT_EQ(lock->calls, (std::vector<std::pair<bool, int32_t>>{{true, id}}));
    // The write itself does all three steps whatever the state.
    p.handler->SetIsDisplayed(true);
    EXPECT_EQ(StackSize(), 2u);
    EXPECT_EQ(lock->calls.size(), 2u);
}

TEST_F(Popups, WithoutAMenuTheScrollLockIsSkippedAndTheRestHappens) {
    auto lock = std::make_shared<RecordingScrollLock>();
    auto current = std::make_shared<IScrollLock*>(nullptr);   // no controller, coordinator or menu yet
    PopupHandler::SetScrollLockSource(engine(), [current, lock]() { return *current; });
    Popup p = Make("P");
    p.handler->Show();
    EXPECT_TRUE(p.handler->IsDisplayed());
    EXPECT_EQ(StackSize(), 1u);
    *current = lock.get();   // the menu exists now
    p.handler->Hide();
    EXPECT_EQ(lock->calls, (std::vector<std::pair<bool, int32_t>>{{false, p.handler->handlerID()}}));
    EXPECT_EQ(StackSize(), 0u);
}

TEST_F(Popups, ADestroyedPopupReleasesItsBackButtonAndLockEvenWhenItReadsHidden) {
    auto lock = std::make_shared<RecordingScrollLock>();
    PopupHandler::SetScrollLockSource(engine(), [lock]() -> IScrollLock* { return lock.get(); });
    Popup p = Make("P", true, false);
    const int32_t id = p.handler->handlerID();
    p.handler->Show();
    p.panel->SetActive(false);   // hidden behind the handler's back: it reads hidden
    ASSERT_FALSE(p.handler->IsDisplayed());
    lock->calls.clear();
    engine().Destroy(*p.root);
    eng.Step(1);
    EXPECT_EQ(lock->calls, (std::vector<std::pair<bool, int32_t>>{{false, id}}));
    EXPECT_EQ(StackSize(), 0u);
}

TEST_F(Popups, IsDisplayedReadsTheCanvasOrTheObjectsOwnFlag) {
    GameObject& root = engine().CreateObject("Root");
    GameObject& parent = root.AddChild("Parent");
    GameObject& panel = parent.AddChild("Panel");
    auto& canvas = root.Add<Platform::Canvas>();
    auto& handler = root.Add<PopupHandler>();

    handler.disableType = UIDisableType::CanvasDisable;
    EXPECT_FALSE(handler.IsDisplayed());   // no canvas
    handler.canvasDisabler = canvas;
    EXPECT_TRUE(handler.IsDisplayed());
    handler.Hide();
    EXPECT_FALSE(canvas.Enabled());
    EXPECT_TRUE(panel.ActiveSelf());   // the object is not the canvas mode's business

    handler.disableType = UIDisableType::GameObjectDeactivate;
    EXPECT_FALSE(handler.IsDisplayed());   // no object
    handler.disabler = panel;
    parent.SetActive(false);
    EXPECT_TRUE(handler.IsDisplayed());    // its own flag, not the hierarchy's
    handler.Hide();
    EXPECT_FALSE(panel.ActiveSelf());

    handler.disableType = static_cast<UIDisableType>(7);
    EXPECT_FALSE(handler.IsDisplayed());
}

TEST_F(Popups, TheStackSkipsNullEntriesAndNamesItsComponent) {
    auto& stack = BackButtonComponent::BackStack(engine());
    stack.push_back(nullptr);
    EXPECT_FALSE(BackButtonComponent::ActivateBackButton(engine()));
    Popup p = Make("Settings");
    p.handler->Show();
    stack.push_back(nullptr);   // above the popup's action
    EXPECT_TRUE(BackButtonComponent::ActivateBackButton(engine()));
    EXPECT_EQ(backs, std::vector<std::string>{"Settings"});
    EXPECT_EQ(StackSize(), 2u);   // only the popup's own entry went, by its hide
    EXPECT_EQ(p.back->ToString(), "BackButtonComponent: Settings");
}

// A screen with a popup and, inside it, a chooser shown by activating its own node: what each
// close does, in order.
class ClosingScreen final : public Platform::Component {
public:
    void Close() {
        closes.push_back("popup");
        if (handler) handler->Hide();
    }
    void CloseChooser() {
        closes.push_back("chooser");
        if (chooser) chooser->SetActive(false);
    }
    Platform::Ref<PopupHandler> handler;
    Platform::Ref<GameObject> chooser;
    std::vector<std::string> closes;
};

TEST_F(Popups, ADescribedPopupAndItsChooserStandOnTheBackStackOnlyWhileShownTopFirst) {
    using Toolkit::Node;
    GameObject& root = Toolkit::BuildRoot(
        engine(), Node("Profile").With<ClosingScreen>().Popup(&ClosingScreen::Close).Bind(&ClosingScreen::handler).Children(
                      Node("Panel").Bind(&PopupHandler::disabler).Children(
                          Node("Chooser").Active(false).ClosesOnBack(&ClosingScreen::CloseChooser).Bind(&ClosingScreen::chooser))));
    ClosingScreen& screen = *root.Find<ClosingScreen>();
    ASSERT_TRUE(screen.handler);
    EXPECT_FALSE(screen.handler->IsDisplayed()) << "a popup starts hidden";
    EXPECT_EQ(StackSize(), 0u);
    PressBack();
    EXPECT_TRUE(screen.closes.empty()) << "a hidden popup is not closed by the key";

    screen.handler->Show();
    screen.chooser->SetActive(true);
    EXPECT_EQ(StackSize(), 2u);
    PressBack();
    EXPECT_EQ(screen.closes, std::vector<std::string>{"chooser"});
    EXPECT_TRUE(screen.handler->IsDisplayed());
    EXPECT_EQ(StackSize(), 1u);
    PressBack();
    EXPECT_EQ(screen.closes, (std::vector<std::string>{"chooser", "popup"}));
    EXPECT_FALSE(screen.handler->IsDisplayed());
    EXPECT_EQ(StackSize(), 0u);

    // A chooser left open goes off the stack with the popup that hides it, and comes back with it.
    screen.handler->Show();
    screen.chooser->SetActive(true);
    screen.handler->Hide();
    EXPECT_EQ(StackSize(), 0u);
    screen.handler->Show();
    EXPECT_EQ(StackSize(), 2u);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
