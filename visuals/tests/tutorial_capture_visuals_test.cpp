// The capture points' visuals in the tutorial battles, on the battle scene's own visuals: the
// first battle's scripted opponent hides them (its points belong to the player and cannot be
// taken), the second shows them again, and a trainer fight leaves them as they are.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/simulation/tests/support/battle_setup_support.h"
#include "coordinators/game/tests/support/local_battle_fixture.h"
#include "visuals/battle_visuals.h"
#include "visuals/capture/capture_point_visuals.h"

namespace Quarrystone::Drovn::Game {
namespace {

struct SwitchCase {
    const char* name;
    int32_t tutorialIndex;   // -1: a trainer fight
    bool hiddenBefore;
    bool hiddenAfter;
};
void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }

class TutorialCaptureVisuals : public Testing::LocalBattleTest, public ::testing::WithParamInterface<SwitchCase> {
protected:
    TutorialCaptureVisuals() {
        addVisuals = [](Platform::Scene& scene, GameCoordinator& coordinator,
                        std::vector<Platform::Ref<DrovnCameraControl>>& cameras) {
            BattleVisuals visuals = AddBattleVisuals(scene, coordinator);
            cameras.assign(visuals.cameras.begin(), visuals.cameras.end());
        };
    }
};

TEST_P(TutorialCaptureVisuals, TheScriptedOpponentSwitchesThemThroughTheScenesSwitch) {
    const SwitchCase& c = GetParam();
    CapturePointEffectVisualizer::SetVisualizersDisabled(engine(), c.hiddenBefore);
    if (c.tutorialIndex < 0) TrainerGameCoordinator::SetupTrainerFight(engine(), Testing::BundledProfiles()[0], 0);
    else TrainerGameCoordinator::SetupTutorialFight(engine(), Testing::BundledProfiles()[0], c.tutorialIndex);
    ASSERT_TRUE(StartTrainer());
    GameSimulationContext& context = *trainer->gameSimulationContext;
    EXPECT_NE(context.services.capturePointVisuals, nullptr) << "the scene's switch reaches the battle";
    for (int frame = 0; frame < 10; ++frame) eng.Step();   // the opponent's first frames
    EXPECT_EQ(CapturePointEffectVisualizer::visualizerDisableTrigger(engine()), c.hiddenAfter);
}

INSTANTIATE_TEST_SUITE_P(Battles, TutorialCaptureVisuals,
                         ::testing::Values(SwitchCase{"FirstTutorialHidesThem", 0, false, true},
                                           SwitchCase{"SecondTutorialShowsThem", 1, true, false},
                                           SwitchCase{"TrainerFightLeavesThem", -1, true, true}),
                         [](const ::testing::TestParamInfo<SwitchCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Quarrystone::Drovn::Game
