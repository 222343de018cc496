#pragma once
// ConsoleBuffer: the debug console's lines, the newest `capacity` kept, with a filter by level and by text.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"

namespace Engine {

struct ConsoleSettings {
  size_t capacity = 2000;  ///< lines kept; older ones are dropped
};

class ConsoleBuffer {
 public:
  explicit ConsoleBuffer(const ConsoleSettings& settings = {});

  void Add(const LogEntry& entry);
  void Clear();
  /// Lines held, oldest first, visible or not.
  size_t Size() const { return count; }
  const LogEntry& At(size_t index) const;
  /// Lines of `level` ever added since the last Clear (dropped ones included), for the filter buttons.
  size_t Total(LogLevel level) const { return totals[static_cast<size_t>(level)]; }

  void SetLevelVisible(LogLevel level, bool visible) { shown[static_cast<size_t>(level)] = visible; }
  bool IsLevelVisible(LogLevel level) const { return shown[static_cast<size_t>(level)]; }
  /// Only lines containing `text` (case-insensitive) are visible; empty shows all.
  void SetTextFilter(std::string text) { textFilter = std::move(text); }
  bool IsVisible(const LogEntry& entry) const;

  /// Calls visit(entry) for each visible line, oldest first.
  template <class Visit>
  void ForEachVisible(Visit&& visit) const {
    for (size_t i = 0; i < count; ++i)
      if (const LogEntry& entry = At(i); IsVisible(entry)) visit(entry);
  }
  size_t CountVisible() const;

 private:
  std::vector<LogEntry> lines;  ///< ring of `capacity` lines
  size_t first = 0, count = 0;
  std::array<size_t, 3> totals{};
  std::array<bool, 3> shown{true, true, true};
  std::string textFilter;
};

}  // namespace Engine
