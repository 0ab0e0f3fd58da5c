#pragma once
// The placeholder animation of a kingdom tower's clip "Destroy": while the clip plays, a shell of
// the intact tower (in its owner's side colour, as a level model) falls in on itself, from the
// intact height down to the ruin's, faster as it goes; at rest and once the clip is over its
// renderer is off and the ruin model stands alone. The clip is only time: this poses the shell
// from the clip's time after the clips have moved on in the frame.

#include <string>

#include "platform/engine/engine.h"
#include "platform/render/animator.h"

namespace Quarrystone::Drovn::Game::Visuals {

class KingdomTowerCollapse final : public Platform::Component {
public:
    Platform::Ref<Platform::ClipAnimation> animation;
    Platform::Ref<Platform::GameObject> shell;   // its mesh stands on its origin; posed by its height scale
    std::string clip = "Destroy";
    float collapsedHeight = 0.12f;   // the shell's height at the clip's end, as a fraction of the intact one

    // The shell's height fraction at a normalized time of the clip (clamped to 0 .. 1).
    float HeightAt(float normalizedTime) const noexcept;

protected:
    void OnLateFrame() override;
    void VisitRefs(Platform::RefVisitor& visit) override {
        visit(animation);
        visit(shell);
    }
};

}  // namespace Quarrystone::Drovn::Game::Visuals
