#pragma once
// The battlefield's placement display while a card is staged or dragged: the zone overlay of the
// staged card (the own and enemy bands, one plate over the whole field, or rings on the capture
// points, castles and towers it may land on) and the preview of the moving edge of the player's
// play zone. Both are world objects laid on the field at height 0.5; the hub (GameplayHud) makes
// them from their templates, places them and decides when each is shown.
//
// Field coordinates: x across, z along the field from the red end (-65) to the blue end (+65),
// in engine units (1000 milli-units of the simulation). Both objects' local +z points toward the
// enemy: the hub turns them 180° about the vertical axis for player 1.

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"
#include "platform/render/material.h"
#include "presentation/battle_presentation.h"

namespace Quarrystone::Drovn::Game {

class CapturePointEffect;
class GameSimulationContext;
class Unit;

// A flat rectangle on the field: a unit quad under a transform scaled to (width, 1, length) and
// moved to its centre. The zone's bands and plate are these.
class GroundRect final : public Platform::Component {
public:
    float width() const { return transform().localScale().x; }
    float length() const { return transform().localScale().z; }
    // The centre's local depth.
    float centre() const { return transform().localPosition().z; }
    void Set(float width, float length, float centre);
};

class CardPlayableZone final : public Platform::Component {
public:
    // Both bands hidden, the plate shown, every highlight hidden, the plate coloured.
    void TurnOnWholeMap(bool isPlayable);
    void UpdateWholeMapColor(bool isPlayable);
    // Both bands shown, the plate and every highlight hidden (the tutorial calls it too).
    void TurnOnZoneRestriction();
    // The player's capture points, each ring coloured by affordability.
    void HighlightOwnedCapturePoints(int32_t playerIndex, GameSimulationContext& context, bool isPlayable);
    // The farthest capture point the player holds or, holding none, the player's live castle at its
    // side's castle enhancement position.
    void HighlightFarthestOwnedCapturePoint(int32_t playerIndex, GameSimulationContext& context, bool isPlayable);
    // The player's live towers.
    void HighlightBunkers(int32_t playerIndex, GameSimulationContext& context, bool isPlayable);
    void HideCapturePointHighights();
    void HideBunkerHighights();
    // Drops the lists and their highlights, to be built again on the next battle's first use: the
    // lists point at that battle's units.
    void ForgetBattle();

    Platform::Ref<GroundRect> blueSide, redSide, wholeMap;
    Platform::Ref<Platform::Renderer> wholeMapBorder, wholeMapFill;
    Platform::Prefab capturePointHighlight;   // a ring carrying a CapturePointHighlight
    // The plate's fill and border, playable or not (the template's look gives them).
    glm::vec4 wholeMapPlayableColor{}, wholeMapUnlayableColor{};
    glm::vec4 wholeMapPlayableBorderColor{}, wholeMapUnlayableBorderColor{};

    // Built on the first call that needs them and kept for the zone object's life (one battle):
    // the capture points' effects in the context's order, the towers (red fore, red back, blue
    // fore, blue back) and the castles (red, blue), each with its highlight.
    std::vector<CapturePointEffect*> capturePoints;
    std::vector<Platform::Ref<CapturePointHighlight>> capturePointHighlights;
    std::vector<Unit*> bunkers;
    std::vector<Platform::Ref<CapturePointHighlight>> bunkerHighlights;
    std::vector<Unit*> bases;
    std::vector<Platform::Ref<CapturePointHighlight>> baseHighlights;
    bool capturePointsBuilt = false, bunkersBuilt = false, basesBuilt = false;

private:
    void BuildCapturePoints(GameSimulationContext& context);
    void BuildBases(GameSimulationContext& context);
    void BuildBunkers(GameSimulationContext& context);
    Platform::Ref<CapturePointHighlight> MakeHighlight();
    // Bands, plate and every highlight hidden.
    void HideAll();
    void ShowHighlight(const Platform::Ref<CapturePointHighlight>& highlight, glm::vec3 at, bool isPlayable);
};

class CardPlayableZonePreview final : public Platform::Component {
public:
    // The match ruleset's play-zone change delay in milliseconds: the fade-out waits that long
    // and each fade takes half of it.
    void Initialize(int32_t playZoneChangeDelay);
    // At the player's interpolated play-zone edge, the extended-zone marker within ±extendedZoneMaxZ.
    void UpdatePlayableZonePreview(int32_t playerIndex);
    void Show(bool zoneIncreasing, bool zoneDecreasing);
    void Hide(bool immediately);
    bool IsVisible() const noexcept { return visible; }
    float alpha() const noexcept { return alpha_; }
    void SetAlpha(float alpha);

    Platform::Ref<Platform::GameObject> extendedZone;
    std::vector<Platform::Ref<Platform::GameObject>> arrowGroups;
    bool visible = false;
    float fadeOutDelayDuration = 0.0f;
    bool fadingIn = false, fadingOut = false;
    float fadeDuration = 0.0f;
    float extendedZoneOffset = 48.0f;
    float extendedZoneMaxZ = 65.0f;
    Platform::RoutineId fadeInRoutine, fadeOutRoutine;
    float baseAlpha = 1.0f;   // the look's alpha at full show

private:
    Platform::Routine FadeIn();
    Platform::Routine FadeOut();
    float alpha_ = 0.0f;
};

// Looks of the placeholder world objects.
struct PlacementLook {
    float bandWidth = 24.0f;
    glm::vec4 ownBand{0.15f, 0.35f, 1.0f, 0.45f};
    glm::vec4 enemyBand{1.0f, 0.15f, 0.1f, 0.45f};
    glm::vec4 highlightBlocked{1.0f, 0.3f, 0.2f, 1.0f};
    glm::vec4 highlightPlayable{0.3f, 0.6f, 1.0f, 1.0f};
    glm::vec4 preview{1.0f, 1.0f, 1.0f, 0.6f};
    glm::vec4 readyReticle{0.3f, 0.6f, 1.0f, 1.0f};
    glm::vec4 notReadyReticle{1.0f, 0.25f, 0.2f, 1.0f};
    glm::vec4 warning{1.0f, 0.1f, 0.1f, 1.0f};
    // The whole-map plate: its fill and border, playable and not.
    glm::vec4 wholeMapPlayable{0.25f, 0.5f, 1.0f, 0.3f}, wholeMapUnplayable{1.0f, 0.25f, 0.2f, 0.3f};
    glm::vec4 wholeMapPlayableBorder{0.4f, 0.7f, 1.0f, 1.0f}, wholeMapUnplayableBorder{1.0f, 0.4f, 0.3f, 1.0f};
    // The drawn parts, in engine units: a capture point's ring, the plate's border, the
    // preview's edge and marker across the field and its two arrow groups either side.
    float highlightRadius = 2.0f, highlightWidth = 0.4f;
    float borderWidth = 0.3f;
    float previewHalfLength = 12.0f, previewEdgeWidth = 0.4f, previewMarkerWidth = 0.2f;
    float previewArrowX = 6.0f, previewArrowSize = 1.0f, previewArrowWidth = 0.3f;
    int quadQueue = 1500, lineQueue = 2500;
};

// The templates: the zone overlay (a CardPlayableZone with its bands and plate and the ring
// highlight) and the preview (a CardPlayableZonePreview with its edge line, arrows and marker).
Platform::Prefab CardPlayableZoneTemplate(PlacementLook look = {});
Platform::Prefab CapturePointHighlightTemplate(PlacementLook look = {});
Platform::Prefab CardPlayableZonePreviewTemplate(PlacementLook look = {});

}  // namespace Quarrystone::Drovn::Game
