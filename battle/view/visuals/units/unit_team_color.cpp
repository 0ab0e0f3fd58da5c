/*
 * Gives a visualizer the look of its side: the renderer's material, the damage and death colours,
 * and the effects. A list that does not cover both sides leaves the visualizer's own effects in
 * place.
 */
#include "battle/view/visuals/units/unit_team_color.h"

#include "battle/view/visuals/effects/effect_player.h"
#include "battle/view/visuals/units/unit_visualizer.h"

namespace Quarrystone::Drovn::Game {

Platform::MaterialPtr UnitTeamColor::TeamMaterial(int teamSide) const {
    // An unknown side gives null, and SetTeamColor then keeps the renderer's current material.
    if (teamSide < 0 || static_cast<size_t>(teamSide) >= teamMaterial.size()) return nullptr;
    return teamMaterial[static_cast<size_t>(teamSide)];
}

void UnitTeamColor::SetTeamColor(UnitVisualizer& unitV, int teamSide) {
    if (unitV.teamRenderer)
        if (Platform::MaterialPtr material = TeamMaterial(teamSide)) unitV.teamRenderer->SetSharedMaterial(material);

    if (const auto look = UnitVisualizer::BattleFactoryLook(engine())) {
        // Every side other than 0 takes the second colour.
        unitV.damageColor = look->damageColor[teamSide == 0 ? 0 : 1];
        unitV.deathColor = look->deathColor;
    } else {
        // Stand in when the engine has no battle factory look.
        unitV.damageColor = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
        unitV.deathColor = glm::vec4(0.25f, 0.25f, 0.25f, 0.6f);
    }

    // Replaced only when both sides have their own list.
    if (!redWindupEffects.empty() && !blueWindupEffects.empty())
        unitV.attackWindupEffects = teamSide == 1 ? blueWindupEffects : redWindupEffects;
    if (!redAttackEffects.empty() && !blueAttackEffects.empty())
        unitV.attackEffects = teamSide == 1 ? blueAttackEffects : redAttackEffects;

    // One template for both sides (or none) leaves the visualizer's own.
    const auto pick = [teamSide](const std::vector<Platform::Prefab>& bySide, Platform::Prefab& into) {
        // A list of one is skipped even for side 0; with two entries, side 1 takes the second and
        // side -1 changes nothing.
        if (bySide.size() > 1 && teamSide >= 0 && static_cast<size_t>(teamSide) < bySide.size())
            into = bySide[static_cast<size_t>(teamSide)];
    };
    pick(unitEffect, unitV.unitEffect);
    pick(spawnEffect, unitV.spawnEffect);
    pick(deathEffect, unitV.deathEffect);
}

}  // namespace Quarrystone::Drovn::Game
