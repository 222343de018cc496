#pragma once
// The engine's log: leveled lines sent to every registered sink (console, file, in-memory capture).
// The console shows a line repeated back to back once, then how many repeats it skipped; the file and
// the sinks get every line.

#include <fmt/format.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
  LogLevel level;
  std::string message;
};

class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Write(const LogEntry& entry) = 0;
};

namespace Log {

/// Sends one line to every sink. Safe to call before any sink exists (the console is on by default).
void Write(LogLevel level, std::string message);

template <class... Args>
void Info(fmt::format_string<Args...> format, Args&&... args) {
  Write(LogLevel::Info, fmt::format(format, std::forward<Args>(args)...));
}
template <class... Args>
void Warning(fmt::format_string<Args...> format, Args&&... args) {
  Write(LogLevel::Warning, fmt::format(format, std::forward<Args>(args)...));
}
template <class... Args>
void Error(fmt::format_string<Args...> format, Args&&... args) {
  Write(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
}

void AddSink(std::shared_ptr<LogSink> sink);
void RemoveSink(const LogSink* sink);
/// Console output at or above `minimum`; `enabled` false silences the console entirely.
void SetConsole(bool enabled, LogLevel minimum = LogLevel::Info);
/// Also writes every line to the file at `path` (created or appended); past `maxBytes` it rotates to
/// `path`.1 ... `path`.`keptFiles`, the oldest dropped. Returns false (logged) when it cannot.
bool OpenFile(const std::string& path, size_t maxBytes = 5 * 1024 * 1024, size_t keptFiles = 3);
/// Closes the file OpenFile opened; later lines go to the console and the sinks only.
void CloseFile();
std::string_view LevelName(LogLevel level);

}  // namespace Log

/// Records every line written while it lives; tests read the log through it.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogEntry>& Entries() const;
  /// True when some line of the level contains `text`.
  bool Contains(std::string_view text, LogLevel level = LogLevel::Warning) const;
  int Count(LogLevel level) const;
  void Clear();

 private:
  class Sink;
  std::shared_ptr<Sink> sink;
};

}  // namespace Engine
