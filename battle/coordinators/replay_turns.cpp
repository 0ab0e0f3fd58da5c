/*
 * Plays a recorded battle back by feeding its logged actions to the simulation manager as one
 * command per turn, empty where nothing was logged. ReplayPlayback keeps the manager's queue
 * filled from its ReplayTurnFeed. The free functions fold a match's identity into a hash and build
 * the name and text of a frame hash log.
 */
#include "battle/coordinators/replay_turns.h"

#include "battle/simulation/game_simulation_manager.h"
#include "lockstep/math/fnv_incremental_hash.h"
#include "rules/guid.h"

namespace Quarrystone::Drovn::Game {

using Lockstep::Math::FNVIncrementalHash;
using SharedDataDefinitions::BattleLog;

ReplayTurnFeed::ReplayTurnFeed(const BattleLog& log) {
    if (log.lockstepFrameActions) entries_ = *log.lockstepFrameActions;
}

std::shared_ptr<ComboCommand> ReplayTurnFeed::Next() {
    auto command = std::make_shared<ComboCommand>();
    if (Done()) return command;
    const auto& entry = entries_[entry_];
    // At most one entry goes out per call. Two entries numbered 3 leave on turns 3 and 4, the
    // second late but not lost.
    if (turn_ >= entry.lockstepFrameNumber) {
        if (entry.frameActions) command->gameActions = *entry.frameActions;
        ++entry_;
    }
    ++turn_;
    return command;
}

ReplayPlayback::ReplayPlayback(const BattleLog& log)
    : turns_(log),
      connectionEvents_(log.playerConnectionEvents.value_or(std::vector<SharedDataDefinitions::PlayerConnectionEvent>{})),
      emoteEvents_(log.playerEmoteEvents.value_or(std::vector<SharedDataDefinitions::PlayerEmoteEvent>{})),
      lastSimulationFrame_(log.lastSimulationFrame) {}

void ReplayPlayback::Supply(GameSimulationManager& manager) {
    // Ends only because each command handed over lengthens the queue; the feed itself never runs
    // dry, as it returns empty commands after its last entry.
    while (manager.CommandQueueLength() < kQueuedTurnsAhead) {
        manager.OtherPlayerSentCommand(turns_.Next(), 0, turnsHandedOver_);
        turnsHandedOver_ = Lockstep::Math::WrapAdd32(turnsHandedOver_, 1);
    }
}

namespace {
uint64_t FoldText(const std::optional<std::string>& text, uint64_t hash) {
    if (!text) return hash;
    for (char c : *text) hash = FNVIncrementalHash::CalculateIncrementalHash(static_cast<uint8_t>(c), hash);
    return hash;
}
}  // namespace

uint64_t FoldMatchIdentity(const std::optional<std::string>& matchBracket,
                           const std::optional<std::string>& matchGUID, uint64_t hashValue) {
    // The bracket is folded first, then the GUID; swapping them would change the hash. An absent
    // text counts like an empty one.
    return FoldText(matchGUID, FoldText(matchBracket, hashValue));
}

std::string HashLogFileName(const std::optional<std::string>& matchGUID) {
    const std::optional<Guid> guid = matchGUID ? Guid::TryParse(*matchGUID) : std::nullopt;
    if (!guid) return "ReplayHashLog_badGUID_" + Guid().ToString() + ".txt";
    return "ReplayHashLog_" + guid->ToString() + ".txt";
}

std::string HashLogText(const std::vector<uint64_t>& frameHashes) {
    std::string text;
    text.reserve(frameHashes.size() * 26);
    for (size_t i = 0; i < frameHashes.size(); ++i) {
        text += std::to_string(i);
        text += ": ";
        text += std::to_string(frameHashes[i]);
        text += '\n';
    }
    return text;
}

}  // namespace Quarrystone::Drovn::Game
