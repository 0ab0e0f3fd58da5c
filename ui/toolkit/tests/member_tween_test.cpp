// A colour tween of a graphic reached through its owner: it moves the colour as the graphic's own
// colour tween does, ends with its owner, and leaves a graphic destroyed before its owner alone.
// The kin (a rectangle's anchored x or y, an alpha, a transform's axis …): each moves its own part
// and leaves the others, and each stops once its target is destroyed, also when the tween was
// given another target.
// The transform tweens (world and local position, local scale, punch and shake) die with their
// object, also as the steps of a sequence.

#include <glm/common.hpp>

#include <functional>
#include <vector>

#include "platform/engine/game_object.h"
#include "ui/toolkit/member_tween.h"
#include "ui/toolkit/tests/support/toolkit_fixture.h"

namespace Quarrystone::Drovn::Game {
namespace {

using namespace Quarrystone::Platform;
using Testing::ToolkitTest;

// An owner holding its picture by a Ref, as a card holds its art.
class PictureOwner : public Component {
public:
    Ref<Image> picture;
};

class OwnedColourTween : public ToolkitTest {
protected:
    Image& Picture(GameObject& under, const char* name) {
        Image& image = Element(name, {0, 0}, {10, 10}, &under).Add<Image>();
        image.color = {1, 1, 1, 1};
        return image;
    }
};

TEST_F(OwnedColourTween, MovesTheColourAsTheGraphicsOwnTweenDoes) {
    GameObject& card = Element("Card");
    PictureOwner& owner = card.Add<PictureOwner>();
    Image& owned = Picture(card, "Owned");
    Image& twin = Picture(card, "Twin");
    owner.picture = owned;
    const Color end{0.2f, 0.4f, 0.6f, 0.5f};
    const Tween viaOwner = TweenColorOf(owner, &PictureOwner::picture, end, 1.0f).SetEase(Ease::OutQuad);
    TweenColor(tweens(), twin, end, 1.0f).SetEase(Ease::OutQuad);
    for (double t : {0.125, 0.5, 0.875}) {
        StepTo(t);
        EXPECT_EQ(owned.color, twin.color) << "at " << t << " s";
        EXPECT_NE(owned.color, end);
    }
    StepTo(1.25);
    EXPECT_EQ(owned.color, twin.color);
    EXPECT_NEAR(owned.color.a, end.a, 1e-6f);
    EXPECT_FALSE(viaOwner.IsActive());
}

TEST_F(OwnedColourTween, EndsWithItsOwner) {
    GameObject& card = Element("Card");
    GameObject& keeper = Element("Keeper");
    PictureOwner& owner = card.Add<PictureOwner>();
    Image& image = Picture(keeper, "Picture");   // not under the owner: it outlives it
    owner.picture = image;
    const Tween t = TweenColorOf(owner, &PictureOwner::picture, Color{0, 0, 0, 1}, 1.0f);
    StepTo(0.25);
    eng.engine().Destroy(card);
    eng.Step();   // destroyed in this frame's flush, after its tween phase
    const Color then = image.color;
    EXPECT_NE(then, Color(0, 0, 0, 1));
    eng.Step(3);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(image.color, then) << "not written once its owner is gone";
}

TEST_F(OwnedColourTween, AGraphicDestroyedBeforeItsOwnerIsNoLongerWritten) {
    GameObject& card = Element("Card");
    PictureOwner& owner = card.Add<PictureOwner>();
    Image& image = Picture(card, "Picture");
    owner.picture = image;
    const Tween t = TweenColorOf(owner, &PictureOwner::picture, Color{0, 0, 0, 1}, 1.0f);
    StepTo(0.25);
    eng.engine().Destroy(image.object());
    eng.Step(2);
    EXPECT_FALSE(owner.picture);
    StepTo(1.5);   // the sanitizers catch a write through the dead graphic
    EXPECT_FALSE(t.IsActive()) << "it ran out its time writing nothing";
}

// One of the kin, started on a fresh element: what it moves, read back, and where it ends.
struct KinCase {
    const char* name;
    std::function<Tween(Tweens&, GameObject&)> start;
    std::function<glm::vec4(GameObject&)> read;   // the element's parts the kin may touch, as numbers
    glm::vec4 end;                                // what `read` gives once it has ended
};

std::vector<KinCase> KinCases() {
    const auto rect = [](GameObject& o) -> RectTransform& { return RectOf(o); };
    const auto anchored = [rect](GameObject& o) { return glm::vec4(rect(o).anchoredPosition(), rect(o).sizeDelta()); };
    const auto scale = [](GameObject& o) { return glm::vec4(o.transform().localScale(), 0); };
    const auto position = [](GameObject& o) { return glm::vec4(o.transform().Position(), 0); };
    // Starts from an anchored position (10, 20), a size (100, 100), a white image on a group at
    // alpha 1, a unit scale and the element's own place.
    return {
        {"AnchoredPosition", [rect](Tweens& t, GameObject& o) { return TweenAnchoredPosition(t, rect(o), {50, 60}, 1); },
         anchored, {50, 60, 100, 100}},
        {"AnchoredX", [rect](Tweens& t, GameObject& o) { return TweenAnchoredX(t, rect(o), 50, 1); }, anchored,
         {50, 20, 100, 100}},
        {"AnchoredY", [rect](Tweens& t, GameObject& o) { return TweenAnchoredY(t, rect(o), 60, 1); }, anchored,
         {10, 60, 100, 100}},
        {"SizeDelta", [rect](Tweens& t, GameObject& o) { return TweenSizeDelta(t, rect(o), {30, 40}, 1); }, anchored,
         {10, 20, 30, 40}},
        {"Color", [](Tweens& t, GameObject& o) { return TweenColor(t, *o.Find<Image>(), Color{0.5f, 0.25f, 0, 0.5f}, 1); },
         [](GameObject& o) { return glm::vec4(o.Find<Image>()->color); }, {0.5f, 0.25f, 0, 0.5f}},
        {"ImageAlpha", [](Tweens& t, GameObject& o) { return TweenAlpha(t, *o.Find<Image>(), 0.25f, 1); },
         [](GameObject& o) { return glm::vec4(o.Find<Image>()->color); }, {1, 1, 1, 0.25f}},
        {"GroupAlpha", [](Tweens& t, GameObject& o) { return TweenAlpha(t, *o.Find<CanvasGroup>(), 0.25f, 1); },
         [](GameObject& o) { return glm::vec4(o.Find<CanvasGroup>()->alpha, o.Find<Image>()->color.a, 0, 0); },
         {0.25f, 1, 0, 0}},
        {"ScaleX", [](Tweens& t, GameObject& o) { return TweenScaleX(t, o.transform(), 3, 1); }, scale, {3, 1, 1, 0}},
        {"ScaleY", [](Tweens& t, GameObject& o) { return TweenScaleY(t, o.transform(), 3, 1); }, scale, {1, 3, 1, 0}},
        {"Scale", [](Tweens& t, GameObject& o) { return TweenLocalScale(t, o.transform(), {2, 3, 4}, 1); }, scale, {2, 3, 4, 0}},
        {"PositionAlongZ", [](Tweens& t, GameObject& o) { return TweenPositionAlong(t, o.transform(), 2, 7, 1); }, position,
         {}},
        {"Position", [](Tweens& t, GameObject& o) { return TweenPosition(t, o.transform(), {1, 2, 3}, 1); }, position,
         {1, 2, 3, 0}},
        {"RotationZ", [](Tweens& t, GameObject& o) { return TweenRotationZ(t, o.transform(), 90, 1); },
         [](GameObject& o) { return glm::vec4(glm::degrees(glm::roll(o.transform().localRotation())), 0, 0, 0); },
         {90, 0, 0, 0}},
    };
}

class KinTween : public ToolkitTest {
protected:
    GameObject& Target(const char* name) {
        GameObject& o = Element(name, {10, 20});
        o.Add<Image>().color = {1, 1, 1, 1};
        o.Add<CanvasGroup>().alpha = 1;
        return o;
    }
};

TEST_F(KinTween, EachMovesItsOwnPartToItsEnd) {
    for (const KinCase& kin : KinCases()) {
        GameObject& o = Target(kin.name);
        const glm::vec4 before = kin.read(o);
        glm::vec4 end = kin.end;
        if (std::string_view(kin.name) == "PositionAlongZ") end = glm::vec4(glm::vec2(before), 7, 0);
        const Tween t = kin.start(tweens(), o).SetEase(Ease::Linear);
        ASSERT_TRUE(t.IsActive()) << kin.name;
        eng.Step(4);   // half way
        const glm::vec4 half = kin.read(o);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(half[i], (before[i] + end[i]) / 2, 1e-3f) << kin.name << " [" << i << "]";
        eng.Step(5);
        const glm::vec4 after = kin.read(o);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(after[i], end[i], 1e-3f) << kin.name << " [" << i << "]";
        EXPECT_FALSE(t.IsActive()) << kin.name;
        eng.engine().Destroy(o);
        eng.Step();
    }
}

// The swings (a shake of the anchored position, whole units or not, of the turn about z, a punch of
// the local position): each moves only its own part while it plays, ends where it began, and dies
// with its element.
TEST_F(KinTween, EachSwingMovesItsPartAndEndsWhereItBegan) {
    const auto rect = [](GameObject& o) -> RectTransform& { return RectOf(o); };
    const auto anchored = [rect](GameObject& o) { return glm::vec4(rect(o).anchoredPosition(), rect(o).sizeDelta()); };
    const auto turn = [](GameObject& o) { return glm::vec4(glm::degrees(glm::roll(o.transform().localRotation())), 0, 0, 0); };
    const auto local = [](GameObject& o) { return glm::vec4(o.transform().localPosition(), 0); };
    const struct {
        const char* name;
        std::function<Tween(Tweens&, GameObject&)> start;
        std::function<glm::vec4(GameObject&)> read;
        bool wholeUnits;
    } cases[] = {
        {"ShakeAnchored", [rect](Tweens& t, GameObject& o) { return ShakeAnchoredPosition(t, rect(o), {30, 30, 0}, 1, 20); },
         anchored, false},
        {"ShakeAnchoredWhole",
         [rect](Tweens& t, GameObject& o) { return ShakeAnchoredPosition(t, rect(o), {30, 30, 0}, 1, 20, true); }, anchored,
         true},
        {"ShakeRotationZ", [](Tweens& t, GameObject& o) { return ShakeRotationZ(t, o.transform(), 30, 1, 20); }, turn, false},
        {"PunchLocalPosition", [](Tweens& t, GameObject& o) { return PunchLocalPosition(t, o.transform(), {30, 0, 0}, 1); },
         local, false},
    };
    for (const auto& c : cases) {
        GameObject& o = Target(c.name);
        const glm::vec4 before = c.read(o);
        const Tween t = c.start(tweens(), o);
        ASSERT_TRUE(t.IsActive()) << c.name;
        bool moved = false;
        for (int frame = 0; frame < 7; ++frame) {
            eng.Step();
            const glm::vec4 now = c.read(o);
            moved = moved || now != before;
            EXPECT_EQ(glm::vec2(now[2], now[3]), glm::vec2(before[2], before[3])) << c.name << ": another part moved";
            if (c.wholeUnits) { EXPECT_EQ(glm::vec2(now), glm::round(glm::vec2(now))) << c.name; }
        }
        EXPECT_TRUE(moved) << c.name;
        eng.Step(2);
        const glm::vec4 after = c.read(o);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(after[i], before[i], 1e-3f) << c.name << " [" << i << "]";
        EXPECT_FALSE(t.IsActive()) << c.name;

        const Tween again = c.start(tweens(), o);
        eng.Step(3);
        eng.engine().Destroy(o);
        eng.Step(2);
        EXPECT_FALSE(again.IsActive()) << c.name;
    }
}

// Its target destroyed half way: the tween is killed, or, given another target that lives on (the
// screen that owns it), runs out its time writing nothing (the sanitizers catch a write through
// the dead part).
TEST_F(KinTween, EachStopsTouchingItsTargetOnceItIsDestroyed) {
    GameObject& screen = Element("Screen");
    for (const KinCase& kin : KinCases()) {
        for (const bool retargeted : {false, true}) {
            GameObject& o = Target(kin.name);
            Tween t = kin.start(tweens(), o);
            if (retargeted) t.SetTarget(screen);
            eng.Step(3);
            eng.engine().Destroy(o);
            eng.Step(2);
            EXPECT_EQ(t.IsActive(), retargeted) << kin.name;
            eng.Step(8);
            EXPECT_FALSE(t.IsActive()) << kin.name << (retargeted ? ", retargeted" : "");
        }
    }
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game

// The transform tweens: each dies with its object.
namespace Quarrystone::Drovn::Game {
namespace {

using namespace Platform;

TEST(TransformTweens, MoveScaleAndPunchAndDieWithTheirObject) {
    HeadlessEngine eng{{.frameSeconds = 0.1f}};
    Tweens& tweens = Tweens::Of(eng.engine());
    GameObject& parent = eng.engine().CreateObject("rig");
    parent.transform().SetPosition({0, 0, 10});
    GameObject& chase = parent.AddChild("chase");
    TweenLocalPosition(tweens, chase.transform(), {0, 0, 4}, 1).SetEase(Ease::Linear);
    TweenLocalScale(tweens, chase.transform(), glm::vec3(2), 1).SetEase(Ease::Linear);
    eng.Step(5);
    EXPECT_NEAR(chase.transform().localPosition().z, 2.0f, 1e-4f);
    EXPECT_NEAR(chase.transform().Position().z, 12.0f, 1e-4f);
    EXPECT_NEAR(chase.transform().localScale().x, 1.5f, 1e-4f);

    GameObject& other = eng.engine().CreateObject("other");
    TweenPosition(tweens, other.transform(), {0, 0, 12}, 1).SetEase(Ease::Linear);
    Tween punch = PunchLocalScale(tweens, other.transform(), glm::vec3(0.5f), 0.5f, 3, 1);
    eng.Step(5);
    EXPECT_EQ(other.transform().localScale(), glm::vec3(1));   // the punch ended where it began
    EXPECT_FALSE(punch.IsActive());
    EXPECT_NEAR(other.transform().Position().z, 6.0f, 1e-4f);

    Tween shake = ShakeLocalPosition(tweens, chase.transform(), glm::vec3(1), 2);
    eng.engine().Destroy(parent);
    eng.Step(2);
    EXPECT_FALSE(shake.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 1u);   // only the other object's move is left
}

// A step of a sequence is driven by the sequence, not by the frame's sweep of top-level tweens:
// once its object is gone the sequence reaches it without reading or writing the freed transform,
// and the steps after it still play.
TEST(TransformTweens, ASequenceStepWhoseObjectIsGoneIsSkippedWhenReached) {
    HeadlessEngine eng{{.frameSeconds = 0.1f}};
    Tweens& tweens = Tweens::Of(eng.engine());
    GameObject& tile = eng.engine().CreateObject("tile");
    float after = 0;
    bool started = false;
    Sequence s = tweens.NewSequence();
    s.Insert(0.5f, PunchLocalScale(tweens, tile.transform(), glm::vec3(0.1f), 0.3f).OnStart([&] { started = true; }));
    s.Insert(0.5f, tweens.To([&] { return after; }, [&](float v) { after = v; }, 1.0f, 0.3f));
    eng.Step(2);
    eng.engine().Destroy(tile);   // the tiles rebuilt while the sequence waits
    eng.Step(10);
    EXPECT_FALSE(started);
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(after, 1.0f);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
