#pragma once
// Social app events written as JSON lines to their own file (social_events.jsonl in the data folder).

#include <string>

#include "engine/services/internal/json_lines_file.h"
#include "engine/services/social_events.h"

namespace Engine {

inline constexpr std::string_view SOCIAL_EVENTS_FILE_NAME = "social_events.jsonl";

class JsonLinesSocialEvents final : public ISocialEvents {
 public:
  explicit JsonLinesSocialEvents(std::string path) : file(std::move(path)) {}

  void LogAppEvent(std::string_view name, std::optional<double> value = std::nullopt,
                   const EventParameters& parameters = {}) override;

  const std::string& Path() const { return file.Path(); }

 private:
  JsonLinesFile file;
};

}  // namespace Engine
