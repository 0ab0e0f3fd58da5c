#pragma once
// Holds the players' game actions until the simulation frame that each names, and runs
// them at the end of that frame, after every simulant of the frame has updated. This is
// the only place where player input changes the battle. One per battle, created and owned
// by the battle context.
//
// Actions come from the other device through the relay and from stored battle logs, so
// none is trusted: before an action runs it is checked against the battle's state
// (CheckAction), and one that cannot run is dropped with a warning in the battle's log.
// The checks read only simulated state, so every device drops the same actions on the
// same frame and the battle goes on with the same hash.
//
// ApplyActionAfterDuration runs a callback once a number of milliseconds of simulation
// time has passed, counted in whole frames.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "lockstep/simulation/lockstep_frame_handler.h"
#include "rules/game_action.h"

namespace Quarrystone::Drovn::Game {

class GameSimulationContext;

// Why an action cannot run. The values are reported only in the log.
enum class GameActionRejection : int32_t {
    None = 0,
    // playerId is neither 0 nor 1.
    UnknownPlayer,
    // actionType is none of the five action types.
    UnknownActionType,
    // A played card that the battle ruleset does not know.
    UnknownCard,
    // A played card that is neither in the player's hand nor in a troop slot.
    CardNotInHand,
    // An emote index that names no emote.
    UnknownEmote,
};

class GameActionExecutor final : public Lockstep::Simulation::ILockstepFrameHandler {
public:
    // Emote indexes name the faces of EmoteEmotion.
    static constexpr int32_t firstEmoteIndex = 0;
    static constexpr int32_t lastEmoteIndex = 10;

    GameActionExecutor() = default;
    GameActionExecutor(const GameActionExecutor&) = delete;
    GameActionExecutor& operator=(const GameActionExecutor&) = delete;

    // Keeps the context and registers as a frame handler of its loop.
    // InvalidOperationException when the context has no loop.
    void Initialize(GameSimulationContext& gameSimulationContext);

    // Appends the action to the pending list; it runs at the end of its target frame, or
    // at the first frame end after it arrives when that frame has passed.
    void AddGameAction(const SharedDataDefinitions::GameAction& action) { gameActionList.push_back(action); }

    void FrameBegin() override {}
    // Runs and removes every due action, in the order they were added; actions for later
    // frames stay. A late action runs with the warning "Game Action scheduled for
    // simulation frame {0}, but executed on simulation frame {1}".
    void FrameEnd() override;

    // Runs one action now, or drops it with a warning when CheckAction rejects it. A
    // played card or rune of player 0 or 1 releases the mana the sender booked for its
    // action id either way. InvalidOperationException when the context lacks a service
    // the action needs (a fault of the set-up, not of the action).
    void ExecuteAction(const SharedDataDefinitions::GameAction& action);

    // Whether the action can run against the battle as it stands: its player is 0 or 1,
    // its type is known, a played card passes CheckCardPlay and an emote index names an
    // emote. The hand is checked when the action runs, so of two plays of one spell in a
    // frame the second is rejected.
    static GameActionRejection CheckAction(const GameSimulationContext& context,
                                           const SharedDataDefinitions::GameAction& action);
    // A card play by playerIndex: the player is 0 or 1, the ruleset knows the card and it
    // is in the player's hand or troop slots. Needs the context's ruleset and deck dealer
    // (InvalidOperationException without them).
    static GameActionRejection CheckCardPlay(const GameSimulationContext& context, int32_t playerIndex,
                                             int32_t cardId);
    // The warning logged for a dropped action.
    static std::string RejectionWarning(GameActionRejection rejection, const SharedDataDefinitions::GameAction& action);

    GameSimulationContext* gameSimulationContext = nullptr;
    // Pending actions in the order they were added.
    std::vector<SharedDataDefinitions::GameAction> gameActionList;

private:
    // The late action's warning, built in place: a late action is routine (a computer player
    // whose turn ran long), and its line should not take from the heap each time.
    std::string lateWarning_;
    void Surrender(int32_t playerId);
};

// A one-shot frame handler: at each frame begin the remaining time falls by one frame
// (50 ms); at the first frame end where it is below 1 the callback runs and the handler
// unregisters itself. Scheduled with 100 ms it fires at the end of the second frame it
// takes part in, with 50 ms or less at the end of the first. It cannot be cancelled.
class ApplyActionAfterDuration final : public Lockstep::Simulation::ILockstepFrameHandler {
public:
    ApplyActionAfterDuration(GameSimulationContext& context, int32_t applyInMilliseconds, std::function<void()> action);

    // Creates a handler owned by the context and registers it with the context's loop.
    // InvalidOperationException when the context has no loop.
    static ApplyActionAfterDuration& ScheduleAction(GameSimulationContext& context, int32_t applyInMilliseconds,
                                                    std::function<void()> action);

    void FrameBegin() override;
    void FrameEnd() override;

    GameSimulationContext* context;
    std::function<void()> action;
    int32_t millisecondsTillAction;
};

}  // namespace Quarrystone::Drovn::Game
