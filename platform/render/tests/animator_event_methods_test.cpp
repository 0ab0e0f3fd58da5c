// Animation events that call a method by name: every receiver on the animator's object whose
// method has the event's name runs it, at the clip time of the event, once per pass; a receiver
// may move the animator on; an event nobody hears is warned about once per name.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backends/headless/headless_engine.h"
#include "platform/render/animator.h"

namespace Quarrystone::Platform {
namespace {

// A throwing arm: "Swing" (1 s, once) raises "Retract" at 0.45 s and "Release" at 0.85 s, then
// returns to "Rest"; "Rest" loops every 0.5 s raising "Creak".
std::shared_ptr<const AnimatorController> ArmController() {
    auto c = std::make_shared<AnimatorController>();
    c->parameters = {{"Swing", AnimatorParameterType::Trigger}};
    c->states = {{"Rest", 0.5f, 1.0f, true, "", {{0.25f, "Creak", 0, 0, ""}}},
                 {"Swing", 1.0f, 1.0f, false, "", {{0.45f, "Retract", 0, 7, ""}, {0.85f, "Release", 0, 0, ""}}}};
    AnimatorTransition swing;
    swing.to = 1;
    swing.conditions = {{"Swing", AnimatorCondition::Mode::If, 0}};
    swing.duration = 0;
    AnimatorTransition back;
    back.from = 1;
    back.to = 0;
    back.hasExitTime = true;
    back.duration = 0;
    c->transitions = {swing, back};
    return c;
}

// Answers "Retract" (and, with `release`, "Release"), noting the frame and the event's number.
class ArmSounds final : public Component, public AnimationEventReceiver {
public:
    bool CallAnimationEventMethod(std::string_view method, const AnimationEvent& e) override {
        if (method == "Retract") {
            Retract(e.intParameter);
            return true;
        }
        if (method == "Release" && release) {
            heard.push_back(name + " Release@" + std::to_string(engine().time().FrameCount()));
            if (stopOnRelease) object().Find<Animator>()->Play("Rest");
            return true;
        }
        return false;
    }
    void Retract(int n) { heard.push_back(name + " Retract" + std::to_string(n) + "@" + std::to_string(engine().time().FrameCount())); }

    std::string name;
    bool release = false;
    bool stopOnRelease = false;
    std::vector<std::string> heard;
};

class AnimatorEventMethods : public ::testing::Test {
protected:
    AnimatorEventMethods() : arm(eng.engine().CreateObject("Arm")) {
        animator = &arm.Add<Animator>();
        animator->SetController(ArmController());
    }
    size_t Warnings(std::string_view text) const {
        size_t n = 0;
        for (const auto& line : eng.logs().Lines())
            if (line.level == LogLevel::Warning && line.text.find(text) != std::string::npos) ++n;
        return n;
    }

    HeadlessEngine eng{{.frameSeconds = 0.1f}};
    GameObject& arm;
    Animator* animator = nullptr;
};

TEST_F(AnimatorEventMethods, EveryReceiverOnTheObjectRunsTheMethodOfTheEventsNameAtItsTime) {
    ArmSounds& first = arm.Add<ArmSounds>();
    first.name = "first";
    ArmSounds& second = arm.Add<ArmSounds>();
    second.name = "second";
    second.release = true;
    // A receiver elsewhere (a child) is not the animator's object: it hears nothing.
    ArmSounds& child = arm.AddChild("Child").Add<ArmSounds>();
    child.name = "child";
    eng.Step(1);
    animator->SetTrigger("Swing");
    eng.Step(12);
    // The swing is entered in frame 1 and advanced 0.1 s a frame from frame 2: 0.45 s passes in frame
    // 6, 0.85 s in frame 10.
    EXPECT_EQ(first.heard, (std::vector<std::string>{"first Retract7@6"}));
    EXPECT_EQ(second.heard, (std::vector<std::string>{"second Retract7@6", "second Release@10"}));
    EXPECT_TRUE(child.heard.empty());
    // A second swing calls them again.
    animator->SetTrigger("Swing");
    eng.Step(12);
    EXPECT_EQ(first.heard.size(), 2u);
    EXPECT_EQ(second.heard.size(), 4u);
}

TEST_F(AnimatorEventMethods, AReceiverMayMoveTheAnimatorOnAndUnheardEventsWarnOncePerName) {
    ArmSounds& sounds = arm.Add<ArmSounds>();
    sounds.name = "arm";
    sounds.release = true;
    sounds.stopOnRelease = true;
    eng.Step(1);
    // "Creak" of the resting loop has no receiver and no subscriber: one warning, however often.
    eng.Step(10);
    EXPECT_EQ(Warnings("\"Creak\" has no receiver"), 1u);
    animator->SetTrigger("Swing");
    eng.Step(6);
    EXPECT_EQ(animator->CurrentState().name, "Swing");
    eng.Step(4);   // the release puts the arm back to rest at once
    EXPECT_EQ(animator->CurrentState().name, "Rest");
    EXPECT_EQ(sounds.heard.back().substr(0, 11), "arm Release");
    EXPECT_EQ(Warnings("has no receiver"), 1u);
    // A subscriber of the animator's events hears "Creak": a later animator with one does not warn.
    GameObject& other = eng.engine().CreateObject("Other");
    Animator& listened = other.Add<Animator>();
    listened.SetController(ArmController());
    int creaks = 0;
    listened.events.Subscribe([&](const AnimationEvent& e) { creaks += e.functionName == "Creak" ? 1 : 0; });
    eng.Step(10);
    EXPECT_GT(creaks, 0);
    EXPECT_EQ(Warnings("has no receiver"), 1u);
}

}  // namespace
}  // namespace Quarrystone::Platform
