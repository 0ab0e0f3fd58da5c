// The battle display's share of the rune buttons and the kingdom benefit panels: their set-up at
// each battle, the local button's mana radial and the panels' initialization.

#include "battle/simulation/game_simulation_context.h"
#include "battle/simulation/mana_manager.h"
#include "lockstep/simulation/lockstep_simulation.h"
#include "ui/battle/gameplay_hud.h"
#include "ui/battle/kingdom_benefit_ui.h"
#include "ui/battle/rune_activation_ui.h"

namespace Quarrystone::Drovn::Game {

namespace SDD = SharedDataDefinitions;

void GameplayHud::SetUpRuneDisplays() {
    const auto setUp = [this](RuneActivationUI* rune, bool isPlayer) {
        if (!rune) return;
        const bool active = RuneActive(isPlayer);
        if (RuneAvailable(isPlayer) || active) {
            rune->object().SetActive(true);
            rune->SetEntranceVisuals();
        } else {
            rune->DeactivateEffect();
            rune->Disable();
            rune->object().SetActive(false);
        }
        const int32_t side = isPlayer ? playerId : 1 - playerId;
        const int32_t runeId = isPlayer ? pRuneId : oRuneId;
        const SDD::PlayerProfile* profile =
            context && (side == 0 || side == 1) && context->playerProfiles[side] ? &*context->playerProfiles[side] : nullptr;
        if (runeId < 1 || !context || !context->ruleset) {
            rune->ResetUI();
        } else {
            const int32_t level = profile && profile->ActiveDeck ? profile->ActiveDeck->RuneLevel : 0;
            rune->Initialize(this, runeId, *context->ruleset, !isPlayer, profile ? profile->DisplayLevel() : 1, level);
        }
        if (active) rune->ActivateEffectImmediate();
        else rune->DeactivateEffect();
    };
    setUp(playerRune.get(), true);
    setUp(opponentRune.get(), false);
}

void GameplayHud::UpdateRuneCooldownRadial() {
    if (!playerRune || pRuneId < 1 || !context || !context->ruleset || !context->battleServices.manaManager) return;
    const SDD::RuneRule* rule = context->ruleset->GetRuneRule(pRuneId);
    if (!rule) return;
    const ManaManager& mana = *context->battleServices.manaManager;
    const float available = mana.GetPlayerManaFloat(playerId) - mana.GetPlayerSpentManaFloat(playerId);
    const auto cost = static_cast<float>(rule->ManaCost);
    playerRune->SetPortraitCooldownRadial(available < cost ? 1.0f - available / cost : 0.0f);
}

void GameplayHud::DisableKingdomBenefitsPastStart() {
    if (!context || !context->lockstepSimulation) return;
    const int32_t fps = context->lockstepSimulation->SimulationFramesPerSecond();
    if (fps <= 0) return;
    const float t = static_cast<float>(context->lockstepSimulation->SimulationFrame()) / static_cast<float>(fps);
    const auto shown = [](const Platform::Ref<KingdomBenefitUI>& panel) {
        return panel && panel->object().ActiveInHierarchy();
    };
    if (static_cast<float>(kingdomBenefitDuration) < t && (shown(playerKingdomBenefit) || shown(opponentKingdomBenefit))) {
        if (playerKingdomBenefit) playerKingdomBenefit->Disable(true);
        if (opponentKingdomBenefit) opponentKingdomBenefit->Disable(true);
    }
}

void GameplayHud::InitializeKingdomBenefitUI(int32_t pId, KingdomBenefitUI& benefitUI) {
    if (!context || !context->ruleset || (pId != 0 && pId != 1) || !context->playerProfiles[pId]) return;
    const SDD::MatchRuleset* match = context->ruleset->MatchRuleset ? &*context->ruleset->MatchRuleset : nullptr;
    benefitUI.Initialize(static_cast<SDD::KingdomId>(context->playerProfiles[pId]->CurrentKingdom), *context->ruleset,
                         match ? match->StartGameEndTime / 1000 : 0, pId != playerId);
}

}  // namespace Quarrystone::Drovn::Game
