// The timed level-event cycle: its pace in game time, its own stored counter, starting and stopping.

#include "core/interstitial_handler.h"

#include <gtest/gtest.h>

#include "core/keys.h"
#include "core/save_manager.h"
#include "engine/core/time.h"
#include "tests/core/flow_fixture.h"

namespace {

using Corvale::SaveManager::SaveManager;

// Periods and waits are in seconds, and RunFor takes the span first and the frame length second,
// so most cases advance the cycle in small steps of 0.05.
class InterstitialHandlerTest : public Corvale::Testing::FlowTest {
 protected:
  // Logic and period are set while the object is dormant, so the component already holds them when
  // Wake lets it start.
  InterstitialHandler* Make(int period, InterLogic logic = InterLogic::IncrementalLoop) {
    auto* object = Engine::GameObject::CreateDormant("InterstitialHandler");
    auto* handler = object->AddComponent<InterstitialHandler>();
    handler->interstitialLogic = logic;
    handler->interstitialCallPeriod = period;
    object->Wake();
    return handler;
  }
  /// Level numbers of the pairs sent so far; a pair is a started then a completed event of one number.
  std::vector<int> Pairs() const {
    std::vector<int> numbers;
    // Stopping at i + 1 keeps an unpaired last event from being read past the end; the parity
    // check below reports it instead.
    for (size_t i = 0; i + 1 < analytics->events.size(); i += 2) {
      const auto& started = analytics->events[i];
      const auto& completed = analytics->events[i + 1];
      EXPECT_EQ(started.kind, Kind::LevelStarted);
      EXPECT_EQ(completed.kind, Kind::LevelCompleted);
      EXPECT_EQ(started.level, completed.level);
      numbers.push_back(started.level);
    }
    EXPECT_EQ(analytics->events.size() % 2, 0u);
    return numbers;
  }
};

TEST_F(InterstitialHandlerTest, PeriodOneSendsAPairEverySecond) {
  SaveManager::SaveValue<int>(Keys::INTER_LEVEL_NO, 4);
  Make(1);
  // Half a second is less than one period, so the cycle has begun but sent nothing. The three
  // seconds after it bring the total to 3.5, which fits three pairs numbered on from the stored 4.
  Frames(1, 0.5f);
  EXPECT_TRUE(log.Contains("Inter counter has begun!"));
  world->RunFor(3.0f, 0.05f);
  EXPECT_EQ(Pairs(), (std::vector<int>{5, 6, 7}));
  EXPECT_EQ(SaveManager::LoadValue<int>(Keys::INTER_LEVEL_NO, 0), 7);
  EXPECT_TRUE(log.Contains("Inter has been shown! EventNo: 7"));
}

TEST_F(InterstitialHandlerTest, DoubleGameSpeedHalvesTheRealTimeBetweenPairs) {
  Make(90);
  Engine::Time::SetTimeScale(2.0f);
  // At double speed 44.5 real seconds are 89 game seconds, one short of the period. The next
  // second reaches 91, and 45 more reach 181, just past the second mark at 180.
  world->RunFor(44.5f, 0.05f);
  EXPECT_TRUE(Pairs().empty());
  world->RunFor(1.0f, 0.05f);
  EXPECT_EQ(Pairs(), std::vector<int>{1});
  world->RunFor(45.0f, 0.05f);
  EXPECT_EQ(Pairs(), (std::vector<int>{1, 2}));
}

TEST_F(InterstitialHandlerTest, StartingTwiceKeepsOneCycleAndStoppingEndsIt) {
  InterstitialHandler* handler = Make(2);
  Frames(1);
  handler->Start();
  // Two cycles with a period of 2 would send four pairs in this time, while one sends two.
  world->RunFor(4.2f, 0.05f);
  EXPECT_EQ(Pairs(), (std::vector<int>{1, 2}));
  handler->StopInterCycle();
  world->RunFor(5.0f, 0.05f);
  EXPECT_EQ(Pairs().size(), 2u);
}

TEST_F(InterstitialHandlerTest, ManualTriggerRunsNoCycle) {
  Make(1, InterLogic::ManualTrigger);
  world->RunFor(3.0f, 0.05f);
  EXPECT_TRUE(analytics->events.empty());
  // The static call sends its pair without any cycle running, and with nothing stored the
  // numbering begins at 1.
  InterstitialHandler::ShowInterWithOrvekEvents();
  EXPECT_EQ(Pairs(), std::vector<int>{1});
}

TEST_F(InterstitialHandlerTest, CycleSurvivesSceneLoads) {
  world->SetBuildScenes({{"a", [] { return true; }}, {"b", [] { return true; }}});
  world->LoadSceneNow(0);
  Make(1);
  // The handler was made in scene 0, so both pairs depend on it and its cycle outliving that
  // scene.
  world->LoadScene(1);
  world->RunFor(2.1f, 0.05f);
  EXPECT_EQ(Pairs(), (std::vector<int>{1, 2}));
}

}  // namespace
