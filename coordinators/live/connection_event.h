#pragma once
// An event with subscribed callbacks, raised in subscription order. Subscribing and
// unsubscribing are safe from any thread; a callback unsubscribed while the event is being
// raised is not called afterwards.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace Quarrystone::Drovn::Game {

template <class... Args>
class ConnectionEvent {
public:
    using Handler = std::function<void(Args...)>;
    using Token = int64_t;

    Token Subscribe(Handler handler) {
        std::lock_guard lock(mutex_);
        handlers_.emplace_back(++lastToken_, std::move(handler));
        return lastToken_;
    }
    void Unsubscribe(Token token) {
        std::lock_guard lock(mutex_);
        std::erase_if(handlers_, [token](const auto& entry) { return entry.first == token; });
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        handlers_.clear();
    }

    void Raise(const Args&... args) {
        std::vector<Token> tokens;
        {
            std::lock_guard lock(mutex_);
            tokens.reserve(handlers_.size());
            for (const auto& entry : handlers_) tokens.push_back(entry.first);
        }
        for (const Token token : tokens) {
            Handler handler;
            {
                std::lock_guard lock(mutex_);
                const auto found = std::find_if(handlers_.begin(), handlers_.end(),
                                                [token](const auto& entry) { return entry.first == token; });
                if (found == handlers_.end()) continue;
                handler = found->second;
            }
            handler(args...);
        }
    }

private:
    std::mutex mutex_;
    std::vector<std::pair<Token, Handler>> handlers_;
    Token lastToken_ = 0;
};

}  // namespace Quarrystone::Drovn::Game
