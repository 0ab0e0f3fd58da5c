// The debug lines: drawn during a frame's updates, shown from that frame's render phase until the
// next one's, in the order drawn and with their colours as given.

#include <gtest/gtest.h>

#include <vector>

#include "platform/backends/headless/headless_engine.h"
#include "platform/render/debug_lines.h"

namespace Quarrystone::Platform {
namespace {

// Draws `count` lines in each frame's update (the count can change between frames), and one more
// after the render phase.
class LineDrawer final : public Component {
public:
    int count = 0;
    bool afterRender = false;

protected:
    void OnFrame() override {
        for (int i = 0; i < count; ++i)
            DebugLines::Of(engine()).DrawLine({0, 0, static_cast<float>(i)}, {1, 0, static_cast<float>(i)}, {0, 256, 0, 1});
    }
    void OnAfterRender() override {
        if (afterRender) DebugLines::Of(engine()).DrawRay({5, 0, 0}, {0, 0, 2}, {0, 0, 1, 1});
    }
};

class DebugLinesTest : public ::testing::Test {
protected:
    DebugLinesTest() {
        eng.scenes().Register(0, "Lines", [](Scene&) {});
        eng.Boot(0);
        drawer = &eng.engine().CreateObject("Drawer").Add<LineDrawer>();
    }
    std::span<const DebugLine> Shown() { return DebugLines::Of(eng.engine()).Shown(); }
    HeadlessEngine eng;
    LineDrawer* drawer = nullptr;
};

TEST_F(DebugLinesTest, AFramesLinesShowUntilTheNextFrameAndThenGo) {
    drawer->count = 3;
    eng.Step();
    ASSERT_EQ(Shown().size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Shown()[i].start, glm::vec3(0, 0, static_cast<float>(i)));
        EXPECT_EQ(Shown()[i].end, glm::vec3(1, 0, static_cast<float>(i)));
        EXPECT_EQ(Shown()[i].color, glm::vec4(0, 256, 0, 1));   // kept as given
    }
    drawer->count = 1;
    eng.Step();
    EXPECT_EQ(Shown().size(), 1u);   // not added to the last frame's
    drawer->count = 0;
    eng.Step();
    EXPECT_TRUE(Shown().empty());
}

TEST_F(DebugLinesTest, LinesDrawnAfterTheRenderPhaseShowInTheNextFrame) {
    drawer->afterRender = true;
    eng.Step();
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(DebugLines::Of(eng.engine()).Pending().size(), 1u);
    drawer->afterRender = false;
    eng.Step();
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0].start, glm::vec3(5, 0, 0));
    EXPECT_EQ(Shown()[0].end, glm::vec3(5, 0, 2));
    EXPECT_EQ(Shown()[0].color, glm::vec4(0, 0, 1, 1));
}

}  // namespace
}  // namespace Quarrystone::Platform
