// The battle display's rune buttons and kingdom benefit panels (see rune_hub.h).

#include "ui/battle/rune_hub.h"

#include "battle/simulation/command_forwarder.h"
#include "battle/simulation/game_simulation_context.h"
#include "battle/simulation/mana_manager.h"
#include "battle/simulation/rune_factory.h"
#include "lockstep/simulation/lockstep_simulation.h"
#include "ui/battle/gameplay_hud.h"
#include "ui/battle/mana_display.h"
#include "ui/battle/kingdom_benefit_ui.h"
#include "ui/battle/rune_activation_ui.h"

namespace Quarrystone::Drovn::Game {

namespace SDD = SharedDataDefinitions;

// Needs hub to be set. It clears what the last battle left, then reads both runes before
// SetUpRuneDisplays, which works from pRuneId and oRuneId; in the other order the buttons would be
// bound to the previous battle's runes. DisableKingdomBenefitsPastStart reads the duration stored
// here, so it has to run later.
void BattleRunePanels::BindBattle() {
    GameSimulationContext* const context = hub->context;
    const int32_t playerId = hub->playerId;
    playingPlayerKBenefitTimeout = playingOpponentKBenefitTimeout = false;
    playingPlayerRuneTimeout = playingOpponentRuneTimeout = false;
    // The largest int64 is an end frame no simulation reaches; it stands for no activation until
    // RuneActivated writes a real one.
    lastRuneFramePlayer = lastRuneFrameOpponent = std::numeric_limits<int64_t>::max();
    const SDD::MatchRuleset* match =
        context && context->ruleset && context->ruleset->MatchRuleset ? &*context->ruleset->MatchRuleset : nullptr;
    // Integer division keeps whole seconds: 10500 ms gives 10. Without a match ruleset the
    // duration is 0.
    kingdomBenefitDuration = match ? match->StartGameEndTime / 1000 : 0;
    // Gives 0 when the context, the side's profile or its deck is missing, or when the side is not
    // 0 or 1. Ids below 1 count as no rune, so SetUpRuneDisplays then resets the button instead of
    // binding it.
    const auto deckRune = [&](int32_t side) {
        if (!context || side < 0 || side > 1 || !context->playerProfiles[side] ||
            !context->playerProfiles[side]->ActiveDeck)
            return 0;
        return context->playerProfiles[side]->ActiveDeck->RuneId;
    };
    pRuneId = deckRune(playerId);
    // The other side is 1 - playerId. A playerId of -1 gives 2 here, and deckRune's range check
    // refuses both values.
    oRuneId = deckRune(1 - playerId);
    SetUpRuneDisplays();
}

void BattleRunePanels::OnCreate() {
    // Subscribed once, to the bridge's own event. A new battle only attaches the bridge to its
    // factory, so the handler is not added a second time.
    runeActivated_.event().Subscribe([this](int32_t id, int64_t endFrame) { RuneActivated(id, endFrame); });
}

void BattleRunePanels::FollowRuneFactory() {
    GameSimulationContext* const context = hub->context;
    if (context && context->battleServices.runeFactory) runeActivated_.Attach(context->battleServices.runeFactory->RuneActivated);
}

// The rune factory goes with the context, and its subscription with it: let go without touching it.
void BattleRunePanels::ContextRemoved() { runeActivated_.Forget(); }

void BattleRunePanels::SetUpRuneDisplays() {
    GameSimulationContext* const context = hub->context;
    const int32_t playerId = hub->playerId;
    const auto setUp = [this, context, playerId](RuneActivationUI* rune, bool isPlayer) {
        if (!rune) return;
        // Read once, as it decides both whether the button shows and which effect state it ends
        // in. A rune already played is no longer available, so without this test the button of a
        // rune still running would be hidden.
        const bool active = RuneActive(isPlayer);
        if (RuneAvailable(isPlayer) || active) {
            rune->object().SetActive(true);
            rune->SetEntranceVisuals();
        } else {
            rune->DeactivateEffect();
            rune->Disable();
            rune->object().SetActive(false);
        }
        // From here on a hidden button is treated like a shown one, so it already carries its rune
        // if it is made visible later.
        const int32_t side = isPlayer ? playerId : 1 - playerId;
        const int32_t runeId = isPlayer ? pRuneId : oRuneId;
        const SDD::PlayerProfile* profile =
            context && (side == 0 || side == 1) && context->playerProfiles[side] ? &*context->playerProfiles[side] : nullptr;
        if (runeId < 1 || !context || !context->ruleset) {
            rune->ResetUI();
        } else {
            const int32_t level = profile && profile->ActiveDeck ? profile->ActiveDeck->RuneLevel : 0;
            rune->Initialize(hub.get(), runeId, *context->ruleset, !isPlayer, profile ? profile->DisplayLevel() : 1, level);
        }
        // An effect already running at set-up, as in a rejoined battle, goes through
        // ActivateEffectImmediate; a new activation goes through SetActivated in RuneActivated.
        if (active) rune->ActivateEffectImmediate();
        else rune->DeactivateEffect();
    };
    setUp(playerRune.get(), true);
    setUp(opponentRune.get(), false);
}

void BattleRunePanels::UpdateRuneCooldownRadial() {
    GameSimulationContext* const context = hub->context;
    const int32_t playerId = hub->playerId;
    if (!playerRune || pRuneId < 1 || !context || !context->ruleset || !context->battleServices.manaManager) return;
    const SDD::RuneRule* rule = context->ruleset->GetRuneRule(pRuneId);
    if (!rule) return;
    const ManaManager& mana = *context->battleServices.manaManager;
    // Mana already spent is taken off first. With 3 left and a cost of 4 the radial gets 1 - 3/4 =
    // 0.25; with 4 or more it gets 0. A free rune with no negative balance takes the 0 branch, so
    // nothing is divided by its cost.
    const float available = mana.GetPlayerManaFloat(playerId) - mana.GetPlayerSpentManaFloat(playerId);
    const auto cost = static_cast<float>(rule->ManaCost);
    playerRune->SetPortraitCooldownRadial(available < cost ? 1.0f - available / cost : 0.0f);
}

void BattleRunePanels::DisableKingdomBenefitsPastStart() {
    GameSimulationContext* const context = hub->context;
    if (!context || !context->lockstepSimulation) return;
    const int32_t fps = context->lockstepSimulation->SimulationFramesPerSecond();
    if (fps <= 0) return;
    // Both sides become floats before the division, which keeps fractions of a second: frame 50 at
    // 20 frames per second is 2.5.
    const float t = static_cast<float>(context->lockstepSimulation->SimulationFrame()) / static_cast<float>(fps);
    const auto shown = [](const Platform::Ref<KingdomBenefitUI>& panel) {
        return panel && panel->object().ActiveInHierarchy();
    };
    // The comparison is strict: with a duration of 10 the panels stay at 10.0 s and go at 10.05 s.
    // One visible panel is enough to disable both.
    if (static_cast<float>(kingdomBenefitDuration) < t && (shown(playerKingdomBenefit) || shown(opponentKingdomBenefit))) {
        if (playerKingdomBenefit) playerKingdomBenefit->Disable(true);
        if (opponentKingdomBenefit) opponentKingdomBenefit->Disable(true);
    }
}

// Says nothing about mana; PlayRune checks that separately. Any missing piece of the battle, or a
// rune id without a rule, counts as not available.
bool BattleRunePanels::RuneAvailable(bool isPlayerRune) const {
    const GameSimulationContext* const context = hub->context;
    const int32_t playerId = hub->playerId;
    if (!context || !context->ruleset || !context->battleServices.runeFactory) return false;
    const int32_t side = isPlayerRune ? playerId : 1 - playerId;
    if (side < 0 || side > 1) return false;
    const int32_t runeId = isPlayerRune ? pRuneId : oRuneId;
    const SDD::RuneRule* rule = context->ruleset->GetRuneRule(runeId);
    if (!rule || !context->ruleset->MatchRuleset || !context->lockstepSimulation) return false;
    const SDD::MatchRuleset& match = *context->ruleset->MatchRuleset;
    const int32_t fps = context->lockstepSimulation->SimulationFramesPerSecond();
    if (fps <= 0) return false;
    const float t = static_cast<float>(context->lockstepSimulation->SimulationFrame()) / static_cast<float>(fps);
    // Both ends belong to the window, after the limits are cut to whole seconds: an end of 60500
    // ms becomes 60, so 60.0 s passes and 60.05 s does not. The runePlayed flag closes the window
    // for that side alone.
    return static_cast<float>(match.StartRunePlayableTime / 1000) <= t &&
           t <= static_cast<float>(match.EndRunePlayableTime / 1000) &&
           !context->battleServices.runeFactory->runePlayed[side];
}

bool BattleRunePanels::RuneActive(bool isPlayerRune) const {
    const GameSimulationContext* const context = hub->context;
    const int32_t playerId = hub->playerId;
    if (!context || !context->battleServices.runeFactory) return false;
    const int32_t side = isPlayerRune ? playerId : 1 - playerId;
    if (side < 0 || side > 1) return false;
    return context->battleServices.runeFactory->runeActivationMsRemaining[side] > 0;
}

// Any id other than the local player's counts as the opponent's. The flag and the end frame are
// updated even when the side has no button.
void BattleRunePanels::RuneActivated(int32_t id, int64_t endDisplayFrame) {
    if (id == hub->playerId) {
        playingPlayerRuneTimeout = false;
        if (playerRune) playerRune->SetActivated(true);
        lastRuneFramePlayer = endDisplayFrame;
    } else {
        playingOpponentRuneTimeout = false;
        if (opponentRune) opponentRune->SetActivated(true);
        lastRuneFrameOpponent = endDisplayFrame;
    }
}

void BattleRunePanels::PlayRune() {
    GameSimulationContext* const context = hub->context;
    const int32_t playerId = hub->playerId;
    if (!context || !context->ruleset || !hub->commandForwarder || !context->battleServices.manaManager) return;
    const SDD::RuneRule* rule = context->ruleset->GetRuneRule(pRuneId);
    if (!rule) return;
    const float own = context->battleServices.manaManager->GetPlayerManaFloat(playerId);
    // Too little mana brings the warning even outside the rune window. With enough mana but no
    // available rune, neither branch runs and the tap does nothing.
    if (RuneAvailable(true) && own >= static_cast<float>(rule->ManaCost)) hub->commandForwarder->PlayerActionPlayRune();
    else if (own < static_cast<float>(rule->ManaCost)) hub->mana->ShowLowManaWarning(rule->ManaCost);
}

void BattleRunePanels::InitializeKingdomBenefitUI(int32_t pId, KingdomBenefitUI& benefitUI) {
    GameSimulationContext* const context = hub->context;
    const int32_t playerId = hub->playerId;
    // An id other than 0 or 1, or a side without a profile, leaves the panel as it was.
    if (!context || !context->ruleset || (pId != 0 && pId != 1) || !context->playerProfiles[pId]) return;
    const SDD::MatchRuleset* match = context->ruleset->MatchRuleset ? &*context->ruleset->MatchRuleset : nullptr;
    benefitUI.Initialize(static_cast<SDD::KingdomId>(context->playerProfiles[pId]->CurrentKingdom), *context->ruleset,
                         match ? match->StartGameEndTime / 1000 : 0, pId != playerId);
}

}  // namespace Quarrystone::Drovn::Game
