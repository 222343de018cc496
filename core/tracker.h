#pragma once
// Tracker: the facade for custom analytics events and the watched-advertisement milestones.

#include <string>

#include "core/singleton.h"
#include "engine/services/event_parameters.h"

namespace Tracking {

class Tracker : public Corvale::Core::Singleton<Tracker> {
 public:
  bool logsEnabled = false;

  void Track(const std::string& eventName);
  void Track(const std::string& eventName, int level);
  void Track(const std::string& eventName, const Engine::EventParameters& parameters);
  void TrackWatchedRewarded();
  void TrackWatchedInterCount();

  REFLECTED(Tracker);

 private:
  void Log(const std::string& eventName) const;
  void LogFBAppEvent(const std::string& ev);
};

}  // namespace Tracking
