// The first menu tour's script over the headless main menu, on both backends: when the target a
// step frames is gone (its screen rebuilt under the tour), the step frames nothing, shows no
// pointer, says so in the log and waits; no tap reaches it.

#include <gtest/gtest.h>

#include <memory>
#include <string>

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

class FirstTourScript : public ScreenTesting::ScreenTest {
protected:
    FirstTourScript() : ScreenTest({.width = 270, .height = 480, .steppedClock = true}) {
        screen.engine().log().AddSink(log);
        Toolkit::Build(screen.canvas(), Toolkit::Node("Scene").Stretch().Image({0.6f, 0.8f, 0.6f, 1}));
        screen.engine().Instantiate(TutorialTemplate());
        driver = dynamic_cast<TutorialDriver*>(TutorialUI::instance(screen.engine()));
        menu = screen.engine().Instantiate(HeadlessMainMenuTemplate()).Find<MainMenuUI>();
        TutorialUI::shared(screen.engine()).activeTutorial = Tutorial::TutorialFirstMetagame;
    }
    ~FirstTourScript() override {
        screen.engine().log().RemoveSink(*log);
        TutorialUI::shared(screen.engine()) = {};
    }

    std::shared_ptr<Platform::RecordingLogSink> log = std::make_shared<Platform::RecordingLogSink>();
    TutorialDriver* driver = nullptr;
    MainMenuUI* menu = nullptr;
};

TEST_P(FirstTourScript, AGoneChestSlotFramesNothingWarnsAndTheStepWaits) {
    ASSERT_NE(driver, nullptr);
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(menu->battleScreen.get(), nullptr);
    ASSERT_FALSE(menu->battleScreen->chests.empty());
    // The chest has come (the resume point of a restart): the step frames the first chest slot,
    // which the battle page has just lost.
    driver->completedTutorialActions = 11;
    screen.engine().Destroy(menu->battleScreen->chests[0]->object());
    screen.Step();
    driver->RegisterMainMenuUI(menu, nullptr);
    screen.Step();
    EXPECT_TRUE(log->Contains("Tutorial: the target chest slot 0 is gone"));
    EXPECT_EQ(driver->completedTutorialActions, 12);
    EXPECT_FALSE(driver->darkenFrameContainer->ActiveSelf()) << "nothing framed";
    ASSERT_TRUE(driver->clickBlock);
    EXPECT_TRUE(driver->clickBlock->ActiveSelf()) << "the rest of the screen stays blocked";
    // Past the pointer's wait (1.5 s): none; a tap anywhere does nothing.
    screen.Step(40, 0.05f);
    EXPECT_FALSE(driver->pointer);
    screen.ClickAt(glm::vec2(screen.Size()) / 2.0f);
    screen.Step(10, 0.05f);
    EXPECT_EQ(driver->completedTutorialActions, 12);
    EXPECT_FALSE(driver->darkenFrameContainer->ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(Backends, FirstTourScript, ScreenTesting::BothBackends, ScreenTesting::BackendName);

}  // namespace
}  // namespace Quarrystone::Drovn::Game
