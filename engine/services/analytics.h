#pragma once
// The analytics service the game reports its progress to, and an in-memory recorder for tests.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/event_parameters.h"

namespace Engine {

class IAnalytics {
 public:
  /// The service in use (engine/services/services.h): the one installed, else a JSON-lines file made now.
  static IAnalytics& Current();

  virtual ~IAnalytics() = default;
  virtual void LevelStarted(int level, const EventParameters& parameters = {}) = 0;
  virtual void LevelCompleted(int level, const EventParameters& parameters = {}) = 0;
  virtual void LevelFailed(int level, const EventParameters& parameters = {}) = 0;
  virtual void CustomEvent(std::string_view name, int level, const EventParameters& parameters = {}) = 0;
};

/// Keeps every event in order; tests read `events`.
class AnalyticsRecorder final : public IAnalytics {
 public:
  enum class Kind { LevelStarted, LevelCompleted, LevelFailed, Custom };
  struct Entry {
    Kind kind;
    int level;
    std::string name;  ///< custom events only
    EventParameters parameters;
    friend bool operator==(const Entry&, const Entry&) = default;
  };

  void LevelStarted(int level, const EventParameters& parameters = {}) override;
  void LevelCompleted(int level, const EventParameters& parameters = {}) override;
  void LevelFailed(int level, const EventParameters& parameters = {}) override;
  void CustomEvent(std::string_view name, int level, const EventParameters& parameters = {}) override;

  /// The levels of the events of one kind, in order.
  std::vector<int> Levels(Kind kind) const;

  std::vector<Entry> events;
};

}  // namespace Engine
