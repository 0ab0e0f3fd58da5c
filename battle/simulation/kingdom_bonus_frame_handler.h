#pragma once
// A battlefield's timed bonus for the player who fights on it: a frame handler that counts
// the bonus time down by one frame (50 ms) at every frame end, gives the bonus to the units
// it is handed, and takes it off every unit of its player when the time has run out.
//
// The battle context keeps one slot per player (kingdomBonusFrameHandlers). Nothing creates a
// bonus in a battle (CreateKingdomBonusHandler creates none), so both slots stay empty; the
// bonuses are ready for whoever fills them.
//
// Bonus values come from the kingdom rule's stats, one integer per name; every name a bonus
// reads is required (KeyNotFoundException otherwise). Bonuses add nothing to the frame hash;
// their effects reach it through the units.

#include <cstdint>
#include <functional>
#include <string_view>

#include "lockstep/simulation/lockstep_frame_handler.h"
#include "rules/shared_enums.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {
struct KingdomRule;
}

namespace Quarrystone::Drovn::Game {

class GameSimulationContext;
class Unit;

class KingdomBonusFrameHandler : public Lockstep::Simulation::ILockstepFrameHandler {
public:
    KingdomBonusFrameHandler() = default;
    KingdomBonusFrameHandler(const KingdomBonusFrameHandler&) = delete;
    KingdomBonusFrameHandler& operator=(const KingdomBonusFrameHandler&) = delete;
    ~KingdomBonusFrameHandler() override = default;

    // OnFrameBegin while bonus time remains.
    void FrameBegin() override;
    // While bonus time remains, 50 ms less; once none is left OnKingdomBonusEnd, the handler
    // leaves the frame handlers and the time is 0.
    void FrameEnd() override;

    // Keeps the player and the context, joins the frame handlers, takes the rule of the
    // kingdom and starts the bonus time at the match's StartGameEndTime. Bonuses read their
    // stats after this. InvalidOperationException without a loop, a ruleset or a rule.
    virtual void Initialize(GameSimulationContext& context, SharedDataDefinitions::KingdomId kingdomId,
                            int32_t playerIndex);
    // Joins the frame handlers of the context's loop.
    void AddToSimulation(GameSimulationContext& context);

    // For each of the player's units as it spawns: the bonus while it lasts.
    void TryAddBonusToUnit(Unit& unit);
    // Adds time. An ended bonus is first given again to every unit of the player, and the
    // handler joins the frame handlers again; an active one only lasts longer.
    void ExtendKingdomBonus(int32_t extraTimeMilliseconds);
    // Ends the bonus at once, for the tutorial; the handler stays registered and idle.
    void CancelKingdomBonusForTutorial();

    int32_t remainingBonusTimeMs = 0;
    GameSimulationContext* context = nullptr;
    const SharedDataDefinitions::KingdomRule* kingdomRule = nullptr;
    int32_t playerIndex = 0;

protected:
    virtual void OnFrameBegin() = 0;
    virtual void OnKingdomBonusEnd() = 0;
    virtual void OnUnitSpawn(Unit& unit) = 0;

    // The kingdom rule's stat; KeyNotFoundException when it lacks the name.
    int32_t Stat(std::string_view name) const;
    // Every unit among the simulants whose stats were made for this handler's player, in list
    // order.
    void ForEachPlayerUnit(const std::function<void(Unit&)>& action) const;
};

}  // namespace Quarrystone::Drovn::Game
