/*
 * Exercises callback lists through real notifications and counts what ran. The tests hold the
 * subscriptions that Add() returns, because dropping one cancels its callback at once, and then
 * notify, cancel or destroy in different orders. Lambdas capture local counters by reference, and
 * those counters are declared before the list so they outlive it.
 */
#include "base/callback_list.h"

#include <memory>
#include <optional>
#include <vector>

#include "base/functional/bind.h"
#include "gtest/gtest.h"

namespace base {
namespace {

TEST(CallbackListTest, NotifyRunsEveryCallbackInOrderWithArguments) {
  RepeatingCallbackList<void(int)> list;
  std::vector<int> seen;
  CallbackListSubscription a =
      list.Add(BindRepeating([&](int v) { seen.push_back(v); }));
  CallbackListSubscription b =
      list.Add(BindRepeating([&](int v) { seen.push_back(v * 10); }));
  list.Notify(2);
  list.Notify(3);
  EXPECT_EQ(seen, (std::vector<int>{2, 20, 3, 30}));
}

TEST(CallbackListTest, DestroyingSubscriptionRemovesCallback) {
  int runs = 0;
  // Must outlive the list and the subscriptions: when `second` is destroyed at the end of the
  // test, the removal callback still increments this.
  int removals = 0;
  RepeatingClosureList list;
  list.set_removal_callback(BindRepeating([&] { ++removals; }));
  std::optional<CallbackListSubscription> sub =
      list.Add(BindRepeating([&] { ++runs; }));
  EXPECT_FALSE(list.empty());
  list.Notify();
  // Outside a notification the node is erased at once and the removal callback runs immediately,
  // so `removals` is already 1 below.
  sub.reset();
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(removals, 1);
  list.Notify();
  EXPECT_EQ(runs, 1);

  // A moved subscription keeps the callback; the moved-from one removes
  // nothing.
  CallbackListSubscription first = list.Add(BindRepeating([&] { ++runs; }));
  // Moving leaves the closure in `first` null, so assigning over `first` on the next line cancels
  // nothing and the third run still happens through `second`.
  CallbackListSubscription second = std::move(first);
  first = CallbackListSubscription();
  list.Notify();
  EXPECT_EQ(runs, 2);
}

// A callback removes a later one (and itself) during the notification: neither
// runs afterwards in that notification, and the removal callback runs once the
// notification is over.
TEST(CallbackListTest, RemovalDuringNotificationIsSafe) {
  int removals = 0;
  RepeatingClosureList list;
  std::vector<std::string> calls;
  std::optional<CallbackListSubscription> first;
  std::optional<CallbackListSubscription> second;
  std::optional<CallbackListSubscription> third;
  // Starts at -1 so that the 0 expected below proves the first callback reached its last line.
  int removals_seen_during_notify = -1;
  list.set_removal_callback(BindRepeating([&] { ++removals; }));
  first = list.Add(BindRepeating([&] {
    calls.push_back("first");
    second.reset();
    first.reset();  // removes the running callback itself
    removals_seen_during_notify = removals;
  }));
  second = list.Add(BindRepeating([&] { calls.push_back("second"); }));
  third = list.Add(BindRepeating([&] { calls.push_back("third"); }));
  // Both resets happen at notify depth 1, so they only null their nodes. The sweep after the loop
  // erases the two nodes together and reports them with a single removal call, hence 1 and not 2.
  list.Notify();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));
  EXPECT_EQ(removals_seen_during_notify, 0);
  EXPECT_EQ(removals, 1);
  list.Notify();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "third", "third"}));
}

TEST(CallbackListTest, CallbackAddedDuringNotificationRunsInIt) {
  RepeatingClosureList list;
  int added_runs = 0;
  std::vector<CallbackListSubscription> subs;
  subs.push_back(list.Add(BindRepeating([&] {
    // Adds only on the first run. The new node goes to the end of the list, and the loop looks up
    // its successor after this callback returns, so it is found in the same pass.
    if (subs.size() == 1) {
      subs.push_back(list.Add(BindRepeating([&] { ++added_runs; })));
    }
  })));
  list.Notify();
  EXPECT_EQ(added_runs, 1);
}

TEST(CallbackListTest, SubscriptionOutlivingListIsSafe) {
  auto list = std::make_unique<RepeatingClosureList>();
  CallbackListSubscription sub = list->Add(BindRepeating([] {}));
  list.reset();
  // Destroying |sub| after its list must not touch the freed list (ASan checks
  // this).
}

TEST(CallbackListTest, ListDestroyedByItsCallback) {
  auto list = std::make_unique<RepeatingClosureList>();
  bool later_ran = false;
  // Destroying the list invalidates its weak pointers. Notify() checks one after each callback and
  // returns before touching the freed nodes, so the second callback is not reached.
  CallbackListSubscription a = list->Add(BindRepeating([&] { list.reset(); }));
  CallbackListSubscription b =
      list->Add(BindRepeating([&] { later_ran = true; }));
  list->Notify();
  EXPECT_EQ(list, nullptr);
  EXPECT_FALSE(later_ran);
}

TEST(CallbackListTest, OnceListRunsEachCallbackOnce) {
  int total = 0;
  int removals = 0;
  OnceCallbackList<void(int)> list;
  list.set_removal_callback(BindRepeating([&] { ++removals; }));
  CallbackListSubscription a = list.Add(BindOnce([&](int v) { total += v; }));
  CallbackListSubscription b =
      list.Add(BindOnce([&](int v) { total += 2 * v; }));
  // Adds 1 and then 2, giving 3. The spent callbacks have already left the main list, so nothing
  // is erased, yet a once list still reports the removal.
  list.Notify(1);
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(removals, 1);
  // The list is empty, so Notify() returns early: the total stays 3.
  list.Notify(100);
  EXPECT_EQ(total, 3);
  // Destroying the spent subscriptions is safe and changes nothing.
  a = CallbackListSubscription();
  // Added between the two cancellations to show that dropping the spent `b` leaves a live callback
  // alone: 3 + 10 = 13.
  CallbackListSubscription c = list.Add(BindOnce([&](int v) { total += v; }));
  b = CallbackListSubscription();
  list.Notify(10);
  EXPECT_EQ(total, 13);
}

TEST(CallbackListTest, OnceCallbackCancelledBeforeNotifyDoesNotRun) {
  OnceClosureList list;
  bool ran = false;
  std::optional<CallbackListSubscription> sub =
      list.Add(BindOnce([&] { ran = true; }));
  sub.reset();
  list.Notify();
  EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace base
