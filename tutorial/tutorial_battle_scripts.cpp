/*
 * Guides the player through two tutorial battles as step machines on the driver's
 * completedTutorialActions counter. FirstMatchScript and SecondMatchScript hand out functions that
 * take an action; the current step either ignores it or does its work and moves the counter on.
 * That work is labels, pointers, live or dead buttons and cards, bot orders and the time scale,
 * with later parts left to the driver's delayed calls and to tweens. Steps that wait for a press
 * pause the battle at time scale 0, and the step that takes the press resumes it. The camera tours
 * have no press to wait for, so they fire ScrollToFight themselves.
 */
#include "tutorial/tutorial_battle_scripts.h"

#include <exception>
#include <utility>

#include "battle/simulation/bots/tutorial_bot.h"
#include "battle/simulation/card_factory.h"
#include "battle/simulation/game_simulation_context.h"
#include "battle/simulation/mana_manager.h"
#include "coordinators/game/trainer_game_coordinator.h"
#include "platform/tween/ease.h"
#include "presentation/battle_presentation.h"
#include "ui/battle/battle_clock.h"
#include "ui/battle/card_playable_zone.h"
#include "ui/battle/card_ui.h"
#include "ui/battle/gameplay_hud.h"
#include "ui/battle/hand_cards.h"
#include "ui/battle/placement_zone.h"
#include "ui/battle/spawn_unit_button.h"
#include "ui/toolkit/member_tween.h"
#include "ui/toolkit/timeline.h"
#include "visuals/destruction/destructible_object.h"
#include "visuals/kingdom/kingdom_asset_tracker.h"
#include "visuals/kingdom/kingdom_building_visualizers.h"

namespace Quarrystone::Drovn::Game {

namespace {

using Tutorial = SharedDataDefinitions::Tutorial;
using Action = BotBase::NextActionType;
using PointerAction = TutorialDriver::PointerAction;

// The spells the two battles teach, the local player of every tutorial battle, and where the
// labels stand.
constexpr int32_t ScriptFirstSpell = 82;
constexpr int32_t ScriptSecondSpell = 83;
constexpr int32_t ScriptLocalPlayer = 0;
constexpr int32_t ScriptOpponent = 1;
// Slots count from 0, so this is the third hand card. The mana wait goes by the spell's id and the
// pointer by this slot, so the hand dealt in the second battle has to hold spell 83 here.
constexpr int32_t ScriptSecondSpellHandSlot = 2;
constexpr glm::vec2 ScriptRecruitAt{0, -150};
constexpr glm::vec2 ScriptMiddleAt{0, 0};
constexpr glm::vec2 ScriptGreetingAt{0, 500};

// The opening's timeline (s of game time from its start) and its motions.
constexpr float ScriptCameraHomeSeconds = 1.0f;
constexpr float ScriptDarkFadeSeconds = 1.0f;
constexpr float ScriptWelcomeAt = 2.0f, ScriptWelcomeEndAt = 4.0f;
// The times interlock: a panel's arrows bounce for 3 s, the bounce's end starts a camera move, and
// the move ends as the next panel opens. Defend base runs from 5 to 8, then 1 s of camera to 9;
// defend bunkers from 9 to 12, then 2 s to 14; destroy bunkers from 14 to 17, then 1 s to 18;
// destroy base ends at 21. A change to the bounce or to a camera time has to move these as well.
constexpr float ScriptDefendBaseAt = 5.0f, ScriptDefendBunkersAt = 9.0f, ScriptDestroyBunkersAt = 14.0f,
                ScriptDestroyBaseAt = 18.0f;
constexpr float ScriptPanelInSeconds = 0.5f, ScriptPanelOutSeconds = 0.25f;
constexpr float ScriptBounceDistance = 20.0f, ScriptBounceMoveSeconds = 0.5f;
// Has to stay even: a yoyo of six moves ends where it began, while an odd count would leave the
// arrow 20 units off. The tower arrows bounce in two panels, so the second starts from where the
// first left them.
constexpr int ScriptBounceMoves = 6;
// The text starts to widen at 0.2 s and takes 0.3 s, so it is done at 0.5 s, exactly when the
// zoom's delay below runs out. Both tweens write the text's x scale and would fight if they
// overlapped.
constexpr float ScriptPanelPartDelay = 0.2f, ScriptPanelPartSeconds = 0.5f, ScriptTextWidenSeconds = 0.3f;
constexpr float ScriptZoomScale = 1.1f, ScriptZoomSeconds = 3.0f, ScriptZoomDelay = 0.5f;
constexpr float ScriptTowerFlashSeconds = 3.0f;
constexpr float ScriptBarSlideSeconds = 0.5f;

// ----- the battle's objects -----

GameplayHud* ScriptHud(TutorialDriver& d) { return dynamic_cast<GameplayHud*>(d.RegisteredGameplayUI()); }

// The camera of the registered HUD's player, or of player 0 while there is no HUD. Returns null
// for an index outside the camera list, and callers that chain further work on a camera move need
// a path for that case.
DrovnCameraControl* ScriptCamera(TutorialDriver& d) {
    const GameplayHud* hud = ScriptHud(d);
    const int32_t player = hud ? hud->playerId : ScriptLocalPlayer;
    auto& cameras = DrovnCameraControl::drovnCameras(d.engine());
    if (player < 0 || player >= static_cast<int32_t>(cameras.size())) return nullptr;
    return cameras[static_cast<size_t>(player)].get();
}

// Null without a gameplay HUD, for a slot outside the bar, or when the slot's button is gone.
// Callers look the button up anew each time instead of keeping the pointer over a delay.
SpawnUnitButton* ScriptButton(TutorialDriver& d, int32_t slot) {
    GameplayHud* hud = ScriptHud(d);
    if (!hud || slot < 0 || static_cast<size_t>(slot) >= hud->units->spawnButtons.size()) return nullptr;
    return hud->units->spawnButtons[static_cast<size_t>(slot)].get();
}

CardUI* ScriptCard(TutorialDriver& d, int32_t slot) {
    GameplayHud* hud = ScriptHud(d);
    if (!hud || slot < 0 || static_cast<size_t>(slot) >= hud->hand->cardDisplays.size()) return nullptr;
    return hud->hand->cardDisplays[static_cast<size_t>(slot)].get();
}

// Sets the whole bar at once. After the last guided deployment of a battle the bar is dead, and it
// stays so until ScriptSpellPlayed wakes it.
void ScriptButtonsInteractable(TutorialDriver& d, bool interactable) {
    if (GameplayHud* hud = ScriptHud(d))
        for (const Platform::Ref<SpawnUnitButton>& button : hud->units->spawnButtons)
            if (button) button->SetButtonInteractability(interactable);
}

void ScriptButtonInteractable(TutorialDriver& d, int32_t slot, bool interactable) {
    if (SpawnUnitButton* button = ScriptButton(d, slot)) button->SetButtonInteractability(interactable);
}

void ScriptCardsInteractable(TutorialDriver& d, bool interactable) {
    if (GameplayHud* hud = ScriptHud(d))
        for (const Platform::Ref<CardUI>& card : hud->hand->cardDisplays)
            if (card) card->interactable = interactable;
}

void ScriptCardInteractable(TutorialDriver& d, int32_t slot, bool interactable) {
    if (CardUI* card = ScriptCard(d, slot)) card->interactable = interactable;
}

void ScriptScrolling(TutorialDriver& d, bool enabled) {
    if (DrovnCameraControl* camera = ScriptCamera(d)) camera->SetScrollingState(enabled);
}

// The scale belongs to the engine, not to the battle alone. At 0 the game-time delays stand still
// too, so whatever has to happen during a pause must use the real-time calls or an unscaled tween.
void ScriptTimeScale(TutorialDriver& d, float scale) { d.engine().time().SetScale(scale); }

// ----- conditions and orders -----

// The local player's mana exceeds the card's cost (strictly).
bool ScriptManaExceeds(TutorialDriver& d, int32_t cardId) {
    GameSimulationContext* context = d.BattleContext();
    if (!context || !context->battleServices.manaManager || !context->battleServices.cardFactory) return false;
    try {
        // Mana is a fraction that fills up over time: with a cost of 3, a player at exactly 3.0
        // still gets false and one at 3.1 gets true.
        return context->battleServices.manaManager->GetPlayerManaFloat(ScriptLocalPlayer) >
               static_cast<float>(context->battleServices.cardFactory->GetCardManaCost(cardId, ScriptLocalPlayer));
    } catch (const std::exception&) {
        // A card the player does not hold can never be afforded.
        return false;
    }
}

// A button's unit id doubles as the card id whose cost is looked up. Without a button the answer
// is false, so a wait on it keeps waiting.
bool ScriptSpawnManaExceeds(TutorialDriver& d, int32_t slot) {
    const SpawnUnitButton* button = ScriptButton(d, slot);
    return button && ScriptManaExceeds(d, button->unitId);
}

// The returned check finds the button and its unit again at each call, so it follows a slot whose
// button or unit changes during the wait. It holds the driver by reference and must not outlive
// it; here it is handed back to that same driver.
std::function<bool(int32_t)> ScriptWhenSpawnMana(TutorialDriver& d, int32_t slot) {
    return [&d, slot](int32_t) { return ScriptSpawnManaExceeds(d, slot); };
}

std::function<bool(int32_t)> ScriptWhenCardMana(TutorialDriver& d, int32_t cardId) {
    return [&d, cardId](int32_t) { return ScriptManaExceeds(d, cardId); };
}

// One order to the tutorial bot, which carries it out through its command forwarder (so the
// battle's log holds it); without a tutorial bot nothing.
void ScriptBotOrder(TutorialDriver& d, Action type, int32_t slot, int32_t delayMilliseconds) {
    // The condition reads as (trainer and battle context) ? bot : null, since && binds tighter
    // than the conditional operator. An order given under another coordinator or before the battle
    // exists is dropped, not kept for later.
    auto* trainer = dynamic_cast<TrainerGameCoordinator*>(GameCoordinator::instance(d.engine()));
    if (TutorialBot* bot = trainer && d.BattleContext() ? trainer->GetTutorialBot() : nullptr)
        bot->AddOneShotAction(type, slot, Vector2Fixed::Zero, delayMilliseconds);
}

// ----- pointing and resuming -----

void ScriptPointerAt(TutorialDriver& d, const Platform::Transform& at, PointerAction action) {
    const glm::vec3 p = at.Position();
    d.CreatePointer({p.x, p.y}, action);
}

// The tap pointer on spawn button `slot`, the button live and the battle paused.
void ScriptPointAtSpawn(TutorialDriver& d, int32_t slot) {
    // Without the button nothing happens, the pause included: a battle stopped here with nothing
    // to press could not go on, because the resume comes from the step that takes the press.
    SpawnUnitButton* button = ScriptButton(d, slot);
    if (!button) return;
    ScriptPointerAt(d, button->transform(), PointerAction::Tap);
    button->SetButtonInteractability(true);
    ScriptTimeScale(d, 0.0f);
}

// The counterpart of ScriptPointAtSpawn. It leaves the button live, so the steps turn it off
// themselves right afterwards to prevent a second deployment before the next pointer.
void ScriptResume(TutorialDriver& d) {
    ScriptTimeScale(d, 1.0f);
    d.DisableLabel();
    d.DestroyPointer();
}

void ScriptSlideBarUp(TutorialDriver& d) {
    GameplayHud* hud = ScriptHud(d);
    if (!hud || !hud->units->spawnButtonScroll) return;
    // Unscaled, so the slide finishes on real time even if the battle is paused meanwhile.
    Toolkit::TweenAnchoredY(Platform::Tweens::Of(d.engine()), *hud->units->spawnButtonScroll, 0.0f, ScriptBarSlideSeconds)
        .SetEase(Platform::Ease::OutCubic)
        .SetUnscaled()
        .SetTarget(hud->units->spawnButtonScroll->object());
}

// After `delay` s of game time and once the next deployment of `slot` is affordable: `then`.
void ScriptWhenAffordable(TutorialDriver& d, float delay, int32_t slot, std::function<void()> then) {
    // Both must hold: with a delay of 1 s and enough mana after 4 s, the call comes at 4 s; with
    // enough mana from the start, at 1 s.
    d.InvokeInSecondsConditioinal(delay, std::move(then), ScriptWhenSpawnMana(d, slot));
}

// The closure keeps the pointer to the key, not a copy of its text, so the key must outlive the
// wait. String literals do.
void ScriptRecruitLabelWhenAffordable(TutorialDriver& d, float delay, int32_t slot, const char* key) {
    ScriptWhenAffordable(d, delay, slot, [&d, key] { d.SetLabel(key, ScriptRecruitAt); });
}

void ScriptPointWhenAffordable(TutorialDriver& d, float delay, int32_t slot) {
    ScriptWhenAffordable(d, delay, slot, [&d, slot] { ScriptPointAtSpawn(d, slot); });
}

// The hand shown and dealt with the battle paused, every card dead; the pointer comes to hand
// card `slot` a second (real) later, and the card comes alive with it.
void ScriptShowHand(TutorialDriver& d, int32_t slot) {
    // The pause comes first and lasts beyond this function: staging the spell leaves it in place,
    // and ScriptSpellPlayed ends it.
    ScriptTimeScale(d, 0.0f);
    d.delayCardUI = false;
    if (GameplayHud* hud = ScriptHud(d)) {
        for (const Platform::Ref<CardUI>& card : hud->hand->cardDisplays)
            if (card) card->object().SetActive(true);
        // The card objects are switched on before the hand is refreshed, and deadened after it, so
        // whatever state the refresh leaves them in, none can be played yet.
        hud->hand->UpdateCardUI();
    }
    ScriptCardsInteractable(d, false);
    // Both waits are one real second, because game time stands still here. The card is looked up
    // again when the second is over, so one that has gone by then is skipped.
    if (CardUI* card = ScriptCard(d, slot)) d.SpawnPointerDelayed(card->object(), 1.0f);
    d.InvokeInSecondsRealtime(1.0f, [&d, slot] { ScriptCardInteractable(d, slot, true); });
}

// The spell staged: the pointer goes to the cast spot while the enemies blink.
void ScriptSpellStaged(TutorialDriver& d, int32_t slot) {
    d.DisableLabel();
    d.BlinkEnemyUnits();
    if (d.castFireballPointer) ScriptPointerAt(d, d.castFireballPointer->transform(), PointerAction::Tap);
    // The staged card goes dead so that it can't be picked up again while the cast is awaited. The
    // battle is still paused at this point.
    ScriptCardInteractable(d, slot, false);
}

// The spell cast: the battle handed back to the player.
void ScriptSpellPlayed(TutorialDriver& d) {
    // Undoes what the guided part took away: scrolling was turned off for the camera tour, the
    // spawn bar after the last guided deployment and the hand when it was shown. Time runs again
    // last, once the controls are back.
    d.blinkEnemies = false;
    d.DestroyPointer();
    ScriptScrolling(d, true);
    ScriptButtonsInteractable(d, true);
    ScriptCardsInteractable(d, true);
    ScriptTimeScale(d, 1.0f);
}

// "DrovnEnemyBase" with the bot let loose; 3 s later the tips take over from the label.
void ScriptHandOver(TutorialDriver& d) {
    // The label stays for the 3 s before the contextual prompts start, so the two do not compete
    // for the player's attention.
    d.SetLabel("DrovnEnemyBase", ScriptMiddleAt);
    ScriptBotOrder(d, Action::UnpauseAI, 0, 0);
    d.InvokeInSeconds(3.0f, [&d] {
        d.StartContextualPrompts();
        d.DisableLabel();
    });
}

// Stops what may still be running when the battle ends, whether the prompts from ScriptHandOver or
// the highlights, so that nothing of the battle's guidance stays up over the result.
void ScriptMatchComplete(TutorialDriver& d) {
    d.StopContextualPrompts();
    d.DisableLabel();
    d.StopUnitHighlights();
    d.StopCardHighlights();
}

// ----- the first battle's opening -----

Platform::CanvasGroup* ScriptGroupOf(const Platform::Ref<Platform::RectTransform>& rect) {
    return rect ? rect->object().Find<Platform::CanvasGroup>() : nullptr;
}

// Accepts null, which lets the panel code pass on whatever ScriptGroupOf found without checking
// it.
void ScriptSetAlpha(Platform::CanvasGroup* group, float alpha) {
    if (group) group->SetAlpha(alpha);
}

void ScriptFadeGroup(TutorialDriver& d, Platform::CanvasGroup* group, float alpha, float seconds, float delay = 0.0f) {
    if (!group) return;
    Toolkit::TweenAlpha(Platform::Tweens::Of(d.engine()), *group, alpha, seconds).SetDelay(delay).SetTarget(group->object());
}

enum class ScriptPanel { DefendBase, DefendBunkers, DestroyBunkers, DestroyBase };

// One objective panel at the start of its fade-in.
void ScriptShowPanel(TutorialDriver& d, ScriptPanel panel, const char* key) {
    Platform::Tweens& tweens = Platform::Tweens::Of(d.engine());
    Platform::CanvasGroup* container = d.battleInfoContainer.get();
    if (!container) return;
    container->object().SetActive(true);
    // The container starts invisible, so the arrows and icons below can be set at once without the
    // player seeing them jump from the previous panel's state.
    container->SetAlpha(0.0f);
    Toolkit::TweenAlpha(tweens, *container, 1.0f, ScriptPanelInSeconds).SetEase(Platform::Ease::OutCubic).SetTarget(container->object());
    if (d.battleInfoText) {
        d.battleInfoText->SetText(TutorialDriver::LocalizedText(d.engine(), key));
        // Starts narrow and also clears the 1.1 scale that the previous panel's zoom left on the
        // same text.
        d.battleInfoText->transform().SetLocalScale({0.75f, 1.0f, 1.0f});
    }
    const bool protect = panel == ScriptPanel::DefendBase || panel == ScriptPanel::DefendBunkers;
    ScriptSetAlpha(d.protectIcon.get(), protect ? 1.0f : 0.0f);
    ScriptSetAlpha(d.destroyIcon.get(), protect ? 0.0f : 1.0f);

    // An arrow to show with its starting scale and alpha. The sign of a scale mirrors the arrow
    // and its y of one half gives the growth below something to grow from.
    struct Shown {
        Platform::Ref<Platform::RectTransform> arrow;
        glm::vec2 scale;
        float startAlpha;
    };
    std::vector<Shown> shown;
    const bool towers = panel == ScriptPanel::DefendBunkers || panel == ScriptPanel::DestroyBunkers;
    if (panel == ScriptPanel::DefendBase) shown.push_back({d.playerCastleArrow, {-1.0f, 0.5f}, 0.0f});
    if (panel == ScriptPanel::DestroyBase) shown.push_back({d.enemyCastleArrow, {1.0f, 0.5f}, 0.0f});
    if (towers) {
        // When the player's towers are shown the left arrow fades in from 0; for the opponent's it
        // starts fully visible, as the right one does in both panels. The container's own fade
        // still covers them.
        const float leftStart = panel == ScriptPanel::DefendBunkers ? 0.0f : 1.0f;
        shown.push_back({d.leftTowerArrow, {1.0f, 0.5f}, leftStart});
        shown.push_back({d.rightTowerArrow, {1.0f, -0.5f}, 1.0f});
        // Both tower arrows wear the colour of the castle arrow of the side they point at.
        const Platform::Ref<Platform::RectTransform>& castle = panel == ScriptPanel::DefendBunkers ? d.playerCastleArrow : d.enemyCastleArrow;
        const Platform::Image* castleImage = castle ? castle->object().Find<Platform::Image>() : nullptr;
        for (const auto& arrow : {d.leftTowerArrow, d.rightTowerArrow})
            if (Platform::Image* image = arrow ? arrow->object().Find<Platform::Image>() : nullptr; image && castleImage)
                image->SetColor(castleImage->color);
    }
    // Hides the arrows that an earlier panel left visible. An arrow that is not set is harmless
    // here, since it has no group to change.
    for (const auto& arrow : {d.playerCastleArrow, d.enemyCastleArrow, d.leftTowerArrow, d.rightTowerArrow}) {
        bool isShown = false;
        for (const Shown& s : shown) isShown = isShown || s.arrow == arrow;
        if (!isShown) ScriptSetAlpha(ScriptGroupOf(arrow), 0.0f);
    }
    for (const Shown& s : shown) {
        if (!s.arrow) continue;
        Platform::CanvasGroup* group = ScriptGroupOf(s.arrow);
        ScriptSetAlpha(group, s.startAlpha);
        s.arrow->transform().SetLocalScale({s.scale.x, s.scale.y, 1.0f});
        ScriptFadeGroup(d, group, 1.0f, ScriptPanelPartSeconds, ScriptPanelPartDelay);
        // Keeps the sign, so a mirrored arrow grows without flipping over: 0.5 goes to 1 and -0.5
        // goes to -1.
        const float targetY = s.scale.y < 0 ? -1.0f : 1.0f;
        Toolkit::TweenScaleY(tweens, s.arrow->transform(), targetY, ScriptPanelPartSeconds)
            .SetDelay(ScriptPanelPartDelay)
            .SetEase(Platform::Ease::OutBack)
            .SetTarget(s.arrow->object());
    }
    ScriptFadeGroup(d, d.battleInfoTextGroup.get(), 1.0f, ScriptPanelPartSeconds, ScriptPanelPartDelay);
    if (d.battleInfoText) {
        Platform::Transform& text = d.battleInfoText->transform();
        Toolkit::TweenScaleX(tweens, text, 1.0f, ScriptTextWidenSeconds)
            .SetDelay(ScriptPanelPartDelay)
            .SetEase(Platform::Ease::OutCubic)
            .SetTarget(text.object());
        // The earlier zoom is ended before its handle is overwritten; otherwise it could go on
        // writing the same text's scale with no handle left to stop it.
        d.battleInfoZoom.Kill();
        d.battleInfoZoom = Toolkit::TweenLocalScale(tweens, text, {ScriptZoomScale, ScriptZoomScale, 1.0f}, ScriptZoomSeconds)
                               .SetDelay(ScriptZoomDelay)
                               .SetTarget(text.object());
    }
    // The towers the panel names flash for 3 s.
    if (towers)
        if (Visuals::KingdomAssetTracker* tracker = Visuals::KingdomAssetTracker::Current(d.engine())) {
            // The player index is also the index into the tracker's tower lists: 0 for the local
            // player and 1 for the opponent.
            const size_t side = panel == ScriptPanel::DefendBunkers ? ScriptLocalPlayer : ScriptOpponent;
            for (const auto* list : {&tracker->backTowers, &tracker->frontTowers})
                if (Visuals::KingdomTowerVisualizer* tower = (*list)[side].get()) tower->FlashColor(ScriptTowerFlashSeconds);
        }
}

// Fades the panel out. Between panels the container stays active, since the next one fades it in
// again; with hideAfter it is switched off once invisible. The completion holds a checked
// reference because the panel may be destroyed during the fade.
void ScriptHidePanel(TutorialDriver& d, bool hideAfter) {
    Platform::CanvasGroup* container = d.battleInfoContainer.get();
    if (!container) return;
    Platform::Tween fade = Toolkit::TweenAlpha(Platform::Tweens::Of(d.engine()), *container, 0.0f, ScriptPanelOutSeconds)
                               .SetTarget(container->object());
    if (hideAfter) {
        Platform::Ref<Platform::CanvasGroup> ref(*container);
        fade.OnComplete([ref] {
            if (ref) ref->object().SetActive(false);
        });
    }
}

// Six moves of 20 canvas units and back along `offset`; `done` when the sixth has ended.
Platform::Tween ScriptBounce(TutorialDriver& d, const Platform::Ref<Platform::RectTransform>& arrow, glm::vec2 offset,
                             std::function<void()> done) {
    if (!arrow) {
        // Without the arrow the timeline still moves on at the bounce's end.
        d.InvokeInSeconds(ScriptBounceMoveSeconds * ScriptBounceMoves, std::move(done));
        return {};
    }
    Platform::RectTransform& rect = *arrow;
    // The target is taken from where the arrow is now, so a bounce must not start while another
    // still moves the same arrow.
    return Toolkit::TweenAnchoredPosition(Platform::Tweens::Of(d.engine()), rect, rect.anchoredPosition() + offset, ScriptBounceMoveSeconds)
        .SetEase(Platform::Ease::InCubic)
        .SetLoops(ScriptBounceMoves, Platform::LoopType::Yoyo)
        .SetTarget(rect.object())
        .OnComplete(std::move(done));
}

// Called at the end of the last bounce, about 21 s into the opening. The controls are freed and
// the swipe pointer is shown before the counter reaches 1, where a ScrollToBase is awaited. Until
// then the counter is 0 and player actions are ignored.
void ScriptEndOfOpening(TutorialDriver& d) {
    ScriptHidePanel(d, true);
    if (d.swipeArrow) ScriptPointerAt(d, d.swipeArrow->transform(), PointerAction::SwipeUp);
    ScriptScrolling(d, true);
    if (d.clickBlock) d.clickBlock->SetActive(false);
    if (d.darkenBackground) d.darkenBackground->SetActive(false);
    d.DisableDarkenedFrame();
    d.completedTutorialActions = 1;
}

// Lays the whole opening out on one timeline and returns at once. The screen starts black and
// clears during the same second in which the camera moves to the player's castle.
void FirstOpening(TutorialDriver& d) {
    Platform::Engine& engine = d.engine();
    Platform::Tweens& tweens = Platform::Tweens::Of(engine);
    if (DrovnCameraControl* camera = ScriptCamera(d)) camera->MoveToPlayerCastle(ScriptCameraHomeSeconds, {});
    if (Platform::CanvasGroup* container = d.battleInfoContainer.get()) {
        container->object().SetActive(true);
        container->SetAlpha(0.0f);
    }
    Platform::Image* dark = d.darkenBackground ? d.darkenBackground->Find<Platform::Image>() : nullptr;
    if (d.darkenBackground) d.darkenBackground->SetActive(true);
    if (dark) dark->SetColor({0, 0, 0, 1});

    // Builds the completion of a bounce. The handle is taken by reference because it is still
    // unassigned when this runs: ScriptBounce returns the tween only after it has received the
    // completion. It therefore has to be a member of the driver, not a local variable.
    auto bounceEnd = [&d](Platform::Tween& bounce, std::function<void()> then) {
        return [&d, &bounce, then = std::move(then)] {
            ScriptHidePanel(d, false);
            bounce.Kill();
            if (then) then();
        };
    };
    Toolkit::Timeline t{tweens};
    Platform::Sequence opening = t.sequence;
    if (dark) t.At(0.0f, Toolkit::TweenAlpha(tweens, *dark, 0.0f, ScriptDarkFadeSeconds), "dark fades");
    t.CallbackAt(ScriptWelcomeAt, [&d] { d.SetLabel("WelcomeToDrovn", ScriptMiddleAt); }, "welcome");
    t.CallbackAt(ScriptWelcomeEndAt, [&d] { d.DisableLabel(); }, "welcome ends");
    t.CallbackAt(ScriptDefendBaseAt, [&d, bounceEnd] {
        ScriptShowPanel(d, ScriptPanel::DefendBase, "DefendBase");
        d.bounceProtectCastle = ScriptBounce(d, d.playerCastleArrow, {0, -ScriptBounceDistance},
                                             bounceEnd(d.bounceProtectCastle, [&d] {
                                                 if (DrovnCameraControl* camera = ScriptCamera(d)) camera->MoveToPlayerTowers(1.0f, {});
                                             }));
    }, "defend base");
    // The two tower arrows bounce together (apart from each other); the left one's end moves on.
    auto towerBounce = [&d, bounceEnd](Platform::Tween& handle, std::function<void()> then) {
        // The right arrow's bounce has no follow-up. Both last equally long, and if both carried
        // one the panel would be hidden and the camera sent twice.
        ScriptBounce(d, d.rightTowerArrow, {ScriptBounceDistance, 0}, {});
        handle = ScriptBounce(d, d.leftTowerArrow, {-ScriptBounceDistance, 0}, bounceEnd(handle, std::move(then)));
    };
    t.CallbackAt(ScriptDefendBunkersAt, [&d, towerBounce] {
        ScriptShowPanel(d, ScriptPanel::DefendBunkers, "DefendBunkers");
        towerBounce(d.bounceProtectTowers, [&d] {
            if (DrovnCameraControl* camera = ScriptCamera(d)) camera->MoveToOpponentTowers(2.0f, {});
        });
    }, "defend bunkers");
    t.CallbackAt(ScriptDestroyBunkersAt, [&d, towerBounce] {
        ScriptShowPanel(d, ScriptPanel::DestroyBunkers, "DestroyBunkers");
        towerBounce(d.bounceDestroyTowers, [&d] {
            if (DrovnCameraControl* camera = ScriptCamera(d)) camera->MoveToOpponentCastle(1.0f, {});
        });
    }, "destroy bunkers");
    t.CallbackAt(ScriptDestroyBaseAt, [&d, bounceEnd] {
        ScriptShowPanel(d, ScriptPanel::DestroyBase, "DestroyBase");
        // The last panel is hidden twice: the bounce's end starts a fade that leaves the container
        // active, and ScriptEndOfOpening starts one that switches it off.
        d.bounceDestroyCastle =
            ScriptBounce(d, d.enemyCastleArrow, {0, ScriptBounceDistance}, bounceEnd(d.bounceDestroyCastle, [&d] { ScriptEndOfOpening(d); }));
    }, "destroy base");
    opening.SetTarget(d.object());
}

// ----- the second battle's opening and capture point tour -----

Platform::Text* ScriptTimerText(TutorialDriver& d) {
    GameplayHud* hud = ScriptHud(d);
    return hud && hud->battleClock ? hud->battleClock->gameTime.get() : nullptr;
}

// Takes down what SecondOpening put up and arms step 36. The counter moves before the pointer
// appears, but spawn button 0 stays dead until its mana is there, so the awaited press can't come
// from it early.
void ScriptSecondOpeningEnd(TutorialDriver& d) {
    if (GameplayHud* hud = ScriptHud(d)) hud->EndTimerBlinking();
    d.doTimerBorderBlink = false;
    if (d.timerBorder) d.timerBorder->object().SetActive(false);
    d.DisableLabel();
    if (Platform::Image* dark = d.darkenBackground ? d.darkenBackground->Find<Platform::Image>() : nullptr) {
        // The reference is copied into the completion, which runs a second later and checks that
        // the background still exists.
        Platform::Ref<Platform::GameObject> background = d.darkenBackground;
        Toolkit::TweenAlpha(Platform::Tweens::Of(d.engine()), *dark, 0.0f, 1.0f).SetTarget(*background).OnComplete([background] {
            if (background) background->SetActive(false);
        });
    }
    // Puts the timer back under the parent remembered by SecondOpening. If none was remembered,
    // the timer stays where it is.
    if (Platform::Text* timer = ScriptTimerText(d); timer && d.timerTextParent)
        timer->transform().SetParent(&d.timerTextParent->transform(), true);
    d.timerTextParent = {};
    d.completedTutorialActions = 36;
    ScriptSlideBarUp(d);
    // The same outcome as ScriptPointAtSpawn with the label added, but the click block and the
    // dark frame are also lifted in this moment, so the screen opens up just as there is something
    // to press.
    ScriptWhenAffordable(d, 1.0f, 0, [&d] {
        d.SetLabel("RecruitRiflemen", ScriptRecruitAt);
        if (SpawnUnitButton* button = ScriptButton(d, 0)) ScriptPointerAt(d, button->transform(), PointerAction::Tap);
        ScriptButtonInteractable(d, 0, true);
        if (d.clickBlock) d.clickBlock->SetActive(false);
        d.DisableDarkenedFrame();
        ScriptTimeScale(d, 0.0f);
    });
}

void SecondOpening(TutorialDriver& d) {
    Platform::Tweens& tweens = Platform::Tweens::Of(d.engine());
    // Buttons and cards are dead from the first moment, because this opening, unlike a paused
    // step, lets the battle run on.
    ScriptButtonsInteractable(d, false);
    ScriptCardsInteractable(d, false);
    Platform::Image* dark = d.darkenBackground ? d.darkenBackground->Find<Platform::Image>() : nullptr;
    if (d.darkenBackground) d.darkenBackground->SetActive(true);
    if (dark) dark->SetColor({0, 0, 0, 0});
    // The timer is drawn over the darkening while the label names it.
    if (Platform::Text* timer = ScriptTimerText(d)) {
        // The parent has to be noted before the timer is moved, since it can't be read from the
        // timer afterwards.
        if (Platform::Transform* parent = timer->transform().parent()) d.timerTextParent = parent->object();
        timer->transform().SetParent(&d.transform(), true);
    }
    d.SetLabel(TutorialUI::shared(d.engine()).lostSecondTutorial ? "DontBeDiscouraged" : "GameTimer", ScriptGreetingAt);
    // Without a background to darken there is no tween to count the time, so one wait replaces it:
    // 1 s of darkening, 2 s of holding and 1 more second make the same 4 s.
    if (!dark) {
        d.InvokeInSeconds(4.0f, [&d] { ScriptSecondOpeningEnd(d); });
        return;
    }
    Toolkit::TweenAlpha(tweens, *dark, 0.5f, 1.0f).SetTarget(*d.darkenBackground).OnComplete([&d, dark] {
        if (GameplayHud* hud = ScriptHud(d)) hud->StartTimerBlinking();
        if (d.timerBorder) {
            d.timerBorder->object().SetActive(true);
            d.timerBorder->SetColor(Platform::Colors::White);
        }
        d.DoTimerBorderBlink();
        // A 2 s hold at the same darkness, then one more second.
        Toolkit::TweenAlpha(Platform::Tweens::Of(d.engine()), *dark, 0.5f, 2.0f).SetTarget(*d.darkenBackground).OnComplete([&d] {
            d.InvokeInSeconds(1.0f, [&d] { ScriptSecondOpeningEnd(d); });
        });
    });
}

// Shows the player's towers and then the centre with scrolling off, by a chain in which each part
// starts the next: 3.5 s of camera, 2.5 s of wait, 1.5 s with the second label, 3.5 s of camera
// and 3 s more, about 14 s in all. The two waits at the towers count real time.
void CapturePointTour(TutorialDriver& d) {
    ScriptScrolling(d, false);
    if (GameplayHud* hud = ScriptHud(d)) {
        hud->placement->UpdatePlayableZone(false, false);
        if (hud->placement->playableZoneObject) hud->placement->playableZoneObject->SetActive(true);
        if (hud->placement->playableZone) hud->placement->playableZone->TurnOnZoneRestriction();
    }
    d.ShowPlayfieldChanged();
    d.SetLabel("CapturePointTipOne", ScriptRecruitAt);
    // The tour ends by sending the action that step 38 waits for, so the script moves on through
    // the same door as for a player's action.
    auto fire = [&d] { d.TriggerTutorialEvent(Tutorial::TutorialSecondMatch, TutorialAction::ScrollToFight); };
    auto toCenter = [&d, fire] {
        // Without a camera the 3 s wait starts directly. Both branches must end in the event, or
        // the second battle would stop at step 38.
        if (DrovnCameraControl* camera = ScriptCamera(d))
            camera->MoveToCenter(3.5f, [&d, fire] {
                d.DisableLabel();
                d.InvokeInSeconds(3.0f, fire);
            });
        else d.InvokeInSeconds(3.0f, fire);
    };
    auto atTowers = [&d, toCenter] {
        d.DisableLabel();
        d.InvokeInSecondsRealtime(2.5f, [&d, toCenter] {
            d.SetLabel("CapturePointTipTwo", ScriptRecruitAt);
            d.InvokeInSecondsRealtime(1.5f, toCenter);
        });
    };
    if (DrovnCameraControl* camera = ScriptCamera(d)) camera->MoveToPlayerTowers(3.5f, atTowers);
    else atTowers();
}

}  // namespace

// Steps 0 to 10. The returned function keeps no state of its own: progress is in the driver's
// counter alone, so setting the counter is enough to enter at a given step. An action that does
// not fit the current step is dropped, not stored for later.
TutorialDriver::StepScript FirstMatchScript() {
    return [](TutorialDriver& d, TutorialAction action, glm::vec2) {
        switch (d.completedTutorialActions) {
            case 0:
                if (action != TutorialAction::None) return;
                // The counter moves at the opening's end.
                FirstOpening(d);
                return;
            case 1:
                if (action != TutorialAction::ScrollToBase) return;
                d.DestroyPointer();
                d.SetLabel("RecruitRiflemen", ScriptRecruitAt);
                ScriptSlideBarUp(d);
                // The next step takes the press of this very button, so the slot here and the
                // action awaited there have to change together: slot 0 goes with UnitOne and slot
                // 1 with UnitTwo.
                ScriptPointWhenAffordable(d, 1.0f, 0);
                d.completedTutorialActions = 2;
                return;
            case 2:
                if (action != TutorialAction::UnitOne) return;
                ScriptResume(d);
                ScriptButtonInteractable(d, 0, false);
                ScriptBotOrder(d, Action::Warrior, 0, 0);
                // The label is due half a second before the pointer, which pauses the battle. Both
                // wait for the same mana, so when it comes late they appear at about the same
                // time.
                ScriptRecruitLabelWhenAffordable(d, 3.0f, 0, "RecruitMoreRiflemen");
                ScriptPointWhenAffordable(d, 3.5f, 0);
                d.completedTutorialActions = 3;
                return;
            case 3:
                if (action != TutorialAction::UnitOne) return;
                ScriptResume(d);
                ScriptButtonInteractable(d, 0, false);
                ScriptBotOrder(d, Action::Warrior, 0, 0);
                // The wait already looks at slot 1, the unit taught next, while the button just
                // pressed is slot 0.
                ScriptRecruitLabelWhenAffordable(d, 1.0f, 1, "RecruitRocketLaunchers");
                ScriptPointWhenAffordable(d, 1.5f, 1);
                d.completedTutorialActions = 4;
                return;
            case 4:
                if (action != TutorialAction::UnitTwo) return;
                ScriptResume(d);
                ScriptButtonInteractable(d, 1, false);
                ScriptBotOrder(d, Action::Warrior, 0, 1);
                ScriptRecruitLabelWhenAffordable(d, 1.0f, 1, "RecruitMoreRocketLaunchers");
                ScriptPointWhenAffordable(d, 1.5f, 1);
                d.completedTutorialActions = 5;
                return;
            case 5:
                if (action != TutorialAction::UnitTwo) return;
                ScriptResume(d);
                ScriptButtonsInteractable(d, false);
                ScriptBotOrder(d, Action::Warrior, 1, 0);
                d.InvokeInSeconds(1.0f, [&d] {
                    if (d.swipeUpArrow) d.SpawnTemporaryPointer(d.swipeUpArrow->object(), 2.0f, PointerAction::SwipeDown);
                });
                // Leaves 8.75 s to watch and scroll, then takes scrolling away for 4 s of camera
                // and 3.75 s at the centre: ScrollToFight comes about 16.5 s after the deployment,
                // or 12.5 s without a camera.
                d.InvokeInSeconds(8.75f, [&d] {
                    ScriptScrolling(d, false);
                    auto fire = [&d] {
                        d.InvokeInSeconds(3.75f, [&d] { d.TriggerTutorialEvent(Tutorial::TutorialFirstMatch, TutorialAction::ScrollToFight); });
                    };
                    if (DrovnCameraControl* camera = ScriptCamera(d)) camera->MoveToCenter(4.0f, fire);
                    else fire();
                });
                d.completedTutorialActions = 6;
                return;
            case 6:
                if (action != TutorialAction::ScrollToFight) return;
                // With no delay, the hand is shown as soon as the mana exceeds the spell's cost.
                // The battle runs until then, since a pause any earlier would also stop the mana
                // from growing.
                d.InvokeInSecondsConditioinal(0.0f, [&d] {
                    ScriptShowHand(d, 0);
                    d.SetLabel("CastTactics", ScriptMiddleAt);
                }, ScriptWhenCardMana(d, ScriptFirstSpell));
                d.completedTutorialActions = 7;
                return;
            case 7:
                if (action != TutorialAction::StageFireball) return;
                // The counter moves before the helper runs, so an action raised while it works is
                // already judged by the next step.
                d.completedTutorialActions = 8;
                ScriptSpellStaged(d, 0);
                return;
            case 8:
                if (action != TutorialAction::PlayFirebomb) return;
                d.completedTutorialActions = 9;
                ScriptSpellPlayed(d);
                // The waits are nested so that they add up: the repair tip at 3 s, its end at 6 s
                // and the hand-over at 7 s. They run on game time, which ScriptSpellPlayed has
                // just set going again.
                d.InvokeInSeconds(3.0f, [&d] {
                    d.SetLabel("ObjectiveRepairTip", ScriptMiddleAt);
                    d.InvokeInSeconds(3.0f, [&d] {
                        d.DisableLabel();
                        d.InvokeInSeconds(1.0f, [&d] { ScriptHandOver(d); });
                    });
                });
                return;
            case 9:
                if (action != TutorialAction::MatchComplete) return;
                ScriptMatchComplete(d);
                d.completedTutorialActions = 10;
                return;
            default: return;
        }
    };
}

// Steps 35 to 42, well clear of the first battle's 0 to 10, because both scripts read the same
// counter. The opening expects to find it at 35.
TutorialDriver::StepScript SecondMatchScript() {
    return [](TutorialDriver& d, TutorialAction action, glm::vec2) {
        switch (d.completedTutorialActions) {
            case 35:
                if (action != TutorialAction::None) return;
                // The counter moves in the opening.
                SecondOpening(d);
                return;
            case 36:
                if (action != TutorialAction::UnitOne) return;
                ScriptResume(d);
                ScriptButtonInteractable(d, 0, false);
                ScriptBotOrder(d, Action::Warrior, 0, 1);
                ScriptRecruitLabelWhenAffordable(d, 1.0f, 0, "RecruitMoreRiflemen");
                ScriptPointWhenAffordable(d, 1.5f, 0);
                d.completedTutorialActions = 37;
                return;
            case 37:
                if (action != TutorialAction::UnitOne) return;
                ScriptResume(d);
                ScriptButtonsInteractable(d, false);
                ScriptBotOrder(d, Action::Warrior, 1, 0);
                // The tour's event comes long after the counter has moved to 38, the step that
                // takes it.
                d.InvokeInSeconds(7.0f, [&d] { CapturePointTour(d); });
                d.completedTutorialActions = 38;
                return;
            case 38:
                if (action != TutorialAction::ScrollToFight) return;
                // No label here, unlike in the first battle: the pointer alone shows which card to
                // play.
                d.InvokeInSecondsConditioinal(0.0f, [&d] { ScriptShowHand(d, ScriptSecondSpellHandSlot); },
                                              ScriptWhenCardMana(d, ScriptSecondSpell));
                d.completedTutorialActions = 39;
                return;
            case 39:
                if (action != TutorialAction::StageArtilleryBarrage) return;
                d.completedTutorialActions = 40;
                ScriptSpellStaged(d, ScriptSecondSpellHandSlot);
                return;
            case 40:
                if (action != TutorialAction::PlayArtilleryBarrage) return;
                d.completedTutorialActions = 41;
                ScriptSpellPlayed(d);
                // One wait instead of the first battle's three, as there is no repair tip to show:
                // the bot is released 3 s after the cast.
                d.InvokeInSeconds(3.0f, [&d] { ScriptHandOver(d); });
                return;
            case 41:
                if (action != TutorialAction::MatchComplete) return;
                ScriptMatchComplete(d);
                d.completedTutorialActions = 42;
                return;
            default: return;
        }
    };
}

}  // namespace Quarrystone::Drovn::Game
