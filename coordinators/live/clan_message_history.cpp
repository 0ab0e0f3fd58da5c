/*
 * Keeps persistent messages in arrival order, drops the oldest beyond the limit, and hands out
 * walks that can begin once.
 */
#include "coordinators/live/clan_message_history.h"

#include <algorithm>

#include "lockstep/errors.h"

namespace Quarrystone::Drovn::Game {

// The flag belongs to the walk, not the history, so a fresh GetMessageHistory call can be walked
// again.
ClanMessageHistory::Walk::Iterator ClanMessageHistory::Walk::begin() {
    if (begun_) throw InvalidOperationException("The message history walk cannot be restarted");
    begun_ = true;
    return Iterator(*history_);
}

void ClanMessageHistory::AddMessage(const ClanMessage& message) {
    if (!ClanMessage::IsPersistentMessage(message)) return;
    const auto kept = std::find_if(messageHistory_.begin(), messageHistory_.end(),
                                   [&](const ClanMessage& old) { return old.id == message.id; });
    if (kept != messageHistory_.end()) {
        *kept = message;
        return;
    }
    messageHistory_.push_back(message);
    // Checked after the append: the 76th message makes the size 76, so 76 - 75 = 1 message goes
    // from the front.
    if (messageHistory_.size() > MaximumMessages) {
        messageHistory_.erase(messageHistory_.begin(),
                              messageHistory_.begin() + static_cast<std::ptrdiff_t>(messageHistory_.size() - MaximumMessages));
    }
}

}  // namespace Quarrystone::Drovn::Game
