// The owner-facing events: order of handlers, and handlers that unsubscribe or release the object
// that raised the event while it is being raised.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "serial/event.h"

namespace tqm {
namespace {

TEST(Event, HandlersRunInSubscriptionOrderWithTheArguments) {
  Event<int, const std::string&> event;
  std::vector<std::string> log;
  auto a = event.Subscribe([&](int n, const std::string& s) { log.push_back("a" + std::to_string(n) + s); });
  auto b = event.Subscribe([&](int n, const std::string& s) { log.push_back("b" + std::to_string(n) + s); });
  event.Raise(7, "x");
  EXPECT_EQ(log, (std::vector<std::string>{"a7x", "b7x"}));
}

TEST(Event, UnsubscribedHandlersAreNotCalledEvenWithinTheSameRaise) {
  Event<> event;
  std::vector<std::string> log;
  Subscription second;
  Subscription first = event.Subscribe([&] {
    log.push_back("first");
    first.Reset();   // itself
    second.Reset();  // one that has not run yet
  });
  second = event.Subscribe([&] { log.push_back("second"); });
  event.Raise();
  event.Raise();
  EXPECT_EQ(log, (std::vector<std::string>{"first"}));
  EXPECT_FALSE(event.HasHandlers());
}

TEST(Event, HandlerMayDestroyTheEventsOwner) {
  struct Owner {
    Event<> Done;
  };
  auto owner = std::make_unique<Owner>();
  int later = 0;
  auto release = owner->Done.Subscribe([&] { owner.reset(); });
  auto after = owner->Done.Subscribe([&] { ++later; });
  owner->Done.Raise();
  EXPECT_EQ(owner, nullptr);
  EXPECT_EQ(later, 0) << "the released owner's other handlers are not called";
}

TEST(Event, SubscriptionMayOutliveTheEventAndMovesOwnership) {
  std::optional<Event<>> event(std::in_place);
  int calls = 0;
  Subscription moved;
  {
    Subscription original = event->Subscribe([&] { ++calls; });
    moved = std::move(original);
  }
  event->Raise();
  EXPECT_EQ(calls, 1) << "a moved-from subscription does not unsubscribe";
  event.reset();
  moved.Reset();  // the event is gone: nothing to do, no crash
}

}  // namespace
}  // namespace tqm
