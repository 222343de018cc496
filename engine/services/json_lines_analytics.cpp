/*
 * Turns each analytics call into one EventLine and appends it to the file. The three level events
 * differ only in their kind, while a custom event uses the kind "custom" and carries its own name
 * in a separate field.
 */
#include "engine/services/internal/json_lines_analytics.h"

namespace Engine {

void JsonLinesAnalytics::LevelStarted(int level, const EventParameters& parameters) {
  file.Append(EventLine("level_started", std::nullopt, level, std::nullopt, parameters));
}

void JsonLinesAnalytics::LevelCompleted(int level, const EventParameters& parameters) {
  file.Append(EventLine("level_completed", std::nullopt, level, std::nullopt, parameters));
}

void JsonLinesAnalytics::LevelFailed(int level, const EventParameters& parameters) {
  file.Append(EventLine("level_failed", std::nullopt, level, std::nullopt, parameters));
}

void JsonLinesAnalytics::CustomEvent(std::string_view name, int level, const EventParameters& parameters) {
  file.Append(EventLine("custom", name, level, std::nullopt, parameters));
}

}  // namespace Engine
