// Which handlers a raise calls when handlers change the event while it runs, nested raises included;
// and the static events that every world starts empty.

#include "engine/core/event.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/world.h"

namespace Engine {
namespace {

// One change a handler makes to the event the first time it runs at a given raise depth.
struct Change {
  // Letter of the handler that makes the change; it acts only in a raise of the given depth, where
  // 0 is the outermost.
  char by;
  int depth;
  enum Kind { Remove, Add, Clear, RaiseNested } kind;
  // The handler to remove or add. Clear and RaiseNested do not read it.
  char other = 0;
};

struct Case {
  const char* name;
  // One letter for each handler.
  std::string handlers;  ///< added in this order before the first raise
  std::vector<Change> changes;
  std::string firstRaise;  ///< handler and depth of each call, e.g. "a0 b0 a1"
  // The calls of a second raise on the same event, which shows what the changes left behind.
  std::string secondRaise;
};

// Plays the changes of one case against a real event and logs each call. The handlers capture
// this, so the object must stay where it was built for as long as the event can be raised.
class ScriptedEvent {
 public:
  explicit ScriptedEvent(const Case& c) : changes(c.changes), done(c.changes.size(), false) {
    for (char name : c.handlers) Add(name);
  }
  // Clears the log but not the done flags: a change made in the first raise is not made again in
  // the second.
  std::string Raise() {
    log.clear();
    event.Raise(0);
    // Drops the space after the last call. An event that was cleared logs nothing, and pop_back on
    // an empty string is undefined.
    if (!log.empty()) log.pop_back();
    return log;
  }

 private:
  void Add(char name) {
    // The delegate is kept under its letter, since a later Remove needs it to name the handler.
    handlers.insert_or_assign(name, event.Add([this, name](int depth) { Called(name, depth); }));
  }
  void Called(char name, int depth) {
    // Logged before the changes are applied, so that a handler stands in front of the nested calls
    // it causes.
    log += name;
    log += std::to_string(depth) + " ";
    for (size_t i = 0; i < changes.size(); ++i) {
      const Change& change = changes[i];
      if (done[i] || change.by != name || change.depth != depth) continue;
      // Set before the change runs, because a nested raise enters this method again while this
      // loop is still going.
      done[i] = true;
      switch (change.kind) {
        case Change::Remove:
          EXPECT_TRUE(event.Remove(handlers.at(change.other)));
          break;
        case Change::Add:
          Add(change.other);
          break;
        case Change::Clear:
          event.Clear();
          break;
        case Change::RaiseNested:
          // The greater depth keeps changes meant for the outer raise from matching in the nested
          // one, and makes the two tell apart in the log.
          event.Raise(depth + 1);
          break;
      }
    }
  }

  Event<int> event;
  std::map<char, Delegate<int>> handlers;
  std::vector<Change> changes;
  std::vector<bool> done;
  std::string log;
};

// In "a0 a1 b1 c1 b0 c0", a raises again at depth 0 and removes c at depth 1. Both raises had
// begun with c present, so c1 and c0 still appear, and only the next raise gives "a0 b0".
TEST(EventTest, ARaiseCallsTheHandlersPresentWhenItBegan) {
  const Case cases[] = {
      {"a later handler removed is still called", "abc", {{'a', 0, Change::Remove, 'c'}}, "a0 b0 c0", "a0 b0"},
      {"an earlier handler removed was already called", "abc", {{'c', 0, Change::Remove, 'a'}}, "a0 b0 c0", "b0 c0"},
      {"a handler removing itself", "ab", {{'a', 0, Change::Remove, 'a'}}, "a0 b0", "b0"},
      {"an added handler waits for the next raise", "ab", {{'a', 0, Change::Add, 'c'}}, "a0 b0", "a0 b0 c0"},
      {"a cleared event finishes the raise", "abc", {{'a', 0, Change::Clear}}, "a0 b0 c0", ""},
      {"a nested raise skips what was removed before it began",
       "abc",
       {{'a', 0, Change::Remove, 'c'}, {'b', 0, Change::RaiseNested}},
       "a0 b0 a1 b1 c0",
       "a0 b0"},
      {"a removal inside a nested raise spares both raises",
       "abc",
       {{'a', 0, Change::RaiseNested}, {'a', 1, Change::Remove, 'c'}},
       "a0 a1 b1 c1 b0 c0",
       "a0 b0"},
      {"an addition inside a nested raise waits for both",
       "ab",
       {{'b', 0, Change::RaiseNested}, {'a', 1, Change::Add, 'c'}},
       "a0 b0 a1 b1",
       "a0 b0 c0"},
      {"a nested raise sees what was added before it began",
       "ab",
       {{'a', 0, Change::Add, 'c'}, {'b', 0, Change::RaiseNested}},
       "a0 b0 a1 b1 c1",
       "a0 b0 c0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh event for each case, so neither handlers nor done flags carry over.
    ScriptedEvent event(c);
    EXPECT_EQ(event.Raise(), c.firstRaise);
    EXPECT_EQ(event.Raise(), c.secondRaise);
  }
}

TEST(EventTest, RemovingALambdaLeavesOtherLambdas) {
  Event<> event;
  std::string calls;
  const Delegate<> first = event.Add([&] { calls += "first "; });
  event.Add([&] { calls += "second "; });
  event.Add([&calls] { calls += "third"; });
  EXPECT_TRUE(event.Remove(first));
  event.Raise();
  EXPECT_EQ(calls, "second third");
}

TEST(EventTest, CountsOnlyLiveHandlersAndRecoversFromAThrowingHandler) {
  Event<> event;
  // A placeholder: the first handler captures this variable by reference before the real delegate
  // is assigned to it below.
  Delegate<> second = [] {};
  int calls = 0;
  event.Add([&] {
    ++calls;
    event.Remove(second);
    throw std::runtime_error("handler failed");
  });
  second = event.Add([&] { ++calls; });
  EXPECT_THROW(event.Raise(), std::runtime_error);
  // The throw cut the raise short, yet the removal made just before it has to count.
  EXPECT_EQ(event.Count(), 1u);
  EXPECT_FALSE(event.Remove(second)) << "removed once already";
  EXPECT_THROW(event.Raise(), std::runtime_error);
  EXPECT_EQ(calls, 2) << "the removed handler is gone once the failed raise has ended";
}

// Lives at namespace scope and so outlasts each World in the test below; its handlers have to be
// dropped by the change of world.
WorldEvent<int> worldScoped;

TEST(WorldEventTest, AWorldStartsWithoutTheHandlersOfTheWorldBefore) {
  int calls = 0;
  {
    World first;
    worldScoped.Add([&](int) { ++calls; });
    worldScoped.Raise(1);
  }
  // The handler above holds this test's locals: a later world must not reach them, nor one added before it.
  worldScoped.Add([&](int) { calls += 100; });
  World second;
  EXPECT_FALSE(worldScoped.HasHandlers());
  worldScoped.Add([&](int) { calls += 10; });
  worldScoped.Raise(2);
  // 1 from the first world and 10 from the second. The amounts differ so that a leftover shows
  // which one it is: 12 would mean the first world's handler ran again, 111 the one added between
  // the worlds.
  EXPECT_EQ(calls, 11);
}

}  // namespace
}  // namespace Engine
