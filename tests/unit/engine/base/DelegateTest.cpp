/*
 * Checks the identity rules of delegates, the list that stores and invokes them, and the capture
 * and switching off of log lines. The list relies on delegate equality: Remove finds its entry by
 * comparing, so the first test covers what the second builds on.
 */
#include <gtest/gtest.h>

#include "engine/base/CallbackList.h"
#include "engine/base/Log.h"

namespace {

// The two methods add 1 and 100, so the total shows which of them ran and how often.
struct Counter {
  int hits = 0;
  void Hit() { ++hits; }
  void Other() { hits += 100; }
};

using engine::CallbackList;
using engine::Delegate;

TEST(Delegate, IdentityIsReceiverAndMethod) {
  Counter a, b;
  auto a1 = Delegate<void()>::Bind<&Counter::Hit>(&a);
  EXPECT_EQ(a1, (Delegate<void()>::Bind<&Counter::Hit>(&a)));
  EXPECT_FALSE(a1 == (Delegate<void()>::Bind<&Counter::Hit>(&b)));
  EXPECT_FALSE(a1 == (Delegate<void()>::Bind<&Counter::Other>(&a)));
  auto l = Delegate<void()>::FromCallable([] {});
  auto copy = l;
  EXPECT_EQ(l, copy);
  // Two lambda expressions are unequal even with the same body; equality holds for a copy, as
  // above.
  EXPECT_FALSE(l == Delegate<void()>::FromCallable([] {}));
}

TEST(CallbackList, RemovesLastEqualEntryAndDispatchesSnapshot) {
  Counter a;
  CallbackList<void()> list;
  auto hit = Delegate<void()>::Bind<&Counter::Hit>(&a);
  list.Add(hit);
  list.Add(Delegate<void()>::Bind<&Counter::Other>(&a));
  list.Add(hit);
  EXPECT_TRUE(list.Remove(hit));
  ASSERT_EQ(list.Size(), 2u);
  EXPECT_EQ(list.Entries()[0], hit);  // the first copy stays
  list.Invoke();
  // One Hit and one Other remain, so 1 + 100.
  EXPECT_EQ(a.hits, 101);

  // A callback that adds to the list during dispatch is not called by that dispatch.
  CallbackList<void()> growing;
  int calls = 0;
  auto inner = Delegate<void()>::FromCallable([&] { ++calls; });
  growing.Add(Delegate<void()>::FromCallable([&] { growing.Add(inner); }));
  growing.Invoke();
  EXPECT_EQ(calls, 0);
  growing.Invoke();
  // The second dispatch runs the inner entry added by the first and adds another, which has to
  // wait: one call, not two.
  EXPECT_EQ(calls, 1);
}

TEST(Log, CaptureSeesExactLinesAndDisableSilences) {
  engine::LogCapture capture;
  engine::Log::Error("the instance is null");
  engine::Log::SetEnabled(false);
  engine::Log::Error("hidden");
  // The switch is global, so it has to go back on for later tests.
  engine::Log::SetEnabled(true);
  ASSERT_EQ(capture.Errors().size(), 1u);
  EXPECT_EQ(capture.Errors()[0], "the instance is null");
}

}  // namespace
