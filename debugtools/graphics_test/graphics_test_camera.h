#pragma once
// The kingdom graphics test's free camera: a press on the ground starts a drag that moves the
// camera along the field's depth (once the drag is past 0.25 units), and otherwise the camera
// eases towards its chase target, which the held button outside the camera's rectangle scrolls
// down the field.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/engine.h"
#include "platform/render/camera.h"

namespace Quarrystone::Drovn::Game {

class GraphicsTestCamera final : public Platform::Component {
public:
    // The depth offset a drag must pass to move the camera.
    static constexpr float DragThreshold = 0.25f;

    // ----- set in the scene -----
    Platform::Ref<Platform::Camera> theCamera;
    float dragSpeed = 2;   // kept, not used
    float scrollSpeed = 15;
    float boundsXMin = -10, boundsXMax = 10, boundsZMin = -70, boundsZMax = 50;
    float lerpSpeed = 4;
    float timeCameraStart = 0;
    float cameraSpeedUpDuration = 0.5f;
    float cameraEaseMagnitude = 0.5f;
    float groundPlaneHeight = 0;

    // ----- state -----
    glm::vec2 dragOriginScreen{0.0f};
    glm::vec3 dragOriginWorld{0.0f};
    float easeFactor = 1;
    Platform::Ref<Platform::GameObject> chaseObject;
    Platform::Plane groundPlane{{0, 1, 0}, {0, 0, 0}};

protected:
    void OnCreate() override;
    void OnFrame() override;
    void VisitRefs(Platform::RefVisitor& visit) override {
        visit(theCamera);
        visit(chaseObject);
    }

private:
    bool GroundHit(glm::vec2 screen, glm::vec3& hit) const;
};

}  // namespace Quarrystone::Drovn::Game
