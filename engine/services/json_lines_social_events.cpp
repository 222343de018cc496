/*
 * Writes social app events as "app_event" lines, passing the optional value through and leaving
 * the level out.
 */
#include "engine/services/internal/json_lines_social_events.h"

namespace Engine {

void JsonLinesSocialEvents::LogAppEvent(std::string_view name, std::optional<double> value,
                                        const EventParameters& parameters) {
  file.Append(EventLine("app_event", name, std::nullopt, value, parameters));
}

}  // namespace Engine
