// Custom events and the watched-advertisement milestones.

#include "core/tracker.h"

#include <gtest/gtest.h>

#include "core/save_manager.h"
#include "tests/core/flow_fixture.h"

namespace {

using Corvale::SaveManager::SaveManager;
using Tracking::Tracker;

// Each test calls the tracker and then reads what it sent from the fixture's analytics and social
// recorders and from the captured log. Watched-video counts reach the tracker through
// SaveManager's public fields, so a count has to be written before the matching Track call. Both
// components are made by member initialisers, on objects of their own, before a test body runs.
class TrackerTest : public Corvale::Testing::FlowTest {
 protected:
  Tracker* tracker = Engine::GameObject::Create("Tracker")->AddComponent<Tracker>();
  SaveManager* save = Engine::GameObject::Create("SaveManager")->AddComponent<SaveManager>();
};

TEST_F(TrackerTest, TrackSendsTheCustomEventAndLogsOnlyWhenAsked) {
  tracker->Track("POWER_upgrade", 5);
  EXPECT_FALSE(log.Contains("tracking event", Engine::LogLevel::Info));
  tracker->logsEnabled = true;
  tracker->Track("bonus");
  tracker->Track("with", Engine::EventParameters{{"gun", 3}});
  EXPECT_TRUE(log.Contains("tracking event bonus", Engine::LogLevel::Info));
  ASSERT_EQ(analytics->events.size(), 3u);
  EXPECT_EQ(analytics->events[0], (Engine::AnalyticsRecorder::Entry{Kind::Custom, 5, "POWER_upgrade", {}}));
  // The call for "bonus" gave no level, so its entry carries the default of 1.
  EXPECT_EQ(analytics->events[1].level, 1);
  EXPECT_EQ(analytics->events[2].parameters, (Engine::EventParameters{{"gun", 3}}));
}

TEST_F(TrackerTest, OnlyMilestoneCountsSendAppEvents) {
  // The same count of 4 sends an event for a rewarded video but none for a full-screen one, so the
  // two kinds have separate milestones. 9 and 30 show that neither nearing nor passing a milestone
  // is enough.
  const struct {
    int count;
    bool rewarded;  ///< false: full-screen
    const char* sent;
  } cases[] = {{9, true, nullptr},  {10, true, "Watched 10 Rewarded Video"},    {4, true, "Watched 4 Rewarded Video"},
               {4, false, nullptr}, {40, false, "Watched 40 Fullscreen Video"}, {30, true, nullptr}};
  for (const auto& c : cases) {
    // Without this the third case would still find the event of the second and see two instead of
    // one.
    social->events.clear();
    if (c.rewarded) {
      save->watchedRewardedCount = c.count;
      tracker->TrackWatchedRewarded();
    } else {
      save->watchedInterCount = c.count;
      tracker->TrackWatchedInterCount();
    }
    SCOPED_TRACE(c.count);
    if (c.sent) {
      ASSERT_EQ(social->events.size(), 1u);
      EXPECT_EQ(social->events[0].name, c.sent);
      EXPECT_FALSE(social->events[0].value.has_value());
    } else {
      EXPECT_TRUE(social->events.empty());
    }
  }
  EXPECT_TRUE(log.Contains("Tracking Watched Rewarded", Engine::LogLevel::Info));
}

}  // namespace
