/*
 * Appends each reported event to one list in call order, copying the parameters; level events get
 * an empty name.
 */
#include "engine/services/analytics.h"

namespace Engine {

void AnalyticsRecorder::LevelStarted(int level, const EventParameters& parameters) {
  events.push_back({Kind::LevelStarted, level, {}, parameters});
}

void AnalyticsRecorder::LevelCompleted(int level, const EventParameters& parameters) {
  events.push_back({Kind::LevelCompleted, level, {}, parameters});
}

void AnalyticsRecorder::LevelFailed(int level, const EventParameters& parameters) {
  events.push_back({Kind::LevelFailed, level, {}, parameters});
}

// The name is copied into a string because the entry outlives the caller's view.
void AnalyticsRecorder::CustomEvent(std::string_view name, int level, const EventParameters& parameters) {
  events.push_back({Kind::Custom, level, std::string(name), parameters});
}

// Repeats are kept, and no match gives an empty vector.
std::vector<int> AnalyticsRecorder::Levels(Kind kind) const {
  std::vector<int> levels;
  for (const Entry& entry : events)
    if (entry.kind == kind) levels.push_back(entry.level);
  return levels;
}

}  // namespace Engine
