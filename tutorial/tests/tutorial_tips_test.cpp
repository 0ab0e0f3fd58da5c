// The contextual tips' look over a battle, as a table of small battles on the bundled rules: the
// player's drovn units (ids 50 and 52) and their protection, units on, below and above a camera's
// screen, units in the wisp layer, the opponent's units and buildings, the capture point tip at
// 999 and 1000 per mille in the second battle and never in the first, once a driver, and a camera
// without height.

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <map>
#include <string>
#include <vector>

#include "battle/simulation/game_simulation_context.h"
#include "battle/simulation/tests/support/battle_setup_support.h"
#include "battle/units/components/unit_life.h"
#include "battle/units/unit.h"
#include "battle/units/stats/unit_stats.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/unit_factory.h"
#include "visuals/destruction/destructible_object.h"
#include "visuals/kingdom/destructible_unit_visualizers.h"
#include "platform/backends/headless/headless_engine.h"
#include "platform/render/camera.h"
#include "tutorial/tutorial_tips.h"

namespace Quarrystone::Drovn::Game::Testing {
namespace {

using Tutorial = SharedDataDefinitions::Tutorial;

// Where a unit is drawn: the camera looks straight down at the origin, the screen's top towards +z.
enum class Where { OnScreen, Below, Above };
constexpr int32_t Rifleman = 10, Brawler = 11, RocketLauncher = 50;

struct Placed {
    int32_t unitId;
    int32_t player = 0;
    Where where = Where::OnScreen;
    bool wisp = false;
};

struct TipCase {
    const char* name;
    std::vector<Placed> units;
    ContextualPrompt prompt;
    int32_t onScreen = 0;
    // The capture point of scenery object 1 hit once (999 per mille), or left whole (1000).
    bool capturePointHit = false;
    bool capturePointBattle = false;
    Tutorial tutorial = Tutorial::TutorialFirstMatch;
    bool flatCamera = false;
};

class TipsScan : public ::testing::TestWithParam<TipCase> {
protected:
    static BuiltBattleOptions Options(bool capturePoints) {
        BuiltBattleOptions options;
        options.seed = 3;
        // The opponent's tier above the player's picks its battlefield: the one with capture points.
        if (capturePoints)
            options.editProfiles = [](std::array<SharedDataDefinitions::PlayerProfile, 2>& profiles) {
                profiles[0].Tier = 0;
                profiles[1].Tier = 1;
                profiles[1].CurrentKingdom = 1;
            };
        return options;
    }

    Platform::Camera& MakeCamera(bool flat) {
        Platform::GameObject& object = engine.engine().CreateObject("Camera0");
        Platform::Camera& camera = object.Add<Platform::Camera>();
        object.transform().SetPosition({0, 50, 0});
        object.transform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
        if (flat) camera.viewport = {0, 0, 1, 0};
        return camera;
    }

    Platform::HeadlessEngine engine;
};

TEST_P(TipsScan, ChoosesTheFirstTipThatApplies) {
    const TipCase& c = GetParam();
    BuiltBattle battle(Options(c.capturePointBattle));
    GameSimulationContext& context = battle.context;
    std::map<const Unit*, glm::vec3> drawnAt;
    std::vector<Unit*> spawned;
    for (const Placed& placed : c.units) {
        Unit& unit = context.services.unitFactory->SpawnUnitOnFieldUnrestricted(placed.player, placed.unitId, {0, 0});
        spawned.push_back(&unit);
        drawnAt[&unit] = placed.where == Where::OnScreen ? glm::vec3(0, 0, 0)
                         : placed.where == Where::Below  ? glm::vec3(0, 0, -200)
                                                         : glm::vec3(0, 0, 200);
    }
    Platform::GameObject& visualObject = engine.engine().CreateObject("CapturePointVisual");
    auto& visual = visualObject.Add<Visuals::DestructibleObjectUnitVisualizer>();
    Unit* point = nullptr;
    if (c.capturePointBattle) {
        ASSERT_FALSE(context.battlefield.destructibleObjects.empty());
        point = context.battlefield.destructibleObjects.front();
        ASSERT_TRUE(point->isCapturePoint);
        ASSERT_EQ(point->playerIndex(), 1);
        visual.objectId = 1;
        point->unitVisualizer = &visual;
    }
    // The units join the battle; some then move into the wisp layer.
    context.lockstepSimulation->SimulateOneFrame();
    for (size_t i = 0; i < c.units.size(); ++i) {
        ASSERT_TRUE(spawned[i]->Alive) << i;
        if (c.units[i].wisp) spawned[i]->MoveToWispLayer();
    }
    if (point && c.capturePointHit) {
        point->unitLife->TakeUnresistableDamage(*point, 1);
        ASSERT_EQ(point->unitLife->currentLifeFraction(), 999);
    }
    if (point) {
        ASSERT_EQ(point->unitLife->currentLifeFraction() == 1000, !c.capturePointHit);
    }

    const Platform::Camera& camera = MakeCamera(c.flatCamera);
    const auto viewPosition = [&](const Unit& unit) {
        const auto found = drawnAt.find(&unit);
        // Buildings and the battlefield's objects far above the screen: they must not count.
        return found == drawnAt.end() ? glm::vec3(0, 0, 500) : found->second;
    };
    bool sent = false;
    const ContextualPromptScan scan = ScanForContextualPrompts(context, &camera, viewPosition, c.tutorial, sent);
    EXPECT_EQ(ChoosePrompt(scan), c.prompt);
    EXPECT_EQ(scan.playerUnitsOnScreen, c.onScreen);
    EXPECT_EQ(sent, c.prompt == ContextualPrompt::CaptureTip);
    if (point) point->unitVisualizer = nullptr;
}

TEST_F(TipsScan, TheCapturePointTipShowsOnceADriver) {
    BuiltBattle battle(Options(true));
    GameSimulationContext& context = battle.context;
    Unit* point = context.battlefield.destructibleObjects.front();
    Platform::GameObject& visualObject = engine.engine().CreateObject("CapturePointVisual");
    auto& visual = visualObject.Add<Visuals::DestructibleObjectUnitVisualizer>();
    visual.objectId = 1;
    point->unitVisualizer = &visual;
    context.lockstepSimulation->SimulateOneFrame();
    point->unitLife->TakeUnresistableDamage(*point, 1);
    const Platform::Camera& camera = MakeCamera(false);
    const auto viewPosition = [](const Unit&) { return glm::vec3(0, 0, 0); };
    bool sent = false;
    EXPECT_TRUE(ScanForContextualPrompts(context, &camera, viewPosition, Tutorial::TutorialSecondMatch, sent).showCaptureMessage);
    EXPECT_TRUE(sent);
    EXPECT_FALSE(ScanForContextualPrompts(context, &camera, viewPosition, Tutorial::TutorialSecondMatch, sent).showCaptureMessage);
    // Another scenery object of the opponent's, hit as well, is not the one the tip is about.
    sent = false;
    visual.objectId = 2;
    EXPECT_FALSE(ScanForContextualPrompts(context, &camera, viewPosition, Tutorial::TutorialSecondMatch, sent).showCaptureMessage);
    point->unitVisualizer = nullptr;
}

const Placed DrovnOn{RocketLauncher}, GuardOn{Brawler};
const Placed DrovnBelow{RocketLauncher, 0, Where::Below}, GuardBelow{Brawler, 0, Where::Below};
const Placed DrovnAbove{RocketLauncher, 0, Where::Above}, GuardAbove{Brawler, 0, Where::Above};

INSTANTIATE_TEST_SUITE_P(
    Cases, TipsScan,
    ::testing::Values(
        TipCase{"NoUnitsAskForDrovnUnits", {}, ContextualPrompt::DrovnUnitTip},
        TipCase{"ProtectionAloneAsksForDrovnUnits", {GuardOn}, ContextualPrompt::DrovnUnitTip, 1},
        TipCase{"DrovnUnitsAloneAskForProtection", {DrovnOn}, ContextualPrompt::ProtectDrovnUnitTip, 1},
        TipCase{"BothOnScreenShowNothing", {DrovnOn, GuardBelow}, ContextualPrompt::None, 1},
        TipCase{"BothBelowAskForASwipeUp", {DrovnBelow, GuardBelow}, ContextualPrompt::SwipeUp},
        TipCase{"BothAboveAskForASwipeDown", {DrovnAbove, GuardAbove}, ContextualPrompt::SwipeDown},
        TipCase{"BelowWinsOverAbove", {DrovnAbove, GuardBelow}, ContextualPrompt::SwipeUp},
        TipCase{"AWispDrovnUnitIsNoDrovnUnitButIsOnScreen", {Placed{RocketLauncher, 0, Where::OnScreen, true}, GuardOn},
                ContextualPrompt::DrovnUnitTip, 2},
        TipCase{"TheOpponentsUnitsCountForNothing", {Placed{Rifleman, 1}}, ContextualPrompt::DrovnUnitTip, 0},
        TipCase{"ACameraWithoutHeightSeesNoUnit", {DrovnOn, GuardOn}, ContextualPrompt::SwipeDown, 0, false, false,
                Tutorial::TutorialFirstMatch, true},
        TipCase{"AHitCapturePointComesFirstInTheSecondBattle", {DrovnOn, GuardOn}, ContextualPrompt::CaptureTip, 2, true, true,
                Tutorial::TutorialSecondMatch},
        TipCase{"AWholeCapturePointIsNoTip", {DrovnOn, GuardOn}, ContextualPrompt::None, 2, false, true,
                Tutorial::TutorialSecondMatch},
        TipCase{"TheFirstBattleHasNoCapturePointTip", {DrovnOn, GuardOn}, ContextualPrompt::None, 2, true, true,
                Tutorial::TutorialFirstMatch}),
    [](const ::testing::TestParamInfo<TipCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Testing
