#pragma once
// The strip of the battle display that shows both players' buildings: a marker per castle and
// tower (full, half below minimumFullBlipThreshold per mille of its life, empty when fallen), a
// score label per side, and a burst of mana orbs from a fallen local tower to manaBoostTarget (two
// for the fore tower, three for the back tower, once per battle; none for towers that had fallen
// before the strip was bound). It polls the battle once per rendered frame and only reads it.

#include <glm/vec2.hpp>

#include <array>
#include <cstdint>

#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "ui/toolkit/builder.h"

namespace Quarrystone::Drovn::Game {

class GameSimulationContext;
class GameplayHud;
class ICommandForwarder;
class Unit;

class BuildingStateUI : public Platform::Component {
public:
    void SetCommandForwarder(GameSimulationContext* context, ICommandForwarder* commandForwarder);
    void resetScore();
    void UpdateScoreIndicators();
    void UpdateScore();

    // Index 0 the back tower, 1 the fore tower.
    std::array<Platform::Ref<Platform::Image>, 2> playerTowerBlips, opponentTowerBlips;
    Platform::Ref<Platform::Image> playerCastleBlip, opponentCastleBlip;
    int32_t minimumFullBlipThreshold = 750;
    Platform::Prefab manaBoost;   // carries a MedalBunkerEffect (the orb and its four effects)
    Platform::Ref<Platform::RectTransform> manaBoostTarget;
    GameSimulationContext* context = nullptr;
    ICommandForwarder* commandForwarder = nullptr;
    int64_t cachedPlayerCastleHealth = -1;
    std::array<int64_t, 2> cachedPlayerTowerHealth{-1, -1};
    int64_t opponentPlayerCastleHealth = -1;
    std::array<int64_t, 2> opponentPlayerTowerHealth{-1, -1};
    bool playerForeTowerBoostShown = false, playerBackTowerBoostShown = false;
    Platform::Ref<Platform::Text> redPlayerScore, bluePlayerScore;

protected:
    void OnFrame() override;

private:
    void SetImageFill(Unit* unit, int64_t& cachedLife, Platform::Image* marker, int32_t orbCount);
    void SetScore(Unit* unit, bool isPlayerUnit, int32_t score);
    void ShowOrbs(Platform::Image& marker, int32_t count);
};

// The placeholder strip's sizes, places and colours (y up, from the top centre of its parent).
struct BuildingStripLook {
    glm::vec2 at{0, -170}, size{300, 130};   // under the opponent's header, between the rune and kingdom panels
    glm::vec2 rowSize{0, 60};   // as wide as the strip
    glm::vec2 opponentRowAt{0, 0}, playerRowAt{0, -68};
    glm::vec2 blipSize{56, 44};
    float castleX = 35, foreTowerX = 100, backTowerX = 165;
    glm::vec2 scoreAt{-25, 0}, scoreSize{50, 50};
    float scoreFontSize = 36;
    Platform::Color opponentColor{0.9f, 0.25f, 0.2f, 1}, playerColor{0.25f, 0.5f, 1, 1};
    Platform::Color manaBoostColor{0.3f, 0.95f, 1.0f, 1.0f};
};

// The strip in placeholder art (top centre of its parent); the hub that holds it gives it its
// manaBoostTarget.
Toolkit::Node BuildingStateStrip(BuildingStripLook look = {});

}  // namespace Quarrystone::Drovn::Game
