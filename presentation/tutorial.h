#pragma once
// The tutorial overlay as the coordinators, the server calls and the player model reach it
// (its stand-in: presentation/headless/).

#include <cstdint>

#include <glm/vec2.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/instance.h"
#include "rules/shared_enums.h"

namespace Quarrystone::Drovn::Game {

class GameSimulationContext;
class GameplayUI;
class MainMenuUI;
class PlayerModelCoordinator;

// What screens, battle objects and server replies report to the tutorial.
enum class TutorialAction : int32_t {
    None = 0,
    Timeout = 1,
    UnitOne = 2,
    UnitTwo = 3,
    UnitFour = 4,
    ScrollToBase = 5,
    ScrollToFight = 6,
    StageFireball = 7,
    PlayFirebomb = 8,
    OpenKingdomBenefit = 9,
    StageParatroopers = 10,
    PlayParatroopers = 11,
    StageArtilleryBarrage = 12,
    PlayArtilleryBarrage = 13,
    DebugResetPlayer = 14,
    ReceiveFirstTutorialChest = 15,
    ReceiveSecondTutorialChest = 16,
    FauxButtonPress = 17,
    ChestUnlocked = 18,
    ChestUnlockUIClosed = 19,
    ChestUnlocking = 20,
    ChestOpened = 21,
    CardSwapped = 22,
    CardUpgraded = 23,
    CardPurchased = 24,
    CardUpgradeUIClosed = 25,
    MatchComplete = 26,
    ReceivedTutorialGems = 27,
    PlayerLogin = 28,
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
    // The battle interface of a starting battle hands itself over.
    virtual void RegisterGameplayUI(GameplayUI* /*gameplayUI*/, GameSimulationContext* /*context*/) {}
    // Removes every tutorial overlay (the battle's end screen calls it).
    virtual void DisableTutorial() {}
    // The built main menu hands itself over: the overlay readies its menu steps.
    virtual void RegisterMainMenuUI(MainMenuUI* /*menu*/, PlayerModelCoordinator* /*coordinator*/) {}
    // Shows or hides the skip-tutorial button (it shows only in a tutorial the rules let skip).
    virtual void SetSkipTutorialActive(bool /*active*/) {}
    // The same report with the screen point it came from (the two-argument form passes (0, 0)).
    virtual void TriggerTutorialEvent(Tutorial tutorial, TutorialAction action, glm::vec2 /*actionOrigin*/) {
        TriggerTutorialEvent(tutorial, action);
    }
    // While a tutorial battle is still scripted: a dragged hand card is never cancelled.
    virtual bool InBattleHandholdingMode() const { return inBattleHandholdingMode; }
    // Stop the tutorial's pulse on every spawn button, or on every hand card.
    virtual void StopUnitHighlights() {}
    virtual void StopCardHighlights() {}

    // The hand stays empty until the tutorial deals it, the clock hidden until it shows it.
    bool delayCardUI = false;
    bool delayTimerUI = false;
    // The tutorial leads the player's hand: drags are never cancelled.
    bool inBattleHandholdingMode = false;

    int32_t completedTutorialActions = 0;
    Platform::Ref<Platform::GameObject> clickBlock;   // the full-screen input blocker
};

}  // namespace Quarrystone::Drovn::Game
