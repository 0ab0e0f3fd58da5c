// The looping tween behaviours, the pulser and the seal breaker: values at chosen times for each
// loop type with a delay, the start by itself or on Play, the initialisation delay on game time,
// Reset, and what destruction leaves.

#include <functional>
#include <vector>

#include "ui/toolkit/tests/support/toolkit_fixture.h"
#include "ui/toolkit/tween_behaviours.h"

namespace Quarrystone::Drovn::Game {
namespace {

using namespace Quarrystone::Platform;
using Testing::Stage;
using Testing::ToolkitTest;

constexpr float kTweenTolerance = 1e-3f;

class TweenBehaviours : public ToolkitTest {};

struct TableCase {
    const char* name;
    // Adds the member to the element and returns how to read the animated value.
    std::function<std::function<float()>(GameObject&)> make;
    std::vector<std::pair<double, float>> expected;   // (seconds, value)
};

TEST_F(TweenBehaviours, EachMemberAtChosenTimes) {
    const TableCase cases[] = {
        // Rest 0.5 s, up 20 over 1 s, straight back, rest twice the delay (2.5 to 3.5), up again.
        {"bouncer, yoyo",
         [](GameObject& o) -> std::function<float()> {
             auto& b = o.Add<UIBouncer>();
             b.bounceDelay = 0.5f;
             RectTransform* r = o.Find<RectTransform>();
             return [r] { return r->anchoredPosition().y - 100; };
         },
         {{0.25, 0}, {0.5, 0}, {1.0, 10}, {1.5, 20}, {2.0, 10}, {2.5, 0}, {3.0, 0}, {3.5, 0}, {4.0, 10}, {4.5, 20}}},
        // Every cycle rests and moves again from the start.
        {"bouncer, restart",
         [](GameObject& o) -> std::function<float()> {
             auto& b = o.Add<UIBouncer>();
             b.bounceDelay = 0.5f;
             b.bounceLoop = LoopType::Restart;
             RectTransform* r = o.Find<RectTransform>();
             return [r] { return r->anchoredPosition().y - 100; };
         },
         {{1.0, 10}, {1.375, 17.5}, {1.5, 0}, {2.0, 0}, {2.5, 10}, {2.875, 17.5}, {3.0, 0}}},
        // Every cycle rests and moves on by the same change from where the last one ended.
        {"bouncer, incremental",
         [](GameObject& o) -> std::function<float()> {
             auto& b = o.Add<UIBouncer>();
             b.bounceDelay = 0.5f;
             b.bounceLoop = LoopType::Incremental;
             RectTransform* r = o.Find<RectTransform>();
             return [r] { return r->anchoredPosition().y - 100; };
         },
         {{1.5, 20}, {2.0, 20}, {2.5, 30}, {3.0, 40}, {3.5, 40}, {4.0, 50}}},
        {"slider, yoyo, sideways",
         [](GameObject& o) -> std::function<float()> {
             auto& s = o.Add<UISlider>();
             s.bounceHeight = -40;
             s.bounceTime = 0.5f;
             RectTransform* r = o.Find<RectTransform>();
             return [r] { return r->anchoredPosition().x - 50 + 1000 * (r->anchoredPosition().y - 100); };
         },
         {{0.25, -20}, {0.5, -40}, {0.75, -20}, {1.0, 0}, {1.25, -20}}},
        // The stored alpha goes far past 1.
        {"alpha tweener, restart",
         [](GameObject& o) -> std::function<float()> {
             Image& image = o.Add<Image>();
             image.SetAlpha(0);
             auto& a = o.Add<UIAlphaTweener>();
             a.fadeTime = 2;
             a.fadeDelay = 1;
             a.fadeLoop = LoopType::Restart;
             return [&image] { return image.color.a; };
         },
         {{1.0, 0}, {1.5, 5}, {2.0, 10}, {2.875, 18.75}, {3.0, 0}, {4.5, 5}}},
        // The scaler's own delay of 1 s: rest 1, grow, shrink straight back, rest 2, grow.
        {"scaler, default delay",
         [](GameObject& o) -> std::function<float()> {
             auto& s = o.Add<UIScaler>();
             s.scaleSize = glm::vec3(2);
             Transform* t = &o.transform();
             return [t] { return t->localScale().x + 1000 * (t->localScale().y - t->localScale().x); };
         },
         {{0.5, 1}, {1.0, 1}, {1.5, 1.5}, {2.0, 2}, {2.5, 1.5}, {3.0, 1}, {4.0, 1}, {5.0, 1}, {5.5, 1.5}}},
        {"bouncing object, incremental along its direction",
         [](GameObject& o) -> std::function<float()> {
             auto& b = o.Add<BouncingObject>();
             b.bounceDirection = {0, 0, 0.5f};
             b.bounceLoop = LoopType::Incremental;
             Transform* t = &o.transform();
             return [t] { return t->localPosition().z; };
         },
         {{0.5, 5}, {1.0, 10}, {1.5, 15}, {2.0, 20}}},
    };
    for (const TableCase& c : cases) {
        SCOPED_TRACE(c.name);
        Stage stage;   // times from the element's creation
        GameObject& element = stage.Element(c.name, {50, 100});
        const auto value = c.make(element);
        for (const auto& [seconds, expected] : c.expected) {
            stage.StepTo(seconds);
            EXPECT_NEAR(value(), expected, kTweenTolerance) << "at " << seconds << " s";
        }
    }
}

TEST_F(TweenBehaviours, ScriptEnabledWaitsForPlayAndResetSnapsBack) {
    GameObject& element = Element("Banner", {0, 100});
    auto& bouncer = element.Add<UIBouncer>();
    bouncer.scriptEnabled = true;
    RectTransform& rect = *element.Find<RectTransform>();
    StepTo(1);
    EXPECT_EQ(rect.anchoredPosition().y, 100.0f);
    EXPECT_FALSE(bouncer.playing());
    ASSERT_TRUE(bouncer.sequence().IsActive());
    EXPECT_FALSE(bouncer.sequence().IsPlaying());

    bouncer.Play();
    EXPECT_TRUE(bouncer.playing());
    StepTo(1.5);
    EXPECT_NEAR(rect.anchoredPosition().y, 110, kTweenTolerance);
    // Mid-bounce, Reset puts it back where it began and it stays there.
    bouncer.Reset();
    EXPECT_EQ(rect.anchoredPosition().y, 100.0f);
    EXPECT_FALSE(bouncer.playing());
    StepTo(3);
    EXPECT_EQ(rect.anchoredPosition().y, 100.0f);
    // Played again, it starts over from the same place (relative moves do not drift).
    bouncer.Play();
    StepTo(4);
    EXPECT_NEAR(rect.anchoredPosition().y, 120, kTweenTolerance);
    StepTo(5);
    EXPECT_NEAR(rect.anchoredPosition().y, 100, kTweenTolerance);
}

TEST_F(TweenBehaviours, RealTimeByDefaultGameTimeOnRequest) {
    GameObject& a = Element("Unscaled", {0, 0});
    GameObject& b = Element("Scaled", {0, 0});
    a.Add<UIBouncer>();
    b.Add<UIBouncer>().timeScaleIndependant = false;
    eng.time().SetScale(0);   // before the first frame: every frame runs at scale 0
    StepTo(0.5);
    EXPECT_NEAR(a.Find<RectTransform>()->anchoredPosition().y, 10, kTweenTolerance);
    EXPECT_EQ(b.Find<RectTransform>()->anchoredPosition().y, 0.0f);
    eng.time().SetScale(0.5f);
    StepTo(1);
    EXPECT_NEAR(a.Find<RectTransform>()->anchoredPosition().y, 20, kTweenTolerance);
    EXPECT_NEAR(b.Find<RectTransform>()->anchoredPosition().y, 5, kTweenTolerance);
}

TEST_F(TweenBehaviours, InitializationDelayIsGameTime) {
    // Two seconds of game time after the start: held back while the time scale is 0, though the
    // bounce itself runs on real time.
    for (const float scale : {1.0f, 0.0f}) {
        SCOPED_TRACE(scale);
        Stage stage;
        GameObject& element = stage.Element("Icon");
        auto& bouncer = element.Add<UIBouncer>();
        bouncer.initializationDelay = 2;
        stage.eng.time().SetScale(scale);
        RectTransform& rect = *element.Find<RectTransform>();
        stage.StepTo(2);
        EXPECT_FALSE(bouncer.playing());
        EXPECT_EQ(rect.anchoredPosition().y, 0.0f);
        stage.StepTo(2.125);
        if (scale == 0) {
            EXPECT_FALSE(bouncer.playing());
            EXPECT_EQ(rect.anchoredPosition().y, 0.0f);
            stage.StepTo(30);
            EXPECT_EQ(rect.anchoredPosition().y, 0.0f);
            stage.eng.time().SetScale(1);   // from the next frame: 2 s of game time pass at 32 s
            stage.StepTo(31.875);
            EXPECT_FALSE(bouncer.playing());
            stage.StepTo(32.375);
        } else {
            stage.StepTo(2.5);   // the wait began in the first frame, at 0.125 s
        }
        EXPECT_TRUE(bouncer.playing());
        EXPECT_NEAR(rect.anchoredPosition().y, 10, kTweenTolerance);
    }
}

TEST_F(TweenBehaviours, ResetDuringTheWaitDoesNotCancelIt) {
    GameObject& element = Element("Icon");
    auto& scaler = element.Add<UIScaler>();
    scaler.scriptEnabled = true;
    scaler.scaleDelay = 0;
    scaler.scaleSize = glm::vec3(3);
    scaler.initializationDelay = 1;
    StepTo(0.25);
    scaler.Play();
    scaler.Play();   // a second waiting routine: both play the same sequence
    StepTo(0.75);
    scaler.Reset();
    EXPECT_FALSE(scaler.playing());
    StepTo(1.25);
    EXPECT_TRUE(scaler.playing());
    StepTo(1.625);
    EXPECT_NEAR(element.transform().localScale().x, 2, kTweenTolerance);   // started at 1.25, not twice as fast
}

TEST_F(TweenBehaviours, AlphaPastOneIsStoredAndDrawnSaturated) {
    Stage stage(0.025f);
    GameObject& element = stage.Element("Glow");
    Image& image = element.Add<Image>();
    image.SetAlpha(0);
    element.Add<UIAlphaTweener>();   // + 20 over 1 s
    stage.eng.Step(2);
    EXPECT_NEAR(image.color.a, 1.0f, kTweenTolerance);   // opaque after a twentieth of the time
    stage.StepTo(0.5);
    EXPECT_NEAR(image.color.a, 10.0f, kTweenTolerance);
    const auto items = UiSystem::Of(stage.eng.engine()).DrawList();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].alpha, 1.0f);
}

TEST_F(TweenBehaviours, DestructionLeavesNothingAnimating) {
    // Each sequence and tween has its element as target: destroying the element ends them all,
    // the scaler's too, though it is only dropped and not rewound.
    GameObject& element = Element("Card");
    element.Add<Image>();
    element.Add<UIBouncer>();
    element.Add<UIAlphaTweener>();
    auto& scaler = element.Add<UIScaler>();
    scaler.scaleDelay = 0;
    scaler.scaleSize = glm::vec3(2);
    GameObject& keep = Element("Keep");
    keep.Add<UISlider>();
    StepTo(0.5);
    EXPECT_EQ(tweens().ActiveCount(), 8u);
    const Sequence scaling = scaler.sequence();
    ASSERT_TRUE(scaling.IsActive());
    // Destroyed in this frame's flush, after the tween phase; killed in the next one.
    eng.engine().Destroy(element);
    eng.Step(2);
    EXPECT_FALSE(scaling.IsActive());
    EXPECT_EQ(tweens().ActiveCount(), 2u);   // the other element's
    eng.engine().Destroy(keep);
    eng.Step(2);
    EXPECT_EQ(tweens().ActiveCount(), 0u);
}

TEST_F(TweenBehaviours, PulserRestsPulsesAndRestsTwiceAsLong) {
    GameObject& element = Element("Chest");
    Image& image = element.Add<Image>();
    image.SetColor({0, 0, 0, 1});
    auto& pulser = element.Add<UIPulser>();
    (void)pulser;
    const auto scale = [&] { return element.transform().localScale().x; };
    StepTo(3);
    EXPECT_EQ(scale(), 1.0f);
    StepTo(3.5);
    EXPECT_NEAR(scale(), 1 + 0.5f * 0.75f, kTweenTolerance);   // the library's default ease, OutQuad
    EXPECT_NEAR(image.color.r, 0.75f, kTweenTolerance);
    StepTo(4);
    EXPECT_NEAR(scale(), 1.5f, kTweenTolerance);
    EXPECT_NEAR(image.color.r, 1.0f, kTweenTolerance);
    StepTo(5);
    EXPECT_NEAR(scale(), 1.0f, kTweenTolerance);
    EXPECT_NEAR(image.color.r, 0.0f, kTweenTolerance);
    StepTo(11);
    EXPECT_NEAR(scale(), 1.0f, kTweenTolerance);
    StepTo(12);
    EXPECT_NEAR(scale(), 1.5f, kTweenTolerance);
    // Game time: a time scale of 0 holds it.
    eng.time().SetScale(0);
    eng.Step();
    const float held = scale();
    StepTo(14);
    EXPECT_EQ(scale(), held);
}

TEST_F(TweenBehaviours, SealPiecesAllMoveUpAndFade) {
    GameObject& seal = Element("Seal");
    auto& breaker = seal.Add<UISealBreaker>();
    const glm::vec2 places[] = {{0, 50}, {-50, 0}, {50, 0}, {0, -50}};
    Ref<RectTransform>* slots[] = {&breaker.northPiece, &breaker.westPiece, &breaker.eastPiece, &breaker.southPiece};
    std::vector<Image*> images;
    for (int i = 0; i < 4; ++i) {
        GameObject& piece = Element("Piece" + std::to_string(i), places[i], {40, 40}, &seal);
        images.push_back(&piece.Add<Image>());
        *slots[i] = *piece.Find<RectTransform>();
    }
    breaker.southPiece = {};   // a seal may lack pieces
    breaker.BreakSeal();
    StepTo(0.125);
    EXPECT_GT(breaker.northPiece->anchoredPosition().y, 50);
    StepTo(0.5);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR((*slots[i])->anchoredPosition().x, places[i].x, kTweenTolerance);
        EXPECT_NEAR((*slots[i])->anchoredPosition().y, places[i].y + 100, kTweenTolerance);
        EXPECT_NEAR(images[i]->color.a, 0, kTweenTolerance);
    }
    EXPECT_EQ(images[3]->color.a, 1.0f);
    EXPECT_EQ(tweens().ActiveCount(), 0u);
}

TEST_F(TweenBehaviours, TimesOfZeroEndAtOnceWithoutHanging) {
    // Cycles of no length, looping without end: each frame stands at the end value.
    GameObject& a = Element("A", {0, 0});
    auto& bouncer = a.Add<UIBouncer>();
    bouncer.bounceTime = 0;
    Image& image = a.Add<Image>();
    image.SetAlpha(0.25f);
    auto& fader = a.Add<UIAlphaTweener>();
    fader.fadeTime = 0;
    fader.fadeTarget = 0.5f;
    eng.Step(3);
    EXPECT_EQ(a.Find<RectTransform>()->anchoredPosition().y, 20.0f);
    EXPECT_EQ(image.color.a, 0.75f);
    bouncer.Reset();
    EXPECT_EQ(a.Find<RectTransform>()->anchoredPosition().y, 0.0f);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
