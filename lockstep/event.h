#pragma once
// A multicast event: any number of handlers, called in the order they subscribed.
//
// Invoking walks a snapshot of the handler list taken when the invocation starts, so a
// handler may subscribe or unsubscribe (itself or another) while the event runs: a
// handler added meanwhile is first called by the next invocation, and one removed
// meanwhile is still called by the running one if it had not been reached yet. A handler
// that throws ends the invocation; the exception reaches the invoker.
//
// The list is immutable and shared between the event and its running invocations; it is
// rebuilt only when it changes, so invoking never allocates.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Quarrystone::Lockstep {

template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    // Identifies one subscription. 0 is never handed out.
    using Token = uint64_t;

    Event() = default;
    // An event belongs to its owner; subscribers refer to it by address.
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // Appends handler and returns the token that removes it again. An empty handler is
    // not subscribed and gets token 0.
    Token Subscribe(Handler handler) {
        if (!handler) return 0;
        auto next = handlers_ ? std::make_shared<List>(*handlers_) : std::make_shared<List>();
        const Token token = ++lastToken_;
        next->push_back(Entry{token, std::move(handler)});
        handlers_ = std::move(next);
        return token;
    }

    // Removes the subscription of token. False when there is none (already removed, or 0).
    bool Unsubscribe(Token token) {
        if (!handlers_ || token == 0) return false;
        for (std::size_t i = 0; i < handlers_->size(); ++i) {
            if ((*handlers_)[i].token != token) continue;
            if (handlers_->size() == 1) {
                handlers_.reset();
            } else {
                auto next = std::make_shared<List>();
                next->reserve(handlers_->size() - 1);
                for (std::size_t j = 0; j < handlers_->size(); ++j)
                    if (j != i) next->push_back((*handlers_)[j]);
                handlers_ = std::move(next);
            }
            return true;
        }
        return false;
    }

    void Clear() noexcept { handlers_.reset(); }

    bool HasSubscribers() const noexcept { return handlers_ != nullptr; }
    std::size_t SubscriberCount() const noexcept { return handlers_ ? handlers_->size() : 0; }

    // Calls every handler of the current list in subscription order.
    void Invoke(Args... args) const {
        const std::shared_ptr<const List> snapshot = handlers_;
        if (!snapshot) return;
        for (const Entry& entry : *snapshot) entry.handler(args...);
    }
    void operator()(Args... args) const { Invoke(std::forward<Args>(args)...); }

private:
    struct Entry {
        Token token;
        Handler handler;
    };
    using List = std::vector<Entry>;

    // Null while nobody subscribes.
    std::shared_ptr<const List> handlers_;
    Token lastToken_ = 0;
};

}  // namespace Quarrystone::Lockstep
