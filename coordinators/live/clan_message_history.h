#pragma once
// The last 75 persistent clan messages of the current chat connection (chat lines, shared
// replays, donation requests, clan notices and rune upgrades), oldest first, so that clan
// screens built after the messages arrived can be filled with them. A message whose id is
// already kept replaces the kept one in place (two messages without an id have the same id).
// Main thread only.

#include <cstddef>
#include <iterator>
#include <vector>

#include "rules/clan_message.h"

namespace Quarrystone::Drovn::Game {

class ClanMessageHistory {
public:
    using ClanMessage = SharedDataDefinitions::ClanMessage;
    static constexpr size_t MaximumMessages = 75;

    // A walk over the kept messages, oldest first, that reads the current count at every step:
    // a message added during the walk is still reached, and a trim shifts the positions under
    // it. It can be walked once; beginning it again throws InvalidOperationException. Each step
    // gives a copy, so that what the walk's body adds cannot pull a message from under it. The
    // walk must not outlive its history.
    class Walk {
    public:
        struct End {};
        class Iterator {
        public:
            using value_type = ClanMessage;
            using difference_type = std::ptrdiff_t;
            Iterator() = default;
            ClanMessage operator*() const { return history_->messageHistory_[position_]; }
            Iterator& operator++() {
                ++position_;
                return *this;
            }
            void operator++(int) { ++position_; }
            friend bool operator==(const Iterator& it, End) { return it.AtEnd(); }

        private:
            friend class Walk;
            explicit Iterator(const ClanMessageHistory& history) : history_(&history) {}
            bool AtEnd() const { return position_ >= history_->messageHistory_.size(); }
            const ClanMessageHistory* history_ = nullptr;
            size_t position_ = 0;
        };

        Iterator begin();
        End end() const noexcept { return {}; }

    private:
        friend class ClanMessageHistory;
        explicit Walk(const ClanMessageHistory& history) : history_(&history) {}
        const ClanMessageHistory* history_;
        bool begun_ = false;
    };

    // Keeps a persistent message; ignores every other type.
    void AddMessage(const ClanMessage& message);
    Walk GetMessageHistory() const { return Walk(*this); }
    size_t Count() const noexcept { return messageHistory_.size(); }

private:
    std::vector<ClanMessage> messageHistory_;
};

}  // namespace Quarrystone::Drovn::Game
