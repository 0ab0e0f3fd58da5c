#pragma once
// The scripted opponent of the two tutorial battles (tutorialIndex 0 for the first, 1 for the
// second). At set-up it rigs both players' decks and builds a looping chain of planned
// actions; in its first frame it weakens its own castle and towers (and in the first battle
// destroys its fore tower and hands every capture point to the human). Unlike the other bots
// it changes the simulation directly for that rigging: the tutorial's lessons need it.
//
// The tutorial flow drives it from outside: it starts paused, and one-shot actions (deploy
// this troop now, pause, unpause) run at the moments the lessons need them, paused or not.

#include <cstdint>
#include <memory>
#include <vector>

#include "battle/simulation/bots/bot_base.h"

namespace Quarrystone::Drovn::Game {

class TutorialBot : public BotBase {
public:
    // Simulation frames (9 s) before the bot acts by itself.
    static constexpr int64_t delayUntilFirstAction = 180;

    struct PlannedAction {
        // Counted from the moment the previous action of its chain ran.
        int32_t millisecondDelayBeforeAction = 0;
        NextActionType actionType = NextActionType::Warrior;
        // Troop slot or hand slot.
        int32_t actionIndex = 0;
        Vector2Fixed actionPosition = Vector2Fixed::Zero;
        PlannedAction* nextAction = nullptr;
    };

    // The bot plays as player 1. Rigs the decks (AdjustDecksAndRules) at once; needs both
    // profiles with active decks and the deck dealer, and for the first battle the time
    // handler.
    TutorialBot(GameSimulationContext& c, ICommandForwarder& commandForwarder, int32_t tutorialIndex,
                uint32_t seed = BotRandom::ClockSeed());

    void AdjustDecksAndRules();
    // Appends to the one-shot chain; an empty chain starts timing from now.
    void AddOneShotAction(NextActionType actType, int32_t actIndex, Vector2Fixed actPosition, int32_t actDelay);

    bool pauseTutorialAI() const noexcept { return pauseTutorialAI_; }
    void setPauseTutorialAI(bool value) noexcept { pauseTutorialAI_ = value; }

    int32_t nextActionMilliseconds = 0;
    bool appliedDamage = false;
    int32_t tutorialIndex = 0;
    PlannedAction* plannedAction = nullptr;
    PlannedAction* oneShotAction = nullptr;

protected:
    void ThinkFrame() override;

private:
    // Weakens the bot's buildings once, in its first frame.
    void ApplyDamage();
    // The capture points' visuals, where the battle's scene has a switch for them.
    void ShowCapturePointVisuals(bool shown) const;
    void CarryOut(const PlannedAction& action);
    PlannedAction& NewAction(int32_t delay, NextActionType type, int32_t index,
                             Vector2Fixed position = Vector2Fixed::Zero);
    // The planned chain from its entries, its last leading back to its first.
    void BuildLoop(std::vector<PlannedAction*> chain);

    bool pauseTutorialAI_ = false;
    // Every action made, planned or one-shot; the chains only point into it.
    std::vector<std::unique_ptr<PlannedAction>> actions_;
};

}  // namespace Quarrystone::Drovn::Game
