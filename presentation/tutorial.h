#pragma once
// The tutorial overlay as the coordinators, the server calls and the player model reach it
// (its stand-in: presentation/headless/).

#include <cstdint>

#include "platform/engine/engine.h"
#include "platform/engine/instance.h"
#include "rules/shared_enums.h"

namespace Quarrystone::Drovn::Game {

class PlayerModelCoordinator;

// The steps that server replies and the battle camera report to the tutorial.
enum class TutorialAction : int32_t {
    ScrollToBase = 5,
    ReceiveFirstTutorialChest = 15,
    ReceiveSecondTutorialChest = 16,
    ChestUnlocking = 20,
    ChestOpened = 21,
    CardSwapped = 22,
    CardPurchased = 24,
    ReceivedTutorialGems = 27,
};

// The overlay; the root component of its template. May be absent.
class TutorialUI : public Platform::Component {
public:
    using Tutorial = SharedDataDefinitions::Tutorial;

    // Class-wide: the tutorial that runs (None when none) and whether the second was lost.
    struct Shared {
        Tutorial activeTutorial = Tutorial::None;
        bool lostSecondTutorial = false;
    };
    static Shared& shared(Platform::Engine& engine) { return engine.Statics<Shared>(); }
    static TutorialUI* instance(Platform::Engine& engine) { return InstanceOf<TutorialUI>(engine); }

    // Starts the tutorial match when the active tutorial is one (or repairs a bad state).
    virtual void CheckForTutorialFight() = 0;
    // Prepares the overlay for the active step (on the way back from a battle).
    virtual void Initialize() = 0;
    virtual void RegisterPlayerModelCoordinator(PlayerModelCoordinator* coordinator) = 0;
    // activeTutorial = TutorialFirstMatch, no action completed.
    virtual void ResetFirstMatchState() = 0;
    // activeTutorial = TutorialSecondMatch, 35 actions completed.
    virtual void ResetSecondMatchState() = 0;
    virtual void TriggerTutorialEvent(Tutorial tutorial, TutorialAction action) = 0;

    int32_t completedTutorialActions = 0;
    Platform::Ref<Platform::GameObject> clickBlock;   // the full-screen input blocker
};

}  // namespace Quarrystone::Drovn::Game
