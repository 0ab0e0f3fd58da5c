// The server-button limiter: one disabling pass switches off every interactable button and
// remembers them, one enabling pass switches those on again, with no nesting count.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backends/headless/headless_engine.h"
#include "ui/toolkit/button_limiter.h"

namespace Quarrystone::Drovn::Game {
namespace {

// Boots an engine with one empty scene and records in trace, in order, each callback the limiters
// raise.
class Limiter : public ::testing::Test {
protected:
    Limiter() {
        // Scene 0 has to be registered before Boot(0) asks for it.
        eng.scenes().Register(0, "Menu", [](Platform::Scene&) {});
        eng.Boot(0);
    }
    Platform::Engine& engine() { return eng.engine(); }

    struct Server {
        Platform::Ref<Platform::Button> button;
        Platform::Ref<ButtonLimiter> limiter;
    };
    // Puts a button and its limiter on one object. The callbacks capture name by value, because
    // they run long after the caller's string may be gone.
    Server Make(const std::string& name, bool interactable = true) {
        Platform::GameObject& o = engine().CreateObject(name);
        auto& button = o.Add<Platform::Button>();
        button.interactable = interactable;
        auto& limiter = o.Add<ButtonLimiter>();
        limiter.onUninteractible = [this, name] { trace.push_back(name + " off"); };
        limiter.onInteractible = [this, name] { trace.push_back(name + " on"); };
        return {button, limiter};
    }

    // Each test gets a fresh engine, and the limiter's lists are asked for by engine, so nothing
    // carries over between tests.
    Platform::HeadlessEngine eng;
    std::vector<std::string> trace;
};

TEST_F(Limiter, ButtonsAlreadyOffAreLeftAloneAndStayOff) {
    Server a = Make("A"), b = Make("B", false), c = Make("C");
    ButtonLimiter::DisableServerButtons(engine(), "https://example.test/player/x/ping");
    EXPECT_FALSE(a.button->interactable);
    EXPECT_FALSE(c.button->interactable);
    EXPECT_EQ(trace, (std::vector<std::string>{"A off", "C off"}));
    // A and C only. B was off before the pass and isn't remembered, which is why the enabling pass
    // below leaves it off.
    EXPECT_EQ(ButtonLimiter::DisabledButtons(engine()).size(), 2u);
    ButtonLimiter::EnableServerButtons(engine());
    EXPECT_TRUE(a.button->interactable);
    EXPECT_FALSE(b.button->interactable);
    EXPECT_TRUE(c.button->interactable);
    EXPECT_EQ(trace, (std::vector<std::string>{"A off", "C off", "A on", "C on"}));
    // The enabling pass also empties the list, so another one would find nothing to switch.
    EXPECT_TRUE(ButtonLimiter::DisabledButtons(engine()).empty());
}

TEST_F(Limiter, OneEnablingPassUndoesTwoDisablingPasses) {
    Server a = Make("A");
    ButtonLimiter::DisableServerButtons(engine(), "first");
    ButtonLimiter::DisableServerButtons(engine(), "second");   // A is off already: not remembered again
    EXPECT_EQ(trace, std::vector<std::string>{"A off"});
    ButtonLimiter::EnableServerButtons(engine());   // the first request ends: A is on with the second pending
    EXPECT_TRUE(a.button->interactable);
    // Nothing is remembered any more, so this pass adds no second "A on" to the trace.
    ButtonLimiter::EnableServerButtons(engine());
    EXPECT_EQ(trace, (std::vector<std::string>{"A off", "A on"}));
}

TEST_F(Limiter, ADestroyedLimiterLeavesBothLists) {
    Server a = Make("A"), b = Make("B");
    ButtonLimiter::DisableServerButtons(engine(), "r");
    engine().Destroy(b.limiter->object());
    // The counts are read after a frame has run, so the test doesn't depend on the removal
    // happening inside Destroy itself.
    eng.Step(1);
    EXPECT_EQ(ButtonLimiter::ButtonCollection(engine()).size(), 1u);
    EXPECT_EQ(ButtonLimiter::DisabledButtons(engine()).size(), 1u);
    ButtonLimiter::EnableServerButtons(engine());
    EXPECT_TRUE(a.button->interactable);
    // "B off" came from the pass before the destruction. There is no "B on", as the enabling pass
    // no longer meets B.
    EXPECT_EQ(trace, (std::vector<std::string>{"A off", "B off", "A on"}));
}

TEST_F(Limiter, ALimiterWithoutAButtonAndOneNeverActiveAreNotTouched) {
    // This one does join the collection, but has no button to switch and so is never remembered.
    engine().CreateObject("Bare").Add<ButtonLimiter>();
    Platform::Ref<Platform::Button> hidden;
    engine().Instantiate([&](Platform::GameObject& root) {
        // Has to come before the Adds: components added to an active object would become active at
        // once, and the limiter would join.
        root.SetActive(false);   // never active: it never joined the collection
        hidden = root.Add<Platform::Button>();
        root.Add<ButtonLimiter>();
    });
    Server a = Make("A");
    // Bare and A; the limiter on the inactive object is not counted.
    EXPECT_EQ(ButtonLimiter::ButtonCollection(engine()).size(), 2u);
    ButtonLimiter::DisableServerButtons(engine(), "r");
    EXPECT_TRUE(hidden->interactable);
    // Only A, although the collection holds two.
    EXPECT_EQ(ButtonLimiter::DisabledButtons(engine()).size(), 1u);
    ButtonLimiter::EnableServerButtons(engine());
    EXPECT_TRUE(a.button->interactable);
    EXPECT_EQ(trace, (std::vector<std::string>{"A off", "A on"}));
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
