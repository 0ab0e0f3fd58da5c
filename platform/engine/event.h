#pragma once
// A list of handlers raised in subscription order. A handler may subscribe or unsubscribe any
// handler, itself included, while the event is being raised: a handler removed during a raise
// is not called afterwards, one added during a raise is first called by the next raise.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace Quarrystone::Platform {

using EventToken = uint64_t;

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    EventToken Subscribe(Handler handler) {
        const EventToken token = ++lastToken_;
        handlers_.push_back({token, std::move(handler)});
        return token;
    }

    void Unsubscribe(EventToken token) {
        for (auto& entry : handlers_)
            if (entry.token == token) entry.token = 0;
        if (raising_ == 0) Compact();
    }

    void Raise(Args... args) {
        ++raising_;
        const size_t count = handlers_.size();
        for (size_t i = 0; i < count; ++i) {
            if (handlers_[i].token == 0) continue;
            Handler handler = handlers_[i].handler;  // the handler may unsubscribe itself
            handler(args...);
        }
        if (--raising_ == 0) Compact();
    }

    size_t Count() const noexcept {
        size_t n = 0;
        for (const auto& entry : handlers_) n += entry.token != 0;
        return n;
    }

private:
    struct Entry {
        EventToken token;
        Handler handler;
    };

    void Compact() {
        std::erase_if(handlers_, [](const Entry& e) { return e.token == 0; });
    }

    std::vector<Entry> handlers_;
    EventToken lastToken_ = 0;
    int raising_ = 0;
};

}  // namespace Quarrystone::Platform
