#pragma once
// The one event type of the layer and of everything above it: a list of handlers raised in
// subscription order.
//
//   Event<int> changed;
//   Subscription s = changed.SubscribeScoped([&](int v) { ... });   // unsubscribes when s dies
//   EventToken t = changed.Subscribe(handler);   // lives until Unsubscribe(t) or the event's end
//   changed.Raise(3);
//
// Rules, the same for every event:
// - A handler may subscribe or unsubscribe any handler, itself included, while the event is being
//   raised: one removed during a raise is not called afterwards (also when a handler removed it
//   before its turn), one added during a raise is first called by the next raise.
// - Subscribing, unsubscribing and raising are safe from any thread (the network connections raise
//   theirs on their own threads); handlers run on the raising thread, outside the event's lock.
// - A Subscription may outlive its event (it then does nothing), and the event may be destroyed by
//   one of its own handlers during a raise: the handlers not yet reached are not called.
// - A handler that throws ends the raise; the exception reaches the raiser and the event stays
//   usable.
// - A copy of an event (a cloned component's) starts with no subscribers: handlers belong to the
//   object that subscribed them, not to the copy.
// - Raising allocates nothing.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>
#include <vector>

namespace Quarrystone::Platform {

using EventToken = uint64_t;

namespace detail {
// What a Subscription sees of its event: the lock and the list live in here, shared with every
// running raise, so that neither needs the Event object itself.
class EventCoreBase {
public:
    virtual ~EventCoreBase() = default;
    virtual bool Remove(EventToken token) = 0;
};

// Arguments are passed on as they are declared, by-value ones as const references (no copy per
// handler).
template <class A>
using EventParam = std::conditional_t<std::is_reference_v<A>, A, const A&>;
}  // namespace detail

// Unsubscribes its handler when it is destroyed or Reset; safe when the event has gone first.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<detail::EventCoreBase> core, EventToken token) noexcept
        : core_(std::move(core)), token_(token) {}
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& other) noexcept : core_(std::move(other.core_)), token_(std::exchange(other.token_, 0)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            core_ = std::move(other.core_);
            token_ = std::exchange(other.token_, 0);
        }
        return *this;
    }
    ~Subscription() { Reset(); }

    // Unsubscribes now (nothing when already done or the event is gone).
    void Reset() noexcept {
        if (token_ != 0)
            if (auto core = core_.lock()) core->Remove(token_);
        core_.reset();
        token_ = 0;
    }
    // Lets the handler live on as long as the event does, as a plain Subscribe would.
    EventToken Release() noexcept {
        core_.reset();
        return std::exchange(token_, 0);
    }
    // Holds a subscription whose event still exists.
    bool Active() const noexcept { return token_ != 0 && !core_.expired(); }
    explicit operator bool() const noexcept { return Active(); }

private:
    std::weak_ptr<detail::EventCoreBase> core_;
    EventToken token_ = 0;
};

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Token = EventToken;

    Event() = default;
    ~Event() = default;
    Event(const Event&) noexcept {}   // a copy starts with no subscribers
    Event& operator=(const Event&) = delete;
    Event(Event&&) noexcept = default;
    Event& operator=(Event&&) noexcept = default;

    // Appends the handler; the token removes it again. An empty handler is not subscribed and
    // gets token 0.
    EventToken Subscribe(Handler handler) {
        if (!handler) return 0;
        Core& core = EnsureCore();
        std::lock_guard lock(core.mutex);
        const EventToken token = ++core.lastToken;
        core.entries.push_back({token, std::make_shared<const Handler>(std::move(handler))});
        ++core.live;
        return token;
    }
    // As Subscribe, with a subscription that removes the handler when it dies.
    Subscription SubscribeScoped(Handler handler) {
        const EventToken token = Subscribe(std::move(handler));
        if (token == 0) return {};
        return Subscription(std::weak_ptr<detail::EventCoreBase>(std::shared_ptr<Core>(core_)), token);
    }

    // Removes one subscription; false when there is none (already removed, or 0).
    bool Unsubscribe(EventToken token) { return core_ && token != 0 && core_->Remove(token); }
    void Clear() {
        if (!core_) return;
        std::lock_guard lock(core_->mutex);
        for (Entry& e : core_->entries) e.token = 0;
        core_->live = 0;
        core_->CompactLocked();
    }

    size_t Count() const {
        if (!core_) return 0;
        std::lock_guard lock(core_->mutex);
        return core_->live;
    }
    size_t SubscriberCount() const { return Count(); }
    bool HasSubscribers() const { return Count() != 0; }

    void Raise(detail::EventParam<Args>... args) const {
        if (!core_) return;
        const std::shared_ptr<Core> core = core_;   // the event may die in a handler
        size_t count;
        {
            std::lock_guard lock(core->mutex);
            ++core->raising;
            count = core->entries.size();
        }
        struct End {
            Core& core;
            ~End() {
                std::lock_guard lock(core.mutex);
                if (--core.raising == 0) core.CompactLocked();
            }
        } end{*core};
        for (size_t i = 0; i < count; ++i) {
            std::shared_ptr<const Handler> handler;
            {
                std::lock_guard lock(core->mutex);
                if (core->dead) return;
                const Entry& e = core->entries[i];
                if (e.token == 0) continue;
                handler = e.handler;
            }
            (*handler)(args...);
        }
    }
    void Invoke(detail::EventParam<Args>... args) const { Raise(args...); }
    void operator()(detail::EventParam<Args>... args) const { Raise(args...); }

private:
    struct Entry {
        EventToken token;
        std::shared_ptr<const Handler> handler;
    };
    struct Core final : detail::EventCoreBase {
        mutable std::mutex mutex;
        std::vector<Entry> entries;   // in subscription order; removed ones keep token 0 during raises
        EventToken lastToken = 0;
        size_t live = 0;
        int raising = 0;
        bool dead = false;            // the event is gone: a running raise stops

        bool Remove(EventToken token) override {
            std::lock_guard lock(mutex);
            for (Entry& e : entries)
                if (e.token == token) {
                    e.token = 0;
                    --live;
                    if (raising == 0) CompactLocked();
                    return true;
                }
            return false;
        }
        void CompactLocked() {
            std::erase_if(entries, [](const Entry& e) { return e.token == 0; });
        }
    };

    Core& EnsureCore() {
        if (!core_) core_ = std::make_shared<Core>();
        return *core_;
    }

    // The event's death stops a raise that is running it (a handler destroyed its owner).
    struct CoreHolder {
        std::shared_ptr<Core> core;
        CoreHolder() = default;
        CoreHolder(const CoreHolder&) = delete;
        CoreHolder& operator=(const CoreHolder&) = delete;
        CoreHolder(CoreHolder&& other) noexcept : core(std::move(other.core)) {}
        CoreHolder& operator=(CoreHolder&& other) noexcept {
            if (this != &other) {
                Kill();
                core = std::move(other.core);
            }
            return *this;
        }
        ~CoreHolder() { Kill(); }
        void Kill() noexcept {
            if (!core) return;
            std::lock_guard lock(core->mutex);
            core->dead = true;
        }
        Core* operator->() const noexcept { return core.get(); }
        Core& operator*() const noexcept { return *core; }
        explicit operator bool() const noexcept { return core != nullptr; }
        operator std::shared_ptr<Core>() const noexcept { return core; }   // NOLINT
        CoreHolder& operator=(std::shared_ptr<Core> c) noexcept {
            Kill();
            core = std::move(c);
            return *this;
        }
    };
    CoreHolder core_;
};

}  // namespace Quarrystone::Platform
