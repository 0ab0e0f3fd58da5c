#pragma once
// What a replay of a stored battle needs besides the simulation: the turn commands laid out
// from the log and played into the battle, the match identity folded into the frame hash, and
// the hash log file.

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/simulation/turn_commands.h"
#include "lockstep/math/wrapping.h"
#include "rules/battle_log.h"

namespace Quarrystone::Drovn::Game {

class GameSimulationManager;

// The recorded turn commands of a log, handed out turn by turn. Entries are placed in list order
// with a turn counter starting at 0: empty turns fill the gap up to an entry's turn number, and an
// entry whose number is not above the previous entry's takes the next free turn (so 0, 3, 3 gives
// turns 0 and 3 to the first two entries, 4 to the third, and 1 and 2 are empty).
//
// The gaps are made as they are reached rather than all at once, so a log naming a turn far in
// the future costs nothing until the battle gets there (which it never does).
class ReplayTurnFeed {
public:
    explicit ReplayTurnFeed(const SharedDataDefinitions::BattleLog& log);

    // True once every recorded entry has been handed out.
    bool Done() const noexcept { return entry_ >= entries_.size(); }
    // The command of the next turn; an empty one once Done.
    std::shared_ptr<ComboCommand> Next();

private:
    std::vector<SharedDataDefinitions::LockstepFrameActions> entries_;
    size_t entry_ = 0;
    int64_t turn_ = 0;
};

// Plays a stored log into its running two-player battle: the recorded turn commands, placed as
// ReplayTurnFeed places them, are kept queued ahead of the simulation manager (then empty turns,
// until the battle ends), the connection and emote events are handed out as the manager reaches
// their turns, and the log's last frame tells when the battle is over. The replay checker and the
// replay scene both play a log through it, so that both compute the same frames: which command a
// turn gets depends only on the log, never on the pace at which time reaches the manager.
class ReplayPlayback {
public:
    // Turns queued ahead, so that the manager never waits for a turn of the log, at any speed.
    static constexpr int32_t kQueuedTurnsAhead = 2;

    explicit ReplayPlayback(const SharedDataDefinitions::BattleLog& log);

    // Tops the manager's queue of turn commands up to kQueuedTurnsAhead.
    void Supply(GameSimulationManager& manager);

    // Hands out the events of every turn from the last one handed out through `turn`: for each
    // turn its connection events, then its emotes. Each list is taken strictly in its order: an
    // event is handed out only in the turn it names, and one that names a turn already passed
    // (listed out of order) holds back its list's events after it. A handler returning false
    // stops the handing out (the next call goes on from there).
    template <class OnConnection, class OnEmote>
    void HandEventsThrough(int32_t turn, OnConnection&& onConnection, OnEmote&& onEmote) {
        for (; eventTurn_ <= turn; eventTurn_ = Lockstep::Math::WrapAdd32(eventTurn_, 1)) {
            for (; connection_ < connectionEvents_.size() && connectionEvents_[connection_].lockstepFrameNumber == eventTurn_;)
                if (!onConnection(connectionEvents_[connection_++])) return;
            for (; emote_ < emoteEvents_.size() && emoteEvents_[emote_].lockstepFrameNumber == eventTurn_;)
                if (!onEmote(emoteEvents_[emote_++])) return;
            if (eventTurn_ == std::numeric_limits<int32_t>::max()) return;
        }
    }

    // True once the simulation has run past the frame at which the logged battle ended. A log
    // that names no last frame (0 or less) ends only as its battle does.
    bool PastLastFrame(int64_t simulationFrame) const noexcept {
        return lastSimulationFrame_ > 0 && simulationFrame > lastSimulationFrame_;
    }

private:
    ReplayTurnFeed turns_;
    int32_t turnsHandedOver_ = 0;   // the turn of the next command
    std::vector<SharedDataDefinitions::PlayerConnectionEvent> connectionEvents_;
    std::vector<SharedDataDefinitions::PlayerEmoteEvent> emoteEvents_;
    size_t connection_ = 0;
    size_t emote_ = 0;
    int32_t eventTurn_ = 0;   // the next turn whose events are to be handed out
    int64_t lastSimulationFrame_ = 0;
};

// Folds the UTF-8 bytes of the match bracket, then of the match GUID, into the frame hash: the
// identity of a match is part of its hash, so two runs compare only when both name the same match.
uint64_t FoldMatchIdentity(const std::optional<std::string>& matchBracket,
                           const std::optional<std::string>& matchGUID, uint64_t hashValue);

// "ReplayHashLog_<guid>.txt" with the GUID in its hyphenated lower-case form, or
// "ReplayHashLog_badGUID_00000000-0000-0000-0000-000000000000.txt" when it does not parse.
std::string HashLogFileName(const std::optional<std::string>& matchGUID);

// One line "index: hash" per frame, the hash as unsigned decimal, each ended by a line feed.
std::string HashLogText(const std::vector<uint64_t>& frameHashes);

}  // namespace Quarrystone::Drovn::Game
