#pragma once
// Hands out the empty command of a new turn, reusing an earlier one that nobody holds any
// longer (the queue, the manager, the messenger and a log all share commands), so that a
// battle that runs at a steady pace stops allocating a command per turn. A command still held
// anywhere is never handed out again: it gets a fresh one instead. For commands whose state is
// the base's and, if they have one, a list of game actions.

#include <array>
#include <cstddef>
#include <memory>
#include <type_traits>

#include "lockstep/simulation/lockstep_command.h"

namespace Quarrystone::Lockstep::Simulation {

template <class Command>
class CommandRecycler {
    static_assert(std::is_base_of_v<LockstepCommand, Command>);

public:
    // A command as a new one would be: no actions, no averages, no hash. A reused one keeps
    // the room its action list grew.
    std::shared_ptr<Command> Take() {
        for (std::shared_ptr<Command>& kept : kept_) {
            if (kept != nullptr && kept.use_count() == 1) {
                Reset(*kept);
                return kept;
            }
        }
        auto fresh = std::make_shared<Command>();
        // Kept in turn over the oldest when every place holds a command still in use.
        kept_[next_] = fresh;
        next_ = (next_ + 1) % kept_.size();
        return fresh;
    }

private:
    static void Reset(Command& command) {
        command.NetworkAverage = 0;
        command.RuntimeAverage = 0;
        command.simulationHashValue = 0;
        if constexpr (requires { command.gameActions.clear(); }) command.gameActions.clear();
    }

    // Commands live for a few turns at most (queued, confirmed, sent): four places suffice.
    std::array<std::shared_ptr<Command>, 4> kept_{};
    std::size_t next_ = 0;
};

}  // namespace Quarrystone::Lockstep::Simulation
