#pragma once
// Analytics written as JSON lines to a file (analytics.jsonl in the data folder by default).

#include <string>

#include "engine/services/analytics.h"
#include "engine/services/internal/json_lines_file.h"

namespace Engine {

inline constexpr std::string_view ANALYTICS_FILE_NAME = "analytics.jsonl";

class JsonLinesAnalytics final : public IAnalytics {
 public:
  explicit JsonLinesAnalytics(std::string path) : file(std::move(path)) {}

  void LevelStarted(int level, const EventParameters& parameters = {}) override;
  void LevelCompleted(int level, const EventParameters& parameters = {}) override;
  void LevelFailed(int level, const EventParameters& parameters = {}) override;
  void CustomEvent(std::string_view name, int level, const EventParameters& parameters = {}) override;

  const std::string& Path() const { return file.Path(); }

 private:
  JsonLinesFile file;
};

}  // namespace Engine
