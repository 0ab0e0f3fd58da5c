// The per-frame behaviours: the flasher (a flash, refusal while flashing, Reset during a flash,
// a looping flash stopped by disabling, a flash of no length), the fader, the breathing alpha,
// the rotators and the floating object, all on game time.

#include <cmath>
#include <numbers>

#include "ui/toolkit/motion_behaviours.h"
#include "ui/toolkit/tests/support/toolkit_fixture.h"

namespace Quarrystone::Drovn::Game {
namespace {

using namespace Quarrystone::Platform;
using Testing::Stage;

constexpr float kMotionTolerance = 1e-3f;
constexpr float kPi = std::numbers::pi_v<float>;

// Frames of 1/32 s: a flash of the default 0.125 s is four frames.
TEST(FlasherCases, ASineFlashRisesToItsPeakAtHalfTimeAndRests) {
    Stage s(1.0f / 32);
    GameObject& e = s.Element("Button");
    Image& img = e.Add<Image>();
    img.SetColor({1, 0, 0, 0.3f});
    RichText& label = e.Add<RichText>();
    UIFlasher& f = e.Add<UIFlasher>();
    EXPECT_EQ(f.flashTarget.get(), &img);
    EXPECT_EQ(f.textTarget.get(), &label);
    EXPECT_FLOAT_EQ(f.flashDuration, 0.125f);
    f.Reset();
    EXPECT_EQ(img.color.a, 0.0f);
    EXPECT_EQ(img.color.r, 1.0f);   // colours kept
    f.Flash();
    EXPECT_TRUE(f.isFlashing());
    EXPECT_EQ(img.color.a, 0.0f);   // sin 0, written at once
    f.Flash();                      // refused while flashing
    const float expected[] = {std::sin(kPi / 4), 1.0f, std::sin(3 * kPi / 4)};
    for (float a : expected) {
        s.eng.Step();
        EXPECT_NEAR(img.color.a, a, kMotionTolerance);
        EXPECT_NEAR(label.color.a, a, kMotionTolerance);
    }
    s.eng.Step();
    EXPECT_EQ(img.color.a, 0.0f);
    EXPECT_FALSE(f.isFlashing());
    EXPECT_EQ(s.eng.engine().LiveRoutineCount(), 0u);
}

TEST(FlasherCases, CurveDimmingLoopingAndNoLength) {
    struct Case {
        const char* name;
        void (*setup)(UIFlasher&);
        float expected[6];   // alpha after each of six frames of 1/32 s
        bool flashingAfter;
    };
    const Case cases[] = {
        // The default curve rises linearly and drops back at the end.
        {"curve", [](UIFlasher& f) { f.useAnimCurve = true; }, {0.25f, 0.5f, 0.75f, 0, 0, 0}, false},
        // A target below the rest dims instead of brightening.
        {"dim", [](UIFlasher& f) {
             f.beginningAlpha = 1;
             f.targetAlpha = 0.5f;
             f.flashDuration = 0.0625f;
         },
         {0.5f, 1, 1, 1, 1, 1}, false},
        {"loop", [](UIFlasher& f) {
             f.loop = true;
             f.useAnimCurve = true;
             f.flashDuration = 0.0625f;
         },
         {0.5f, 0, 0.5f, 0, 0.5f, 0}, true},
        // No length: the rest value at once, nothing divided by zero.
        {"zero", [](UIFlasher& f) { f.flashDuration = 0; }, {0, 0, 0, 0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage s(1.0f / 32);
        GameObject& e = s.Element("Button");
        Image& img = e.Add<Image>();
        UIFlasher& f = e.Add<UIFlasher>();
        c.setup(f);
        f.Reset();
        f.Flash();
        if (std::string(c.name) == "zero") {
            EXPECT_FALSE(f.isFlashing());   // ended within the call
            EXPECT_EQ(img.color.a, 0.0f);
            f.Flash();
            EXPECT_FALSE(f.isFlashing());
        }
        for (float a : c.expected) {
            s.eng.Step();
            EXPECT_NEAR(img.color.a, a, kMotionTolerance);
            EXPECT_TRUE(std::isfinite(img.color.a));
        }
        EXPECT_EQ(f.isFlashing(), c.flashingAfter);
    }
}

TEST(FlasherCases, ResetDuringAFlashLetsTheRoutineRunOn) {
    Stage s(1.0f / 32);
    GameObject& e = s.Element("Button");
    Image& img = e.Add<Image>();
    UIFlasher& f = e.Add<UIFlasher>();
    f.useAnimCurve = true;
    f.Flash();
    s.eng.Step();
    f.Reset();
    EXPECT_EQ(img.color.a, 0.0f);
    EXPECT_FALSE(f.isFlashing());
    s.eng.Step();
    EXPECT_NEAR(img.color.a, 0.5f, kMotionTolerance);   // the first flash writes on
    f.Flash();                                     // a second one beside it
    EXPECT_EQ(s.eng.engine().LiveRoutineCount(), 2u);
    s.eng.Step(2);
    EXPECT_EQ(s.eng.engine().LiveRoutineCount(), 1u);
    s.eng.Step(3);
    EXPECT_EQ(s.eng.engine().LiveRoutineCount(), 0u);
    EXPECT_EQ(img.color.a, 0.0f);
    EXPECT_FALSE(f.isFlashing());
}

TEST(FlasherCases, DisablingStopsAFlashAndLeavesItFlashing) {
    Stage s(1.0f / 32);
    GameObject& e = s.Element("Spawn");
    Image& img = e.Add<Image>();
    UIFlasher& f = e.Add<UIFlasher>();
    f.loop = true;
    f.useAnimCurve = true;
    f.Flash();
    s.eng.Step();
    f.SetEnabled(false);
    const float held = img.color.a;
    s.eng.Step(4);
    EXPECT_EQ(img.color.a, held);
    EXPECT_TRUE(f.isFlashing());
    f.SetEnabled(true);   // scriptEnabled: enabling does nothing by itself
    f.Flash();            // refused until a Reset
    s.eng.Step(2);
    EXPECT_EQ(img.color.a, held);
    // Not script-enabled: every enabling resets and flashes.
    f.scriptEnabled = false;
    f.loop = false;
    f.SetEnabled(false);
    f.SetEnabled(true);
    EXPECT_TRUE(f.isFlashing());
    s.eng.Step(5);
    EXPECT_FALSE(f.isFlashing());
    // On an inactive element a flash cannot run: the flasher stays idle.
    e.SetActive(false);
    f.Flash();
    EXPECT_FALSE(f.isFlashing());
}

TEST(Fader, FadesAfterItsDelayAndWritesNoFinalValue) {
    Stage s(0.25f);
    GameObject& e = s.Element("Notice");
    Image& img = e.Add<Image>();
    CanvasGroup& group = e.Add<CanvasGroup>();
    UIFader& fader = e.Add<UIFader>();
    fader.fadeDelay = 1;
    fader.fadeTime = 2;
    s.StepTo(1.0);
    EXPECT_EQ(group.alpha, 1.0f);
    s.StepTo(1.25);   // the first frame after the delay (it began in the first frame, at 0.25 s)
    EXPECT_EQ(group.alpha, 1.0f);
    EXPECT_EQ(img.color.a, 1.0f);
    s.StepTo(2.25);
    EXPECT_NEAR(group.alpha, 0.5f, kMotionTolerance);
    EXPECT_NEAR(img.color.a, 0.5f, kMotionTolerance);
    s.StepTo(5);
    EXPECT_NEAR(group.alpha, 0.125f, kMotionTolerance);   // the last frame before the time ran out
    EXPECT_EQ(s.eng.engine().LiveRoutineCount(), 0u);
}

TEST(Fader, NoFadeTimeHidesAtOnceAndNoTargetDoesNothing) {
    Stage s(0.25f);
    GameObject& e = s.Element("Notice");
    CanvasGroup& group = e.Add<CanvasGroup>();
    e.Add<UIFader>().fadeDelay = 0.5f;
    GameObject& bare = s.Element("Bare");
    bare.Add<UIFader>();
    s.StepTo(0.5);
    EXPECT_EQ(group.alpha, 1.0f);
    s.StepTo(1);
    EXPECT_EQ(group.alpha, 0.0f);
    EXPECT_EQ(s.eng.engine().LiveRoutineCount(), 0u);
}

TEST(FadeInOut, BreathesOnGameTime) {
    Stage s(0.25f);
    GameObject& e = s.Element("Glow");
    Image& img = e.Add<Image>();
    img.SetColor({0, 1, 0, 1});
    e.Add<UIFadeInOut>();
    for (int k = 1; k <= 8; ++k) {
        s.eng.Step();
        const double t = 0.25 * k;
        EXPECT_NEAR(img.color.a, 0.5 + 0.5 * std::sin(t / std::numbers::pi * 10), kMotionTolerance);
    }
    EXPECT_EQ(img.color.g, 1.0f);
    s.eng.time().SetScale(0);
    s.eng.Step();
    const float held = img.color.a;
    s.eng.Step(3);
    EXPECT_EQ(img.color.a, held);
}

TEST(Rotators, TurnAtTheirRates) {
    Stage s(0.25f);
    GameObject& spinner = s.Element("Spinner");
    spinner.Add<UIRotator>().rotationSpeed = 90;
    GameObject& object = s.eng.engine().CreateObject("Prop");
    object.Add<TransformRotator>().rotationSpeed = {0, 40, 20};
    s.eng.Step(2);   // half a second
    EXPECT_NEAR(LocalEulerAngles(spinner.transform()).z, 45, kMotionTolerance);
    const glm::vec3 e = LocalEulerAngles(object.transform());
    EXPECT_NEAR(e.x, 0, kMotionTolerance);
    EXPECT_NEAR(e.y, 20, kMotionTolerance);
    EXPECT_NEAR(e.z, 10, kMotionTolerance);
    // The z turn is about the element's own axis: a point on its x axis goes round in its plane.
    const glm::vec3 p = spinner.transform().localRotation() * glm::vec3(1, 0, 0);
    EXPECT_NEAR(p.x, std::sqrt(0.5f), kMotionTolerance);
    EXPECT_NEAR(p.y, std::sqrt(0.5f), kMotionTolerance);
    s.eng.time().SetScale(0);
    s.eng.Step(4);
    EXPECT_NEAR(LocalEulerAngles(spinner.transform()).z, 45, kMotionTolerance);
}

TEST(Floating, BobsSwaysAndJitters) {
    struct Case {
        const char* name;
        bool height, jitter;
        float frequency;
    };
    const Case cases[] = {
        {"bob", true, false, 1}, {"twice as high, same rate", true, false, 2}, {"both set: only bobs", true, true, 1},
        {"jitter", false, true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage s(0.25f);
        GameObject& o = s.eng.engine().Instantiate([&](GameObject& root) {
            root.transform().SetLocalPosition({1, 2, 3});
            SetLocalEulerAngles(root.transform(), {0, 30, 0});
            FloatingObject& f = root.Add<FloatingObject>();
            f.useHeight = c.height;
            f.useJitter = c.jitter;
            f.heightMagnitude = 0.5f;
            f.heightFrequency = c.frequency;
            f.rotationAngle = 10;
            f.rotationFrequency = 1;
        });
        FloatingObject& f = *o.Find<FloatingObject>();
        EXPECT_EQ(f.startingPosition, glm::vec3(1, 2, 3));
        EXPECT_NEAR(f.startingRotation.y, 30, kMotionTolerance);
        EXPECT_GE(f.timeOffset, 0.0f);
        EXPECT_LE(f.timeOffset, 1.5707964f);
        for (int k = 1; k <= 12; ++k) {
            s.eng.Step();
            const float sine = std::sin(0.25f * k + f.timeOffset);
            const glm::vec3 p = o.transform().localPosition();
            if (c.height) {
                EXPECT_NEAR(p.y, 2 + 0.5f * sine * c.frequency, kMotionTolerance);
                EXPECT_EQ(p.x, 1.0f);
            } else {
                EXPECT_LE(glm::length(p - glm::vec3(1, 2, 3)), 0.1f + 1e-5f);
            }
            EXPECT_NEAR(LocalEulerAngles(o.transform()).y, 30 + 10 * sine, kMotionTolerance);
        }
        if (!c.height) {
            EXPECT_NE(o.transform().localPosition(), glm::vec3(1, 2, 3));
        }
    }
    // The phase comes from the engine's random: two objects start apart.
    Stage s;
    FloatingObject& a = s.eng.engine().CreateObject("A").Add<FloatingObject>();
    FloatingObject& b = s.eng.engine().CreateObject("B").Add<FloatingObject>();
    EXPECT_NE(a.timeOffset, b.timeOffset);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
