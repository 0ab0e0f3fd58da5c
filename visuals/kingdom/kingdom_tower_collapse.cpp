/*
 * Works out the shell's pose afresh each frame from the clip's state and keeps no progress of its
 * own.
 */
#include "visuals/kingdom/kingdom_tower_collapse.h"

#include <algorithm>

#include "platform/render/material.h"

namespace Quarrystone::Drovn::Game::Visuals {

// With collapsedHeight 0.12, halfway gives 1 - 0.25 × 0.88 = 0.78, and the end gives 0.12.
float KingdomTowerCollapse::HeightAt(float normalizedTime) const noexcept {
    const float t = std::clamp(normalizedTime, 0.0f, 1.0f);
    // A fall: the height lost grows with the square of the time.
    return 1.0f - t * t * (1.0f - collapsedHeight);
}

void KingdomTowerCollapse::OnLateFrame() {
    if (!shell) return;
    Platform::Renderer* renderer = shell->Find<Platform::Renderer>();
    const Platform::ClipAnimation::State* state = animation ? (*animation)[clip] : nullptr;
    const bool playing = state && state->enabled;
    if (renderer && renderer->Enabled() != playing) renderer->SetEnabled(playing);
    if (!playing) return;
    // Width and depth keep their scale; only the height is replaced.
    const glm::vec3 scale = shell->transform().localScale();
    shell->transform().SetLocalScale({scale.x, HeightAt(state->NormalizedTime()), scale.z});
}

}  // namespace Quarrystone::Drovn::Game::Visuals
