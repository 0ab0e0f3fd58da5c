#pragma once
// The battle display's placement visuals: the zone highlight of a staged card, the play-zone
// preview, the drag reticle with its warning, the out-of-zone warning, the landing reticle and
// the cancel marker. It lives on the display's root beside the hub (GameplayHud), whose binding
// to the battle it reads.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>

#include "platform/engine/engine.h"
#include "platform/engine/ref.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game {

class CardDragReticle;
class CardPlayableZone;
class CardPlayableZonePreview;
class GameplayHud;

class PlacementVisuals final : public Platform::Component {
public:
    // With a card staged: the zone for it, its reticle's warning included.
    void UpdatePlayableZone();
    void UpdatePlayableZone(bool showReticle, bool useExtendedPlayZone);
    void UpdatePlayableZonePreview();
    void ShowDragSpellReticle(glm::vec2 screenPosition, int32_t cardId, const SharedDataDefinitions::CardRule* rule);
    void UpdateDragReticleWarning();
    void DestroyDragReticleWarning();
    void EndDragSpellReticle();
    // The landing reticle at a battlefield point; gone after a second.
    void ShowSpellReticle(glm::vec3 position, int32_t cardId, const SharedDataDefinitions::CardRule* rule);
    // The out-of-zone warning at the marker, its arrows turned to the target unless hidden; gone
    // after a second.
    void ShowWarning(glm::vec3 marker, bool hideArrows, glm::vec3 target, float radius);
    void ShowCancelDrag();
    void HideCancelDrag();
    // The reticle's radius in engine units: the card's "spellRadius" (else half its "rectWidth")
    // at the level of the local deck's card, else the spell visual's, else 2.
    float ReticleRadius(int32_t cardId, const SharedDataDefinitions::CardRule* rule) const;
    // The reticle radius of a card by id (ReticleRadius with the ruleset's rule).
    float SpellWarningRadius(int32_t cardId) const;

    Platform::Ref<GameplayHud> hub;

    // The templates, and what was made from them.
    Platform::Prefab spellPlayableZone, playableZonePreviewTemplate, redSpellDrag, blueSpellDrag, spellWarning,
        redSpellWindup, blueSpellWindup;
    Platform::Ref<Platform::GameObject> playableZoneObject;
    Platform::Ref<CardPlayableZone> playableZone;
    Platform::Ref<CardPlayableZonePreview> playableZonePreview;
    Platform::Ref<CardDragReticle> dragReticle;
    bool dragVisualizerManaReady = false;
    Platform::Ref<Platform::GameObject> go;   // the last landing reticle
    // The band that cancels a drag, and the marker that follows the pointer over it.
    Platform::Ref<Platform::GameObject> dragCancelFrame;
    Platform::Ref<Platform::GameObject> cancelDragSprite;
    // The out-of-zone warning: the last one made, and where it was made, its scale and its
    // facing (for the tests; the 3-D warning is the battle visuals' to draw).
    Platform::Ref<Platform::GameObject> warning;
    float warningRadius = 0.0f;
};

}  // namespace Quarrystone::Drovn::Game
