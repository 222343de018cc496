/*
 * Passes a line to the console and the rotating file under one mutex, then to the registered sinks
 * once that mutex is released. The settings, both loggers and the sink list sit in one shared
 * state, which the functions that change them lock too. LogCapture takes the same path: it keeps a
 * sink registered while it lives and answers queries from the entries stored there.
 */
#include "engine/core/log.h"

#include <spdlog/sinks/dup_filter_sink.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <mutex>

namespace Engine {
namespace {

// Repeats of a console line closer together than this are counted, not shown.
constexpr std::chrono::seconds CONSOLE_REPEAT_WINDOW{10};

// The mutex guards the other fields. `console` stays null until a line is first shown there, and
// `file` is null while no file is open.
struct LogState {
  std::mutex mutex;
  std::vector<std::shared_ptr<LogSink>> sinks;
  std::shared_ptr<spdlog::logger> console;
  std::shared_ptr<spdlog::logger> file;
  bool consoleEnabled = true;
  LogLevel consoleMinimum = LogLevel::Info;
};

LogState& State() {
  // Built on the first call, so code that logs during static initialisation finds it ready.
  static LogState state;
  return state;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return spdlog::level::info;
    case LogLevel::Warning: return spdlog::level::warn;
    case LogLevel::Error: return spdlog::level::err;
  }
  return spdlog::level::info;
}

}  // namespace

namespace Log {

void Write(LogLevel level, std::string message) {
  LogState& state = State();
  std::vector<std::shared_ptr<LogSink>> sinks;
  {
    std::lock_guard lock(state.mutex);
    // Relies on the enumerators rising from Info to Error: with a minimum of Warning (1), Info (0)
    // is skipped and Error (2) passes.
    if (state.consoleEnabled && level >= state.consoleMinimum) {
      if (!state.console) {
        // A warning that fires every frame would otherwise bury everything else on the console.
        auto filter = std::make_shared<spdlog::sinks::dup_filter_sink_mt>(CONSOLE_REPEAT_WINDOW);
        filter->add_sink(std::make_shared<spdlog::sinks::stderr_sink_mt>());
        state.console = std::make_shared<spdlog::logger>("console", std::move(filter));
        // The filter hands the pattern to the sinks it already holds, so this has to follow
        // add_sink.
        state.console->set_pattern("[%l] %v");
      }
      state.console->log(ToSpd(level), message);
    }
    if (state.file) {
      state.file->log(ToSpd(level), message);
      state.file->flush();
    }
    // The copies share ownership, so a sink that another thread removes meanwhile stays alive
    // until this line has reached it.
    sinks = state.sinks;
  }
  // Sinks run outside the lock so that one may log in turn (the debug console echoes lines).
  LogEntry entry{level, std::move(message)};
  for (auto& sink : sinks) sink->Write(entry);
}

void AddSink(std::shared_ptr<LogSink> sink) {
  std::lock_guard lock(State().mutex);
  State().sinks.push_back(std::move(sink));
}

void RemoveSink(const LogSink* sink) {
  std::lock_guard lock(State().mutex);
  auto& sinks = State().sinks;
  // Matches by address and drops every entry for that sink; an unknown pointer changes nothing.
  std::erase_if(sinks, [&](const std::shared_ptr<LogSink>& s) { return s.get() == sink; });
}

void SetConsole(bool enabled, LogLevel minimum) {
  std::lock_guard lock(State().mutex);
  State().consoleEnabled = enabled;
  State().consoleMinimum = minimum;
}

bool OpenFile(const std::string& path, size_t maxBytes, size_t keptFiles) {
  try {
    // The file is opened before the lock is taken. If that throws, a file already in use stays in
    // place.
    auto logger = std::make_shared<spdlog::logger>(
        "file", std::make_shared<spdlog::sinks::rotating_file_sink_mt>(path, maxBytes, keptFiles));
    logger->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
    std::lock_guard lock(State().mutex);
    State().file = std::move(logger);
    return true;
  } catch (const spdlog::spdlog_ex& e) {
    Warning("log file {}: {}", path, e.what());
    return false;
  }
}

void CloseFile() {
  std::lock_guard lock(State().mutex);
  State().file.reset();
}

std::string_view LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}

}  // namespace Log

class LogCapture::Sink : public LogSink {
 public:
  void Write(const LogEntry& entry) override {
    // Since sinks run outside the log's lock, two threads can arrive here at once.
    std::lock_guard lock(mutex);
    entries.push_back(entry);
  }
  std::mutex mutex;
  std::vector<LogEntry> entries;
};

LogCapture::LogCapture() : sink(std::make_shared<Sink>()) { Log::AddSink(sink); }
LogCapture::~LogCapture() { Log::RemoveSink(sink.get()); }

const std::vector<LogEntry>& LogCapture::Entries() const { return sink->entries; }

bool LogCapture::Contains(std::string_view text, LogLevel level) const {
  // The level must match exactly, so an Error line is not found when asking for Warning; the text
  // match is case-sensitive.
  return std::any_of(sink->entries.begin(), sink->entries.end(), [&](const LogEntry& e) {
    return e.level == level && e.message.find(text) != std::string::npos;
  });
}

int LogCapture::Count(LogLevel level) const {
  return static_cast<int>(std::count_if(sink->entries.begin(), sink->entries.end(),
                                        [&](const LogEntry& e) { return e.level == level; }));
}

void LogCapture::Clear() { sink->entries.clear(); }

}  // namespace Engine
