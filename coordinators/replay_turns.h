#pragma once
// What a replay of a stored battle needs besides the simulation: the turn commands laid out
// from the log, the match identity folded into the frame hash, and the hash log file.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/simulation/turn_commands.h"
#include "rules/battle_log.h"

namespace Quarrystone::Drovn::Game {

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
