// The one event type: subscription order, changes during a raise, scoped subscriptions that
// outlive their event, an event destroyed by its own handler, throwing handlers and copies.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/event.h"

namespace Quarrystone::Platform {
namespace {

using Calls = std::vector<std::string>;

TEST(Events, ChangesDuringARaiseFollowOneRule) {
    // Three handlers a, b, c; during the first raise the acting one does something to a target.
    enum class Act { Unsubscribe, Subscribe };
    struct Case {
        const char* what;
        int actor;            // 0 a, 1 b, 2 c
        Act act;
        int target;           // whom it removes (ignored for Subscribe)
        Calls first, second;  // the calls of the raise that acts and of the next one
    };
    const Case cases[] = {
        {"b removes a, already called", 1, Act::Unsubscribe, 0, {"a", "b", "c"}, {"b", "c"}},
        {"b removes c, not yet reached", 1, Act::Unsubscribe, 2, {"a", "b"}, {"a", "b"}},
        {"b removes itself", 1, Act::Unsubscribe, 1, {"a", "b", "c"}, {"a", "c"}},
        {"a removes b and c", 0, Act::Unsubscribe, -1, {"a"}, {"a"}},
        {"c adds d", 2, Act::Subscribe, 0, {"a", "b", "c"}, {"a", "b", "c", "d"}},
        {"a adds d", 0, Act::Subscribe, 0, {"a", "b", "c"}, {"a", "b", "c", "d"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Event<int> event;
        Calls calls;
        EventToken tokens[3] = {};
        bool acted = false;
        const char* names[] = {"a", "b", "c"};
        for (int i = 0; i < 3; ++i)
            tokens[i] = event.Subscribe([&, i](int) {
                calls.push_back(names[i]);
                if (i != c.actor || acted) return;
                acted = true;
                if (c.act == Act::Subscribe) {
                    event.Subscribe([&](int) { calls.push_back("d"); });
                } else if (c.target >= 0) {
                    EXPECT_TRUE(event.Unsubscribe(tokens[c.target]));
                } else {
                    event.Unsubscribe(tokens[1]);
                    event.Unsubscribe(tokens[2]);
                }
            });
        event.Raise(1);
        EXPECT_EQ(calls, c.first);
        calls.clear();
        event.Raise(2);
        EXPECT_EQ(calls, c.second);
        EXPECT_EQ(event.Count(), c.second.size());
    }
}

TEST(Events, AScopedSubscriptionEndsWithItsOwnerAndOutlivesItsEvent) {
    Calls calls;
    auto event = std::make_unique<Event<const std::string&>>();
    {
        Subscription s = event->SubscribeScoped([&](const std::string& v) { calls.push_back("scoped " + v); });
        EXPECT_TRUE(s.Active());
        event->Raise("one");
    }
    event->Raise("two");   // the subscription died
    EXPECT_EQ(calls, (Calls{"scoped one"}));
    EXPECT_EQ(event->Count(), 0u);

    Subscription moved;
    {
        Subscription s = event->SubscribeScoped([&](const std::string& v) { calls.push_back("moved " + v); });
        moved = std::move(s);
        EXPECT_FALSE(s.Active());
    }
    event->Raise("three");
    EXPECT_EQ(calls.back(), "moved three");
    EXPECT_EQ(moved.Release() != 0, true);   // released: lives on with the event
    event->Raise("four");
    EXPECT_EQ(calls.back(), "moved four");

    Subscription late = event->SubscribeScoped([&](const std::string&) { calls.push_back("late"); });
    event.reset();   // the event goes first
    EXPECT_FALSE(late.Active());
    late.Reset();    // nothing to do, nothing to crash on
    EXPECT_FALSE(Subscription().Active());
    EXPECT_FALSE(Event<>().SubscribeScoped(nullptr).Active());   // an empty handler is not kept
}

TEST(Events, AHandlerThatDestroysItsEventEndsTheRaise) {
    Calls calls;
    auto owner = std::make_unique<Event<>>();
    Subscription after;
    owner->Subscribe([&] {
        calls.push_back("first");
        owner.reset();
    });
    after = owner->SubscribeScoped([&] { calls.push_back("second"); });
    owner->Raise();
    EXPECT_EQ(calls, (Calls{"first"}));
    EXPECT_FALSE(after.Active());
}

TEST(Events, AThrowingHandlerReachesTheRaiserAndLeavesTheEventUsable) {
    Event<int> event;
    Calls calls;
    const EventToken thrower = event.Subscribe([&](int v) {
        calls.push_back("thrower");
        if (v == 1) throw std::runtime_error("no");
    });
    event.Subscribe([&](int) { calls.push_back("other"); });
    EXPECT_THROW(event.Raise(1), std::runtime_error);
    EXPECT_EQ(calls, (Calls{"thrower"}));
    // Removals act at once again after the throw (the raise it ended is over).
    EXPECT_TRUE(event.Unsubscribe(thrower));
    EXPECT_FALSE(event.Unsubscribe(thrower));
    EXPECT_EQ(event.Count(), 1u);
    calls.clear();
    event.Raise(2);
    EXPECT_EQ(calls, (Calls{"other"}));
}

TEST(Events, ACopyStartsWithoutSubscribersAndClearEmptiesTheOriginal) {
    Event<> original;
    int calls = 0;
    original.Subscribe([&] { ++calls; });
    Event<> copy(original);
    copy.Raise();
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(copy.HasSubscribers());
    original.Raise();
    EXPECT_EQ(calls, 1);
    original.Clear();
    original.Raise();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(original.SubscriberCount(), 0u);
}

TEST(Events, SubscribingFromAnotherThreadWhileRaising) {
    Event<int> event;
    std::atomic<int> sum{0};
    event.Subscribe([&](int v) { sum += v; });
    std::thread other([&] {
        for (int i = 0; i < 200; ++i) {
            Subscription s = event.SubscribeScoped([&](int) { sum += 0; });
        }
    });
    for (int i = 0; i < 200; ++i) event.Raise(1);
    other.join();
    EXPECT_EQ(sum.load(), 200);
    EXPECT_EQ(event.Count(), 1u);
}

}  // namespace
}  // namespace Quarrystone::Platform
