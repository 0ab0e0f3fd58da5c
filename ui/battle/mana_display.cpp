// The battle display's mana: the ten crystals and the count, the hand cards' affordability, the
// cost radials, the mana-boost flights and the low-mana warning.

#include <algorithm>
#include <cmath>
#include <string>

#include "battle/simulation/card_factory.h"
#include "battle/simulation/deck_dealer.h"
#include "battle/simulation/game_simulation_context.h"
#include "battle/simulation/mana_manager.h"
#include "lockstep/simulation/lockstep_simulation.h"
#include "ui/battle/card_playable_zone.h"
#include "ui/battle/card_ui.h"
#include "ui/battle/gameplay_hud.h"
#include "ui/battle/hand_cards.h"
#include "ui/battle/hud_flights.h"
#include "ui/battle/mana_display.h"
#include "ui/battle/placement_zone.h"
#include "ui/battle/rune_hub.h"
#include "ui/battle/hud_support.h"
#include "ui/battle/spawn_unit_button.h"
#include "ui/toolkit/member_tween.h"

namespace Quarrystone::Drovn::Game {

using HudSupport::Show;

// A stored -1 equals no fill that UpdateManaUI passes, since those run from 0 to 1, so the
// comparison in SetManaCrystalFill lets the first write of each slot through.
void ManaDisplay::BindBattle() {
    lastManaCrystalFill.assign(10, -1.0f);
    // ShowManaFull puts the shine back to this position before it starts a run.
    if (manaFullShine1) manaFullShineStartPos = manaFullShine1->anchoredPosition();
    HideManaFull();
    HideLowManaWarning();
}

// Everything here is drawn from the mana held less the mana already spent but still pending. With
// 6.4 held and 2 spent, 4.4 is available: the count reads 4, slots 1 to 4 are full, slot 5 is
// filled to 0.4 and slots 6 to 10 are empty.
void ManaDisplay::UpdateManaUI() {
    GameSimulationContext* const context = hub->context;
    const int32_t playerId = hub->playerId;
    if (!context || !context->battleServices.manaManager) return;
    ManaManager& manaManager = *context->battleServices.manaManager;
    const float available = manaManager.GetPlayerManaFloat(playerId) - manaManager.GetPlayerSpentManaFloat(playerId);
    const int32_t shown = static_cast<int32_t>(std::floor(available));
    // Card costs are whole numbers, so a change in mana can alter what is affordable only when the
    // rounded-down amount changes. The pop, the hand's look, the number and the full bar therefore
    // wait for that step, while the crystals below are refreshed on each call.
    if (shown != lastmana) {
        StartManaPopTween();
        UpdateCardManaUI();
        // Pending spends larger than the mana held would make the rounded-down amount negative;
        // the label then reads 0.
        const int32_t count = std::max(shown, 0);
        if (currentManaText) currentManaText->SetText(std::to_string(count));
        if (count == 10) ShowManaFull();
        else HideManaFull();
    }
    lastmana = shown;

    for (int32_t i = 0; i < 10; ++i) {
        if (i < shown) {
            SetManaCrystalFill(i + 1, 1.0f);
            Show(filledManaSlots[static_cast<size_t>(i)], true);
        } else if (i == shown) {
            // The one crystal in progress takes the fraction. At 10 or more there is none, because
            // the loop ends at index 9.
            SetManaCrystalFill(i + 1, available - static_cast<float>(shown));
        } else {
            SetManaCrystalFill(i + 1, 0.0f);
            Show(filledManaSlots[static_cast<size_t>(i)], false);
        }
    }

    // The boosts stay listed until the next simulation frame begins: fly each list once.
    const int64_t frame = context->lockstepSimulation ? context->lockstepSimulation->SimulationFrame() : 0;
    // The player id is checked because 1 - playerId names the other side only for 0 and 1. Without
    // a lockstep simulation the frame reads 0, which still differs from the initial -1.
    if (manaManager.ManaBoostsArePending() && frame != manaBoostsFlownFrame && (playerId == 0 || playerId == 1)) {
        manaBoostsFlownFrame = frame;
        const Platform::Ref<Platform::RectTransform> ownTarget =
            manaFullCrystal ? Platform::Ref<Platform::RectTransform>(Platform::RectOf(*manaFullCrystal))
                            : Platform::Ref<Platform::RectTransform>();
        for (const Lockstep::Math::Vector2Fixed& at : manaManager.GetPendingManaBoosts(playerId))
            hub->flights->ShowManaBoostEffect(Vector2FixedEngineExtensions::ToVector3(at), ownTarget);
        const Platform::Ref<Platform::RectTransform> otherTarget =
            hub->opponentLevelLabel ? Platform::Ref<Platform::RectTransform>(Platform::RectOf(hub->opponentLevelLabel->object()))
                               : Platform::Ref<Platform::RectTransform>();
        for (const Lockstep::Math::Vector2Fixed& at : manaManager.GetPendingManaBoosts(1 - playerId))
            hub->flights->ShowManaBoostEffect(Vector2FixedEngineExtensions::ToVector3(at), otherTarget);
        manaManager.ClearPendingManaBoosts();
    }
    Show(manaSpeedBoost, manaManager.GetActiveManaTowerCount(playerId) > 0);
}

void ManaDisplay::SetManaCrystalFill(int32_t manaSlot, float fillAmount) {
    if (manaSlot < 1 || manaSlot > 10) return;
    const size_t index = static_cast<size_t>(manaSlot - 1);
    // The list is empty until BindBattle has run; slots added here get the same -1 and so are
    // written on first use.
    if (lastManaCrystalFill.size() < 10) lastManaCrystalFill.resize(10, -1.0f);
    if (lastManaCrystalFill[index] == fillAmount) return;
    lastManaCrystalFill[index] = fillAmount;
    Platform::Image* crystal = manaCrystalFill[index].get();
    if (!crystal) return;
    crystal->SetFillAmount(fillAmount);
    // Between the two limits the tint stays as it was: a crystal filling up from empty remains
    // grey until it is full, and one draining from full remains white until it is empty.
    if (fillAmount < 0.01f) crystal->SetColor({0.65f, 0.65f, 0.65f, 1.0f});
    else if (fillAmount > 0.99f) crystal->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
}

// A punch still running is rewound before it is killed. Killed halfway, it would leave the
// container at a distorted scale, and the next punch would take that as its resting size.
void ManaDisplay::StartManaPopTween() {
    if (manaPopTween.IsActive()) {
        manaPopTween.Rewind();
        manaPopTween.Kill();
    }
    if (!manaTotalContainer) return;
    manaPopTween = Toolkit::PunchLocalScale(Platform::Tweens::Of(engine()), manaTotalContainer->transform(),
                                             glm::vec3(manaPopTweenSize), manaPopTweenDuration, 10, 1.0f);
}

void ManaDisplay::ShowManaFull() {
    Show(manaFullCrystal, true);
    Show(manaFullBar, true);
    if (!manaFullShine1) return;
    manaFullShine1->SetAnchoredPosition(manaFullShineStartPos);
    // The old run is killed before a new one starts, or two endless tweens would move the same
    // rectangle.
    manaFullShine1Tween.Kill();
    // The run ends at twice the bar's width: a bar 300 wide sends the shine to x = 600 in 1.5
    // seconds, then it starts over.
    const float end = manaFullBar ? 2.0f * Platform::RectOf(*manaFullBar).rect().width : 0.0f;
    manaFullShine1Tween = TweenAnchoredX(Platform::Tweens::Of(engine()), *manaFullShine1, end, 1.5f)
                              .SetLoops(-1, Platform::LoopType::Restart)
                              .SetTarget(manaFullShine1->object());
}

void ManaDisplay::HideManaFull() {
    Show(manaFullCrystal, false);
    // The shine loops without end, so it has to be killed here; hiding the bar does not stop it.
    manaFullShine1Tween.Kill();
    manaFullShine1Tween = {};
    Show(manaFullBar, false);
}

// Two different tests are made for a card. Its playable look subtracts pending spends, the
// placement zone's readiness does not. With 5 mana held, 3 of it pending, a card of cost 4 looks
// unplayable (4 > 2) while its zone counts as ready (5 > 4).
void ManaDisplay::UpdateCardManaUI() {
    GameSimulationContext* const context = hub->context;
    const int32_t playerId = hub->playerId;
    if (!context || !context->battleServices.manaManager || !context->battleServices.cardFactory ||
        !context->battleServices.deckDealer)
        return;
    const ManaManager& mana = *context->battleServices.manaManager;
    const CardFactory& factory = *context->battleServices.cardFactory;
    const float own = mana.GetPlayerManaFloat(playerId);
    const float available = own - mana.GetPlayerSpentManaFloat(playerId);
    for (int32_t slot = 0; slot < 3; ++slot) {
        CardUI* card = hub->hand->cardDisplays[static_cast<size_t>(slot)].get();
        if (!card) continue;
        const int32_t cost =
            factory.GetCardManaCost(context->battleServices.deckDealer->GetCardInSlot(playerId, slot), playerId);
        const bool playable = static_cast<float>(cost) <= available;
        if (playable != card->isPlayable) card->SetIsPlayableVisuals(playable);
        if (hub->placement->playableZone && card->isStaged) hub->placement->playableZone->UpdateWholeMapColor(playable);
        if (slot == hub->hand->DisplayedCardIndex) {
            const bool ready = own > static_cast<float>(cost);
            // The zone is redrawn only when readiness flips, not on each refresh.
            if (ready != displayedCardManaReady) {
                displayedCardManaReady = ready;
                hub->placement->UpdatePlayableZone();
            }
        }
    }
    // With no card displayed the flag falls back to false, so the next displayed card that is
    // ready counts as a change and redraws the zone.
    if (hub->hand->DisplayedCardIndex < 0) displayedCardManaReady = false;
}

// A radial shows the missing share of the cost: with 3 mana available, a cost of 4 gives 1 - 3/4 =
// 0.25. Spawn buttons drop to 0 as soon as the cost is met.
void ManaDisplay::UpdateCooldownRadials() {
    GameSimulationContext* const context = hub->context;
    const int32_t playerId = hub->playerId;
    if (!context || !context->battleServices.manaManager || !context->battleServices.cardFactory) return;
    const ManaManager& mana = *context->battleServices.manaManager;
    const float available = mana.GetPlayerManaFloat(playerId) - mana.GetPlayerSpentManaFloat(playerId);
    // The share of the cost still missing; a card of no cost misses nothing.
    const auto missing = [available](float cost) { return cost > 0.0f ? 1.0f - available / cost : 0.0f; };
    for (const auto& button : hub->units->spawnButtons) {
        if (!button || button->slotIndex < 0) continue;
        const float cost = static_cast<float>(button->manaCost);
        button->SetPortraitCooldownRadial(available >= cost ? 0.0f : missing(cost));
    }
    for (const auto& card : hub->hand->cardDisplays) {
        if (!card || card->cardId == 0) continue;
        card->SetPortraitCooldownRadial(missing(static_cast<float>(card->GetManaCost())));
    }
    hub->runes->UpdateRuneCooldownRadial();
}

void ManaDisplay::ShowLowManaWarning(int32_t requiredMana) {
    // Clearing the previous warning first stops its tweens and sets both alphas to 0, so a
    // repeated warning starts from the beginning.
    HideLowManaWarning();
    Platform::Tweens& tweens = Platform::Tweens::Of(engine());
    if (lowManaWarning) {
        lowManaWarningFadeIn = TweenAlpha(tweens, *lowManaWarning, 1.0f, 0.25f).SetTarget(lowManaWarning->object());
        // The text is fully in at 0.25 seconds and gone at 1.25 + 0.25 = 1.5, the moment the
        // border's six passes of 0.25 end too.
        lowManaWarningFadeOut =
            TweenAlpha(tweens, *lowManaWarning, 0.0f, 0.25f).SetDelay(1.25f).SetTarget(lowManaWarning->object());
    }
    // A tenth of the width stands for one mana, so a requirement of 7 stretches the border to 0.7
    // of its parent.
    if (lowManaBorderRect) lowManaBorderRect->SetAnchorMax({static_cast<float>(requiredMana) * 0.1f, 1.0f});
    if (lowManaBorderGroup) {
        // An even number of yoyo passes brings the border back to alpha 0, where it began.
        lowManaBorderTween = TweenAlpha(tweens, *lowManaBorderGroup, 1.0f, 0.25f)
                                 .SetLoops(6, Platform::LoopType::Yoyo)
                                 .SetTarget(lowManaBorderGroup->object());
        // The callback holds its own copy of the handle, because the member may name another tween
        // by the time this one completes.
        Platform::Tween made = lowManaBorderTween;
        lowManaBorderTween.OnComplete([this, made] {
            // Only the warning's own border tween hides it (a later warning replaced this one).
            if (lowManaBorderTween == made) HideLowManaWarning();
        });
    }
}

// The tweens are killed before the alphas are written; a live one would overwrite the 0 on its
// next step.
void ManaDisplay::HideLowManaWarning() {
    lowManaWarningFadeIn.Kill();
    lowManaWarningFadeOut.Kill();
    lowManaWarningFadeIn = lowManaWarningFadeOut = {};
    if (lowManaWarning) lowManaWarning->SetAlpha(0.0f);
    lowManaBorderTween.Kill();
    lowManaBorderTween = {};
    if (lowManaBorderGroup) lowManaBorderGroup->SetAlpha(0.0f);
}

}  // namespace Quarrystone::Drovn::Game
