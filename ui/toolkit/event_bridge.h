#pragma once
// An event of a part below the interface (the battle's deck dealer, its rune factory) handed on as
// the interface's own event type: the bridge subscribes once to the source and raises event(), so
// that every screen and display follows one rule for a handler removed while its event is raised
// (platform/engine/event.h) whatever the source's rule. The source is any event with
// Subscribe(handler) -> token and Unsubscribe(token).
//
//   Toolkit::EventBridge<int32_t, int64_t> runeActivated;
//   runeActivated.event().Subscribe([this](int32_t id, int64_t end) { ... });   // the display's own
//   runeActivated.Attach(factory.RuneActivated);   // at the binding to a battle
//   runeActivated.Detach();                        // the source still lives
//   runeActivated.Forget();                        // the source has gone with its battle
//
// The bridge reaches a source only when told to (Detach): a source that outlives the bridge, or that
// it let go of, keeps a handler that does nothing. A copy (a cloned component's) follows nothing
// and has no subscribers.

#include <functional>
#include <memory>
#include <utility>

#include "platform/engine/event.h"

namespace Quarrystone::Drovn::Game::Toolkit {

template <class... Args>
class EventBridge {
public:
    EventBridge() = default;
    EventBridge(const EventBridge&) noexcept {}
    EventBridge& operator=(const EventBridge&) = delete;

    Platform::Event<Args...>& event() noexcept { return event_; }

    // Follows `source` from now on. A source followed so far is let go of as Forget does (Detach
    // it first to unsubscribe).
    template <class Source>
    void Attach(Source& source) {
        link_ = std::make_shared<Link>(Link{&event_});
        const auto token = source.Subscribe([weak = std::weak_ptr<Link>(link_)](Args... args) {
            if (const auto link = weak.lock()) link->event->Raise(args...);
        });
        detach_ = [&source, token] { source.Unsubscribe(token); };
    }
    // Unsubscribes from the source, which must still exist.
    void Detach() {
        link_.reset();
        if (detach_) std::exchange(detach_, {})();
    }
    // Lets go of the source without reaching it (it may have gone): its handler does nothing.
    void Forget() noexcept {
        link_.reset();
        detach_ = {};
    }
    bool Attached() const noexcept { return link_ != nullptr; }

private:
    // The way in of the source followed now; a handler of a source let go of finds it gone.
    struct Link {
        Platform::Event<Args...>* event;
    };
    Platform::Event<Args...> event_;
    std::shared_ptr<Link> link_;
    std::function<void()> detach_;
};

}  // namespace Quarrystone::Drovn::Game::Toolkit
