#pragma once
// A battle scene of the two camera rigs and the stand-in battle interface (with its battlefield
// click surface), for the camera's tests on any backend: build it into a scene, then Bind one
// side as a coordinator would.

#include <array>

#include "platform/engine/engine.h"
#include "presentation/headless/battle_interface.h"
#include "visuals/camera/drovn_camera_control.h"

namespace Quarrystone::Drovn::Game::Testing {

struct CameraScene {
    std::array<Platform::Ref<EngineDrovnCameraControl>, 2> controls;
    Platform::Ref<HeadlessGameplayUI> gameplay;

    void Build(Platform::Scene& scene, const CameraRigLook& look = {});
    // AssignPlayerIndex(side) on both controls, the interface registered with side's and its
    // in-game object (the click surface) switched on, as a coordinator binds a battle.
    void Bind(int side);
    EngineDrovnCameraControl& control(int side) { return *controls[static_cast<size_t>(side)]; }
    Platform::Camera& camera(int side) { return *control(side).theCamera; }
};

}  // namespace Quarrystone::Drovn::Game::Testing
