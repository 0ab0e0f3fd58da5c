// The bridge from an event below the interface (the battle's, which calls a handler removed during
// its invocation) to the interface's own: the interface's rule holds for the bridged handlers, and
// the bridge never reaches a source it was told has gone.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "lockstep/event.h"
#include "ui/toolkit/event_bridge.h"

namespace Quarrystone::Drovn::Game::Toolkit {
namespace {

TEST(EventBridge, HandsTheSourcesArgumentsOnInSubscriptionOrder) {
    Lockstep::Event<int32_t, int64_t> source;
    EventBridge<int32_t, int64_t> bridge;
    std::vector<std::string> calls;
    bridge.event().Subscribe([&](int32_t id, int64_t frame) { calls.push_back("a" + std::to_string(id) + ":" + std::to_string(frame)); });
    bridge.event().Subscribe([&](int32_t id, int64_t) { calls.push_back("b" + std::to_string(id)); });
    bridge.Attach(source);
    source.Invoke(7, 1200);
    EXPECT_EQ(calls, (std::vector<std::string>{"a7:1200", "b7"}));
    EXPECT_EQ(source.SubscriberCount(), 1u);   // one handler on the source, however many follow it
}

TEST(EventBridge, AHandlerRemovedDuringTheRaiseIsNotCalled) {
    // The source's own rule would still call `second`; behind the bridge the interface's holds.
    Lockstep::Event<> source;
    EventBridge<> bridge;
    std::vector<std::string> calls;
    Platform::EventToken second = 0;
    bridge.event().Subscribe([&] {
        calls.push_back("first");
        bridge.event().Unsubscribe(second);
    });
    second = bridge.event().Subscribe([&] { calls.push_back("second"); });
    bridge.Attach(source);
    source.Invoke();
    EXPECT_EQ(calls, std::vector<std::string>{"first"});
}

TEST(EventBridge, DetachUnsubscribesAndForgetLeavesTheSourceAlone) {
    Lockstep::Event<int32_t> source;
    EventBridge<int32_t> bridge;
    int calls = 0;
    bridge.event().Subscribe([&](int32_t) { ++calls; });

    bridge.Attach(source);
    bridge.Detach();
    EXPECT_FALSE(source.HasSubscribers());
    EXPECT_FALSE(bridge.Attached());

    bridge.Attach(source);
    bridge.Forget();   // as when the source went with its battle: not reached, its handler idle
    EXPECT_EQ(source.SubscriberCount(), 1u);
    source.Invoke(1);
    EXPECT_EQ(calls, 0);
}

TEST(EventBridge, FollowsOnlyTheLatestSource) {
    Lockstep::Event<int32_t> earlier, later;
    EventBridge<int32_t> bridge;
    std::vector<int32_t> seen;
    bridge.event().Subscribe([&](int32_t v) { seen.push_back(v); });
    bridge.Attach(earlier);
    bridge.Attach(later);
    earlier.Invoke(1);
    later.Invoke(2);
    EXPECT_EQ(seen, std::vector<int32_t>{2});
}

TEST(EventBridge, ASourceThatOutlivesTheBridgeRaisesIntoNothing) {
    Lockstep::Event<int32_t> source;
    int calls = 0;
    {
        EventBridge<int32_t> bridge;
        bridge.event().Subscribe([&](int32_t) { ++calls; });
        bridge.Attach(source);
    }
    source.Invoke(3);   // the sanitizers see no use of the gone bridge
    EXPECT_EQ(calls, 0);
}

TEST(EventBridge, ACopyFollowsNothingAndHasNoSubscribers) {
    Lockstep::Event<int32_t> source;
    EventBridge<int32_t> bridge;
    int calls = 0;
    bridge.event().Subscribe([&](int32_t) { ++calls; });
    bridge.Attach(source);
    std::optional<EventBridge<int32_t>> copy(bridge);
    EXPECT_FALSE(copy->Attached());
    EXPECT_FALSE(copy->event().HasSubscribers());
    source.Invoke(4);
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Toolkit
