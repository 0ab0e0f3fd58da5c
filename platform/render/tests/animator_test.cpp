// Animators: parameters, transitions, cross-fades and events; clip animations by name.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backends/headless/headless_engine.h"
#include "platform/render/animator.h"

namespace Quarrystone::Platform {
namespace {

using Mode = AnimatorCondition::Mode;
using Type = AnimatorParameterType;

// A unit's controller: idle and run by "Moving", an attack from any state by trigger, back to
// idle at the attack's end; the attack's speed follows "AttackSpeed".
std::shared_ptr<const AnimatorController> UnitController() {
    auto c = std::make_shared<AnimatorController>();
    c->parameters = {{"Moving", Type::Bool},      {"Attack", Type::Trigger},          {"Idle", Type::Trigger},
                     {"Variation", Type::Float},  {"AttackSpeed", Type::Float, 1.0f}, {"AnimMode", Type::Int}};
    c->states = {
        {"Idle", 1.0f, 1.0f, true, "", {{0.5f, "Breathe", 0, 0, ""}}},
        {"Run", 0.5f, 1.0f, true, "", {}},
        {"Attack", 1.0f, 1.0f, false, "AttackSpeed", {{0.0f, "AttackStart", 0, 0, ""}, {0.55f, "Hit", 2.5f, 3, "left"}}},
    };
    c->transitions = {
        {AnimatorTransition::kAnyState, 2, {{"Attack", Mode::If}}, false, 1.0f, 0.1f},
        {0, 1, {{"Moving", Mode::If}}, false, 1.0f, 0.2f},
        {1, 0, {{"Moving", Mode::IfNot}}, false, 1.0f, 0.2f},
        {2, 0, {}, true, 1.0f, 0.2f},
    };
    return c;
}

class Animating : public ::testing::Test {
protected:
    Animating() : animator(eng.engine().CreateObject("soldier").Add<Animator>()) {
        animator.SetController(UnitController());
        animator.events.Subscribe([this](const AnimationEvent& e) {
            fired.push_back(e.functionName + "@" + std::to_string(eng.time().FrameCount()));
        });
    }
    std::string State() const { return std::string(animator.CurrentState().name); }

    HeadlessEngine eng{{.frameSeconds = 0.1f}};
    Animator& animator;
    std::vector<std::string> fired;
};

TEST_F(Animating, StateChangesFollowParametersAndTriggers) {
    EXPECT_EQ(State(), "Idle");
    EXPECT_TRUE(animator.HasParameter("Moving"));
    EXPECT_FALSE(animator.HasParameter("MoveSpeed"));
    animator.SetBool("Moving", true);
    eng.Step();
    EXPECT_EQ(State(), "Run");
    EXPECT_TRUE(animator.IsInTransition());
    EXPECT_EQ(animator.PreviousState().name, "Idle");
    eng.Step(2);   // the 0.2 s fade is over
    EXPECT_FALSE(animator.IsInTransition());

    // A trigger is taken by the transition that tests it, once.
    animator.SetTrigger(Animator::StringToHash("Attack"));
    EXPECT_TRUE(animator.IsTriggerSet("Attack"));
    eng.Step();
    EXPECT_EQ(State(), "Attack");
    EXPECT_FALSE(animator.IsTriggerSet("Attack"));
    eng.Step(9);   // 0.9 of the attack
    EXPECT_EQ(State(), "Attack");
    eng.Step(2);   // its exit time has passed: back to idle
    EXPECT_EQ(State(), "Idle");
    // Still moving: on to run.
    eng.Step(3);
    EXPECT_EQ(State(), "Run");
    // A trigger reset before the frame is not taken.
    animator.SetTrigger("Attack");
    animator.ResetTrigger("Attack");
    eng.Step();
    EXPECT_EQ(State(), "Run");
}

TEST_F(Animating, EventsFireAsTheClipPassesThem) {
    animator.SetFloat("AttackSpeed", 2.0f);   // the attack plays in half a second
    animator.Play("Attack");
    eng.Step();   // 0.2 s of the clip: the event at 0 runs on entering
    EXPECT_EQ(fired, (std::vector<std::string>{"AttackStart@1"}));
    eng.Step(2);  // 0.6 s: past the hit at 0.55 s
    EXPECT_EQ(fired, (std::vector<std::string>{"AttackStart@1", "Hit@3"}));
    eng.Step(5);
    EXPECT_EQ(fired.size(), 2u);   // a clip that does not loop raises them once
    EXPECT_EQ(State(), "Idle");

    // A looping state raises its events each loop.
    fired.clear();
    animator.Play("Idle");
    eng.Step(25);
    EXPECT_EQ(fired, (std::vector<std::string>{"Breathe@13", "Breathe@23", "Breathe@33"}));
}

TEST_F(Animating, EventParametersAndAHandlerThatMovesTheStateOn) {
    AnimationEvent seen;
    animator.events.Subscribe([&](const AnimationEvent& e) {
        if (e.functionName != "Hit") return;
        seen = e;
        animator.Play("Run");
    });
    animator.Play("Attack");
    eng.Step(6);
    EXPECT_EQ(seen.functionName, "Hit");
    EXPECT_EQ(seen.floatParameter, 2.5f);
    EXPECT_EQ(seen.intParameter, 3);
    EXPECT_EQ(seen.stringParameter, "left");
    EXPECT_EQ(State(), "Run");
}

TEST_F(Animating, WrongNamesAndTypesWarnAndDoNothing) {
    const size_t before = eng.logs().Lines().size();
    animator.SetFloat("Moving", 1.0f);   // a bool
    animator.SetBool("Nope", true);
    EXPECT_EQ(animator.GetInteger("Variation"), 0);   // a float
    animator.Play("Dance");
    EXPECT_EQ(eng.logs().Lines().size(), before + 4);
    EXPECT_FALSE(animator.GetBool("Moving"));
    EXPECT_EQ(State(), "Idle");
    animator.SetInteger("AnimMode", 1);
    EXPECT_EQ(animator.GetInteger("AnimMode"), 1);
    animator.SetFloat(Animator::StringToHash("Variation"), 0.5f);
    EXPECT_EQ(animator.GetFloat("Variation"), 0.5f);
}

TEST_F(Animating, OverallSpeedAndCrossFadeByName) {
    animator.speed = 0;   // paused
    eng.Step(5);
    EXPECT_EQ(animator.CurrentState().normalizedTime, 0.0f);
    animator.speed = 0.5f;
    eng.Step(4);
    EXPECT_NEAR(animator.CurrentState().normalizedTime, 0.2f, 1e-5f);
    animator.SetBool("Moving", true);   // so that run stays once faded in
    animator.CrossFade("Run", 0.3f, 0.5f);
    EXPECT_TRUE(animator.IsInTransition());
    EXPECT_NEAR(animator.CurrentState().normalizedTime, 0.5f, 1e-5f);
    EXPECT_TRUE(animator.CurrentState().IsName("Run"));
    eng.Step(5);   // 0.25 s of the fade at half speed
    EXPECT_TRUE(animator.IsInTransition());
    eng.Step(2);
    EXPECT_FALSE(animator.IsInTransition());
    EXPECT_EQ(State(), "Run");
}

TEST(ClipAnimations, PlayCrossFadeAndLayers) {
    HeadlessEngine eng{{.frameSeconds = 0.1f}};
    auto& anim = eng.engine().CreateObject("tank").Add<ClipAnimation>();
    anim.AddClip("Idle", 2.0f);
    anim.AddClip("Run", 1.0f);
    anim.AddClip("Attack", 0.5f, 1, ClipAnimation::Wrap::Once);
    EXPECT_EQ(anim["Walk"], nullptr);
    EXPECT_FALSE(anim.Play("Walk"));

    ASSERT_TRUE(anim.Play("Idle"));
    eng.Step(3);
    EXPECT_NEAR(anim["Idle"]->time, 0.3f, 1e-5f);
    // Run at a chosen time, faded in over 0.2 s while idle fades out.
    anim["Run"]->SetNormalizedTime(0.5f);
    anim.CrossFade("Run", 0.2f);
    eng.Step();
    EXPECT_NEAR(anim["Run"]->weight, 0.5f, 1e-5f);
    EXPECT_NEAR(anim["Idle"]->weight, 0.5f, 1e-5f);
    EXPECT_NEAR(anim["Run"]->time, 0.6f, 1e-5f);
    eng.Step();
    EXPECT_FALSE(anim.IsPlaying("Idle"));
    EXPECT_TRUE(anim.IsPlaying("Run"));
    EXPECT_EQ(anim["Run"]->weight, 1.0f);
    eng.Step(4);   // loops round
    EXPECT_NEAR(anim["Run"]->time, 0.1f, 1e-4f);

    // Another layer plays beside it, once.
    anim["Attack"]->speed = 2;
    anim.Play("Attack");
    EXPECT_TRUE(anim.IsPlaying("Run"));
    eng.Step(2);
    EXPECT_TRUE(anim.IsPlaying("Attack"));
    eng.Step();
    EXPECT_FALSE(anim.IsPlaying("Attack"));
    EXPECT_EQ(anim["Attack"]->time, 0.0f);
    anim.Stop();
    EXPECT_FALSE(anim.IsPlaying());
}

// Rewound, an animator kept for reuse starts again as one just given its controller: parameters at
// their defaults, the default state entered when it is next enabled, no fade.
TEST(AnimatorRewind, ARewoundAnimatorRunsAsOneJustGivenItsController) {
    HeadlessEngine eng;
    GameObject& used = eng.engine().CreateObject("used");
    GameObject& fresh = eng.engine().CreateObject("fresh");
    Animator& a = used.Add<Animator>();
    a.SetController(UnitController());
    a.SetBool("Moving", true);
    a.SetFloat("AttackSpeed", 3.0f);
    a.SetInteger("AnimMode", 2);
    eng.Step(10, 0.05f);
    a.SetTrigger("Attack");
    eng.Step(1, 0.05f);
    a.SetTrigger("Idle");   // never taken: still set
    ASSERT_TRUE(a.IsInTransition());
    ASSERT_EQ(a.CurrentState().name, "Attack");
    used.SetActive(false);
    a.Rewind();
    EXPECT_EQ(a.CurrentState().name, "");
    EXPECT_FALSE(a.IsInTransition());
    EXPECT_FALSE(a.GetBool("Moving"));
    EXPECT_FLOAT_EQ(a.GetFloat("AttackSpeed"), 1.0f);
    EXPECT_EQ(a.GetInteger("AnimMode"), 0);
    EXPECT_FALSE(a.IsTriggerSet("Idle"));
    Animator& b = fresh.Add<Animator>();
    b.SetController(UnitController());
    used.SetActive(true);
    for (int frame = 0; frame < 30; ++frame) {
        if (frame == 4) {
            a.SetBool("Moving", true);
            b.SetBool("Moving", true);
        }
        eng.Step(1, 0.05f);
        ASSERT_EQ(a.CurrentState().name, b.CurrentState().name) << frame;
        ASSERT_FLOAT_EQ(a.CurrentState().normalizedTime, b.CurrentState().normalizedTime) << frame;
        ASSERT_EQ(a.IsInTransition(), b.IsInTransition()) << frame;
    }
}

}  // namespace
}  // namespace Quarrystone::Platform
