#include "visuals/units/unit_team_color.h"

#include "visuals/effects/effect_player.h"
#include "visuals/units/unit_visualizer.h"

namespace Quarrystone::Drovn::Game {

Platform::MaterialPtr UnitTeamColor::TeamMaterial(int teamSide) const {
    if (teamSide < 0 || static_cast<size_t>(teamSide) >= teamMaterial.size()) return nullptr;
    return teamMaterial[static_cast<size_t>(teamSide)];
}

void UnitTeamColor::SetTeamColor(UnitVisualizer& unitV, int teamSide, bool ownCopy) {
    if (unitV.teamRenderer)
        if (Platform::MaterialPtr material = TeamMaterial(teamSide)) {
            // At the visual's binding the renderer takes its own copy of the side's material at once
            // (reusing the one it has); a change of side mid-battle shares it until a colour is set.
            if (ownCopy) unitV.teamRenderer->CopyIntoOwnMaterial(*material);
            else unitV.teamRenderer->SetSharedMaterial(material);
        }

    if (const auto look = UnitVisualizer::BattleFactoryLook(engine())) {
        unitV.damageColor = look->damageColor[teamSide == 0 ? 0 : 1];
        unitV.deathColor = look->deathColor;
    } else {
        unitV.damageColor = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
        unitV.deathColor = glm::vec4(0.25f, 0.25f, 0.25f, 0.6f);
    }

    // Replaced only when both sides have their own list.
    if (!redWindupEffects.empty() && !blueWindupEffects.empty())
        unitV.attackWindupEffects = teamSide == 1 ? blueWindupEffects : redWindupEffects;
    if (!redAttackEffects.empty() && !blueAttackEffects.empty())
        unitV.attackEffects = teamSide == 1 ? blueAttackEffects : redAttackEffects;

    // One template for both sides (or none) leaves the visualizer's own. The side's is named, not
    // copied: the lists live as long as the visual.
    const auto pick = [teamSide](const std::vector<Platform::Prefab>& bySide, const Platform::Prefab*& into) {
        if (bySide.size() > 1 && teamSide >= 0 && static_cast<size_t>(teamSide) < bySide.size())
            into = &bySide[static_cast<size_t>(teamSide)];
    };
    pick(unitEffect, unitV.sideUnitEffect);
    pick(spawnEffect, unitV.sideSpawnEffect);
    pick(deathEffect, unitV.sideDeathEffect);
}

}  // namespace Quarrystone::Drovn::Game
