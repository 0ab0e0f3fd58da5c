#pragma once
// Emotes: one button of the picker grid (EmoteButton) and one bubble of a side (Emote). An emote is
// its index in the sprite manager's current emote set; that index is what the other player gets.
// A button sends the emote (in relay and trainer battles), shows it on the local side and closes
// the picker; a bubble drifts away from its side, lines up with the others, fades and removes
// itself from the display's list before it goes.

#include <glm/vec2.hpp>

#include <cstdint>

#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace Quarrystone::Drovn::Game {

class GameSimulationContext;
class GameplayHud;
class ICommandForwarder;

class EmoteButton : public Platform::Component {
public:
    // The forwarder and the player id are the display's to pass; the button needs neither.
    void Initialize(int32_t emoteIndex, ICommandForwarder* commandForwarder, GameSimulationContext* context,
                    int32_t playerId, GameplayHud* gameplayUI);
    // Bound to the button: send, show locally, close the picker.
    void OnPress();

    Platform::Ref<Platform::Image> sprite;
    int32_t emoteIndex = 0;
    GameSimulationContext* context = nullptr;
    Platform::Ref<GameplayHud> gameplayUI;
};

class Emote : public Platform::Component {
public:
    static constexpr int32_t AngryEmoteIndex = 10;

    void SetupEmote(bool isSelf, int32_t emoteIndex, GameplayHud* gameplayUI);
    // Number tweenPosIndex of activeTweens bubbles, centred, horizontalTweenSpacing apart.
    void AlignHorizontally(int32_t tweenPosIndex, int32_t activeTweens);
    // Stops the bubble, takes it out of the display's list and destroys it (once).
    void Remove();

    Platform::Ref<Platform::Image> sprite;
    Platform::Ref<Platform::RectTransform> rectTrans;
    Platform::Ref<Platform::CanvasGroup> canvG;
    float tweenSelfDistance = 200.0f;
    float tweenEnemyDistance = -350.0f;
    float tweenDuration = 2.5f;
    float maxVerticalOffset = 12.0f;
    Platform::Ease tweenEase = Platform::Ease::OutCubic;
    Platform::AnimationCurve fadeEase{{{0.0f, 0.0f}, {0.6f, 0.0f}, {1.0f, 1.0f}}};
    float horizontalTweenSpacing = 200.0f;
    float horizontalTweenDuration = 0.2f;
    Platform::Ease horizontalTweenEase = Platform::Ease::OutQuad;
    float shakeDelay = 1.0f;
    glm::vec2 shakeStrength{8.0f, 8.0f};
    int32_t vibrato = 10;
    float randomness = 90.0f;   // the shake's directions are the engine's own
    Platform::Tween verticalTween, horizontalTween, fadeTween, shakeTween;
    Platform::Ref<GameplayHud> gameplayUI;
    bool isSelf = false;
    // The vertical travel this bubble drew (distance and random change), and its start.
    float travel = 0.0f;
    float startY = 0.0f;

protected:
    void OnDisabled() override;

private:
    bool removed_ = false;
};

}  // namespace Quarrystone::Drovn::Game
