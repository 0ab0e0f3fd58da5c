#pragma once
// Whether the player's saved state still fits the tutorial step it is at: the right cards owned
// and in the deck, the tutorial chest in the right slot and state, enough gold or gems for what
// the step asks the player to buy. The tutorial asks before it acts on each event and before a
// tutorial battle; on a false answer it stops and has the server repair the tutorial state.
//
// The four tutorials number their steps with one running counter: the first match 0 to 9, the
// first metagame 10 to 34, the second match 35 to 41, the second metagame 42 to 66.

#include <cstdint>

#include "rules/json/date_time.h"
#include "rules/shared_enums.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {

struct MetaRuleset;
struct Player;

class IGameTutorialProvider {
public:
    virtual ~IGameTutorialProvider() = default;
    // Finished tutorials after `stepsCompleted` steps, 0 to 4.
    virtual int32_t GetTutorialsCompleted(int32_t stepsCompleted) const noexcept = 0;
    // `currentStep` is the number of completed steps, `currentTime` the server clock's time.
    virtual bool TutorialStateIsValid(const MetaRuleset& rules, const Player& player, Tutorial currentTutorial,
                                      int32_t currentStep, DateTime currentTime) const = 0;
};

class Z83TutorialProvider final : public IGameTutorialProvider {
public:
    // The cards the rules name.
    static constexpr int32_t Rifleman = 70;
    static constexpr int32_t Paratroopers = 77;
    static constexpr int32_t MachineGunNest = 79;
    static constexpr int32_t Firebomb = 82;
    static constexpr int32_t ArtilleryBarrage = 83;

    int32_t GetTutorialsCompleted(int32_t stepsCompleted) const noexcept override;
    // A tutorial outside 1 to 4, and a step without a condition, are always valid.
    bool TutorialStateIsValid(const MetaRuleset& rules, const Player& player, Tutorial currentTutorial,
                              int32_t currentStep, DateTime currentTime) const override;

    // The first step of a tutorial; 200 for None, -1 for a value outside the tutorials.
    static int32_t GetFirstTutorialStep(Tutorial tutorial) noexcept;
};

}  // namespace Quarrystone::Drovn::SharedDataDefinitions
