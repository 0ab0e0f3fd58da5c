#pragma once
// The battle display's emotes: the bubbles of both sides (at most maxActiveEmotes each, the oldest
// giving way), the mute, the picker's panel and the spawn strip moving out of each other's way,
// and the panel's move onto the end-of-battle screen and back. It lives on the display's root
// beside the hub (GameplayHud), whose binding to the battle it reads.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/ref.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace Quarrystone::Drovn::Game {

class Emote;
class EmoteButton;
class GameplayHud;

class EmoteStaging final : public Platform::Component {
public:
    // An emote bubble on the own (fromYou) or the opponent's side.
    void ShowEmote(bool fromYou, int32_t emoteIndex);
    void HorizontallyAlignEmotes(bool fromYou);
    void TryRemoveEmote(Emote* emote, bool fromYou);
    void OnEmoteSelectionPress();
    void OnEmoteMutePress();
    void StageEmoteUI();
    void UnstageEmoteUI();
    void moveEmoteContainerUp();
    void moveEmoteContainerToOriginalPosition(float animationDuration);
    void LowerEmoteUI(bool lowerForDragging);
    void MoveEmoteContainerToEndgame();
    void MoveEmoteContainerToGameplayZone();
    void TweenLoadEmotesButtonDown(std::function<void()> callback);
    void TweenLoadEmotesButtonUp(std::function<void()> callback);
    void RaiseUnitButtonContainer();
    void LowerUnitButtonContainer(bool lowerForDragging);
    // Whether the emote panel sits on the end screen.
    bool EmotesOnEndScreen() const;
    // The set-up's emote steps (the buttons made once, the panel back in the battle, unmuted).
    void InitializeEmotes();
    // Its last steps: the panel back in the battle, the load button up, unmuted, hidden in replays.
    void FinishEmoteSetUp();
    // The battle's context is going: the buttons (still pressable on the end screen) let go of it.
    void ContextRemoved();

    Platform::Ref<GameplayHud> hub;

    Platform::Prefab emoteTemplate, emoteButtonTemplate;
    std::vector<Platform::Ref<EmoteButton>> emoteButtons;
    Platform::Ref<Platform::GameObject> emoteButtonGrid;
    Platform::Ref<Platform::CanvasGroup> emoteButtonCanvas;
    Platform::Ref<Platform::RectTransform> enemyEmoteOrigin, selfEmoteOrigin, emoteButtonContainer,
        gameplayEmoteContainer, endgameEmoteContainer, emoteContainerParent, loadEmotesButton;
    Platform::Ref<Platform::Image> muteForeground, muteCircle, muteLine;
    Platform::Color muteInactiveColor{1, 1, 1, 1}, muteActiveColor{0.9f, 0.2f, 0.15f, 1};
    float resetEmotePosInSeconds = 2.0f;
    double lastSelfEmoteTime = -1e9, lastEnemyEmoteTime = -1e9;
    int32_t selfEmoteSpawnPosIndex = 0, enemyEmoteSpawnPosIndex = 0;
    static constexpr int32_t emotePositionCount = 7;
    float emoteContainerParentBaseY = 0.0f;
    std::vector<Platform::Ref<Emote>> selfActiveEmotes, opponentActiveEmotes;
    int32_t maxActiveEmotes = 4;
    float loadEmotesTweenDuration = 0.35f;
    Platform::Ease loadEmotesTweenEase = Platform::Ease::Linear;
    float laodEmotesButtonYOffset = 32.0f;
    Platform::Tween loadEmotesButtonTween, emoteTween, emoteFadeTween, unitButtonTween;
    float unitButtonTweenHeight = -100.0f;
    float unitButtonTweenHeightDragMult = -0.8f;
    float unitButtonTweenDuration = 0.25f;
    Platform::Ease unitButtonTweenEase = Platform::Ease::OutCubic;
    bool muteEmotes = false;
    // An emote index outside the set was reported in this battle (once per battle).
    bool emoteIndexWarned = false;

private:
    // The lowered place of the load button on the end screen.
    float LoadEmotesButtonLoweredY() const;
};

}  // namespace Quarrystone::Drovn::Game
