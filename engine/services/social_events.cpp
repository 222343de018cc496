/*
 * Keeps each event in memory in call order, copying the name so the entry owns it.
 */
#include "engine/services/social_events.h"

namespace Engine {

void SocialEventRecorder::LogAppEvent(std::string_view name, std::optional<double> value,
                                      const EventParameters& parameters) {
  events.push_back({std::string(name), value, parameters});
}

}  // namespace Engine
