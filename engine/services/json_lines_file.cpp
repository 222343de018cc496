/*
 * Builds one-line JSON texts for events and appends them to a file that is opened on the first
 * write. EventLine stamps the time when it is called, and Append writes the finished text, so the
 * two share no state.
 */
#include "engine/services/internal/json_lines_file.h"

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace Engine {

JsonLinesFile::JsonLinesFile(std::string filePath) : path(std::move(filePath)) {}

// A failed open sets a flag that is not cleared, so later calls return at once and the warning
// appears once per object.
void JsonLinesFile::Append(const std::string& line) {
  if (failed) return;
  if (!stream.is_open()) {
    std::error_code error;
    const std::filesystem::path file(path);
    // An error here is not reported on its own; if the folder is still missing, the open below
    // fails and warns.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
    stream.open(path, std::ios::app | std::ios::binary);
    if (!stream) {
      failed = true;
      Log::Warning("event log '{}' cannot be opened for writing; its events are dropped for this run", path);
      return;
    }
  }
  stream << line << '\n';
  // Flushing per line hands each event to the system at once, so a later crash of the game does
  // not lose it.
  stream.flush();
}

namespace {

std::string UtcNow() {
  const auto now = std::chrono::system_clock::now();
  // Both parts come from the same instant; strftime has no milliseconds, so 7 ms is added
  // afterwards as ".007".
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
  return fmt::format("{}.{:03}Z", text, millis);
}

}  // namespace

std::string EventLine(std::string_view kind, std::optional<std::string_view> name, std::optional<int> level,
                      std::optional<double> value, const EventParameters& parameters) {
  // The ordered type keeps fields in insertion order, so every line starts with time and event.
  // Line breaks inside strings are escaped by dump, which keeps one event on one line.
  nlohmann::ordered_json line;
  line["time"] = UtcNow();
  line["event"] = kind;
  if (name) line["name"] = *name;
  if (level) line["level"] = *level;
  if (value) line["value"] = *value;
  if (!parameters.empty()) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const auto& [key, entry] : parameters) std::visit([&, &k = key](const auto& v) { object[k] = v; }, entry);
    line["parameters"] = std::move(object);
  }
  // Replacement keeps a line valid when a name carries bytes that are not UTF-8.
  return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace Engine
