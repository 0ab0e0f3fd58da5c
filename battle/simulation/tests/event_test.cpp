/*
 * Pins down how an event hands a call to its handlers: their order, the tokens, changes made while
 * a call is running, exceptions and copying. Handlers write into locals of the test captured by
 * reference, so the entries and their order show what ran. Subscribe gives out a token that
 * Unsubscribe takes back, and 0 is the token that stands for no subscription. Changes made by a
 * running handler leave the current call alone and show in the next one.
 */
#include "lockstep/event.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Quarrystone::Lockstep::Event;
using ::testing::ElementsAre;

TEST(EventTest, HandlersRunInSubscriptionOrderWithTheArguments) {
    Event<int, std::string> event;
    std::vector<std::string> calls;
    event.Subscribe([&](int n, std::string s) { calls.push_back("a" + std::to_string(n) + s); });
    event.Subscribe([&](int n, std::string s) { calls.push_back("b" + std::to_string(n) + s); });
    event.Subscribe([&](int n, std::string s) { calls.push_back("c" + std::to_string(n) + s); });

    event.Invoke(7, "x");
    // Calling the event like a function must deliver just as Invoke does, so both forms feed the
    // one expected list.
    event(8, "y");

    EXPECT_THAT(calls, ElementsAre("a7x", "b7x", "c7x", "a8y", "b8y", "c8y"));
}

TEST(EventTest, InvokingWithoutSubscribersDoesNothing) {
    Event<int> event;
    EXPECT_FALSE(event.HasSubscribers());
    event.Invoke(1);
    EXPECT_EQ(event.SubscriberCount(), 0u);
}

TEST(EventTest, UnsubscribeRemovesOnlyThatSubscriptionAndOnlyOnce) {
    Event<> event;
    std::vector<char> calls;
    const auto a = event.Subscribe([&] { calls.push_back('a'); });
    const auto b = event.Subscribe([&] { calls.push_back('b'); });
    event.Subscribe([&] { calls.push_back('c'); });
    EXPECT_NE(a, b);

    EXPECT_TRUE(event.Unsubscribe(b));
    // A token is good for one removal. 0 and a number that no subscription here holds must return
    // false and leave the list as it is.
    EXPECT_FALSE(event.Unsubscribe(b));
    EXPECT_FALSE(event.Unsubscribe(0));
    EXPECT_FALSE(event.Unsubscribe(12345));
    event.Invoke();
    EXPECT_THAT(calls, ElementsAre('a', 'c'));

    EXPECT_TRUE(event.Unsubscribe(a));
    EXPECT_EQ(event.SubscriberCount(), 1u);
    event.Clear();
    EXPECT_FALSE(event.HasSubscribers());
}

TEST(EventTest, TheSameHandlerSubscribedTwiceRunsTwice) {
    Event<> event;
    int calls = 0;
    auto handler = [&] { ++calls; };
    event.Subscribe(handler);
    // Both subscriptions share one counter through the captured reference, but each has its own
    // token. Removing the second leaves the first, so the count goes from 2 to 3.
    const auto second = event.Subscribe(handler);
    event.Invoke();
    EXPECT_EQ(calls, 2);
    event.Unsubscribe(second);
    event.Invoke();
    EXPECT_EQ(calls, 3);
}

TEST(EventTest, AnEmptyHandlerIsNotSubscribed) {
    Event<> event;
    EXPECT_EQ(event.Subscribe(std::function<void()>{}), 0u);
    EXPECT_FALSE(event.HasSubscribers());
}

// The running invocation walks the list as it stood when it began.
TEST(EventTest, ChangesDuringAnInvocationApplyFromTheNextOne) {
    Event<> event;
    std::vector<std::string> calls;
    // Declared ahead of the first handler, which captures it by reference and reads it when
    // invoked, after the real token has been assigned below.
    Event<>::Token c = 0;
    event.Subscribe([&] {
        calls.push_back("a");
        event.Unsubscribe(c);                                 // c is still called this time
        event.Subscribe([&] { calls.push_back("late"); });   // not called this time
    });
    event.Subscribe([&] { calls.push_back("b"); });
    c = event.Subscribe([&] { calls.push_back("c"); });

    event.Invoke();
    EXPECT_THAT(calls, ElementsAre("a", "b", "c"));

    calls.clear();
    event.Invoke();
    // a subscribes another "late" while running, but that one waits for the third call.
    EXPECT_THAT(calls, ElementsAre("a", "b", "late"));
}

TEST(EventTest, AHandlerMayUnsubscribeItselfAndStillFinishesItsCall) {
    Event<> event;
    int calls = 0;
    Event<>::Token self = 0;
    self = event.Subscribe([&] {
        event.Unsubscribe(self);
        // Touching a capture after the removal needs the handler's closure to stay alive until its
        // call has returned.
        ++calls;
    });
    event.Invoke();
    event.Invoke();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(event.HasSubscribers());
}

TEST(EventTest, AThrowingHandlerEndsTheInvocationAndReachesTheInvoker) {
    Event<> event;
    std::vector<char> calls;
    event.Subscribe([&] { calls.push_back('a'); });
    event.Subscribe([&] { throw std::runtime_error("handler failed"); });
    event.Subscribe([&] { calls.push_back('c'); });

    EXPECT_THROW(event.Invoke(), std::runtime_error);
    EXPECT_THAT(calls, ElementsAre('a'));
}

// A handler that counts how often it is copied: invoking must not copy the handler list.
struct CopyCounter {
    // Shared pointers let the copies inside the event count into the same integers that the test
    // reads.
    std::shared_ptr<int> copies = std::make_shared<int>(0);
    std::shared_ptr<int> calls = std::make_shared<int>(0);
    CopyCounter() = default;
    CopyCounter(const CopyCounter& other) : copies(other.copies), calls(other.calls) { ++*copies; }
    // A move adds nothing to the count but leaves the source with null pointers, so the test takes
    // its own pointers before it moves the counter away.
    CopyCounter(CopyCounter&&) noexcept = default;
    void operator()(int) const { ++*calls; }
};

TEST(EventTest, InvokingDoesNotCopyTheHandlers) {
    Event<int> event;
    CopyCounter counter;
    auto copies = counter.copies;
    auto calls = counter.calls;
    event.Subscribe(std::move(counter));
    // Subscribing may copy the handler while storing it. Taking the baseline afterwards leaves
    // just the copies made by the 100 invocations to be measured.
    const int copiesAfterSubscribing = *copies;

    for (int i = 0; i < 100; ++i) event.Invoke(i);

    EXPECT_EQ(*calls, 100);
    EXPECT_EQ(*copies, copiesAfterSubscribing);
}

TEST(EventTest, ArgumentsReachEveryHandlerUnchanged) {
    // A by-value argument is passed to each handler as it came in, even if an earlier
    // handler moved from its own copy.
    Event<std::string> event;
    std::vector<std::string> seen;
    event.Subscribe([&](std::string s) { seen.push_back(std::move(s)); });
    event.Subscribe([&](std::string s) { seen.push_back(std::move(s)); });
    event.Invoke("payload");
    EXPECT_THAT(seen, ElementsAre("payload", "payload"));
}

}  // namespace
