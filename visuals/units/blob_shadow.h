#pragma once
// Two small components of unit templates. BlobShadow keeps a flat shadow under a moving model:
// its x and z follow one target, its height another (the ground). UnitResizer grows a part of a
// model by a factor over time and shrinks it back, always measured from the first size it saw.

#include <glm/vec3.hpp>

#include <optional>

#include "platform/engine/engine.h"
#include "platform/engine/routine.h"

namespace Quarrystone::Drovn::Game {

class BlobShadow final : public Platform::Component {
public:
    // ----- set on the template -----
    Platform::Ref<Platform::GameObject> horizontalTarget;   // gives x and z
    Platform::Ref<Platform::GameObject> verticalTarget;     // gives y
    bool useWorldSpace = false;
    // ----- state -----
    glm::vec3 startingOffset{0.0f};   // the vertical target's local position less the shadow's, at creation

protected:
    void OnCreate() override;
    void OnFrame() override;
    void VisitRefs(Platform::RefVisitor& visit) override {
        visit(horizontalTarget);
        visit(verticalTarget);
    }
};

class UnitResizer final : public Platform::Component {
public:
    // Grows `target` from its current scale to the first remembered scale × growFactor over
    // `seconds` of game time; the first call remembers the target and its scale, later calls keep them.
    void StartEnlargeVisualizer(Platform::GameObject& target, float secondsToEnlarge, float growFactor);
    // Back to the remembered scale over `seconds`.
    void ShrinkVisualizer(float secondsToEnlarge);

    glm::vec3 initialScale{1.0f};
    Platform::Ref<Platform::GameObject> resizingTarget;

protected:
    void VisitRefs(Platform::RefVisitor& visit) override { visit(resizingTarget); }

private:
    Platform::Routine ResizeVisualizer(glm::vec3 fromScale, glm::vec3 toScale, float secondsToEnlarge);
    void StopResize();
    std::optional<Platform::RoutineId> resizing_;
};

}  // namespace Quarrystone::Drovn::Game
