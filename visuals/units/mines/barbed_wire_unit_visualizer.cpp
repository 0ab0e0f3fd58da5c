/*
 * Gives a wire a random uniform scale and turn in Init, lowers its sink transform, and lets a
 * coroutine started on the first frame raise it again. Init has to come first, since it saves the
 * rest position that the coroutine restores at its end.
 */
#include "visuals/units/mines/barbed_wire_unit_visualizer.h"

#include <glm/common.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>

namespace Quarrystone::Drovn::Game {

void BarbedWireUnitVisualizer::Init(Unit& u) {
    UnitVisualizer::Init(u);
    if (!sinkTransform) return;
    Platform::Transform& sink = sinkTransform->transform();
    // The template may give scaleRange in either order: {1.2, 0.8} still draws from 0.8 to 1.2.
    const float low = std::min(scaleRange.x, scaleRange.y), high = std::max(scaleRange.x, scaleRange.y);
    sink.SetLocalScale(glm::vec3(engine().random().Range(low, high)));
    // Saved before the height is replaced below; otherwise the rise would end back at the lowered
    // height.
    sinkTransformPosition = sink.localPosition();
    const float turn = engine().random().Range(-randomRotationMax, randomRotationMax);
    sink.SetLocalRotation(sink.localRotation() * glm::angleAxis(glm::radians(turn), glm::vec3(0.0f, 1.0f, 0.0f)));
    sink.SetLocalPosition({sinkTransformPosition.x, spawnOffsetY, sinkTransformPosition.z});
}

void BarbedWireUnitVisualizer::OnFrame() {
    UnitVisualizer::OnFrame();
    if (spawnSequenceStarted) return;
    spawnSequenceStarted = true;
    StartRoutine(SpawnSequence(spawnRiseDelay));
}

Platform::Routine BarbedWireUnitVisualizer::SpawnSequence(float delay) {
    co_await Platform::WaitSeconds(delay);
    float progress = 0.0f;
    while (progress <= spawnRiseDuration) {
        progress += engine().time().Delta();
        // A rise of no length is over at once.
        const float t = spawnRiseDuration > 0.0f ? std::clamp(progress / spawnRiseDuration, 0.0f, 1.0f) : 1.0f;
        // With an offset of -1 and a 0.5 s rise, 0.25 s gives t 0.5 and a height of -0.5.
        if (sinkTransform) sinkTransform->transform().SetLocalPosition({0.0f, glm::mix(spawnOffsetY, 0.0f, t), 0.0f});
        co_await Platform::NextFrame();
    }
    if (sinkTransform) sinkTransform->transform().SetLocalPosition(sinkTransformPosition);
}

}  // namespace Quarrystone::Drovn::Game
