// The timeline on both backends: steps laid out at the times Append, Join, At, Pause and Callback
// give them, logged as laid out, and played at those times (a tween's value and a callback's call
// by the frames; in the window, the pixels the tweens draw).

#include <gtest/gtest.h>

#include <vector>

#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "ui/testing/screen.h"
#include "ui/toolkit/builder.h"
#include "ui/toolkit/member_tween.h"
#include "ui/toolkit/timeline.h"

namespace Quarrystone::Drovn::Game::ScreenTesting {
namespace {

using namespace Platform;
using Toolkit::Node;
using Toolkit::TimelineStep;
namespace Anchor = Toolkit::Anchor;

struct PanelRefs {
    Ref<CanvasGroup> group;
    Ref<Image> image;
    Ref<RectTransform> rect;
};

class TimelinePlay : public ScreenTest {
protected:
    TimelinePlay() : ScreenTest({.steppedClock = true}) {
        refs = Toolkit::Build<PanelRefs>(screen.canvas(), Node("Panel").Anchor(Anchor::BottomLeft).Size({100, 100})
                                                              .Image({1, 0, 0, 1}).Group(0).Bind(&PanelRefs::group)
                                                              .Bind(&PanelRefs::image).Bind(&PanelRefs::rect));
        Tweens& tweens = Tweens::Of(screen.engine());
        Toolkit::Timeline t{tweens.NewSequence(), &steps};
        t.Append(Toolkit::TweenMember(refs.group, &CanvasGroup::alpha, 1.0f, 0.5f), "fades in");
        t.Join(TweenAnchoredX(tweens, *refs.rect, 100, 0.25f), "slides");
        t.Pause(0.5f);
        t.Join(TweenColor(tweens, *refs.image, {0, 0, 1, 1}, 0.2f), "turns blue");
        t.At(0.3f, TweenAnchoredY(tweens, *refs.rect, 50, 0.1f), "rises");
        t.Callback([this] { ++done; }, "done");
        t.sequence.Play();
    }
    PanelRefs refs;
    std::vector<TimelineStep> steps;
    int done = 0;
};

TEST_P(TimelinePlay, StepsAreLoggedAtTheTimesTheyStart) {
    const std::vector<TimelineStep> expected{
        {"fades in", 0, 0.5f}, {"slides", 0, 0.25f},  {"pause", 0.5f, 0.5f},
        {"turns blue", 0.5f, 0.2f}, {"rises", 0.3f, 0.1f}, {"done", 1.0f, 0},
    };
    EXPECT_EQ(steps, expected);
}

TEST_P(TimelinePlay, StepsPlayAtTheirTimes) {
    screen.Step(8, 0.05f);   // 0.4 s: sliding done, rising done, still fading, not yet blue
    EXPECT_FLOAT_EQ(refs.rect->anchoredPosition().x, 100);
    EXPECT_FLOAT_EQ(refs.rect->anchoredPosition().y, 50);
    EXPECT_GT(refs.group->alpha, 0.0f);
    EXPECT_LT(refs.group->alpha, 1.0f);
    EXPECT_EQ(refs.image->color, (Color{1, 0, 0, 1}));
    screen.Step(6, 0.05f);   // 0.7 s: faded in and blue
    EXPECT_FLOAT_EQ(refs.group->alpha, 1.0f);
    EXPECT_EQ(refs.image->color, (Color{0, 0, 1, 1}));
    EXPECT_EQ(done, 0);
    if (screen.HasPixels()) {
        EXPECT_TRUE(Near(screen.PixelIn("Canvas/Panel"), {0, 0, 255})) << screen.PixelIn("Canvas/Panel");
    }
    screen.Step(8, 0.05f);   // 1.1 s: past the pause's end
    EXPECT_EQ(done, 1);
}

INSTANTIATE_TEST_SUITE_P(Backends, TimelinePlay, BothBackends, BackendName);

}  // namespace
}  // namespace Quarrystone::Drovn::Game::ScreenTesting
