// The battle display's placement visuals: the zone highlight of a staged card, the play-zone
// preview, the drag reticle with its warning, the landing reticle and the cancel marker.

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <string>
#include <vector>

#include "battle/base/game_constants.h"
#include "battle/simulation/card_factory.h"
#include "battle/simulation/game_simulation_context.h"
#include "battle/simulation/mana_manager.h"
#include "battle/units/unit.h"
#include "coordinators/game/game_coordinator.h"
#include "platform/ui/ui_system.h"
#include "ui/battle/card_playable_zone.h"
#include "ui/battle/card_reticles.h"
#include "ui/battle/card_ui.h"
#include "ui/battle/gameplay_hud.h"
#include "ui/battle/hand_cards.h"
#include "ui/battle/hud_support.h"
#include "ui/battle/mana_display.h"
#include "ui/battle/placement_zone.h"

namespace Quarrystone::Drovn::Game {

namespace SDD = SharedDataDefinitions;
using HudSupport::Show;
using HudSupport::Shown;
using Lockstep::Math::Vector2Fixed;

namespace {

// The two sides always share this length: own plus enemy in UpdatePlayableZone comes to 130
// wherever the line lies.
constexpr float FieldHalfLength = 65.0f;
constexpr float PlacementHeight = 0.5f;

// A half turn about the vertical axis. The zone and its preview take it for player 1, the reticles
// for player 0.
const glm::quat TurnedAround = glm::angleAxis(glm::radians(180.0f), glm::vec3(0.0f, 1.0f, 0.0f));

// The stat's value at the level of each of the local deck's spell cards of this id (the last one
// wins), as engine units times `factor`; `fallback` when no card of the deck has it at its level.
float StatAtDeckLevel(const GameplayHud& hud, int32_t cardId, const std::vector<int32_t>& values, float factor,
                      const char* statName) {
    // The value that stands whenever the loop below finds no usable entry: no context or deck,
    // another player id, no such card, or a level past the list.
    float radius = 2.0f;
    const GameSimulationContext* context = hud.context;
    if (!context || (hud.playerId != 0 && hud.playerId != 1)) return radius;
    const auto& profile = context->playerProfiles[static_cast<size_t>(hud.playerId)];
    if (!profile || !profile->ActiveDeck || !profile->ActiveDeck->SpellCards) return radius;
    for (const auto& entry : *profile->ActiveDeck->SpellCards) {
        if (entry.CardId != cardId) continue;
        // A level past the stat's list is outside input: the default stays.
        if (entry.Level < 0 || static_cast<size_t>(entry.Level) >= values.size()) {
            hud.engine().log().Warning("GameplayUI: card " + std::to_string(cardId) + " has no " + statName +
                                       " at level " + std::to_string(entry.Level));
            continue;
        }
        // Stats are whole thousandths of an engine unit: 3000 with factor 0.5 gives 1.5, with
        // factor 1 it gives 3.
        radius = static_cast<float>(values[static_cast<size_t>(entry.Level)]) / 1000.0f * factor;
    }
    return radius;
}

// Turns an object so that its local +z points at the target, at the object's own height.
void Face(Platform::Transform& transform, glm::vec3 target) {
    const glm::vec3 from = transform.Position();
    // The height difference is dropped so that the object turns only about the vertical and never
    // tilts.
    const glm::vec3 look{target.x - from.x, 0.0f, target.z - from.z};
    // A target straight above, below or at the object gives no direction, and normalizing a zero
    // vector would give a broken rotation; the old one stays.
    if (glm::length(look) <= 0.0f) return;
    transform.SetRotation(glm::quatLookAtLH(glm::normalize(look), glm::vec3(0.0f, 1.0f, 0.0f)));
}

}  // namespace

// Tries the sources in order: the rule's spellRadius, its rectWidth, the card's spell visualizer,
// then 2. A stat that is present ends the search, even when the deck has no entry for the card and
// the default comes back.
float PlacementVisuals::ReticleRadius(int32_t cardId, const SDD::CardRule* rule) const {
    const GameSimulationContext* const context = hub->context;
    if (rule && rule->Stats) {
        std::vector<int32_t> values;
        if (rule->Stats->TryGetValue(std::string("spellRadius"), values))
            return StatAtDeckLevel(*hub, cardId, values, 1.0f, "spellRadius");
        // The stat is a full width while the reticle is scaled by a radius, hence the factor of
        // one half.
        if (rule->Stats->TryGetValue(std::string("rectWidth"), values))
            return StatAtDeckLevel(*hub, cardId, values, 0.5f, "rectWidth");
    }
    if (context)
        if (auto* spells = dynamic_cast<SpellVisualizerFactory*>(context->services.spellVisualizerFactory))
            if (ISpellVisualizer* visual = spells->GetSpellVisualizer(cardId))
                return static_cast<float>(visual->GetTargetReticleRadius()) / 1000.0f;
    return 2.0f;
}

float PlacementVisuals::SpellWarningRadius(int32_t cardId) const { return ReticleRadius(cardId, hub->CardRuleOf(cardId)); }

// ----- the zone highlight -----

void PlacementVisuals::UpdatePlayableZone() {
    GameSimulationContext* const context = hub->context;
    const int32_t playerId = hub->playerId;
    // Card slots are 0 to 2; an index outside them means there is no card to ask about its zone,
    // so the highlight stays as it is.
    if (!context || !context->battleServices.cardFactory || hub->hand->DisplayedCardIndex < 0 || hub->hand->DisplayedCardIndex >= 3) return;
    const CardUI* card = hub->hand->cardDisplays[static_cast<size_t>(hub->hand->DisplayedCardIndex)].get();
    if (!card) return;
    UpdatePlayableZone(true, context->battleServices.cardFactory->CardUsesExtendedPlayZone(card->cardId, playerId));
}

// Fits the highlight to the player's current spawn line, making its object on the first call. It
// does not switch the object on: a new one is left off, an existing one keeps its state.
void PlacementVisuals::UpdatePlayableZone(bool showReticle, bool useExtendedPlayZone) {
    GameSimulationContext* const context = hub->context;
    const int32_t playerId = hub->playerId;
    if (!context || !context->ruleset || !context->ruleset->MatchRuleset || (playerId != 0 && playerId != 1)) return;
    // The simulation's y in thousandths becomes the world's z, so 5000 puts the line at z 5.
    const float y = static_cast<float>(context->GetFieldSpawnMaxY(playerId, useExtendedPlayZone)) / 1000.0f;
    const glm::vec3 position{0.0f, PlacementHeight, y};
    float own, enemy;
    // Player 0 owns the low z end and player 1 the high one. With the line at -5, player 0 has 60
    // of its own and 70 ahead; player 1 gets the same split with the line at 5.
    if (playerId == 0) {
        own = FieldHalfLength + y;
        enemy = FieldHalfLength - y;
    } else {
        own = FieldHalfLength - y;
        enemy = FieldHalfLength + y;
    }
    // This refresh reads the line afresh, so the player's pending change counts as taken in; the
    // other player's flag is left alone.
    context->playZones.capturePointChanged[static_cast<size_t>(playerId)] = false;

    if (!playableZoneObject) {
        if (!spellPlayableZone) return;
        Platform::GameObject& made = engine().Instantiate(spellPlayableZone, nullptr, true);
        made.transform().SetLocalScale(glm::vec3(1.0f));
        playableZoneObject = made;
        CardPlayableZone* zone = made.FindInChildren<CardPlayableZone>(true);
        // The object and its zone part are held apart: a copy without the part is still placed and
        // turned, and the sizing below is skipped.
        playableZone = zone ? Platform::Ref<CardPlayableZone>(*zone) : Platform::Ref<CardPlayableZone>();
        made.SetActive(false);
    }
    playableZoneObject->transform().SetPosition(position);
    // With player 1's copy turned, local forward points at the enemy for both players, so the
    // offsets below need no case per player.
    playableZoneObject->transform().SetRotation(playerId == 0 ? glm::quat(1.0f, 0.0f, 0.0f, 0.0f) : TurnedAround);

    if (playableZone) {
        CardPlayableZone& zone = *playableZone;
        // The enemy part reaches forward from the line, the own part back to the own end.
        if (zone.redSide) zone.redSide->Set(zone.redSide->width(), enemy, enemy * 0.5f);
        // The part is centred half its length behind the line: an own length of 60 sits at -30 and
        // reaches from the line back to -60.
        if (zone.blueSide) zone.blueSide->Set(zone.blueSide->width(), own, -own * 0.5f);
        // The whole map spans both parts. With own 60 and enemy 70 it is 130 long and centred at
        // 5, reaching from -60 to 70.
        if (zone.wholeMap && zone.blueSide)
            zone.wholeMap->Set(zone.blueSide->width(), own + enemy, (enemy - own) * 0.5f);
        if (hub->hand->DisplayedCardIndex >= 0 && hub->hand->DisplayedCardIndex < 3 && hub->hand->cardDisplays[static_cast<size_t>(hub->hand->DisplayedCardIndex)]) {
            const CardUI& card = *hub->hand->cardDisplays[static_cast<size_t>(hub->hand->DisplayedCardIndex)];
            // A card without a rule counts as untargeted and gets no highlighted targets.
            switch (card.cardRule ? card.cardRule->Bounds : SDD::CardBounds::Untargeted) {
                case SDD::CardBounds::CapturePoint:
                    zone.HighlightOwnedCapturePoints(playerId, *context, hub->mana->displayedCardManaReady);
                    break;
                case SDD::CardBounds::FarthestCapturePoint:
                    zone.HighlightFarthestOwnedCapturePoint(playerId, *context, hub->mana->displayedCardManaReady);
                    break;
                case SDD::CardBounds::Bunker: zone.HighlightBunkers(playerId, *context, hub->mana->displayedCardManaReady); break;
                default: break;
            }
        }
    }
    // The line may have moved under a reticle that is being held still, so its warning is judged
    // again.
    if (dragReticle && showReticle) UpdateDragReticleWarning();
}

void PlacementVisuals::UpdatePlayableZonePreview() {
    GameSimulationContext* const context = hub->context;
    const int32_t playerId = hub->playerId;
    if (hub->isReplay || !context || !context->ruleset || !context->ruleset->MatchRuleset ||
        (playerId != 0 && playerId != 1))
        return;
    // The preview is made once, on the first call that has a template, and reused from then on.
    if (!playableZonePreview) {
        if (!playableZonePreviewTemplate) return;
        Platform::GameObject& made = engine().Instantiate(playableZonePreviewTemplate, nullptr, true);
        made.transform().SetLocalScale(glm::vec3(1.0f));
        CardPlayableZonePreview* preview = made.FindInChildren<CardPlayableZonePreview>(true);
        // Without its preview part the copy is of no use. It is removed and the reference stays
        // empty.
        if (!preview) {
            engine().Destroy(made);
            return;
        }
        // The preview needs the ruleset's delay before its first use, and it is hidden before
        // being kept, so that it appears only through Show below.
        preview->Initialize(context->ruleset->MatchRuleset->PlayZoneChangeDelay);
        if (playerId == 1) made.transform().SetRotation(TurnedAround);
        preview->Hide(true);
        playableZonePreview = *preview;
    }
    CardPlayableZonePreview& preview = *playableZonePreview;
    // The full highlight takes precedence: while it is on screen the preview stays hidden, even
    // during a change of the line.
    if (Shown(playableZoneObject)) {
        preview.Hide(true);
        return;
    }
    if (context->PlayZoneChanging(playerId)) {
        preview.Show(context->PlayZoneIncreasing(playerId), context->PlayZoneDecreasing(playerId));
        preview.UpdatePlayableZonePreview(playerId);
    } else if (preview.IsVisible()) {
        // The change is over but the preview is still up: it is brought up to date once more, then
        // told to hide.
        preview.UpdatePlayableZonePreview(playerId);
        preview.Hide(false);
    }
}

// ----- the drag reticle -----

void PlacementVisuals::ShowDragSpellReticle(glm::vec2 screenPosition, int32_t cardId, const SDD::CardRule* rule) {
    // Called as the pointer moves. It picks or swaps the reticle by mana, puts it on the ground
    // under the pointer, then has the warning judged at the new place.
    GameSimulationContext* const context = hub->context;
    const int32_t playerId = hub->playerId;
    if (!context || !context->battleServices.manaManager || !context->battleServices.cardFactory) return;
    if (hub->hand->DisplayedCardIndex < 0 || hub->hand->DisplayedCardIndex >= 3) return;
    bool anyCard = false;
    for (const auto& card : hub->hand->cardDisplays) anyCard = anyCard || static_cast<bool>(card);
    if (!anyCard) return;

    const float cost = static_cast<float>(context->battleServices.cardFactory->GetCardManaCost(cardId, playerId));
    // The comparison is strict: a mana value of 3.0 against a cost of 3 is not ready.
    const bool ready = context->battleServices.manaManager->GetPlayerManaFloat(playerId) > cost;
    // Ready and not ready use different prefabs, so a change of readiness means a new copy;
    // otherwise the present one is just moved. A card playable everywhere never has a reticle, so
    // it comes through here on each call.
    if (!dragReticle || ready != dragVisualizerManaReady) {
        dragVisualizerManaReady = ready;
        const float radius = ReticleRadius(cardId, rule);
        // The old reticle goes first, and a warning attached to it goes with it as its child.
        EndDragSpellReticle();
        if (rule && rule->Bounds == SDD::CardBounds::Everywhere) {
            // Such a card has no reticle; the whole map lights up instead, in the state that
            // matches the mana.
            if (playableZone) playableZone->TurnOnWholeMap(ready);
        } else if (const Platform::Prefab& made = ready ? blueSpellDrag : redSpellDrag; made) {
            Platform::GameObject& object = engine().Instantiate(made, nullptr, true);
            object.transform().SetLocalScale(glm::vec3(radius));
            if (playerId == 0) object.transform().SetRotation(TurnedAround);
            // The later steps work through this part, so a copy without it is destroyed rather
            // than left standing in the scene.
            if (CardDragReticle* reticle = object.FindInChildren<CardDragReticle>(true)) dragReticle = *reticle;
            else engine().Destroy(object);
        }
    }
    if (!dragReticle) return;
    Platform::Camera* view = HudSupport::ViewOf(hub->gameCamera);
    if (!view) return;
    // The pointer's ray is cut with the plane at height 0, and the reticle is lifted half a unit
    // above the hit: ground point (3, 0, 10) gives (3, 0.5, 10).
    const Platform::Ray ray = view->ScreenPointToRay(screenPosition);
    const Platform::Plane groundPlane({0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f});
    // A ray that misses the ground leaves the reticle where it was.
    const std::optional<float> along = groundPlane.Raycast(ray);
    if (!along) return;
    dragReticle->transform().SetPosition(ray.At(*along) + glm::vec3(0.0f, PlacementHeight, 0.0f));
    // Must follow the move, since the warning is judged from the reticle's own position.
    UpdateDragReticleWarning();
}

// Decides from the reticle's place and the staged card's bounds whether the drop is out of zone,
// then makes or removes the warning. It can run repeatedly without a move, and both outcomes leave
// an already correct state alone.
void PlacementVisuals::UpdateDragReticleWarning() {
    GameSimulationContext* const context = hub->context;
    const int32_t playerId = hub->playerId;
    if (!context || !context->battleServices.cardFactory || !dragReticle || hub->hand->DisplayedCardIndex < 0 ||
        hub->hand->DisplayedCardIndex >= 3 || !hub->hand->cardDisplays[static_cast<size_t>(hub->hand->DisplayedCardIndex)] ||
        (playerId != 0 && playerId != 1))
        return;
    const CardUI& card = *hub->hand->cardDisplays[static_cast<size_t>(hub->hand->DisplayedCardIndex)];
    CardDragReticle& reticle = *dragReticle;
    const glm::vec3 at = reticle.transform().Position();
    const Vector2Fixed pos = Vector2FixedEngineExtensions::ToVector2Fixed(at);
    const bool ext = context->battleServices.cardFactory->CardUsesExtendedPlayZone(card.cardId, playerId);
    const float line = static_cast<float>(context->GetFieldSpawnMaxY(playerId, ext)) / 1000.0f;
    // Forward is +z for player 0 and -z for player 1. With the line at 10, z 12 is outside for
    // player 0 and inside for player 1.
    bool outside = playerId == 0 ? at.z > line : at.z < line;
    bool hideArrows = false;
    const SDD::CardBounds bounds = card.cardRule ? card.cardRule->Bounds : SDD::CardBounds::Untargeted;

    // Being away from a capture point adds to the line test: a spot near a point but past the line
    // is still outside.
    if (bounds == SDD::CardBounds::CapturePoint && !context->IsCapturePointInRange(playerId, pos, 1000)) {
        outside = true;
        hideArrows = true;
    }
    // Off by default on each pass, so an arrow from an earlier position does not linger once the
    // point is in range.
    Show(reticle.arrow, false);
    if (bounds == SDD::CardBounds::FarthestCapturePoint) {
        if (!context->IsFarthestCapturePointInRange(playerId, pos, 1000) && reticle.arrow) {
            const Unit* farthest = context->GetFarthestCapturePoint(playerId);
            // With no such unit the arrow still needs a target: a fixed castle position, red for
            // player 0 and blue for player 1.
            const Vector2Fixed target = farthest ? farthest->Position
                                        : playerId == 0 ? GameConstants::redCastleEnhancementPosition
                                                        : GameConstants::blueCastleEnhancementPosition;
            Show(reticle.arrow, true);
            Face(reticle.arrow->transform(), Vector2FixedEngineExtensions::ToVector3(target));
        }
        // The card goes to its point wherever it is dropped: never a warning.
        outside = false;
    }
    if (bounds == SDD::CardBounds::Bunker) {
        // For bunkers the range test replaces the line test altogether: near a bunker is inside
        // even past the line.
        outside = !context->IsBunkerInRange(playerId, pos, 1000);
        if (outside) hideArrows = true;
    }
    // Being outside matters only for bounds tied to a zone or for a card with the extended zone;
    // other cards fall through and lose a warning they may have.
    if (outside && (HudSupport::ZoneRestricted(bounds) || ext)) {
        // One warning per reticle. Without this check each pointer move outside the zone would add
        // another copy.
        if (reticle.warning) return;
        if (!spellWarning) return;
        // As a child of the reticle, the warning follows it and is destroyed with it.
        Platform::GameObject& made = engine().Instantiate(spellWarning, &reticle.transform(), false);
        if (CardDragWarning* warningPart = made.FindInChildren<CardDragWarning>(true)) {
            reticle.warning = *warningPart;
            if (hideArrows) warningPart->HideArrows();
        }
        // The warning takes the main reticle's place; DestroyDragReticleWarning brings it back.
        Show(reticle.mainReticle, false);
        return;
    }
    DestroyDragReticleWarning();
}

void PlacementVisuals::DestroyDragReticleWarning() {
    if (!dragReticle || !dragReticle->warning) return;
    CardDragReticle& reticle = *dragReticle;
    // The warning's copy: the child of the reticle that holds it.
    Platform::GameObject* root = &reticle.warning->object();
    while (root->parent() && root->parent() != &reticle.object()) root = root->parent();
    // The held part may sit deeper inside the copy, so the climb stops just below the reticle and
    // the copy goes as a whole.
    engine().Destroy(*root);
    // Emptied at once, because the check for an existing warning reads this reference and must
    // allow a new one next time.
    reticle.warning = {};
    Show(reticle.mainReticle, true);
    // The main reticle was switched off while the warning showed, so its particles are started
    // again.
    if (reticle.mainReticleParticles) reticle.mainReticleParticles->Play();
}

void PlacementVisuals::EndDragSpellReticle() {
    if (dragReticle) engine().Destroy(dragReticle->object());
    // The empty reference makes the next ShowDragSpellReticle build a new reticle.
    dragReticle = {};
}

// ----- the out-of-zone warning, the landing reticle and the cancel marker -----

void PlacementVisuals::ShowWarning(glm::vec3 marker, bool hideArrows, glm::vec3 target, float radius) {
    // A new warning replaces the previous one, so two never overlap.
    if (warning) engine().Destroy(warning);
    // Without a template an empty object stands in, and the placing, reference and timed removal
    // below work unchanged.
    Platform::GameObject& made =
        spellWarning ? engine().Instantiate(spellWarning, nullptr, true) : engine().CreateObject("SpellWarning");
    made.transform().SetPosition(marker);
    made.transform().SetLocalScale(glm::vec3(radius));
    // A target within 0.1 of the marker gives no useful direction. The second length check covers
    // a target directly above or below, which is far enough away but has no horizontal direction.
    if (!hideArrows && glm::distance(marker, target) > 0.1f) {
        const glm::vec3 look{target.x - marker.x, 0.0f, target.z - marker.z};
        if (glm::length(look) > 0.0f) made.transform().SetRotation(glm::quatLookAtLH(glm::normalize(look), {0, 1, 0}));
    }
    if (hideArrows)
        if (CardDragWarning* arrows = made.FindInChildren<CardDragWarning>(true)) arrows->HideArrows();
    warning = made;
    warningRadius = radius;
    // The removal is delayed by 1.0, so the warning goes by itself unless a newer one replaces it
    // sooner.
    engine().Destroy(made, 1.0f);
}


void PlacementVisuals::ShowSpellReticle(glm::vec3 position, int32_t cardId, const SDD::CardRule* rule) {
    GameSimulationContext* const context = hub->context;
    const int32_t playerId = hub->playerId;
    if (!context || (playerId != 0 && playerId != 1)) return;
    const float radius = ReticleRadius(cardId, rule);
    if (go) engine().Destroy(go);
    // Cleared before the early return below, so that no reference to the destroyed copy is kept
    // when there is no windup template.
    go = {};
    const GameCoordinator* coordinator = GameCoordinator::instance(engine());
    // The colour follows the player's team material, not the player id; without a coordinator it
    // is red. The drag reticle's blue and red mean mana readiness instead.
    const bool blue = coordinator && coordinator->teamMaterialIndex[static_cast<size_t>(playerId)] != 0;
    const Platform::Prefab& windup = blue ? blueSpellWindup : redSpellWindup;
    if (!windup) return;
    Platform::GameObject& made = engine().Instantiate(windup, nullptr, true);
    made.transform().SetPosition(position + glm::vec3(0.0f, PlacementHeight, 0.0f));
    made.transform().SetLocalScale(glm::vec3(radius));
    if (playerId == 0) made.transform().SetRotation(TurnedAround);
    go = made;
    // Like the warning, the landing reticle removes itself after a delay of 1.0.
    engine().Destroy(made, 1.0f);
}

// Shows the marker first and moves it afterwards: without a main rectangle, or when the pointer
// cannot be mapped into it, the marker appears where it last was.
void PlacementVisuals::ShowCancelDrag() {
    if (!cancelDragSprite) return;
    Show(cancelDragSprite, true);
    if (!hub->mainRect) return;
    // The pointer goes from screen to the rectangle's local plane and from there to world space;
    // the fourth component of 1 makes the matrix apply its translation too.
    const glm::vec2 pointer = Platform::UiSystem::Of(engine()).input().MousePosition();
    if (const std::optional<glm::vec2> local = hub->mainRect->ScreenToLocal(pointer))
        cancelDragSprite->transform().SetPosition(
            glm::vec3(hub->mainRect->transform().LocalToWorld() * glm::vec4(local->x, local->y, 0.0f, 1.0f)));
}

void PlacementVisuals::HideCancelDrag() {
    if (Shown(cancelDragSprite)) cancelDragSprite->SetActive(false);
}

}  // namespace Quarrystone::Drovn::Game
