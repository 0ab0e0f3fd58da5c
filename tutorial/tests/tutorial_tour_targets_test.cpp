// What the menu tours frame, on both backends: a target's screen rectangle from its position,
// size, pivot and canvas scale is the rectangle drawn, with the margins added as the tours write
// them; the frame's faux button lies exactly there, so a click on the target is one faux press;
// and a target whose object is gone frames nothing, shows no pointer and says so in the log.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/log/logger.h"
#include "presentation/headless/headless_templates.h"
#include "presentation/main_menu.h"
#include "tutorial/tutorial_driver.h"
#include "tutorial/tutorial_template.h"
#include "tutorial/tutorial_tour_targets.h"
#include "ui/toolkit/builder.h"
#include "ui/testing/screen.h"

namespace Quarrystone::Drovn::Game {
namespace {

using Tutorial = SharedDataDefinitions::Tutorial;

class TourTargetsTest : public ScreenTesting::ScreenTest {
protected:
    TourTargetsTest() : ScreenTest({.width = 270, .height = 480, .steppedClock = true}) {
        screen.engine().log().AddSink(log);
        Toolkit::Build(screen.canvas(), Toolkit::Node("Scene").Stretch().Image({0.6f, 0.8f, 0.6f, 1}));
        TutorialLayout layout;
        layout.firstMetagameScript = [this](TutorialDriver&, TutorialAction action, glm::vec2) {
            if (action == TutorialAction::FauxButtonPress) ++presses;
        };
        screen.engine().Instantiate(TutorialTemplate(layout));
        driver = dynamic_cast<TutorialDriver*>(TutorialUI::instance(screen.engine()));
        menu = screen.engine().Instantiate(HeadlessMainMenuTemplate()).Find<MainMenuUI>();
        TutorialUI::shared(screen.engine()).activeTutorial = Tutorial::TutorialFirstMetagame;
        driver->completedTutorialActions = 12;
        driver->RegisterMainMenuUI(menu, nullptr);
        screen.Step();
    }
    ~TourTargetsTest() override {
        screen.engine().log().RemoveSink(*log);
        TutorialUI::shared(screen.engine()) = {};
    }

    // A target on the scene at `at` from the centre, of `size`, with its pivot.
    TourTarget Placed(glm::vec2 at, glm::vec2 size, glm::vec2 pivot) {
        Platform::GameObject& made = Toolkit::Build(
            screen.canvas(),
            std::move(Toolkit::Node("Target").Anchor(Toolkit::Anchor::Center).Pivot(pivot).At(at).Size(size).Image({1, 1, 1, 1})));
        Platform::Ref<Platform::RectTransform> rect(Platform::RectOf(made));
        return TourTarget{"placed", [rect](TutorialDriver&) { return rect.get(); }};
    }

    std::shared_ptr<Platform::RecordingLogSink> log = std::make_shared<Platform::RecordingLogSink>();
    TutorialDriver* driver = nullptr;
    MainMenuUI* menu = nullptr;
    int presses = 0;
};

TEST_P(TourTargetsTest, TheRectangleIsTheDrawnOneWithTheMarginsAsWritten) {
    ASSERT_NE(driver, nullptr);
    struct Case {
        glm::vec2 pivot;
        TourMargins margins;
    };
    const std::vector<Case> cases = {
        {{0.5f, 0.5f}, {}},
        {{0, 0}, {.top = 32}},
        {{1, 0.25f}, {.bottom = 48, .top = 16}},
        {{0.5f, 1}, {.left = 32, .right = -32}},
    };
    for (const Case& c : cases) {
        const TourTarget target = Placed({20, -40}, {120, 80}, c.pivot);
        Platform::RectTransform* rect = target.Find(*driver);
        ASSERT_NE(rect, nullptr);
        const auto corners = rect->WorldCorners();
        const TourRect r = TourScreenRect(*rect, c.margins);
        EXPECT_NEAR(r.left, corners[0].x + c.margins.left, 0.01f);
        EXPECT_NEAR(r.right, corners[2].x + c.margins.right, 0.01f);
        EXPECT_NEAR(r.bottom, corners[0].y + c.margins.bottom, 0.01f);
        EXPECT_NEAR(r.top, corners[2].y + c.margins.top, 0.01f);
        screen.engine().Destroy(rect->object());
        screen.Step();
    }
}

TEST_P(TourTargetsTest, AFramedTargetTakesTheOnlyClickThatReachesTheDriver) {
    ASSERT_NE(driver, nullptr);
    const TourTarget target = Placed({-30, 60}, {100, 60}, {0.5f, 0.5f});
    ASSERT_TRUE(TourFrame(*driver, target));
    screen.Step();
    const TourRect r = TourScreenRect(*target.Find(*driver));
    const Platform::Rect faux = screen.ScreenRect(driver->fauxButton->object());
    EXPECT_NEAR(faux.x, r.left, 1);
    EXPECT_NEAR(faux.y, r.bottom, 1);
    EXPECT_NEAR(faux.width, r.right - r.left, 1);
    EXPECT_NEAR(faux.height, r.top - r.bottom, 1);
    // Outside the cut-out the dark takes the click; inside it is the faux press.
    screen.ClickAt({r.left - 20, r.Centre().y});
    EXPECT_EQ(presses, 0);
    screen.ClickAt(r.Centre());
    EXPECT_EQ(presses, 1);
}

TEST_P(TourTargetsTest, AGoneTargetFramesNothingShowsNoPointerAndWarns) {
    ASSERT_NE(driver, nullptr);
    // The battle page's first chest slot destroyed, as when the page is rebuilt under the tour.
    ASSERT_NE(menu->battleScreen.get(), nullptr);
    ASSERT_FALSE(menu->battleScreen->chests.empty());
    ASSERT_TRUE(TourTargets::ChestSlot(0).find(*driver));
    screen.engine().Destroy(menu->battleScreen->chests[0]->object());
    screen.Step();
    EXPECT_FALSE(TourFrame(*driver, TourTargets::ChestSlot(0), {.top = 32}));
    EXPECT_FALSE(driver->darkenFrameContainer->ActiveSelf());
    EXPECT_FALSE(TourPointer(*driver, TourTargets::ChestSlot(0), TourUp(*driver, 0.3f), 0, 12).has_value());
    EXPECT_TRUE(log->Contains("Tutorial: the target chest slot 0 is gone"));

    // A target framed and then destroyed before its pointer's wait ends: no pointer.
    const TourTarget target = Placed({0, 0}, {80, 80}, {0.5f, 0.5f});
    ASSERT_TRUE(TourPointer(*driver, target, {0, 0, 0}, 0.5f, 12).has_value());
    screen.engine().Destroy(target.Find(*driver)->object());
    log->Clear();
    screen.Step(20, 0.05f);
    EXPECT_FALSE(driver->pointer);
    EXPECT_TRUE(log->Contains("Tutorial: the target placed is gone"));
}

INSTANTIATE_TEST_SUITE_P(Backends, TourTargetsTest, ScreenTesting::BothBackends, ScreenTesting::BackendName);

}  // namespace
}  // namespace Quarrystone::Drovn::Game
