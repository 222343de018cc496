/*
 * Stores log entries in a ring sized once at construction, where At turns an age (0 is the oldest)
 * into a slot. Both filters are applied on reading, so changing one also affects lines already
 * held.
 */
#include "engine/ui/console_buffer.h"

#include <algorithm>
#include <cassert>
#include <cctype>

namespace Engine {

// At least one slot, because the index arithmetic takes remainders by lines.size().
ConsoleBuffer::ConsoleBuffer(const ConsoleSettings& settings) { lines.resize(std::max<size_t>(settings.capacity, 1)); }

void ConsoleBuffer::Add(const LogEntry& entry) {
  ++totals[static_cast<size_t>(entry.level)];
  if (count < lines.size()) {
    // With 3 slots, first 0 and count 2, the entry lands in slot 2; the next Add overwrites slot 0
    // and moves first to 1.
    lines[(first + count++) % lines.size()] = entry;
  } else {
    lines[first] = entry;
    first = (first + 1) % lines.size();
  }
}

void ConsoleBuffer::Clear() {
  first = count = 0;
  totals = {};
}

const LogEntry& ConsoleBuffer::At(size_t index) const {
  assert(index < count);
  return lines[(first + index) % lines.size()];
}

bool ConsoleBuffer::IsVisible(const LogEntry& entry) const {
  if (!IsLevelVisible(entry.level)) return false;
  if (textFilter.empty()) return true;
  const auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
  const auto found = std::search(entry.message.begin(), entry.message.end(), textFilter.begin(), textFilter.end(),
                                 [&](char a, char b) { return lower(a) == lower(b); });
  return found != entry.message.end();
}

size_t ConsoleBuffer::CountVisible() const {
  size_t visible = 0;
  ForEachVisible([&](const LogEntry&) { ++visible; });
  return visible;
}

}  // namespace Engine
