#pragma once
// An append-only file of JSON lines, one event per line, shared by the event sinks.

#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "engine/services/event_parameters.h"

namespace Engine {

class JsonLinesFile {
 public:
  /// Nothing is touched on disk until the first line; the folders are made then.
  explicit JsonLinesFile(std::string path);

  /// Appends one line and flushes it. When the file cannot be opened, warns once and drops lines.
  void Append(const std::string& line);
  const std::string& Path() const { return path; }

 private:
  std::string path;
  std::ofstream stream;
  bool failed = false;
};

/// One event as a JSON object text: {"time": UTC ISO-8601, "event": kind, then name, level, value,
/// parameters when given}.
std::string EventLine(std::string_view kind, std::optional<std::string_view> name, std::optional<int> level,
                      std::optional<double> value, const EventParameters& parameters);

}  // namespace Engine
