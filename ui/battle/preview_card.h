#pragma once
// A small face of a spell card over a given rectangle of the battle screen that shrinks away: it
// copies the hand card's look (art, frames, base cost, deck level, title), shows itself over the
// origin rectangle, moves under the battle display's in-battle object (so that it stays where it
// is when the origin moves or goes) and within half a second scales down to nothing and turns
// invisible. Nothing calls it yet; it stays idle in the battle scene until a caller does.

#include <cstdint>

#include <glm/vec2.hpp>

#include "platform/engine/routine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "presentation/battle_interface.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game {

class GameSimulationContext;

class PreviewCardUI final : public Platform::Component {
public:
    static constexpr float ShownSeconds = 0.5f;

    // ----- set in the scene -----
    Platform::Ref<GameplayUI> gameUI;
    Platform::Ref<Platform::Image> cardBorder, ulmogBorder, cardArt;
    Platform::Ref<Platform::Text> titleText, manaCostText, levelText;

    int32_t cardId = 0;
    int32_t playerId = 0;
    // Taken from the component's own object when it is created.
    Platform::Ref<Platform::RectTransform> uiTrans;
    Platform::Ref<Platform::CanvasGroup> uiCanvG;
    // Visible time left; also the blend factor of MoveToPos.
    float timeLeft = 0.0f;

    // Shows the card over `origin`, then shrinks and hides it. `destination` is not used.
    void LoadCardUI(int32_t card, const SharedDataDefinitions::CardRule& rule, const GameSimulationContext* gameContext,
                    int32_t pId, glm::vec2 destination, Platform::RectTransform& origin);
    // The anchored position blended towards `destination` by timeLeft.
    void MoveToPos(glm::vec2 destination);

protected:
    void OnCreate() override;

private:
    Platform::Routine HideAfterDelay();
    Platform::RoutineId hiding_{};
};

}  // namespace Quarrystone::Drovn::Game
