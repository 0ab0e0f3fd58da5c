/*
 * Shows the contextual tips of a tutorial battle from one looping routine of the driver. A pass
 * waits, lets ScanForContextualPrompts gather facts about the units into a ContextualPromptScan,
 * has ChoosePrompt turn that into a single prompt, and then shows a label, highlighted spawn
 * buttons or a swipe pointer for a few seconds. The scan and the choice are free functions that
 * get the battle, camera and drawn positions as arguments, so the driver's routine does the
 * lookups and the display. Between passes the scan is thrown away; capturePointMessageSent is what
 * the driver keeps, so that the capture tip comes up once.
 */
#include "tutorial/tutorial_tips.h"

#include "battle/base/game_constants.h"
#include "battle/simulation/game_simulation_context.h"
#include "battle/units/components/unit_life.h"
#include "battle/units/life/life_stat.h"
#include "battle/units/stats/unit_stats.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/unit.h"
#include "coordinators/game/game_coordinator.h"
#include "platform/render/camera.h"
#include "presentation/battle_presentation.h"
#include "tutorial/tutorial_driver.h"
#include "visuals/kingdom/destructible_unit_visualizers.h"

namespace Quarrystone::Drovn::Game {

namespace {

using Tutorial = SharedDataDefinitions::Tutorial;

constexpr int32_t TipsLocalPlayer = 0;
constexpr int32_t TipsDrovnUnits[] = {50, 52};
// The capture point the tip is about: held by the opponent, scenery object 1, hit at least once.
constexpr int32_t TipsCaptureOwner = 1;
constexpr int32_t TipsCaptureObject = 1;
constexpr int64_t TipsCaptureLifeFraction = 999;
// Despite the name, this wait opens each pass and not just the first. After a shown tip the next
// look therefore comes 3 + 6 = 9 s after the previous one, and 6 s after a look that asked for
// nothing.
constexpr float TipsFirstWait = 6.0f;
constexpr float TipsShownFor = 3.0f;
constexpr glm::vec2 TipsLabelAt{0, -150};
// The spawn buttons of the drovn units' cards (slots 3 and 1) and of their protection (0 and 2).
constexpr int32_t TipsDrovnSlots[] = {3, 1};
constexpr int32_t TipsProtectionSlots[] = {0, 2};

bool TipsIsDrovnUnit(int32_t unitId) {
    for (int32_t id : TipsDrovnUnits)
        if (id == unitId) return true;
    return false;
}

// Adds one unit's facts to the scan. Flags are only raised and the count only grows, so the order
// in which the units arrive does not change the outcome.
void TipsScanUnit(Unit& unit, const Platform::Camera* camera, const std::function<glm::vec3(const Unit&)>& viewPosition,
                  bool lookForCapturePoint, bool& capturePointMessageSent, ContextualPromptScan& scan) {
    const UnitStatsModifier* modifier = unit.unitStatsModifier.get();
    const UnitStats* stats = modifier ? modifier->unitStats.get() : nullptr;
    // A unit without stats is left out of everything, the capture point check further down
    // included.
    if (!stats) return;
    const bool building = stats->lifeStat && stats->lifeStat->isBuilding;
    if (unit.Alive && stats->playerIndex == TipsLocalPlayer && !building) {
        // Units in the wisp layer (those occupying a capture point) count as neither kind.
        if (unit.avoidanceSearchFlags != ObjectFlags::WispPhase) {
            // Anything of the player's that lives, is no building and has an id outside the list
            // counts as protection: id 50 sets the first flag, id 51 the second.
            if (TipsIsDrovnUnit(stats->unitId)) scan.hasDrovnUnits = true;
            else scan.hasDrovnProtection = true;
        }
        // Outside the wisp test on purpose of the count: a unit occupying a capture point is
        // neither kind above, yet it still counts as on screen or below.
        if (unit.playerIndex() == TipsLocalPlayer && camera) {
            const float height = camera->PixelHeight();
            // A view without height has no screen to be on or below.
            if (height > 0) {
                const glm::vec3 screen = camera->WorldToScreenPoint(viewPosition(unit));
                // The height as a fraction, shifted by half a pixel. With a height of 1920, y =
                // -0.5 gives exactly 0 and is on screen, while y = -1 gives a negative v and is
                // below. A unit above the top (v > 1) records nothing, and x is not looked at.
                const float v = screen.y / height + 0.5f / height;
                if (v >= 0.0f && v <= 1.0f) ++scan.playerUnitsOnScreen;
                else if (v < 0.0f) scan.unitsBelow = true;
            }
        }
    }
    if (lookForCapturePoint && !capturePointMessageSent && unit.isCapturePoint && unit.playerIndex() == TipsCaptureOwner) {
        // The cast gives null for a missing visualizer as well as for one of another type, so both
        // are passed over. The life bound after it is inclusive: 999 passes, 1000 does not.
        const auto* visual = dynamic_cast<const Visuals::DestructibleObjectUnitVisualizer*>(unit.unitVisualizer);
        if (visual && visual->objectId == TipsCaptureObject && unit.unitLife &&
            unit.unitLife->currentLifeFraction() <= TipsCaptureLifeFraction) {
            // The two flags differ in lifetime: this one belongs to the caller and blocks later
            // scans, the other lasts for this scan. ChoosePrompt has to rank the capture tip
            // first, or the one chance to show it would be lost.
            capturePointMessageSent = true;
            scan.showCaptureMessage = true;
        }
    }
}

}  // namespace

// The order of the tests is the priority. Swipes are considered once both kinds of unit are on the
// field; a scan that found no units gives DrovnUnitTip.
ContextualPrompt ChoosePrompt(const ContextualPromptScan& scan) {
    if (scan.showCaptureMessage) return ContextualPrompt::CaptureTip;
    if (!scan.hasDrovnUnits) return ContextualPrompt::DrovnUnitTip;
    if (!scan.hasDrovnProtection) return ContextualPrompt::ProtectDrovnUnitTip;
    // One unit in view is enough to ask for nothing, even if others are below. With none in view,
    // a single unit below wins over those above, and SwipeDown is what remains.
    if (scan.playerUnitsOnScreen > 0) return ContextualPrompt::None;
    if (scan.unitsBelow) return ContextualPrompt::SwipeUp;
    return ContextualPrompt::SwipeDown;
}

ContextualPromptScan ScanForContextualPrompts(GameSimulationContext& context, const Platform::Camera* camera,
                                              const std::function<glm::vec3(const Unit&)>& viewPosition, Tutorial activeTutorial,
                                              bool& capturePointMessageSent) {
    ContextualPromptScan scan;
    if (!context.lockstepSimulation) return scan;
    const bool lookForCapturePoint = activeTutorial == Tutorial::TutorialSecondMatch;
    // The callback fills the local scan by reference, and simulants that are not units are
    // skipped.
    context.lockstepSimulation->Process([&](Lockstep::Simulation::ILockstepSimulant& simulant) {
        if (auto* unit = dynamic_cast<Unit*>(&simulant))
            TipsScanUnit(*unit, camera, viewPosition, lookForCapturePoint, capturePointMessageSent, scan);
    });
    return scan;
}

// ---------------------------------------------------------------------------------------------
// The routine

void TutorialDriver::StartContextualPrompts() {
    // Ending the earlier loop first keeps a second start from leaving two loops that compete for
    // the same label and pointer.
    StopContextualPrompts();
    contextualPromptRoutine_ = StartRoutine(CheckForContextualPrompts());
}

// Does nothing when no loop is running. It ends the loop alone and makes no call on the label or
// the pointer.
void TutorialDriver::StopContextualPrompts() {
    if (contextualPromptRoutine_) StopRoutine(*contextualPromptRoutine_);
    contextualPromptRoutine_.reset();
}

Platform::Routine TutorialDriver::CheckForContextualPrompts() {
    // Each pass is one run: a wait, one look, at most one tip; then the next run begins.
    for (;;) {
        // Waiting at the top also covers the `continue` below: a pass without a battle still
        // yields for 6 s instead of spinning.
        co_await Platform::WaitSeconds(TipsFirstWait);
        // The battle, camera and coordinator are fetched anew after the wait and used up before
        // the next co_await, so no pass relies on a pointer from an earlier one.
        GameSimulationContext* context = BattleContext();
        if (!context) continue;
        auto& cameras = DrovnCameraControl::drovnCameras(engine());
        const Platform::Camera* camera = cameras[0] ? cameras[0]->theCamera.get() : nullptr;
        const GameCoordinator* coordinator = GameCoordinator::instance(engine());
        const std::function<glm::vec3(const Unit&)> viewPosition = [coordinator](const Unit& unit) {
            return coordinator ? coordinator->GetInterpolatedUnitPosition(unit) : Vector2FixedEngineExtensions::ToVector3(unit.Position);
        };
        const ContextualPromptScan scan =
            ScanForContextualPrompts(*context, camera, viewPosition, shared(engine()).activeTutorial, capturePointMessageSent);
        switch (ChoosePrompt(scan)) {
            case ContextualPrompt::CaptureTip:
                SetLabel("DrovnCaptureTip", TipsLabelAt);
                co_await Platform::WaitSeconds(TipsShownFor);
                DisableLabel();
                break;
            case ContextualPrompt::DrovnUnitTip:
                // The highlight is handed its own duration, equal to the label's wait below, so
                // the two have to change together.
                for (int32_t slot : TipsDrovnSlots) HighlightUnit(slot, TipsShownFor);
                SetLabel("DrovnUnitTip", TipsLabelAt);
                co_await Platform::WaitSeconds(TipsShownFor);
                DisableLabel();
                break;
            case ContextualPrompt::ProtectDrovnUnitTip:
                for (int32_t slot : TipsProtectionSlots) HighlightUnit(slot, TipsShownFor);
                SetLabel("ProtectDrovnUnitTip", TipsLabelAt);
                co_await Platform::WaitSeconds(TipsShownFor);
                DisableLabel();
                break;
            case ContextualPrompt::None: break;
            case ContextualPrompt::SwipeUp:
            case ContextualPrompt::SwipeDown: {
                const bool up = ChoosePrompt(scan) == ContextualPrompt::SwipeUp;
                // The names cross over: a swipe up starts at swipeArrow and a swipe down at
                // swipeUpArrow. The layout's defaults put them at y = -300 and y = 300, which
                // leaves room for the hand to travel.
                const Platform::Ref<Platform::RectTransform>& anchor = up ? swipeArrow : swipeUpArrow;
                if (anchor) {
                    const glm::vec3 at = anchor->transform().Position();
                    CreatePointer({at.x, at.y}, up ? PointerAction::SwipeUp : PointerAction::SwipeDown);
                }
                co_await Platform::WaitSeconds(TipsShownFor);
                DestroyPointer();
                break;
            }
        }
    }
}

}  // namespace Quarrystone::Drovn::Game
