/*
 * Drives a battle from the rendered frame: each frame feeds scaled time to the simulation manager,
 * notes when the simulation frame number changes, and from those times derives the factor with
 * which the getters blend the last two simulation states. Loading the battlefield ends in
 * KingdomsLoaded, which fills the context, and StartBattle then sets it running. Leaving pauses
 * the simulation, parks the context until the late update and starts a routine that unloads the
 * battlefield before going back to the menu. The live coordinator and the host sit in per-engine
 * statics, so callbacks can look them up afresh instead of holding pointers.
 */
#include "coordinators/game/game_coordinator.h"

#include <charconv>

#include "battle/units/projectiles/projectile.h"
#include "battle/units/unit.h"
#include "battle/view/capture_point_visuals_switch.h"
#include "coordinators/game/frame_interpolation.h"
#include "presentation/tutorial.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game {
namespace {

using SharedDataDefinitions::BattleCompletedReason;
using SharedDataDefinitions::WinningPlayer;
using Vector2FixedEngineExtensions::ToVector3;

struct CoordinatorStatics {
    Platform::Ref<GameCoordinator> live;
    IGameCoordinatorHost* host = nullptr;
};

CoordinatorStatics& CoordinatorStaticsOf(Platform::Engine& engine) { return engine.Statics<CoordinatorStatics>(); }

// Seconds as the log shows them: the shortest text that reads back as the same float.
std::string LoadingSecondsText(double seconds) {
    // to_chars writes no terminating zero, so the string is built from the returned end. The cast
    // to float keeps the text short, as a double could need up to 17 digits.
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, static_cast<float>(seconds)).ptr;
    return std::string(text, end);
}

}  // namespace

GameCoordinator* GameCoordinator::instance(Platform::Engine& engine) { return CoordinatorStaticsOf(engine).live.get(); }

// Returns the slot itself by reference, so the host registers and unregisters by assigning to it.
IGameCoordinatorHost*& GameCoordinator::Host(Platform::Engine& engine) { return CoordinatorStaticsOf(engine).host; }

void GameCoordinator::OnCreate() {
    // Takes the slot even if an older coordinator still holds it; OnDestroyed allows for that.
    CoordinatorStaticsOf(engine()).live = Platform::Ref<GameCoordinator>(*this);
    // Looked up once and kept, so changing logObject later does not change what log() returns.
    log_ = logObject ? logObject->Find<Lockstep::Simulation::ILog>() : nullptr;
    gameTimeMultiplier = 1.0f;
}

void GameCoordinator::OnDestroyed() {
    // A newer coordinator may have taken the slot already.
    CoordinatorStatics& statics = CoordinatorStaticsOf(engine());
    if (statics.live.get() == this) statics.live.reset();
}

IUnitVisualizerFactory* GameCoordinator::UnitVisualizers() const {
    return unitVisualizerFactory ? unitVisualizerFactory->Find<IUnitVisualizerFactory>() : nullptr;
}

IProjectileVisualizerFactory* GameCoordinator::ProjectileVisualizers() const {
    return projectileVisualizerFactory ? projectileVisualizerFactory->Find<IProjectileVisualizerFactory>() : nullptr;
}

ISpellVisualizerFactory* GameCoordinator::SpellVisualizers() const {
    return spellVisualizerFactory ? spellVisualizerFactory->Find<ISpellVisualizerFactory>() : nullptr;
}

ICapturePointVisualsSwitch* GameCoordinator::CapturePointVisuals() const {
    return unitVisualizerFactory ? unitVisualizerFactory->Find<ICapturePointVisualsSwitch>() : nullptr;
}

void GameCoordinator::OnFrame() {
    GameSimulationContext* context = gameSimulationContext.get();
    if (!context || context->score.gameComplete || !context->simulationManager) return;

    const auto now = static_cast<float>(engine().time().RealSinceStart());
    // Uses the change times of earlier rendered frames; if the simulation advances below, the
    // factor is set back to 0.
    currentFrameInterpolationT =
        InterpolationFactor(now, lastFrameAdvanceTime, beforeLastFrameAdvanceTime, currentFrameInterpolationT);

    const FrameTime elapsed = ConvertFrameTime(engine().time().Delta(), lastFrameFractionalMillisecond,
                                               gameTimeMultiplier, context->Match().GameSpeedMultiplier);
    lastFrameFractionalMillisecond = elapsed.carry;
    // Can run battle code that ends or leaves the battle, so the context pointer taken above must
    // not be used after this call.
    context->simulationManager->ProcessElapsedTime(elapsed.milliseconds);

    // The frame may have ended the battle, and whatever it called may have left it.
    context = gameSimulationContext.get();
    if (!context) return;
    if (context->lockstepSimulation) {
        const int64_t frame = context->lockstepSimulation->SimulationFrame();
        // Several simulation frames run within one rendered frame count as a single change,
        // stamped with the time read at the top. With changes at 5.0 and then 5.1, the span for
        // the next factor is 0.1 s.
        if (frame != lastFrameNumber) {
            lastFrameNumber = frame;
            beforeLastFrameAdvanceTime = lastFrameAdvanceTime;
            lastFrameAdvanceTime = now;
            currentFrameInterpolationT = 0.0f;
        }
    }
    if (context->simulationManager && context->simulationManager->badStateDetected() && context->score.gameRunning)
        context->EndGameSimulation(BattleCompletedReason::BadState);
}

glm::vec3 GameCoordinator::GetInterpolatedUnitPosition(const Unit& unit) const noexcept {
    if (!doPositionSmoothing) return ToVector3(unit.Position);
    // The view trails the simulation: factor 0 draws the previous position and 1 the current one.
    return Lerp(ToVector3(unit.lastSimulationPosition), ToVector3(unit.Position), currentFrameInterpolationT);
}

float GameCoordinator::GetInterpolatedUnitRotation(const Unit& unit) const noexcept {
    // Rotation is held in thousandths of a degree, so 90000 becomes 90.
    const float current = static_cast<float>(unit.Rotation) / 1000.0f;
    if (!doPositionSmoothing) return current;
    return LerpAngle(static_cast<float>(unit.lastSimulationRotation) / 1000.0f, current, currentFrameInterpolationT);
}

glm::vec3 GameCoordinator::GetInterpolatedProjectilePosition(const Projectile& projectile) const noexcept {
    if (!doPositionSmoothing) return ToVector3(projectile.Position);
    return Lerp(ToVector3(projectile.lastSimulationPosition), ToVector3(projectile.Position),
                currentFrameInterpolationT);
}

// Needs a context, which it dereferences unchecked. Unlike the unit and projectile getters it
// blends whatever doPositionSmoothing says, but only while the zone is changing.
float GameCoordinator::GetInterpolatedPlayZonePosition(int32_t playerIndex) const {
    const GameSimulationContext& context = *gameSimulationContext;
    const float y = static_cast<float>(context.GetFieldSpawnMaxY(playerIndex)) / 1000.0f;
    if (!context.PlayZoneChanging(playerIndex)) return y;
    return Lerp(static_cast<float>(context.GetPreviousSpawnMaxY(playerIndex)) / 1000.0f, y, currentFrameInterpolationT);
}

void GameCoordinator::StartBattle() {
    // A call without a context or during a running battle does nothing, so the tutorial events are
    // not triggered again either.
    if (!gameSimulationContext || gameSimulationContext->score.gameRunning) return;
    gameSimulationContext->StartGame();
    if (TutorialUI* tutorial = TutorialUI::instance(engine())) {
        tutorial->TriggerTutorialEvent(SharedDataDefinitions::Tutorial::TutorialFirstMatch, TutorialAction{});
        tutorial->TriggerTutorialEvent(SharedDataDefinitions::Tutorial::TutorialSecondMatch, TutorialAction{});
    }
}

void GameCoordinator::OnBattleCompleted() {
    // The interface is told first, even when there is no context or simulation left to celebrate
    // in.
    if (IGameCoordinatorHost* host = Host(engine()))
        if (GameplayUI* ui = host->PlayerGameplayUI()) ui->OnContextRemoved();
    if (!gameSimulationContext || !gameSimulationContext->lockstepSimulation) return;

    const WinningPlayer winner = gameSimulationContext->score.winner;
    // With no winner this is -1, which matches neither player 0 nor player 1, so their units get
    // false.
    const int32_t winningPlayer = winner == WinningPlayer::Player0 ? 0 : winner == WinningPlayer::Player1 ? 1 : -1;
    gameSimulationContext->lockstepSimulation->Process([winningPlayer](Lockstep::Simulation::ILockstepSimulant& simulant) {
        // The simulation holds other simulants too; the cast gives null for those, and units that
        // are dead or have no visualizer are skipped.
        auto* unit = dynamic_cast<Unit*>(&simulant);
        if (unit && unit->unitVisualizer && unit->Alive) unit->unitVisualizer->PlayCelebration(unit->playerIndex() == winningPlayer);
    });
}

void GameCoordinator::LeaveBattle() {
    if (gameSimulationContext) {
        if (gameSimulationContext->simulationManager) gameSimulationContext->simulationManager->PauseGame();
        // Dropped now, freed after this frame's updates: the call may come from inside the
        // context (its battle-completed event, a frame it runs).
        retiredContext_ = std::move(gameSimulationContext);
    }
    IGameCoordinatorHost* host = Host(engine());
    if (host)
        if (GameplayUI* ui = host->PlayerGameplayUI()) ui->OnContextRemoved();
    if (host)
        if (MainMenuUI* menu = host->MainMenu())
            if (BattleScreenUI* battleScreen = menu->battleScreen.get())
                if (ReplayUI* replays = battleScreen->replayPopup.get()) replays->RefreshShareButtons();
    StartRoutine(Unloading());
}

// Runs as a routine so that the menu scene is requested only after the battlefield has finished
// unloading; without a loader there is no wait.
Platform::Routine GameCoordinator::Unloading() {
    if (KingdomLoader* loader = kingdomLoader.get()) co_await Platform::WaitFor(loader->UnloadKingdoms());
    // Fetched after the wait, because the host may have changed or gone while the scenes unloaded.
    if (IGameCoordinatorHost* host = Host(engine())) {
        host->GoBackToMenuScene();
        engine().log().Info("**Loading Main Menu: " + LoadingSecondsText(engine().time().Now()));
    }
}

// Ends the life of a context parked by LeaveBattle; on other frames there is nothing to free.
void GameCoordinator::OnLateFrame() { retiredContext_.reset(); }

void GameCoordinator::LoadKingdoms() {
    KingdomLoader* loader = kingdomLoader.get();
    if (!loader || !gameSimulationContext) {
        KingdomsLoaded();
        return;
    }
    Platform::Engine& app = engine();
    // Captures the engine and not this, since the coordinator may be destroyed before loading
    // finishes; the callback then goes to whichever coordinator is live, or nowhere.
    loader->LoadKingdoms(*gameSimulationContext, [&app] {
        if (GameCoordinator* current = instance(app)) current->KingdomsLoaded();
    });
}

void GameCoordinator::KingdomsLoaded() {
    // The battle may have been left while its scenes were loading.
    if (!gameSimulationContext) return;
    gameSimulationContext->CreateCastlesAndTowers();
    gameSimulationContext->CreateDestructibles();
    // The tracker gets the blockers last, once castles, towers and destructibles have been
    // created.
    if (KingdomAssetTracker* tracker = kingdomAssetTracker.get())
        tracker->navigationBlockers = gameSimulationContext->NavigationBlockers();
}

}  // namespace Quarrystone::Drovn::Game
