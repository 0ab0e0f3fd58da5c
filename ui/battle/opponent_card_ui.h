#pragma once
// What the opponent has just played: a spell card that slides into the opponent card area, holds,
// fades and destroys itself (OpponentCardUI); a troop as a small unit card in the slot of its
// troop card, sliding in, waiting, fading, or replaced at once by the next deployment of that slot
// (OpponentSpawnDisplayUI with an OpponentUnitCardUI per slot). Placeholder templates below.

#include <array>
#include <cstdint>
#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "ui/battle/hud_template_parts.h"
#include "ui/toolkit/builder.h"
#include "ui/toolkit/fold_out.h"

namespace Quarrystone::Drovn::Game {

class GameSimulationContext;
class GameplayHud;

// The level colour of a boosted, card-of-the-day or re-costed card.
inline constexpr Platform::Color BoostedLevelColor{1.0f, 0.92f, 0.016f, 1.0f};

class OpponentCardUI : public Platform::Component {
public:
    void InitializeUI(int32_t cardId, int32_t opponentPlayerId, GameSimulationContext* context, GameplayHud* gameUI);

    Platform::Ref<Platform::Text> displayName, manaCost, levelText;
    Platform::Ref<Platform::Image> border, ulmogBorder, cardArt;
    Platform::Ref<Platform::CanvasGroup> canvasGroup;
    float opponentCardSlideInTime = 0.5f;
    float opponentCardHoldInTime = 2.0f;
    float opponentCardFadeTime = 0.5f;
    float yOffset = -16.0f;
    Platform::Ref<GameplayHud> gameUI;

protected:
    void OnDisabled() override;

private:
    Platform::Routine ShowOpponentCardPlayed();
};

class OpponentUnitCardUI : public Platform::Component {
public:
    void Initialize(const std::string& cardLevel, int32_t cardId, int32_t cardIndex, bool cardBoosted,
                    bool cardOfTheDay);
    void DOEnter();
    void OnEnterComplete();
    // Fades out and destroys the card (a card still entering keeps sliding meanwhile).
    void Remove();

    Platform::Ref<Platform::Text> cardLevel;
    Platform::Ref<Platform::Image> cardIcon;
    Platform::Ref<Platform::CanvasGroup> canvasGroup;
    float enterTweenDuration = 0.3f, fadeTweenDuration = 0.3f, removeDelay = 2.5f;
    Platform::Ease enterTweenEase = Platform::Ease::OutBack, fadeTweenEase = Platform::Ease::Linear;
    Platform::Tween enterTweener, fadeTweener;
    AnimState state = AnimState::Begin;

private:
    Platform::Routine WaitForDelay();
    Platform::RoutineId wait_{};
};

class OpponentSpawnDisplayUI : public Platform::Component {
public:
    void ShowUnitSpawn(const std::string& cardLevel, int32_t cardId, int32_t cardIndex, bool cardBoosted,
                       bool cardOfTheDay);
    void ClearActiveUIs(int32_t cardIndex);

    std::array<Platform::Ref<Platform::RectTransform>, 4> unitCardPositions;
    std::array<Platform::Ref<OpponentUnitCardUI>, 4> activeOpponentUIs;
    Platform::Prefab unitCardTemplate;
    float startingYOffset = 120.0f;
};

// The placeholder cards' and areas' sizes, places and colours (y up).
struct OpponentPlayLook {
    glm::vec2 cardSize{150, 200};
    glm::vec2 cardArtInset{-16, -16};
    Platform::Color cardBorder{0.85f, 0.2f, 0.2f, 1}, cardArt{0.95f, 0.55f, 0.5f, 1}, cardUlmogBorder{1, 1, 1, 0};
    HudParts::LabelSpot cardCost{{0, 1}, {22, -22}, {40, 40}, 28};
    HudParts::LabelSpot cardName{{0.5f, 0}, {0, 24}, {150, 36}, 20};
    HudParts::LabelSpot cardLevel{{0.5f, 0}, {0, -16}, {150, 30}, 20};
    glm::vec2 unitSize{100, 100};
    Platform::Color unitIcon{0.9f, 0.3f, 0.6f, 1};
    HudParts::LabelSpot unitLevel{{0.5f, 0}, {0, 14}, {100, 28}, 22};
    glm::vec2 cardAreaAt{-30, -450};                 // from the top right, below the kingdom panel
    glm::vec2 slotsAt{20, -420}, slotsSize{110, 460};   // from the top left, below the rune panel
    float firstSlotY = -60, slotSpacing = 115;
};

// Placeholder templates: a small spell card (frame, art, name, cost, level) and a unit card (icon
// and level).
Platform::Prefab OpponentCardTemplate(OpponentPlayLook look = {});
Platform::Prefab OpponentUnitCardTemplate(OpponentPlayLook look = {});
// The opponent card area (the spell cards' place, on the right) and the display of the four unit
// card slots (along the left edge).
Toolkit::Node OpponentCardArea(OpponentPlayLook look = {});
Toolkit::Node OpponentSpawnDisplay(OpponentPlayLook look = {});

}  // namespace Quarrystone::Drovn::Game
