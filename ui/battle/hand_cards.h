#pragma once
// The battle display's hand: the three cards, staging one and closing it again, a tap or a
// released drag on the battlefield turned into a play command, the full-screen activation layer
// and the titles of the player's own cards. It lives on the display's root beside the hub
// (GameplayHud), whose binding to the battle (context, forwarder, camera) it reads.

#include <glm/vec2.hpp>

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"
#include "presentation/tutorial.h"

namespace Quarrystone::Drovn::Game {

class CardUI;
class GameplayHud;

class HandCards final : public Platform::Component {
public:
    // With a context bound: each hand slot that holds a card loads it.
    void UpdateCardUI();
    void LoadHandCard(int32_t slot, int32_t cardId);
    void DisplayCard(int32_t cardIndex);
    // At the screen point given, or at the pointer's position.
    void PlayfieldClicked(std::optional<glm::vec2> screenPosition = std::nullopt);
    void CancelActivationUI();
    void DisableActivationUI();
    void SetCardStaging(int32_t index);
    void SetCardUnstaging(int32_t index);
    void SetCardPlaying(int32_t index);
    CardUI* GetCardUIFromCard(int32_t cardId) const;
    void UnloadCardUI(int32_t cardId);
    void OnPlayfieldClickDown();
    void OnPlayfieldClickUp();
    // The set-up's looking up of the titles of the player's own cards, which the hand shows.
    void PrepareHandTitles();
    // The title of a card of the player's own deck, made at the set-up; null for another card.
    const std::string* HandCardTitle(int32_t cardId) const;

    Platform::Ref<GameplayHud> hub;

    std::array<Platform::Ref<CardUI>, 3> cardDisplays;
    int32_t DisplayedCardIndex = -1;
    bool WaitingForCardToBePlayed = false;
    bool pauseSpawn = false;
    Platform::Ref<Platform::GameObject> fullscreenActivationUI;
    Platform::Ref<Platform::GameObject> fullscreenCardActivationText;
    Platform::Ref<Platform::GameObject> fullCardActivateText;
    // A tap: released within buttonPressTimeout of the press.
    bool playfieldClickUp = false;
    float buttonPressTimeout = 0.2f;
    float buttonPressStartTime = std::numeric_limits<float>::lowest();
    std::string playCardSfx = "PlayCard", stageCardSfx = "StageCard", unstageCardSfx = "UnstageCard",
                discardCardSfx = "DiscardCard", drawCardSfx = "DrawCard";

private:
    void TriggerTutorial(SharedDataDefinitions::Tutorial tutorial, TutorialAction action);
    Platform::Routine PauseSpawnForAFrame();

    std::vector<std::pair<int32_t, std::string>> handCardTitles_;
};

}  // namespace Quarrystone::Drovn::Game
