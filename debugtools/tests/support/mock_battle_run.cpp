/*
 * Runs a test's steps against a live trainer battle and reads that battle for them. The lookups
 * start afresh from the engine's current coordinator, so without a trainer battle they give null,
 * an empty list or no point.
 */
#include "debugtools/tests/support/mock_battle_run.h"

#include "battle/units/unit_bounds.h"
#include "coordinators/game/game_coordinator.h"
#include "platform/render/camera.h"
#include "platform/ui/ui_system.h"

namespace Quarrystone::Drovn::Game::Testing {

MockScript& MockScript::Wait(int frames) {
    // Shared, so copies of the step count down together. Wait(2) returns false at 1 and 0 and
    // passes at -1; its first call falls in the frame of the step before, so two frames go by.
    auto left = std::make_shared<int>(frames);
    return Then([left](Platform::Engine&) { return --*left < 0; });
}

void MockScript::Run(Platform::Engine& engine) {
    while (at_ < steps_.size() && steps_[at_](engine)) ++at_;
}

TrainerGameCoordinator* TrainerOf(Platform::Engine& engine) {
    return dynamic_cast<TrainerGameCoordinator*>(GameCoordinator::instance(engine));
}

MockGameplayUI* BoundMock(Platform::Engine& engine) {
    TrainerGameCoordinator* trainer = TrainerOf(engine);
    auto* mock = trainer ? dynamic_cast<MockGameplayUI*>(trainer->gameUI) : nullptr;
    // A mock without a simulation context counts as unbound.
    return mock && mock->gameSimulationContext ? mock : nullptr;
}

std::vector<SharedDataDefinitions::GameAction> LocalActions(Platform::Engine& engine) {
    std::vector<SharedDataDefinitions::GameAction> actions;
    TrainerGameCoordinator* trainer = TrainerOf(engine);
    if (!trainer || !trainer->battleLog.lockstepFrameActions) return actions;
    // Turns without an action list are skipped.
    for (const auto& turn : *trainer->battleLog.lockstepFrameActions)
        if (turn.frameActions)
            for (const auto& action : *turn.frameActions)
                if (action.playerId == 0) actions.push_back(action);
    return actions;
}

std::optional<FieldPoint> FindFieldPoint(Platform::Engine& engine, bool inBounds) {
    MockGameplayUI* mock = BoundMock(engine);
    if (!mock || !mock->gameCamera) return std::nullopt;
    Platform::Camera* view = mock->gameCamera->theCamera.get();
    if (!view) view = mock->gameCamera->object().FindInChildren<Platform::Camera>();
    if (!view) return std::nullopt;
    const glm::vec2 screen = Platform::UiSystem::Of(engine).ScreenSize();
    const Platform::Plane ground({0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f});
    // Above the hand and the troops (the lower third) and below the top edge.
    for (float fy = 0.95f; fy > 0.4f; fy -= 0.05f)
        for (float fx = 0.05f; fx < 1.0f; fx += 0.1f) {
            const glm::vec2 point{screen.x * fx, screen.y * fy};
            const Platform::Ray ray = view->ScreenPointToRay(point);
            const std::optional<float> along = ground.Raycast(ray);
            // The ray misses the ground, as one above the horizon does.
            if (!along) continue;
            const glm::vec3 hit = ray.At(*along);
            // Thousandths of a world unit, cut toward zero (1.2345 gives 1234), with world z as Y;
            // the tests compare this exactly with the played action's position.
            const Lockstep::Math::Vector2Fixed position{static_cast<int64_t>(hit.x * 1000.0f), static_cast<int64_t>(hit.z * 1000.0f)};
            if (mock->gameSimulationContext->services.unitBounds->PositionInBounds(position) == inBounds)
                return FieldPoint{point, position};
        }
    return std::nullopt;
}

}  // namespace Quarrystone::Drovn::Game::Testing
