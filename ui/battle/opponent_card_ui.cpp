#include "ui/battle/opponent_card_ui.h"

#include <algorithm>

#include "battle/simulation/card_factory.h"
#include "battle/simulation/game_simulation_context.h"
#include "platform/text/localization.h"
#include "platform/tween/tween.h"
#include "presentation/tutorial.h"
#include "ui/battle/gameplay_hud.h"
#include "ui/battle/hud_support.h"
#include "ui/toolkit/member_tween.h"
#include "ui/toolkit/sprite_manager.h"

namespace Quarrystone::Drovn::Game {

namespace SDD = SharedDataDefinitions;

namespace {

// The localized level line, or the bare number while the table lacks (or breaks) the text.
std::string OpponentLevelText(Platform::Engine& engine, int32_t shownLevel) {
    const Platform::Localization& table = Platform::Localization::Of(engine);
    if (table.Has("LevelDisplay")) {
        try {
            return table.Format("LevelDisplay", {shownLevel});
        } catch (const std::exception&) {
        }
    }
    return std::to_string(shownLevel);
}

const SDD::PublicDeck* OpponentDeckOf(const GameSimulationContext* context, int32_t player) {
    if (!context || player < 0 || player > 1 || !context->playerProfiles[player]) return nullptr;
    const auto& deck = context->playerProfiles[player]->ActiveDeck;
    return deck ? &*deck : nullptr;
}

}  // namespace

// ----- the spell card -----

void OpponentCardUI::InitializeUI(int32_t cardId, int32_t opponentPlayerId, GameSimulationContext* context,
                                  GameplayHud* hub) {
    gameUI = hub ? Platform::Ref<GameplayHud>(*hub) : Platform::Ref<GameplayHud>();
    const SDD::CardRule* rule = context && context->ruleset ? context->ruleset->GetCardRule(cardId) : nullptr;
    if (displayName) displayName->SetText(HudSupport::CardTitle(engine(), rule ? rule->CardId : cardId));
    const int32_t cost = context && context->battleServices.cardFactory
                             ? context->battleServices.cardFactory->GetCardManaCost(cardId, opponentPlayerId)
                             : (rule ? rule->ManaCost : 0);
    if (manaCost) manaCost->SetText(std::to_string(cost));
    const SDD::PublicDeck* deck = OpponentDeckOf(context, opponentPlayerId);
    const SDD::PublicCard* played = nullptr;
    if (deck && deck->SpellCards)
        for (const SDD::PublicCard& card : *deck->SpellCards)
            if (card.CardId == cardId) {
                played = &card;
                break;
            }
    if (played && context) {
        const int32_t level = context->GetCardBoostedLevel(opponentPlayerId, cardId, played->Level);
        const bool cardOfTheDay = context->IsCardBoosted(opponentPlayerId, cardId);
        const bool yellow = cardOfTheDay || deck->SpellsBoosted || (rule && cost != rule->ManaCost);
        if (levelText) {
            levelText->SetText(OpponentLevelText(engine(), level + 1));
            levelText->color = yellow ? BoostedLevelColor : Platform::Colors::White;
        }
        if (SpriteManager* sprites = SpriteManager::instance(engine()))
            sprites->SetCardArt(cardId, cardArt.get(), border.get(), ulmogBorder.get(), cardOfTheDay);
    }
    StartRoutine(ShowOpponentCardPlayed());
    engine().Destroy(object(), opponentCardSlideInTime + opponentCardHoldInTime + opponentCardFadeTime);
}

Platform::Routine OpponentCardUI::ShowOpponentCardPlayed() {
    Platform::Transform& t = transform();
    const auto* rect = object().Find<Platform::RectTransform>();
    const glm::vec3 start{0.0f, (rect ? rect->rect().height : 0.0f) + yOffset, 0.0f};
    float elapsed = 0.0f;
    t.SetLocalPosition(start);
    while (elapsed < opponentCardSlideInTime) {
        co_await Platform::NextFrame();
        elapsed += engine().time().Delta();
        const float k = opponentCardSlideInTime > 0.0f ? std::min(elapsed / opponentCardSlideInTime, 1.0f) : 1.0f;
        t.SetLocalPosition(start * (1.0f - k));
    }
    t.SetLocalPosition({0, 0, 0});
    co_await Platform::WaitSeconds(opponentCardHoldInTime);
    elapsed = 0.0f;
    while (elapsed < opponentCardFadeTime) {
        co_await Platform::NextFrame();
        elapsed += engine().time().Delta();
        if (canvasGroup) canvasGroup->SetAlpha(std::max(0.0f, 1.0f - elapsed / opponentCardFadeTime));
    }
    if (canvasGroup) canvasGroup->SetAlpha(0.0f);
}

void OpponentCardUI::OnDisabled() {
    if (!object().IsDestroyed()) engine().Destroy(object());
}

// ----- the unit card -----

void OpponentUnitCardUI::Initialize(const std::string& level, int32_t cardId, int32_t, bool cardBoosted,
                                    bool cardOfTheDay) {
    if (cardLevel) {
        cardLevel->SetText(level);
        cardLevel->color = cardBoosted || cardOfTheDay ? BoostedLevelColor : Platform::Colors::White;
    }
    if (SpriteManager* sprites = SpriteManager::instance(engine())) sprites->SetCardArt(cardId, cardIcon.get(), cardOfTheDay);
    DOEnter();
}

void OpponentUnitCardUI::DOEnter() {
    Platform::Tweens& tweens = Platform::Tweens::Of(engine());
    Platform::Ref<OpponentUnitCardUI> self(*this);
    if (auto* rect = object().Find<Platform::RectTransform>())
        enterTweener = TweenAnchoredPosition(tweens, *rect, {0.0f, 0.0f}, enterTweenDuration)
                           .SetEase(enterTweenEase)
                           .OnComplete([self] {
                               if (self) self->OnEnterComplete();
                           });
    if (canvasGroup) fadeTweener = TweenAlpha(tweens, *canvasGroup, 1.0f, fadeTweenDuration).SetEase(fadeTweenEase);
    state = AnimState::Entering;
}

void OpponentUnitCardUI::OnEnterComplete() {
    // A card sent to its fade while it was still entering keeps fading.
    if (state != AnimState::Entering) return;
    state = AnimState::Delaying;
    if (object().ActiveInHierarchy()) wait_ = StartRoutine(WaitForDelay());
}

Platform::Routine OpponentUnitCardUI::WaitForDelay() {
    co_await Platform::WaitSeconds(removeDelay);
    wait_ = {};
    state = AnimState::Exiting;
    Remove();
}

void OpponentUnitCardUI::Remove() {
    if (state == AnimState::Delaying) {
        if (wait_) StopRoutine(wait_);
        wait_ = {};
    }
    state = AnimState::Exiting;
    fadeTweener.Kill();
    if (!canvasGroup) {
        engine().Destroy(object());
        return;
    }
    Platform::Ref<Platform::GameObject> card(object());
    Platform::Engine* eng = &engine();
    fadeTweener = TweenAlpha(Platform::Tweens::Of(engine()), *canvasGroup, 0.0f, fadeTweenDuration)
                      .SetEase(enterTweenEase)
                      .OnComplete([eng, card] {
                          if (card) eng->Destroy(*card);
                      });
}

// ----- the four slots -----

void OpponentSpawnDisplayUI::ShowUnitSpawn(const std::string& level, int32_t cardId, int32_t cardIndex,
                                           bool cardBoosted, bool cardOfTheDay) {
    const TutorialUI* tutorial = TutorialUI::instance(engine());
    if (tutorial && tutorial->delayTimerUI) return;   // the first tutorial match
    if (cardIndex < 0 || cardIndex >= static_cast<int32_t>(unitCardPositions.size())) {
        engine().log().Warning("OpponentSpawnDisplayUI: no slot " + std::to_string(cardIndex));
        return;
    }
    ClearActiveUIs(cardIndex);
    const auto slot = static_cast<size_t>(cardIndex);
    if (!unitCardTemplate || !unitCardPositions[slot]) return;
    Platform::GameObject& made = engine().Instantiate(unitCardTemplate, &unitCardPositions[slot]->transform(), true);
    made.transform().SetLocalScale({1, 1, 1});
    if (auto* rect = made.Find<Platform::RectTransform>()) rect->SetAnchoredPosition({0.0f, startingYOffset});
    OpponentUnitCardUI* card = made.Find<OpponentUnitCardUI>();
    if (!card) {
        engine().Destroy(made);
        return;
    }
    card->Initialize(level, cardId, cardIndex, cardBoosted, cardOfTheDay);
    activeOpponentUIs[slot] = *card;
}

void OpponentSpawnDisplayUI::ClearActiveUIs(int32_t cardIndex) {
    if (cardIndex < 0 || cardIndex >= static_cast<int32_t>(activeOpponentUIs.size())) return;
    auto& slot = activeOpponentUIs[static_cast<size_t>(cardIndex)];
    if (slot) slot->Remove();
    slot = {};
}

// ----- the hub's share -----

void GameplayHud::ShowOpponentCardPlayed(int32_t cardId) {
    if (!opponentCardContainer || !opponentCardContainer->object().ActiveInHierarchy() || !opponentCardTemplate) return;
    Platform::GameObject& made = engine().Instantiate(opponentCardTemplate, &opponentCardContainer->transform(), false);
    made.transform().SetLocalScale({1, 1, 1});
    if (auto* rect = made.Find<Platform::RectTransform>()) rect->SetAnchoredPosition({0, 0});
    if (OpponentCardUI* card = made.Find<OpponentCardUI>()) card->InitializeUI(cardId, 1 - playerId, context, this);
}

void GameplayHud::ShowOpponentUnitPlayed(int32_t cardId, int32_t index, int32_t playerIndex) {
    if (!opponentSpawnDisplayUI || !context) return;
    const SDD::PublicDeck* deck = OpponentDeckOf(context, playerIndex);
    int32_t baseLevel = 0;
    if (deck && deck->TroopCards && index >= 0 && static_cast<size_t>(index) < deck->TroopCards->size())
        baseLevel = (*deck->TroopCards)[static_cast<size_t>(index)].Level;
    const int32_t level = context->GetCardBoostedLevel(playerIndex, cardId, baseLevel) + 1;
    opponentSpawnDisplayUI->ShowUnitSpawn(std::to_string(level), cardId, index, deck && deck->TroopsBoosted,
                                          context->IsCardBoosted(playerIndex, cardId));
}

// ----- templates -----

namespace {

using Toolkit::Node;
namespace Anchor = Toolkit::Anchor;

using HudParts::Label;

}  // namespace

Platform::Prefab OpponentCardTemplate(OpponentPlayLook l) {
    using C = OpponentCardUI;
    return Toolkit::PrefabOf(std::move(
        Node("")
            .Anchors(Anchor::Center, Anchor::Center)
            .Size(l.cardSize)
            .With<OpponentCardUI>()
            .Group(1, true, false)
            .Image(l.cardBorder)
            .Hits(false)
            .Bind(&C::canvasGroup)
            .Bind(&C::border)
            .Children(Node("Art")
                          .Anchors(Anchor::BottomLeft, Anchor::TopRight)
                          .Size(l.cardArtInset)
                          .Image(l.cardArt)
                          .Hits(false)
                          .Bind(&C::cardArt),
                      Node("UlmogBorder")
                          .Stretch()
                          .Image(l.cardUlmogBorder)
                          .Hits(false)
                          .Configure<Platform::Image>([](Platform::Image& i) { i.SetEnabled(false); })
                          .Bind(&C::ulmogBorder),
                      Label("Cost", l.cardCost).Bind(&C::manaCost),
                      Label("Name", l.cardName).Bind(&C::displayName),
                      Label("Level", l.cardLevel).Bind(&C::levelText))));
}

Platform::Prefab OpponentUnitCardTemplate(OpponentPlayLook l) {
    using U = OpponentUnitCardUI;
    return Toolkit::PrefabOf(std::move(Node("")
                                           .Anchors(Anchor::Center, Anchor::Center)
                                           .Size(l.unitSize)
                                           .With<OpponentUnitCardUI>()
                                           .Group(0, true, false)
                                           .Image(l.unitIcon)
                                           .Hits(false)
                                           .Bind(&U::canvasGroup)
                                           .Bind(&U::cardIcon)
                                           .Children(Label("Level", l.unitLevel).Bind(&U::cardLevel))));
}

Toolkit::Node OpponentCardArea(OpponentPlayLook l) {
    return std::move(Node("OpponentCardArea").Anchor(Anchor::TopRight).Size(l.cardSize).At(l.cardAreaAt));
}

Toolkit::Node OpponentSpawnDisplay(OpponentPlayLook l) {
    std::vector<Node> slots;
    for (size_t i = 0; i < std::tuple_size_v<decltype(OpponentSpawnDisplayUI::unitCardPositions)>; ++i) {
        slots.push_back(Node("Slot" + std::to_string(i))
                            .Anchors(Anchor::Top, Anchor::Top)
                            .Size(l.unitSize)
                            .At({0, l.firstSlotY - l.slotSpacing * static_cast<float>(i)})
                            .Bind(&OpponentSpawnDisplayUI::unitCardPositions, i));
    }
    return std::move(Node("OpponentSpawnDisplay")
                         .Anchor(Anchor::TopLeft)
                         .Size(l.slotsSize)
                         .At(l.slotsAt)
                         .With<OpponentSpawnDisplayUI>()
                         .Configure<OpponentSpawnDisplayUI>(
                             [l](OpponentSpawnDisplayUI& display) { display.unitCardTemplate = OpponentUnitCardTemplate(l); })
                         .Children(std::move(slots)));
}

}  // namespace Quarrystone::Drovn::Game
