// The battle display's emotes: the bubbles of both sides (at most maxActiveEmotes each, the oldest
// giving way), the mute, the picker's panel and the spawn strip moving out of each other's way,
// and the panel's move onto the end-of-battle screen and back.

#include <algorithm>
#include <string>

#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "presentation/tutorial.h"
#include "ui/battle/card_ui.h"
#include "ui/battle/emote_staging.h"
#include "ui/battle/emote_ui.h"
#include "ui/battle/end_game_ui.h"
#include "ui/battle/gameplay_hud.h"
#include "ui/battle/spawn_unit_button.h"
#include "ui/battle/hand_cards.h"
#include "ui/battle/hud_support.h"
#include "ui/toolkit/member_tween.h"
#include "ui/toolkit/sprite_manager.h"

namespace Quarrystone::Drovn::Game {

namespace SDD = SharedDataDefinitions;

namespace {

// A missing part measures as a default rect, so the position sums below need no null checks of
// their own.
Platform::Rect EmotePanelRect(const Platform::Ref<Platform::RectTransform>& rect) {
    return rect ? rect->rect() : Platform::Rect{};
}

// Leaves x as the layout has it; a missing part is skipped.
void PutAtAnchoredY(const Platform::Ref<Platform::RectTransform>& rect, float y) {
    if (rect) rect->SetAnchoredPosition({rect->anchoredPosition().x, y});
}

// The emote part's own canvas, drawn above the end-of-battle screen.
void RaiseAboveEndScreen(Platform::RectTransform& part) {
    Platform::GameObject& object = part.object();
    // Found before it is added, so repeated trips to the end screen reuse one canvas and one
    // receiver.
    Platform::Canvas* canvas = object.Find<Platform::Canvas>();
    if (!canvas) canvas = &object.Add<Platform::Canvas>();
    if (!object.Find<Platform::GraphicRaycaster>()) object.Add<Platform::GraphicRaycaster>();
    // The sorting layer set next counts only while the canvas overrides its root's sorting.
    canvas->overrideSorting = true;
    canvas->sortingLayerName = std::string(Platform::SortingLayers::EffectsForeGround);
}

// Components are not taken off an object here: the part's canvas stays, sorting with its root
// again (drawn and hit as it was before it had one); its receiver keeps its hits reaching it.
void BackInBattle(Platform::RectTransform& part) {
    if (Platform::Canvas* canvas = part.object().Find<Platform::Canvas>()) {
        canvas->overrideSorting = false;
        canvas->sortingLayerName = std::string(Platform::SortingLayers::Default);
    }
}

}  // namespace

// ----- the bubbles -----

void EmoteStaging::ShowEmote(bool fromYou, int32_t emoteIndex) {
    // The mute stops only the opponent's bubbles. It comes before the index check, so a muted
    // opponent's bad index is not logged either.
    if (!fromYou && muteEmotes) return;
    // The index comes from the other player (or a log): one outside the set is dropped.
    SpriteManager* sprites = SpriteManager::instance(engine());
    // Without a sprite manager the count is 0 and every index is dropped. With 8 emotes, 0 to 7
    // pass, while -1 and 8 do not.
    const size_t count = sprites ? sprites->currentEmotes().size() : 0;
    if (emoteIndex < 0 || static_cast<size_t>(emoteIndex) >= count) {
        // One warning for each set-up, however many bad indices arrive; InitializeEmotes arms it
        // again.
        if (!emoteIndexWarned) {
            emoteIndexWarned = true;
            engine().log().Warning("GameplayUI: emote " + std::to_string(emoteIndex) + " is not one of the " +
                                   std::to_string(count) + " of the current set; dropped");
        }
        return;
    }
    const Platform::Ref<Platform::RectTransform>& origin = fromYou ? selfEmoteOrigin : enemyEmoteOrigin;
    if (!emoteTemplate || !origin) return;
    const double now = engine().time().RealSinceStart();
    double& last = fromYou ? lastSelfEmoteTime : lastEnemyEmoteTime;
    int32_t& position = fromYou ? selfEmoteSpawnPosIndex : enemyEmoteSpawnPosIndex;
    if (now - last > resetEmotePosInSeconds) position = 0;
    Platform::GameObject& made = engine().Instantiate(emoteTemplate, &origin->transform(), false);
    made.transform().SetLocalPosition({0, 0, 0});
    made.transform().SetLocalScale({1, 1, 1});
    if (auto* rect = made.Find<Platform::RectTransform>()) rect->SetAnchoredPosition({0.0f, rect->anchoredPosition().y});
    position = (position + 1) % emotePositionCount;
    last = now;
    Emote* emote = made.Find<Emote>();
    // A template without an Emote cannot be set up or removed later, so its copy is destroyed and
    // never enters the list.
    if (!emote) {
        engine().Destroy(made);
        return;
    }
    emote->SetupEmote(fromYou, emoteIndex, hub.get());
    std::vector<Platform::Ref<Emote>>& active = fromYou ? selfActiveEmotes : opponentActiveEmotes;
    // Bubbles already gone are dropped first, or they would use up places and push out live ones.
    std::erase_if(active, [](const Platform::Ref<Emote>& e) { return !e; });
    // The oldest gives way; Remove takes it out of the list.
    while (!active.empty() && static_cast<int32_t>(active.size()) >= std::max(maxActiveEmotes, 1)) {
        // With a limit of 3 and 3 bubbles up, one goes and the new one makes 3 again. A limit of 0
        // or less counts as 1, so the newest bubble always shows.
        Emote* oldest = active.front().get();
        oldest->Remove();
        // If Remove left the bubble in the list, it is taken out here, so each pass shortens the
        // list and the loop ends.
        if (!active.empty() && active.front().get() == oldest) active.erase(active.begin());
    }
    // Added at the back: the list stays oldest first, which taking the front as the oldest relies
    // on.
    active.emplace_back(*emote);
    HorizontallyAlignEmotes(fromYou);
}

void EmoteStaging::HorizontallyAlignEmotes(bool fromYou) {
    std::vector<Platform::Ref<Emote>>& active = fromYou ? selfActiveEmotes : opponentActiveEmotes;
    std::erase_if(active, [](const Platform::Ref<Emote>& e) { return !e; });
    const int32_t n = static_cast<int32_t>(active.size());
    // The list has just been cleared of dead entries, so the places have no gaps: three bubbles
    // get (0, 3), (1, 3) and (2, 3).
    for (int32_t i = 0; i < n; ++i) active[static_cast<size_t>(i)]->AlignHorizontally(i, n);
}

// Also drops entries already gone. The bubbles left are not realigned here;
// HorizontallyAlignEmotes does that.
void EmoteStaging::TryRemoveEmote(Emote* emote, bool fromYou) {
    std::vector<Platform::Ref<Emote>>& active = fromYou ? selfActiveEmotes : opponentActiveEmotes;
    std::erase_if(active, [emote](const Platform::Ref<Emote>& e) { return !e || e.get() == emote; });
}

// ----- the picker's buttons -----

void EmoteStaging::OnEmoteSelectionPress() {
    if (hub->hand->DisplayedCardIndex != -1) return;   // a card is staged
    // Whether the grid is shown is the only record of the panel being open. Staging and unstaging
    // switch it at once, ahead of their tweens, so a quick second press turns the move round.
    if (HudSupport::Shown(emoteButtonGrid)) {
        UnstageEmoteUI();
        return;
    }
    if (!hub->endOfBattle->EndGameShown()) {
        StageEmoteUI();
        return;
    }
    // On the end screen the load button rises first and the panel opens when it has arrived. The
    // tween may outlast this component, so the callback holds a Ref and checks it.
    Platform::Ref<EmoteStaging> self(*this);
    TweenLoadEmotesButtonUp([self] {
        if (self) self->StageEmoteUI();
    });
}

void EmoteStaging::OnEmoteMutePress() {
    muteEmotes = !muteEmotes;
    const Platform::Color color = muteEmotes ? muteActiveColor : muteInactiveColor;
    if (muteCircle) muteCircle->color = color;
    if (muteLine) muteLine->color = color;
    if (muteForeground) {
        const SpriteManager* sprites = SpriteManager::instance(engine());
        // Muted is decided first. Unmuted, the foreground takes the grayscale material from the
        // sprite manager, or the constant's when there is no manager.
        muteForeground->material =
            muteEmotes ? std::string() : sprites ? sprites->grayscaleMat : std::string(SpriteManager::GrayscaleMaterial);
    }
}

// ----- the panel -----

void EmoteStaging::StageEmoteUI() {
    // Shown before the fade starts, as a hidden grid would have nothing to fade in.
    HudSupport::Show(emoteButtonGrid, true);
    moveEmoteContainerUp();
    // A fade-out may still be running; left alive, it would pull the same alpha the other way.
    emoteFadeTween.Kill();
    if (emoteButtonCanvas)
        emoteFadeTween = TweenAlpha(Platform::Tweens::Of(engine()), *emoteButtonCanvas, 1.0f, unitButtonTweenDuration)
                             .SetEase(unitButtonTweenEase);
    // The dimmer belongs to the end-of-battle screen, so there is none to switch until that screen
    // exists.
    if (hub->endOfBattle->endGameUI)
        if (EndGameUI* screen = hub->endOfBattle->endGameUI->Find<EndGameUI>()) HudSupport::Show(screen->emoteDimmer, true);
}

void EmoteStaging::UnstageEmoteUI() {
    HudSupport::Show(emoteButtonGrid, false);
    moveEmoteContainerToOriginalPosition(0.25f);
    // Replaced at once by the move back to the base, in game time.
    emoteTween.Kill();
    if (emoteContainerParent)
        emoteTween = TweenAnchoredY(Platform::Tweens::Of(engine()), *emoteContainerParent, emoteContainerParentBaseY,
                                    unitButtonTweenDuration)
                         .SetEase(unitButtonTweenEase);
    emoteFadeTween.Kill();
    if (emoteButtonCanvas)
        emoteFadeTween = TweenAlpha(Platform::Tweens::Of(engine()), *emoteButtonCanvas, 0.0f, unitButtonTweenDuration)
                             .SetEase(unitButtonTweenEase);
    if (hub->endOfBattle->endGameUI)
        if (EndGameUI* screen = hub->endOfBattle->endGameUI->Find<EndGameUI>()) HudSupport::Show(screen->emoteDimmer, false);
    // Undoes the rise that opened the panel on the end screen. In battle the load button is not
    // moved by opening or closing.
    if (hub->endOfBattle->EndGameShown()) TweenLoadEmotesButtonDown(nullptr);
}

void EmoteStaging::moveEmoteContainerUp() {
    emoteTween.Kill();
    if (!emoteContainerParent) return;
    const Platform::Rect r = EmotePanelRect(emoteContainerParent);
    // The target follows from the panel's own rect: 200 high with a y of -100 gives 100 + 100 =
    // 200. Unscaled, so the panel moves at the same pace when game time is slowed or stopped.
    emoteTween = TweenAnchoredY(Platform::Tweens::Of(engine()), *emoteContainerParent, r.height * 0.5f - r.y,
                                unitButtonTweenDuration)
                     .SetEase(unitButtonTweenEase)
                     .SetUnscaled();
}

void EmoteStaging::moveEmoteContainerToOriginalPosition(float animationDuration) {
    emoteTween.Kill();
    if (!emoteContainerParent) return;
    // Heads for the rect's own y, which is not the same value as emoteContainerParentBaseY.
    emoteTween = TweenAnchoredY(Platform::Tweens::Of(engine()), *emoteContainerParent,
                                EmotePanelRect(emoteContainerParent).y, animationDuration)
                     .SetEase(unitButtonTweenEase)
                     .SetUnscaled();
}

// Uses the same two heights as LowerUnitButtonContainer, so panel and strip stay level when both
// are lowered. It shares emoteTween with the staging moves, and the latest call wins.
void EmoteStaging::LowerEmoteUI(bool lowerForDragging) {
    emoteTween.Kill();
    if (!emoteContainerParent) return;
    // The hand cards have no hiding offset of their own: the strip's drop alone.
    const float y = lowerForDragging ? unitButtonTweenHeightDragMult * EmotePanelRect(hub->units->spawnButtonScroll).height
                                     : unitButtonTweenHeight;
    emoteTween = TweenAnchoredY(Platform::Tweens::Of(engine()), *emoteContainerParent, y, unitButtonTweenDuration)
                     .SetEase(unitButtonTweenEase)
                     .SetUnscaled();
}

// Zero is the strip's resting place. The rise runs in game time, while the lowering is unscaled.
void EmoteStaging::RaiseUnitButtonContainer() {
    unitButtonTween.Kill();
    if (!hub->units->spawnButtonScroll) return;
    unitButtonTween = TweenAnchoredY(Platform::Tweens::Of(engine()), *hub->units->spawnButtonScroll, 0.0f, unitButtonTweenDuration)
                          .SetEase(unitButtonTweenEase);
}

void EmoteStaging::LowerUnitButtonContainer(bool lowerForDragging) {
    unitButtonTween.Kill();
    if (!hub->units->spawnButtonScroll) return;
    // While dragging, the drop scales with the strip: a multiplier of -1.2 and a height of 200
    // give -240. Otherwise it is the fixed height.
    const float y = lowerForDragging ? unitButtonTweenHeightDragMult * EmotePanelRect(hub->units->spawnButtonScroll).height
                                     : unitButtonTweenHeight;
    unitButtonTween = TweenAnchoredY(Platform::Tweens::Of(engine()), *hub->units->spawnButtonScroll, y, unitButtonTweenDuration)
                          .SetEase(unitButtonTweenEase)
                          .SetUnscaled();
}

// ----- the end-of-battle screen -----

bool EmoteStaging::EmotesOnEndScreen() const {
    // The button container's parent is the record of where the emotes are. No flag is kept beside
    // it, so the two moves below cannot fall out of step with it.
    return emoteButtonContainer && endgameEmoteContainer &&
           emoteButtonContainer->object().parent() == &endgameEmoteContainer->object();
}

float EmoteStaging::LoadEmotesButtonLoweredY() const {
    // With a base of 10, a panel 300 high, a button 80 high and an offset of 5, this gives -10 -
    // 300 + 80 + 5 = -225. It reads the current rects, so it is worked out anew for each move.
    return -emoteContainerParentBaseY - EmotePanelRect(emoteButtonContainer).height + EmotePanelRect(loadEmotesButton).height +
           laodEmotesButtonYOffset;
}

void EmoteStaging::MoveEmoteContainerToEndgame() {
    if (!endgameEmoteContainer) return;
    // The three parts change parent but keep their place in the world. Each gets its own canvas,
    // as the new parent alone would not lift them above the screen.
    for (const auto* part : {&selfEmoteOrigin, &emoteButtonContainer, &enemyEmoteOrigin}) {
        if (!*part) continue;
        (*part)->transform().SetParent(&endgameEmoteContainer->transform(), true);
        RaiseAboveEndScreen(**part);
    }
    // Both tweens must end before the positions are set, or a running one would overwrite them on
    // its next step.
    loadEmotesButtonTween.Kill();
    emoteTween.Kill();
    PutAtAnchoredY(emoteContainerParent, emoteContainerParentBaseY);
    PutAtAnchoredY(loadEmotesButton, LoadEmotesButtonLoweredY());
}

void EmoteStaging::MoveEmoteContainerToGameplayZone() {
    if (gameplayEmoteContainer) {
        for (const auto* part : {&selfEmoteOrigin, &emoteButtonContainer}) {
            if (!*part) continue;
            (*part)->transform().SetParent(&gameplayEmoteContainer->transform(), true);
            BackInBattle(**part);
        }
    }
    // The opponent's bubbles return to a different parent from the other two parts. As first
    // sibling they are drawn behind the rest of that parent's children.
    if (enemyEmoteOrigin && hub->inGameDisabler) {
        enemyEmoteOrigin->transform().SetParent(&hub->inGameDisabler->transform(), true);
        enemyEmoteOrigin->transform().SetAsFirstSibling();
        BackInBattle(*enemyEmoteOrigin);
    }
    // Leaves the picker as if closed: panel at its base, buttons transparent, load button at its
    // raised place.
    PutAtAnchoredY(emoteContainerParent, emoteContainerParentBaseY);
    if (emoteButtonCanvas) emoteButtonCanvas->SetAlpha(0.0f);
    PutAtAnchoredY(loadEmotesButton, 0.0f);
}

void EmoteStaging::TweenLoadEmotesButtonDown(std::function<void()> callback) {
    loadEmotesButtonTween.Kill();
    if (!loadEmotesButton) return;
    // Going down takes twice as long as coming up: a duration of 0.5 gives 0.2 seconds down and
    // 0.1 up.
    loadEmotesButtonTween = TweenAnchoredY(Platform::Tweens::Of(engine()), *loadEmotesButton,
                                           LoadEmotesButtonLoweredY(), loadEmotesTweenDuration / 2.5f)
                                .SetEase(loadEmotesTweenEase);
    // An empty function, such as the nullptr UnstageEmoteUI passes, is left out.
    if (callback) loadEmotesButtonTween.OnComplete(std::move(callback));
}

// The counterpart of TweenLoadEmotesButtonDown. They share one tween, so a rise cuts off a
// descent, and a callback waiting on it is not the one set here.
void EmoteStaging::TweenLoadEmotesButtonUp(std::function<void()> callback) {
    loadEmotesButtonTween.Kill();
    if (!loadEmotesButton) return;
    loadEmotesButtonTween =
        TweenAnchoredY(Platform::Tweens::Of(engine()), *loadEmotesButton, 0.0f, loadEmotesTweenDuration / 5.0f)
            .SetEase(loadEmotesTweenEase);
    if (callback) loadEmotesButtonTween.OnComplete(std::move(callback));
}

// ----- the set-up's share -----

void EmoteStaging::InitializeEmotes() {
    emoteIndexWarned = false;
    // The buttons are made once and reused by later set-ups; only an empty list is filled, with
    // one button for each emote of the current set.
    if (emoteButtons.empty() && emoteButtonTemplate && emoteButtonGrid) {
        if (const SpriteManager* sprites = SpriteManager::instance(engine())) {
            for (size_t i = 0; i < sprites->currentEmotes().size(); ++i) {
                Platform::GameObject& made =
                    engine().Instantiate(emoteButtonTemplate, &emoteButtonGrid->transform(), false);
                made.transform().SetLocalScale({1, 1, 1});
                if (EmoteButton* button = made.Find<EmoteButton>()) emoteButtons.emplace_back(*button);
            }
        }
    }
    // Runs at every set-up, also for reused buttons, because the context and the player can differ
    // from the last battle's. A button's place in the list is the emote index it is given.
    for (size_t i = 0; i < emoteButtons.size(); ++i)
        if (emoteButtons[i])
            emoteButtons[i]->Initialize(static_cast<int32_t>(i), hub->commandForwarder, hub->context, hub->playerId, hub.get());
    HudSupport::Show(emoteButtonGrid, false);
    const bool tutorialRuns = TutorialUI::shared(engine()).activeTutorial != SDD::Tutorial::None;
    // The whole emote area is hidden while a tutorial is active.
    if (gameplayEmoteContainer) HudSupport::Show(Platform::Ref<Platform::GameObject>(gameplayEmoteContainer->object()), !tutorialRuns);
    // The panel that moves is the grid's parent. It is found here because the placing below, and
    // every later panel move, does nothing without it.
    if (emoteButtonGrid && emoteButtonGrid->parent())
        if (auto* parent = emoteButtonGrid->parent()->Find<Platform::RectTransform>()) emoteContainerParent = *parent;
    PutAtAnchoredY(emoteContainerParent, emoteContainerParentBaseY);
    if (emoteButtonCanvas) emoteButtonCanvas->SetAlpha(0.0f);
}

// The buttons outlive the battle, so they must let go of its context. InitializeEmotes hands them
// the next one.
void EmoteStaging::ContextRemoved() {
    for (const auto& button : emoteButtons)
        if (button) button->context = nullptr;
}

void EmoteStaging::FinishEmoteSetUp() {
    // The last battle may have left the parts on its end screen; they are brought back before
    // anything is placed.
    if (EmotesOnEndScreen()) MoveEmoteContainerToGameplayZone();
    PutAtAnchoredY(loadEmotesButton, 0.0f);
    // A mute lasts for one battle. The colours and material are set to the unmuted look by hand,
    // since OnEmoteMutePress would toggle the flag.
    muteEmotes = false;
    if (muteCircle) muteCircle->color = muteInactiveColor;
    if (muteLine) muteLine->color = muteInactiveColor;
    if (muteForeground) {
        const SpriteManager* sprites = SpriteManager::instance(engine());
        muteForeground->material = sprites ? sprites->grayscaleMat : std::string(SpriteManager::GrayscaleMaterial);
    }
    // A replay hides the picker only; ShowEmote does not look at isReplay, so bubbles can still be
    // put up.
    if (emoteButtonContainer) HudSupport::Show(Platform::Ref<Platform::GameObject>(emoteButtonContainer->object()), !hub->isReplay);
}

}  // namespace Quarrystone::Drovn::Game
