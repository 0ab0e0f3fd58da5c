#pragma once
// One card of the local player's spell hand: its looks, its animations, and the two ways of
// playing it (tap it, then tap the field; or drag it onto the field). The card issues no
// command: it stages itself through the battle display and hands the drop point to the
// display's placement.

#include <glm/vec2.hpp>

#include <cstdint>

#include "platform/engine/engine.h"
#include "platform/engine/ref.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/events.h"
#include "platform/ui/graphic.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game {

class GameplayHud;
class GameSimulationContext;

class CardUI final : public Platform::Component,
                     public Platform::IPointerDownHandler,
                     public Platform::IPointerUpHandler,
                     public Platform::IBeginDragHandler,
                     public Platform::IDragHandler,
                     public Platform::IEndDragHandler {
public:
    // Class-wide: the one card being dragged, or none.
    struct Shared {
        Platform::Ref<CardUI> currentDragObject;
    };
    static Shared& shared(Platform::Engine& engine) { return engine.Statics<Shared>(); }

    static constexpr float DragRaise = 60.0f;        // the drop point sits this far above the finger
    static constexpr float DragThreshold = 50.0f;    // pixels between raised points
    static constexpr float FlickSeconds = 0.25f;     // of real time
    static constexpr float CancelFraction = 0.18f;   // of the screen's height, from the bottom

    void LoadCardUI(int32_t card, const SharedDataDefinitions::CardRule* rule, GameSimulationContext* gameContext,
                    int32_t player);
    void SetBasePosition();
    void SetIsPlayableVisuals(bool cardIsPlayable);
    void SetPortraitCooldownRadial(float percentTimeLeft);
    bool HaveManaForCard() const;
    int32_t GetManaCost() const;
    bool CardSpawnsUnit() const;
    bool CardPlayableZoneRestricted() const;
    bool CardRestrictedToCapturePoints() const;
    bool CardRestrictedToFarthestCapturePoint() const;
    bool CardRestrictedToBunkers() const;
    bool CardZoneIsWholeField() const;
    bool CardAnimInProgress() const;

    void StartCardStagingAnimation();
    void StartCardUnstagingAnimation();
    void StartCardPlayingAnimation();
    void StartCardHideAnim();
    void StartCardUnhideAnim();
    void StartCardDrawingAnimation();
    void StartCardDiscardingAnimation();
    void StartCardDarkenAnim();
    void StartCardUndarkenAnim();
    void KillAllMotionTweens();
    void OnPlayAnimInterrupt();
    void ResetUI();

    void OnCardPressUp(bool hotkeyActivated);
    void TryPlayCard(bool hotkeyActivated);

    // Takes the press, so that its release comes back to this card.
    void OnPointerDown(Platform::PointerEventData&) override {}
    void OnPointerUp(Platform::PointerEventData& e) override;
    void OnBeginDrag(Platform::PointerEventData& e) override;
    void OnDrag(Platform::PointerEventData& e) override;
    void OnEndDrag(Platform::PointerEventData& e) override;

    Platform::Ref<GameplayHud> gameUI;
    Platform::Ref<Platform::Text> titleText, manaCostText, levelText;
    Platform::Ref<Platform::Image> cardArt;
    // The art's own colour: undarkened it shows in it, darkened in it times the grey level.
    Platform::Color artColor = Platform::Colors::White;
    Platform::Ref<Platform::Image> portraitCooldown;
    Platform::Ref<Platform::GameObject> manaGlow;
    Platform::Ref<Platform::GameObject> cardEffectIcon;
    Platform::Ref<Platform::CanvasGroup> uiCanvG, borderCanvasGroup;
    Platform::Ref<Platform::RectTransform> uiTrans;

    int32_t playerId = 0;
    int32_t cardIndex = 0;
    int32_t cardId = 0;
    bool isPlaying = false;
    bool isHidden = false;
    bool isStaged = false;
    bool isPlayable = false;
    bool interactable = true;
    bool playLock = false;
    float stageunstageAnimDuration = 0.25f, drawdiscardAnimDuration = 0.25f, playAnimDuration = 0.25f,
          hidingAnimDuration = 0.25f;
    float hidingDarkenPercent = 0.5f;
    float stagingHeightMultipler = 0.75f, playingHeightMultipler = 1.25f, defaultHeightMutliplier = 0.25f,
          startingHeightMultiplier = -0.25f;
    float lastCooldownValue = -1.0f;
    const SharedDataDefinitions::CardRule* cardRule = nullptr;
    GameSimulationContext* context = nullptr;

    // The drag.
    bool draggingUp = false, draggingDown = false, dragCancel = false;
    glm::vec2 lastPos{0.0f};
    float dragStartTime = 0.0f;
    glm::vec2 dragStartPos{0.0f};
    bool passedDragThreshold = false;

protected:
    void OnEnabled() override;
    void OnFrame() override;
    void OnAppFocus(bool focused) override;

private:
    bool InReplay() const;
    bool HandHolding() const;
    float Height() const;
    void MoveTo(float y, float duration, bool unscaled = false, std::function<void()> done = {});
    void SetY(float y);
    void SetTitleVisible(bool visible);

    Platform::Tween motion_;
    Platform::Tween darken_;
};

}  // namespace Quarrystone::Drovn::Game
