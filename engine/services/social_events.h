#pragma once
// The social network service's app-event log, and an in-memory recorder for tests.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/event_parameters.h"

namespace Engine {

class ISocialEvents {
 public:
  /// The service in use (engine/services/services.h): the one installed, else a JSON-lines file made now.
  static ISocialEvents& Current();

  virtual ~ISocialEvents() = default;
  virtual void LogAppEvent(std::string_view name, std::optional<double> value = std::nullopt,
                           const EventParameters& parameters = {}) = 0;
};

class SocialEventRecorder final : public ISocialEvents {
 public:
  struct Entry {
    std::string name;
    std::optional<double> value;
    EventParameters parameters;
  };

  void LogAppEvent(std::string_view name, std::optional<double> value = std::nullopt,
                   const EventParameters& parameters = {}) override;

  std::vector<Entry> events;
};

}  // namespace Engine
