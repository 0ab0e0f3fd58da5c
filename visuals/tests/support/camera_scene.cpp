/*
 * Puts two camera rigs and one battle interface into a scene, then points both controls at the
 * same side and hands that side's control the interface.
 */
#include "visuals/tests/support/camera_scene.h"

#include "presentation/headless/headless_templates.h"

namespace Quarrystone::Drovn::Game::Testing {

void CameraScene::Build(Platform::Scene& scene, const CameraRigLook& look) {
    for (int side = 0; side < 2; ++side) {
        Platform::GameObject& rig = scene.CreateRoot("Rig");
        DrovnCameraRig(side == 0, look)(rig);
        controls[static_cast<size_t>(side)] = *rig.Find<EngineDrovnCameraControl>();
    }
    Platform::GameObject& ui = scene.CreateRoot("GameplayUI");
    HeadlessGameplayTemplate()(ui);
    gameplay = *ui.Find<HeadlessGameplayUI>();
}

// Build must have run first, as every ref used here is one it fills.
void CameraScene::Bind(int side) {
    for (auto& c : controls) c->AssignPlayerIndex(side);
    control(side).RegisterGameplayUI(gameplay.get());
    gameplay->inGameDisabler->SetActive(true);
}

}  // namespace Quarrystone::Drovn::Game::Testing
