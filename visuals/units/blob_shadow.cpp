/*
 * Places a shadow from two targets each frame, and scales a part of a model in a routine that runs
 * across frames. At most one resize is tracked: each start stops the previous one and continues
 * from the scale it had reached.
 */
#include "visuals/units/blob_shadow.h"

#include <glm/common.hpp>

namespace Quarrystone::Drovn::Game {

void BlobShadow::OnCreate() {
    if (horizontalTarget && verticalTarget)
        startingOffset = verticalTarget->transform().localPosition() - transform().localPosition();
}

void BlobShadow::OnFrame() {
    if (!horizontalTarget || !verticalTarget) return;
    const Platform::Transform& h = horizontalTarget->transform();
    const Platform::Transform& v = verticalTarget->transform();
    if (useWorldSpace) {
        const glm::vec3 hp = h.Position();
        // World space ignores startingOffset: the shadow sits exactly at the vertical target's
        // height.
        transform().SetPosition({hp.x, v.Position().y, hp.z});
    } else {
        const glm::vec3 hp = h.localPosition();
        // Subtracting the offset restores the template's gap: ground at y 0 and shadow at 0.1 give
        // offset -0.1, so y = 0 + 0.1.
        transform().SetLocalPosition(glm::vec3(hp.x, v.localPosition().y, hp.z) - startingOffset);
    }
}

void UnitResizer::StopResize() {
    if (resizing_) StopRoutine(*resizing_);
    resizing_.reset();
}

void UnitResizer::StartEnlargeVisualizer(Platform::GameObject& target, float secondsToEnlarge, float growFactor) {
    StopResize();
    if (!resizingTarget) {
        resizingTarget = target;
        initialScale = target.transform().localScale();
    }
    // Scaling initialScale keeps repeats from compounding: factor 1.5 twice ends at 1.5, not 2.25.
    resizing_ = StartRoutine(ResizeVisualizer(resizingTarget->transform().localScale(), initialScale * growFactor, secondsToEnlarge));
}

void UnitResizer::ShrinkVisualizer(float secondsToEnlarge) {
    StopResize();
    if (!resizingTarget) return;
    resizing_ = StartRoutine(ResizeVisualizer(resizingTarget->transform().localScale(), initialScale, secondsToEnlarge));
}

Platform::Routine UnitResizer::ResizeVisualizer(glm::vec3 fromScale, glm::vec3 toScale, float secondsToEnlarge) {
    float elapsed = 0.0f;
    // A duration of zero or less skips the loop, so nothing divides by zero.
    while (elapsed < secondsToEnlarge) {
        if (resizingTarget) resizingTarget->transform().SetLocalScale(glm::mix(fromScale, toScale, elapsed / secondsToEnlarge));
        co_await Platform::NextFrame();
        elapsed += engine().time().Delta();
    }
    // The last step in the loop is short of the full fraction, so the exact end scale is set here.
    if (resizingTarget) resizingTarget->transform().SetLocalScale(toScale);
    resizing_.reset();
}

}  // namespace Quarrystone::Drovn::Game
