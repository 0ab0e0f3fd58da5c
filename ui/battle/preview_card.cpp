/*
 * Fills a small card face from a rule and a player's deck, places it by two changes of parent,
 * then runs a scale tween and a countdown routine side by side. The countdown ends the showing by
 * setting the canvas group's alpha to zero, and MoveToPos uses the same countdown as its blend
 * factor. OnCreate has to come first, because it finds the rectangle and the canvas group that the
 * other methods work on.
 */
#include "ui/battle/preview_card.h"

#include <string>

#include "battle/simulation/game_simulation_context.h"
#include "platform/text/localization.h"
#include "platform/text/text_format.h"
#include "platform/tween/tween.h"
#include "rules/names.h"
#include "ui/toolkit/member_tween.h"
#include "ui/toolkit/screen_parts.h"
#include "ui/toolkit/sprite_manager.h"

namespace Quarrystone::Drovn::Game {

namespace SDD = SharedDataDefinitions;

namespace {

}  // namespace

void PreviewCardUI::OnCreate() {
    if (auto* rect = object().Find<Platform::RectTransform>()) uiTrans = *rect;
    Platform::CanvasGroup* group = object().Find<Platform::CanvasGroup>();
    if (!group) group = &object().Add<Platform::CanvasGroup>();
    uiCanvG = *group;
    uiCanvG->alpha = 0.0f;
}

void PreviewCardUI::LoadCardUI(int32_t card, const SDD::CardRule& rule, const GameSimulationContext* gameContext,
                               int32_t pId, glm::vec2 /*destination*/, Platform::RectTransform& origin) {
    Platform::Engine& eng = engine();
    cardId = card;
    playerId = pId;
    if (SpriteManager* sprites = SpriteManager::instance(eng))
        sprites->SetCardArt(card, cardArt.get(), cardBorder.get(), ulmogBorder.get());
    if (manaCostText) manaCostText->SetText(std::to_string(rule.ManaCost));
    // The deck's level, unboosted (the card of the day shows its deck level here too).
    if (levelText && gameContext && (pId == 0 || pId == 1)) {
        const auto& profile = gameContext->playerProfiles[static_cast<size_t>(pId)];
        if (profile && profile->ActiveDeck && profile->ActiveDeck->SpellCards)
            for (const SDD::PublicCard& entry : *profile->ActiveDeck->SpellCards)
                if (entry.CardId == card) {
                    // Deck levels count from zero and are shown from one, so an entry with Level 0
                    // reads as 1.
                    levelText->SetText(Platform::FormatText(Toolkit::TextOrKey(eng, "LevelDisplay"), {entry.Level + 1}));
                    break;
                }
    }
    if (titleText && rule.CardId >= 0 && static_cast<size_t>(rule.CardId) < SDD::Names::CardNames.size())
        titleText->SetText(Toolkit::TextOrKey(eng, std::string(SDD::Names::CardNames[static_cast<size_t>(rule.CardId)]) + "_Name"));

    // The previous showing left the scale at zero, so the face must be full size again before it
    // is placed and shrunk.
    Platform::Transform& own = object().transform();
    own.SetLocalScale({1, 1, 1});
    own.SetLocalRotation(glm::quat(1, 0, 0, 0));
    if (uiCanvG) uiCanvG->alpha = 1.0f;

    // Over the origin, then under the in-battle object where it was put.
    own.SetParent(&origin.object().transform(), true);
    // Half the face's own size, so a face of 100 by 140 goes to (50, 70) within the origin.
    if (uiTrans) uiTrans->SetAnchoredPosition(uiTrans->sizeDelta() * 0.5f);
    if (gameUI && gameUI->inGameDisabler) own.SetParent(&gameUI->inGameDisabler->transform(), true);

    Platform::Tweens& tweens = Platform::Tweens::Of(eng);
    Toolkit::TweenLocalScale(tweens, own, {0, 0, 0}, ShownSeconds).SetUnscaled().SetTarget(object());
    // A countdown left from an earlier call would make the new face invisible too early.
    if (hiding_) StopRoutine(hiding_);
    hiding_ = StartRoutine(HideAfterDelay());
}

void PreviewCardUI::MoveToPos(glm::vec2 destination) {
    if (!uiTrans) return;
    const glm::vec2 current = uiTrans->anchoredPosition();
    // With timeLeft at 0.5, a face at x 0 sent to x 100 lands on 50; later calls cover a smaller
    // share of what remains.
    uiTrans->SetAnchoredPosition(current + (destination - current) * timeLeft);
}

Platform::Routine PreviewCardUI::HideAfterDelay() {
    timeLeft = ShownSeconds;
    while (timeLeft > 0.0f) {
        timeLeft -= engine().time().Delta();
        co_await Platform::NextFrame();
    }
    if (uiCanvG) uiCanvG->alpha = 0.0f;
}

}  // namespace Quarrystone::Drovn::Game
