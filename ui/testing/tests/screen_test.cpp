// The screen driver on both backends: a node found by path, clicked, dragged, typed into and read
// the same way headless and in the SDL2 window; in the window, pixels at a node's rectangle.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"
#include "ui/testing/screen.h"
#include "ui/toolkit/builder.h"

namespace Quarrystone::Drovn::Game::ScreenTesting {
namespace {

using namespace Platform;
using Toolkit::Node;
using Toolkit::Role;
namespace Anchor = Toolkit::Anchor;

// A shop of our own in the 320 × 240 screen: a red Buy button (x 20..120, y 20..80) with its
// price, a slider (x 20..220, y 120..140) of 0 to 100, a name field (x 20..220, y 180..210).
struct ShopRefs {
    Ref<Button> buy;
    Ref<Slider> amount;
    Ref<InputField> name;
};

Node ShopTree() {
    return Node("Shop").Stretch().Children(
        Node("Buy").Anchor(Anchor::BottomLeft).At({20, 20}).Size({100, 60}).Image({1, 0, 0, 1}).Button()
            .Bind(&ShopRefs::buy)
            .Children(Node("Price").Stretch().Text("120").Hits(false)),
        Node("Amount").Anchor(Anchor::BottomLeft).At({20, 120}).Size({200, 20}).Image({0, 0, 1, 1})
            .Slider(0, 100, 0, true).Bind(&ShopRefs::amount)
            .Children(Node("Fill").Stretch().Image({1, 1, 0, 1}).Hits(false).Part(Role::SliderFill)),
        Node("Name").Anchor(Anchor::BottomLeft).At({20, 180}).Size({200, 30}).Image({0.2f, 0.2f, 0.2f, 1}).InputField()
            .Bind(&ShopRefs::name)
            .Children(Node("Text").Stretch().Text("").Hits(false).Part(Role::InputText)));
}

class ScreenDriver : public ScreenTest {
protected:
    ScreenDriver() : refs(Toolkit::Build<ShopRefs>(screen.canvas(), ShopTree())) {
        refs.buy->onClick.Subscribe([this] { ++bought; });
        screen.Step(1);
    }
    ShopRefs refs;
    int bought = 0;
};

TEST_P(ScreenDriver, AClickByPathReachesTheHandler) {
    EXPECT_EQ(screen.PointIn("Shop/Buy"), glm::vec2(70, 50));
    screen.Click("Shop/Buy");
    EXPECT_EQ(bought, 1);
    EXPECT_EQ(screen.PointerPosition(), glm::vec2(70, 50));
    // Beside it, or on its text (which takes no hits, so the button under it does): as a player.
    screen.ClickAt({125, 50});
    EXPECT_EQ(bought, 1);
    screen.Click("Buy/Price");
    EXPECT_EQ(bought, 2);
    // Pressed on it, released off it: no click.
    screen.DragAt({70, 50}, {70, 100}, 3);
    EXPECT_EQ(bought, 2);
}

TEST_P(ScreenDriver, ADragMovesTheSliderToThePointer) {
    screen.DragAt(screen.PointIn("Shop/Amount", {0.1f, 0.5f}), screen.PointIn("Shop/Amount", {0.75f, 0.5f}), 4);
    EXPECT_EQ(refs.amount->value(), 75);
    screen.Drag("Shop/Amount", {-50, 30});   // from the middle, half the slider's width back
    EXPECT_EQ(refs.amount->value(), 25);
}

TEST_P(ScreenDriver, TypedTextReachesTheSelectedFieldAndReadsBack) {
    screen.Type("ignored");   // no field selected
    EXPECT_EQ(screen.ReadText("Shop/Name"), "");
    screen.Click("Shop/Name");
    screen.Type("Évariste");
    screen.Type("\b!");
    EXPECT_EQ(screen.ReadText("Shop/Name"), "Évarist!");
    EXPECT_EQ(refs.name->text(), "Évarist!");
    EXPECT_EQ(screen.ReadText("Shop/Name/Text"), "Évarist!");
    EXPECT_EQ(screen.ReadText("Buy/Price"), "120");
    EXPECT_THROW(screen.ReadText("Shop/Amount"), std::runtime_error);
}

// Whether Escape is held, frame by frame.
class EscapeProbe : public Component {
public:
    std::vector<bool> held;

protected:
    void OnFrame() override { held.push_back(UiSystem::Of(engine()).input().GetKey(KeyCode::Escape)); }
};

TEST_P(ScreenDriver, AKeyTappedBetweenTwoFramesIsHeldInTheFrameItWentDown) {
    EscapeProbe& probe = screen.canvas().Add<EscapeProbe>();
    screen.Step(1);
    probe.held.clear();
    screen.TapKey(KeyCode::Escape);
    screen.Step(1);
    EXPECT_EQ(probe.held, (std::vector<bool>{true, false}));
}

// Each frame's first touch (phase and point) and the wheel's turn.
class TouchProbe : public Component {
public:
    struct Seen {
        TouchPhase phase;
        glm::vec2 at;
    };
    std::vector<Seen> touches;
    std::vector<glm::vec2> scrolls;

protected:
    void OnFrame() override {
        const Input& in = UiSystem::Of(engine()).input();
        if (in.TouchCount() > 0) touches.push_back({in.GetTouch(0).phase, in.GetTouch(0).position});
        if (in.MouseScrollDelta() != glm::vec2(0.0f)) scrolls.push_back(in.MouseScrollDelta());
    }
};

TEST_P(ScreenDriver, AFingersDragAndAWheelTurnArriveFrameByFrame) {
    TouchProbe& probe = screen.canvas().Add<TouchProbe>();
    screen.Step(1);
    screen.TouchDown(3, {100, 60});
    screen.TouchMoveTo(3, {140, 100}, 2);
    screen.TouchUp(3);
    const std::vector<std::pair<TouchPhase, glm::vec2>> expected = {{TouchPhase::Began, {100, 60}},
                                                                     {TouchPhase::Moved, {120, 80}},
                                                                     {TouchPhase::Moved, {140, 100}},
                                                                     {TouchPhase::Ended, {140, 100}}};
    ASSERT_EQ(probe.touches.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(probe.touches[i].phase, expected[i].first);
        // SDL carries a finger as fractions of the window: within a pixel.
        EXPECT_NEAR(probe.touches[i].at.x, expected[i].second.x, 1.0f);
        EXPECT_NEAR(probe.touches[i].at.y, expected[i].second.y, 1.0f);
    }
    screen.Scroll({0, 1});
    screen.Step(1);
    ASSERT_EQ(probe.scrolls.size(), 1u);
    EXPECT_EQ(probe.scrolls[0], glm::vec2(0, 1));
}

TEST_P(ScreenDriver, APathNamesOneNodeOrFails) {
    Toolkit::Build(screen.canvas(), Node("Other").Rect().Children(Node("Buy").Rect()));
    EXPECT_EQ(&screen.Find("Shop/Buy"), &refs.buy->object());
    EXPECT_EQ(&screen.Find("Canvas/Shop/Buy"), &refs.buy->object());
    EXPECT_EQ(&screen.Find("/Canvas/Shop/Buy"), &refs.buy->object());
    EXPECT_EQ(screen.FindAll("Buy").size(), 2u);
    EXPECT_EQ(screen.TryFind("Buy"), nullptr);
    EXPECT_EQ(screen.TryFind("/Shop/Buy"), nullptr);   // Shop is no root
    EXPECT_EQ(screen.TryFind("Canvas/Buy"), nullptr);  // nor Buy the canvas's child
    try {
        screen.Find("Buy");
        ADD_FAILURE() << "an ambiguous path found a node";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "the path \"Buy\" names 2 nodes, not one");
    }
    EXPECT_THROW(screen.Find("Shop/Sell"), std::runtime_error);
}

TEST_P(ScreenDriver, PixelsAtANodesRectangleInTheWindow) {
    if (!screen.HasPixels()) {
        EXPECT_THROW(screen.Screenshot(), std::logic_error);
        return;
    }
    EXPECT_TRUE(Near(screen.PixelIn("Shop/Buy", {0.05f, 0.05f}), {255, 0, 0})) << screen.PixelIn("Shop/Buy");
    EXPECT_TRUE(Near(screen.PixelIn("Shop/Amount"), {0, 0, 255})) << screen.PixelIn("Shop/Amount");
    EXPECT_TRUE(Near(screen.Pixel({125, 50}), {0, 0, 0})) << screen.Pixel({125, 50});
    // The slider's fill follows its value: a quarter of its pixels yellow, the rest blue.
    refs.amount->SetValue(25);
    screen.Step(1);
    const int yellow = screen.CountPixels("Shop/Amount", [](Rgb c) { return Near(c, {255, 255, 0}); });
    const int blue = screen.CountPixels("Shop/Amount", [](Rgb c) { return Near(c, {0, 0, 255}); });
    EXPECT_EQ(yellow, 50 * 20);
    EXPECT_EQ(blue, 150 * 20);
}

INSTANTIATE_TEST_SUITE_P(Backends, ScreenDriver, BothBackends, BackendName);

}  // namespace
}  // namespace Quarrystone::Drovn::Game::ScreenTesting
