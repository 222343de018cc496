/*
 * Sends custom events to the analytics service and watched-advertisement milestones to the social
 * events service. The Track overloads log the name if logsEnabled is set, then send the event,
 * with 1 as its value where the caller gives no level. The two watched methods read counters kept
 * by the SaveManager instance and do not change them, so a caller must raise the counter first.
 */
#include "core/tracker.h"

#include <algorithm>
#include <array>

#include "core/save_manager.h"
#include "engine/core/log.h"
#include "engine/services/services.h"

namespace Tracking {

REFLECT_TYPE(Tracker) {
  type.Field("logsEnabled", &Tracker::logsEnabled)
      .Method("TrackWatchedRewarded", &Tracker::TrackWatchedRewarded)
      .Method("TrackWatchedInterCount", &Tracker::TrackWatchedInterCount);
}

namespace {

constexpr std::array REWARDED_MILESTONES = {1, 2, 3, 4, 5, 6, 7, 8, 10, 15, 20, 25};
constexpr std::array INTER_MILESTONES = {1, 2, 3, 5, 7, 8, 10, 15, 20, 25, 30, 40};

// Matches exact counts: 10 is a milestone in both lists, 9 and 11 are in neither. A count that
// jumps over a milestone never reports it, and a second call at the same count reports it again.
template <size_t N>
bool IsMilestone(const std::array<int, N>& milestones, int count) {
  return std::find(milestones.begin(), milestones.end(), count) != milestones.end();
}

}  // namespace

void Tracker::Track(const std::string& eventName) {
  Log(eventName);
  Engine::IAnalytics::Current().CustomEvent(eventName, 1);
}

void Tracker::Track(const std::string& eventName, int level) {
  Log(eventName);
  Engine::IAnalytics::Current().CustomEvent(eventName, level);
}

void Tracker::Track(const std::string& eventName, const Engine::EventParameters& parameters) {
  Log(eventName);
  Engine::IAnalytics::Current().CustomEvent(eventName, 1, parameters);
}

void Tracker::TrackWatchedRewarded() {
  Engine::Log::Info("Tracking Watched Rewarded");
  const int count = Corvale::SaveManager::SaveManager::I()->watchedRewardedCount;
  if (IsMilestone(REWARDED_MILESTONES, count)) LogFBAppEvent(fmt::format("Watched {} Rewarded Video", count));
}

void Tracker::TrackWatchedInterCount() {
  const int count = Corvale::SaveManager::SaveManager::I()->watchedInterCount;
  if (IsMilestone(INTER_MILESTONES, count)) LogFBAppEvent(fmt::format("Watched {} Fullscreen Video", count));
}

void Tracker::Log(const std::string& eventName) const {
  if (logsEnabled) Engine::Log::Info("tracking event {}", eventName);
}

void Tracker::LogFBAppEvent(const std::string& ev) { Engine::ISocialEvents::Current().LogAppEvent(ev); }

}  // namespace Tracking
