// Routines, delayed calls by name and events.

#include <gtest/gtest.h>

#include "engine/core/wired_event.h"
#include "engine/core/world.h"
#include "tests/support/test_world.h"

namespace Engine {
namespace {

class Waiter : public Component {
 public:
  std::vector<std::string> events;
  // A negative value means that the wait has not ended, which is how the tests tell a routine
  // still waiting or stopped from one that resumed.
  double resumedAtRealTime = -1;
  int calls = 0;
  float argument = 0;

  Routine WaitGameSecond() {
    co_await WaitForSeconds{1.0f};
    resumedAtRealTime = Time::RealtimeSinceStartup();
  }
  Routine Steps() {
    events.push_back("begin");
    co_await NextFrame{};
    events.push_back("frame");
    co_await Inner();
    events.push_back("after inner");
  }
  Routine Inner() {
    events.push_back("inner");
    co_await WaitForSeconds{0.09f};
    events.push_back("inner done");
  }
  Routine StopsItself() {
    events.push_back("before");
    // The routine is stopped while it is running: it still goes on to its next wait, and is not
    // resumed from there.
    StopAllRoutines();
    co_await NextFrame{};
    events.push_back("never");
  }
  void Ping() { ++calls; }
  void Scale(float value) { argument = value; }
  REFLECTED(Waiter);
};
// Calls by name find only what is registered here.
REFLECT_TYPE(Waiter) { type.Method("Ping", &Waiter::Ping).Method("Scale", &Waiter::Scale); }

using RoutinesTest = Testing::WorldTest;

TEST_F(RoutinesTest, GameTimeWaitFollowsTheTimeScale) {
  auto* waiter = GameObject::Create("w")->AddComponent<Waiter>();
  // At double speed one game second takes half a real one: 30 frames of 1/60 s. After 29 frames
  // only 0.967 game seconds have passed.
  Time::SetTimeScale(2);
  waiter->StartRoutine(waiter->WaitGameSecond());
  Frames(29, 1.0f / 60);
  EXPECT_LT(waiter->resumedAtRealTime, 0) << "not yet at 29 frames";
  Frames(1, 1.0f / 60);
  EXPECT_NEAR(waiter->resumedAtRealTime, 0.5, 1e-6);
}

TEST_F(RoutinesTest, RunsAtOnceThenWaitsAndAwaitsANestedRoutine) {
  auto* waiter = GameObject::Create("w")->AddComponent<Waiter>();
  waiter->StartRoutine(waiter->Steps());
  // Starting runs the routine up to its first wait, before any frame.
  EXPECT_EQ(waiter->events, (std::vector<std::string>{"begin"}));
  Frames(1);
  EXPECT_EQ(waiter->events, (std::vector<std::string>{"begin", "frame", "inner"}));
  Frames(5);
  EXPECT_EQ(waiter->events.back(), "inner") << "0.09 s has not passed after 5 more frames";
  // At 60 frames a second, five frames make 0.083 s and the sixth makes 0.1 s, past the 0.09 s
  // wait. The outer routine goes on in the same frame in which the inner one ends.
  Frames(1);
  EXPECT_EQ(waiter->events, (std::vector<std::string>{"begin", "frame", "inner", "inner done", "after inner"}));
}

TEST_F(RoutinesTest, DeactivatingStopsRoutinesAndDisablingDoesNot) {
  auto* a = GameObject::Create("a")->AddComponent<Waiter>();
  auto* b = GameObject::Create("b")->AddComponent<Waiter>();
  a->StartRoutine(a->WaitGameSecond());
  b->StartRoutine(b->WaitGameSecond());
  a->GetGameObject()->SetActive(false);
  b->SetEnabled(false);
  // The object is active again before a frame has run, yet its routine does not resume:
  // deactivating ends routines and does not pause them.
  a->GetGameObject()->SetActive(true);
  Frames(70);
  EXPECT_LT(a->resumedAtRealTime, 0);
  EXPECT_GT(b->resumedAtRealTime, 0);
}

TEST_F(RoutinesTest, ARoutineMayStopItself) {
  auto* waiter = GameObject::Create("w")->AddComponent<Waiter>();
  waiter->StartRoutine(waiter->StopsItself());
  Frames(3);
  EXPECT_EQ(waiter->events, (std::vector<std::string>{"before"}));
}

TEST_F(RoutinesTest, DelayedCallByNameAndCancel) {
  auto* waiter = GameObject::Create("w")->AddComponent<Waiter>();
  waiter->Invoke("Ping", 1.5f);
  EXPECT_TRUE(waiter->IsInvoking("Ping"));
  // The delay of 1.5 s is 90 frames of 1/60 s, so the call is still due after 89.
  Frames(89, 1.0f / 60);
  EXPECT_EQ(waiter->calls, 0);
  Frames(1, 1.0f / 60);
  EXPECT_EQ(waiter->calls, 1);
  EXPECT_FALSE(waiter->IsInvoking("Ping"));

  waiter->Invoke("Ping", 0.5f);
  waiter->CancelInvoke("Ping");
  Frames(60);
  EXPECT_EQ(waiter->calls, 1);

  waiter->Invoke("NoSuchMethod", 0.1f);
  // No frame has run since the request, so the unknown name is reported at once and not when the
  // delay ends.
  EXPECT_TRUE(log.Contains("Trying to Invoke method: Waiter.NoSuchMethod couldn't be called."));
}

TEST_F(RoutinesTest, WiredEventCallsRegisteredMethodsWithTheirArgument) {
  auto* waiter = GameObject::Create("w")->AddComponent<Waiter>();
  WiredEvent<> fixed;
  // The value stored with the call is what the method receives.
  fixed.calls.push_back({waiter, "Scale", 2.5f});
  fixed.calls.push_back({waiter, "Ping", {}});
  int listened = 0;
  fixed.AddListener([&] { ++listened; });
  fixed.Invoke();
  EXPECT_EQ(waiter->argument, 2.5f);
  EXPECT_EQ(waiter->calls, 1);
  EXPECT_EQ(listened, 1);

  WiredEvent<float> dynamic;
  // The last value, true, makes the call take the argument given to Invoke, here 0.75, in place of
  // a stored one.
  dynamic.calls.push_back({waiter, "Scale", {}, true});
  dynamic.Invoke(0.75f);
  EXPECT_EQ(waiter->argument, 0.75f);
}

void Count(int& counter) { ++counter; }

TEST_F(RoutinesTest, EventRemovesTheMostRecentMatchAndSurvivesChangesWhileRaising) {
  Event<int&> event;
  event.Add(&Count);
  event.Add(&Count);
  int counter = 0;
  event.Raise(counter);
  EXPECT_EQ(counter, 2);
  // Removing takes off one of the two equal entries, so the next raise adds 1 and not 2.
  EXPECT_TRUE(event.Remove(&Count));
  event.Raise(counter);
  EXPECT_EQ(counter, 3);

  Event<> selfRemoving;
  int runs = 0;
  // The handler is declared first because the lambda captures it by reference. It holds the added
  // delegate by the time the event is raised.
  Delegate<> handler = [] {};
  handler = selfRemoving.Add([&] {
    ++runs;
    selfRemoving.Remove(handler);
  });
  // The listener removes itself while the event is going through its listeners, so the second
  // raise finds none.
  selfRemoving.Raise();
  selfRemoving.Raise();
  EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace Engine
