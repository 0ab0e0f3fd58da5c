// Tweens and sequences: values at chosen times, loops, backwards, kills, targets and callbacks.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backends/headless/headless_engine.h"
#include "platform/tween/tween.h"

namespace Quarrystone::Platform {
namespace {

constexpr float kTolerance = 1e-4f;

// Frames of a tenth of a second, so that frame k ends at k / 10 s.
class Tweening : public ::testing::Test {
protected:
    Tweening() : tweens(Tweens::Of(eng.engine())) {}

    Tween Move(float& value, float end, float duration) {
        return tweens.To([&value] { return value; }, [&value](float v) { value = v; }, end, duration)
            .SetEase(Ease::Linear);
    }
    // Steps until `seconds` have passed since the test began.
    void StepTo(double seconds) {
        while (eng.time().UnscaledNow() + 1e-6 < seconds) eng.Step();
    }

    HeadlessEngine eng{{.frameSeconds = 0.1f}};
    Tweens& tweens;
};

TEST(Eases, EveryEaseStartsAtZeroAndEndsAtOne) {
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        const auto ease = static_cast<Ease>(i);
        SCOPED_TRACE(std::string(EaseName(ease)));
        EXPECT_EQ(Evaluate(ease, 0.0f), 0.0f);
        EXPECT_EQ(Evaluate(ease, 1.0f), 1.0f);
        EXPECT_EQ(Evaluate(ease, -3.0f), 0.0f);
        EXPECT_EQ(Evaluate(ease, 7.0f), 1.0f);
        Ease parsed{};
        ASSERT_TRUE(ParseEase(EaseName(ease), parsed));
        EXPECT_EQ(parsed, ease);
    }
    Ease unknown = Ease::Linear;
    EXPECT_FALSE(ParseEase("OutWobble", unknown));
    EXPECT_EQ(unknown, Ease::Linear);
}

TEST(Eases, MidpointsAndOvershoots) {
    const struct {
        Ease ease;
        float t, expected;
    } cases[] = {
        {Ease::Linear, 0.3f, 0.3f},      {Ease::InQuad, 0.5f, 0.25f},      {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InCubic, 0.5f, 0.125f},   {Ease::OutCubic, 0.5f, 0.875f},   {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InOutQuad, 0.75f, 0.875f}, {Ease::InSine, 0.5f, 0.29289f},   {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBack, 0.5f, -0.0876975f}, {Ease::OutBack, 0.5f, 1.0876975f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(EaseName(c.ease)));
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, kTolerance);
    }
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}

TEST(Eases, CurvesAreHermiteBetweenKeysAndFlatOutside) {
    const AnimationCurve linear = AnimationCurve::Linear();
    const AnimationCurve smooth = AnimationCurve::EaseInOut();
    EXPECT_NEAR(linear.Evaluate(0.25f), 0.25f, kTolerance);
    EXPECT_NEAR(smooth.Evaluate(0.25f), 0.15625f, kTolerance);   // 3s² − 2s³
    EXPECT_NEAR(smooth.Evaluate(0.5f), 0.5f, kTolerance);
    EXPECT_EQ(smooth.Evaluate(-1.0f), 0.0f);
    EXPECT_EQ(smooth.Evaluate(2.0f), 1.0f);
    // Keys given out of order; a flat step up in the middle.
    const AnimationCurve steps({{1, 2, 0, 0}, {0, 0, 0, 0}, {0.5f, 1, 0, 0}});
    EXPECT_NEAR(steps.Evaluate(0.5f), 1.0f, kTolerance);
    EXPECT_NEAR(steps.Evaluate(0.75f), 1.5f, kTolerance);
    EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0.0f);
}

TEST_F(Tweening, ValuesAtChosenTimes) {
    struct Case {
        const char* name;
        float delay;
        int loops;
        LoopType type;
        std::vector<std::pair<double, float>> expected;   // (seconds, value), 0 → 10 over 1 s
    };
    const Case cases[] = {
        {"plain", 0, 1, LoopType::Restart, {{0.3, 3}, {0.9, 9}, {1.0, 10}, {1.5, 10}}},
        {"delayed", 0.25f, 1, LoopType::Restart, {{0.2, 0}, {0.3, 0.5f}, {1.0, 7.5f}, {1.3, 10}}},
        {"restart", 0, 2, LoopType::Restart, {{0.5, 5}, {1.2, 2}, {1.9, 9}, {2.0, 10}, {2.4, 10}}},
        {"yoyo", 0, 2, LoopType::Yoyo, {{0.5, 5}, {1.2, 8}, {1.9, 1}, {2.0, 0}, {2.4, 0}}},
        {"incremental", 0, 2, LoopType::Incremental, {{0.5, 5}, {1.2, 12}, {2.0, 20}, {2.4, 20}}},
        {"yoyo without end", 0, -1, LoopType::Yoyo, {{1.2, 8}, {2.3, 3}, {3.1, 9}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessEngine local{{.frameSeconds = 0.1f}};
        Tweens& t = Tweens::Of(local.engine());
        float value = 0;
        t.To([&] { return value; }, [&](float v) { value = v; }, 10.0f, 1.0f)
            .SetEase(Ease::Linear)
            .SetDelay(c.delay)
            .SetLoops(c.loops, c.type);
        for (const auto& [seconds, expected] : c.expected) {
            while (local.time().UnscaledNow() + 1e-6 < seconds) local.Step();
            EXPECT_NEAR(value, expected, kTolerance) << "at " << seconds << " s";
        }
    }
}

TEST_F(Tweening, CompletingRunsTheCallbacksOnceAndKillsUnlessKept) {
    float a = 0, b = 0;
    std::vector<std::string> calls;
    Tween killed = Move(a, 1, 0.5f).SetLoops(2).OnStepComplete([&] { calls.push_back("a step"); })
                       .OnComplete([&] { calls.push_back("a complete"); })
                       .OnKill([&] { calls.push_back("a killed"); });
    Tween kept = Move(b, 1, 0.5f).SetAutoKill(false).OnComplete([&] { calls.push_back("b complete"); });
    StepTo(0.5);
    EXPECT_EQ(calls, (std::vector<std::string>{"a step", "b complete"}));
    EXPECT_TRUE(kept.IsActive());
    EXPECT_TRUE(kept.IsComplete());
    EXPECT_FALSE(kept.IsPlaying());
    StepTo(1.5);
    EXPECT_EQ(calls, (std::vector<std::string>{"a step", "b complete", "a step", "a complete", "a killed"}));
    EXPECT_FALSE(killed.IsActive());
    EXPECT_EQ(a, 1.0f);
    // A killed handle does nothing.
    killed.Rewind();
    killed.Restart();
    eng.Step();
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(tweens.ActiveCount(), 1u);
}

TEST_F(Tweening, StartValuesAreReadWhenTheTweenStarts) {
    float x = 0, y = 100;
    Move(x, 10, 1).SetDelay(0.5f);
    Move(y, 5, 1).SetRelative();
    x = 4;   // moved before the delay ends: the tween starts from here
    y = 200;
    StepTo(0.1);
    EXPECT_NEAR(y, 200.5f, kTolerance);
    x = 6;
    StepTo(1.0);   // half way after the delay
    EXPECT_NEAR(x, 8.0f, kTolerance);
    StepTo(1.5);
    EXPECT_NEAR(x, 10.0f, kTolerance);
    EXPECT_NEAR(y, 205.0f, kTolerance);
}

TEST_F(Tweening, KillWithAndWithoutCompleting) {
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete ? "completing" : "where it stands");
        float v = 0;
        int completions = 0, kills = 0;
        Tween t = Move(v, 10, 1).OnComplete([&] { ++completions; }).OnKill([&] { ++kills; });
        eng.Step(3);
        t.Kill(complete);
        EXPECT_NEAR(v, complete ? 10.0f : 3.0f, kTolerance);
        EXPECT_EQ(completions, complete ? 1 : 0);
        EXPECT_EQ(kills, 1);
        EXPECT_FALSE(t.IsActive());
        eng.Step(3);
        EXPECT_NEAR(v, complete ? 10.0f : 3.0f, kTolerance);
        t.Kill();
        EXPECT_EQ(kills, 1);
    }
}

TEST_F(Tweening, BackwardsGotoRewindAndRestart) {
    float v = 0;
    int completions = 0;
    Tween t = Move(v, 10, 1).SetAutoKill(false).OnComplete([&] { ++completions; });
    t.Complete();
    EXPECT_EQ(v, 10.0f);
    EXPECT_EQ(completions, 1);
    t.Complete();   // already complete: runs nothing again
    EXPECT_EQ(completions, 1);
    t.PlayBackwards();
    EXPECT_TRUE(t.IsBackwards());
    eng.Step(4);
    EXPECT_NEAR(v, 6.0f, kTolerance);
    EXPECT_FALSE(t.IsComplete());
    eng.Step(10);   // reaches the start and stops there
    EXPECT_EQ(v, 0.0f);
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_TRUE(t.IsActive());

    t.Goto(0.25f);
    EXPECT_NEAR(v, 2.5f, kTolerance);
    EXPECT_FALSE(t.IsPlaying());
    eng.Step(2);
    EXPECT_NEAR(v, 2.5f, kTolerance);
    t.PlayForward();
    eng.Step(2);
    EXPECT_NEAR(v, 4.5f, kTolerance);
    t.Pause();
    eng.Step();
    EXPECT_NEAR(v, 4.5f, kTolerance);
    t.Play();
    eng.Step();
    EXPECT_NEAR(v, 5.5f, kTolerance);

    t.Rewind();
    EXPECT_EQ(v, 0.0f);
    EXPECT_FALSE(t.IsPlaying());
    t.Restart();
    eng.Step(3);
    EXPECT_NEAR(v, 3.0f, kTolerance);
    EXPECT_EQ(completions, 1);
}

TEST_F(Tweening, UnscaledTweensIgnoreTheTimeScale) {
    float scaled = 0, unscaled = 0;
    Move(scaled, 10, 1);
    Move(unscaled, 10, 1).SetUnscaled();
    eng.time().SetScale(0);
    eng.Step(5);
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_NEAR(unscaled, 5.0f, kTolerance);
    eng.time().SetScale(3);
    eng.Step(2);
    EXPECT_NEAR(scaled, 6.0f, kTolerance);
    EXPECT_NEAR(unscaled, 7.0f, kTolerance);
}

TEST_F(Tweening, ADestroyedTargetKillsItsTweens) {
    GameObject& target = eng.engine().CreateObject("target");
    float v = 0, w = 0;
    int kills = 0;
    Tween t = Move(v, 10, 1).SetTarget(target).OnKill([&] { ++kills; });
    Sequence s = tweens.NewSequence();
    s.Append(Move(w, 10, 1)).SetTarget(target);
    eng.Step(2);
    eng.engine().Destroy(target);
    eng.Step();   // the flush after the tween phase destroys it; this frame still animates
    EXPECT_NEAR(v, 3.0f, kTolerance);
    EXPECT_TRUE(t.IsActive());
    eng.Step();
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(kills, 1);
    EXPECT_NEAR(v, 3.0f, kTolerance);
    EXPECT_NEAR(w, 3.0f, kTolerance);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

// Between the target's destruction and the next frame's tweening, a control that moves the tween
// finds the target gone: it kills the tween as that frame would, without reading its start
// through the getter (into what the target owned) or completing it.
TEST_F(Tweening, MovingATweenWhoseTargetIsGoneKillsItUnread) {
    const struct {
        const char* control;
        void (*apply)(Tween&);
    } cases[] = {
        {"Goto", [](Tween& t) { t.Goto(0.5f); }},
        {"Complete", [](Tween& t) { t.Complete(); }},
        {"Kill(complete)", [](Tween& t) { t.Kill(true); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        GameObject& target = eng.engine().CreateObject("target");
        bool targetAlive = true;
        int readsAfterDeath = 0, completes = 0, kills = 0;
        float v = 0;
        Tween t = tweens
                      .To([&] {
                          if (!targetAlive) ++readsAfterDeath;
                          return v;
                      },
                          [&](float x) { v = x; }, 10.0f, 1.0f)
                      .SetDelay(5)
                      .SetTarget(target)
                      .OnComplete([&] { ++completes; })
                      .OnKill([&] { ++kills; });
        eng.engine().Destroy(target);
        eng.Step();   // the frame's flush destroys the target; the tween waits on its delay
        targetAlive = false;
        ASSERT_TRUE(t.IsActive());
        c.apply(t);
        EXPECT_EQ(readsAfterDeath, 0);
        EXPECT_EQ(completes, 0);
        EXPECT_EQ(kills, 1);
        EXPECT_FALSE(t.IsActive());
        EXPECT_EQ(v, 0.0f);
    }
}

TEST_F(Tweening, TweensOfKillTargetAndKillAll) {
    GameObject& a = eng.engine().CreateObject("a");
    GameObject& b = eng.engine().CreateObject("b");
    float x = 0, y = 0, z = 0;
    Move(x, 10, 1).SetTarget(a);
    Move(y, 10, 1).SetTarget(a);
    Move(z, 10, 1).SetTarget(b);
    eng.Step();
    EXPECT_EQ(tweens.KillTarget(a, true), 2);
    EXPECT_EQ(x, 10.0f);
    EXPECT_EQ(y, 10.0f);
    EXPECT_EQ(tweens.ActiveCount(), 1u);
    tweens.KillAll();
    EXPECT_EQ(tweens.ActiveCount(), 0u);
    EXPECT_NEAR(z, 1.0f, kTolerance);
}

TEST_F(Tweening, ATweenMadeInATweenCallbackStartsNextFrame) {
    float first = 0, second = 0;
    Move(first, 1, 0.1f).OnComplete([&] { Move(second, 10, 1); });
    eng.Step();
    EXPECT_EQ(first, 1.0f);
    EXPECT_EQ(second, 0.0f);
    eng.Step();
    EXPECT_NEAR(second, 1.0f, kTolerance);
}

TEST_F(Tweening, IntegersRoundHalvesToEvenAndReportEveryUpdate) {
    int value = 0;
    std::vector<int> seen;
    tweens.ToInt([&] { return value; }, [&](int v) { value = v; }, 5, 1.0f)
        .SetEase(Ease::Linear)
        .OnUpdate([&] { seen.push_back(value); });
    eng.Step(10);
    // 0.5, 1.0, 1.5, 2.0, 2.5 … rounded to even.
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 2, 2, 3, 4, 4, 4, 5}));
}

TEST_F(Tweening, VectorsAndColoursMoveEveryComponent) {
    glm::vec3 p(1, 2, 3);
    glm::vec4 colour(1, 1, 1, 1);
    tweens.To([&] { return p; }, [&](glm::vec3 v) { p = v; }, glm::vec3(11, -8, 3), 1.0f).SetEase(Ease::Linear);
    tweens.To([&] { return colour; }, [&](glm::vec4 v) { colour = v; }, glm::vec4(0, 0.5f, 1, 0), 1.0f)
        .SetEase(Ease::Linear);
    eng.Step(5);
    EXPECT_NEAR(p.x, 6, kTolerance);
    EXPECT_NEAR(p.y, -3, kTolerance);
    EXPECT_NEAR(p.z, 3, kTolerance);
    EXPECT_NEAR(colour.r, 0.5f, kTolerance);
    EXPECT_NEAR(colour.g, 0.75f, kTolerance);
    EXPECT_NEAR(colour.a, 0.5f, kTolerance);
}

TEST_F(Tweening, PunchAndShakeEndWhereTheyStarted) {
    glm::vec3 punched(1, 1, 1), shaken(5, 0, 0);
    float peak = 0, reach = 0;
    tweens.Punch([&] { return punched; }, [&](glm::vec3 v) { punched = v; }, glm::vec3(0.5f, 0, 0), 1.0f, 5, 1)
        .OnUpdate([&] { peak = std::max(peak, punched.x); });
    tweens.Shake([&] { return shaken; }, [&](glm::vec3 v) { shaken = v; }, glm::vec3(2, 2, 0), 1.0f, 10)
        .OnUpdate([&] { reach = std::max(reach, glm::length(shaken - glm::vec3(5, 0, 0))); });
    eng.Step();
    EXPECT_GT(punched.x, 1.0f);   // the first swing goes the punch's way
    eng.Step(9);
    EXPECT_EQ(punched, glm::vec3(1, 1, 1));
    EXPECT_EQ(shaken, glm::vec3(5, 0, 0));
    EXPECT_GT(peak, 1.1f);
    EXPECT_LE(peak, 1.5f);
    EXPECT_GT(reach, 0.1f);
    EXPECT_LE(reach, 2.0f * 1.4143f);
    EXPECT_EQ(shaken.z, 0.0f);   // no strength on z, no movement on z
}

TEST_F(Tweening, CompleteDoesNothingForLoopsWithoutEnd) {
    float v = 0;
    Tween t = Move(v, 10, 1).SetLoops(-1);
    eng.Step(3);
    t.Complete();
    EXPECT_TRUE(t.IsActive());
    EXPECT_NEAR(v, 3.0f, kTolerance);
    EXPECT_EQ(t.Duration(true), -1.0f);
    eng.Step(10);
    EXPECT_NEAR(v, 3.0f, kTolerance);
    EXPECT_EQ(t.CompletedLoops(), 1);
}

TEST_F(Tweening, CallbacksMayKillOrCompleteTheirOwnTween) {
    float v = 0;
    Tween t;
    t = Move(v, 10, 1).OnUpdate([&] {
        if (v > 2) t.Kill(true);
    });
    Tween u;
    float w = 0;
    u = Move(w, 10, 1).SetAutoKill(false).OnComplete([&] { u.Kill(); });
    eng.Step(3);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(v, 10.0f);
    u.Complete();
    EXPECT_FALSE(u.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

// ---- sequences ----

TEST_F(Tweening, SequenceTimelineOfAppendJoinInsertAndIntervals) {
    float a = 0, b = 0, c = 0, d = 0;
    std::vector<std::pair<std::string, double>> calls;
    auto note = [&](const char* what) { return [&calls, this, what] { calls.emplace_back(what, eng.time().Now()); }; };
    Sequence s = tweens.NewSequence();
    s.Append(Move(a, 10, 1))                 // 0 .. 1
        .Join(Move(b, 10, 0.5f))             // 0 .. 0.5
        .AppendInterval(0.5f)                // rest to 1.5
        .Append(Move(c, 10, 1))              // 1.5 .. 2.5
        .AppendCallback(note("end"))         // 2.5
        .Insert(0.25f, Move(d, 10, 0.5f))    // 0.25 .. 0.75
        .InsertCallback(1.2f, note("mid"))
        .PrependInterval(0.5f);              // everything 0.5 s later
    s.OnComplete(note("complete"));
    EXPECT_NEAR(s.Duration(), 3.0f, kTolerance);
    const struct {
        double at;
        float a, b, c, d;
    } table[] = {
        {0.5, 0, 0, 0, 0}, {0.8, 3, 6, 0, 1}, {1.0, 5, 10, 0, 5}, {1.5, 10, 10, 0, 10},
        {2.0, 10, 10, 0, 10}, {2.5, 10, 10, 5, 10}, {3.0, 10, 10, 10, 10},
    };
    for (const auto& row : table) {
        StepTo(row.at);
        SCOPED_TRACE(row.at);
        EXPECT_NEAR(a, row.a, kTolerance);
        EXPECT_NEAR(b, row.b, kTolerance);
        EXPECT_NEAR(c, row.c, kTolerance);
        EXPECT_NEAR(d, row.d, kTolerance);
    }
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].first, "mid");
    EXPECT_NEAR(calls[0].second, 1.8, 1e-3);   // the first frame at or past 1.7 s
    EXPECT_EQ(calls[1].first, "end");
    EXPECT_EQ(calls[2].first, "complete");
    EXPECT_NEAR(calls[2].second, 3.0, 1e-3);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(Tweening, SequenceStepsReadTheirStartWhenReached) {
    // A notice slides in to 0, rests, then slides out to where it began.
    float height = 50;
    Sequence s = tweens.NewSequence();
    s.Append(Move(height, 0, 0.5f)).AppendInterval(1).Append(Move(height, 50, 0.5f));
    StepTo(0.5);
    EXPECT_NEAR(height, 0, kTolerance);
    height = 20;   // dragged during the rest: the slide out starts from here
    StepTo(1.8);
    EXPECT_NEAR(height, 38, kTolerance);
    StepTo(2.5);
    EXPECT_NEAR(height, 50, kTolerance);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(Tweening, SequenceCompleteThenBackwardsReturnsEverything) {
    // An opening menu: size and alpha together, the alpha after a delay; kept for reuse.
    float size = 0, alpha = 0;
    int opened = 0;
    Sequence open = tweens.NewSequence();
    open.Append(Move(size, 100, 0.4f)).Join(Move(alpha, 1, 0.2f).SetDelay(0.2f));
    open.SetAutoKill(false).SetUnscaled().OnComplete([&] { ++opened; });
    open.Pause();
    eng.time().SetScale(0);
    eng.Step(3);
    EXPECT_EQ(size, 0.0f);
    open.PlayForward();
    eng.Step(3);
    EXPECT_NEAR(size, 75.0f, kTolerance);
    EXPECT_NEAR(alpha, 0.5f, kTolerance);
    // Toggled during the opening: jump to the end, then play backwards.
    open.Complete();
    EXPECT_EQ(size, 100.0f);
    EXPECT_EQ(alpha, 1.0f);
    EXPECT_EQ(opened, 1);
    open.PlayBackwards();
    eng.Step(1);
    EXPECT_NEAR(size, 75.0f, kTolerance);
    EXPECT_NEAR(alpha, 0.5f, kTolerance);
    eng.Step(2);
    EXPECT_NEAR(size, 25.0f, kTolerance);
    EXPECT_EQ(alpha, 0.0f);
    eng.Step(5);
    EXPECT_EQ(size, 0.0f);
    EXPECT_FALSE(open.IsPlaying());
    EXPECT_TRUE(open.IsActive());
    // Played forwards again, it completes again.
    open.PlayForward();
    eng.Step(4);
    EXPECT_EQ(size, 100.0f);
    EXPECT_EQ(opened, 2);
}

TEST(TweenRewind, CallbackRunsWhenPlayingBackReachesTheStart) {
    HeadlessEngine local{{.frameSeconds = 0.125f}};   // exact in binary: the ends are reached exactly
    Tweens& t = Tweens::Of(local.engine());
    float v = 0;
    int rewound = 0, completed = 0;
    Sequence s = t.NewSequence();
    s.Append(t.To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 0.5f).SetEase(Ease::Linear));
    s.SetAutoKill(false).OnComplete([&] { ++completed; }).OnRewind([&] { ++rewound; });
    local.Step(2);
    s.PlayBackwards();   // from the middle
    local.Step(1);
    EXPECT_EQ(v, 0.25f);
    EXPECT_EQ(rewound, 0);
    local.Step(1);
    EXPECT_EQ(v, 0.0f);
    EXPECT_EQ(rewound, 1);
    local.Step(3);   // resting at the start: once only
    s.PlayBackwards();
    local.Step(1);
    EXPECT_EQ(rewound, 1);
    // Jumps run no callback, to the end or to the start alike.
    s.Goto(0.5f);
    s.Rewind();
    EXPECT_EQ(rewound, 1);
    EXPECT_EQ(completed, 0);
    // Out and back again: one more of each, and the callback may turn it round.
    s.PlayForward();
    local.Step(4);
    EXPECT_EQ(completed, 1);
    s.OnRewind([&] {
        ++rewound;
        s.PlayForward();
    });
    s.PlayBackwards();
    local.Step(4);
    EXPECT_EQ(rewound, 2);
    local.Step(2);
    EXPECT_EQ(v, 0.5f);
}

TEST_F(Tweening, RewindingASequencePutsStepsOfNoLengthBackAtTheirStart) {
    float v = 0, w = 0;
    Sequence s = tweens.NewSequence();
    s.Join(Move(v, 5, 0)).Join(Move(w, 1, 0.2f));
    s.SetLoops(-1, LoopType::Yoyo);
    eng.Step(3);
    EXPECT_EQ(v, 5.0f);
    s.Rewind();
    EXPECT_EQ(v, 0.0f);
    EXPECT_EQ(w, 0.0f);
    s.Play();
    eng.Step();
    EXPECT_EQ(v, 5.0f);
}

TEST_F(Tweening, SequenceCallbacksRunBackwardsAndAgainAfterARewind) {
    std::vector<std::string> calls;
    float v = 0;
    Sequence s = tweens.NewSequence();
    s.AppendCallback([&] { calls.push_back("start"); })
        .Append(Move(v, 1, 1))
        .InsertCallback(0.5f, [&] { calls.push_back("half"); })
        .AppendCallback([&] { calls.push_back("end"); });
    s.SetAutoKill(false);
    eng.Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"start"}));
    eng.Step(10);
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "half", "end"}));
    s.PlayBackwards();
    eng.Step(20);
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "half", "end", "half", "start"}));
    EXPECT_EQ(v, 0.0f);
    calls.clear();
    s.Goto(0.7f);   // a jump runs no callback
    EXPECT_NEAR(v, 0.7f, kTolerance);
    EXPECT_TRUE(calls.empty());
    s.Rewind();
    EXPECT_EQ(v, 0.0f);
    s.PlayForward();
    eng.Step(6);
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "half"}));
}

TEST_F(Tweening, LoopingSequenceWithAHeadInterval) {
    // An idle bounce: rest 1 s, then move 1 s; yoyo loops rest, move, move back, rest, …
    struct Case {
        LoopType type;
        std::vector<std::pair<double, float>> expected;
    };
    const Case cases[] = {
        {LoopType::Yoyo, {{0.5, 0}, {1.5, 5}, {2.0, 10}, {2.5, 5}, {3.0, 0}, {3.5, 0}, {4.5, 0}, {5.5, 5}}},
        // A restarting loop is back at its start as soon as the next loop begins.
        {LoopType::Restart, {{0.5, 0}, {1.5, 5}, {1.9, 9}, {2.0, 0}, {2.5, 0}, {3.5, 5}, {3.9, 9}}},
        {LoopType::Incremental, {{1.5, 5}, {2.5, 10}, {3.5, 15}, {4.0, 20}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        HeadlessEngine local{{.frameSeconds = 0.1f}};
        Tweens& t = Tweens::Of(local.engine());
        float v = 0;
        int steps = 0;
        Sequence s = t.NewSequence();
        s.Join(t.To([&] { return v; }, [&](float x) { v = x; }, 10.0f, 1.0f).SetEase(Ease::Linear).SetRelative());
        s.SetLoops(-1, c.type).OnStepComplete([&] { ++steps; });
        s.PrependInterval(1);
        for (const auto& [seconds, expected] : c.expected) {
            while (local.time().UnscaledNow() + 1e-6 < seconds) local.Step();
            EXPECT_NEAR(v, expected, kTolerance) << "at " << seconds << " s";
        }
        EXPECT_EQ(steps, s.CompletedLoops());
        EXPECT_GE(steps, 1);
        // Rewound, the element is back where it began and stays there.
        s.Rewind();
        EXPECT_EQ(v, 0.0f);
        local.Step(5);
        EXPECT_EQ(v, 0.0f);
    }
}

TEST_F(Tweening, KillingASequenceKillsItsSteps) {
    float a = 0, b = 0;
    Tween first = Move(a, 10, 1);
    Tween second = Move(b, 10, 1);
    Sequence s = tweens.NewSequence();
    s.Append(first).Append(second);
    EXPECT_EQ(tweens.ActiveCount(), 3u);
    // A step is driven by its sequence: its own controls do nothing.
    first.Complete();
    first.Pause();
    EXPECT_EQ(a, 0.0f);
    eng.Step(3);
    EXPECT_NEAR(a, 3.0f, kTolerance);
    EXPECT_FALSE(first.IsPlaying());
    s.Kill();
    EXPECT_FALSE(first.IsActive());
    EXPECT_FALSE(second.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(Tweening, StartedOrNestedStepsCannotJoinASequence) {
    float a = 0, b = 0;
    Tween started = Move(a, 10, 1);
    eng.Step();
    Sequence s = tweens.NewSequence();
    s.Append(started);
    EXPECT_EQ(s.Duration(), 0.0f);
    Sequence inner = tweens.NewSequence();
    inner.Append(Move(b, 10, 1));
    s.Append(inner);
    inner.Append(s);   // would hold itself
    Sequence other = tweens.NewSequence();
    other.Append(inner);   // already a step of s
    EXPECT_EQ(s.Duration(), 1.0f);
    EXPECT_EQ(other.Duration(), 0.0f);
    EXPECT_EQ(inner.Duration(), 1.0f);
    eng.Step(5);
    EXPECT_NEAR(b, 5.0f, kTolerance);
    EXPECT_GE(eng.logs().Lines().size(), 3u);
}

TEST_F(Tweening, AZeroLengthStepJumpsWhenReachedAndBackWhenLeft) {
    float alpha = 1, x = 0;
    Sequence s = tweens.NewSequence();
    s.Append(Move(x, 10, 0.5f)).Append(Move(alpha, 0, 0)).Append(Move(x, 0, 0.5f));
    s.SetAutoKill(false);
    eng.Step(4);
    EXPECT_EQ(alpha, 1.0f);
    eng.Step(2);
    EXPECT_EQ(alpha, 0.0f);
    s.Goto(0.2f);
    EXPECT_EQ(alpha, 1.0f);
    EXPECT_NEAR(x, 4.0f, kTolerance);
}

}  // namespace
}  // namespace Quarrystone::Platform

namespace Quarrystone::Platform {
namespace {

TEST(Sequences, StepsRunTheirOwnCallbacksAndNestedSequencesPlayInside) {
    HeadlessEngine eng{{.frameSeconds = 0.1f}};
    Tweens& tweens = Tweens::Of(eng.engine());
    std::vector<std::string> calls;
    auto note = [&](std::string what) { return [&calls, what] { calls.push_back(what); }; };
    float a = 0, b = 0, c = 0;
    auto move = [&](float& v, float end, float d) {
        return tweens.To([&v] { return v; }, [&v](float x) { v = x; }, end, d).SetEase(Ease::Linear);
    };
    Sequence inner = tweens.NewSequence();
    inner.Append(move(b, 1, 0.2f).OnStart(note("b start")).OnComplete(note("b end")))
        .Append(move(c, 1, 0.2f).OnComplete(note("c end")));
    Sequence outer = tweens.NewSequence();
    outer.Append(move(a, 1, 0.2f).OnStart(note("a start")).OnComplete(note("a end")))
        .Append(inner)
        .AppendCallback(note("outer callback"));
    outer.OnComplete(note("outer end"));
    EXPECT_NEAR(outer.Duration(), 0.6f, 1e-6f);
    eng.Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"a start"}));
    eng.Step(2);   // 0.3 s
    EXPECT_EQ(calls, (std::vector<std::string>{"a start", "a end", "b start"}));
    EXPECT_NEAR(b, 0.5f, 1e-4f);
    EXPECT_EQ(c, 0.0f);
    eng.Step(4);
    EXPECT_EQ(calls, (std::vector<std::string>{"a start", "a end", "b start", "b end", "c end", "outer callback",
                                               "outer end"}));
    EXPECT_EQ(c, 1.0f);
    EXPECT_EQ(tweens.ActiveCount(), 0u);   // the whole tree went with the sequence
}

}  // namespace
}  // namespace Quarrystone::Platform

namespace Quarrystone::Platform {
namespace {

TEST(Tweens, BadTimesCountAsNothing) {
    const float bad[] = {-1.0f, NAN, -INFINITY};
    for (float t : bad) {
        SCOPED_TRACE(t);
        HeadlessEngine eng{{.frameSeconds = 0.1f}};
        Tweens& tweens = Tweens::Of(eng.engine());
        float v = 0, w = 0;
        Tween zero = tweens.To([&] { return v; }, [&](float x) { v = x; }, 10.0f, t).SetDelay(t);
        Sequence s = tweens.NewSequence();
        s.AppendInterval(t).PrependInterval(t).Insert(t, tweens.To([&] { return w; }, [&](float x) { w = x; }, 5.0f, 1.0f)
                                                             .SetEase(Ease::Linear));
        s.InsertCallback(t, [] {}).SetAutoKill(false);
        EXPECT_EQ(zero.Duration(), 0.0f);
        EXPECT_EQ(s.Duration(), 1.0f);
        eng.Step();
        EXPECT_EQ(v, 10.0f);   // no length: done at once
        EXPECT_FALSE(zero.IsActive());
        EXPECT_NEAR(w, 0.5f, 1e-4f);
        s.Goto(t);
        EXPECT_EQ(w, 0.0f);
    }
}

}  // namespace
}  // namespace Quarrystone::Platform

namespace Quarrystone::Platform {
namespace {

// A sequence's length is kept in single precision: the sum of its steps' times may round below
// the last step's end. At the sequence's end every step has reached its own end all the same.
TEST(Sequences, AtTheEndEveryStepHasEndedThoughTheLengthRoundsBelowTheSum) {
    const struct {
        float first, last;
    } cases[] = {{0.1f, 0.35f}, {0.25f, 0.4f}, {0.2f, 0.7f}, {0.1f, 0.3f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + " + " + std::to_string(c.last));
        HeadlessEngine eng{{.frameSeconds = 0.05f}};
        Tweens& tweens = Tweens::Of(eng.engine());
        float a = 0, b = 0;
        int lastEnded = 0, sequenceEnded = 0;
        Sequence s = tweens.NewSequence();
        s.Append(tweens.To([&a] { return a; }, [&a](float x) { a = x; }, 1.0f, c.first).SetEase(Ease::Linear))
            .Append(tweens.To([&b] { return b; }, [&b](float x) { b = x; }, 1.0f, c.last)
                        .SetEase(Ease::Linear)
                        .OnComplete([&lastEnded] { ++lastEnded; }));
        s.OnComplete([&sequenceEnded] { ++sequenceEnded; });
        eng.Step(40);
        EXPECT_EQ(sequenceEnded, 1);
        EXPECT_EQ(lastEnded, 1) << "the last step's own end";
        EXPECT_EQ(b, 1.0f);
    }
}

// Tweens are made in the places of killed ones, with what those held (a curve, a sequence's
// steps) let go of: a tween or sequence made there plays as one made in a fresh place would.
TEST_F(Tweening, ATweenMadeWhereAKilledOneWasPlaysAsANewOne) {
    // A curve that jumps to twice the change at once; a sequence of two steps.
    const AnimationCurve jump({{0, 2, 0, 0}, {1, 2, 0, 0}});
    float curved = 0, first = 0, second = 0;
    Tween c = tweens.To([&curved] { return curved; }, [&curved](float v) { curved = v; }, 10.0f, 1.0f).SetEase(jump);
    Sequence s = tweens.NewSequence();
    s.Append(Move(first, 10, 1)).Append(Move(second, 10, 1));
    StepTo(0.3);
    EXPECT_NEAR(curved, 20.0f, kTolerance);
    c.Kill();
    s.Kill();
    eng.Step();   // what was killed is let go of

    // The new ones, in those places: the default ease (no curve) and a sequence of one step.
    float plain = 0, only = 0;
    const double start = eng.time().UnscaledNow();
    tweens.To([&plain] { return plain; }, [&plain](float v) { plain = v; }, 10.0f, 1.0f);
    Sequence again = tweens.NewSequence();
    again.Append(Move(only, 10, 1));
    bool done = false;
    again.OnComplete([&done] { done = true; });
    StepTo(start + 0.5);
    EXPECT_NEAR(plain, 10.0f * Evaluate(kDefaultEase, 0.5f), kTolerance);
    EXPECT_NEAR(only, 5.0f, kTolerance);
    StepTo(start + 1.2);
    EXPECT_TRUE(done);   // one step long, not the old two
    EXPECT_NEAR(plain, 10.0f, kTolerance);
    EXPECT_NEAR(second, 0.0f, kTolerance);   // the killed sequence's second step never ran
}

// A sequence takes the step list of a killed one (its room kept), wherever it is made. Either
// kind made where the other, or a longer sequence, was plays as one made in a fresh place.
TEST_F(Tweening, ASequenceMadeWhereAKilledLongerOneWasPlaysAsANewOne) {
    // A long sequence (more steps than a sequence has room for at first) and a plain tween, killed.
    std::vector<float> olds(12, 0.0f);
    int oldEnded = 0;
    Sequence longer = tweens.NewSequence();
    for (float& v : olds) longer.Append(Move(v, 1, 0.1f));
    longer.AppendCallback([&oldEnded] { ++oldEnded; });
    float lone = 0;
    Tween plain = Move(lone, 5, 1);
    StepTo(0.25);
    longer.Kill();
    plain.Kill();
    eng.Step();   // what was killed is let go of
    const std::vector<float> frozen = olds;

    // Then, in those places: a sequence of two steps with a callback between, and a plain tween.
    const double start = eng.time().UnscaledNow();
    float a = 0, b = 0, p = 0;
    std::vector<std::string> heard;
    Sequence fresh = tweens.NewSequence();
    fresh.Append(Move(a, 10, 1)).AppendCallback([&heard] { heard.push_back("between"); }).Append(Move(b, 10, 1));
    fresh.OnComplete([&heard] { heard.push_back("done"); });
    Tween other = Move(p, 4, 2);
    EXPECT_NEAR(fresh.Duration(), 2.0f, kTolerance);
    EXPECT_NEAR(other.Duration(), 2.0f, kTolerance);
    StepTo(start + 0.5);
    EXPECT_NEAR(a, 5.0f, kTolerance);
    EXPECT_NEAR(b, 0.0f, kTolerance);
    EXPECT_NEAR(p, 1.0f, kTolerance);
    StepTo(start + 1.5);
    EXPECT_NEAR(b, 5.0f, kTolerance);
    EXPECT_EQ(heard, std::vector<std::string>{"between"});
    StepTo(start + 2.2);
    EXPECT_EQ(heard, (std::vector<std::string>{"between", "done"}));
    EXPECT_NEAR(p, 4.0f, kTolerance);
    // Nothing of the killed ones ran again.
    EXPECT_EQ(olds, frozen);
    EXPECT_EQ(oldEnded, 0);
    EXPECT_NEAR(lone, 5.0f * 0.3f, kTolerance);   // where its kill left it, three frames in

    // And many sequences at once, more than were ever live, each keeping its own steps.
    std::vector<float> values(20, 0.0f);
    for (size_t i = 0; i < values.size(); ++i)
        tweens.NewSequence().AppendInterval(0.1f * static_cast<float>(i)).Append(Move(values[i], 1, 0.5f));
    const double many = eng.time().UnscaledNow();
    StepTo(many + 0.25);   // three frames: 0.3 s
    EXPECT_NEAR(values[0], 0.6f, kTolerance);
    EXPECT_NEAR(values[2], 0.2f, kTolerance);
    EXPECT_NEAR(values[19], 0.0f, kTolerance);
}

// Curves are shared between their copies: a tween keeps its curve after the curve it was given
// is gone, and the standard curves are the same keys every time.
TEST(Curves, ACopyKeepsTheKeysAfterTheOriginalIsGone) {
    HeadlessEngine eng{{.frameSeconds = 0.1f}};
    Tweens& tweens = Tweens::Of(eng.engine());
    float v = 0;
    {
        const AnimationCurve hold({{0, 0.5f, 0, 0}, {1, 0.5f, 0, 0}});   // half the change throughout
        tweens.To([&v] { return v; }, [&v](float x) { v = x; }, 8.0f, 1.0f).SetEase(hold);
    }
    eng.Step(4);
    EXPECT_NEAR(v, 4.0f, kTolerance);
    EXPECT_EQ(AnimationCurve::Linear().keys().data(), AnimationCurve::Linear().keys().data());
    EXPECT_EQ(AnimationCurve::EaseInOut().keys().size(), 2u);
    EXPECT_NEAR(AnimationCurve::Linear().Evaluate(0.3f), 0.3f, kTolerance);
    EXPECT_NEAR(AnimationCurve::EaseInOut().Evaluate(0.5f), 0.5f, kTolerance);
    // Keys in any order are sorted; an empty curve gives 0.
    const AnimationCurve unordered({{1, 2, 0, 0}, {0, 1, 0, 0}});
    EXPECT_EQ(unordered.keys().front().time, 0.0f);
    EXPECT_EQ(unordered.Evaluate(-1), 1.0f);
    EXPECT_EQ(unordered.Evaluate(5), 2.0f);
    EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0.0f);
    EXPECT_TRUE(AnimationCurve(std::vector<AnimationCurve::Key>{}).keys().empty());
}

}  // namespace
}  // namespace Quarrystone::Platform
