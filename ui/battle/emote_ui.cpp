/*
 * Carries an emote from the press to the end of its bubble. A press may send the index to the
 * other side, then has the display show it locally and close the picker. A bubble runs on tweens
 * started in SetupEmote, and the end of its fade leads to Remove, as does disabling it.
 */
#include "ui/battle/emote_ui.h"

#include "battle/simulation/game_simulation_context.h"
#include "coordinators/game/battle_relay_game_coordinator.h"
#include "coordinators/game/game_coordinator.h"
#include "coordinators/game/trainer_game_coordinator.h"
#include "lockstep/simulation/lockstep_simulation.h"
#include "platform/ui/widgets.h"
#include "ui/battle/emote_staging.h"
#include "ui/battle/gameplay_hud.h"
#include "ui/battle/hand_cards.h"
#include "ui/toolkit/member_tween.h"
#include "ui/toolkit/sprite_manager.h"

namespace Quarrystone::Drovn::Game {

namespace {

// The picture of an emote of the current set (the placeholder, with a warning, outside it).
void SetEmoteSprite(Platform::Engine& engine, Platform::Image* image, int32_t emoteIndex) {
    if (!image) return;
    if (SpriteManager* sprites = SpriteManager::instance(engine))
        image->sprite = sprites->SpriteAt(sprites->currentEmotes(), emoteIndex, "currentEmotes");
}

}  // namespace

// ----- EmoteButton -----

void EmoteButton::Initialize(int32_t index, ICommandForwarder*, GameSimulationContext* simContext, int32_t,
                             GameplayHud* hub) {
    // The context is a plain pointer that does not notice its object's end, so it has to be
    // cleared before the battle's context goes; OnPress then skips the send.
    context = simContext;
    emoteIndex = index;
    gameplayUI = hub ? Platform::Ref<GameplayHud>(*hub) : Platform::Ref<GameplayHud>();
    SetEmoteSprite(engine(), sprite.get(), emoteIndex);
}

void EmoteButton::OnPress() {
    // Only the battles with another side to hear it send: the relay's and the trainer's (whose
    // messenger drops it); replays and games on one device show it and nothing more.
    GameCoordinator* coordinator = GameCoordinator::instance(engine());
    const bool sends = coordinator && (dynamic_cast<BattleRelayGameCoordinator*>(coordinator) != nullptr ||
                                       dynamic_cast<TrainerGameCoordinator*>(coordinator) != nullptr);
    if (sends && context && context->networkMessenger && context->lockstepSimulation)
        context->networkMessenger->SendEmoteMessage(context->lockstepSimulation->LockStepTurnID(), emoteIndex);
    if (!gameplayUI) return;
    gameplayUI->ShowEmote(true, emoteIndex);
    // Tested again because ShowEmote runs the display's code, after which the hub may be gone.
    if (!gameplayUI) return;
    gameplayUI->emotes->RaiseUnitButtonContainer();
    gameplayUI->hand->SetCardUnstaging(-1);
    gameplayUI->emotes->UnstageEmoteUI();
}

// ----- Emote -----

void Emote::SetupEmote(bool self, int32_t emoteIndex, GameplayHud* hub) {
    isSelf = self;
    gameplayUI = hub ? Platform::Ref<GameplayHud>(*hub) : Platform::Ref<GameplayHud>();
    SetEmoteSprite(engine(), sprite.get(), emoteIndex);
    Platform::Tweens& tweens = Platform::Tweens::Of(engine());
    // The interface's own chance: never the battle's generator.
    const float r = engine().random().Range(-maxVerticalOffset, maxVerticalOffset);
    // The signs set the direction: by default an own bubble rises 188 to 212, and an opponent's
    // drops 338 to 362.
    travel = (isSelf ? tweenSelfDistance : tweenEnemyDistance) + r;
    if (rectTrans) {
        startY = rectTrans->anchoredPosition().y;
        verticalTween =
            TweenAnchoredY(tweens, *rectTrans, travel, tweenDuration).SetRelative().SetEase(tweenEase);
    }
    // The default curve stays at 0 for the first 0.6 of the time, so a bubble of 2.5 seconds is
    // fully visible for 1.5 and fades over the last one. This tween's end is what removes the
    // bubble, so canvG must be bound.
    if (canvG) {
        Platform::Ref<Emote> me(*this);
        fadeTween = TweenAlpha(tweens, *canvG, 0.0f, tweenDuration).SetEase(fadeEase).OnComplete([me] {
            if (me) me->Remove();
        });
    }
    // The shake fills what is left after its delay, 2.5 - 1 = 1.5 seconds, and the test keeps that
    // length above zero. It acts on the picture, so it does not fight the tweens that move the
    // bubble.
    if (emoteIndex == AngryEmoteIndex && sprite && tweenDuration > shakeDelay) {
        Platform::Transform& picture = sprite->transform();
        shakeTween = Toolkit::ShakeLocalPosition(tweens, picture, {shakeStrength, 0.0f}, tweenDuration - shakeDelay,
                                                  vibrato)
                         .SetDelay(shakeDelay);
    }
}

void Emote::AlignHorizontally(int32_t tweenPosIndex, int32_t activeTweens) {
    // A new bubble can realign the others in mid-move, and two tweens must not drive the same x.
    // Three bubbles go to -200, 0 and 200, two to -100 and 100.
    horizontalTween.Kill();
    if (!rectTrans) return;
    const float x = horizontalTweenSpacing * static_cast<float>(tweenPosIndex) -
                    horizontalTweenSpacing * static_cast<float>(activeTweens - 1) / 2.0f;
    horizontalTween = TweenAnchoredX(Platform::Tweens::Of(engine()), *rectTrans, x, horizontalTweenDuration)
                          .SetEase(horizontalTweenEase);
}

void Emote::Remove() {
    if (removed_) return;
    // Set before anything else, because destroying the object can disable it and so call Remove
    // again through OnDisabled.
    removed_ = true;
    horizontalTween.Kill();
    verticalTween.Kill();
    fadeTween.Kill();
    shakeTween.Kill();
    // Out of the display's list before the object goes: no list keeps a dead bubble.
    if (gameplayUI) gameplayUI->emotes->TryRemoveEmote(this, isSelf);
    if (!object().IsDestroyed()) engine().Destroy(object());
}

void Emote::OnDisabled() { Remove(); }

}  // namespace Quarrystone::Drovn::Game
