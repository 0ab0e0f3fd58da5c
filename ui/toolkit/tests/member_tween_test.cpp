// A colour tween of a graphic reached through its owner: it moves the colour as the graphic's own
// colour tween does, ends with its owner, and leaves a graphic destroyed before its owner alone.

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

}  // namespace
}  // namespace Quarrystone::Drovn::Game
