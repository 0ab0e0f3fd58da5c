#pragma once
// The side colour of a unit template: the unit's material for each side, and the wind-up,
// firing, looping, spawn and death effects that differ by side. The unit visualizer hands itself
// over at Init and when the unit changes owner.

#include <vector>

#include "platform/engine/engine.h"
#include "platform/render/material.h"
#include "visuals/effects/effect_player.h"

namespace Quarrystone::Drovn::Game {

class UnitVisualizer;

class UnitTeamColor final : public Platform::Component {
public:
    // ----- set on the template; lists by side (0 red, 1 blue) -----
    std::vector<Platform::MaterialPtr> teamMaterial;
    std::vector<Platform::Ref<Visuals::EffectPlayer>> redWindupEffects, blueWindupEffects;
    std::vector<Platform::Ref<Visuals::EffectPlayer>> redAttackEffects, blueAttackEffects;
    std::vector<Platform::Prefab> unitEffect, spawnEffect, deathEffect;

    // The side's material on the team renderer, the battle's flash and death colours (black and
    // (0.25, 0.25, 0.25, 0.6) outside a battle), the side's effect lists when both sides have one,
    // and the side's particle templates when there is one per side. With ownCopy the renderer is
    // left with its own copy of the side's material (as reading its material() would make).
    void SetTeamColor(UnitVisualizer& unitV, int teamSide, bool ownCopy = false);

    // The side's material; null when there is none for it.
    Platform::MaterialPtr TeamMaterial(int teamSide) const;

protected:
    void VisitRefs(Platform::RefVisitor& visit) override {
        visit(redWindupEffects);
        visit(blueWindupEffects);
        visit(redAttackEffects);
        visit(blueAttackEffects);
    }
};

}  // namespace Quarrystone::Drovn::Game
